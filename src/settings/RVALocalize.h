#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TIniFile;

// Every text the user sees or hears is looked up by key in the [CONTROLS] section of the
// current language file ("Lang/TVB.*" in the program folder). The program's own code asks by
// key; the document editor's actions and dialogs ask by message number, which the message-id
// lists turn into a key; the equation editor asks by its own numbers through a built-in table.
// A text the file lacks is answered with a fallback and written back, so that a translator
// finds every key the program asked for after a run.
//
// When the program folder is read-only (an installed run), the texts written back go to a
// per-user overlay of the language file in the data folder, which is read over the shipped
// one. Nothing here throws, shows or speaks: failures come back as false with Error().

// One installed language, as its file's [LANGUAGE] section describes it.
struct TRVALanguageInfo
{
    QString LanguageNameEnglish;
    QString LanguageNameNative;
    quint8 Charset = 0;  // the font character set (1 = default)
    quint8 BidiMode = 0; // 0 not given, 1 left to right, 2 right to left
    QString HelpFile;    // opened from the folder "Help"
    QString LangFile;    // ".\Lang\" + the file's name (stored form; see ResolvePath)
};

// Font character sets the list comma depends on.
constexpr int kCharsetDefault = 1;
constexpr int kCharsetChineseSimplified = 134;
constexpr int kCharsetChineseTraditional = 136;
constexpr int kCharsetArabic = 178;

// The text a missing message of the document editor gets (and is written back with).
inline constexpr char kUntranslated[] = "<untranslated>";

// The state of the localization module: the current language file, the message-id lists and
// the list of installed languages. The program has one, reached through the free functions
// below; tests make their own.
class TRVALocalizer
{
public:
    // `programFolder` holds "Lang", "TRVAMessageID.msg" and "SRVAMessageID.msg". Nothing is
    // read until Initialize().
    explicit TRVALocalizer(const QString &programFolder);
    // Writes back the texts added to the current language file.
    ~TRVALocalizer();
    TRVALocalizer(const TRVALocalizer &) = delete;
    TRVALocalizer &operator=(const TRVALocalizer &) = delete;

    // A localizer over the texts built into the program (English and both message lists),
    // with nothing written anywhere: what the program uses before its start-up has run.
    static std::unique_ptr<TRVALocalizer> CreateBuiltIn();

    // Loads both message-id lists and the language list. A missing list or language folder
    // is replaced by the built-in English copy, and false with Error() says what is missing;
    // everything works either way.
    bool Initialize();

    // The folder (the data folder) below which "Lang/<language file name>" takes the texts
    // written back. Empty, or the program folder itself, writes into the shipped file.
    void SetOverlayFolder(const QString &folder);
    const QString &OverlayFolder() const { return fOverlayFolder; }

    // Lookups.
    QString GetLocalizedText(const QString &key, const QString &defaultText = QString());
    QString GetLocalizedMessage(int messageNumber);
    QString GetLocalizedSRVMessage(int messageNumber);
    QString GetLocalizedMathMessage(int messageNumber);

    // Languages.
    void LoadLanguageList();
    // Makes the language whose English or native name is `name` current; without a match
    // "English (US)" or else the first language. False with Error() (and nothing changed)
    // only when no language is installed at all.
    bool SelectUILanguage(const QString &name);
    QStringList GetLanguageNames(bool english, bool native) const;
    // Removes the language from the list and deletes its file and its overlay. The current
    // language may be deleted: its texts stay in use, but nothing is written back for it any
    // more. False with Error() when no language has that name or a file could not be deleted.
    bool DeleteLanguage(const QString &englishName);
    const std::vector<TRVALanguageInfo> &LanguageList() const { return fLanguageList; }
    int CurrentLanguageIndex() const { return fCurrentLanguageIndex; }
    const TRVALanguageInfo *CurrentLanguage() const;
    QString GetLanguageEnglishName() const;
    QString GetLanguageHelpFile() const;
    int GetLanguageCharset() const;
    int GetLanguageBiDiMode() const;
    void SetLanguageBiDiMode(int mode);
    QString GetLanguageComma() const;

    // Writes the texts added since the last save; false with Error() when that fails.
    bool SaveLanguageFile();

    const QStringList &MessageIdNames() const { return fMessageIdNames; }
    const QStringList &SRVMessageIdNames() const { return fSRVMessageIdNames; }

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

    enum TErrorCode {
        NoError = 0,
        MessageListMissing = 1,
        LanguageFolderEmpty = 2,
        InvalidLanguage = 3,
        LanguageNotDeleted = 4,
        WriteFailed = 5,
    };

private:
    std::optional<QString> StoredText(const QString &key) const;
    void WriteBack(const QString &key, const QString &text);
    QString MessageText(const QStringList &names, int messageNumber);
    bool LoadMessageList(const QString &fileName, QStringList &names);
    void OpenLanguage(int index);
    QString OverlayPath(const TRVALanguageInfo &language) const;
    QString LanguagePath(const TRVALanguageInfo &language) const;
    void AddError(int code, const QString &text);

