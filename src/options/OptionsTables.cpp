/*
 * Backs the table, tactile and math pages with plain values read from the settings copy and
 * written back to it. Each model is filled by its Load, changed by the dialog and returned by its
 * Store. The tables page also writes some changes into the copy at once, through a row number that
 * counts tables across the languages. The math page builds its lists from the folders of the
 * rules, so its choices are kept as list rows and turned back into codes when stored.
 */
#include "options/OptionsTables.h"

#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"
#include "translation/QtgGraphic.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <algorithm>

namespace {

// Searches from the end, so of several pairs with the same file the last one wins. With files a,
// b, a, looking for "a" gives 2. An unknown file falls back to row 0, and -1 is left for an empty
// list.
int LastPairWithFile(const TDisplayTableList &pairs, const QString &file)
{
    for (qsizetype index = pairs.size() - 1; index >= 0; --index) {
        if (pairs.at(index).second == file) {
            return int(index);
        }
    }
    return pairs.isEmpty() ? -1 : 0;
}

QStringList LocalizedNames(const TDisplayTableList &pairs)
{
    QStringList names;
    for (const auto &pair : pairs) {
        names.append(GetLocalizedText(pair.first));
    }
    return names;
}

QStringList SubFolders(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

int Clamped(int value, int last)
{
    // std::clamp needs last to be at least 0. With last 3, a value of 5 becomes 3 and -1 becomes
    // 0.
    return std::clamp(value, 0, last);
}

} // namespace

TTablesPageModel::TTablesPageModel(TAppConfig &config)
    : fConfig(config)
{}

void TTablesPageModel::Load()
{
    const TBrailleTables &tables = fConfig.BrailleTables();
    const TBrailleOptions &braille = fConfig.BrailleOptions();
    Rows.clear();
    Checked.clear();
    MainTable = -1;
    // Rows run on across languages: when the first language has 2 tables, the first table of the
    // second is row 2. Table() hands this same number to GetLouisTable, so skipping or sorting
    // rows here would make the setters change another table.
    for (const auto &language : tables.LouisLanguages) {
        for (const auto &table : language->LouisTables) {
            // The test on MainTable keeps the first match when a file name occurs more than once.
            if (MainTable < 0 && table->FileName == braille.DefaultCode) {
                MainTable = int(Rows.size());
            }
            Rows.append(FillText(QStringLiteral("%s (%s)"), {GetLocalizedText(language->Value),
                                                             GetLocalizedText(table->Name)}));
            Checked.append(table->Checked);
        }
    }
    AsciiNames = LocalizedNames(tables.AsciiTables);
    UnicodeNames = LocalizedNames(tables.UnicodeTables);
    AsciiEncoding = LastPairWithFile(tables.AsciiTables, braille.AsciiEncoding);
    UnicodeEncoding = LastPairWithFile(tables.UnicodeTables, braille.UnicodeEncoding);
    OutputCode = braille.OutputCode == 1 ? 1 : 0;
    // Stored 1 and 2 become positions 0 and 1, and other values become -1. Store adds the 1 back.
    AlwaysSaveAs
        = (braille.AlwaysSaveAs == 1 || braille.AlwaysSaveAs == 2) ? braille.AlwaysSaveAs - 1 : -1;
}

TLouisTable *TTablesPageModel::Table(int row) const
{
    return fConfig.BrailleTables().GetLouisTable(row);
}

QString TTablesPageModel::BeginDots(int row) const
{
    const TLouisTable *table = Table(row);
    return table ? BrailleToDots(table->BeginSymbol) : QString();
}

QString TTablesPageModel::EndDots(int row) const
{
    const TLouisTable *table = Table(row);
    return table ? BrailleToDots(table->EndSymbol) : QString();
}

QColor TTablesPageModel::TableColor(int row) const
{
    const TLouisTable *table = Table(row);
    return table ? TableValueColor(table->Color) : QColor(Qt::black);
}

void TTablesPageModel::SetBeginDots(int row, const QString &dots)
{
    if (TLouisTable *table = Table(row)) {
        // The form of the mark depends on OutputCode at this moment; SetOutput does not convert
        // marks stored earlier.
        table->BeginSymbol = DotsToBraille(dots, OutputCode == 1);
    }
}

void TTablesPageModel::SetEndDots(int row, const QString &dots)
{
    if (TLouisTable *table = Table(row)) {
        table->EndSymbol = DotsToBraille(dots, OutputCode == 1);
    }
}

void TTablesPageModel::SetTableColor(int row, const QColor &color)
{
    if (TLouisTable *table = Table(row)) {
        table->Color = ColorTableValue(color);
    }
}

void TTablesPageModel::SetChecked(int row, bool checked)
{
    // The copy and the page's own list change together, and a row without a table changes neither.
    if (TLouisTable *table = Table(row)) {
        table->Checked = checked;
        Checked[row] = checked;
    }
}

void TTablesPageModel::SetOutput(int code)
{
    OutputCode = code == 1 ? 1 : 0;
    TBrailleOptions &braille = fConfig.BrailleOptions();
    braille.OutputCode = OutputCode;
    braille.DisFile = OutputCode == 1 ? braille.UnicodeEncoding : braille.AsciiEncoding;
}

void TTablesPageModel::ChooseEncoding(bool unicodeList, int index)
{
    (unicodeList ? UnicodeEncoding : AsciiEncoding) = index;
    // DisFile follows the list that matches the output, whichever list was changed. With
    // OutputCode 0, a choice in the Unicode list is remembered for Store, and DisFile is set from
    // the ASCII row.
    const TDisplayTableList &pairs = OutputCode == 1 ? fConfig.BrailleTables().UnicodeTables
                                                     : fConfig.BrailleTables().AsciiTables;
    const int chosen = OutputCode == 1 ? UnicodeEncoding : AsciiEncoding;
    if (chosen >= 0 && chosen < pairs.size()) {
        fConfig.BrailleOptions().DisFile = pairs.at(chosen).second;
    }
}

void TTablesPageModel::Store() const
{
    TBrailleOptions &braille = fConfig.BrailleOptions();
    // A default table outside the catalogue stays as it was.
    if (const TLouisTable *table = Table(MainTable)) {
        braille.DefaultCode = table->FileName;
    }
    braille.AlwaysSaveAs = AlwaysSaveAs < 0 ? 0 : AlwaysSaveAs + 1;
    braille.OutputCode = OutputCode;
    const TBrailleTables &tables = fConfig.BrailleTables();
    // A row outside its list, such as -1 for an empty one, leaves the stored encoding as it was.
    if (AsciiEncoding >= 0 && AsciiEncoding < tables.AsciiTables.size()) {
        braille.AsciiEncoding = tables.AsciiTables.at(AsciiEncoding).second;
    }
    if (UnicodeEncoding >= 0 && UnicodeEncoding < tables.UnicodeTables.size()) {
        braille.UnicodeEncoding = tables.UnicodeTables.at(UnicodeEncoding).second;
    }
    // Has to come after the two encodings above, because it reads the values they have just
    // stored.
    braille.DisFile = OutputCode == 1 ? braille.UnicodeEncoding : braille.AsciiEncoding;
}

QColor TableValueColor(int value)
{
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255. Bits above the third
    // byte are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorTableValue(const QColor &color)
{
    // Reverses TableValueColor, so red 0, green 128, blue 255 gives 0xFF8000 again. Alpha is
    // dropped, and an invalid colour becomes 0, which reads back as black.
    return color.isValid() ? (color.blue() << 16) | (color.green() << 8) | color.red() : 0;
}

void TTactilePageModel::Load(const TAppConfig &config)
{
    const TTactileOptions &tactile = config.TactileOptions();
    ConvertAllImages = tactile.ConvertAllImages;
    ConvertAltText = tactile.ConvertAltText;
    UseImageRes = tactile.UseImageRes;
    KeepOrgPicture = tactile.KeepOrgPicture;
}

void TTactilePageModel::Store(TAppConfig &config) const
{
    TTactileOptions &tactile = config.TactileOptions();
    tactile.ConvertAllImages = ConvertAllImages;
    tactile.ConvertAltText = ConvertAltText;
    tactile.UseImageRes = UseImageRes;
    tactile.KeepOrgPicture = KeepOrgPicture;
}

QStringList ListMathBrailleCodes(const QString &rulesFolder)
{
    return SubFolders(QDir(rulesFolder).filePath(QStringLiteral("Braille")));
}

QStringList ListMathSpeechLanguages(const QString &rulesFolder)
{
    const QString folder = QDir(rulesFolder).filePath(QStringLiteral("Languages"));
    QHash<QString, QString> names;
    QFile file(QDir(folder).filePath(QStringLiteral("LangCodes.txt")));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // Splits at the first "=", so a name may contain more of them. Lines without "=" or
            // with nothing before it are skipped, and for a repeated code the later line wins.
            if (equals > 0) {
                names.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
            }
        }
    }
    QStringList languages;
    for (const QString &code : SubFolders(folder)) {
        // The folders decide which languages are listed; the file only supplies names. A folder
        // "en" with the line "en=English" gives "en:English", and a folder the file does not name
        // gives its code and a bare colon.
        languages.append(code + QLatin1Char(':') + names.value(code));
    }
    return languages;
}

