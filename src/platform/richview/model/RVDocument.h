#pragma once

#include "platform/richview/model/RVColor.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVStyle.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractTextDocumentLayout;
class QTextDocument;
class QTextFrame;
class QTextTable;
class TRVObjectHandler;
struct TRVBulkTables;

// Pagination of a document's body as laid out for printing. The editor supplies one built on
// its page layout; tests use a fake. Pages count from 1.
class IRVPaginator
{
public:
    virtual ~IRVPaginator() = default;
    virtual int PageCount() = 0;
    // The page that shows the body position (a QTextDocument position, table cells included).
    virtual int PageOfPosition(int position) = 0;
    // The page whose running header or footer is being laid out or drawn.
    virtual int HeaderFooterPage() { return 1; }
};

// The paper format of a page, numbered 0 to 116 as the page-setup format table counts them
// (0 custom, 3-13 A0 to A10, 36 Letter, ...); the names here are the ones the model itself
// uses, every other number names its format of the table.
enum TRVPaperFormat : int {
    rvpfCustom = 0,
    rvpfA4 = 7,
    rvpfA5 = 8,
    rvpfLetter = 36,
    rvpfLegal = 37,
};
inline constexpr int kRVPaperFormatCount = 117;

// Page setup of a document. Lengths in millimetres.
struct TRVPageProperties
{
    TRVPaperFormat PaperFormat = rvpfA4;
    double PageWidth = 210.0; // of the portrait page
    double PageHeight = 297.0;
    bool Landscape = false;
    double LeftMargin = 20.0;
    double RightMargin = 20.0;
    double TopMargin = 20.0;
    double BottomMargin = 20.0;
    double HeaderY = 10.0; // from the top edge to the header
    double FooterY = 10.0; // from the bottom edge to the footer
    bool HeaderVisible = true;
    bool FooterVisible = true;
    bool TitlePage = false;   // the first page has its own header and footer
    bool FacingPages = false; // even pages have their own header and footer
    bool MirrorMargins = false;
    int PageNumbersStart = 1;
    bool PageNoVisible = false; // page numbers drawn on the pages by the editor

    bool operator==(const TRVPageProperties &other) const = default;
};

// The descriptive properties a document carries beside its text (title, author and comments
// are the document's parameters); the native, Word and RTF files keep them. Comments hold
// their line breaks as they are.
struct TRVDocProperties
{
    QString Title;
    QString Subject;
    QString Author;
    QString Keywords;
    QString Comments;
    QString Publisher;
    QString Language;
    QString Identifier;
    QDateTime Created; // invalid: not given
    QDateTime Modified;

    bool operator==(const TRVDocProperties &other) const = default;
};

// The look new equations of a document take: the math font name (kept as chosen; drawing
// uses the renderer's own glyphs), the size in half points and the colour.
struct TRVMathDefaults
{
    QString FontName = QStringLiteral("Cambria Math");
    int FontSizeDouble = 20;
    QColor Color = Qt::black;

    bool operator==(const TRVMathDefaults &other) const = default;
};

// How the background picture of a document lies on its pages: not at all, stretched over
// the page, tiled from the window's corner (the tiles stay while the text scrolls), tiled
// with the page, centred, or in one corner of the page.
enum TRVBackgroundStyle {
    rvbgNoBitmap = 0,
    rvbgStretched = 1,
    rvbgTiled = 2,
    rvbgTiledAndScrolled = 3,
    rvbgCentered = 4,
    rvbgTopLeft = 5,
    rvbgTopRight = 6,
    rvbgBottomLeft = 7,
    rvbgBottomRight = 8,
};
constexpr int kLastBackgroundStyle = rvbgBottomRight;

// The background of a document's pages: a colour and a picture. The picture keeps the bytes
// of its file, so saving writes them back as they were.
struct TRVBackground
{
    // None: the document has no colour of its own (white pages). The window colour follows
    // the palette.
    TRVColor Color;
    QImage Image; // null: no picture
    QByteArray ImageBytes;
    QByteArray ImageFormat;
    int Style = rvbgNoBitmap; // a TRVBackgroundStyle

    bool HasPicture() const { return !Image.isNull(); }
    // Images compare by their pixels, which the bytes alone would not decide.
    bool operator==(const TRVBackground &other) const
    {
        return Color == other.Color && Style == other.Style && Image == other.Image
               && ImageBytes == other.ImageBytes && ImageFormat == other.ImageFormat;
    }
};

