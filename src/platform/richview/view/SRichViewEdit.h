#pragma once

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVPageLayout.h"

#include <QPointer>
#include <QSet>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class TRVSpellChecker;
class TRVSpellMarks;
class TSRichViewEdit;

// Where the caret tried to leave the document.
enum TRVGetOutDirection { rvdLeft, rvdUp, rvdRight, rvdDown, rvdTop, rvdBottom };
// The side of a table the caret came in from (rvedRight: from the right, by a Left move).
enum TRVEnterDirection { rvedLeft, rvedRight, rvedTop, rvedBottom };
// The way the caret left a table.
enum TRVCellDirection { rvcdLeft, rvcdUp, rvcdRight, rvcdDown, rvcdNext, rvcdPrev };
// What happens to an item.
enum TRVItemAction { rviaInserting };
enum TSRVViewMode { srvvmNormal = 0, srvvmPrintPreview = 1 };

// One item list being edited in the paged editor: a part (the body, a header or a footer), or
// the table cell that the caret is in, edited "in place" inside the list that holds its table
// (nested cells give a chain of them). A part's editor lives as long as the paged editor; a
// cell's lives while the caret is in that cell. Item numbers and offsets are this list's.
class TRVInnerEditor
{
public:
    TSRichViewEdit *PagedEditor() const { return fOwner; }
    TRVData Data() const { return fData; }
    TRVDocPart Part() const { return fData.Part(); }
    bool IsCell() const { return fParent != nullptr; }
    // The editor of the list that holds this cell's table; null for a part.
    TRVInnerEditor *ParentEditor() const { return fParent; }
    // The cell being edited inside this list; null when the caret is not in a table here.
    TRVInnerEditor *InplaceEditor() const { return fInplace.get(); }
    // The innermost editor below this one that holds the caret (this one when none).
    TRVInnerEditor *TopLevelEditor();
    // For a cell: its table, the table's item in the parent list, its row and column.
    TRVTable Table() const;
    int TableItemNo() const { return fTableItemNo; }
    int Row() const { return fRow; }
    int Col() const { return fCol; }

    // ----- caret and selection in this list's items. While a cell is edited inside this list,
    // the caret is on the table item (offset 0).
    int CurItemNo() const;
    int OffsetInCurItem() const;
    int CaretPosition() const; // in the part's text, for an undo step that returns there
    // The selection's anchor and caret ends (normalize: in document order); both ends equal
    // the caret when nothing is selected. An end inside a table of this list is that table's
    // item (offset 0 at the start, 1 at the end of a normalized selection).
    void GetSelectionBounds(int &startItemNo, int &startOffs, int &endItemNo, int &endOffs,
                            bool normalize) const;
    bool SelectionExists() const;
    QString SelectedText() const; // plain text; paragraphs separated by CR LF
    // Selects from one place to another (the caret at the second) and makes this list's part
    // the one being edited. False for a bad item number.
    bool SetSelectionBounds(int startItemNo, int startOffs, int endItemNo, int endOffs);
    bool SetCaret(int itemNo, int offset)
    {
        return SetSelectionBounds(itemNo, offset, itemNo, offset);
    }
    // The text style typing uses and the paragraph style at the caret.
    int CurTextStyleNo() const;
    int CurParaStyleNo() const;
    // The caret to the first place of the list, or after its last item.
    void GoTop();
    void GoBottom();

private:
    friend class TSRichViewEdit;
    TRVInnerEditor(TSRichViewEdit *owner, const TRVData &data)
        : fOwner(owner)
        , fData(data)
    {}
    TRVItemPos MapPosition(int position, bool endOfSelection) const;

    TSRichViewEdit *fOwner;
    TRVData fData;
    TRVInnerEditor *fParent = nullptr;
    std::unique_ptr<TRVInnerEditor> fInplace;
    QPointer<QTextTable> fTable;
    int fTableItemNo = -1;
    int fRow = -1;
    int fCol = -1;
};