    QString fProgramFolder;
    QString fOverlayFolder;
    bool fBuiltInOnly = false;
    // The current language's shipped file, and the user's overlay of it when there is one.
    std::unique_ptr<TIniFile> fLanguageFile;
    std::unique_ptr<TIniFile> fOverlay;
    QStringList fMessageIdNames;
    QStringList fSRVMessageIdNames;
    std::vector<TRVALanguageInfo> fLanguageList;
    int fCurrentLanguageIndex = -1;
    QString fError;
    int fErrorCode = NoError;
};

// The localizer the free functions use. Before InstallLocalizer has run it is the built-in one
// (English texts, nothing written), so code and tests can look texts up without a start-up.
TRVALocalizer &Localizer();
// Makes `localizer` the one in use and returns the one it replaces (nullptr for the built-in
// one). Installing nullptr at shutdown releases the installed one, which writes its
// additions back.
std::unique_ptr<TRVALocalizer> InstallLocalizer(std::unique_ptr<TRVALocalizer> localizer);

// Start-up of the module: makes the program folder the current directory (every ".\" path of
// the program means the program folder from then on), loads the message lists and the
// language list, and installs the localizer. False with `error` set when a list or the language
// folder is missing; the built-in English texts are used then and the program can go on.
bool StartLocalization(const QString &programFolder, const QString &overlayFolder,
                       QString *error = nullptr);
// Shutdown: writes back the added texts and releases the localizer.
void StopLocalization();
// Sets the folder of the per-user overlay (the data folder) on the localizer in use.
void SetLanguageOverlayFolder(const QString &folder);

// Message numbers of the buttons every dialog has.
inline constexpr int kMsgOK = 323;
inline constexpr int kMsgCancel = 324;
inline constexpr int kMsgClose = 325;

// Lookups (all on the localizer in use).
QString GetLocalizedText(const QString &key, const QString &defaultText = QString());
// The same for a key and its English text as written in the code (UTF-8).
QString GetLocalizedText(const char *key, const char *english);
// The same with its placeholders ("%s", "%d") filled with `args`, in order.
QString GetLocalizedText(const char *key, const char *english, const QStringList &args);
QString GetLocalizedMessage(int messageNumber);
QString GetLocalizedSRVMessage(int messageNumber);
// "aditmath_" key of an equation-editor message, empty when the number is not known.
QString MathMessageKey(int messageNumber);
QString GetLocalizedMathMessage(int messageNumber);

// Composed texts.
// A sentence about a count: the text of `key` + "One" when `count` is one, of `key` otherwise
// (the English forms as defaults); its placeholder takes the count.
QString CountText(const QString &key, const QString &defaultText, const QString &defaultOne,
                  int count);
QString SpacedMessage(int messageNumber);
// Units: 0 inches, 1 centimetres, 2 millimetres, 3 picas, 4 pixels, 5 points; empty for
// others. `alternative` gives the second form of the unit names.
QString UnitsCaption(int units, bool alternative = false);
QString MessageWithUnits(int messageNumber, int units);
QString TextWithUnits(const QString &text, int units);
QString SRVMessageWithUnits(int messageNumber, int units);
// Step 0: printing starts; step 1: printing page `pageNumber`; other steps: empty.
QString PrintingProgressText(int pageNumber, int step);

// Languages (on the localizer in use).
void LoadLanguageList();
bool SelectUILanguage(const QString &name);
QStringList GetLanguageNames(bool english, bool native);
bool DeleteLanguage(const QString &englishName);
QString GetLanguageEnglishName();
QString GetLanguageHelpFile();
int GetLanguageCharset();
int GetLanguageBiDiMode();
void SetLanguageBiDiMode(int mode);
QString GetLanguageComma();

// Text helpers of the dialogs.
// The text without its first single "&"; a doubled "&&" stays.
QString StripAccelerator(const QString &text);
inline QString MsgToControlText(const QString &text)
{
    return text;
}
inline QString StrToControlText(const QString &text)
{
    return text;
}
inline QString ControlTextToStr(const QString &text)
{
    return text;
}
inline QString StrToControlTextFor(const QString &text)
{
    return text;
}
inline QString StrToSearchText(const QString &text)
{
    return text;
}
inline QString CheckpointNameToStr(const QString &text)
{
    return text;
}
// Lower case by the user's locale.
QString StrLowerCase(const QString &text);
// UTF-16 code units.
inline int StrLength(const QString &text)
{
    return int(text.size());
}

// The text a missing key gets: its part after the last "_", split into words before capitals
// and digit runs ("DocAlreadyToView" gives "Doc Already To View").
QString DerivedTextOfKey(const QString &key);
