#include "platform/richview/model/RVData.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"
#include "platform/richview/model/internal/ItemCache.h"
#include "platform/richview/model/internal/RichViewLog.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <climits>

namespace {

bool IsRule(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

bool IsPhantom(const QTextBlock &block)
{
    return block.length() <= 1 && !block.textList() && !IsRule(block)
           && block.blockFormat().boolProperty(RVProp::Phantom);
}

bool IsCharItem(TRVItemKind kind)
{
    return kind == TRVItemKind::Text || kind == TRVItemKind::Tab || kind == TRVItemKind::Object;
}

// One edit block around an addition or an item's edit: Qt reports the change once, and its
// cursors do not lay out each block they touch to keep their horizontal place.
class TEditBlock
{
public:
    explicit TEditBlock(QTextDocument *doc)
        : fOwn(doc)
        , fCursor(&fOwn)
    {
        fCursor->beginEditBlock();
    }
    // On a cursor the edit uses anyway: a cursor of its own would be one more for Qt to
    // register and move along with every change.
    explicit TEditBlock(QTextCursor &cursor)
        : fCursor(&cursor)
    {
        fCursor->beginEditBlock();
    }
    ~TEditBlock() { fCursor->endEditBlock(); }
    TEditBlock(const TEditBlock &) = delete;
    TEditBlock &operator=(const TEditBlock &) = delete;

private:
    QTextCursor fOwn;
    QTextCursor *fCursor;
};

// The range of an item list inside its QTextDocument.
struct Range
{
    QTextFrame *Container = nullptr;
    int First = 0;
    int Last = 0;
};

} // namespace

// ----- handle basics

bool TRVData::IsValid() const
{
    if (!fDocument) {
        return false;
    }
    if (!fIsCell) {
        return true;
    }
    QTextTable *table = fTable.data();
    return table && fRow >= 0 && fCol >= 0 && fRow < table->rows() && fCol < table->columns();
}

QTextDocument *TRVData::TextDocument() const
{
    return fDocument ? fDocument->TextDocument(fPart) : nullptr;
}

TRVTable TRVData::ParentTable() const
{
    TRVTable table;
    if (fIsCell && fTable) {
        table.fDocument = fDocument;
        table.fPart = fPart;
        table.fTable = fTable;
    }
    return table;
}

bool TRVData::operator==(const TRVData &other) const
{
    return fDocument == other.fDocument && fPart == other.fPart && fIsCell == other.fIsCell
           && fTable == other.fTable && fRow == other.fRow && fCol == other.fCol;
}

TRVItemCache &TRVData::Items() const
{
    return fDocument->Cache(*this);
}

const TRVItemRec *TRVData::Rec(int itemNo) const
{
    if (!IsValid()) {
        return nullptr;
    }
    // The items kept before the last change are valid as they stand: reading one of them
    // needs no rebuild of the rest, so edits made from the end of a document backwards cost
    // one build in all.
    const TRVItemCache &kept = fDocument->Slot(*this);
    if (!kept.Complete && itemNo >= 0 && itemNo < int(kept.Items.size())) {
        return &kept.Items[itemNo];
    }
    const TRVItemCache &cache = Items();
    if (itemNo < 0 || itemNo >= int(cache.Items.size())) {
        return nullptr;
    }
    return &cache.Items[itemNo];
}

void TRVData::Changed(int from, bool fromBlock) const
{
    // A cell's block is not one of the part's: in the part's list the change lies in the table,
    // whose recorded end an addition in its last cell reaches; that table must go too.
    fDocument->ContentsChanged(fPart, std::max(0, from), fromBlock && !fIsCell);
}

QTextFrame *TRVData::Container() const
{
    return fIsCell ? static_cast<QTextFrame *>(fTable.data()) : TextDocument()->rootFrame();
}

void TRVData::NoteNewTables(int from, int to) const
{
    fDocument->NoteNewTables(fPart, Container(), from, to);
}

void TRVData::SetAddParagraphMode(bool allowNewParagraph)
{
    if (IsValid()) {
        fDocument->Slot(*this).AddParagraphMode = allowNewParagraph;
    }
}

// ----- reading items

int TRVData::ItemCount() const
{
    return IsValid() ? int(Items().Items.size()) : 0;
}

int TRVData::GetItemStyle(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return 0;
    }
    switch (rec->Kind) {
    case TRVItemKind::Text:
        return fDocument->TextStyleOfStored(fPart, rec->FormatIndex, rec->Format);
    case TRVItemKind::Tab:
        return rvsTab;
    case TRVItemKind::Object:
        return rec->Format.intProperty(RVProp::ItemStyleNo);
    case TRVItemKind::Marker:
        return rvsListMarker;
    case TRVItemKind::Break:
        return rvsBreak;
    case TRVItemKind::Table:
        return rvsTable;
    }
    return 0;
}

int TRVData::GetItemPara(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return 0;
    }
    if (rec->Kind == TRVItemKind::Table) {
        const int paraNo = rec->Table->format().intProperty(RVProp::TableParaNo);
        return paraNo >= 0 && paraNo < fDocument->Style().ParaStyles.size() ? paraNo : 0;
    }
    const QTextBlock block = TextDocument()->findBlock(rec->BlockPos);
    return fDocument->ParaStyleOfStored(fPart, block.blockFormatIndex(), block.blockFormat());
}

QString TRVData::GetItemText(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return QString();
    }
    if (rec->Kind == TRVItemKind::Text) {
        if (rec->End == rec->Start) {
            return QString();
        }
        const QTextBlock block = TextDocument()->findBlock(rec->BlockPos);
        return block.text().mid(rec->Start - rec->BlockPos, rec->End - rec->Start);
    }
    if (rec->Kind == TRVItemKind::Object) {
        return rec->Format.stringProperty(RVProp::ItemText);
    }
    return QString();
}

int TRVData::GetItemTextStyle(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec || rec->Kind == TRVItemKind::Table) {
        return 0;
    }
    return fDocument->TextStyleOfStored(fPart, rec->FormatIndex, rec->Format);
}

QString TRVData::GetItemTag(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return QString();
    }
    switch (rec->Kind) {
    case TRVItemKind::Marker:
        return TextDocument()
            ->findBlock(rec->BlockPos)
            .blockFormat()
            .stringProperty(RVProp::MarkerTag);
    case TRVItemKind::Break:
        return TextDocument()
            ->findBlock(rec->BlockPos)
            .blockFormat()
            .stringProperty(RVProp::BreakTag);
    case TRVItemKind::Table:
        return rec->Table->format().stringProperty(RVProp::TableTag);
    default:
        return rec->Format.stringProperty(RVProp::Tag);
    }
}

bool TRVData::IsParaStart(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    return rec && rec->ParaStart;
}

