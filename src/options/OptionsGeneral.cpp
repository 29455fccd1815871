#include "options/OptionsGeneral.h"

#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

namespace {

struct TOcrName
{
    const char *Code;
    const char *Name;
};

// Tesseract's language codes and the names the OCR window shows for them.
constexpr TOcrName kOcrNames[] = {
    {"afr", "Afrikaans"},
    {"ara", "Arabic"},
    {"aze", "Azerbaijani"},
    {"bel", "Belarusian"},
    {"ben", "Bengali"},
    {"bul", "Bulgarian"},
    {"cat", "Catalan"},
    {"ces", "Czech"},
    {"chi_sim", "Chinese (Simplified)"},
    {"chi_tra", "Chinese (Traditional)"},
    {"dan", "Danish"},
    {"deu", "German"},
    {"ell", "Greek"},
    {"eng", "English"},
    {"enm", "English (Middle)"},
    {"epo", "Esperanto"},
    {"est", "Estonian"},
    {"eus", "Basque"},
    {"fas", "Persian"},
    {"fin", "Finnish"},
    {"fra", "French"},
    {"frm", "French (Middle)"},
    {"gle", "Irish"},
    {"glg", "Galician"},
    {"heb", "Hebrew"},
    {"hin", "Hindi"},
    {"hrv", "Croatian"},
    {"hun", "Hungarian"},
    {"ind", "Indonesian"},
    {"isl", "Icelandic"},
    {"ita", "Italian"},
    {"jpn", "Japanese"},
    {"kan", "Kannada"},
    {"kor", "Korean"},
    {"lat", "Latin"},
    {"lav", "Latvian"},
    {"lit", "Lithuanian"},
    {"mal", "Malayalam"},
    {"mkd", "Macedonian"},
    {"msa", "Malay"},
    {"mlt", "Maltese"},
    {"nld", "Dutch"},
    {"nor", "Norwegian"},
    {"pol", "Polish"},
    {"por", "Portuguese"},
    {"ron", "Romanian"},
    {"rus", "Russian"},
    {"slk", "Slovak"},
    {"slv", "Slovenian"},
    {"spa", "Spanish"},
    {"sqi", "Albanian"},
    {"srp", "Serbian"},
    {"swa", "Swahili"},
    {"swe", "Swedish"},
    {"tam", "Tamil"},
    {"tel", "Telugu"},
    {"tha", "Thai"},
    {"tur", "Turkish"},
    {"ukr", "Ukrainian"},
    {"vie", "Vietnamese"},
};

void SortByCaption(QList<TCheckItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const TCheckItem &a, const TCheckItem &b) {
        return QString::localeAwareCompare(a.Caption, b.Caption) < 0;
    });
}

QHash<QString, QString> ReadLangNames(const QString &fileName)
{
    QHash<QString, QString> names;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return names;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0) {
            names.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return names;
}

} // namespace

void TGeneralPageModel::Load(const TAppConfig &config)
{
    const TGeneralOptions &general = config.GeneralOptions();
    SixKeyMode = (general.SixKeyMode >= 0 && general.SixKeyMode <= 2) ? general.SixKeyMode : 0;
    DateTimeFormat = general.DateTimeFormat;
    HyphenChar = general.HyphenChar;
    HFBlankLines = std::clamp(general.HFBlankLines, 0, 3);
    IgnorePageBreaks = general.IgnorePageBreaks;
    ReadObjectDetail = general.ReadObjectDetail;
    RemoveTopBlankLines = general.RemoveTopBlankLines;
    TranslationBarMode = general.TranslationBarMode & 7;
    if (TranslationBarMode == 0) {
        TranslationBarMode = 4;
    }
    LiveCheckSpelling = general.LiveCheckSpelling;
    CheckUpdateCycle = std::clamp(general.CheckUpdateCycle, 0, 3);
}

void TGeneralPageModel::Store(TAppConfig &config) const
{
    TGeneralOptions &general = config.GeneralOptions();
    general.SixKeyMode = SixKeyMode;
    general.DateTimeFormat = DateTimeFormat;
    general.HyphenChar = HyphenChar;
    general.HFBlankLines = HFBlankLines;
    general.IgnorePageBreaks = IgnorePageBreaks;
    general.ReadObjectDetail = ReadObjectDetail;
    general.RemoveTopBlankLines = RemoveTopBlankLines;
    general.TranslationBarMode = TranslationBarMode;
    general.LiveCheckSpelling = LiveCheckSpelling;
    general.CheckUpdateCycle = CheckUpdateCycle;
    general.AutoCheckUpdate = CheckUpdateCycle > 0;
}

bool TGeneralPageModel::SetBarPart(int bit, bool shown)
{
    const int mask = 1 << bit;
    const int mode = shown ? (TranslationBarMode | mask) : (TranslationBarMode & ~mask);
    if (mode != 0) {
        TranslationBarMode = mode;
    }
    return (TranslationBarMode & mask) != 0;
}

bool CanDeleteLanguage(const QStringList &languages, int index, const QString &current)
{
    return languages.size() > 1 && index >= 0 && index < languages.size()
           && languages.at(index) != current;
}

