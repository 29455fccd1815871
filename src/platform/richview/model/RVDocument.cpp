#include "platform/richview/model/RVDocument.h"

#include "platform/richview/model/RVHistory.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"
#include "platform/richview/model/internal/ItemCache.h"
#include "platform/richview/model/internal/ObjectHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <climits>
#include <iterator>

namespace {

QFont DefaultFont()
{
    const TFontInfo font;
    QFont qfont(font.FontName);
    qfont.setPointSizeF(font.Size);
    return qfont;
}

bool IsLineBreakChar(QChar ch)
{
    return ch == QChar::LineSeparator;
}

// A character that is an item of its own or ends a line, and so ends a text run.
bool IsItemBreakChar(QChar ch)
{
    return ch == u'\t' || ch == QChar::ObjectReplacementCharacter || IsLineBreakChar(ch);
}

// The position of the block an item of a part's list starts with.
int BlockStart(const TRVItemRec &rec)
{
    return rec.Kind == TRVItemKind::Table ? rec.Start + 1 : rec.BlockPos;
}

// The items of a part's list that lie in whole paragraphs after `end`, moved by `delta`:
// what an edit that ended at `end` and changed the length by `delta` leaves as it was. Empty
// when the list does not reach the part's end.
std::vector<TRVItemRec> ItemsAfter(TRVItemCache &cache, int end, int delta)
{
    std::vector<TRVItemRec> tail;
    if (!cache.Complete && cache.Tail.empty()) {
        return tail;
    }
    // One paragraph more than the edit reached is built again, as the start of a change is.
    int paragraphs = 0;
    auto take = [&](std::vector<TRVItemRec> &items) {
        for (TRVItemRec &rec : items) {
            if (paragraphs < 2 && rec.ParaStart && BlockStart(rec) > end) {
                ++paragraphs;
            }
            if (paragraphs == 2) {
                TRVItemRec moved = std::move(rec);
                moved.Start += delta;
                moved.End += delta;
                if (moved.BlockPos >= 0) {
                    moved.BlockPos += delta;
                }
                tail.push_back(std::move(moved));
            }
        }
    };
    take(cache.Items);
    take(cache.Tail);
    return tail;
}

} // namespace

TRVDocument::TRVDocument(QObject *parent)
    : QObject(parent)
    , fObjectHandler(std::make_unique<TRVObjectHandler>(this))
{
    for (int part = 0; part < rvdpCount; ++part) {
        fParts[part] = NewPartDocument();
        // Qt reports the changed range only while the part has a layout; without one the
        // whole part is read again after an edit made outside the model.
        connect(fParts[part], &QTextDocument::contentsChange, this,
                [this, part](int from, int removed, int added) {
                    fRangeSeen[part] = true;
                    if (fOwnEdits > 0 && fExactEdits == fOwnEdits) {
                        return;
                    }
                    // An edit made outside the model (typing) comes with its exact range: the
                    // items after it have only moved, and are kept.
                    TRVItemCache &cache = Slot(Part(TRVDocPart(part)));
                    const bool exact
                        = fOwnEdits == 0 && cache.Length >= 0
                          && cache.Length - removed + added == fParts[part]->characterCount();
                    std::vector<TRVItemRec> tail;
                    if (exact) {
                        tail = ItemsAfter(cache, from + removed, added - removed);
                    }
                    ContentsChanged(part, from);
                    // Tables the edit reached beyond its start (a paste, an undo) are read
                    // again too.
                    if (added > 0 && fCaches.size() > 1) {
                        std::vector<QTextTable *> tables;
                        TablesInRange(part, fParts[part]->rootFrame(), from, from + added, tables);
                        for (QTextTable *table : tables) {
                            ContentsChanged(part, table->firstPosition() - 1);
                        }
                    }
                    cache.Tail = std::move(tail);
                });
        connect(fParts[part], &QTextDocument::contentsChanged, this, [this, part] {
            if (!fRangeSeen[part] && fOwnEdits == 0) {
                PartChanged(part);
            }
            fRangeSeen[part] = false;
        });
    }
}

TRVDocument::~TRVDocument()
{
    // The parts are children of this object; their signals must not reach a half-destroyed
    // document.
    for (QTextDocument *doc : fParts) {
        doc->disconnect(this);
    }
}

QTextDocument *TRVDocument::NewPartDocument()
{
    auto *doc = new QTextDocument(this);
    doc->setDefaultFont(DefaultFont());
    QTextCursor cursor(doc);
    QTextCharFormat format;
    WriteFontInfo(format, fStyle.TextStyle(0), 0);
    QTextBlockFormat block;
    WriteParaInfo(block, fStyle.ParaStyle(0), 0);
    cursor.setBlockFormat(block);
    SetBlockCharFormat(cursor, format);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    return doc;
}

TRVData TRVDocument::Part(TRVDocPart part)
{
    TRVData data;
    data.fDocument = this;
    data.fPart = part;
    return data;
}

QAbstractTextDocumentLayout *TRVDocument::DocumentLayout(TRVDocPart part)
{
    QTextDocument *doc = TextDocument(part);
    if (!doc) {
        return nullptr;
    }
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    if (!layout->handlerForObject(RVObjectType)) {
        layout->registerHandler(RVObjectType, fObjectHandler.get());
    }
    return layout;
}

QTextDocument *TRVDocument::TextDocument(TRVDocPart part) const
{
    if (part < 0 || part >= rvdpCount) {
        return nullptr;
    }
    return fParts[part];
}

void TRVDocument::Clear()
{
    for (int part = 0; part < rvdpCount; ++part) {
        Part(TRVDocPart(part)).Clear();
    }
}

void TRVDocument::Reset()
{
    fStyle.Reset();
    fPageProperties = TRVPageProperties();
    fDocProperties = TRVDocProperties();
    fMathDefaults = TRVMathDefaults();
    SetBackground(TRVBackground());
    InvalidateAll();
    Clear();
    emit StylesChanged();
}

