#pragma once

#include "settings/AppOptions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TXMLConfig;

// The one settings object of the program: every option in memory, grouped in option objects
// it owns for its whole life (Assign and Clear change only their contents, so references to
// them stay valid), together with the settings file's name and version. The global instance
// AppConfig lives from InitializeAppConfig to FinalizeAppConfig; the options dialog edits a
// second instance and copies it back with Assign.
class TAppConfig
{
public:
    enum TErrorCode {
        ceNone = 0,
        // 1 to 5: the store's codes (TXMLConfig::TErrorCode) for a file that failed
        ceTemplateNotCopied = 10, // a migration could not copy the settings template
    };

    // Names the settings file without opening it: `xmlFile`, or the program file's path with
    // ".config" for its extension. The style list starts with the one style "Body".
    explicit TAppConfig(const QString &xmlFile = QString());
    ~TAppConfig();

    TAppConfig(const TAppConfig &) = delete;
    TAppConfig &operator=(const TAppConfig &) = delete;

    // Empties the object for a load: see TGeneralOptions::Clear and the notes in the source.
    // The display-table lists, ConfigFile and Version stay.
    void Clear();
    // Deep copy of every option, list and catalogue entry; ConfigFile stays the target's own.
    void Assign(const TAppConfig &source);

    const QString &ConfigFile() const { return fConfigFile; }
    // Stores the path, then reads the file's "Version". On a load failure the path is kept,
    // Version keeps its old value, and false is returned with Error().
    bool SetConfigFile(const QString &fileName);
    const QString &Version() const { return fVersion; }
    // True after a successful LoadSettings; only a loaded object is saved at shutdown.
    bool Loaded() const { return fLoaded; }
    void SetLoaded(bool loaded) { fLoaded = loaded; }

    TGeneralOptions &GeneralOptions() { return fGeneralOptions; }
    const TGeneralOptions &GeneralOptions() const { return fGeneralOptions; }
    TBrailleOptions &BrailleOptions() { return fBrailleOptions; }
    const TBrailleOptions &BrailleOptions() const { return fBrailleOptions; }
    TTableOptions &TableOptions() { return fTableOptions; }
    const TTableOptions &TableOptions() const { return fTableOptions; }
    TMathOptions &MathOptions() { return fMathOptions; }
    const TMathOptions &MathOptions() const { return fMathOptions; }
    TMusicOptions &MusicOptions() { return fMusicOptions; }
    const TMusicOptions &MusicOptions() const { return fMusicOptions; }
    TTactileOptions &TactileOptions() { return fTactileOptions; }
    const TTactileOptions &TactileOptions() const { return fTactileOptions; }
    TFontSymbolList &FontSymbols() { return fFontSymbols; }
    const TFontSymbolList &FontSymbols() const { return fFontSymbols; }
    TParaStyleList &ParaStyles() { return fParaStyles; }
    const TParaStyleList &ParaStyles() const { return fParaStyles; }
    TTOCOptions &TOCOptions() { return fTOCOptions; }
    const TTOCOptions &TOCOptions() const { return fTOCOptions; }
    TDocProperties &DocProperties() { return fDocProperties; }
    const TDocProperties &DocProperties() const { return fDocProperties; }
    QStringList &RecentFiles() { return fRecentFiles; } // newest first
    const QStringList &RecentFiles() const { return fRecentFiles; }
    TRecentFolders &RecentFolders() { return fRecentFolders; }
    const TRecentFolders &RecentFolders() const { return fRecentFolders; }
    TThirdPartyApps &ThirdPartyApps() { return fThirdPartyApps; }
    const TThirdPartyApps &ThirdPartyApps() const { return fThirdPartyApps; }
    TBrailleTables &BrailleTables() { return fBrailleTables; }
    const TBrailleTables &BrailleTables() const { return fBrailleTables; }

    // The first font symbol whose name equals `name` ignoring case; none otherwise.
    TFontSymbol *SearchFontSymbol(const QString &name) const;
    // The first paragraph style whose name equals `name` ignoring case; a name ending in "*"
    // finds the first style that begins with the rest ("*" alone finds nothing). Callers fall
    // back to "Normal" or "Body" themselves.
    TParaStyle *SearchParaStyle(const QString &name) const;
    // Sorts the Braille languages by name, ASCII case ignored.
    void SortLouisLanguages();

    // Resets the object and fills it from the settings file: `xmlFile`, or ConfigFile when it
    // is empty; with `replaceConfigFile` a given file first becomes ConfigFile. A file that is
    // missing or not well-formed gives false and Error(); the object then holds the values of
    // Clear and is not Loaded, and nothing is written over the file.
    bool LoadSettings(const QString &xmlFile = QString(), bool replaceConfigFile = false);
    // Writes every option into the existing settings file, in place: elements that exist keep
    // their place and other attributes. Entries no longer in memory (recent files, font symbols,
    // text styles, display tables, languages and their tables) are removed from the file. The
    // file is never created; a failure gives false and Error().
    bool SaveSettings(const QString &xmlFile = QString(), bool replaceConfigFile = false);