// Where a document position lies: the innermost item list holding it and the place there.
struct TRVLocation
{
    TRVData Data;
    TRVItemPos Pos;
    // The table item, row and column of the outermost table holding the position in the
    // part (-1 when the position is not in a table).
    int TableItemNo = -1;
    int Row = -1;
    int Col = -1;
};

// One rich document: its style sheet, the body and the six headers and footers (each a
// QTextDocument it owns), the page setup and the hooks the program sets. The item view of
// every part is reached through Body() and Part(). Editors show the QTextDocuments; they
// never own them. Lives on the GUI thread.
class TRVDocument : public QObject
{
    Q_OBJECT
public:
    explicit TRVDocument(QObject *parent = nullptr);
    ~TRVDocument() override;

    TRVData Body() { return Part(rvdpBody); }
    TRVData Part(TRVDocPart part);
    QTextDocument *TextDocument(TRVDocPart part) const;
    // The part's layout, with the handler that measures and draws the object items. Views
    // and paginators take the layout from here (a layout Qt makes on its own cannot draw
    // them). Once a part has a layout, every edit of it costs layout work too.
    QAbstractTextDocumentLayout *DocumentLayout(TRVDocPart part);

    // The style sheet. Adding styles is free; change an existing style only through
    // ChangeTextStyle, ChangeParaStyle or ChangeStyleTemplates, which restyle the text.
    TRVStyle &Style() { return fStyle; }
    const TRVStyle &Style() const { return fStyle; }

    TRVPageProperties &PageProperties() { return fPageProperties; }
    const TRVPageProperties &PageProperties() const { return fPageProperties; }
    TRVDocProperties &DocProperties() { return fDocProperties; }
    const TRVDocProperties &DocProperties() const { return fDocProperties; }
    TRVMathDefaults &MathDefaults() { return fMathDefaults; }
    const TRVMathDefaults &MathDefaults() const { return fMathDefaults; }

    const TRVBackground &Background() const { return fBackground; }
    // Sets the background without an undo step (a document being made or read).
    void SetBackground(const TRVBackground &background);
    // Sets the background as one undo step of the body, which marks the document modified.
    // Nothing happens when it is the same.
    void ChangeBackground(const TRVBackground &background);

    // Empties every part; styles, templates and page setup stay.
    void Clear();
    // Empties every part and resets styles, templates, page setup and properties to the
    // defaults.
    void Reset();
    // Makes this document a copy of `source` (parts, styles, page setup, properties). Undo is
    // cleared.
    void Assign(const TRVDocument &source);
    bool IsModified() const;         // any part
    void SetModified(bool modified); // every part

    // ----- styles and formats
    void ChangeTextStyle(int styleNo, const TFontInfo &font);
    void ChangeParaStyle(int paraNo, const TParaInfo &para);
    // Replaces the templates and restyles every text and paragraph style bound to one: the
    // properties a template defines are taken from it (the template's parents first). One
    // undo step of the body, which brings back the old templates and the old formatting.
    void ChangeStyleTemplates(const TRVStyleTemplateCollection &templates);
    // The same without an undo step: for a document just made or loaded (a shipped style
    // sheet merged in), whose undo history it clears.
    void SetStyleTemplates(const TRVStyleTemplateCollection &templates);
    // Merges the templates of `sheet` by name (TRVStyleTemplateCollection::Merge) and applies
    // the result as ChangeStyleTemplates does.
    void MergeStyleTemplates(const TRVStyleTemplateCollection &sheet);
    // Gives the paragraph of item itemNo of `data` the template: its paragraph style becomes
    // a copy bound to the template with the template's paragraph properties; for a template
    // that also defines text, the paragraph's text runs get its text properties.
    bool ApplyStyleTemplate(TRVData data, int itemNo, int templateId);

    // The character format of a text style and the block format of a paragraph style, as
    // the editor needs them for typing.
    QTextCharFormat TextStyleFormat(int styleNo) const;
    QTextBlockFormat ParaStyleFormat(int paraNo) const;
    // The style number of a format; an unknown style is added to the style sheet.
    int TextStyleOfFormat(const QTextCharFormat &format) const;
    int ParaStyleOfFormat(const QTextBlockFormat &format) const;

    // ----- lists
    // Puts the paragraphs of the part that the positions `from` to `to` touch into a list of
    // list style listNo at `level`. They join the list of the paragraph before when it has
    // the same style and level and useStartFrom is off; with useStartFrom the first one
    // restarts the numbering at startFrom. False for an unknown list style. One undo step.
    bool ApplyListStyle(TRVDocPart part, int from, int to, int listNo, int level, int startFrom,
                        bool useStartFrom);
    // Takes the paragraphs that the positions touch out of their lists. One undo step.
    void RemoveLists(TRVDocPart part, int from, int to);
    // Whether a paragraph of any part is in a list of list style listNo.
    bool IsListStyleUsed(int listNo) const;