void TRVDocument::Assign(const TRVDocument &source)
{
    TRVOwnEdit own(this);
    if (&source == this) {
        return;
    }
    fStyle = source.fStyle;
    fPageProperties = source.fPageProperties;
    fDocProperties = source.fDocProperties;
    fMathDefaults = source.fMathDefaults;
    SetBackground(source.fBackground);
    for (int part = 0; part < rvdpCount; ++part) {
        QTextDocument *doc = fParts[part];
        // The copy is made without history (see SetDocumentUndoEnabled).
        const bool undoEnabled = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        doc->clear();
        QTextCursor cursor(doc);
        cursor.insertFragment(QTextDocumentFragment(source.fParts[part]));
        // Inserting into the first block keeps that block's own formats: take the source's.
        cursor.setPosition(0);
        TakeFirstBlockFormats(cursor, source.fParts[part]->begin(), 0,
                              source.fParts[part]->characterCount());
        // A layout already attached by a view keeps the first block without lines after
        // clear() and the format change on it: lay the whole part out again.
        doc->markContentsDirty(0, doc->characterCount());
        doc->setUndoRedoEnabled(undoEnabled);
        doc->clearUndoRedoStacks();
        doc->setModified(false);
    }
    InvalidateAll();
    emit StylesChanged();
}

bool TRVDocument::IsModified() const
{
    for (QTextDocument *doc : fParts) {
        if (doc->isModified()) {
            return true;
        }
    }
    return false;
}

void TRVDocument::SetModified(bool modified)
{
    for (QTextDocument *doc : fParts) {
        doc->setModified(modified);
    }
}

// ----- formats and styles

QTextCharFormat TRVDocument::TextStyleFormat(int styleNo) const
{
    if (styleNo < 0 || styleNo >= fStyle.TextStyles.size()) {
        styleNo = 0;
    }
    const TFontInfo &font = fStyle.TextStyles.at(styleNo);
    if (std::size_t(styleNo) >= fTextStyleFormats.size()) {
        fTextStyleFormats.resize(std::size_t(styleNo) + 1);
    }
    TTextFormatMemo &memo = fTextStyleFormats[std::size_t(styleNo)];
    if (!memo.Valid || !(memo.Font == font)) {
        memo.Format = QTextCharFormat();
        WriteFontInfo(memo.Format, font, styleNo);
        memo.Font = font;
        memo.Valid = true;
    }
    return memo.Format;
}

QTextBlockFormat TRVDocument::ParaStyleFormat(int paraNo) const
{
    if (paraNo < 0 || paraNo >= fStyle.ParaStyles.size()) {
        paraNo = 0;
    }
    const TParaInfo &para = fStyle.ParaStyles.at(paraNo);
    if (std::size_t(paraNo) >= fParaStyleFormats.size()) {
        fParaStyleFormats.resize(std::size_t(paraNo) + 1);
    }
    TParaFormatMemo &memo = fParaStyleFormats[std::size_t(paraNo)];
    if (!memo.Valid || !(memo.Para == para)) {
        memo.Format = QTextBlockFormat();
        WriteParaInfo(memo.Format, para, paraNo);
        memo.Para = para;
        memo.Valid = true;
    }
    return memo.Format;
}

int TRVDocument::TextStyleOfFormat(const QTextCharFormat &format) const
{
    const TFontInfo font = ReadFontInfo(format);
    if (format.hasProperty(RVProp::TextStyleNo)) {
        const int hint = format.intProperty(RVProp::TextStyleNo);
        if (hint >= 0 && hint < fStyle.TextStyles.size() && fStyle.TextStyles.at(hint) == font) {
            return hint;
        }
    }
    return fStyle.FindOrAddTextStyle(font);
}

int TRVDocument::ParaStyleOfFormat(const QTextBlockFormat &format) const
{
    const TParaInfo para = ReadParaInfo(format);
    if (format.hasProperty(RVProp::ParaStyleNo)) {
        const int hint = format.intProperty(RVProp::ParaStyleNo);
        if (hint >= 0 && hint < fStyle.ParaStyles.size() && fStyle.ParaStyles.at(hint) == para) {
            return hint;
        }
    }
    return fStyle.FindOrAddParaStyle(para);
}

int TRVDocument::TextStyleOfStored(int part, int formatIndex, const QTextCharFormat &format) const
{
    if (formatIndex < 0 || part < 0 || part >= rvdpCount) {
        return TextStyleOfFormat(format);
    }
    std::vector<TTextFormatMemo> &memos = fReadTextFormats[part];
    if (std::size_t(formatIndex) >= memos.size()) {
        memos.resize(std::size_t(formatIndex) + 1);
    }
    // A format read from the document shares its data with the stored one, so the
    // comparison is mostly one of pointers; after a clear() the index may hold another.
    TTextFormatMemo &memo = memos[std::size_t(formatIndex)];
    if (!memo.Valid || memo.Format != format) {
        memo.Format = format;
        memo.Font = ReadFontInfo(format);
        memo.Hint = format.hasProperty(RVProp::TextStyleNo)
                        ? format.intProperty(RVProp::TextStyleNo)
                        : -1;
        memo.Valid = true;
    }
    if (memo.Hint >= 0 && memo.Hint < fStyle.TextStyles.size()
        && fStyle.TextStyles.at(memo.Hint) == memo.Font) {
        return memo.Hint;
    }
    return fStyle.FindOrAddTextStyle(memo.Font);
}

int TRVDocument::ParaStyleOfStored(int part, int formatIndex, const QTextBlockFormat &format) const
{
    if (formatIndex < 0 || part < 0 || part >= rvdpCount) {
        return ParaStyleOfFormat(format);
    }
    std::vector<TParaFormatMemo> &memos = fReadParaFormats[part];
    if (std::size_t(formatIndex) >= memos.size()) {
        memos.resize(std::size_t(formatIndex) + 1);
    }
    TParaFormatMemo &memo = memos[std::size_t(formatIndex)];
    if (!memo.Valid || memo.Format != format) {
        memo.Format = format;
        memo.Para = ReadParaInfo(format);
        memo.Hint = format.hasProperty(RVProp::ParaStyleNo)
                        ? format.intProperty(RVProp::ParaStyleNo)
                        : -1;
        memo.Valid = true;
    }
    if (memo.Hint >= 0 && memo.Hint < fStyle.ParaStyles.size()
        && fStyle.ParaStyles.at(memo.Hint) == memo.Para) {
        return memo.Hint;
    }
    return fStyle.FindOrAddParaStyle(memo.Para);
}

