/*
 * Shows one part of a document at a time (body, header or footer) in a QTextEdit laid out in
 * pages, and keeps a chain of inner editors for the nested table cells that hold the caret. The
 * inner editors have no cursor of their own: they translate the edit's single cursor, or the saved
 * cursor of a part not on show, into item numbers and offsets. Caret and selection signals meet in
 * CursorMoved, which rebuilds the chain, compares the selected cells and then raises the events.
 * The flags fSwitching, fFormatting and fReacting keep signals raised by the code's own steps from
 * re-entering it.
 */
#include "platform/richview/view/SRichViewEdit.h"

#include "platform/imaging/PictureFile.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/view/RVPageRenderer.h"
#include "platform/richview/view/RVSpell.h"
#include "platform/richview/view/internal/ListMarkers.h"
#include "platform/richview/view/internal/ParaBorders.h"
#include "platform/richview/view/internal/TableDecorations.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

// The colour around the pages.
const QColor kPageSurround(172, 168, 153);

// The local picture files the data names; none unless every address names one, so a list
// that also holds web pages or other files goes in as text. Nothing is fetched.
QStringList LocalPictureFiles(const QMimeData &data)
{
    if (!data.hasUrls()) {
        return {};
    }
    const QStringList patterns = PictureFilePatterns();
    QStringList files;
    for (const QUrl &url : data.urls()) {
        const QString name = url.isLocalFile() ? url.toLocalFile() : QString();
        const bool picture
            = !name.isEmpty()
              && std::any_of(patterns.begin(), patterns.end(), [&name](const QString &pattern) {
                     // Dropping the first character turns a pattern such as "*.png" into the
                     // ending ".png", which is then compared without regard to case, so
                     // "PHOTO.PNG" matches.
                     return name.endsWith(pattern.mid(1), Qt::CaseInsensitive);
                 });
        if (!picture) {
            return {};
        }
        files.append(name);
    }
    return files;
}

// Text of a style the caret must not take for typing.
bool KeepsItsStyle(const QTextCharFormat &format)
{
    // The property is a set of bits, so only this one is tested; a format without the property
    // reads as 0 and lets the caret take its style.
    return (format.intProperty(RVProp::Protection) & rvprDoNotAutoSwitch) != 0;
}

// What is copied inside the program: the selection as a document fragment, which keeps every
// item property (Qt's HTML would drop them).
const QString kFragmentMime = QStringLiteral("application/x-tvb-richview-fragment");

// Carries the fragment as a live object beside its plain text. insertFromMimeData finds it by a
// dynamic_cast, so the formatting survives only when this very object comes back; data of any
// other class is treated as files or text.
class TRVMimeData : public QMimeData
{
public:
    explicit TRVMimeData(const QTextDocumentFragment &fragment)
        : fFragment(fragment)
    {
        setText(fragment.toPlainText());
        // The entry is only a marker for hasFormat in canInsertFromMimeData; its bytes are empty
        // because the content travels in fFragment.
        setData(kFragmentMime, QByteArray());
    }
    const QTextDocumentFragment &Fragment() const { return fFragment; }

private:
    QTextDocumentFragment fFragment;
};

// The range of document positions an item list covers.
void ListRange(const TRVData &data, int &first, int &last)
{
    // For a whole part the range runs to the last cursor position, which is one less than the
    // character count: the text "abc" has 4 characters with its closing separator and gives 0 to
    // 3. For a cell it is the cell's own first and last position. Without a text document both
    // ends are 0.
    QTextDocument *doc = data.TextDocument();
    first = 0;
    last = doc ? doc->characterCount() - 1 : 0;
    if (data.IsCell()) {
        const TRVTable table = data.ParentTable();
        if (QTextTable *t = table.TextTable()) {
            const QTextTableCell cell = t->cellAt(data.CellRow(), data.CellCol());
            first = cell.firstPosition();
            last = cell.lastPosition();
        }
    }
}

// The side entered is opposite to the movement: a caret moving left comes in through the right
// side. Every key not named here, Right and Tab included, counts as coming from the left.
TRVEnterDirection EnterDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        return rvedRight;
    case Qt::Key_Up:
        return rvedBottom;
    case Qt::Key_Down:
        return rvedTop;
    default:
        return rvedLeft;
    }
}

// Returns false for a key that moves the caret in no direction, and then leaves dir unwritten, so
// the caller must test the result before it reads dir.
bool ExitDirection(int key, TRVCellDirection &dir)
{
    switch (key) {
    case Qt::Key_Left:
        dir = rvcdLeft;
        return true;
    case Qt::Key_Right:
        dir = rvcdRight;
        return true;
    case Qt::Key_Up:
        dir = rvcdUp;
        return true;
    case Qt::Key_Down:
        dir = rvcdDown;
        return true;
    case Qt::Key_Tab:
        dir = rvcdNext;
        return true;
    case Qt::Key_Backtab:
        dir = rvcdPrev;
        return true;
    default:
        return false;
    }
}

} // namespace

// ----- the inner editors

TRVInnerEditor *TRVInnerEditor::TopLevelEditor()
{
    // Each editor owns the one for the cell inside it, so following fInplace to its end gives the
    // innermost cell being edited, or this editor when there is none.
    TRVInnerEditor *editor = this;
    while (editor->fInplace) {
        editor = editor->fInplace.get();
    }
    return editor;
}

// The item number counts in the parent's list, not in this cell's, so it has to be looked up
// through fParent. An editor without a parent is a whole part and gives an empty table.
TRVTable TRVInnerEditor::Table() const
{
    if (!fParent) {
        return {};
    }
    return fParent->fData.GetTable(fTableItemNo);
}

// Turns a document position into an item and offset of this editor's own list. Positions outside
// the list are pulled to its nearer end: for a cell covering 10 to 15, position 4 becomes the
// place before the first item and position 30 the place after the last. An empty list gives a
// default TRVItemPos. The flag endOfSelection matters only for a position inside a table, which
// this list sees as one item.
TRVItemPos TRVInnerEditor::MapPosition(int position, bool endOfSelection) const
{
    const int count = fData.ItemCount();
    if (count == 0) {
        return {};
    }
    int first = 0;
    int last = 0;
    ListRange(fData, first, last);
    if (position < first) {
        return {0, fData.GetOffsBeforeItem(0)};
    }
    if (position > last) {
        return {count - 1, fData.GetOffsAfterItem(count - 1)};
    }
    TRVItemPos pos = fData.PositionToItem(position);
    if (pos.ItemNo < 0) {
        return {0, fData.GetOffsBeforeItem(0)};
    }
    if (fData.GetItemStyle(pos.ItemNo) == rvsTable) {
        const QTextTable *table = fData.GetTable(pos.ItemNo).TextTable();
        const bool inside
            = table && position >= table->firstPosition() && position <= table->lastPosition();
        // A selection that ends somewhere inside the table takes in the table as a whole, so its
        // end is put after the item, at offset 1.
        if (inside && endOfSelection) {
            pos.Offset = 1;
        }
        // The place after a table is the start of the paragraph that follows it: the caret is
        // there, in that paragraph's first item.
        const int next = pos.ItemNo + 1;
        // The equality test limits this to the very first place of the next item. When no item
        // follows, the position stays with the table.
        if (table && position > table->lastPosition() && next < count
            && fData.ItemPosition(next, fData.GetOffsBeforeItem(next)) == position) {
            pos = {next, fData.GetOffsBeforeItem(next)};
        }
    }
    return pos;
}

int TRVInnerEditor::CurItemNo() const
{
    return MapPosition(fOwner->PartCursor(Part()).position(), false).ItemNo;
}

int TRVInnerEditor::CaretPosition() const
{
    return fOwner->PartCursor(Part()).position();
}

int TRVInnerEditor::OffsetInCurItem() const
{
    return MapPosition(fOwner->PartCursor(Part()).position(), false).Offset;
}

