#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TAppConfig;

// The General page's values, read from a settings copy and written back to it on OK.
struct TGeneralPageModel
{
    int SixKeyMode = 0;
    QString DateTimeFormat;
    QString HyphenChar; // dot-number notation while the dialog is open
    int HFBlankLines = 0;
    bool IgnorePageBreaks = false;
    bool ReadObjectDetail = false;
    bool RemoveTopBlankLines = false;
    int TranslationBarMode = 4; // bits: 1 character, 2 word, 4 line
    bool LiveCheckSpelling = false;
    int CheckUpdateCycle = 0; // 0 never, 1 daily, 2 weekly, 3 monthly

    void Load(const TAppConfig &config);
    // Also switches the automatic update check on exactly when a cycle is chosen.
    void Store(TAppConfig &config) const;

    // Sets or clears one part of the translation bar (bit 0 character, 1 word, 2 line). The
    // last part shown cannot be cleared: the mode is never 0. Returns whether the part is
    // shown afterwards.
    bool SetBarPart(int bit, bool shown);
};

// Whether the user-interface language at `index` of `languages` may be deleted: never the
// only one, never the language in use.
bool CanDeleteLanguage(const QStringList &languages, int index, const QString &current);

// One row of a list with check boxes.
struct TCheckItem
{
    QString Caption;       // shown text
    QString Value;         // OCR language code, or the dictionary's base name
    bool Checked = false;  // in use
    bool Selected = false; // OCR only: the language the OCR window reads with

    bool operator==(const TCheckItem &) const = default;
};

// Where the external-programs page looks; the system's places in the program, others in tests.
struct TThirdPartyFolders
{
    QString OcrFolder;             // holds "*.traineddata"
    QStringList DictionaryFolders; // hold "*.dic", searched in order
    QString LangNamesFile;         // lines "code=localization key"
    // The full path of an executable found on PATH, empty when none.
    std::function<QString(const QString &)> FindExecutable;

    // The data folder's "OCR" and "HunSpell", the system's dictionaries, the program folder's
    // "HunSpell/LangNames.txt" and QStandardPaths::findExecutable.
    static TThirdPartyFolders FromSystem(const QString &dataFolder, const QString &programFolder);
};

// The external-programs page: program paths, installed OCR languages and dictionaries.
class TThirdPartyPageModel
{
public:
    QString MuseScorePath;
    QString PanDocPath;
    QList<TCheckItem> OcrLanguages; // sorted by caption
    QList<TCheckItem> Dictionaries; // sorted by caption

    void Load(const TAppConfig &config, const TThirdPartyFolders &folders);
    void Store(TAppConfig &config) const;

    // Rebuild one list from the folders, checks taken from the settings (by whole name).
    void FillOcrLanguages(const TAppConfig &config, const QString &ocrFolder);
    void FillDictionaries(const TAppConfig &config, const QStringList &folders,
                          const QString &langNamesFile);

    // Ticks or unticks a row; unticking the only ticked row is refused. Returns the row's
    // state afterwards.
    static bool SetChecked(QList<TCheckItem> &items, int row, bool checked);
};

// The score converter to propose when none is set: the first of musescore6/mscore6 down to
// musescore3/mscore3 that `findExecutable` finds; empty when none.
QString DetectMuseScore(const std::function<QString(const QString &)> &findExecutable);

// The OCR engine's language name of a Tesseract language code; empty for an unknown code.
QString OcrLanguageName(const QString &code);
// The reverse; empty for an unknown name.
QString OcrLanguageCode(const QString &name);

// The path a downloaded converter package gives: its file name without extension in the
// target folder, only when that file exists and is executable; empty otherwise.
QString DownloadedProgramPath(const QString &targetFolder, const QString &packageFile);
