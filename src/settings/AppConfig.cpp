/*
 * Builds, resets, copies and searches the in-memory settings object, and runs its start-up and
 * shutdown. InitializeAppConfig creates the global object and settles the data folder;
 * LoadSettings empties the object through Clear, and AppendRunTimeParaStyles then adds styles that
 * must stay at the end of the list. FinalizeAppConfig saves only an object that was loaded, then
 * frees both globals. The style list and the run-time count change together, because the writer
 * leaves out that many styles from the end. Lookups hand out plain pointers to entries the lists
 * still own.
 */
#include "settings/AppConfig.h"

#include "settings/XMLConfig.h"
#include "settings/internal/SettingsLog.h"
#include "settings/internal/SettingsText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

TAppConfig *AppConfig = nullptr;

namespace {

// Plain pointer, so the global has no constructor whose order across files is undefined.
QString *gDataFolder = nullptr;

QString ProgramFilePath()
{
    // Qt knows the executable's path only once an application object exists, so without one the
    // result is empty and DefaultConfigFile falls back to a bare file name.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// The program file's path with ".config" in place of its extension ("tvb" has none).
QString DefaultConfigFile()
{
    const QString program = ProgramFilePath();
    if (program.isEmpty()) {
        return QStringLiteral("tvb.config");
    }
    const QFileInfo info(program);
    // completeBaseName drops only the last extension: "/opt/app/tvb" gives "/opt/app/tvb.config",
    // and a program "my.tool.exe" gives "my.tool.config".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".config");
}

// Compares with ASCII letters folded to lower case; other characters by their code.
bool LessAsciiNoCase(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= 'A' && x <= 'Z') {
            x = x - 'A' + 'a';
        }
        if (y >= 'A' && y <= 'Z') {
            y = y - 'A' + 'a';
        }
        if (x != y) {
            return x < y;
        }
    }
    // Reached when one name is a prefix of the other: the shorter sorts first, so "English" comes
    // before "english uk".
    return a.size() < b.size();
}

// Gives the copy its own entries, so that editing one settings object does not reach the other.
// Every pointer in the source must be non-null.
template <typename T>
std::vector<std::unique_ptr<T>> DeepCopy(const std::vector<std::unique_ptr<T>> &source)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(source.size());
    for (const auto &entry : source) {
        copy.push_back(std::make_unique<T>(*entry));
    }
    return copy;
}

} // namespace

TAppConfig::TAppConfig(const QString &xmlFile)
    : fConfigFile(xmlFile.isEmpty() ? DefaultConfigFile() : xmlFile)
{
    auto body = std::make_unique<TParaStyle>();
    body->Name = QStringLiteral("Body");
    body->TagName = QStringLiteral("Body");
    fParaStyles.push_back(std::move(body));
    // This "Body" counts as a run-time style, so a save leaves it out; Clear drops the style and
    // the count together.
    fRunTimeParaStyles = 1;
}

TAppConfig::~TAppConfig() = default;

void TAppConfig::SetError(int code, const QString &text)
{
    fErrorCode = code;
    fError = text;
}

void TAppConfig::Clear()
{
    fLoaded = false;
    fGeneralOptions.Clear();
    fFontSymbols.clear();
    fParaStyles.clear();
    fRunTimeParaStyles = 0;
    fBrailleTables.LouisLanguages.clear();
    fRecentFiles.clear();

    fBrailleOptions = TBrailleOptions();
    fTableOptions = TTableOptions();
    fMathOptions = TMathOptions();
    fMusicOptions = TMusicOptions();
    TMusicNavMode &nav = fMusicOptions.NavMode;
    nav.ReportNotes = 1;
    nav.ReportAccidentals = 1;
    nav.ReportBeatPos = true;
    nav.PlaySound = true;
    nav.Metronome = true;
    nav.Volume = 10;
    // KeepOrgPicture is left as it is.
    fTactileOptions.ConvertAllImages = false;
    fTactileOptions.ConvertAltText = false;
    fTactileOptions.UseImageRes = false;
    fTactileOptions.MaxWidth = 0;
    fTOCOptions = TTOCOptions();
    fDocProperties = TDocProperties();
    fRecentFolders = TRecentFolders();
    fThirdPartyApps = TThirdPartyApps();
}