void TRVInnerEditor::GetSelectionBounds(int &startItemNo, int &startOffs, int &endItemNo,
                                        int &endOffs, bool normalize) const
{
    // Without normalize the start is the anchor and the end is the caret, so a backwards selection
    // is reported backwards. The later of the two places is mapped as the end of the selection.
    // With anchor 20 and caret 5, normalize swaps them to 5 and 20; without it, 20 is still the
    // one mapped with endOfSelection. A normalized empty selection passes false for both, so its
    // two bounds are equal.
    const QTextCursor cursor = fOwner->PartCursor(Part());
    int anchor = cursor.anchor();
    int position = cursor.position();
    const bool backwards = position < anchor;
    if (normalize && backwards) {
        std::swap(anchor, position);
    }
    const TRVItemPos a = MapPosition(anchor, normalize ? false : backwards);
    const TRVItemPos p = MapPosition(position, normalize ? anchor != position : !backwards);
    startItemNo = a.ItemNo;
    startOffs = a.Offset;
    endItemNo = p.ItemNo;
    endOffs = p.Offset;
}

bool TRVInnerEditor::SelectionExists() const
{
    return fOwner->PartCursor(Part()).hasSelection();
}

QString TRVInnerEditor::SelectedText() const
{
    QString text = fOwner->PartCursor(Part()).selectedText();
    // Qt marks paragraph ends and line breaks in selected text with the Unicode separators U+2029
    // and U+2028; both leave here as "\r\n".
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

bool TRVInnerEditor::SetSelectionBounds(int startItemNo, int startOffs, int endItemNo, int endOffs)
{
    return fOwner->SetSelection(fData, startItemNo, startOffs, endItemNo, endOffs);
}

int TRVInnerEditor::CurTextStyleNo() const
{
    TRVDocument *document = fData.Document();
    if (!document) {
        return 0;
    }
    const QTextCursor cursor = fOwner->PartCursor(Part());
    QTextCharFormat format = cursor.charFormat();
    // The part on show takes the format the edit will use for typing; a part that is not shown can
    // only offer the format at its saved cursor.
    if (fOwner->ActivePart() == Part()) {
        format = fOwner->currentCharFormat();
    }
    return document->TextStyleOfFormat(format);
}

int TRVInnerEditor::CurParaStyleNo() const
{
    TRVDocument *document = fData.Document();
    if (!document) {
        return 0;
    }
    return document->ParaStyleOfFormat(fOwner->PartCursor(Part()).blockFormat());
}

void TRVInnerEditor::GoTop()
{
    // An empty list has no item to stand on, so the caret stays where it is.
    if (fData.ItemCount() > 0) {
        SetCaret(0, fData.GetOffsBeforeItem(0));
    }
}

void TRVInnerEditor::GoBottom()
{
    const int count = fData.ItemCount();
    if (count > 0) {
        SetCaret(count - 1, fData.GetOffsAfterItem(count - 1));
    }
}

// ----- the paged editor

TSRichViewEdit::TSRichViewEdit(QWidget *parent)
    : QTextEdit(parent)
    , fEmpty(new QTextDocument(this))
{
    // The edit shows this empty document whenever no TRVDocument is attached. DetachDocument and
    // the destructor come back to it, so that the edit lets go of the other document's text before
    // that text can be destroyed.
    setDocument(fEmpty);
    setAcceptRichText(true);
    // A scroll bar that comes and goes changes the viewport's width, and the edit then lays
    // its document out anew without pages.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The wrap width is a fixed number of pixels, set from the page width of the active part in
    // ShowPart and LayoutFormatted, so resizing the window does not break the lines anew.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, kPageSurround);
    viewport()->setPalette(palette);
    // Links show their hover look while the mouse is over them, buttons up or down.
    viewport()->setMouseTracking(true);
    // Both signals are needed, because a selection can be dropped while the caret stays in place.
    // One user action may therefore arrive twice, which is harmless to the events since the
    // editors, cells and page are compared with the stored state first.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TSRichViewEdit::CursorMoved);
    connect(this, &QTextEdit::selectionChanged, this, &TSRichViewEdit::CursorMoved);
}

TSRichViewEdit::~TSRichViewEdit()
{
    // No event of ours may run while the widget goes.
    disconnect(this, nullptr, this, nullptr);
    // Destroying the context object cuts the connections made with it to the document. After that
    // the edit leaves the document's text, and only then does the layout go.
    fDocContext.reset();
    setDocument(fEmpty);
    fLayout.reset();
}

void TSRichViewEdit::SetDocument(TRVDocument *document)
{
    // Attaching the same document again does nothing, so the caret and the open cells are kept. A
    // null document is allowed and leaves the edit on its empty one. The old document is detached
    // while fDocument still points to it.
    if (document == fDocument) {
        return;
    }
    DetachDocument();
    fDocument = document;
    AttachDocument();
}

void TSRichViewEdit::DetachDocument()
{
    DropExtraSelections();
    fDocContext.reset();
    // Replacing the document moves the cursor and raises signals; with the flag set, CursorMoved
    // ignores them.
    fSwitching = true;
    setDocument(fEmpty);
    fSwitching = false;
    // Each part owns its chain of in-place editors, so they all go here, without a call to
    // fOnDestroyInplaceEditor.
    for (auto &part : fParts) {
        part.reset();
    }
    fSpellMarks.reset();
    fLayout.reset();
    fSelectionTable = TRVTable();
    fSelectedCells.clear();
    fActivePart = rvdpBody;
}

void TSRichViewEdit::AttachDocument()
{
    if (!fDocument) {
        viewport()->update();
        return;
    }
    // All connections to the document and its texts use this object as their context. Deleting it
    // in DetachDocument breaks them together, so none of them has to be remembered one by one.
    fDocContext = std::make_unique<QObject>();
    QObject *context = fDocContext.get();
    fLayout = std::make_unique<TRVPageLayout>(fDocument.data(), nullptr, fZoom);
    connect(fLayout.get(), &TRVPageLayout::Formatted, this, &TSRichViewEdit::LayoutFormatted);
    connect(fLayout.get(), &TRVPageLayout::PageCountChanged, this, [this](int count) {
        // The count is compared first, so a layout that reports the same number again causes
        // neither a repaint nor an event.
        if (count != fPageCount) {
            fPageCount = count;
            viewport()->update();
            if (fOnPageCountChanged) {
                fOnPageCountChanged();
            }
        }
    });
    for (int part = 0; part < rvdpCount; ++part) {
        const TRVDocPart p = TRVDocPart(part);
        fParts[part].reset(new TRVInnerEditor(this, fDocument->Part(p)));
        QTextDocument *doc = fDocument->TextDocument(p);
        // Qt moves a cursor along with changes to its document, so the saved place of a part stays
        // valid while another part is shown. It starts at position 0.
        fSaved[part] = QTextCursor(doc);
        connect(doc, &QTextDocument::contentsChange, context,
                [this, p](int from, int removed, int added) {
                    ContentsChange(p, from, removed, added);
                });
    }
    connect(fDocument.data(), &QObject::destroyed, context, [this] { DocumentDestroyed(); });
    connect(fDocument.data(), &TRVDocument::StylesChanged, context, [this] { Format(); });
    connect(fDocument.data(), &TRVDocument::BackgroundChanged, context,
            [this] { viewport()->update(); });
    CreateSpellMarks();
    fActivePart = rvdpBody;
    // The direction is stored in each text document, so the mode kept in fBiDiMode has to be
    // applied again to the new document's parts. Doing it before ShowPart spares the shown part a
    // second layout.
    SetBiDiMode(fBiDiMode);
    ShowPart(rvdpBody);
    fPageCount = fLayout->KnownPageCount();
    fCurrentPage = 1;
    // Every item of the new document counts as inserted.
    if (fOnItemAction) {
        for (int part = 0; part < rvdpCount; ++part) {
            ReportInserted(fDocument->Part(TRVDocPart(part)), 0,
                           fDocument->TextDocument(TRVDocPart(part))->characterCount());
        }
    }
    UpdateSpellMarks();
}

void TSRichViewEdit::DocumentDestroyed()
{
    // The parts are still alive but about to go: stop showing them now.
    DetachDocument();
    fDocument = nullptr;
}

void TSRichViewEdit::Format()
{
    if (!fLayout) {
        return;
    }
    fLayout->Format();
    LayoutFormatted();
}

void TSRichViewEdit::ChangePageProperties(const TRVPageProperties &properties)
{
    if (fLayout) {
        fLayout->ChangePageProperties(properties);
        LayoutFormatted();
    }
}

void TSRichViewEdit::LayoutFormatted()
{
    // ShowPart sets fSwitching because it does the width and the page layout itself. The flag
    // fFormatting stops the way back here when the Format call below raises Formatted again.
    if (!fLayout || fSwitching || fFormatting) {
        return;
    }
    QScopedValueRollback<bool> formatting(fFormatting, true);
    const int width = qRound(fLayout->PartPageWidth(fActivePart));
    if (lineWrapColumnOrWidth() != width) {
        // The edit lays its document out again at the width and without pages: give the
        // pages back.
        setLineWrapColumnOrWidth(width);
        fLayout->Format();
    }
    viewport()->update();
}

bool TSRichViewEdit::Modified() const
{
    return fDocument && fDocument->IsModified();
}

void TSRichViewEdit::SetModified(bool modified)
{
    if (fDocument) {
        fDocument->SetModified(modified);
    }
}

void TSRichViewEdit::SetBiDiMode(TRVBiDiMode mode)
{
    fBiDiMode = mode;
    if (!fDocument) {
        return;
    }
    // Any mode other than the two fixed directions lets Qt choose the direction from the text.
    const Qt::LayoutDirection direction = mode == rvbdRightToLeft   ? Qt::RightToLeft
                                          : mode == rvbdLeftToRight ? Qt::LeftToRight
                                                                    : Qt::LayoutDirectionAuto;
    QScopedValueRollback<bool> switching(fSwitching, true);
    for (int part = 0; part < rvdpCount; ++part) {
        QTextDocument *doc = fDocument->TextDocument(TRVDocPart(part));
        QTextOption option = doc->defaultTextOption();
        // Setting the option makes Qt lay the document out again, so it is left alone when the
        // direction already fits.
        if (option.textDirection() != direction) {
            option.setTextDirection(direction);
            doc->setDefaultTextOption(option);
        }
    }
}

void TSRichViewEdit::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    if (readOnly) {
        // Qt's read-only state leaves only selecting with the mouse; adding the keyboard flag
        // keeps the caret usable with the keys. Turning read-only off needs nothing more, as
        // setReadOnly restores the editing flags itself.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

// ----- inserting

bool TSRichViewEdit::InsertItem(const TCustomRVItemInfo &item)
{
    // An item goes in as characters that carry its data in their format. Tables, list markers and
    // breaks are refused here, as is any insertion into a read-only edit.
    if (!fDocument || isReadOnly() || item.StyleNo == rvsTable || item.StyleNo == rvsListMarker
        || item.StyleNo == rvsBreak) {
        return false;
    }
    // For text the item's style number is the text style itself; other items use that number for
    // their kind and keep the text style apart. WriteFormat then adds the item's own data on top
    // of the style.
    const int textStyle = item.IsText() ? item.StyleNo : item.TextStyleNo;
    QTextCharFormat format = fDocument->TextStyleFormat(textStyle);
    item.WriteFormat(format);
    QString text;
    if (item.IsText()) {
        text = item.ItemText;
        // The pair must be replaced before the single "\r", otherwise one line end would become
        // two: "a\r\nb\rc" has to give "a\nb\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    } else {
        text = item.StyleNo == rvsTab ? QStringLiteral("\t")
                                      : QString(QChar::ObjectReplacementCharacter);
    }
    if (text.isEmpty()) {
        return false;
    }
    QTextCursor cursor = textCursor();
    // The edit block joins removing the selection and inserting the item into one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(text, format);
    cursor.endEditBlock();
    setTextCursor(cursor);
    // What is typed next is plain text of the style, without the item's own data.
    setCurrentCharFormat(fDocument->TextStyleFormat(textStyle));
    return true;
}

bool TSRichViewEdit::InsertText(const QString &text, int styleNo)
{
    if (!fDocument || isReadOnly() || text.isEmpty()) {
        return false;
    }
    // A negative style number stands for the style at the caret of the innermost cell being
    // edited.
    TRVTextItemInfo item(styleNo >= 0 ? styleNo : TopLevelEditor()->CurTextStyleNo());
    item.ItemText = text;
    return InsertItem(item);
}

// ----- view

int TSRichViewEdit::Zoom() const
{
    return fZoom;
}

void TSRichViewEdit::SetZoom(int percent)
{
    // The value is limited to 10 to 500, so 5 becomes 10. It is stored even when there is no
    // layout, because AttachDocument builds the next one with it.
    fZoom = std::clamp(percent, 10, 500);
    if (fLayout) {
        fLayout->SetZoom(fZoom);
        LayoutFormatted();
        ensureCursorVisible();
    }
}

void TSRichViewEdit::SetViewMode(TSRVViewMode mode)
{
    if (mode == fViewMode) {
        return;
    }
    // Preview is always read-only, so the state from before it is kept and put back when the mode
    // changes again.
    if (mode == srvvmPrintPreview) {
        fReadOnlyBeforePreview = isReadOnly();
        SetReadOnly(true);
    } else {
        SetReadOnly(fReadOnlyBeforePreview);
    }
    fViewMode = mode;
    viewport()->update();
}

int TSRichViewEdit::PageCount() const
{
    return fLayout ? fLayout->PageCount() : 1;
}

int TSRichViewEdit::KnownPageCount() const
{
    return fLayout ? std::max(1, fLayout->KnownPageCount()) : 1;
}

int TSRichViewEdit::CurrentPage() const
{
    if (!fLayout) {
        return 1;
    }
    // The caret of a header or footer has no page in the body, so the answer is the page the body
    // was left on, as StartEditing stored it.
    if (fActivePart != rvdpBody) {
        return fCurrentPage;
    }
    return fLayout->PageOfPosition(textCursor().position());
}

bool TSRichViewEdit::SetCurPage(int pageNo)
{
    if (!fLayout) {
        return false;
    }
    // The position belongs to the body, which is why the body has to be on show before the cursor
    // is moved. A negative position means there is no such page, and nothing has changed by then.
    const int position = fLayout->FirstPositionOfPage(pageNo);
    if (position < 0) {
        return false;
    }
    if (fActivePart != rvdpBody) {
        StartEditing(rvdpBody);
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
    // Setting the cursor scrolls only as far as needed to make it visible. The scroll bar is set
    // afterwards so that the page begins at the top of the viewport.
    verticalScrollBar()->setValue(int(fLayout->PageRect(pageNo).top()));
    return true;
}

int TSRichViewEdit::GetPageNo(const TRVData &data, int itemNo, int offset) const
{
    // Only items of the body have one page of their own; for the other parts the current page is
    // the answer.
    if (!fLayout || data.Part() != rvdpBody) {
        return CurrentPage();
    }
    return data.GetItemPageNo(itemNo, offset);
}

void TSRichViewEdit::SetFocusSilent()
{
    // While the focus moves, the flag keeps CursorMoved and LayoutFormatted from reacting, so no
    // caret or page events are raised.
    QScopedValueRollback<bool> switching(fSwitching, true);
    setFocus(Qt::OtherFocusReason);
}

// ----- parts

QTextCursor TSRichViewEdit::PartCursor(TRVDocPart part) const
{
    // The edit's cursor is right only when the edit really shows this part's text. During a
    // switch, or while the empty document is shown, it belongs to another document, and the saved
    // cursor is used.
    if (part == fActivePart && fDocument && document() == fDocument->TextDocument(part)) {
        return textCursor();
    }
    return fSaved[part];
}

void TSRichViewEdit::SetPartCursor(TRVDocPart part, const QTextCursor &cursor)
{
    // A cursor works only in its own document, so the part must be on show before the edit is
    // given the cursor.
    if (part != fActivePart) {
        StartEditing(part);
    }
    setTextCursor(cursor);
}

namespace {

// How far a paragraph border or background may reach beyond its paragraph: the border's
// offsets and lines, the background's padding.
constexpr double kBorderReach = 100;

void RepaintBordersWithChanges(TSRichViewEdit *edit, QTextDocument *doc)
{
    // A change repaints the area of the text it touched, but a paragraph's border and padded
    // background lie around that area: the editor repaints a band around it as well, once per
    // document.
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    // The mark is kept on the layout under a name that holds the editor's address. Showing the
    // same part again therefore adds no second connection, while another editor on the same
    // document still gets its own.
    const QByteArray key = "tvbBorderRepaint" + QByteArray::number(quintptr(edit));
    if (layout->property(key.constData()).toBool()) {
        return;
    }
    layout->setProperty(key.constData(), true);
    QObject::connect(
        layout, &QAbstractTextDocumentLayout::update, edit, [edit, layout](const QRectF &rect) {
            // The connection lasts after the part is left, so updates of a layout no longer on
            // show are ignored.
            if (!edit->document() || edit->document()->documentLayout() != layout) {
                return;
            }
            // The changed area comes in document coordinates. With a vertical scroll of 450, an
            // area at (0, 500) of 200 by 20 grows to (-100, 400) of 400 by 220, moves to (-100,
            // -50), and is cut in a large enough viewport to x 0 to 300 and y 0 to 170.
            const QPointF offset(-edit->horizontalScrollBar()->value(),
                                 -edit->verticalScrollBar()->value());
            const QRectF band
                = rect.adjusted(-kBorderReach, -kBorderReach, kBorderReach, kBorderReach)
                      .translated(offset)
                  & QRectF(edit->viewport()->rect());
            if (!band.isEmpty()) {
                edit->viewport()->update(band.toAlignedRect());
            }
        });
}

} // namespace

// Puts a part's text into the edit and gives it back its saved caret. It raises no event about the
// change of part itself; StartEditing adds that and closes the cells being edited.
void TSRichViewEdit::ShowPart(TRVDocPart part)
{
    if (!fDocument || !fLayout) {
        return;
    }
    QTextDocument *doc = fDocument->TextDocument(part);
    {
        QScopedValueRollback<bool> switching(fSwitching, true);
        if (document() != doc) {
            // The caret of the part being left must be saved before setDocument replaces it. The
            // test skips this when the edit is on another text, such as the empty document right
            // after attaching, whose cursor must not overwrite a saved one.
            if (fDocument && document() == fDocument->TextDocument(fActivePart)) {
                fSaved[fActivePart] = textCursor();
            }
            DropExtraSelections();
            setDocument(doc);
            RepaintBordersWithChanges(this, doc);
        }
        fActivePart = part;
        const int width = qRound(fLayout->PartPageWidth(part));
        if (lineWrapColumnOrWidth() != width) {
            setLineWrapColumnOrWidth(width);
        }
        // This has to follow the change of width, because the edit then lays the text out without
        // pages.
        fLayout->Format();
    }
    // The cursor is restored after the inner block has put fSwitching back, so that CursorMoved
    // can react to it.
    setTextCursor(fSaved[part]);
    viewport()->update();
    UpdateSpellMarks();
}

void TSRichViewEdit::StartEditing(TRVDocPart part)
{
    if (!fDocument || part < 0 || part >= rvdpCount) {
        return;
    }
    // Both tests are needed: the part may be the active one while the edit does not yet show its
    // text.
    if (part == fActivePart && document() == fDocument->TextDocument(part)) {
        return;
    }
    if (fActivePart == rvdpBody && fLayout) {
        fCurrentPage = fLayout->PageOfPosition(textCursor().position());
        // Page fields of the header or footer being edited show the page it was left on.
        fLayout->SetHeaderFooterPage(fCurrentPage);
    }
    // The cells edited in the part left are left too.
    if (TRVInnerEditor *old = ActiveEditor()) {
        std::vector<TRVInnerEditor *> chain;
        for (TRVInnerEditor *e = old->InplaceEditor(); e; e = e->InplaceEditor()) {
            chain.push_back(e);
        }
        // The handlers run from the innermost cell outwards while all the editors still exist.
        // Only after the last call does resetting the outermost one free the whole chain.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (fOnDestroyInplaceEditor) {
                fOnDestroyInplaceEditor(*it);
            }
        }
        old->fInplace.reset();
    }
    ShowPart(part);
    // Restoring a saved cursor need not raise a signal, so the in-place editors for its cell are
    // built by a direct call before fOnChangeActiveEditor runs.
    CursorMoved();
    if (fOnChangeActiveEditor) {
        fOnChangeActiveEditor();
    }
}

// ----- document changes

void TSRichViewEdit::ContentsChange(TRVDocPart part, int from, int removed, int added)
{
    // Changes that come while the layout is formatting are its own work and not an edit, so they
    // raise no events.
    if (!fDocument || !fLayout || fLayout->IsFormatting()) {
        return;
    }
    // Qt reports a changed range that may take in untouched text on both sides; what grew
    // is what was inserted.
    if (added > removed && fOnItemAction) {
        // With 2 characters removed and 5 added at position 10, the range reported is 10 to 13. A
        // change that does not grow the text reports no inserted items but still raises fOnChange.
        ReportInserted(fDocument->Part(part), from, from + added - removed);
    }
    if (fOnChange) {
        fOnChange();
    }
    UpdateSpellMarks();
}

// Raises fOnItemAction for the items that begin at or after from and before to. It goes down into
// table cells by calling itself, and a table's cells are reported before the table.
void TSRichViewEdit::ReportInserted(const TRVData &data, int from, int to)
{
    const int count = data.ItemCount();
    if (count == 0) {
        return;
    }
    int start = 0;
    // In a whole part the search can start at the first item of the paragraph that holds from. A
    // cell's list is walked from its first item.
    if (!data.IsCell()) {
        start = std::max(0, data.PositionToItem(from).ItemNo);
        start = std::max(0, data.GetFirstParaItem(start));
    }
    for (int i = start; i < count; ++i) {
        const int first = data.ItemPosition(i, data.GetOffsBeforeItem(i));
        // Items follow each other in document order, so the first one at or past the end finishes
        // the search.
        if (first >= to) {
            break;
        }
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            const QTextTable *t = table.TextTable();
            if (!t || t->lastPosition() < from) {
                continue;
            }
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        ReportInserted(table.Cell(r, c), from, to);
                    }
                }
            }
            // A table that begins before the range was there already: text typed into one of its
            // cells reports the cell's items but not the table.
            if (first >= from) {
                fOnItemAction(rviaInserting, data, i);
            }
            continue;
        }
        if (first >= from) {
            fOnItemAction(rviaInserting, data, i);
        }
    }
}