void TRVDocument::ChangeTextStyle(int styleNo, const TFontInfo &font)
{
    TRVOwnEdit own(this);
    if (styleNo < 0 || styleNo >= fStyle.TextStyles.size()
        || fStyle.TextStyles.at(styleNo) == font) {
        return;
    }
    // Find the runs of the style before the table changes, then rewrite them.
    struct Range
    {
        QTextDocument *Doc;
        int From;
        int To; // -1: the block's own character format at From
    };
    std::vector<Range> ranges;
    for (QTextDocument *doc : fParts) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (TextStyleOfFormat(BlockCharFormat(block)) == styleNo) {
                ranges.push_back({doc, block.position(), -1});
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (TextStyleOfFormat(fragment.charFormat()) == styleNo) {
                    ranges.push_back(
                        {doc, fragment.position(), fragment.position() + fragment.length()});
                }
            }
        }
    }
    fStyle.TextStyles[styleNo] = font;
    for (const Range &range : ranges) {
        QTextCursor cursor(range.Doc);
        cursor.setPosition(range.From);
        if (range.To < 0) {
            QTextCharFormat format = cursor.blockCharFormat();
            WriteFontInfo(format, font, styleNo);
            SetBlockCharFormat(cursor, format);
            continue;
        }
        // One fragment has one format; rewrite it keeping the item data.
        cursor.setPosition(range.From + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        WriteFontInfo(format, font, styleNo);
        cursor.setPosition(range.From);
        cursor.setPosition(range.To, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    InvalidateAll();
    emit StylesChanged();
}

void TRVDocument::ChangeParaStyle(int paraNo, const TParaInfo &para)
{
    TRVOwnEdit own(this);
    if (paraNo < 0 || paraNo >= fStyle.ParaStyles.size() || fStyle.ParaStyles.at(paraNo) == para) {
        return;
    }
    std::vector<std::pair<QTextDocument *, int>> blocks;
    for (QTextDocument *doc : fParts) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (ParaStyleOfFormat(block.blockFormat()) == paraNo) {
                blocks.emplace_back(doc, block.position());
            }
        }
    }
    fStyle.ParaStyles[paraNo] = para;
    for (const auto &[doc, position] : blocks) {
        QTextCursor cursor(doc);
        cursor.setPosition(position);
        QTextBlockFormat format = cursor.blockFormat();
        WriteParaInfo(format, para, paraNo);
        cursor.setBlockFormat(format);
    }
    InvalidateAll();
    emit StylesChanged();
}

void TRVDocument::ApplyTemplatesToStyles()
{
    const TRVStyleTemplateCollection &templates = fStyle.StyleTemplates;
    for (int i = 0; i < fStyle.TextStyles.size(); ++i) {
        TFontInfo font = fStyle.TextStyles.at(i);
        if (font.ParaStyleTemplateId < 0 && font.StyleTemplateId < 0) {
            continue;
        }
        if (const TRVStyleTemplate *t = templates.FindById(font.ParaStyleTemplateId)) {
            if (t->Kind == rvstkParaText) {
                templates.ApplyTextTemplate(t->Id, font);
            }
        }
        if (templates.FindById(font.StyleTemplateId)) {
            templates.ApplyTextTemplate(font.StyleTemplateId, font);
        }
        ChangeTextStyle(i, font);
    }
    for (int i = 0; i < fStyle.ParaStyles.size(); ++i) {
        TParaInfo para = fStyle.ParaStyles.at(i);
        const TRVStyleTemplate *t = templates.FindById(para.StyleTemplateId);
        if (!t || t->Kind == rvstkText) {
            continue;
        }
        templates.ApplyParaTemplate(t->Id, para);
        ChangeParaStyle(i, para);
    }
}

// The template half of a change of style templates. The text's new formats are undone by
// the body's own undo commands in the same edit block; this item puts the template
// collection back beside them, which no text format carries.
class TRVTemplatesUndoItem : public QAbstractUndoItem
{
public:
    TRVTemplatesUndoItem(TRVDocument &document, TRVStyleTemplateCollection before,
                         TRVStyleTemplateCollection after)
        : fDocument(document)
        , fBefore(std::move(before))
        , fAfter(std::move(after))
    {}
    void undo() override { fDocument.RestoreStyleTemplates(fBefore); }
    void redo() override { fDocument.RestoreStyleTemplates(fAfter); }

private:
    TRVDocument &fDocument; // owns the QTextDocument that owns this item
    TRVStyleTemplateCollection fBefore;
    TRVStyleTemplateCollection fAfter;
};

// Brings the background before or after a change back.
class TRVBackgroundUndoItem : public QAbstractUndoItem
{
public:
    TRVBackgroundUndoItem(TRVDocument &document, TRVBackground before, TRVBackground after)
        : fDocument(document)
        , fBefore(std::move(before))
        , fAfter(std::move(after))
    {}
    void undo() override { fDocument.SetBackground(fBefore); }
    void redo() override { fDocument.SetBackground(fAfter); }

private:
    TRVDocument &fDocument; // owns the QTextDocument that owns this item
    TRVBackground fBefore;
    TRVBackground fAfter;
};

void TRVDocument::SetBackground(const TRVBackground &background)
{
    if (background == fBackground) {
        return;
    }
    fBackground = background;
    emit BackgroundChanged();
}

void TRVDocument::ChangeBackground(const TRVBackground &background)
{
    if (background == fBackground) {
        return;
    }
    TRVBackground before = fBackground;
    // The edit block makes the step count as a change of the document (and its undo as
    // going back to the saved state).
    const TRVUndoGroup group(*this);
    SetBackground(background);
    TextDocument(rvdpBody)->appendUndoItem(
        new TRVBackgroundUndoItem(*this, std::move(before), background));
}