bool TRVData::IsFromNewLine(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    return rec && rec->NewLine;
}

int TRVData::GetFirstParaItem(int itemNo) const
{
    if (!Rec(itemNo)) {
        return -1;
    }
    const auto &items = Items().Items;
    while (itemNo > 0 && !items[itemNo].ParaStart) {
        --itemNo;
    }
    return itemNo;
}

int TRVData::GetLastParaItem(int itemNo) const
{
    if (!Rec(itemNo)) {
        return -1;
    }
    const auto &items = Items().Items;
    while (itemNo + 1 < int(items.size()) && !items[itemNo + 1].ParaStart) {
        ++itemNo;
    }
    return itemNo;
}

bool TRVData::PageBreakBefore(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec || !rec->ParaStart) {
        return false;
    }
    if (rec->Kind == TRVItemKind::Table) {
        return rec->Table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    }
    return TextDocument()->findBlock(rec->BlockPos).blockFormat().pageBreakPolicy()
           & QTextFormat::PageBreak_AlwaysBefore;
}

bool TRVData::IsItemHidden(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return false;
    }
    switch (rec->Kind) {
    case TRVItemKind::Marker:
        return TextDocument()
            ->findBlock(rec->BlockPos)
            .blockFormat()
            .boolProperty(RVProp::MarkerHidden);
    case TRVItemKind::Break:
        return false;
    case TRVItemKind::Table:
        return rec->Table->format().boolProperty(RVProp::TableHidden);
    default:
        return rec->Format.boolProperty(RVProp::Hidden);
    }
}

namespace {

void ReadMarker(const QTextBlock &block, TRVMarkerItemInfo &marker)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextListFormat listFormat
        = block.textList() ? block.textList()->format() : QTextListFormat();
    marker.ListNo = format.hasProperty(RVProp::MarkerListNo)
                        ? format.intProperty(RVProp::MarkerListNo)
                        : listFormat.intProperty(RVProp::MarkerListNo);
    marker.Level = format.hasProperty(RVProp::MarkerLevel) ? format.intProperty(RVProp::MarkerLevel)
                                                           : std::max(0, listFormat.indent() - 1);
    marker.StartFrom = format.hasProperty(RVProp::MarkerStartFrom)
                           ? format.intProperty(RVProp::MarkerStartFrom)
                           : 1;
    marker.Reset = format.boolProperty(RVProp::MarkerReset);
    marker.Tag = format.stringProperty(RVProp::MarkerTag);
    marker.Hidden = format.boolProperty(RVProp::MarkerHidden);
    marker.LouisTable.Init(format.stringProperty(RVProp::MarkerLouisTable),
                           format.stringProperty(RVProp::MarkerBeginSymbol),
                           format.stringProperty(RVProp::MarkerEndSymbol));
}

void WriteMarker(QTextBlockFormat &format, const TRVMarkerItemInfo &marker)
{
    format.setProperty(RVProp::MarkerListNo, marker.ListNo);
    format.setProperty(RVProp::MarkerLevel, marker.Level);
    format.setProperty(RVProp::MarkerStartFrom, marker.StartFrom);
    format.setProperty(RVProp::MarkerReset, marker.Reset);
    SetOrClear(format, RVProp::MarkerTag, marker.Tag);
    if (marker.Hidden) {
        format.setProperty(RVProp::MarkerHidden, true);
    } else {
        format.clearProperty(RVProp::MarkerHidden);
    }
    SetOrClear(format, RVProp::MarkerLouisTable, marker.LouisTable.FileName);
    SetOrClear(format, RVProp::MarkerBeginSymbol, marker.LouisTable.BeginSymbol);
    SetOrClear(format, RVProp::MarkerEndSymbol, marker.LouisTable.EndSymbol);
}

void ReadBreak(const QTextBlock &block, TRVBreakItemInfo &item)
{
    const QTextBlockFormat format = block.blockFormat();
    item.Tag = format.stringProperty(RVProp::BreakTag);
    if (format.hasProperty(RVProp::BreakColor)) {
        item.Color = format.property(RVProp::BreakColor).value<QColor>();
    }
    item.LineWidth
        = format.hasProperty(RVProp::BreakWidth) ? format.intProperty(RVProp::BreakWidth) : 1;
    item.Style = TRVBreakStyle(format.intProperty(RVProp::BreakStyle));
    item.WidthIndex = format.hasProperty(RVProp::BreakWidthIndex)
                          ? format.intProperty(RVProp::BreakWidthIndex)
                          : -1;
}

void WriteBreak(QTextBlockFormat &format, const TRVBreakItemInfo &item)
{
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                       QTextLength(QTextLength::PercentageLength, 100));
    SetOrClear(format, RVProp::BreakTag, item.Tag);
    if (item.Color.isValid()) {
        format.setProperty(RVProp::BreakColor, item.Color);
    } else {
        format.clearProperty(RVProp::BreakColor);
    }
    format.setProperty(RVProp::BreakWidth, item.LineWidth);
    SetOrClear(format, RVProp::BreakStyle, int(item.Style));
    if (item.WidthIndex < 0) {
        format.clearProperty(RVProp::BreakWidthIndex);
    } else {
        format.setProperty(RVProp::BreakWidthIndex, item.WidthIndex);
    }
}

} // namespace

std::unique_ptr<TCustomRVItemInfo> TRVData::GetItem(int itemNo) const
{
    return ItemInfo(itemNo, true);
}

std::unique_ptr<TCustomRVItemInfo> TRVData::ItemInfo(int itemNo, bool withText) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return nullptr;
    }
    const int styleNo = GetItemStyle(itemNo);
    switch (rec->Kind) {
    case TRVItemKind::Marker: {
        auto marker = std::make_unique<TRVMarkerItemInfo>();
        ReadMarker(TextDocument()->findBlock(rec->BlockPos), *marker);
        marker->TextStyleNo = GetItemTextStyle(itemNo);
        marker->DisplayString = GetMarkerText(itemNo);
        return marker;
    }
    case TRVItemKind::Break: {
        auto item = std::make_unique<TRVBreakItemInfo>();
        ReadBreak(TextDocument()->findBlock(rec->BlockPos), *item);
        return item;
    }
    case TRVItemKind::Table: {
        auto item = std::make_unique<TRVTableItemInfo>();
        item->Tag = GetItemTag(itemNo);
        item->Hidden = IsItemHidden(itemNo);
        return item;
    }
    default:
        break;
    }
    auto item = CreateItemInfo(styleNo, rec->Format);
    item->TextStyleNo = GetItemTextStyle(itemNo);
    if (withText && rec->Kind == TRVItemKind::Text) {
        item->ItemText = GetItemText(itemNo);
    }
    if (auto *field = dynamic_cast<TTVBPageNumberItemInfo *>(item.get())) {
        field->OnTranslatePageNumber = fDocument->OnTranslatePageNumber;
        if (auto *count = dynamic_cast<TTVBPageCountItemInfo *>(field)) {
            count->OnTranslatePageCount = fDocument->OnTranslatePageCount;
        }
    }
    return item;
}