// ----- caret and in-place editors

std::vector<TSRichViewEdit::CellLevel> TSRichViewEdit::CellChain(const TRVData &part,
                                                                 int position) const
{
    // Lists the cells around a position, the outermost first. For a caret in a table nested in a
    // cell it gives two levels: the outer table, with Data being the whole part, and the inner
    // table, with Data being the outer cell. Data is thus the list in which TableItemNo counts,
    // not the content of the cell. Outside tables the chain is empty.
    std::vector<CellLevel> chain;
    if (!fDocument) {
        return chain;
    }
    // Outside tables there is nothing to look up (and no item view to bring up to date).
    QTextCursor probe(part.TextDocument());
    probe.setPosition(std::clamp(position, 0, part.TextDocument()->characterCount() - 1));
    if (!probe.currentTable()) {
        return chain;
    }
    TRVData data = part;
    // The loop ends at the first level where the position is not in a table; the limit of 64 only
    // bounds the nesting it will follow.
    for (int depth = 0; depth < 64; ++depth) {
        const TRVItemPos pos = data.PositionToItem(position);
        if (pos.ItemNo < 0 || data.GetItemStyle(pos.ItemNo) != rvsTable) {
            break;
        }
        const TRVTable table = data.GetTable(pos.ItemNo);
        QTextTable *t = table.TextTable();
        // A position just outside a table can still be mapped to the table's item, so the real
        // bounds are checked before a cell is looked up.
        if (!t || position < t->firstPosition() || position > t->lastPosition()) {
            break;
        }
        const QTextTableCell cell = RVCellAtPosition(t, position);
        if (!cell.isValid()) {
            break;
        }
        CellLevel level;
        level.Table = t;
        level.Row = cell.row();
        level.Col = cell.column();
        level.TableItemNo = pos.ItemNo;
        level.Data = data;
        chain.push_back(level);
        data = table.Cell(cell.row(), cell.column());
    }
    return chain;
}

