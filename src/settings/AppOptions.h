#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The option groups held by the settings object (TAppConfig). Each group is a plain value:
// copying one copies everything it holds. A new group or entry starts with every number 0,
// every text empty and every truth value false; the settings file supplies the real values.

// Main window rectangle as stored: left, top, right, bottom. A left of -1 means maximized,
// -2 minimized.
struct TWindowPos
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TWindowPos &) const = default;
};

class TGeneralOptions
{
public:
    QString UILanguage;     // current user-interface language, by its name in the language list
    QString DateTimeFormat; // date and time format text
    int HFBlankLines = 0;   // blank lines with running headers and footers of Braille pages
    int SixKeyMode = 0;     // 1: keys "FDSJKL", 2: keys "VCXM,.", other values: off
    QString HyphenChar;     // hyphen of the Braille line wrapping
    int InstallAddOn = 0;   // bit 1: the screen-reader add-on was accepted, bit 2: the script
    bool IgnorePageBreaks = false;
    bool AutoCheckUpdate = false;
    int CheckUpdateCycle = 0; // 1 daily, 2 weekly, 3 monthly
    QString LastCheckUpdate;  // date of the last check, as text
    bool ReadObjectDetail = false;
    bool RemoveTopBlankLines = false;
    bool ShowTranslationBar = false;
    int TranslationBarMode = 0; // bits: 1 character, 2 word, 4 line at the caret
    bool LiveCheckSpelling = false;
    TWindowPos WindowPos;
    // The AI service's scheme and host ("https://..."); empty until the user gives one. Its
    // API key is no setting: it lives in the desktop keyring.
    QString AIServiceAddress;

    // The automatic update check is due (worked out when the settings are loaded).
    bool CanCheckUpdate() const { return fCanCheckUpdate; }
    // The item-information window is shown; only an edit of the settings file turns it on.
    bool ShowItemInfoDlg() const { return fShowItemInfoDlg; }

    // User-interface languages offered in the menu. An index out of range reads as empty and
    // writes nothing.
    void AddLanguage(const QString &uiLang) { fMenuLangList.append(uiLang); }
    void ClearLanguage() { fMenuLangList.clear(); }
    QString GetMenuLanguage(int index) const;
    void SetMenuLanguage(int index, const QString &uiLang);
    int MenuLanguageCount() const { return static_cast<int>(fMenuLangList.size()); }

    // Spelling dictionaries.
    void AddSpellDict(const QString &dict) { fSpellDictList.append(dict); }
    void ClearSpellDict() { fSpellDictList.clear(); }
    QString GetSpellDicts(int index) const;
    void SetSpellDicts(int index, const QString &dict);
    int SpellDictsCount() const { return static_cast<int>(fSpellDictList.size()); }

    // OCR languages, each with whether it is selected.
    void AddOCR(const QString &ocr, bool selected) { fOCRList.append({ocr, selected}); }
    void ClearOCR() { fOCRList.clear(); }
    QString GetOCRs(int index) const;
    void SetOCRs(int index, const QString &ocr); // keeps the selected flag
    bool GetSelectedOCRs(int index) const;
    void SetSelectedOCRs(int index, bool selected); // keeps the name
    int OCRCount() const { return static_cast<int>(fOCRList.size()); }

    // Every text empty, every number 0 and truth value false, except TranslationBarMode 4;
    // the three lists emptied.
    void Clear();

private:
    friend class TAppConfig;

    bool fCanCheckUpdate = false;
    bool fShowItemInfoDlg = false;
    QStringList fMenuLangList;
    QStringList fSpellDictList;
    QList<QPair<QString, bool>> fOCRList;
};

// The translation table when the settings name none: what the settings file's loader and
// the start-up both fall back to.
inline constexpr QLatin1String DefaultBrailleTable(".\\tables\\en-ueb-g1.ctb");

struct TBrailleOptions
{
    QString DefaultCode;     // the default liblouis table file
    QString DisFile;         // the display table in use, derived from OutputCode on load
    QString AsciiEncoding;   // display table for Braille ASCII
    QString UnicodeEncoding; // display table for Unicode Braille
    int CPL = 0;             // cells per line
    int LPP = 0;             // lines per page
    int OutputCode = 0;      // 0 Braille ASCII, 1 Unicode Braille
    int AlwaysSaveAs = 0;    // how Braille files are encoded when saved
};

struct TCellListOptions
{
    QString FirstStyle; // paragraph style names
    QString SecondStyle;
    bool UseSecondStyle = false;
    bool HeaderRow = false;
    QString HeaderRowDot;
};

struct TRowListOptions
{
    QString RowStyle;
    QString FirstCellDot;
    QString SecondCellDot;
    int ColumnSpaces = 0;
};

struct TPrintTableOptions
{
    bool HeaderRow = false;
    QString HeaderLine;
    QString GuideDot;
    int ColumnSpaces = 0;
};

// Braille layout of tables; the texts are the Braille characters of rulings and empty cells.
struct TTableOptions
{
    bool TableToText = false;
    int TableType = 0; // layout of a table that carries no tag of its own
    QString TopLine;
    QString MidLine;
    QString BottomLine;
    QString BlankCellDot;
    bool KeepWithNext = false;
    TCellListOptions CellListOptions;
    TRowListOptions RowListOptions;
    TPrintTableOptions PrintTableOptions;
};