// The paged editor of one rich document (the stand-in for the paged rich-text control): a
// QTextEdit over the document's QTextDocuments, so caret, selection, undo, clipboard, input
// methods and Qt's accessible text interface are Qt's own. It shows the body on pages of the
// document's paper with their headers and footers, or one header or footer for editing; it
// reports the caret in item terms, raises the key, caret, change, table and item events the
// program hooks, marks misspelled words, and follows hyperlinks.
//
// It never owns the document. Events are plain callbacks (one listener each).
class TSRichViewEdit : public QTextEdit
{
    Q_OBJECT
public:
    // A key: Qt's key code and modifiers; setting the key to 0 keeps the editor from acting on it.
    using TKeyEvent = std::function<void(int &key, Qt::KeyboardModifiers modifiers)>;
    using TNotifyEvent = std::function<void()>;
    using TCaretGetOutEvent = std::function<void(TRVGetOutDirection direction)>;
    using TItemActionEvent
        = std::function<void(TRVItemAction action, const TRVData &data, int itemNo)>;
    using TInplaceEditorEvent = std::function<void(TRVInnerEditor *editor)>;
    using TEnterTableEvent = std::function<void(const TRVTable &table, TRVEnterDirection dir)>;
    using TExitTableEvent = std::function<void(const TRVTable &table, TRVCellDirection dir)>;
    using TCellSelectedEvent
        = std::function<void(const TRVTable &table, int row, int col, bool selected)>;
    using TTableEvent = std::function<void(const TRVTable &table)>;
    using TJumpEvent = std::function<void(const TRVData &data, int itemNo)>;
    using TSpellingCheckEvent
        = std::function<void(const QString &word, int styleNo, bool &misspelled)>;

    explicit TSRichViewEdit(QWidget *parent = nullptr);
    ~TSRichViewEdit() override;

    // The clipboard type of document fragments copied from this program's editors.
    static QString FragmentMimeType();

