#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TAppConfig;
struct TLouisTable;

// The Translation tables page over the settings copy: the catalogue of liblouis tables with
// their marks, the default table, the Braille output and its display tables. Marks, ticks and
// the output kind go into the copy at once; the rest on OK.
class TTablesPageModel
{
public:
    explicit TTablesPageModel(TAppConfig &config);

    // Fills the lists from the copy.
    void Load();

    QStringList Rows;         // "language (table)" of every table, in catalogue order
    QList<bool> Checked;      // per row
    int MainTable = -1;       // row of DefaultCode; -1 when it is not in the catalogue
    QStringList AsciiNames;   // localized names of the ASCII display tables
    QStringList UnicodeNames; // and of the Unicode ones
    int AsciiEncoding = -1;   // chosen rows of the two lists
    int UnicodeEncoding = -1;
    int OutputCode = 0;    // 0 Braille ASCII, 1 Unicode Braille
    int AlwaysSaveAs = -1; // list position; -1 shows no choice (a stored 0)

    // A table's marks in dot-number notation and its colour.
    QString BeginDots(int row) const;
    QString EndDots(int row) const;
    QColor TableColor(int row) const;
    // Stored at once: the marks as Braille in the form the output list shows.
    void SetBeginDots(int row, const QString &dots);
    void SetEndDots(int row, const QString &dots);
    void SetTableColor(int row, const QColor &color);
    void SetChecked(int row, bool checked);
    // Stored at once: OutputCode, and DisFile to the matching encoding's table.
    void SetOutput(int code);
    // Stored at once: DisFile to the chosen table of the list that matches the output.
    void ChooseEncoding(bool unicodeList, int index);

    // The write-back on OK.
    void Store() const;

private:
    TLouisTable *Table(int row) const;

    TAppConfig &fConfig;
};

// A Delphi colour value ($00BBGGRR) and back.
QColor TableValueColor(int value);
int ColorTableValue(const QColor &color);

// The Tactile graphic page's four switches.
struct TTactilePageModel
{
    bool ConvertAllImages = false;
    bool ConvertAltText = false;
    bool UseImageRes = false;
    bool KeepOrgPicture = false;

    void Load(const TAppConfig &config);
    void Store(TAppConfig &config) const;
};

// The Math pages: equation Braille, speech and navigation.
struct TMathPageModel
{
    QStringList BrailleCodes;    // rule folders of "Rules/Braille"
    QStringList SpeechLanguages; // "code:name" of the folders of "Rules/Languages"
    int BrailleCode = -1;        // chosen rows
    int SpeechLanguage = -1;
    bool UseDropNumber = false;
    int BrailleNavHighlight = 0;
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

    // `rulesFolder` holds "Braille" and "Languages" (with "LangCodes.txt").
    void Load(const TAppConfig &config, const QString &rulesFolder);
    void Store(TAppConfig &config) const;
    // Drop numbers exist only in the Vietnamese code.
    static bool DropNumberApplies(const QString &brailleCode);
};

QStringList ListMathBrailleCodes(const QString &rulesFolder);
QStringList ListMathSpeechLanguages(const QString &rulesFolder);