    // ----- places
    // The innermost item list and item place of a QTextDocument position in a part.
    TRVLocation Locate(TRVDocPart part, int position);

    // ----- hooks set by the program
    void SetPaginator(IRVPaginator *paginator) { fPaginator = paginator; } // not owned
    IRVPaginator *Paginator() const { return fPaginator; }
    TTranslateNumberEvent OnTranslatePageNumber;
    TTranslateNumberEvent OnTranslatePageCount;
    TTranslateNumberEvent OnTranslateMarkerText;

signals:
    // A style table or the templates changed (not emitted for styles merely added).
    void StylesChanged();
    // The background changed (also by undo and redo).
    void BackgroundChanged();

private:
    friend class TRVData;
    friend class TRVTable;
    friend class TRVObjectHandler;
    friend struct TRVOwnEdit;
    friend class TRVBulkEdit;
    friend class TRVLoadTarget;
    struct CacheKey
    {
        int Part;
        const QTextTable *Table;
        int Row;
        int Col;
        auto operator<=>(const CacheKey &) const = default;
    };

    // The style numbers of formats stored in a part, looked up by the part's format index
    // (QTextFragment::charFormatIndex, QTextBlock::blockFormatIndex). Reading a style back
    // from a format is the costly half of walking items, so what a format reads as is kept
    // per index, checked against the format itself; -1 reads the format as it is.
    int TextStyleOfStored(int part, int formatIndex, const QTextCharFormat &format) const;
    int ParaStyleOfStored(int part, int formatIndex, const QTextBlockFormat &format) const;
    TRVItemCache &Slot(const TRVData &data);  // without building it
    TRVItemCache &Cache(const TRVData &data); // built
    void Build(const TRVData &data, TRVItemCache &cache);
    // Whether building would join a run of format `b` to a run that starts with format `a`.
    bool JoinableRuns(int part, const QTextCharFormat &a, int aIndex, const QTextCharFormat &b,
                      int bIndex);
    // After text item `itemNo` alone was given format `first` for its first character and
    // `rest` for the others: takes its new format into the built list when its neighbours
    // stay apart from it, and says whether it could.
    bool RunFormatChanged(const TRVData &data, int itemNo, const QTextCharFormat &first,
                          const QTextCharFormat &rest);
    // After text without item breaks was added at the end of a part as [start, end) in the
    // paragraph at `blockPos` (a new one when `newBlock`), stored in `format`: takes the run
    // into the built list the way building would read it, without reading the paragraph
    // again, and says whether it could (the list was not built: it is built on demand).
    bool RunAppended(const TRVData &data, int blockPos, bool newBlock, int start, int end,
                     QStringView text, const QTextCharFormat &format);
    // The index a part stores `format` under, for a run just added in it: remembered for the
    // formats added last, read from the paragraph at `blockPos` otherwise. An outdated one
    // costs only speed: a style read by index checks the format it is given.
    int AddedFormatIndex(int part, const QTextCharFormat &format, int blockPos, int start);
    // Drops the part's items from the change at `from` on. By default one paragraph more
    // than the change reaches goes too; an edit that knows it changed nothing before the
    // block holding `from` passes fromBlock, and the items before that block stay.
    void ContentsChanged(int part, int from, bool fromBlock = false);
    void PartChanged(int part);
    // The tables at any depth below `frame` that hold a position in [from, to], in the
    // part's bulk edit too.
    void TablesInRange(int part, QTextFrame *frame, int from, int to,
                       std::vector<QTextTable *> &tables) const;
    // Takes note of the tables an addition brought into [from, to] of the part, below
    // `container` (the part's root frame or the table of a cell), while a bulk edit runs.
    void NoteNewTables(int part, QTextFrame *container, int from, int to);
    void BeginBulkEdit(TRVDocPart part);
    void EndBulkEdit(TRVDocPart part);
    void InvalidateAll();
    void ApplyTemplatesToStyles();
    friend class TRVTemplatesUndoItem;
    void RestoreStyleTemplates(const TRVStyleTemplateCollection &templates);
    QTextDocument *NewPartDocument();

    // A style read from a format, or a format written from a style. An entry holds while its
    // format (read memo) or its style record (write memo) is unchanged: the style tables may
    // be edited directly, so each use compares before trusting it.
    struct TTextFormatMemo
    {
        bool Valid = false;
        QTextCharFormat Format;
        TFontInfo Font;
        int Hint = -1; // the style number the format names
    };
    struct TParaFormatMemo
    {
        bool Valid = false;
        QTextBlockFormat Format;
        TParaInfo Para;
        int Hint = -1;
    };