int TRVData::GetSeqNumber(int itemNo) const
{
    if (GetItemStyle(itemNo) != rvsSequence) {
        return 0;
    }
    const auto item = GetItem(itemNo);
    const auto *seq = dynamic_cast<const TRVSeqItemInfo *>(item.get());
    const int position = ItemPosition(itemNo, 0);
    if (!seq || position < 0) {
        return 0;
    }
    return SequenceNumberAt(TextDocument(), position, seq->SeqName);
}

QString TRVData::GetMarkerText(int itemNo, bool translated) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec || rec->Kind != TRVItemKind::Marker) {
        return QString();
    }
    TRVItemCache &cache = Items();
    if (!cache.MarkersNumbered) {
        // Number every marker of the list in order: a level counts on from its last number,
        // starts at the level's StartFrom, or at the marker's own StartFrom when it resets;
        // a marker ends the numbering of the deeper levels.
        cache.MarkerTexts.clear();
        QHash<int, QList<int>> counters; // list style -> number per level (0: none yet)
        const TRVStyle &style = fDocument->Style();
        QTextDocument *doc = TextDocument();
        for (std::size_t i = 0; i < cache.Items.size(); ++i) {
            if (cache.Items[i].Kind != TRVItemKind::Marker) {
                continue;
            }
            const QTextBlock block = doc->findBlock(cache.Items[i].BlockPos);
            TRVMarkerItemInfo marker;
            ReadMarker(block, marker);
            if (marker.ListNo < 0 || marker.ListNo >= style.ListStyles.size()
                || style.ListStyles.at(marker.ListNo).Levels.isEmpty()) {
                cache.MarkerTexts[int(i)]
                    = block.textList() ? block.textList()->itemText(block) : QString();
                continue;
            }
            const TRVListInfo &list = style.ListStyles.at(marker.ListNo);
            const int level = std::clamp(marker.Level, 0, int(list.Levels.size()) - 1);
            QList<int> &numbers = counters[marker.ListNo];
            numbers.resize(list.Levels.size(), 0);
            bool unset = numbers[level] == 0;
            if (marker.Reset) {
                numbers[level] = marker.StartFrom;
            } else if (unset) {
                numbers[level] = list.Levels.at(level).StartFrom;
            } else {
                ++numbers[level];
            }
            if (numbers[level] == 0) {
                numbers[level] = -0x7fffffff; // a real 0 must not read as "none yet"
            }
            for (int deeper = level + 1; deeper < numbers.size(); ++deeper) {
                numbers[deeper] = 0;
            }
            const TRVListLevel &lvl = list.Levels.at(level);
            QString text = lvl.FormatString;
            if (lvl.IsNumbered()) {
                for (int n = 0; n <= level; ++n) {
                    int number = numbers[n] == 0 ? list.Levels.at(n).StartFrom : numbers[n];
                    if (number == -0x7fffffff) {
                        number = 0;
                    }
                    const TRVListType type = list.Levels.at(n).IsNumbered()
                                                 ? list.Levels.at(n).ListType
                                                 : rvlstDecimal;
                    text.replace(QStringLiteral("%%1:s").arg(n), FormatNumber(number, type));
                }
            }
            cache.MarkerTexts[int(i)] = text;
        }
        cache.MarkersNumbered = true;
    }
    const auto found = cache.MarkerTexts.find(itemNo);
    QString text = found != cache.MarkerTexts.end() ? found->second : QString();
    if (translated && fDocument->OnTranslateMarkerText) {
        TRVMarkerItemInfo marker;
        ReadMarker(TextDocument()->findBlock(rec->BlockPos), marker);
        text = fDocument->OnTranslateMarkerText(text, marker.LouisTable.FileName);
    }
    return text;
}

TRVTable TRVData::GetTable(int itemNo) const
{
    TRVTable table;
    const TRVItemRec *rec = Rec(itemNo);
    if (rec && rec->Kind == TRVItemKind::Table) {
        table.fDocument = fDocument;
        table.fPart = fPart;
        table.fTable = rec->Table;
    }
    return table;
}

// ----- checkpoints

std::optional<TRVCheckpointInfo> TRVData::GetItemCheckpoint(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return std::nullopt;
    }
    QString name;
    QString tag;
    if (IsCharItem(rec->Kind)) {
        const QStringList names = rec->Format.anchorNames();
        if (!names.isEmpty()) {
            name = names.first();
            tag = rec->Format.stringProperty(RVProp::CheckpointTag);
        }
    } else if (rec->Kind == TRVItemKind::Table) {
        name = rec->Table->format().stringProperty(RVProp::TableCheckpointName);
        tag = rec->Table->format().stringProperty(RVProp::TableCheckpointTag);
    } else {
        const QTextBlockFormat format = TextDocument()->findBlock(rec->BlockPos).blockFormat();
        const bool marker = rec->Kind == TRVItemKind::Marker;
        name = format.stringProperty(marker ? RVProp::MarkerCheckpointName
                                            : RVProp::BreakCheckpointName);
        tag = format.stringProperty(marker ? RVProp::MarkerCheckpointTag
                                           : RVProp::BreakCheckpointTag);
    }
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return TRVCheckpointInfo{name, tag};
}

int TRVData::FindCheckpointByName(const QString &name) const
{
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        const auto checkpoint = GetItemCheckpoint(i);
        if (checkpoint && checkpoint->Name == name) {
            return i;
        }
    }
    return -1;
}

QList<TRVCheckpointEntry> TRVData::GetCheckpoints() const
{
    QList<TRVCheckpointEntry> result;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        if (const auto checkpoint = GetItemCheckpoint(i)) {
            result.append({i, *checkpoint});
        }
    }
    return result;
}

