#pragma once

#include "settings/AppOptions.h"

#include <QDate>
#include <QString>
#include <QStringList>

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

    // The run-time paragraph styles "TOC" (indents from the table-of-contents options) and
    // "Body" (indents 0), appended after loading and migrating. They stay at the end of the
    // list and are never written to the settings file.
    void AppendRunTimeParaStyles();
    int RunTimeParaStyleCount() const { return fRunTimeParaStyles; }

    const QString &Error() const { return fError; } // empty after a success
    int ErrorCode() const { return fErrorCode; }    // ceNone after a success

private:
    void SetError(int code, const QString &text);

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