    // ----- the document
    // Shows the document's body (not owned; null shows an empty page). Every item is reported
    // as being inserted.
    void SetDocument(TRVDocument *document);
    TRVDocument *Document() const { return fDocument.data(); }
    TRVPageLayout *Layout() const { return fLayout.get(); }
    // Applies changed page properties or styles to the view.
    void Format();
    // Page setup as one undo step (see TRVPageLayout::ChangePageProperties).
    void ChangePageProperties(const TRVPageProperties &properties);
    // Modified since the last save point; SetModified(false) sets the save point (undoing back
    // to it clears the flag again, redoing sets it).
    bool Modified() const;
    void SetModified(bool modified);
    // Read-only keeps the caret and keyboard selection (a screen-reader user still reads by
    // moving it); only edits are refused.
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly);
    TRVBiDiMode BiDiMode() const { return fBiDiMode; }
    void SetBiDiMode(TRVBiDiMode mode);

    // ----- view
    int Zoom() const; // percent of the normal view; 125 at creation
    void SetZoom(int percent);
    TSRVViewMode ViewMode() const { return fViewMode; }
    // Print preview shows whole pages as they print, read-only.
    void SetViewMode(TSRVViewMode mode);
    int PageCount() const; // lays the whole body out first
    // The pages laid out so far: a long body is laid out as far as it is shown and the rest
    // while the program is idle; the count grows to PageCount() and never waits for it.
    int KnownPageCount() const;
    int CurrentPage() const; // the caret's page (from 1); for a header or footer, the body's
    int FirstPageNo() const { return 1; }
    int LastPageNo() const { return PageCount(); }
    // Caret to the first place on the page and the page into view; false for a bad number.
    bool SetCurPage(int pageNo);
    // The page of a place in the body (a header or footer: the current page).
    int GetPageNo(const TRVData &data, int itemNo, int offset) const;
    void ScrollToCaret() { ensureCursorVisible(); }
    // Focus without the caret events a focus change would raise.
    void SetFocusSilent();

    // ----- sub-editors (null while no document is shown)
    TRVInnerEditor *RichViewEdit() const { return fParts[rvdpBody].get(); } // the body
    TRVInnerEditor *PartEditor(TRVDocPart part) const { return fParts[part].get(); }
    // The part being edited, and the innermost editor holding the caret.
    TRVInnerEditor *ActiveEditor() const { return fParts[fActivePart].get(); }
    TRVInnerEditor *TopLevelEditor() const
    {
        return ActiveEditor() ? ActiveEditor()->TopLevelEditor() : nullptr;
    }
    TRVDocPart ActivePart() const { return fActivePart; }
    // Starts editing a part (the body, or one of the six headers and footers), its caret where
    // it was left. Raises OnChangeActiveEditor when the part changes.
    void StartEditing(TRVDocPart part);

    // ----- inserting at the caret (into the top-level editor, replacing the selection, as one
    // undo step). A text item's text may hold paragraph breaks; tables, list markers and breaks
    // are not inserted here. False when nothing was inserted (no document, read-only).
    bool InsertItem(const TCustomRVItemInfo &item);
    bool InsertText(const QString &text, int styleNo = -1); // -1: the style at the caret

    // ----- caret and lines (the top-level editor's items)
    // The caret's laid-out line, counted from 1 over the whole list (a table is one line), and
    // its column from 1. Both 0 without a document.
    void GetCaretLineCol(int &line, int &column) const;
    // Caret to the start of that laid-out line of the body; false when there is no such line.
    bool SetCurrentLineNo(int line);
    // Selects in any list of the document (a part or a cell), making its part the one edited.
    bool SetSelection(const TRVData &data, int startItemNo, int startOffs, int endItemNo,
                      int endOffs);
    // The drawn items of the caret's line in the top-level editor.
    QList<TRVDrawItem> CaretLineDrawItems() const;
    // The innermost list and place under a point of the viewport; false off the text.
    bool ItemAtPoint(const QPoint &viewportPoint, TRVData &data, TRVItemPos &pos) const;
    // An item's rectangle in viewport coordinates (the part must be the one shown).
    QRect GetItemCoords(const TRVData &data, int itemNo) const;
    // The caret to the place nearest a point of the shown part's document coordinates.
    void SetCaretAtDocumentPoint(const QPointF &point);
    // The x the caret keeps for Up and Down moves, in document coordinates.
    double CaretMovementX() const;
    // The left and right arrow's move of the caret (into and out of table cells).
    void LeftKeyAction();
    void RightKeyAction();

    // ----- tables
    // The cell being edited in the table; false when the caret is not in one of its cells.
    bool GetEditedCell(const TRVTable &table, int &row, int &col) const;
    // Caret to the start of the cell (the main cell where merged).
    bool EditCell(const TRVTable &table, int row, int col);
    // Selects the cells from (row, col) to (row + rowOffs, col + colOffs).
    bool SelectCells(const TRVTable &table, int row, int col, int rowOffs, int colOffs);
    // The table's cell selection as started: the anchor cell and the offsets to the caret's.
    bool GetCellSelection(const TRVTable &table, int &row, int &col, int &rowOffs,
                          int &colOffs) const;
    bool IsCellSelected(const TRVTable &table, int row, int col) const;

    // ----- hyperlinks, in SRichViewEditHyperlinks.cpp (the text style's Jump flag marks a link;
    // the item's tag is its target)
    bool IsHyperlink(const TRVData &data, int itemNo) const;
    // Turns the web address just before the caret into a link; true when it did.
    bool DetectURL();
    // At the end of a link, makes what is typed next plain text.
    void TerminateHyperlink();
    // Follows a link target: "#name" moves the caret to that checkpoint; a web or mail address
    // is opened by the desktop. False when nothing was found or opened.
    bool GoToLink(const QString &target);
    bool GoToCheckpoint(const QString &name);
    // The link whose text lies under a point of the viewport; false when there is none.
    bool LinkAtPoint(const QPoint &viewportPoint, TRVData &data, int &itemNo) const;

    // ----- spelling, in SRichViewEditSpelling.cpp
    // Live marking of misspelled words through the checker (not owned; null turns it off).
    void SetSpellChecker(TRVSpellChecker *checker);
    TRVSpellChecker *SpellChecker() const { return fSpellChecker; }
    // Whether the character at the place lies in a misspelled word, and that word's bounds
    // (item offsets of the same item).
    bool IsMisspelled(const TRVData &data, int itemNo, int offset) const;
    bool GetMisspelling(const TRVData &data, int itemNo, int offset, int &wordOffset,
                        int &wordLength) const;

    // ----- events
    void SetOnKeyDown(TKeyEvent e) { fOnKeyDown = std::move(e); }
    void SetOnKeyUp(TKeyEvent e) { fOnKeyUp = std::move(e); }
    void SetOnCaretMove(TNotifyEvent e) { fOnCaretMove = std::move(e); }
    void SetOnChange(TNotifyEvent e) { fOnChange = std::move(e); }
    void SetOnCaretGetOut(TCaretGetOutEvent e) { fOnCaretGetOut = std::move(e); }
    void SetOnItemAction(TItemActionEvent e) { fOnItemAction = std::move(e); }
    void SetOnChangeActiveEditor(TNotifyEvent e) { fOnChangeActiveEditor = std::move(e); }
    void SetOnPageCountChanged(TNotifyEvent e) { fOnPageCountChanged = std::move(e); }
    void SetOnCurrentPageChange(TNotifyEvent e) { fOnCurrentPageChange = std::move(e); }
    void SetOnCreateInplaceEditor(TInplaceEditorEvent e) { fOnCreateInplaceEditor = std::move(e); }
    void SetOnDestroyInplaceEditor(TInplaceEditorEvent e)
    {
        fOnDestroyInplaceEditor = std::move(e);
    }
    void SetOnEnterTable(TEnterTableEvent e) { fOnEnterTable = std::move(e); }
    void SetOnExitTable(TExitTableEvent e) { fOnExitTable = std::move(e); }
    void SetOnCellSelected(TCellSelectedEvent e) { fOnCellSelected = std::move(e); }
    void SetOnSelectionChanged(TTableEvent e) { fOnTableSelectionChanged = std::move(e); }
    void SetOnJump(TJumpEvent e) { fOnJump = std::move(e); }
    void SetOnSpellingCheck(TSpellingCheckEvent e) { fOnSpellingCheck = std::move(e); }
    const TSpellingCheckEvent &OnSpellingCheck() const { return fOnSpellingCheck; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    friend class TRVInnerEditor;
    struct CellLevel
    {
        QTextTable *Table = nullptr;
        int Row = -1;
        int Col = -1;
        int TableItemNo = -1;
        TRVData Data; // the list holding the table
        bool operator==(const CellLevel &o) const
        {
            return Table == o.Table && Row == o.Row && Col == o.Col;
        }
    };

    QTextCursor PartCursor(TRVDocPart part) const;
    void SetPartCursor(TRVDocPart part, const QTextCursor &cursor);
    void ShowPart(TRVDocPart part);
    void AttachDocument();
    // Shows nothing and drops what was made for the document shown; fDocument stays.
    void DetachDocument();
    void DocumentDestroyed();
    void ContentsChange(TRVDocPart part, int from, int removed, int added);
    void ReportInserted(const TRVData &data, int from, int to);
    void CursorMoved();
    void UpdateInplaceEditors();
    void UpdateCellSelection();
    std::vector<CellLevel> CellChain(const TRVData &part, int position) const;
    TRVData InnermostData(TRVDocPart part, int position) const;
    void LayoutFormatted();
    // The spelling marks of the shown document through the checker (none without either).
    void CreateSpellMarks();
    void UpdateSpellMarks();
    // The hover look of the link under the mouse, drawn over the text without touching the
    // document; none when the mouse is off links or the link's style has no hover look.
    void UpdateHover(const QPoint &viewportPoint);
    void ClearHover();
    // The spelling marks and the hover look, as the editor's extra selections.
    void ShowExtraSelections();
    // Forgets both, before the editor shows another text document.
    void DropExtraSelections();
    void PaintPages(QPainter &painter, const QRect &area);
    void PaintPreview(QPainter &painter, const QRect &area);
    int DirectionKey() const { return fMoveKey; }

    QPointer<TRVDocument> fDocument;
    std::unique_ptr<TRVPageLayout> fLayout;
    QTextDocument *fEmpty = nullptr; // shown without a document
    std::unique_ptr<TRVInnerEditor> fParts[rvdpCount];
    QTextCursor fSaved[rvdpCount];
    TRVDocPart fActivePart = rvdpBody;
    int fZoom = 125;
    TSRVViewMode fViewMode = srvvmNormal;
    bool fReadOnlyBeforePreview = false;
    TRVBiDiMode fBiDiMode = rvbdDefault;
    int fMoveKey = 0;      // the key whose move is being made (0: none, a click or a call)
    int fReacting = 0;     // inside CursorMoved: moves by event handlers are seen afterwards
    bool fPending = false; // the caret moved again while the events of a move ran
    bool fSwitching = false;
    bool fFormatting = false;
    int fCurrentPage = 1;
    int fPageCount = 1;
    TRVTable fSelectionTable;
    QSet<QPair<int, int>> fSelectedCells;
    TRVSpellChecker *fSpellChecker = nullptr;
    std::unique_ptr<TRVSpellMarks> fSpellMarks;
    bool fSpellUpdatePending = false;
    QList<QTextEdit::ExtraSelection> fSpellSelections;
    std::optional<QTextEdit::ExtraSelection> fHover;
    std::unique_ptr<QObject> fDocContext; // receiver of the document's signals

    TKeyEvent fOnKeyDown;
    TKeyEvent fOnKeyUp;
    TNotifyEvent fOnCaretMove;
    TNotifyEvent fOnChange;
    TCaretGetOutEvent fOnCaretGetOut;
    TItemActionEvent fOnItemAction;
    TNotifyEvent fOnChangeActiveEditor;
    TNotifyEvent fOnPageCountChanged;
    TNotifyEvent fOnCurrentPageChange;
    TInplaceEditorEvent fOnCreateInplaceEditor;
    TInplaceEditorEvent fOnDestroyInplaceEditor;
    TEnterTableEvent fOnEnterTable;
    TExitTableEvent fOnExitTable;
    TCellSelectedEvent fOnCellSelected;
    TTableEvent fOnTableSelectionChanged;
    TJumpEvent fOnJump;
    TSpellingCheckEvent fOnSpellingCheck;
};