namespace {

// Rewrites the character format that carries a char item's checkpoint: its first character,
// or for an empty run the block's own format (or the line break before it).
template <typename Edit>
void EditFirstCharFormat(QTextDocument *doc, const TRVItemRec &rec, Edit edit)
{
    QTextCursor cursor(doc);
    if (rec.End > rec.Start) {
        cursor.setPosition(rec.Start);
        cursor.setPosition(rec.Start + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        edit(format);
        cursor.setCharFormat(format);
    } else if (rec.Start == rec.BlockPos) {
        cursor.setPosition(rec.Start);
        QTextCharFormat format = cursor.blockCharFormat();
        edit(format);
        SetBlockCharFormat(cursor, format);
    } else {
        cursor.setPosition(rec.Start - 1);
        cursor.setPosition(rec.Start, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        edit(format);
        cursor.setCharFormat(format);
    }
}

template <typename Edit> void EditBlockFormat(QTextDocument *doc, int blockPos, Edit edit)
{
    QTextCursor cursor(doc);
    cursor.setPosition(blockPos);
    QTextBlockFormat format = cursor.blockFormat();
    edit(format);
    cursor.setBlockFormat(format);
}

} // namespace

bool TRVData::SetItemCheckpoint(int itemNo, const TRVCheckpointInfo &checkpoint)
{
    TRVOwnEdit own(fDocument);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec || checkpoint.Name.isEmpty()) {
        return false;
    }
    const TRVItemRec copy = *rec;
    const TEditBlock block(TextDocument());
    if (IsCharItem(copy.Kind)) {
        EditFirstCharFormat(TextDocument(), copy, [&](QTextCharFormat &format) {
            SetCheckpointName(format, checkpoint.Name);
            SetOrClear(format, RVProp::CheckpointTag, checkpoint.Tag);
        });
    } else if (copy.Kind == TRVItemKind::Table) {
        EditTableFormat(copy.Table, [&](QTextTableFormat &format) {
            format.setProperty(RVProp::TableCheckpointName, checkpoint.Name);
            SetOrClear(format, RVProp::TableCheckpointTag, checkpoint.Tag);
        });
    } else {
        const bool marker = copy.Kind == TRVItemKind::Marker;
        EditBlockFormat(TextDocument(), copy.BlockPos, [&](QTextBlockFormat &format) {
            format.setProperty(marker ? RVProp::MarkerCheckpointName : RVProp::BreakCheckpointName,
                               checkpoint.Name);
            SetOrClear(format, marker ? RVProp::MarkerCheckpointTag : RVProp::BreakCheckpointTag,
                       checkpoint.Tag);
        });
    }
    Changed(copy.Start - 1);
    return true;
}

bool TRVData::RemoveItemCheckpoint(int itemNo)
{
    TRVOwnEdit own(fDocument);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return false;
    }
    const TRVItemRec copy = *rec;
    const TEditBlock block(TextDocument());
    if (IsCharItem(copy.Kind)) {
        EditFirstCharFormat(TextDocument(), copy,
                            [](QTextCharFormat &format) { ClearCheckpoint(format); });
    } else if (copy.Kind == TRVItemKind::Table) {
        EditTableFormat(copy.Table, [](QTextTableFormat &format) {
            format.clearProperty(RVProp::TableCheckpointName);
            format.clearProperty(RVProp::TableCheckpointTag);
        });
    } else {
        EditBlockFormat(TextDocument(), copy.BlockPos, [](QTextBlockFormat &format) {
            for (int id : {int(RVProp::MarkerCheckpointName), int(RVProp::MarkerCheckpointTag),
                           int(RVProp::BreakCheckpointName), int(RVProp::BreakCheckpointTag)}) {
                format.clearProperty(id);
            }
        });
    }
    Changed(copy.Start - 1);
    return true;
}

// ----- offsets and positions

int TRVData::GetOffsBeforeItem(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    return rec && rec->Kind == TRVItemKind::Text ? 1 : 0;
}

int TRVData::GetOffsAfterItem(int itemNo) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return 1;
    }
    return rec->Kind == TRVItemKind::Text ? rec->End - rec->Start + 1 : 1;
}

int TRVData::ItemPosition(int itemNo, int offset) const
{
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return -1;
    }
    switch (rec->Kind) {
    case TRVItemKind::Text:
        return std::clamp(rec->Start + offset - 1, rec->Start, rec->End);
    case TRVItemKind::Marker:
    case TRVItemKind::Break:
        return rec->Start;
    default:
        return offset <= 0 ? rec->Start : rec->End;
    }
}

TRVItemPos TRVData::PositionToItem(int position) const
{
    if (!IsValid()) {
        return {};
    }
    const auto &items = Items().Items;
    if (items.empty()) {
        return {};
    }
    auto covers = [position](const TRVItemRec &rec) {
        return rec.Start <= position && position <= rec.End;
    };
    // The last item starting at or before the position, then back over the ones that
    // still reach it (the earliest wins), skipping a marker when a run follows it.
    auto it = std::upper_bound(items.begin(), items.end(), position,
                               [](int pos, const TRVItemRec &rec) { return pos < rec.Start; });
    if (it == items.begin()) {
        return {};
    }
    int found = -1;
    for (int i = int(it - items.begin()) - 1; i >= 0; --i) {
        const TRVItemRec &rec = items[i];
        if (covers(rec)) {
            if (rec.Kind != TRVItemKind::Marker || found < 0) {
                found = i;
            }
            if (rec.Kind == TRVItemKind::Marker && found != i) {
                continue;
            }
        } else if (rec.End < position) {
            break;
        }
    }
    if (found < 0) {
        return {};
    }
    const TRVItemRec &rec = items[found];
    switch (rec.Kind) {
    case TRVItemKind::Text:
        return {found, position - rec.Start + 1};
    case TRVItemKind::Marker:
    case TRVItemKind::Break:
        return {found, 0};
    default:
        return {found, position >= rec.End ? 1 : 0};
    }
}

int TRVData::GetItemPageNo(int itemNo, int offset) const
{
    IRVPaginator *paginator = fDocument ? fDocument->Paginator() : nullptr;
    const int position = ItemPosition(itemNo, offset);
    if (!paginator || fPart != rvdpBody || position < 0) {
        return 1;
    }
    return paginator->PageOfPosition(position);
}

// ----- edits of single items