bool TMathPageModel::DropNumberApplies(const QString &brailleCode)
{
    return brailleCode == QLatin1String("Vietnam");
}

void TMathPageModel::Load(const TAppConfig &config, const QString &rulesFolder)
{
    const TMathOptions &math = config.MathOptions();
    BrailleCodes = ListMathBrailleCodes(rulesFolder);
    SpeechLanguages = ListMathSpeechLanguages(rulesFolder);
    BrailleCode = -1;
    for (int index = 0; index < BrailleCodes.size(); ++index) {
        if (BrailleCodes.at(index).compare(math.BrailleCode, Qt::CaseInsensitive) == 0) {
            BrailleCode = index;
            break;
        }
    }
    SpeechLanguage = -1;
    for (int index = 0; index < SpeechLanguages.size(); ++index) {
        // The colon is part of the match, so a stored "en" does not pick "en-gb:...", which also
        // starts with "en".
        if (SpeechLanguages.at(index).startsWith(math.SpeechLanguage + QLatin1Char(':'))) {
            SpeechLanguage = index;
            break;
        }
    }
    UseDropNumber = math.UseDropNumber;
    // Each upper limit is the last position of a list, so a stored number beyond it still selects
    // an entry.
    BrailleNavHighlight = Clamped(math.BrailleNavHighlight, 3);
    SpeechStyle = Clamped(math.SpeechStyle, 1);
    SpeechVerbosity = Clamped(math.SpeechVerbosity, 2);
    SpeechSound = math.SpeechSound;
    Impairment = Clamped(math.Impairment, 2);
    MathRate = std::clamp(math.MathRate, 0, 100);
    PauseFactor = std::clamp(math.PauseFactor, 0, 100);
    SubjectArea = Clamped(math.SubjectArea, 0);
    Chemistry = Clamped(math.Chemistry, 1);
    NavMode = Clamped(math.NavMode, 2);
    ResetNavMode = math.ResetNavMode;
    NavSpeech = Clamped(math.NavSpeech, 1);
    ResetNavSpeech = math.ResetNavSpeech;
    NavVerbosity = Clamped(math.NavVerbosity, 2);
    AutoZoomOut = math.AutoZoomOut;
}

void TMathPageModel::Store(TAppConfig &config) const
{
    TMathOptions &math = config.MathOptions();
    // value() returns an empty string for a row outside the list, so -1 stores an empty code here
    // and an empty language below.
    math.BrailleCode = BrailleCodes.value(BrailleCode);
    // Cuts the entry at its first colon, so "en:English" is stored as "en".
    math.SpeechLanguage = SpeechLanguages.value(SpeechLanguage).section(QLatin1Char(':'), 0, 0);
    math.UseDropNumber = UseDropNumber;
    math.BrailleNavHighlight = BrailleNavHighlight;
    math.SpeechStyle = SpeechStyle;
    math.SpeechVerbosity = SpeechVerbosity;
    math.SpeechSound = SpeechSound;
    math.Impairment = Impairment;
    math.MathRate = MathRate;
    math.PauseFactor = PauseFactor;
    math.SubjectArea = SubjectArea;
    math.Chemistry = Chemistry;
    math.NavMode = NavMode;
    math.ResetNavMode = ResetNavMode;
    math.NavSpeech = NavSpeech;
    math.ResetNavSpeech = ResetNavSpeech;
    math.NavVerbosity = NavVerbosity;
    math.AutoZoomOut = AutoZoomOut;
}