TRVData TSRichViewEdit::InnermostData(TRVDocPart part, int position) const
{
    if (!fDocument) {
        return {};
    }
    const TRVData partData = fDocument->Part(part);
    const std::vector<CellLevel> chain = CellChain(partData, position);
    if (chain.empty()) {
        return partData;
    }
    const CellLevel &last = chain.back();
    // The last level holds the list around the innermost table, so the cell's content still has to
    // be fetched from that table.
    return last.Data.GetTable(last.TableItemNo).Cell(last.Row, last.Col);
}

// Runs on each change of caret or selection and brings the in-place editors, the cell selection,
// the typing style and the current page into line with it, in that order. fOnCaretMove comes last,
// so its handler finds them all up to date.
void TSRichViewEdit::CursorMoved()
{
    if (fSwitching || !fDocument || !fLayout
        || document() != fDocument->TextDocument(fActivePart)) {
        return;
    }
    // A handler called from the loop below may move the caret, which leads back here. The inner
    // call only leaves a note in fPending, and the outer loop then starts again with the new
    // caret.
    if (fReacting > 0) {
        fPending = true;
        return;
    }
    {
        QScopedValueRollback<int> reacting(fReacting, 1);
        // The limit ends the loop even when handlers move the caret in every round.
        for (int round = 0; round < 8; ++round) {
            fPending = false;
            UpdateInplaceEditors();
            // When the caret has moved again, the cells are compared in the next round, not for a
            // place already left.
            if (!fPending) {
                UpdateCellSelection();
            }
            if (!fPending) {
                break;
            }
        }
    }
    // Typing after an object or a tab takes the style of the text, not the item's own data.
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && !cursor.atBlockStart()) {
        const QTextCharFormat format = cursor.charFormat();
        // An inserted object or tab is recognised by this property. Taking the style number of its
        // format and reading that style afresh keeps the look and drops the item's data.
        if (format.hasProperty(RVProp::ItemStyleNo)) {
            setCurrentCharFormat(fDocument->TextStyleFormat(fDocument->TextStyleOfFormat(format)));
        }
    }
    // Text whose style the caret must not take (a symbol's font) hands typing the style of
    // the nearest other text of the paragraph, before the caret first, else the document's
    // first style.
    if (!cursor.hasSelection() && KeepsItsStyle(cursor.charFormat())) {
        const QTextBlock block = cursor.block();
        int styleNo = -1;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (KeepsItsStyle(fragment.charFormat())) {
                continue;
            }
            const bool before = fragment.position() < cursor.position();
            // Each fragment before the caret overwrites the one found earlier, so the nearest
            // wins; the first one after it counts only when none came before. With style 2 at 0 to
            // 4, a symbol at 5, the caret at 6 and style 3 from 6, the result is 2. If nothing is
            // found, -1 becomes style 0.
            if (before || styleNo < 0) {
                styleNo = fDocument->TextStyleOfFormat(fragment.charFormat());
            }
            if (!before) {
                break;
            }
        }
        setCurrentCharFormat(fDocument->TextStyleFormat(std::max(styleNo, 0)));
    }
    if (fActivePart == rvdpBody) {
        const int page = fLayout->PageOfPosition(textCursor().position());
        // The page is compared with the stored one, so moving about within a page raises no event.
        if (page != fCurrentPage) {
            fCurrentPage = page;
            if (fOnCurrentPageChange) {
                fOnCurrentPageChange();
            }
        }
    }
    if (fOnCaretMove) {
        fOnCaretMove();
    }
}