bool TRVData::SetItem(int itemNo, const TCustomRVItemInfo &item)
{
    // Only the item's own paragraph changes (a table: the table).
    TRVOwnEdit own(fDocument, true);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return false;
    }
    const TRVItemRec copy = *rec;
    const int styleNo = GetItemStyle(itemNo);
    QTextDocument *doc = TextDocument();
    QTextCursor cursor(doc);
    const TEditBlock block(cursor);
    if (copy.Kind == TRVItemKind::Marker) {
        auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(&item);
        if (!marker) {
            return false;
        }
        EditBlockFormat(doc, copy.BlockPos,
                        [&](QTextBlockFormat &format) { WriteMarker(format, *marker); });
    } else if (copy.Kind == TRVItemKind::Break) {
        auto *rule = dynamic_cast<const TRVBreakItemInfo *>(&item);
        if (!rule) {
            return false;
        }
        EditBlockFormat(doc, copy.BlockPos,
                        [&](QTextBlockFormat &format) { WriteBreak(format, *rule); });
    } else if (copy.Kind == TRVItemKind::Table) {
        if (item.StyleNo != rvsTable) {
            return false;
        }
        EditTableFormat(copy.Table, [&](QTextTableFormat &format) {
            SetOrClear(format, RVProp::TableTag, item.Tag);
            format.setProperty(RVProp::TableHidden, item.Hidden);
        });
    } else {
        const bool text = copy.Kind == TRVItemKind::Text;
        if (text ? item.StyleNo < 0 : item.StyleNo != styleNo) {
            return false;
        }
        QTextCharFormat format = fDocument->TextStyleFormat(text ? item.StyleNo : item.TextStyleNo);
        item.WriteFormat(format);
        QTextCharFormat first = format;
        if (HasCheckpoint(copy.Format)) {
            SetCheckpointName(first, copy.Format.anchorNames().value(0));
            SetOrClear(first, RVProp::CheckpointTag,
                       copy.Format.stringProperty(RVProp::CheckpointTag));
        }
        if (copy.End == copy.Start) {
            EditFirstCharFormat(doc, copy, [&](QTextCharFormat &f) { f = first; });
        } else if (first == format) {
            cursor.setPosition(copy.Start);
            cursor.setPosition(copy.End, QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        } else {
            cursor.setPosition(copy.Start);
            cursor.setPosition(copy.Start + 1, QTextCursor::KeepAnchor);
            cursor.setCharFormat(first);
            if (copy.End > copy.Start + 1) {
                cursor.setPosition(copy.Start + 1);
                cursor.setPosition(copy.End, QTextCursor::KeepAnchor);
                cursor.setCharFormat(format);
            }
        }
        // A format change that leaves the run apart from its neighbours keeps the items.
        if (text && fDocument->RunFormatChanged(*this, itemNo, first, format)) {
            return true;
        }
    }
    Changed(copy.Start, true);
    return true;
}

bool TRVData::SetItemTag(int itemNo, const QString &tag)
{
    // A format edit: the text stays as it is.
    auto item = ItemInfo(itemNo, false);
    if (!item) {
        return false;
    }
    item->Tag = tag;
    return SetItem(itemNo, *item);
}

bool TRVData::SetItemHidden(int itemNo, bool hidden)
{
    // A format edit: the text stays as it is.
    auto item = ItemInfo(itemNo, false);
    if (!item) {
        return false;
    }
    item->Hidden = hidden;
    return SetItem(itemNo, *item);
}

bool TRVData::SetItemText(int itemNo, const QString &text)
{
    TRVOwnEdit own(fDocument);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec || rec->Kind != TRVItemKind::Text) {
        return false;
    }
    const TRVItemRec copy = *rec;
    QString clean = text;
    clean.remove(QChar::ObjectReplacementCharacter);
    clean.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t\\x{2028}\\x{2029}]")),
                  QStringLiteral(" "));
    QTextCharFormat format = copy.Format;
    const bool checkpoint = HasCheckpoint(format);
    const QStringList names = format.anchorNames();
    const QString cpTag = format.stringProperty(RVProp::CheckpointTag);
    ClearCheckpoint(format);
    QTextCursor cursor(TextDocument());
    cursor.setPosition(copy.Start);
    cursor.setPosition(copy.End, QTextCursor::KeepAnchor);
    cursor.insertText(clean, format);
    Changed(copy.Start - 1);
    if (checkpoint && !clean.isEmpty()) {
        SetItemCheckpoint(itemNo, {names.first(), cpTag});
    }
    return true;
}

bool TRVData::SetItemSameAsPrev(int itemNo, bool sameAsPrev)
{
    TRVOwnEdit own(fDocument);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return false;
    }
    const TRVItemRec copy = *rec;
    QTextDocument *doc = TextDocument();
    QTextCursor cursor(doc);
    if (sameAsPrev) {
        if (!copy.ParaStart) {
            return true;
        }
        const TRVItemRec *prev = Rec(itemNo - 1);
        if (!prev || copy.Kind == TRVItemKind::Marker || copy.Kind == TRVItemKind::Table
            || copy.Kind == TRVItemKind::Break || prev->Kind == TRVItemKind::Table
            || prev->Kind == TRVItemKind::Break) {
            return false;
        }
        // Remove the paragraph end between the two blocks; the joined paragraph keeps the
        // earlier one's style.
        const QTextBlock block = doc->findBlock(copy.BlockPos);
        const QTextBlock before = block.previous();
        if (!before.isValid() || before.position() != prev->BlockPos) {
            return false;
        }
        cursor.setPosition(block.position() - 1);
        cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        Changed(before.position());
        return true;
    }
    if (copy.ParaStart) {
        return true;
    }
    QTextBlockFormat format = doc->findBlock(copy.BlockPos).blockFormat();
    format.setObjectIndex(-1);
    format.clearProperty(QTextFormat::ObjectIndex);
    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    for (int id = RVProp::MarkerListNo; id <= RVProp::MarkerEndSymbol; ++id) {
        format.clearProperty(id);
    }
    if (copy.NewLine && copy.Start > copy.BlockPos
        && doc->characterAt(copy.Start - 1) == QChar::LineSeparator) {
        cursor.setPosition(copy.Start - 1);
        cursor.setPosition(copy.Start, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        cursor.setPosition(copy.Start);
    }
    cursor.insertBlock(format, copy.Format);
    Changed(copy.BlockPos);
    return true;
}

bool TRVData::SetPageBreakBefore(int itemNo, bool pageBreak)
{
    TRVOwnEdit own(fDocument);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec || !rec->ParaStart) {
        return false;
    }
    const TRVItemRec copy = *rec;
    const TEditBlock block(TextDocument());
    const auto policy
        = pageBreak ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto;
    if (copy.Kind == TRVItemKind::Table) {
        EditTableFormat(copy.Table,
                        [&](QTextTableFormat &format) { format.setPageBreakPolicy(policy); });
    } else {
        EditBlockFormat(TextDocument(), copy.BlockPos,
                        [&](QTextBlockFormat &format) { format.setPageBreakPolicy(policy); });
    }
    Changed(copy.Start - 1);
    return true;
}

bool TRVData::SetItemPara(int itemNo, int paraNo)
{
    TRVOwnEdit own(fDocument);
    const TRVItemRec *rec = Rec(itemNo);
    if (!rec) {
        return false;
    }
    const TRVItemRec copy = *rec;
    const TEditBlock block(TextDocument());
    const TParaInfo &para = fDocument->Style().ParaStyle(paraNo);
    if (paraNo < 0 || paraNo >= fDocument->Style().ParaStyles.size()) {
        paraNo = 0;
    }
    if (copy.Kind == TRVItemKind::Table) {
        EditTableFormat(copy.Table, [&](QTextTableFormat &format) {
            format.setProperty(RVProp::TableParaNo, paraNo);
        });
    } else {
        EditBlockFormat(TextDocument(), copy.BlockPos,
                        [&](QTextBlockFormat &format) { WriteParaInfo(format, para, paraNo); });
    }
    Changed(copy.Start - 1);
    return true;
}

