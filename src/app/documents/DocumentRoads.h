#pragma once

#include "platform/richview/actions/RVFileFormatRegistry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TRVData;

// The main window's rules for the roads of a document file that need no window: which kind
// of tab and which reader an extension chooses on the open roads, which reader or writer the
// file-format handler picks, the save lists of each kind, the recent-files list and the
// window caption. Extensions are always compared in lower case ("BOOK.BRF" is a Braille file).

// Tab images of a modified document and of one without changes.
inline constexpr int kImageModified = 145;
inline constexpr int kImageUnmodified = 146;

// The extension from the last dot of the file name (dot included), in lower case; empty when
// the name (without its folder) has no dot.
QString LowerExtension(const QString &fileName);

// Positions of the program's own formats in the open dialog's custom list (1-based).
enum TCustomFileIndex {
    cfiSupportedFiles = 1,
    cfiTvd = 2,
    cfiTvb = 3,
    cfiTvdt = 4,
    cfiTvbt = 5,
    cfiBrf = 6,
    cfiBra = 7,
    cfiBrl = 8,
    cfiPef = 9,
    cfiEpub = 10
};

// The rich-text messages of the custom filter texts ("description|patterns").
inline constexpr int kMsgSupportedFiles = 356;
inline constexpr int kMsgTvd = 357;
inline constexpr int kMsgTvb = 358;
inline constexpr int kMsgTvdt = 359;
inline constexpr int kMsgTvbt = 360;
inline constexpr int kMsgBrf = 361;
inline constexpr int kMsgBra = 362;
inline constexpr int kMsgBrl = 363;
inline constexpr int kMsgPef = 364;
inline constexpr int kMsgPdf = 365;
inline constexpr int kMsgEpub = 366;

// The messages of the open dialog's custom list, in its order (PDF is only saved).
QList<int> OpenListMessages();

// How a file given by name or chosen in the open dialog becomes a tab.
struct TOpenRoad
{
    int DocType = 0;
    int AddMode = 0; // TAddEditorMode
    TrvFileImportFilter Format = ffiCustom;
    int CustomFilterIndex = cfiTvd;

    bool operator==(const TOpenRoad &) const = default;
};

// The open dialog road: the kind and add mode by extension (the reader is the dialog's).
TOpenRoad OpenRoadByDialog(const QString &fileName);
// The by-name road (command line, recent files): kind, reader and custom index by extension.
TOpenRoad OpenRoadByName(const QString &fileName);

// The reader the file-format handler uses for an open through the custom format.
enum TDispatchReader {
    drNative, // the program's own document file
    drBrf,    // ".brf", ".bra"
    drBrl,    // ".brl": UTF-16 or ANSI text
    drPef,    // ".pef"
    drEpub,   // through the document converter
    drRtf,    // the all-supported-files entry with ".rtf"
    drText,   // ... with ".txt"
    drHtml,   // ... with ".htm", ".html"
    drDocx    // ... with ".docx" and every other extension
};

struct TDispatchChoice
{
    int CustomFilterIndex = cfiSupportedFiles; // the index after the choice
    TDispatchReader Reader = drDocx;

    bool operator==(const TDispatchChoice &) const = default;
};

// The reader for the open dialog's custom line `customFilterIndex`; the all-supported-files
// entry (1) chooses by the extension and reports the extension's own index.
TDispatchChoice DispatchChoiceOf(int customFilterIndex, const QString &fileName);
// A plain Braille file (index 6 to 9) lays its pages out as Braille pages.
bool IsPlainBrailleIndex(int customFilterIndex);

// What the file-format handler does with a save.
enum TSaveRoute {
    srPdf,             // export to PDF
    srEpub,            // through the document converter
    srNative,          // ".tvd", ".tvb", ".tvdt", ".tvbt"
    srBrailleFile,     // ".brf", ".bra", ".brl", ".pef" from a rich Braille document
    srRefused,         // a Braille file name for a print document
    srNotOurs,         // any other extension: the handler writes nothing
    srPlainBrailleFile // ".brf", ".bra", ".brl", ".pef" from a plain Braille document
};
TSaveRoute SaveRouteOf(const QString &fileName, int docType);
// The plain-Braille copy's mode for a Braille file: 6 ".brf", 7 ".bra", 8 ".brl", 9 ".pef".
int PlainBrailleMode(const QString &fileName);

// The save lists of a document kind, set before saving or closing one.
struct TSaveLists
{
    bool SetDefaultExt = false;
    QString DefaultExt;
    bool SetCustomDefaultFormat = false; // the control panel's default format := custom
    bool SetFilter = false;
    TrvFileFilterSet SaveAsFilter = 0;
    QList<int> CustomMessages; // the custom save lines, by message
};
TSaveLists SaveListsForKind(int docType);

// The recent files after opening `fileName`: it moves (or comes) to the top, at most nine.
inline constexpr int kMaxRecentFiles = 9;
QStringList AddRecentFile(const QStringList &recent, const QString &fileName);

// The window caption for a tab's file and kind, or the program's name without a tab
// (docType -1).
QString MainWindowCaption(const QString &fileName, int docType);

// The six-key mode of the find actions: 2 x (mode - 1) + 1, plus 1 for Unicode Braille, for
// Braille kinds with six-key typing on; 0 otherwise.
int FindSixKeyMode(int docType, int sixKeyMode, bool brailleUnicode);

// The translation bar's lines for its mode (bits: 1 character, 2 word, 4 line), each selected
// part on its own line, an empty translation keeping its line.
QString TranslationBarText(int mode, const QString &character, const QString &word,
                           const QString &line);

// Any character of the list's top-level text items at or above U+2800 (Unicode Braille).
bool HasUnicodeBraille(const TRVData &data);

// Plain text read as the program reads ".txt": UTF-16 when the UTF-16 test says so, else
// UTF-8 when the bytes are valid UTF-8, else Windows-1252. `codePage` gets 1200, 65001 or
// 1252: the encoding to save the text back in.
QString DecodeTextFile(const QByteArray &bytes, int &codePage);
inline constexpr int kCodePageUtf16 = 1200;
inline constexpr int kCodePageUtf8 = 65001;
inline constexpr int kCodePageAnsi = 1252;