    mutable TRVStyle fStyle;
    mutable std::array<std::vector<TTextFormatMemo>, rvdpCount> fReadTextFormats;
    mutable std::array<std::vector<TParaFormatMemo>, rvdpCount> fReadParaFormats;
    mutable std::vector<TTextFormatMemo> fTextStyleFormats; // by style number
    mutable std::vector<TParaFormatMemo> fParaStyleFormats;
    TRVPageProperties fPageProperties;
    TRVDocProperties fDocProperties;
    TRVMathDefaults fMathDefaults;
    TRVBackground fBackground;
    std::array<QTextDocument *, rvdpCount> fParts{};
    std::unique_ptr<TRVObjectHandler> fObjectHandler;
    std::map<CacheKey, std::unique_ptr<TRVItemCache>> fCaches;
    struct TAddedFormat
    {
        QTextCharFormat Format;
        int Index = -1;
    };
    std::array<std::vector<TAddedFormat>, rvdpCount> fAddedFormats; // most recent first
    IRVPaginator *fPaginator = nullptr;
    int fOwnEdits = 0;   // edits of the model itself are running
    int fExactEdits = 0; // of those, ones that keep the item view current on their own
    std::array<bool, rvdpCount> fRangeSeen{}; // Qt told the changed range of the last edit
    std::array<std::unique_ptr<TRVBulkTables>, rvdpCount> fBulkTables; // while a bulk edit runs
};

// Builds a part in one edit block of its QTextDocument, for a long run of additions through
// the model such as a translation. Qt brings its tree of frames up to date once, when the
// block ends, instead of walking the whole part after each added table; the model keeps
// track of the tables added meanwhile itself. The block adds no undo step of its own: a part
// filled without history stays without one. Blocks of one part nest.
class TRVBulkEdit
{
public:
    TRVBulkEdit(TRVDocument *document, TRVDocPart part);
    ~TRVBulkEdit();
    TRVBulkEdit(const TRVBulkEdit &) = delete;
    TRVBulkEdit &operator=(const TRVBulkEdit &) = delete;

private:
    QPointer<TRVDocument> fDocument; // a progress handler may let it go meanwhile
    TRVDocPart fPart;
};

// Where a reader builds a whole document read from a file. A document whose parts are all
// empty is built in place: it holds nothing to keep, so the finished read is not copied. Any
// other document gets a fresh one to read into, which replaces its content in Finish. Either
// way undo is off while reading and the history is empty afterwards. Without Finish a
// document built in place is emptied and gets back its style sheet, page setup and
// properties: a failed read leaves the document as it was.
class TRVLoadTarget
{
public:
    explicit TRVLoadTarget(TRVDocument &document);
    ~TRVLoadTarget();
    TRVLoadTarget(const TRVLoadTarget &) = delete;
    TRVLoadTarget &operator=(const TRVLoadTarget &) = delete;

    // The document to read into, reset to the default styles.
    TRVDocument &Document() { return *fInto; }
    bool InPlace() const { return fFresh == nullptr; }
    // The read succeeded: its document becomes the target's content, unmodified.
    void Finish();

private:
    TRVDocument &fTarget;
    std::unique_ptr<TRVDocument> fFresh; // when the target holds something
    TRVDocument *fInto;
    bool fFinished = false;
    // What the target had, given back when a read in place fails.
    TRVStyle fStyle;
    TRVPageProperties fPageProperties;
    TRVDocProperties fDocProperties;
    TRVMathDefaults fMathDefaults;
    TRVBackground fBackground;
    std::array<bool, rvdpCount> fUndoEnabled{};
    std::array<QTextBlockFormat, rvdpCount> fBlockFormats; // of each part's one paragraph
    std::array<QTextCharFormat, rvdpCount> fCharFormats;
};

// Groups the edits made while it lives into one undo step of the part's QTextDocument. Undo
// puts the caret back at `caretPosition`: pass the editor's caret when the step began.
class TRVUndoGroup
{
public:
    TRVUndoGroup(TRVDocument &document, TRVDocPart part = rvdpBody, int caretPosition = 0);
    // An edit of one item: undoing it puts the caret back before that item.
    TRVUndoGroup(const TRVData &data, int itemNo);
    ~TRVUndoGroup();
    TRVUndoGroup(const TRVUndoGroup &) = delete;
    TRVUndoGroup &operator=(const TRVUndoGroup &) = delete;

private:
    QTextCursor fCursor;
};