// ----- adding

QTextCursor TRVData::EndCursor() const
{
    QTextCursor cursor(TextDocument());
    MoveToEnd(cursor);
    return cursor;
}

void TRVData::MoveToEnd(QTextCursor &cursor) const
{
    // A move to the end would look at the last block's layout and text direction first.
    cursor.setPosition(fIsCell ? fTable->cellAt(fRow, fCol).lastPosition()
                               : TextDocument()->characterCount() - 1);
}

void TRVData::PrepareAppend(QTextCursor &cursor, int paraNo, bool newParagraph,
                            const QTextCharFormat &format, int *changedFrom, bool *newBlock)
{
    const QTextBlock last = cursor.block();
    if (newBlock) {
        *newBlock = false;
    }
    if (IsPhantom(last)) {
        if (changedFrom) {
            *changedFrom = last.position();
        }
        cursor.setBlockFormat(fDocument->ParaStyleFormat(paraNo >= 0 ? paraNo : 0));
        SetBlockCharFormat(cursor, format);
        cursor.setCharFormat(format);
        return;
    }
    const bool afterRule = IsRule(last);
    const bool addParagraph
        = newParagraph || afterRule || (paraNo >= 0 && fDocument->Slot(*this).AddParagraphMode);
    if (!addParagraph) {
        if (changedFrom) {
            *changedFrom = last.position();
        }
        if (paraNo >= 0) {
            cursor.insertText(QString(QChar::LineSeparator), format);
        }
        return;
    }
    // The new paragraph starts just after the separator inserted at the end.
    const int at = cursor.position();
    cursor.insertBlock(fDocument->ParaStyleFormat(paraNo >= 0 ? paraNo : 0), format);
    if (changedFrom) {
        *changedFrom = at + 1;
    }
    if (newBlock) {
        *newBlock = true;
    }
}

void TRVData::Clear()
{
    TRVOwnEdit own(fDocument);
    if (!IsValid()) {
        return;
    }
    QTextDocument *doc = TextDocument();
    QTextCursor cursor(doc);
    int from = 0;
    if (fIsCell) {
        // In an edit block the cursor lays out none of the blocks it is put in.
        cursor.beginEditBlock();
        const QTextTableCell cell = fTable->cellAt(fRow, fCol);
        from = cell.firstPosition();
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        // Clearing the part renumbers its formats.
        doc->clear();
        fDocument->fAddedFormats[fPart].clear();
        cursor = QTextCursor(doc);
    }
    QTextBlockFormat format = fDocument->ParaStyleFormat(0);
    format.setProperty(RVProp::Phantom, true);
    cursor.setBlockFormat(format);
    SetBlockCharFormat(cursor, fDocument->TextStyleFormat(0));
    if (fIsCell) {
        cursor.endEditBlock();
    }
    Changed(from);
}

namespace {

// The text split into paragraphs at CR LF, CR, LF and U+2029.
QStringList SplitParagraphs(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n|\\x{2029}"));
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar ch) {
        return ch == u'\r' || ch == u'\n' || ch == QChar::ParagraphSeparator
               || ch == QChar::ObjectReplacementCharacter;
    });
    if (plain) {
        return {text};
    }
    QString clean = text;
    clean.remove(QChar::ObjectReplacementCharacter);
    return clean.split(breaks);
}

} // namespace

namespace {

// Writes the item's own data into a style's format. A run without data of its own keeps the
// style's format as it is, shared: Qt then finds it among its formats without hashing a copy.
void WriteItemData(const TCustomRVItemInfo &item, QTextCharFormat &format)
{
    QTextCharFormat data;
    item.WriteFormat(data);
    if (data.propertyCount() > 0) {
        item.WriteFormat(format);
    }
}

void InsertRuns(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    // Tabs are items of their own, but they keep the run's format; so one insert does it.
    if (!text.isEmpty()) {
        cursor.insertText(text, format);
    }
}

} // namespace

void TRVData::AddText(const QString &text, int styleNo, int paraNo)
{
    TTVBTextItemInfo item(styleNo);
    item.ItemText = text;
    AddItem(item, paraNo);
}

void TRVData::AddTab(int textStyleNo, int paraNo)
{
    TRVTabItemInfo tab;
    tab.TextStyleNo = textStyleNo;
    AddItem(tab, paraNo);
}

namespace {

// Qt marks every block of a list again for each block the list gains, so a list built up to n
// blocks costs n * n steps. A bullet shows the same in any list of its format: a bullet
// level's list takes this many blocks, and the next bullet starts another list, which keeps a
// document whose bullets all continue one list linear. Numbers need their list.
constexpr int kBulletsPerList = 64;

bool IsBulletLevel(const TRVStyle &style, int listNo, int level)
{
    if (listNo < 0 || listNo >= style.ListStyles.size()) {
        return true;
    }
    const QList<TRVListLevel> &levels = style.ListStyles.at(listNo).Levels;
    return levels.isEmpty()
           || !levels.at(std::clamp(level, 0, int(levels.size()) - 1)).IsNumbered();
}

// Puts the cursor's block into a list for the marker: the list of the nearest block before it
// with the same list style and level unless the marker restarts the numbering.
void AttachToList(QTextCursor &cursor, const TRVMarkerItemInfo &marker, const TRVStyle &style,
                  int rangeFirst)
{
    QTextBlock block = cursor.block();
    const int largest
        = IsBulletLevel(style, marker.ListNo, marker.Level) ? kBulletsPerList : INT_MAX;
    if (!marker.Reset) {
        QTextBlock prev = block.previous();
        for (int steps = 0; prev.isValid() && prev.position() >= rangeFirst && steps < 200;
             ++steps, prev = prev.previous()) {
            QTextList *list = prev.textList();
            if (!list) {
                continue;
            }
            const QTextBlockFormat f = prev.blockFormat();
            if (f.intProperty(RVProp::MarkerListNo) == marker.ListNo
                && f.intProperty(RVProp::MarkerLevel) == marker.Level) {
                if (list->count() < largest) {
                    list->add(block);
                    return;
                }
                break;
            }
        }
    }
    cursor.createList(ListFormatOf(style, marker.ListNo, marker.Level));
}

} // namespace