TThirdPartyFolders TThirdPartyFolders::FromSystem(const QString &dataFolder,
                                                  const QString &programFolder)
{
    TThirdPartyFolders folders;
    folders.OcrFolder = QDir(dataFolder).filePath(QStringLiteral("OCR"));
    folders.DictionaryFolders = {QDir(dataFolder).filePath(QStringLiteral("HunSpell")),
                                 QStringLiteral("/usr/share/hunspell")};
    folders.LangNamesFile = QDir(programFolder).filePath(QStringLiteral("HunSpell/LangNames.txt"));
    folders.FindExecutable
        = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    return folders;
}

void TThirdPartyPageModel::Load(const TAppConfig &config, const TThirdPartyFolders &folders)
{
    MuseScorePath = config.ThirdPartyApps().MuseScoreApp;
    PanDocPath = config.ThirdPartyApps().PanDocApp;
    if (MuseScorePath.isEmpty() && folders.FindExecutable) {
        MuseScorePath = DetectMuseScore(folders.FindExecutable);
    }
    FillOcrLanguages(config, folders.OcrFolder);
    FillDictionaries(config, folders.DictionaryFolders, folders.LangNamesFile);
}

void TThirdPartyPageModel::Store(TAppConfig &config) const
{
    config.ThirdPartyApps().MuseScoreApp = MuseScorePath;
    config.ThirdPartyApps().PanDocApp = PanDocPath;
    TGeneralOptions &general = config.GeneralOptions();
    general.ClearOCR();
    for (const TCheckItem &item : OcrLanguages) {
        if (item.Checked) {
            general.AddOCR(item.Caption, item.Selected);
        }
    }
    general.ClearSpellDict();
    for (const TCheckItem &item : Dictionaries) {
        if (item.Checked) {
            general.AddSpellDict(item.Value);
        }
    }
}

void TThirdPartyPageModel::FillOcrLanguages(const TAppConfig &config, const QString &ocrFolder)
{
    const TGeneralOptions &general = config.GeneralOptions();
    OcrLanguages.clear();
    const QFileInfoList files
        = QDir(ocrFolder).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString code = file.completeBaseName();
        if (code == QLatin1String("osd")) {
            continue;
        }
        TCheckItem item;
        item.Value = code;
        item.Caption = OcrLanguageName(code);
        if (item.Caption.isEmpty()) {
            item.Caption = code;
        }
        for (int index = 0; index < general.OCRCount(); ++index) {
            if (general.GetOCRs(index) == item.Caption) {
                item.Checked = true;
                item.Selected = general.GetSelectedOCRs(index);
                break;
            }
        }
        OcrLanguages.append(item);
    }
    SortByCaption(OcrLanguages);
}

void TThirdPartyPageModel::FillDictionaries(const TAppConfig &config, const QStringList &folders,
                                            const QString &langNamesFile)
{
    const TGeneralOptions &general = config.GeneralOptions();
    const QHash<QString, QString> keys = ReadLangNames(langNamesFile);
    QStringList wanted;
    for (int index = 0; index < general.SpellDictsCount(); ++index) {
        wanted.append(QFileInfo(general.GetSpellDicts(index)).completeBaseName());
    }
    Dictionaries.clear();
    QStringList seen;
    for (const QString &folder : folders) {
        const QFileInfoList files
            = QDir(folder).entryInfoList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            const QString base = file.completeBaseName();
            if (seen.contains(base)) {
                continue;
            }
            seen.append(base);
            const QString code = base.section(QLatin1Char('_'), 0, 0);
            const QString key = keys.value(code);
            TCheckItem item;
            item.Value = base;
            item.Caption = key.isEmpty() ? base : GetLocalizedText(key);
            item.Checked = wanted.contains(base);
            Dictionaries.append(item);
        }
    }
    SortByCaption(Dictionaries);
}

bool TThirdPartyPageModel::SetChecked(QList<TCheckItem> &items, int row, bool checked)
{
    if (row < 0 || row >= items.size()) {
        return false;
    }
    if (!checked) {
        const auto othersChecked = std::count_if(items.cbegin(), items.cend(), [&](const auto &it) {
            return it.Checked && &it != &items.at(row);
        });
        if (othersChecked == 0) {
            return items.at(row).Checked;
        }
    }
    items[row].Checked = checked;
    return checked;
}

QString DetectMuseScore(const std::function<QString(const QString &)> &findExecutable)
{
    for (int version = 6; version >= 3; --version) {
        for (const char *stem : {"musescore", "mscore"}) {
            const QString path = findExecutable(QLatin1String(stem) + QString::number(version));
            if (!path.isEmpty()) {
                return path;
            }
        }
    }
    return QString();
}

QString OcrLanguageName(const QString &code)
{
    for (const TOcrName &entry : kOcrNames) {
        if (code == QLatin1String(entry.Code)) {
            return QLatin1String(entry.Name);
        }
    }
    return QString();
}

QString OcrLanguageCode(const QString &name)
{
    for (const TOcrName &entry : kOcrNames) {
        if (name == QLatin1String(entry.Name)) {
            return QLatin1String(entry.Code);
        }
    }
    return QString();
}

QString DownloadedProgramPath(const QString &targetFolder, const QString &packageFile)
{
    const QString name = QFileInfo(packageFile).completeBaseName();
    const QFileInfo program(QDir(targetFolder).filePath(name));
    return (!name.isEmpty() && program.isFile() && program.isExecutable())
               ? program.absoluteFilePath()
               : QString();
}