    // The migration chain: each step runs, oldest first, when Version is lower than its own
    // version and gives true when its own part ran. UpdateTo2412 and UpdateTo2504 rebuild the
    // file from the template "<settings file name>.newconfig" in the program folder and give
    // false when it could not be copied (Version then stays at the older version).
    bool UpdateTo2212();
    bool UpdateTo2304();
    bool UpdateTo2308();
    bool UpdateTo2310();
    bool UpdateTo2407();
    bool UpdateTo2411();
    bool UpdateTo2412();
    bool UpdateTo2504();

    // The folder that holds the settings template; empty means the current directory, which
    // is the program folder once the program has started.
    void SetProgramFolder(const QString &folder) { fProgramFolder = folder; }
    // The date the update check compares with; a null date means the system's date.
    void SetToday(const QDate &today) { fToday = today; }

    // The run-time paragraph styles "TOC" (indents from the table-of-contents options) and
    // "Body" (indents 0), appended after loading and migrating, each only when the list has
    // no style of that name yet. They stay at the end of the list and are never written to
    // the settings file.
    void AppendRunTimeParaStyles();
    int RunTimeParaStyleCount() const { return fRunTimeParaStyles; }

    const QString &Error() const { return fError; } // empty after a success
    int ErrorCode() const { return fErrorCode; }    // ceNone after a success

private:
    friend class TUpdateScope;

    void SetError(int code, const QString &text);
    QString ChooseFile(const QString &xmlFile, bool replaceConfigFile);
    bool WriteSettings(const QString &fileName, bool removeDropped);
    void ReadGeneral(TXMLConfig &store);
    void ReadGroups(TXMLConfig &store);
    void ReadSections(TXMLConfig &store);
    void WriteGeneral(TXMLConfig &store);
    void WriteGroups(TXMLConfig &store, bool removeDropped);
    void WriteSections(TXMLConfig &store, bool removeDropped);
    QDate Today() const;

    bool StepDue(const char *version) const;
    bool EditFile(const std::function<void(TXMLConfig &)> &edit);
    bool StepFailed(const QString &versionBefore);
    bool CopyTemplate();
    bool RebuildFromTemplate(const QString &versionBefore, bool addEnglishOCR);
    bool ReloadAndSave(const std::function<void()> &change);
    TLouisLanguage *FindLanguage(const QString &name) const;
    void AppendLanguage(const QString &name, const QString &value,
                        const QList<QPair<QString, QString>> &tables);

    QString fConfigFile;
    TGeneralOptions fGeneralOptions;
    TBrailleOptions fBrailleOptions;
    TTableOptions fTableOptions;
    TMathOptions fMathOptions;
    TMusicOptions fMusicOptions;
    TTactileOptions fTactileOptions;
    TFontSymbolList fFontSymbols;
    TParaStyleList fParaStyles;
    TTOCOptions fTOCOptions;
    TDocProperties fDocProperties;
    QStringList fRecentFiles;
    TRecentFolders fRecentFolders;
    TThirdPartyApps fThirdPartyApps;
    TBrailleTables fBrailleTables;
    QString fVersion;
    bool fLoaded = false;

    // How many styles at the end of fParaStyles are run-time styles, which are never saved.
    int fRunTimeParaStyles = 0;
    QString fProgramFolder;
    QDate fToday;
    int fUpdateDepth = 0;
    bool fUpdateFailed = false;
    QString fError;
    int fErrorCode = ceNone;
};

// Where the program runs from and whose folders it uses; the system's by default, other
// folders in tests.
struct TDataFolderRoots
{
    QString ProgramFile; // full path of the executable
    QString HomeFolder;  // the user's data folder (XDG data home)

    static TDataFolderRoots FromSystem();
};

// The data folder: "." for a portable run (a file "portable" lies beside the executable),
// else "Tavren/TVB" in the user's data folder, both levels created when missing. The folder
// is named even when it cannot be created; then the result is false and `error` says why.
bool FixDataFolder(const TDataFolderRoots &roots, QString &dataFolder, QString &error);

// The global settings object; null outside InitializeAppConfig ... FinalizeAppConfig.
extern TAppConfig *AppConfig;
// The per-user data folder without a trailing '/', "." for a portable run; empty outside
// InitializeAppConfig ... FinalizeAppConfig.
QString DataFolder();

// Start-up of the settings unit, first of the program's units: creates AppConfig (with no
// file name) and fixes DataFolder. False with `error` when the data folder could not be
// created; AppConfig and DataFolder are set all the same.
bool InitializeAppConfig(const TDataFolderRoots &roots, QString *error = nullptr);
// Its mirror at shutdown: saves the settings when they were loaded, frees AppConfig and
// empties DataFolder. False with `error` when the save failed; the object is freed anyway.
bool FinalizeAppConfig(QString *error = nullptr);