void TRVData::AddItem(const TCustomRVItemInfo &item, int paraNo)
{
    // An addition at the end changes nothing before the last paragraph, and that one only
    // when it goes on in it: the items before stay, so building a list item by item reads
    // each paragraph about once.
    TRVOwnEdit own(fDocument, true);
    if (!IsValid()) {
        return;
    }
    if (item.StyleNo == rvsTable) {
        qCWarning(lcRichView) << "AddItem cannot add a table; use AddTable";
        return;
    }
    // One cursor at the end does every step; it stays at the end as text goes in. Moved
    // inside the edit block, it does not look at the last paragraph's layout.
    QTextCursor cursor(TextDocument());
    const TEditBlock block(cursor);
    MoveToEnd(cursor);
    int from = -1; // set by the first step that changes the part
    if (item.StyleNo == rvsListMarker || item.StyleNo == rvsBreak) {
        PrepareAppend(cursor, paraNo, true, fDocument->TextStyleFormat(item.TextStyleNo), &from);
        QTextBlockFormat format = cursor.blockFormat();
        if (auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(&item)) {
            WriteMarker(format, *marker);
            cursor.setBlockFormat(format);
            const int rangeFirst = fIsCell ? fTable->cellAt(fRow, fCol).firstPosition() : 0;
            AttachToList(cursor, *marker, fDocument->Style(), rangeFirst);
        } else if (auto *rule = dynamic_cast<const TRVBreakItemInfo *>(&item)) {
            WriteBreak(format, *rule);
            cursor.setBlockFormat(format);
        }
        Changed(from, true);
        return;
    }
    if (item.StyleNo >= 0) {
        QTextCharFormat format = fDocument->TextStyleFormat(item.StyleNo);
        WriteItemData(item, format);
        const QStringList paragraphs = SplitParagraphs(item.ItemText);
        bool first = true;
        bool newBlock = false;
        int runStart = -1;
        int runEnd = -1;
        for (int k = 0; k < paragraphs.size(); ++k) {
            int para = paraNo;
            if (k > 0 && para < 0) {
                para = fDocument->ParaStyleOfFormat(cursor.blockFormat());
            }
            if (k == 0 && para < 0 && paragraphs.at(k).isEmpty()) {
                continue; // nothing to add to the last paragraph
            }
            PrepareAppend(cursor, para, k > 0, format, first ? &from : nullptr,
                          first ? &newBlock : nullptr);
            first = false;
            runStart = cursor.position();
            InsertRuns(cursor, paragraphs.at(k), format);
            runEnd = cursor.position();
        }
        if (first) {
            return; // nothing added
        }
        // One run added to a built list is taken into it as building would read it, instead
        // of reading its paragraph again.
        if (paragraphs.size() == 1
            && fDocument->RunAppended(*this, from, newBlock, runStart, runEnd,
                                      paragraphs.constFirst(), format)) {
            return;
        }
        Changed(from, true);
        return;
    }
    // A tab or an object character.
    QTextCharFormat format = fDocument->TextStyleFormat(item.TextStyleNo);
    PrepareAppend(cursor, paraNo, false, format, &from);
    item.WriteFormat(format);
    if (item.StyleNo == rvsTab) {
        cursor.insertText(QStringLiteral("\t"), format);
    } else {
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    Changed(from, true);
}

namespace {

// Cells of a new or copied table start as plain paragraphs; the block after the table is a
// gap that holds no item until something is added there.
void MarkGapAfter(QTextDocument *doc, QTextTable *table, const QTextBlockFormat &gapFormat,
                  const QTextCharFormat &charFormat)
{
    QTextCursor after(doc);
    after.setPosition(table->lastPosition() + 1);
    if (after.block().length() <= 1) {
        after.setBlockFormat(gapFormat);
        SetBlockCharFormat(after, charFormat);
    }
}

} // namespace

namespace {

QTextTableFormat NewTableFormat(int paraNo)
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setProperty(RVProp::TableParaNo, paraNo >= 0 ? paraNo : 0);
    return format;
}

// New cells start as plain paragraphs of the first styles.
void FormatNewCells(QTextTable *table, const QTextBlockFormat &blockFormat,
                    const QTextCharFormat &charFormat)
{
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.setBlockFormat(blockFormat);
            SetBlockCharFormat(cell, charFormat);
        }
    }
}

} // namespace

TRVTable TRVData::AddTable(int rows, int cols, int paraNo)
{
    TRVOwnEdit own(fDocument, true);
    TRVTable result;
    if (!IsValid() || rows < 1 || cols < 1) {
        return result;
    }
    const TEditBlock block(TextDocument());
    QTextCursor cursor = EndCursor();
    const int from = cursor.block().position();
    QTextTable *table = cursor.insertTable(rows, cols, NewTableFormat(paraNo));
    NoteNewTables(table->firstPosition(), table->firstPosition());
    const QTextBlockFormat blockFormat = fDocument->ParaStyleFormat(0);
    const QTextCharFormat charFormat = fDocument->TextStyleFormat(0);
    FormatNewCells(table, blockFormat, charFormat);
    QTextBlockFormat gap = blockFormat;
    gap.setProperty(RVProp::Phantom, true);
    MarkGapAfter(TextDocument(), table, gap, charFormat);
    Changed(from, true);
    result.fDocument = fDocument;
    result.fPart = fPart;
    result.fTable = table;
    return result;
}

TRVTable TRVData::InsertTable(TRVItemPos at, int rows, int cols)
{
    TRVOwnEdit own(fDocument);
    TRVTable result;
    const int position = IsValid() ? ItemPosition(at.ItemNo, at.Offset) : -1;
    if (position < 0 || rows < 1 || cols < 1) {
        return result;
    }
    QTextDocument *doc = TextDocument();
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    const QTextBlock block = cursor.block();
    const int from = block.position();
    const bool emptyPara = block.length() <= 1;
    const bool atStart = cursor.atBlockStart() && !emptyPara;
    const bool atEnd = cursor.atBlockEnd();
    const QTextBlockFormat paraFormat = block.blockFormat();
    const QTextCharFormat paraCharFormat = block.charFormat();
    QTextBlockFormat gap = paraFormat;
    gap.setProperty(RVProp::Phantom, true);

    cursor.beginEditBlock();
    const int paraNo = fDocument->ParaStyleOfFormat(paraFormat);
    QTextTable *table = cursor.insertTable(rows, cols, NewTableFormat(paraNo));
    NoteNewTables(table->firstPosition(), table->firstPosition());
    FormatNewCells(table, fDocument->ParaStyleFormat(0), fDocument->TextStyleFormat(0));
    // Qt keeps a paragraph on each side of a table: the side that holds no text of the
    // paragraph becomes a gap, which is no item; the side after the table keeps the
    // paragraph's style.
    QTextCursor before(doc);
    before.setPosition(table->firstPosition() - 1);
    before.movePosition(QTextCursor::PreviousBlock);
    if (atStart || emptyPara) {
        before.setBlockFormat(gap);
        SetBlockCharFormat(before, paraCharFormat);
    }
    QTextCursor after(doc);
    after.setPosition(table->lastPosition() + 1);
    after.setBlockFormat(atEnd ? gap : paraFormat);
    SetBlockCharFormat(after, paraCharFormat);
    cursor.endEditBlock();
    Changed(from);
    result.fDocument = fDocument;
    result.fPart = fPart;
    result.fTable = table;
    return result;
}