void TSRichViewEdit::UpdateInplaceEditors()
{
    // Compares the cells around the caret with the editors that exist, keeps the part both have in
    // common, closes the rest and opens the new ones. Moving from cell (0,0) to (0,1) of one table
    // replaces the editor but raises neither fOnExitTable nor fOnEnterTable, since the table stays
    // the same.
    TRVInnerEditor *part = ActiveEditor();
    if (!part) {
        return;
    }
    const QTextCursor cursor = textCursor();
    std::vector<CellLevel> chain = CellChain(part->Data(), cursor.position());
    if (cursor.hasComplexSelection()) {
        // Cells are selected: no cell of that table is edited.
        QTextTable *selected = cursor.currentTable();
        // Cutting the chain at the selected table also drops the cells nested deeper in it, while
        // the cells of tables around it stay in editing.
        for (std::size_t k = 0; k < chain.size(); ++k) {
            if (chain[k].Table == selected) {
                chain.resize(k);
                break;
            }
        }
    }
    std::vector<TRVInnerEditor *> existing;
    for (TRVInnerEditor *e = part->InplaceEditor(); e; e = e->InplaceEditor()) {
        existing.push_back(e);
    }
    std::size_t common = 0;
    while (common < existing.size() && common < chain.size()
           && existing[common]->fTable.data() == chain[common].Table
           && existing[common]->fRow == chain[common].Row
           && existing[common]->fCol == chain[common].Col) {
        ++common;
    }
    // The tables are noted now because the editors that know them are destroyed before the last
    // comparison with the new chain.
    std::vector<QTextTable *> oldTables;
    for (TRVInnerEditor *e : existing) {
        oldTables.push_back(e->fTable.data());
    }
    // Leave the cells that no longer hold the caret, the innermost first.
    for (std::size_t k = existing.size(); k-- > common;) {
        TRVInnerEditor *editor = existing[k];
        const bool leavesTable = k >= chain.size() || chain[k].Table != oldTables[k];
        // The table must be fetched while the editor lives. The destroy handler likewise runs
        // before the reset below frees the editor, so it may still use it.
        const TRVTable table = editor->Table();
        if (fOnDestroyInplaceEditor) {
            fOnDestroyInplaceEditor(editor);
        }
        TRVInnerEditor *holder = editor->fParent ? editor->fParent : part;
        holder->fInplace.reset();
        TRVCellDirection dir;
        if (leavesTable && table.IsValid() && fOnExitTable && ExitDirection(fMoveKey, dir)) {
            fOnExitTable(table, dir);
        }
        // The handler moved the caret, so the chain worked out above no longer fits. The editors
        // closed so far are already unlinked, and CursorMoved calls this method again.
        if (fPending) {
            return;
        }
    }
    // Enter the cells that hold it now, the outermost first.
    TRVInnerEditor *holder = common > 0 ? existing[common - 1] : part;
    for (std::size_t k = common; k < chain.size(); ++k) {
        const CellLevel &level = chain[k];
        const bool entersTable = k >= oldTables.size() || oldTables[k] != level.Table;
        const TRVTable table = level.Data.GetTable(level.TableItemNo);
        auto *editor = new TRVInnerEditor(this, table.Cell(level.Row, level.Col));
        editor->fParent = holder;
        editor->fTable = level.Table;
        editor->fTableItemNo = level.TableItemNo;
        editor->fRow = level.Row;
        editor->fCol = level.Col;
        // The holder takes ownership. The editor is filled in and linked before the handlers run,
        // so they find it through TopLevelEditor and GetEditedCell.
        holder->fInplace.reset(editor);
        if (fOnCreateInplaceEditor) {
            fOnCreateInplaceEditor(editor);
        }
        if (entersTable && fOnEnterTable) {
            fOnEnterTable(table, EnterDirection(fMoveKey));
        }
        if (fPending) {
            return;
        }
        holder = editor;
    }
}