void TRVDocument::RestoreStyleTemplates(const TRVStyleTemplateCollection &templates)
{
    fStyle.StyleTemplates = templates;
    InvalidateAll();
    emit StylesChanged();
}

void TRVDocument::ChangeStyleTemplates(const TRVStyleTemplateCollection &templates)
{
    TRVStyleTemplateCollection before = fStyle.StyleTemplates;
    {
        const TRVUndoGroup group(*this);
        fStyle.StyleTemplates = templates;
        ApplyTemplatesToStyles();
        TextDocument(rvdpBody)->appendUndoItem(
            new TRVTemplatesUndoItem(*this, std::move(before), templates));
    }
    emit StylesChanged();
}

void TRVDocument::SetStyleTemplates(const TRVStyleTemplateCollection &templates)
{
    fStyle.StyleTemplates = templates;
    ApplyTemplatesToStyles();
    for (QTextDocument *doc : fParts) {
        doc->clearUndoRedoStacks();
    }
    emit StylesChanged();
}

void TRVDocument::MergeStyleTemplates(const TRVStyleTemplateCollection &sheet)
{
    TRVStyleTemplateCollection merged = fStyle.StyleTemplates;
    merged.Merge(sheet);
    ChangeStyleTemplates(merged);
}

bool TRVDocument::ApplyStyleTemplate(TRVData data, int itemNo, int templateId)
{
    const TRVStyleTemplate *t = fStyle.StyleTemplates.FindById(templateId);
    if (!t || itemNo < 0 || itemNo >= data.ItemCount()) {
        return false;
    }
    const TRVStyleTemplate templ = *t;
    const int first = data.GetFirstParaItem(itemNo);
    const int last = data.GetLastParaItem(itemNo);
    if (templ.Kind != rvstkText) {
        TParaInfo para = fStyle.ParaStyle(data.GetItemPara(first));
        fStyle.StyleTemplates.ApplyParaTemplate(templ.Id, para);
        para.StyleTemplateId = templ.Id;
        data.SetItemPara(first, fStyle.FindOrAddParaStyle(para));
    }
    for (int i = first; i <= last; ++i) {
        const int styleNo = data.GetItemStyle(i);
        if (styleNo < 0 || templ.Kind == rvstkPara) {
            continue;
        }
        TFontInfo font = fStyle.TextStyle(styleNo);
        fStyle.StyleTemplates.ApplyTextTemplate(templ.Id, font);
        if (templ.Kind == rvstkText) {
            font.StyleTemplateId = templ.Id;
        } else {
            font.ParaStyleTemplateId = templ.Id;
        }
        data.ApplyTextStyle({i, data.GetOffsBeforeItem(i)}, {i, data.GetOffsAfterItem(i)},
                            fStyle.FindOrAddTextStyle(font));
    }
    return true;
}

// ----- the item caches

void TRVDocument::InvalidateAll()
{
    for (auto &[key, cache] : fCaches) {
        cache->Invalidate();
    }
}

void TRVDocument::ContentsChanged(int part, int from, bool fromBlock)
{
    TRVItemCache &cache = Slot(Part(TRVDocPart(part)));
    cache.MarkersNumbered = false;
    cache.MarkerTexts.clear();
    // Items lie in document order, so their starts and ends rise.
    std::size_t keep = 0;
    if (fromBlock) {
        // The items wholly before the block: a table that holds the change goes.
        const int blockStart = fParts[part]->findBlock(from).position();
        keep = std::size_t(std::partition_point(cache.Items.begin(), cache.Items.end(),
                                                [blockStart](const TRVItemRec &rec) {
                                                    return rec.Start < blockStart
                                                           && rec.End <= blockStart;
                                                })
                           - cache.Items.begin());
    } else {
        // Keep the whole paragraphs that end well before the change, less one paragraph so
        // that a table's neighbours are seen again.
        keep = std::size_t(
            std::lower_bound(cache.Items.begin(), cache.Items.end(), from - 1,
                             [](const TRVItemRec &rec, int pos) { return rec.End < pos; })
            - cache.Items.begin());
        for (int paragraphs = 0; paragraphs < 2 && keep > 0; ++paragraphs) {
            --keep;
            while (keep > 0 && !cache.Items[keep].ParaStart) {
                --keep;
            }
        }
    }
    cache.Items.resize(std::min(keep, cache.Items.size()));
    cache.Complete = false;
    cache.Tail.clear();
    cache.Length = fParts[part]->characterCount();

    // Cells are small: those of the tables that hold the change are built again. The cells
    // of the other tables keep their items (a change before them only moves them), and are
    // not visited: a part's cells lie together in the map, table by table.
    if (fCaches.size() <= 1) {
        return;
    }
    std::vector<QTextTable *> tables;
    TablesInRange(part, fParts[part]->rootFrame(), from, from, tables);
    for (QTextTable *table : tables) {
        for (auto it = fCaches.lower_bound(CacheKey{part, table, INT_MIN, INT_MIN});
             it != fCaches.end() && it->first.Part == part && it->first.Table == table; ++it) {
            it->second->Invalidate();
        }
    }
}

void TRVDocument::TablesInRange(int part, QTextFrame *frame, int from, int to,
                                std::vector<QTextTable *> &tables) const
{
    ::TablesInRange(frame, from, to, tables, fBulkTables[part].get());
}

void TRVDocument::NoteNewTables(int part, QTextFrame *container, int from, int to)
{
    TRVBulkTables *bulk = fBulkTables[part].get();
    if (!bulk) {
        return;
    }
    // Tables inside the added ones come after them: the innermost added table still open
    // holds the next one.
    std::vector<QTextTable *> open;
    for (QTextBlock block = fParts[part]->findBlock(from);
         block.isValid() && block.position() <= to; block = block.next()) {
        QTextTable *table = TableStartingAt(block);
        if (!table) {
            continue;
        }
        while (!open.empty() && open.back()->lastPosition() < block.position()) {
            open.pop_back();
        }
        bulk->Add(table, open.empty() ? container : open.back());
        open.push_back(table);
    }
}