TRVTable TRVData::AddTableCopy(const TRVTable &source, int paraNo)
{
    TRVOwnEdit own(fDocument);
    TRVTable result;
    QTextTable *sourceTable = source.TextTable();
    if (!IsValid() || !sourceTable) {
        return result;
    }
    QTextCursor select(sourceTable->document());
    select.setPosition(sourceTable->firstPosition() - 1);
    select.setPosition(sourceTable->lastPosition() + 1, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(select);

    QTextCursor cursor = EndCursor();
    const int from = cursor.block().position();
    const int insertAt = cursor.position();
    cursor.insertFragment(fragment);
    QTextDocument *doc = TextDocument();
    // The copy's begin marker is at the insert position: the copied table starts the block after.
    QTextTable *table = TableStartingAt(doc->findBlock(insertAt + 1));
    if (!table) {
        qCWarning(lcRichView) << "copied table not found after insertion";
        return result;
    }
    NoteNewTables(insertAt, table->lastPosition());
    EditTableFormat(table, [&](QTextTableFormat &format) {
        format.setProperty(RVProp::TableParaNo, paraNo >= 0 ? paraNo : 0);
    });
    QTextBlockFormat gap = fDocument->ParaStyleFormat(0);
    gap.setProperty(RVProp::Phantom, true);
    MarkGapAfter(doc, table, gap, fDocument->TextStyleFormat(0));
    Changed(from);
    result.fDocument = fDocument;
    result.fPart = fPart;
    result.fTable = table;
    return result;
}

// ----- edits by range

bool TRVData::DeleteRange(TRVItemPos from, TRVItemPos to)
{
    TRVOwnEdit own(fDocument);
    const int p1 = ItemPosition(from.ItemNo, from.Offset);
    const int p2 = ItemPosition(to.ItemNo, to.Offset);
    if (p1 < 0 || p2 < 0) {
        return false;
    }
    QTextCursor cursor(TextDocument());
    cursor.setPosition(std::min(p1, p2));
    cursor.setPosition(std::max(p1, p2), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    Changed(TextDocument()->findBlock(std::min(p1, p2)).position());
    return true;
}

bool TRVData::InsertItemsFrom(const TRVData &source, int firstItem, int lastItem, int before)
{
    TRVOwnEdit own(fDocument);
    if (!IsValid() || firstItem < 0 || lastItem < firstItem || lastItem >= source.ItemCount()
        || before < 0 || before > ItemCount()) {
        return false;
    }
    const int p1 = source.ItemPosition(firstItem, source.GetOffsBeforeItem(firstItem));
    const int p2 = source.ItemPosition(lastItem, source.GetOffsAfterItem(lastItem));
    QTextCursor select(source.TextDocument());
    select.setPosition(p1);
    select.setPosition(p2, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(select);
    const bool wholeParagraphs
        = source.IsParaStart(firstItem) && source.GetLastParaItem(lastItem) == lastItem;
    const QTextBlock firstSourceBlock = source.TextDocument()->findBlock(p1);

    QTextCursor cursor(TextDocument());
    int from;
    if (before < ItemCount()) {
        const int at = ItemPosition(before, GetOffsBeforeItem(before));
        from = TextDocument()->findBlock(at).position();
        cursor.setPosition(at);
        if (wholeParagraphs && IsParaStart(before)) {
            // An empty paragraph before the target takes the copied paragraphs.
            const QTextBlockFormat format = cursor.blockFormat();
            cursor.insertBlock(format, cursor.blockCharFormat());
            cursor.movePosition(QTextCursor::PreviousBlock);
        }
    } else {
        cursor = EndCursor();
        if (wholeParagraphs) {
            PrepareAppend(cursor, 0, true, fDocument->TextStyleFormat(0));
        }
        from = cursor.block().position();
    }
    const int at = cursor.position();
    const bool newBlock = wholeParagraphs && cursor.block().length() <= 1;
    cursor.insertFragment(fragment);
    NoteNewTables(at, cursor.position());
    if (newBlock
        && !(firstSourceBlock.blockFormat().hasProperty(
            QTextFormat::BlockTrailingHorizontalRulerWidth))) {
        // The first copied paragraph lands in an existing block: give it its own formats.
        QTextCursor fix(TextDocument());
        fix.setPosition(at);
        TakeFirstBlockFormats(fix, firstSourceBlock, std::min(p1, p2), std::max(p1, p2));
    }
    Changed(from);
    return true;
}

bool TRVData::ApplyTextStyle(TRVItemPos from, TRVItemPos to, int styleNo)
{
    TRVOwnEdit own(fDocument);
    const int p1 = ItemPosition(from.ItemNo, from.Offset);
    const int p2 = ItemPosition(to.ItemNo, to.Offset);
    if (p1 < 0 || p2 < 0 || styleNo < 0 || styleNo >= fDocument->Style().TextStyles.size()) {
        return false;
    }
    const int first = std::min(p1, p2);
    const int last = std::max(p1, p2);
    const TFontInfo font = fDocument->Style().TextStyles.at(styleNo);
    QTextDocument *doc = TextDocument();
    struct Piece
    {
        int From;
        int To;
        QTextCharFormat Format;
    };
    std::vector<Piece> pieces;
    std::vector<int> emptyBlocks;
    for (QTextBlock block = doc->findBlock(first); block.isValid() && block.position() <= last;
         block = block.next()) {
        if (block.length() <= 1) {
            emptyBlocks.push_back(block.position());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int a = std::max(first, fragment.position());
            const int b = std::min(last, fragment.position() + fragment.length());
            if (a < b) {
                QTextCharFormat format = fragment.charFormat();
                WriteFontInfo(format, font, styleNo);
                pieces.push_back({a, b, format});
            }
        }
    }
    QTextCursor cursor(doc);
    for (const Piece &piece : pieces) {
        cursor.setPosition(piece.From);
        cursor.setPosition(piece.To, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.Format);
    }
    for (int position : emptyBlocks) {
        cursor.setPosition(position);
        QTextCharFormat format = cursor.blockCharFormat();
        WriteFontInfo(format, font, styleNo);
        SetBlockCharFormat(cursor, format);
    }
    Changed(doc->findBlock(first).position());
    // The runs of the tables in the range changed too.
    std::vector<QTextTable *> tables;
    fDocument->TablesInRange(fPart, Container(), first, last, tables);
    for (QTextTable *table : tables) {
        Changed(table->firstPosition() - 1);
    }
    return true;
}