// Works out which cells the cursor selects now and raises events only for the difference from
// fSelectedCells. With no cell selection the table stays empty, and only cells selected earlier
// are reported as left.
void TSRichViewEdit::UpdateCellSelection()
{
    const QTextCursor cursor = textCursor();
    TRVTable table;
    QSet<QPair<int, int>> cells;
    if (cursor.hasComplexSelection() && cursor.currentTable()) {
        QTextTable *selected = cursor.currentTable();
        for (const CellLevel &level : CellChain(ActiveEditor()->Data(), cursor.position())) {
            if (level.Table == selected) {
                table = level.Data.GetTable(level.TableItemNo);
                break;
            }
        }
        int firstRow = 0;
        int rows = 0;
        int firstCol = 0;
        int cols = 0;
        cursor.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
        for (int r = firstRow; r < firstRow + rows; ++r) {
            for (int c = firstCol; c < firstCol + cols; ++c) {
                int mainRow = r;
                int mainCol = c;
                // Every position covered by a merged cell leads to its main cell, and the set
                // keeps that once. If (0,0) and (0,1) are merged, both add (0,0).
                table.GetMainCell(r, c, mainRow, mainCol);
                cells.insert({mainRow, mainCol});
            }
        }
    }
    // The selection went to another table or ended: the cells of the old table are reported as
    // deselected first. The stored state is replaced before the handlers run, and the emptied set
    // makes all cells of the new table count as added below.
    if (fSelectionTable.TextTable() != table.TextTable()) {
        const TRVTable old = fSelectionTable;
        QList<QPair<int, int>> gone(fSelectedCells.begin(), fSelectedCells.end());
        std::sort(gone.begin(), gone.end());
        fSelectedCells.clear();
        fSelectionTable = table;
        if (old.IsValid() && !gone.isEmpty()) {
            for (const auto &[r, c] : gone) {
                if (fOnCellSelected) {
                    fOnCellSelected(old, r, c, false);
                }
            }
            if (fOnTableSelectionChanged) {
                fOnTableSelectionChanged(old);
            }
        }
    }
    if (!table.IsValid()) {
        return;
    }
    QList<QPair<int, int>> removed;
    QList<QPair<int, int>> added;
    for (const auto &cell : std::as_const(fSelectedCells)) {
        if (!cells.contains(cell)) {
            removed.append(cell);
        }
    }
    for (const auto &cell : std::as_const(cells)) {
        if (!fSelectedCells.contains(cell)) {
            added.append(cell);
        }
    }
    // A QSet has no fixed order; sorting makes the events come row by row.
    std::sort(removed.begin(), removed.end());
    std::sort(added.begin(), added.end());
    // Stored before the events, so a handler that asks IsCellSelected gets the new selection.
    fSelectedCells = cells;
    for (const auto &[r, c] : removed) {
        if (fOnCellSelected) {
            fOnCellSelected(table, r, c, false);
        }
    }
    for (const auto &[r, c] : added) {
        if (fOnCellSelected) {
            fOnCellSelected(table, r, c, true);
        }
    }
    if ((!removed.isEmpty() || !added.isEmpty()) && fOnTableSelectionChanged) {
        fOnTableSelectionChanged(table);
    }
}

bool TSRichViewEdit::SetSelection(const TRVData &data, int startItemNo, int startOffs,
                                  int endItemNo, int endOffs)
{
    // All checks come before StartEditing, so a call that fails changes neither the part on show
    // nor the caret. The data must belong to the attached document, since its positions mean
    // nothing in another.
    if (!fDocument || !data.IsValid() || data.Document() != fDocument) {
        return false;
    }
    const int count = data.ItemCount();
    if (startItemNo < 0 || startItemNo >= count || endItemNo < 0 || endItemNo >= count) {
        return false;
    }
    const int anchor = data.ItemPosition(startItemNo, startOffs);
    const int position = data.ItemPosition(endItemNo, endOffs);
    if (anchor < 0 || position < 0) {
        return false;
    }
    if (data.Part() != fActivePart) {
        StartEditing(data.Part());
    }
    QTextCursor cursor(fDocument->TextDocument(data.Part()));
    // The start becomes the anchor and the end the caret, so a start behind the end gives a
    // backwards selection.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

// ----- lines

void TSRichViewEdit::GetCaretLineCol(int &line, int &column) const
{
    // Lines and columns count from 1, and 0 for both means there is no answer. The count runs over
    // the list of the innermost edited cell, adding the laid-out lines of each paragraph and one
    // for each table. After a paragraph of 3 lines and a table, the second line of the next
    // paragraph is 3 + 1 + 2 = 6.
    line = 0;
    column = 0;
    if (!fDocument || !fLayout) {
        return;
    }
    TRVInnerEditor *top = TopLevelEditor();
    if (!top) {
        return;
    }
    const TRVData data = top->Data();
    const int position = textCursor().position();
    QTextDocument *doc = data.TextDocument();
    const int count = data.ItemCount();
    int lines = 0;
    for (int i = 0; i < count; i = data.GetLastParaItem(i) + 1) {
        if (data.GetItemStyle(i) == rvsTable) {
            ++lines;
            const QTextTable *t = data.GetTable(i).TextTable();
            // The caret can be inside a table of this list when whole cells are selected, because
            // then no cell of that table is edited.
            if (t && position >= t->firstPosition() && position <= t->lastPosition()) {
                line = lines;
                column = 1;
                return;
            }
            continue;
        }
        const QTextBlock block = doc->findBlock(data.ItemPosition(i, data.GetOffsBeforeItem(i)));
        const QTextLayout *layout = block.layout();
        // A paragraph without laid-out lines still counts as one.
        const int lineCount = layout ? std::max(1, layout->lineCount()) : 1;
        // The block's length includes its separator, so the caret at the very end of a paragraph
        // still belongs to it.
        if (position >= block.position() && position < block.position() + block.length()) {
            const QTextLine textLine
                = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
            if (textLine.isValid()) {
                line = lines + textLine.lineNumber() + 1;
                column = position - (block.position() + textLine.textStart()) + 1;
            } else {
                line = lines + 1;
                column = position - block.position() + 1;
            }
            return;
        }
        lines += lineCount;
    }
}

bool TSRichViewEdit::SetCurrentLineNo(int line)
{
    // Finds a body line with the same counting as GetCaretLineCol, a table being one line. A line
    // below 1 or past the end returns false and leaves the caret alone.
    if (!fDocument || line < 1) {
        return false;
    }
    const TRVData data = fDocument->Body();
    QTextDocument *doc = data.TextDocument();
    const int count = data.ItemCount();
    int lines = 0;
    for (int i = 0; i < count; i = data.GetLastParaItem(i) + 1) {
        int position = -1;
        if (data.GetItemStyle(i) == rvsTable) {
            ++lines;
            if (lines == line) {
                position = data.ItemPosition(i, 0);
            }
        } else {
            const QTextBlock block
                = doc->findBlock(data.ItemPosition(i, data.GetOffsBeforeItem(i)));
            fLayout->ItemRect(data, i); // lays the block out
            const QTextLayout *layout = block.layout();
            const int lineCount = layout ? std::max(1, layout->lineCount()) : 1;
            if (line <= lines + lineCount) {
                const int k = line - lines - 1;
                position
                    = block.position()
                      + (layout && layout->lineCount() > k ? layout->lineAt(k).textStart() : 0);
            }
            lines += lineCount;
        }
        if (position >= 0) {
            if (fActivePart != rvdpBody) {
                StartEditing(rvdpBody);
            }
            QTextCursor cursor = textCursor();
            cursor.setPosition(position);
            setTextCursor(cursor);
            return true;
        }
    }
    return false;
}

QList<TRVDrawItem> TSRichViewEdit::CaretLineDrawItems() const
{
    TRVInnerEditor *top = TopLevelEditor();
    if (!fLayout || !top) {
        return {};
    }
    return fLayout->LineDrawItems(top->Data(), top->CurItemNo(), top->OffsetInCurItem());
}

bool TSRichViewEdit::ItemAtPoint(const QPoint &viewportPoint, TRVData &data, TRVItemPos &pos) const
{
    if (!fDocument) {
        return false;
    }
    // The layout works in document coordinates, so the scroll offset is added. The exact hit test
    // gives -1 where there is no text under the point, and the method then returns false.
    const QPointF point(viewportPoint.x() + horizontalScrollBar()->value(),
                        viewportPoint.y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0) {
        return false;
    }
    data = InnermostData(fActivePart, position);
    pos = data.PositionToItem(position);
    return pos.ItemNo >= 0;
}

QRect TSRichViewEdit::GetItemCoords(const TRVData &data, int itemNo) const
{
    if (!fLayout) {
        return {};
    }
    const QRectF rect = fLayout->ItemRect(data, itemNo);
    return rect.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toAlignedRect();
}

void TSRichViewEdit::SetCaretAtDocumentPoint(const QPointF &point)
{
    // Unlike ItemAtPoint, this takes the nearest place in the text, so a point beside a line still
    // moves the caret.
    const int position = document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (position >= 0) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
    }
}