void TAppConfig::Assign(const TAppConfig &source)
{
    // Without this test, clearing LouisLanguages below would destroy the source's own languages.
    if (&source == this) {
        return;
    }
    fGeneralOptions = source.fGeneralOptions;
    fBrailleOptions = source.fBrailleOptions;
    fTableOptions = source.fTableOptions;
    fMathOptions = source.fMathOptions;
    fMusicOptions = source.fMusicOptions;
    fTactileOptions = source.fTactileOptions;
    fTOCOptions = source.fTOCOptions;
    fDocProperties = source.fDocProperties;
    fRecentFiles = source.fRecentFiles;
    fRecentFolders = source.fRecentFolders;
    fThirdPartyApps = source.fThirdPartyApps;

    fFontSymbols = DeepCopy(source.fFontSymbols);
    fParaStyles = DeepCopy(source.fParaStyles);
    // The count must travel with the styles, or the target would leave out the wrong number of
    // them when it is saved.
    fRunTimeParaStyles = source.fRunTimeParaStyles;
    fBrailleTables.AsciiTables = source.fBrailleTables.AsciiTables;
    fBrailleTables.UnicodeTables = source.fBrailleTables.UnicodeTables;
    fBrailleTables.LouisLanguages.clear();
    for (const auto &language : source.fBrailleTables.LouisLanguages) {
        // A language owns its tables through unique pointers and so cannot be copied in one go; a
        // field added to TLouisLanguage has to be added here too.
        auto copy = std::make_unique<TLouisLanguage>();
        copy->Name = language->Name;
        copy->Value = language->Value;
        copy->Model = language->Model;
        copy->LouisTables = DeepCopy(language->LouisTables);
        fBrailleTables.LouisLanguages.push_back(std::move(copy));
    }

    fVersion = source.fVersion;
    fLoaded = source.fLoaded;
}

bool TAppConfig::SetConfigFile(const QString &fileName)
{
    SetError(ceNone, {});
    fConfigFile = fileName;
    TXMLConfig store;
    if (!store.LoadFromFile(fileName)) {
        SetError(store.ErrorCode(), store.Error());
        return false;
    }
    fVersion = store.GetValue(QStringLiteral("Version"), QString());
    return true;
}

TFontSymbol *TAppConfig::SearchFontSymbol(const QString &name) const
{
    const QString wanted = name.toLower();
    // Entries are held by pointer, so the result stays valid when the list grows, but not once its
    // entry is removed or the settings are loaded again.
    for (const auto &symbol : fFontSymbols) {
        if (symbol->Name.toLower() == wanted) {
            return symbol.get();
        }
    }
    return nullptr;
}

TParaStyle *TAppConfig::SearchParaStyle(const QString &name) const
{
    if (name.isEmpty()) {
        return nullptr;
    }
    if (name.endsWith(QLatin1Char('*'))) {
        const QString prefix = name.chopped(1).toLower();
        // Every name starts with an empty prefix, so without this test "*" would return the first
        // style.
        if (prefix.isEmpty()) {
            return nullptr;
        }
        for (const auto &style : fParaStyles) {
            if (style->Name.toLower().startsWith(prefix)) {
                return style.get();
            }
        }
        return nullptr;
    }
    const QString wanted = name.toLower();
    for (const auto &style : fParaStyles) {
        if (style->Name.toLower() == wanted) {
            return style.get();
        }
    }
    return nullptr;
}