void TRVDocument::BeginBulkEdit(TRVDocPart part)
{
    std::unique_ptr<TRVBulkTables> &bulk = fBulkTables[part];
    if (!bulk) {
        bulk = std::make_unique<TRVBulkTables>();
        bulk->Block = QTextCursor(fParts[part]);
        bulk->Block.beginEditBlock();
    }
    ++bulk->Depth;
}

void TRVDocument::EndBulkEdit(TRVDocPart part)
{
    std::unique_ptr<TRVBulkTables> &bulk = fBulkTables[part];
    if (!bulk || --bulk->Depth > 0) {
        return;
    }
    // Qt reports the whole block now; the model kept the item lists current through it.
    TRVOwnEdit own(this, true);
    bulk->Block.endEditBlock();
    bulk.reset();
}

TRVBulkEdit::TRVBulkEdit(TRVDocument *document, TRVDocPart part)
    : fDocument(document)
    , fPart(part)
{
    if (fDocument && part >= 0 && part < rvdpCount) {
        fDocument->BeginBulkEdit(part);
    } else {
        fDocument = nullptr;
    }
}

TRVBulkEdit::~TRVBulkEdit()
{
    if (fDocument) {
        fDocument->EndBulkEdit(fPart);
    }
}

TRVLoadTarget::TRVLoadTarget(TRVDocument &document)
    : fTarget(document)
    , fInto(&document)
{
    const bool empty
        = std::all_of(document.fParts.begin(), document.fParts.end(),
                      [](const QTextDocument *doc) { return doc->characterCount() <= 1; });
    if (!empty) {
        fFresh = std::make_unique<TRVDocument>();
        fInto = fFresh.get();
    } else {
        fStyle = document.fStyle;
        fPageProperties = document.fPageProperties;
        fDocProperties = document.fDocProperties;
        fMathDefaults = document.fMathDefaults;
        fBackground = document.fBackground;
        for (int part = 0; part < rvdpCount; ++part) {
            fUndoEnabled[part] = document.fParts[part]->isUndoRedoEnabled();
            fBlockFormats[part] = document.fParts[part]->begin().blockFormat();
            fCharFormats[part] = document.fParts[part]->begin().charFormat();
        }
    }
    SetDocumentUndoEnabled(*fInto, false); // read as a whole, never undone step by step
    fInto->Reset();
}

TRVLoadTarget::~TRVLoadTarget()
{
    if (fFresh || fFinished) {
        return;
    }
    fTarget.fStyle = fStyle;
    fTarget.fPageProperties = fPageProperties;
    fTarget.fDocProperties = fDocProperties;
    fTarget.fMathDefaults = fMathDefaults;
    fTarget.SetBackground(fBackground);
    for (int part = 0; part < rvdpCount; ++part) {
        fTarget.Part(TRVDocPart(part)).Clear();
        QTextCursor cursor(fTarget.fParts[part]);
        cursor.setBlockFormat(fBlockFormats[part]);
        cursor.setBlockCharFormat(fCharFormats[part]);
        fTarget.fParts[part]->setUndoRedoEnabled(fUndoEnabled[part]);
        fTarget.fParts[part]->clearUndoRedoStacks();
    }
    fTarget.InvalidateAll();
    emit fTarget.StylesChanged();
    fTarget.SetModified(false);
}

void TRVLoadTarget::Finish()
{
    fFinished = true;
    if (fFresh) {
        fTarget.Assign(*fFresh);
    } else {
        for (int part = 0; part < rvdpCount; ++part) {
            QTextDocument *doc = fTarget.fParts[part];
            doc->setUndoRedoEnabled(fUndoEnabled[part]);
            doc->clearUndoRedoStacks();
            // A view's layout took the text in before the page setup the file brought:
            // lay the whole part out again, as after a copy.
            doc->markContentsDirty(0, doc->characterCount());
        }
        emit fTarget.StylesChanged();
    }
    fTarget.SetModified(false);
}

void TRVDocument::PartChanged(int part)
{
    ContentsChanged(part, 0);
    // Without the range, every table of the part is read again.
    for (auto it = fCaches.lower_bound(CacheKey{part, nullptr, INT_MAX, INT_MAX});
         it != fCaches.end() && it->first.Part == part; ++it) {
        it->second->Invalidate();
    }
}

TRVItemCache &TRVDocument::Slot(const TRVData &data)
{
    const int part = int(data.fPart);
    QTextTable *table = data.fIsCell ? data.fTable.data() : nullptr;
    const CacheKey key{part, table, data.fIsCell ? data.fRow : -1, data.fIsCell ? data.fCol : -1};
    auto found = fCaches.find(key);
    if (found != fCaches.end()) {
        return *found->second;
    }
    if (table) {
        const auto first = fCaches.lower_bound(CacheKey{part, table, INT_MIN, INT_MIN});
        if (first == fCaches.end() || first->first.Table != table) {
            // The table's first cached cell: when the table goes, its cells go too, so that
            // a later table made at the same address starts afresh.
            connect(table, &QObject::destroyed, this, [this, part, table] {
                fCaches.erase(fCaches.lower_bound(CacheKey{part, table, INT_MIN, INT_MIN}),
                              fCaches.upper_bound(CacheKey{part, table, INT_MAX, INT_MAX}));
            });
        }
    }
    return *fCaches.emplace(key, std::make_unique<TRVItemCache>()).first->second;
}

TRVItemCache &TRVDocument::Cache(const TRVData &data)
{
    TRVItemCache &slot = Slot(data);
    if (slot.Complete && data.fIsCell) {
        // A cell's items were built where the cell was then; edits before its table move it.
        const QTextTableCell cell
            = data.fTable ? data.fTable->cellAt(data.fRow, data.fCol) : QTextTableCell();
        const int base = cell.isValid() ? cell.firstPosition() : -1;
        if (base < 0) {
            slot.Invalidate();
        } else if (base != slot.Base) {
            const int delta = base - slot.Base;
            for (TRVItemRec &rec : slot.Items) {
                rec.Start += delta;
                rec.End += delta;
                if (rec.BlockPos >= 0) {
                    rec.BlockPos += delta;
                }
            }
            slot.Base = base;
        }
    }
    if (!slot.Complete) {
        Build(data, slot);
    }
    return slot;
}