// Equation Braille and speech, handed to the math reader and the equation views.
struct TMathOptions
{
    QString BrailleCode;
    bool UseDropNumber = false;
    int BrailleNavHighlight = 0;
    QString SpeechLanguage;
    int SpeechStyle = 0;
    int SpeechVerbosity = 0;
    bool SpeechSound = false;
    int Impairment = 0;
    int MathRate = 0;
    int PauseFactor = 0;
    int SubjectArea = 0;
    int Chemistry = 0;
    int NavMode = 0;
    bool ResetNavMode = false;
    int NavSpeech = 0;
    bool ResetNavSpeech = false;
    int NavVerbosity = 0;
    bool AutoZoomOut = false;
};

// Music navigation.
struct TMusicNavMode
{
    QString TextLanguage;
    QString SoundFonts;
    int ReportOctave = 0;
    int ReportChord = 0;
    int ReportNotes = 0;
    int ReportAccidentals = 0;
    bool ReportBeatPos = false;
    int PlayRange = 0;
    bool PlaySound = false;
    bool SpeakText = false;
    bool Metronome = false;
    int Tempo = 0;
    int Volume = 0;
};

struct TMusicOptions
{
    QString Profile; // path of the music transcription profile
    bool EachPartOnNewPage = false;
    bool EachScoreOnNewPage = false;
    bool ParallelOnNewPage = false;
    TMusicNavMode NavMode;
};

struct TTactileOptions
{
    bool ConvertAllImages = false;
    bool ConvertAltText = false;
    bool UseImageRes = false;
    int MaxWidth = 0; // pictures wider than this stay pictures; set at start-up, never stored
    bool KeepOrgPicture = false;
};

struct TTOCOptions
{
    bool ShowPrintPage = false;
    int ShowLevels = 0;
    int Position = 0;
    QString TabLeader;
    int FirstIndent = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
    int ListIndent = 0;
    QString TOCTitle;
    QString LeftSubtitle;
    QString RightSubtitle;
    QString GuideDot;
    QString PrintPrefix;
    QString BraillePrefix;
    bool ShowPrintNumberInBraille = false;
};

// Default metadata given to exported documents.
struct TDocProperties
{
    QString Title;
    QString Author;
    QString Comments;
    QString Publisher;
    QString Subject;
    QString Contributor;
    QString DocType;
    QString Source;
    QString Language;
    QString Relation;
    QString Coverage;
    QString Rights;
};

struct TRecentFolders
{
    QString LastFolder;
    QString PicFolder;
    QString MusicFolder;
};

struct TThirdPartyApps
{
    QString MuseScoreApp; // path of the score converter
    QString PanDocApp;    // path of the document converter
};

// Braille indicators of one font attribute.
struct TFontSymbol
{
    QString Name; // the font attribute
    QString Letter;
    QString Word;
    QString Phrase;
    QString Symbol;
    int ShowSymbol = 0;
};

// Braille layout of one paragraph style. A level of a list ("Bullet" or "Numbering") carries
// its level digit in front of its name.
struct TParaStyle
{
    QString Name;
    QString TagName;
    int ListStyle = 0; // -1 plain style; list levels: 0 standard indentation, 1 the style's own
    int FirstLine = 0;
    int ListIndent = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
    int LineBefore = 0;
    int LineAfter = 0;
    QString BeginSymbol;
    QString EndSymbol;
};

// One liblouis table of a Braille language.
struct TLouisTable
{
    bool Checked = false; // ticked in the options dialog's list of translation tables
    QString Name;         // localization key of the display name
    QString FileName;     // liblouis table path as stored (".\tables\th-g0.utb")
    int Color = 0;        // font colour of text set in this table
    QString BeginSymbol;
    QString EndSymbol;
};

using TLouisTableList = std::vector<std::unique_ptr<TLouisTable>>;

class TLouisLanguage
{
public:
    QString Name;  // English name ("Thai")
    QString Value; // localization key of the display name ("tvam_tables_Thai")
    QString Model;
    TLouisTableList LouisTables; // owned

    // The first table whose FileName (or Name) equals the argument exactly; none otherwise.
    TLouisTable *SearchTableByFIleName(const QString &fileName) const;
    TLouisTable *SearchTableByName(const QString &tableName) const;
};

using TLouisLanguageList = std::vector<std::unique_ptr<TLouisLanguage>>;
// Display tables: localization key of the name, display-table file.
using TDisplayTableList = QList<QPair<QString, QString>>;

// The catalogue of display tables, Braille languages and their liblouis tables. A flat index
// counts the tables of all languages in list order.
class TBrailleTables
{
public:
    TDisplayTableList AsciiTables;
    TDisplayTableList UnicodeTables;
    TLouisLanguageList LouisLanguages; // owned

    // By flat index: the language's English name and the table's Name.
    bool GetBrailleTable(int index, QString &langName, QString &tableName) const;
    // By table file: the language's localization key (Value) and the table's Name.
    bool GetBrailleTable(const QString &tableFile, QString &langName, QString &tableName) const;
    // The table at a flat index; none outside the catalogue.
    TLouisTable *GetLouisTable(int index) const;
    // The Model of the first language holding the table file; empty when none does.
    QString GetModel(const QString &table) const;
};

using TFontSymbolList = std::vector<std::unique_ptr<TFontSymbol>>;
using TParaStyleList = std::vector<std::unique_ptr<TParaStyle>>;