double TSRichViewEdit::CaretMovementX() const
{
    const QTextCursor cursor = textCursor();
    // Qt remembers the column aimed at while the caret goes up and down through shorter lines, and
    // gives a negative value when there is none. Then the caret's own place is used, turned from
    // viewport into document coordinates.
    const int x = cursor.verticalMovementX();
    if (x >= 0) {
        return x;
    }
    return cursorRect().left() + horizontalScrollBar()->value();
}

void TSRichViewEdit::LeftKeyAction()
{
    // Setting the cursor runs CursorMoved at once, and the table events there take their direction
    // from fMoveKey. The key must therefore stay set until the method ends.
    QScopedValueRollback<int> key(fMoveKey, Qt::Key_Left);
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Left);
    setTextCursor(cursor);
}

void TSRichViewEdit::RightKeyAction()
{
    QScopedValueRollback<int> key(fMoveKey, Qt::Key_Right);
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Right);
    setTextCursor(cursor);
}

// ----- tables

bool TSRichViewEdit::GetEditedCell(const TRVTable &table, int &row, int &col) const
{
    row = -1;
    col = -1;
    if (!table.IsValid() || !ActiveEditor()) {
        return false;
    }
    // Searches from the outermost cell inwards, so a table around the innermost one is found as
    // well. When the table has no edited cell, row and col stay -1.
    for (TRVInnerEditor *e = ActiveEditor()->InplaceEditor(); e; e = e->InplaceEditor()) {
        if (e->fTable.data() == table.TextTable()) {
            row = e->fRow;
            col = e->fCol;
            return true;
        }
    }
    return false;
}

bool TSRichViewEdit::EditCell(const TRVTable &table, int row, int col)
{
    QTextTable *t = table.TextTable();
    if (!t || row < 0 || col < 0 || row >= t->rows() || col >= t->columns()) {
        return false;
    }
    int mainRow = row;
    int mainCol = col;
    // A position covered by a merged cell is led to the main cell, which holds the content. The
    // caret goes to the start of its first item, and the in-place editor follows from the cursor
    // change.
    table.GetMainCell(row, col, mainRow, mainCol);
    const TRVData cell = table.Cell(mainRow, mainCol);
    if (!cell.IsValid() || cell.ItemCount() == 0) {
        return false;
    }
    return SetSelection(cell, 0, cell.GetOffsBeforeItem(0), 0, cell.GetOffsBeforeItem(0));
}

bool TSRichViewEdit::SelectCells(const TRVTable &table, int row, int col, int rowOffs, int colOffs)
{
    QTextTable *t = table.TextTable();
    if (!t || !fDocument) {
        return false;
    }
    // The far corner is worked out from the row and column as given, before they are limited. With
    // row -1 and rowOffs 2 in a table of 3 rows, the selection runs from row 0 to row 1; limiting
    // the row first would stretch it to row 2.
    const int row2 = std::clamp(row + rowOffs, 0, t->rows() - 1);
    const int col2 = std::clamp(col + colOffs, 0, t->columns() - 1);
    row = std::clamp(row, 0, t->rows() - 1);
    col = std::clamp(col, 0, t->columns() - 1);
    TRVDocPart part = rvdpBody;
    for (int p = 0; p < rvdpCount; ++p) {
        // The table may stand in any part, so the part is found by its text document and shown
        // first.
        if (fDocument->TextDocument(TRVDocPart(p)) == t->document()) {
            part = TRVDocPart(p);
        }
    }
    if (part != fActivePart) {
        StartEditing(part);
    }
    QTextCursor cursor(t->document());
    // Qt selects whole cells when the anchor and the caret lie in different cells of one table.
    cursor.setPosition(t->cellAt(row, col).firstPosition());
    cursor.setPosition(t->cellAt(row2, col2).firstPosition(), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

bool TSRichViewEdit::GetCellSelection(const TRVTable &table, int &row, int &col, int &rowOffs,
                                      int &colOffs) const
{
    const QTextCursor cursor = textCursor();
    QTextTable *t = table.TextTable();
    if (!t || !cursor.hasComplexSelection() || cursor.currentTable() != t) {
        return false;
    }
    const QTextTableCell anchor = RVCellAtPosition(t, cursor.anchor());
    const QTextTableCell caret = RVCellAtPosition(t, cursor.position());
    if (!anchor.isValid() || !caret.isValid()) {
        return false;
    }
    // The offsets are signed and run from the anchor to the caret: anchor (2,2) and caret (0,1)
    // give -2 and -1. They suit SelectCells, which takes its corners the same way.
    row = anchor.row();
    col = anchor.column();
    rowOffs = caret.row() - row;
    colOffs = caret.column() - col;
    return true;
}

bool TSRichViewEdit::IsCellSelected(const TRVTable &table, int row, int col) const
{
    // Answers from the state UpdateCellSelection stored, not from the cursor. A position covered
    // by a merged cell gives the answer of its main cell.
    if (!table.IsValid() || fSelectionTable.TextTable() != table.TextTable()) {
        return false;
    }
    int mainRow = row;
    int mainCol = col;
    table.GetMainCell(row, col, mainRow, mainCol);
    return fSelectedCells.contains({mainRow, mainCol});
}

// ----- Qt events

void TSRichViewEdit::keyPressEvent(QKeyEvent *e)
{
    int key = e->key();
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    if (fOnKeyDown) {
        fOnKeyDown(key, modifiers);
        // The handler swallows the key by setting it to 0; neither the edit nor the caret events
        // see it then.
        if (key == 0) {
            e->accept();
            return;
        }
    }
    if (fViewMode == srvvmPrintPreview) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    // Whether the caret is already where the key would take it out of the document.
    bool getOut = false;
    TRVGetOutDirection direction = rvdLeft;
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        // The move is tried on a copy before the edit handles the key, because afterwards a
        // refused move can no longer be told from a successful one. movePosition returns false at
        // the edge of the document. Keys with Ctrl or Alt are not tested.
        QTextCursor probe = textCursor();
        probe.clearSelection();
        switch (e->key()) {
        case Qt::Key_Left:
            getOut = !probe.movePosition(QTextCursor::PreviousCharacter);
            direction = rvdLeft;
            break;
        case Qt::Key_Right:
            getOut = !probe.movePosition(QTextCursor::NextCharacter);
            direction = rvdRight;
            break;
        case Qt::Key_Up:
            getOut = !probe.movePosition(QTextCursor::Up);
            direction = rvdUp;
            break;
        case Qt::Key_Down:
            getOut = !probe.movePosition(QTextCursor::Down);
            direction = rvdDown;
            break;
        default:
            break;
        }
    }
    {
        // The edit moves its caret inside this call, so the table events raised on the way find
        // the key in fMoveKey.
        QScopedValueRollback<int> moving(fMoveKey, e->key());
        QTextEdit::keyPressEvent(e);
    }
    if (getOut && fOnCaretGetOut) {
        fOnCaretGetOut(direction);
    }
}

void TSRichViewEdit::keyReleaseEvent(QKeyEvent *e)
{
    int key = e->key();
    if (fOnKeyUp) {
        fOnKeyUp(key, e->modifiers());
        if (key == 0) {
            e->accept();
            return;
        }
    }
    QTextEdit::keyReleaseEvent(e);
}

void TSRichViewEdit::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    UpdateSpellMarks();
}