bool TRVDocument::JoinableRuns(int part, const QTextCharFormat &a, int aIndex,
                               const QTextCharFormat &b, int bIndex)
{
    if (a == b) {
        return true;
    }
    if (HasCheckpoint(b)) {
        return false;
    }
    const int styleNo = TextStyleOfStored(part, aIndex, a);
    if (styleNo != TextStyleOfStored(part, bIndex, b)) {
        return false;
    }
    auto itemA = CreateItemInfo(styleNo, a);
    auto itemB = CreateItemInfo(styleNo, b);
    if (itemA->Tag != itemB->Tag || itemA->Hidden != itemB->Hidden) {
        return false;
    }
    return static_cast<TRVTextItemInfo &>(*itemA).AreAllAdditionalPropertiesEqual(
        static_cast<TRVTextItemInfo &>(*itemB));
}

bool TRVDocument::RunFormatChanged(const TRVData &data, int itemNo, const QTextCharFormat &first,
                                   const QTextCharFormat &rest)
{
    TRVItemCache &cache = Slot(data);
    if (!cache.Complete || itemNo < 0 || std::size_t(itemNo) >= cache.Items.size()) {
        return false;
    }
    TRVItemRec &rec = cache.Items[std::size_t(itemNo)];
    // Qt keeps object indices through a format change; such runs are read again.
    if (rec.Kind != TRVItemKind::Text || rec.End <= rec.Start || rec.Format.objectIndex() != -1
        || first.objectIndex() != -1 || rest.objectIndex() != -1) {
        return false;
    }
    // The run now starts with `first` and ends with `rest` (its only format when one long).
    const int part = int(data.fPart);
    const int firstIndex = AddedFormatIndex(part, first, rec.BlockPos, rec.Start);
    const QTextCharFormat &last = rec.End - rec.Start > 1 ? rest : first;
    // A neighbour that building would now join to the run (or the run to it) changes the
    // items: those are built again instead. Every fragment of a built run reads as its first
    // or joins to it, so the neighbours' first formats tell what building would do.
    const std::size_t at = std::size_t(itemNo);
    if (at > 0) {
        const TRVItemRec &prev = cache.Items[at - 1];
        if (prev.Kind == TRVItemKind::Text && prev.End == rec.Start && prev.BlockPos == rec.BlockPos
            && JoinableRuns(part, prev.Format, prev.FormatIndex, first, firstIndex)) {
            return false;
        }
    }
    if (at + 1 < cache.Items.size()) {
        const TRVItemRec &next = cache.Items[at + 1];
        if (next.Kind == TRVItemKind::Text && next.Start == rec.End && next.BlockPos == rec.BlockPos
            && (next.Format == last
                || JoinableRuns(part, first, firstIndex, next.Format, next.FormatIndex))) {
            return false;
        }
    }
    rec.Format = first;
    rec.FormatIndex = firstIndex;
    return true;
}

int TRVDocument::AddedFormatIndex(int part, const QTextCharFormat &format, int blockPos, int start)
{
    std::vector<TAddedFormat> &added = fAddedFormats[part];
    const auto known = std::find_if(added.begin(), added.end(), [&format](const TAddedFormat &f) {
        return f.Format == format;
    });
    if (known != added.end()) {
        // One step to the front: formats in use stay first, and a swap copies no format.
        if (known != added.begin()) {
            const auto before = known - 1;
            before->Format.swap(known->Format);
            std::swap(before->Index, known->Index);
            return before->Index;
        }
        return known->Index;
    }
    int index = -1;
    const QTextBlock block = fParts[part]->findBlock(blockPos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() + fragment.length() > start) {
            index = fragment.charFormatIndex();
            break;
        }
    }
    constexpr std::size_t Remembered = 8;
    if (added.size() == Remembered) {
        added.pop_back();
    }
    added.insert(added.begin(), TAddedFormat{format, index});
    return index;
}

bool TRVDocument::RunAppended(const TRVData &data, int blockPos, bool newBlock, int start, int end,
                              QStringView text, const QTextCharFormat &format)
{
    if (data.fIsCell || start >= end || std::any_of(text.begin(), text.end(), IsItemBreakChar)
        || format.objectIndex() != -1) {
        return false;
    }
    TRVItemCache &cache = Slot(data);
    if (!cache.Complete || !cache.Tail.empty()) {
        return false;
    }
    const int part = int(data.fPart);
    TRVItemRec *last = cache.Items.empty() ? nullptr : &cache.Items.back();
    const bool lastInBlock = last && last->BlockPos == blockPos;
    if (newBlock) {
        // A plain paragraph holding just the run, after everything read before.
        if (lastInBlock || start != blockPos || (last && last->End > blockPos)) {
            return false;
        }
    } else if (!lastInBlock || last->End != start || last->Start == last->End
               || (last->Kind != TRVItemKind::Text && last->Kind != TRVItemKind::Tab
                   && last->Kind != TRVItemKind::Object)) {
        // Text after what was read of the paragraph goes on its last run or follows it; an
        // empty item (an empty paragraph or line) is replaced by building instead.
        return false;
    }
    const int formatIndex = AddedFormatIndex(part, format, blockPos, start);
    // Every fragment building joined to a run reads as its first one or joins to it, so this
    // is the test building makes against the run's last fragment.
    if (!newBlock && last->Kind == TRVItemKind::Text
        && (last->Format == format
            || JoinableRuns(part, last->Format, last->FormatIndex, format, formatIndex))) {
        last->End = end;
    } else {
        cache.Items.push_back(BlockItemRec(TRVItemKind::Text, start, end, blockPos, newBlock,
                                           newBlock, format, formatIndex));
    }
    cache.Length = fParts[part]->characterCount();
    return true;
}