void TAppConfig::SortLouisLanguages()
{
    // The stable sort keeps the existing order among names that differ only in ASCII case.
    std::stable_sort(
        fBrailleTables.LouisLanguages.begin(), fBrailleTables.LouisLanguages.end(),
        [](const auto &a, const auto &b) { return LessAsciiNoCase(a->Name, b->Name); });
}

void TAppConfig::AppendRunTimeParaStyles()
{
    // A style of the same name that is already in the list (loaded, or appended by an earlier
    // call) wins, so that repeated start-ups never add a second "TOC" or "Body".
    if (!SearchParaStyle(QStringLiteral("TOC"))) {
        auto toc = std::make_unique<TParaStyle>();
        toc->Name = QStringLiteral("TOC");
        toc->TagName = QStringLiteral("TOC");
        // The indents are copied now; a later change of fTOCOptions does not reach this style.
        toc->FirstLine = fTOCOptions.FirstIndent;
        toc->LeftIndent = fTOCOptions.LeftIndent;
        toc->RightIndent = fTOCOptions.RightIndent;
        toc->ListIndent = fTOCOptions.ListIndent;
        fParaStyles.push_back(std::move(toc));
        ++fRunTimeParaStyles;
    }
    if (!SearchParaStyle(QStringLiteral("Body"))) {
        auto body = std::make_unique<TParaStyle>();
        body->Name = QStringLiteral("Body");
        body->TagName = QStringLiteral("Body");
        fParaStyles.push_back(std::move(body));
        ++fRunTimeParaStyles;
    }
}

TDataFolderRoots TDataFolderRoots::FromSystem()
{
    return {ProgramFilePath(), GetHomeFolder()};
}

bool FixDataFolder(const TDataFolderRoots &roots, QString &dataFolder, QString &error)
{
    error.clear();
    const QString programFolder = QFileInfo(roots.ProgramFile).absolutePath();
    // An empty program path would resolve to the current directory, so it is ruled out before the
    // marker file counts.
    if (!roots.ProgramFile.isEmpty()
        && QFileInfo::exists(programFolder + QStringLiteral("/portable"))) {
        dataFolder = QStringLiteral(".");
        return true;
    }
    const QString maker = roots.HomeFolder + QStringLiteral("/Tavren");
    dataFolder = maker + QStringLiteral("/TVB");
    // mkpath also succeeds when the folder exists already. An empty home is refused before
    // anything is created, since the path would then start at the root of the file system.
    if (roots.HomeFolder.isEmpty() || !QDir().mkpath(dataFolder)) {
        error = LocalizedError("tvam_msg_DataFolderNotCreated",
                               "The data folder %s could not be created.",
                               {QDir::toNativeSeparators(dataFolder)});
        qCWarning(lcSettings) << error;
        return false;
    }
    return true;
}

QString DataFolder()
{
    return gDataFolder ? *gDataFolder : QString();
}

bool InitializeAppConfig(const TDataFolderRoots &roots, QString *error)
{
    // This unit starts before the program folder becomes the current directory, so it uses
    // absolute paths only.
    delete AppConfig;
    AppConfig = new TAppConfig(QString());
    if (!gDataFolder) {
        gDataFolder = new QString();
    }
    QString reason;
    const bool ok = FixDataFolder(roots, *gDataFolder, reason);
    if (error) {
        *error = reason;
    }
    return ok;
}

bool FinalizeAppConfig(QString *error)
{
    if (error) {
        error->clear();
    }
    // Settings that never loaded are not written: a file that failed to load keeps its bytes.
    bool saved = true;
    if (AppConfig && AppConfig->Loaded() && !AppConfig->SaveSettings()) {
        saved = false;
        qCWarning(lcSettings) << "settings not saved at shutdown:" << AppConfig->Error();
        if (error) {
            *error = AppConfig->Error();
        }
    }
    // The object goes even after a failed save, so its error text had to be copied out above.
    delete AppConfig;
    AppConfig = nullptr;
    delete gDataFolder;
    gDataFolder = nullptr;
    return saved;
}