void TSRichViewEdit::resizeEvent(QResizeEvent *e)
{
    QTextEdit::resizeEvent(e);
    UpdateSpellMarks();
}

void TSRichViewEdit::changeEvent(QEvent *e)
{
    // The edit gives its document the widget's font on a font change; the document's own
    // default font is the style sheet's business.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::ApplicationFontChange) {
        QTextDocument *doc = document();
        const QFont font = doc->defaultFont();
        QTextEdit::changeEvent(e);
        doc->setDefaultFont(font);
        return;
    }
    QTextEdit::changeEvent(e);
}

QMimeData *TSRichViewEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        // With nothing selected there is no data to copy. Otherwise the caller takes over the new
        // object.
        return nullptr;
    }
    return new TRVMimeData(QTextDocumentFragment(cursor));
}

bool TSRichViewEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source
           && (source->hasFormat(kFragmentMime) || source->hasText()
               || !LocalPictureFiles(*source).isEmpty());
}

void TSRichViewEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly()) {
        return;
    }
    QTextCursor cursor = textCursor();
    // The program's own fragment comes first because it keeps the item properties. Files are tried
    // before text, as a file list often carries its addresses as text too, which would otherwise
    // go in instead of the pictures.
    if (auto *own = dynamic_cast<const TRVMimeData *>(source)) {
        cursor.insertFragment(own->Fragment());
    } else if (const QStringList files = LocalPictureFiles(*source); !files.isEmpty()) {
        // Picture files dropped or pasted from a file manager become pictures, each one step.
        for (const QString &file : files) {
            TPicture picture;
            // A file that cannot be loaded is skipped, and the others still go in.
            if (!fDocument || LoadPictureFile(file, picture) != TPictureStatus::Ok) {
                continue;
            }
            TRVGraphicItemInfo item;
            item.Image = picture.Image;
            item.ImageBytes = picture.Bytes;
            item.ImageFormat = picture.Format;
            item.TextStyleNo = fDocument->TextStyleOfFormat(currentCharFormat());
            InsertItem(item);
        }
        // InsertItem has already moved the edit's own cursor. The copy taken at the top still has
        // the old place, so this branch returns before it would be set.
        ensureCursorVisible();
        return;
    } else if (source->hasText()) {
        // Text from elsewhere takes the style at the caret.
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        cursor.insertText(text, currentCharFormat());
    } else {
        return;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString TSRichViewEdit::FragmentMimeType()
{
    return kFragmentMime;
}

void TSRichViewEdit::paintEvent(QPaintEvent *e)
{
    if (!fDocument || !fLayout) {
        QTextEdit::paintEvent(e);
        return;
    }
    QPainter painter(viewport());
    if (fViewMode == srvvmPrintPreview) {
        PaintPreview(painter, e->rect());
        return;
    }
    // The layers are drawn from the bottom up: surround, pages, paragraph and table decorations,
    // the text by QTextEdit, and last what must lie over the text.
    painter.fillRect(e->rect(), kPageSurround);
    if (fActivePart == rvdpBody) {
        PaintPages(painter, e->rect());
    } else {
        // A header or footer is edited on a strip of page.
        const double width = fLayout->PartPageWidth(fActivePart);
        // The strip starts above the viewport by the amount scrolled, and the same amount is added
        // to its height, so it reaches at least the lower edge of the viewport.
        const double height = std::max<double>(
            viewport()->height(), document()->documentLayout()->documentSize().height());
        RVDrawBackground(painter, fDocument->Background(),
                         QRectF(-horizontalScrollBar()->value(), -verticalScrollBar()->value(),
                                width, height + verticalScrollBar()->value()),
                         QPointF(0, 0));
    }
    // Paragraph borders and padding go under the text, which QTextEdit draws next at the same
    // offset.
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.translate(offset);
    const QRectF clip = QRectF(e->rect()).translated(-offset);
    DrawParagraphDecorations(painter, document(), clip);
    DrawTableBackgrounds(painter, document(), clip);
    // QTextEdit opens its own painter on the viewport, and only one may be active on it at a time.
    painter.end();
    QTextEdit::paintEvent(e);
    // Turned cells and markers the text layout leaves out go over the text, at the same
    // offset; a turned cell lies on the white page.
    QPainter markers(viewport());
    markers.translate(offset);
    QPalette page = palette();
    page.setColor(QPalette::Base, Qt::white);
    DrawTurnedCells(markers, document(), clip, page);
    DrawBrailleListMarkers(markers, *fDocument, fActivePart, QRectF(e->rect()).translated(-offset));
}

void TSRichViewEdit::PaintPages(QPainter &painter, const QRect &area)
{
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const double pageHeight = fLayout->PageSize().height();
    if (pageHeight <= 0) {
        return;
    }
    // Pages follow each other at the page height, counted from 1. With a height of 1000 and a
    // scroll of 2500, an area from 0 to 799 covers 2500 to 3299 and so pages 3 and 4. The last
    // page is limited to the known pages but never lies before the first.
    const int firstPage = std::max(1, int(std::floor((area.top() - offset.y()) / pageHeight)) + 1);
    const int lastPage = std::max(
        firstPage, std::min(fLayout->KnownPageCount(),
                            int(std::floor((area.bottom() - offset.y()) / pageHeight)) + 1));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, QColor(Qt::black));
    for (int page = firstPage; page <= lastPage; ++page) {
        const QRectF rect = fLayout->PageRect(page).translated(offset);
        RVDrawBackground(painter, fDocument->Background(), rect, QPointF(0, 0));
        painter.setPen(QPen(kPageSurround.darker(130), 2));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        const TRVDocPart running[]
            = {fLayout->HeaderPartOfPage(page), fLayout->FooterPartOfPage(page)};
        const bool visible[] = {fLayout->HeaderVisible(), fLayout->FooterVisible()};
        for (int k = 0; k < 2; ++k) {
            if (!visible[k]) {
                continue;
            }
            const QPointF origin = rect.topLeft() + fLayout->PartOrigin(running[k], page);
            painter.save();
            // The clip is set before the move to the part's origin, as its rectangle is given in
            // viewport coordinates. It keeps a tall header or footer from running out of its page.
            painter.setClipRect(rect);
            painter.translate(origin);
            fLayout->DrawPart(painter, running[k], QRectF(area).translated(-origin), palette, page);
            painter.restore();
        }
    }
}

void TSRichViewEdit::PaintPreview(QPainter &painter, const QRect &area)
{
    painter.fillRect(area, kPageSurround);
    const QSizeF page = fLayout->PageSize();
    if (page.isEmpty()) {
        return;
    }
    const double gap = 12;
    // Pages shrink to fit the width with a gap on each side but are never enlarged: a viewport of
    // 824 and a page of 1600 give (824 - 24) / 1600 = 0.5.
    const double scale = std::min(1.0, (viewport()->width() - 2 * gap) / page.width());
    const double step = page.height() * scale + gap;
    const double documentHeight
        = std::max(1.0, document()->documentLayout()->documentSize().height());
    const int count = fLayout->PageCount();
    // The scroll bar still runs over the body; the preview follows it in proportion.
    const double top = verticalScrollBar()->value() / documentHeight * count * step;
    TRVPageRenderer renderer(*fLayout);
    for (int k = 1; k <= count; ++k) {
        const QRectF rect(gap, gap + (k - 1) * step - top, page.width() * scale,
                          page.height() * scale);
        // Pages outside the area to repaint are skipped before any of their content is drawn.
        if (rect.bottom() < area.top() || rect.top() > area.bottom()) {
            continue;
        }
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.translate(rect.topLeft());
        renderer.DrawPage(painter, k, fLayout->Dpi() * scale);
        painter.restore();
    }
}