void TRVDocument::Build(const TRVData &data, TRVItemCache &cache)
{
    QTextDocument *doc = fParts[data.fPart];
    const QTextTable *container = nullptr; // the table of the cell; a part has none
    int rangeStart = 0;
    int rangeEnd = doc->characterCount() - 1;
    if (data.fIsCell) {
        QTextTable *table = data.fTable.data();
        if (!table) {
            cache.Items.clear();
            cache.Complete = true;
            return;
        }
        const QTextTableCell cell = table->cellAt(data.fRow, data.fCol);
        if (!cell.isValid()) {
            cache.Items.clear();
            cache.Complete = true;
            return;
        }
        container = table;
        rangeStart = cell.firstPosition();
        rangeEnd = cell.lastPosition();
        cache.Base = rangeStart;
    }

    QTextBlock block;
    if (cache.Items.empty()) {
        block = doc->findBlock(rangeStart);
    } else {
        const TRVItemRec &last = cache.Items.back();
        block = last.Kind == TRVItemKind::Table ? doc->findBlock(last.End)
                                                : doc->findBlock(last.BlockPos).next();
    }

    const int part = int(data.fPart);
    auto joinable = [this, part](const QTextCharFormat &a, int aIndex, const QTextCharFormat &b,
                                 int bIndex) { return JoinableRuns(part, a, aIndex, b, bIndex); };

    // Positions of blocks and fragments are looked up in Qt's trees: each is read once.
    while (block.isValid()) {
        const int blockPos = block.position();
        if (blockPos > rangeEnd) {
            break;
        }
        if (!cache.Tail.empty() && blockPos >= BlockStart(cache.Tail.front())) {
            // The items after an edit that were kept: they end the list.
            if (blockPos == BlockStart(cache.Tail.front())) {
                std::move(cache.Tail.begin(), cache.Tail.end(), std::back_inserter(cache.Items));
                cache.Tail.clear();
                break;
            }
            cache.Tail.clear();
        }
        // Blocks are walked in order and a table is passed whole, so a block in a table below
        // the container is met first as the first block of that table.
        QTextTable *table = TableStartingAt(block);
        if (table && table != container) {
            TRVItemRec rec;
            rec.Kind = TRVItemKind::Table;
            rec.Start = table->firstPosition() - 1;
            rec.End = table->lastPosition() + 1;
            rec.BlockPos = -1;
            rec.ParaStart = true;
            rec.NewLine = true;
            rec.Table = table;
            cache.Items.push_back(rec);
            block = doc->findBlock(table->lastPosition() + 1);
            continue;
        }
        const QTextBlockFormat blockFormat = block.blockFormat();
        const bool isRule = blockFormat.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        const bool isListed = block.textList() != nullptr;
        const int blockLength = block.length();
        if (!isRule && !isListed && blockLength <= 1 && blockFormat.boolProperty(RVProp::Phantom)) {
            block = block.next();
            continue;
        }
        bool paraStart = true;
        bool newLine = true;
        std::size_t firstOfBlock = cache.Items.size();
        auto push = [&](TRVItemKind kind, int start, int end, const QTextCharFormat &format,
                        int formatIndex) {
            cache.Items.push_back(
                BlockItemRec(kind, start, end, blockPos, paraStart, newLine, format, formatIndex));
            paraStart = false;
            newLine = false;
        };
        // The block's own character format, and its index when it is stored as it reads; only
        // markers, breaks and empty paragraphs need it.
        auto pushWithBlockFormat = [&](TRVItemKind kind) {
            const QTextCharFormat stored = block.charFormat();
            const bool plain = stored.objectIndex() == -1 && !stored.isTableCellFormat();
            push(kind, blockPos, blockPos, plain ? stored : BlockCharFormat(block),
                 plain ? block.charFormatIndex() : -1);
        };
        if (isRule) {
            pushWithBlockFormat(TRVItemKind::Break);
            block = block.next();
            continue;
        }
        if (isListed) {
            pushWithBlockFormat(TRVItemKind::Marker);
        }
        // The run being collected: [runStart, runEnd) with the format of its first char.
        int runStart = -1;
        int runEnd = -1;
        QTextCharFormat runFormat;
        QTextCharFormat lastFormat;
        int runIndex = -1;
        int lastIndex = -1;
        auto flush = [&] {
            if (runStart >= 0) {
                push(TRVItemKind::Text, runStart, runEnd, runFormat, runIndex);
                runStart = -1;
            }
        };
        bool pendingLine = false;
        QTextCharFormat lineFormat;
        int lineIndex = -1;
        int lineEnd = -1;
        // The block's text is read once; fragments are ranges of it, and the plain stretches
        // between tabs, objects and line breaks are taken whole.
        const QString blockText = blockLength > 1 ? block.text() : QString();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fragmentPos = fragment.position();
            const int length = fragment.length();
            const int formatIndex = fragment.charFormatIndex();
            const QTextCharFormat format = fragment.charFormat();
            const QChar *text = blockText.constData() + (fragmentPos - blockPos);
            int k = 0;
            while (k < length) {
                const int pos = fragmentPos + k;
                const QChar ch = text[k];
                if (ch == u'\t' || ch == QChar::ObjectReplacementCharacter) {
                    flush();
                    newLine = newLine || pendingLine;
                    pendingLine = false;
                    push(ch == u'\t' ? TRVItemKind::Tab : TRVItemKind::Object, pos, pos + 1, format,
                         formatIndex);
                    ++k;
                    continue;
                }
                if (IsLineBreakChar(ch)) {
                    flush();
                    if (pendingLine) {
                        // Two line breaks in a row: an empty line between them.
                        newLine = true;
                        push(TRVItemKind::Text, lineEnd, lineEnd, lineFormat, lineIndex);
                    }
                    pendingLine = true;
                    lineFormat = format;
                    lineIndex = formatIndex;
                    lineEnd = pos + 1;
                    ++k;
                    continue;
                }
                int stretchEnd = k + 1;
                while (stretchEnd < length && !IsItemBreakChar(text[stretchEnd])) {
                    ++stretchEnd;
                }
                if (runStart >= 0 && runEnd == pos
                    && (formatIndex == lastIndex || format == lastFormat
                        || joinable(runFormat, runIndex, format, formatIndex))) {
                    runEnd = fragmentPos + stretchEnd;
                    lastFormat = format;
                    lastIndex = formatIndex;
                } else {
                    flush();
                    newLine = newLine || pendingLine;
                    pendingLine = false;
                    runStart = pos;
                    runEnd = fragmentPos + stretchEnd;
                    runFormat = format;
                    runIndex = formatIndex;
                    lastFormat = format;
                    lastIndex = formatIndex;
                }
                k = stretchEnd;
            }
        }
        flush();
        if (pendingLine) {
            newLine = true;
            push(TRVItemKind::Text, lineEnd, lineEnd, lineFormat, lineIndex);
        }
        if (cache.Items.size() == firstOfBlock) {
            // An empty paragraph is one empty text run in the block's own format; an empty
            // list paragraph is its marker alone.
            pushWithBlockFormat(TRVItemKind::Text);
        }
        block = block.next();
    }
    cache.Tail.clear();
    cache.Complete = true;
    if (!data.fIsCell) {
        cache.Length = doc->characterCount();
    }
}

// ----- places

namespace {

// The blocks of `doc` from the one holding `from` to the one holding `to`.
QList<QTextBlock> BlocksBetween(QTextDocument *doc, int from, int to)
{
    QList<QTextBlock> blocks;
    const QTextBlock last = doc->findBlock(std::max(from, to));
    for (QTextBlock block = doc->findBlock(std::min(from, to)); block.isValid();
         block = block.next()) {
        blocks.append(block);
        if (block == last) {
            break;
        }
    }
    return blocks;
}

void ClearMarker(QTextBlockFormat &format)
{
    for (int property : {int(RVProp::MarkerListNo), int(RVProp::MarkerLevel),
                         int(RVProp::MarkerStartFrom), int(RVProp::MarkerReset)}) {
        format.clearProperty(property);
    }
}

} // namespace

bool TRVDocument::ApplyListStyle(TRVDocPart part, int from, int to, int listNo, int level,
                                 int startFrom, bool useStartFrom)
{
    QTextDocument *doc = TextDocument(part);
    if (!doc || listNo < 0 || listNo >= fStyle.ListStyles.size()) {
        return false;
    }
    const QList<QTextBlock> blocks = BlocksBetween(doc, from, to);
    if (blocks.isEmpty()) {
        return false;
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    QTextList *list = nullptr;
    const QTextBlock before = blocks.first().previous();
    if (!useStartFrom && before.isValid() && before.textList()) {
        const QTextBlockFormat f = before.blockFormat();
        if (f.intProperty(RVProp::MarkerListNo) == listNo
            && f.intProperty(RVProp::MarkerLevel) == level) {
            list = before.textList();
        }
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QTextBlock &block = blocks.at(i);
        if (QTextList *old = block.textList()) {
            old->remove(block);
        }
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        const bool restart = i == 0 && useStartFrom;
        format.setProperty(RVProp::MarkerListNo, listNo);
        format.setProperty(RVProp::MarkerLevel, level);
        format.setProperty(RVProp::MarkerStartFrom, restart ? startFrom : 1);
        format.setProperty(RVProp::MarkerReset, restart);
        format.setIndent(0);
        cursor.setBlockFormat(format);
        if (list) {
            list->add(block);
            continue;
        }
        list = cursor.createList(ListFormatOf(fStyle, listNo, level));
    }
    cursor.endEditBlock();
    return true;
}

void TRVDocument::RemoveLists(TRVDocPart part, int from, int to)
{
    QTextDocument *doc = TextDocument(part);
    if (!doc) {
        return;
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const QTextBlock &block : BlocksBetween(doc, from, to)) {
        QTextList *list = block.textList();
        if (!list) {
            continue;
        }
        list->remove(block);
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        ClearMarker(format);
        format.setIndent(0);
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

bool TRVDocument::IsListStyleUsed(int listNo) const
{
    for (QTextDocument *doc : fParts) {
        if (!doc) {
            continue;
        }
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (block.textList()
                && block.blockFormat().intProperty(RVProp::MarkerListNo) == listNo) {
                return true;
            }
        }
    }
    return false;
}

TRVLocation TRVDocument::Locate(TRVDocPart part, int position)
{
    TRVLocation location;
    TRVData data = Part(part);
    for (int depth = 0; depth < 64; ++depth) {
        const TRVItemPos pos = data.PositionToItem(position);
        location.Data = data;
        location.Pos = pos;
        if (pos.ItemNo < 0 || data.GetItemStyle(pos.ItemNo) != rvsTable) {
            break;
        }
        const TRVTable table = data.GetTable(pos.ItemNo);
        QTextTable *qtable = table.TextTable();
        const QTextTableCell cell = RVCellAtPosition(qtable, position);
        if (!cell.isValid()) {
            break;
        }
        if (location.TableItemNo < 0) {
            location.TableItemNo = pos.ItemNo;
            location.Row = cell.row();
            location.Col = cell.column();
        }
        data = table.Cell(cell.row(), cell.column());
    }
    return location;
}

// ----- undo groups

TRVUndoGroup::TRVUndoGroup(TRVDocument &document, TRVDocPart part, int caretPosition)
    : fCursor(document.TextDocument(part))
{
    // Qt's undo restores the position the outermost edit block's cursor had when it began.
    fCursor.setPosition(
        std::clamp(caretPosition, 0, std::max(0, fCursor.document()->characterCount() - 1)));
    fCursor.beginEditBlock();
}

TRVUndoGroup::TRVUndoGroup(const TRVData &data, int itemNo)
    : TRVUndoGroup(*data.Document(), data.Part(),
                   data.ItemPosition(itemNo, data.GetOffsBeforeItem(itemNo)))
{}

TRVUndoGroup::~TRVUndoGroup()
{
    fCursor.endEditBlock();
}

void SetDocumentUndoEnabled(TRVDocument &document, bool enabled)
{
    for (int part = 0; part < rvdpCount; ++part) {
        QTextDocument *doc = document.TextDocument(TRVDocPart(part));
        doc->setUndoRedoEnabled(enabled);
        doc->clearUndoRedoStacks();
    }
}
