#include "translation/internal/DocTranslation.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/DocTranslator.h"
#include "translation/TocBuilder.h"
#include "translation/TranslationTables.h"
#include "translation/internal/TranslationLog.h"

#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <optional>

namespace {

const QString MailTo = QStringLiteral("mailto:");

QString WithoutMailTo(const QString &target)
{
    return target.startsWith(MailTo) ? target.mid(MailTo.size()) : target;
}

// A link to a checkpoint of the same document: checkpoint names are not translated, so
// neither are these targets.
bool IsInternalLink(const QString &target)
{
    return target.startsWith(QLatin1Char('#'));
}

} // namespace

TDocTranslation::TDocTranslation(TLouisTranslator &translator, const TRVData &from,
                                 const TRVData &to, int caretItem, TConvertDirection convertTo,
                                 const TBrailleOptions &options, bool ignorePageBreaks)
    : fTranslator(translator)
    , fFrom(from)
    , fTo(to)
    , fFromDocument(from.Document())
    , fToDocument(to.Document())
    , fCaretItem(caretItem)
    , fConvertTo(convertTo)
    , fOptions(options)
    , fIgnorePageBreaks(ignorePageBreaks)
    , fMappedCaret(caretItem)
{}

QString TDocTranslation::Translate(const QString &text, TConvertDirection convertTo)
{
    return fTranslator.TranslateText(text, convertTo, fTable, fOptions.DisFile);
}

void TDocTranslation::Fail(TTranslateDocError code, const QString &key, const QString &defaultText)
{
    if (fErrorCode == tdeNone) {
        fErrorCode = code;
        fError = GetLocalizedText(key, defaultText);
        qCWarning(lcTranslation) << "document translation failed:" << fError;
    }
}

namespace {

// The document positions an item list covers: a whole part, or one cell.
QPair<int, int> PositionRange(const TRVData &data)
{
    if (data.IsCell()) {
        const QTextTableCell cell
            = data.ParentTable().TextTable()->cellAt(data.CellRow(), data.CellCol());
        return {cell.firstPosition(), cell.lastPosition()};
    }
    return {0, data.TextDocument()->characterCount()};
}

} // namespace

bool TDocTranslation::CheckArguments()
{
    if (!fFrom.IsValid() || !fTo.IsValid()) {
        Fail(tdeNoDocument, QStringLiteral("tvam_msg_TranslateNoDocument"),
             QStringLiteral("There is no document to translate."));
        return false;
    }
    // A target that holds the source, or lies in it, would be cleared before it is read.
    if (fFrom.Document() == fTo.Document() && fFrom.Part() == fTo.Part()) {
        const QPair<int, int> from = PositionRange(fFrom);
        const QPair<int, int> to = PositionRange(fTo);
        if (from.first <= to.second && to.first <= from.second) {
            Fail(tdeSameDocument, QStringLiteral("tvam_msg_TranslateIntoItself"),
                 QStringLiteral("A document cannot be translated into itself."));
            return false;
        }
    }
    return true;
}

bool TDocTranslation::Run()
{
    if (!CheckArguments()) {
        if (fErrorCode == tdeNoDocument && fTo.IsValid()) {
            fTo.Clear();
        }
        return false;
    }
    fBody = fCaretItem != -2 && fCaretItem != -3 && !fFrom.IsCell();
    fItemCount = fFrom.ItemCount();
    fStep = fItemCount <= 500 ? 20 : fItemCount < 1000 ? 10 : 15;
    fCheckpoints = fFrom.GetCheckpoints();
    // Qt lays a document out after every edit unless its page size is null: the target is
    // laid out once, lazily, when its page size comes back at the end.
    QPointer<QTextDocument> layoutDocument = fTo.TextDocument();
    const QSizeF pageSize = layoutDocument->pageSize();
    if (!fTo.IsCell()) {
        layoutDocument->setPageSize(QSizeF(0, 0));
    }
    if (fBody) {
        ReportProgress(0);
    }
    if (fErrorCode == tdeNone) {
        fTo.Clear();
    }
    fTargetStarted = false;
    // A part is filled without undo history (clearing it emptied that anyway); a cell is
    // filled as a piece of its part.
    const bool batch = fErrorCode == tdeNone && !fTo.IsCell() && layoutDocument;
    const bool undoEnabled = batch && layoutDocument->isUndoRedoEnabled();
    // The part is built in one edit block: an added table costs Qt a walk of the whole part
    // when its block ends, so it ends once, at the end of the part.
    std::optional<TRVBulkEdit> bulk;
    if (batch) {
        layoutDocument->setUndoRedoEnabled(false);
        bulk.emplace(fTo.Document(), fTo.Part());
    }

    for (int i = 0; i < fItemCount && fErrorCode == tdeNone; ++i) {
        if (fBody) {
            const int percent = int(std::nearbyint(i * 100.0 / fItemCount));
            if (percent - fLastPercent > fStep) {
                fLastPercent = percent;
                if (!ReportProgress(i)) {
                    break;
                }
            }
        }
        bool skipped = false;
        const int last = SkipMarkedRegion(i, skipped);
        if (skipped) {
            if (fCaretItem >= i && fCaretItem <= last) {
                MapCaret();
            }
            i = last;
            continue;
        }
        TranslateItem(i);
    }
    if (fErrorCode == tdeNone && fBody) {
        ReportProgress(fItemCount);
    }
    bulk.reset();
    if (batch && layoutDocument) {
        layoutDocument->setUndoRedoEnabled(undoEnabled);
    }
    if (!fTo.IsCell() && layoutDocument) {
        layoutDocument->setPageSize(pageSize);
    }
    if (fErrorCode != tdeNone) {
        if (fToDocument && fTo.IsValid()) {
            fTo.Clear();
        }
        return false;
    }
    return true;
}

bool TDocTranslation::ReportProgress(int completed)
{
    if (!fTranslator.OnTranslating()) {
        return true;
    }
    fTranslator.OnTranslating()(&fTranslator, QString(), completed, fItemCount);
    // The handler lets events run: either document may have gone, or the source changed.
    if (!fFromDocument || !fToDocument || !fTo.IsValid()) {
        Fail(tdeDocumentClosed, QStringLiteral("tvam_msg_TranslateDocumentClosed"),
             QStringLiteral("The document was closed during the translation."));
        return false;
    }
    if (!fFrom.IsValid() || fFrom.ItemCount() != fItemCount) {
        Fail(tdeSourceChanged, QStringLiteral("tvam_msg_TranslateSourceChanged"),
             QStringLiteral("The document changed during the translation."));
        return false;
    }
    return true;
}

// Regions that an earlier translation made are not translated again: the table of contents
// (replaced by a placeholder the contents are rebuilt at), the Braille lines of a music score
// and the Braille of an equation. Returns the last item of the region.
int TDocTranslation::SkipMarkedRegion(int itemNo, bool &skipped)
{
    skipped = false;
    const QString tag = fFrom.GetItemTag(itemNo);
    if (tag == MathTag) {
        skipped = true;
        return itemNo;
    }
    const auto checkpoint = fFrom.GetItemCheckpoint(itemNo);
    if (!checkpoint) {
        return itemNo;
    }
    auto findAfter = [this, itemNo](QLatin1String name) {
        for (const TRVCheckpointEntry &entry : fCheckpoints) {
            if (entry.ItemNo > itemNo && entry.Checkpoint.Name == name) {
                return entry.ItemNo;
            }
        }
        return -1;
    };
    const QString &name = checkpoint->Name;
    if (name == TocStartCheckpoint || name == LegacyTocStartCheckpoint) {
        int last = findAfter(TocEndCheckpoint);
        if (last < 0) {
            last = findAfter(LegacyTocEndCheckpoint);
        }
        if (last < 0) {
            // The end was lost: the entries still carry their tags.
            last = fItemCount - 1;
            for (int i = itemNo + 1; i < fItemCount; ++i) {
                if (fFrom.GetItemStyle(i) >= 0 && !fFrom.GetItemTag(i).contains(TocHeadingPrefix)) {
                    last = i - 1;
                    break;
                }
            }
        }
        SetParagraphMode(true);
        fTo.AddText(QString(), 0, 0);
        fTargetStarted = true;
        fTo.SetItemCheckpoint(fTo.ItemCount() - 1, {TocStartCheckpoint, QString()});
        fBreakAllowed = false;
        fLineStartPending = false;
        skipped = true;
        return last;
    }
    if (name == MusicStartCheckpoint) {
        const int last = findAfter(MusicEndCheckpoint);
        skipped = true;
        return last < 0 ? itemNo : last;
    }
    return itemNo;
}

void TDocTranslation::TranslateItem(int itemNo)
{
    fItemNo = itemNo;
    fStyle = fFrom.GetItemStyle(itemNo);
    fItem = fFrom.GetItem(itemNo);
    fTag = fItem ? fItem->Tag : QString();
    fCheckpoint = fFrom.GetItemCheckpoint(itemNo);

    if (fFrom.IsFromNewLine(itemNo)) {
        const bool paragraph = fFrom.IsParaStart(itemNo);
        if (fBreakAllowed) {
            if (paragraph) {
                fPendingPageBreak
                    = !fIgnorePageBreaks && itemNo >= 1 && fFrom.PageBreakBefore(itemNo);
            }
        } else {
            fPendingPageBreak = false;
            fBreakAllowed = true;
        }
        SetParagraphMode(paragraph);
        fLineStartPending = true;
    }

    // The style name: that of the template of the item's text style.
    const TRVStyle &fromSheet = fFrom.Document()->Style();
    int textStyle;
    if (fStyle >= 0) {
        textStyle = fStyle;
    } else if (fStyle == rvsTable) {
        textStyle = std::max(0, fromSheet.ParaStyle(fFrom.GetItemPara(itemNo)).DefaultStyleNo);
    } else {
        textStyle = fFrom.GetItemTextStyle(itemNo);
    }
    fStyleName = TextStyleTemplateName(fromSheet, textStyle);

    fTable = BrailleTableForItem(fItem.get(), fOptions);

    // The paragraph style: the source's, bound to the target template of the same name.
    fSourcePara = fFrom.GetItemPara(itemNo);
    const auto key = qMakePair(fSourcePara, fStyleName);
    auto found = fParaStyleMap.constFind(key);
    if (found == fParaStyleMap.constEnd()) {
        TRVStyle &toSheet = fTo.Document()->Style();
        const TParaInfo source = fromSheet.ParaStyle(fSourcePara);
        const int bound = FindParaStyleByTemplateName(toSheet, fStyleName, &source, 0);
        found = fParaStyleMap.insert(key, ParaStyleWithAlignment(toSheet, bound, source.Alignment));
    }
    fTargetPara = *found;

    switch (fStyle) {
    case rvsPageNumber:
    case rvsPageCount:
        TranslatePageField();
        break;
    case rvsSequence:
        TranslateSequence();
        break;
    case rvsTable:
        TranslateTable();
        break;
    case rvsTab:
        TranslateTab();
        break;
    case rvsPicture:
        TranslatePicture();
        break;
    case rvsTactileGraphic:
        TranslateTactileGraphic();
        break;
    case rvsMusic:
        TranslateMusic();
        break;
    case rvsEquation:
        TranslateEquation();
        break;
    case rvsListMarker:
        TranslateListMarker();
        break;
    default:
        if (fStyle >= 0) {
            TranslateTextRun();
        }
        break; // any other item is left out
    }
    if (itemNo == fCaretItem) {
        MapCaret();
    }
}

void TDocTranslation::SetParagraphMode(bool allowNewParagraph)
{
    if (fParagraphMode != int(allowNewParagraph)) {
        fTo.SetAddParagraphMode(allowNewParagraph);
        fParagraphMode = int(allowNewParagraph);
    }
}

void TDocTranslation::MapCaret()
{
    fMappedCaret = fTo.ItemCount() - 1;
}

int TDocTranslation::TargetTextStyle(int sourceStyleNo)
{
    auto found = fTextStyleMap.constFind(sourceStyleNo);
    if (found != fTextStyleMap.constEnd()) {
        return *found;
    }
    const TRVStyle &fromSheet = fFrom.Document()->Style();
    TRVStyle &toSheet = fTo.Document()->Style();
    TFontInfo font = fromSheet.TextStyle(sourceStyleNo);
    font.FontName = fConvertTo == cdToBraille ? QString(BrailleFontName) : QString(PrintFontName);
    auto mapTemplate = [&](int id) {
        const TRVStyleTemplate *source = fromSheet.StyleTemplates.FindById(id);
        const TRVStyleTemplate *target
            = source ? toSheet.StyleTemplates.FindByName(source->Name) : nullptr;
        return target ? target->Id : -1;
    };
    font.StyleTemplateId = mapTemplate(font.StyleTemplateId);
    font.ParaStyleTemplateId = mapTemplate(font.ParaStyleTemplateId);
    const int styleNo = toSheet.FindOrAddTextStyle(font);
    fTextStyleMap.insert(sourceStyleNo, styleNo);
    return styleNo;
}

int TDocTranslation::TargetLength() const
{
    if (fTo.IsCell()) {
        const QTextTableCell cell
            = fTo.ParentTable().TextTable()->cellAt(fTo.CellRow(), fTo.CellCol());
        return cell.lastPosition() - cell.firstPosition();
    }
    return fTo.TextDocument()->characterCount();
}

// Items are counted only where one has to be found again: counting makes the item list
// rebuild its last paragraphs after every add.
void TDocTranslation::BeginAdd()
{
    fAddStartLength = TargetLength();
    fAddStart = fCheckpoint || fPendingPageBreak ? fTo.ItemCount() : -1;
}

void TDocTranslation::EndAdd(bool carryCheckpoint, bool takePageBreak)
{
    // An empty paragraph in a cleared list adds no character.
    const bool added
        = TargetLength() != fAddStartLength || (!fTargetStarted && fTo.ItemCount() > 0);
    if (added) {
        fLineStartPending = false;
        fTargetStarted = true;
    }
    if (fAddStart < 0) {
        return;
    }
    const int count = fTo.ItemCount();
    const int target = added ? std::min(fAddStart, count - 1) : count - 1;
    if (target < 0) {
        return;
    }
    if (carryCheckpoint && fCheckpoint) {
        fTo.SetItemCheckpoint(target, *fCheckpoint);
    }
    if (takePageBreak && fPendingPageBreak && added) {
        fTo.SetPageBreakBefore(fTo.GetFirstParaItem(target), true);
        fPendingPageBreak = false;
    }
}

// ----- text runs

void TDocTranslation::TranslateTextRun()
{
    const auto *source = dynamic_cast<const TTVBTextItemInfo *>(fItem.get());
    const QString text = Translate(fFrom.GetItemText(fItemNo), fConvertTo);
    fCurrentTextStyle = TargetTextStyle(fStyle);

    TTVBTextItemInfo target(fCurrentTextStyle);
    target.ItemText = text;
    target.Tag = fTag;
    if (fStyleName == QLatin1String("Hyperlink")) {
        target.Tag
            = HyperlinkTarget(text, fTag, source ? source->NewTag : QString(), target.NewTag);
    }
    if (source && !source->LouisTable.FileName.isEmpty()) {
        target.LouisTable = source->LouisTable;
    } else {
        target.LouisTable.Init(fTable, QString(), QString());
    }
    if (source && fFrom.Document()->Style().ParaStyle(fSourcePara).OutlineLevel > 0) {
        target.PrintPageNo = source->PrintPageNo;
    }
    BeginAdd();
    fTo.AddItem(target, ParaForAdd());
    EndAdd();
}

// The target of a hyperlink run. Forward, the Braille document shows the target in Braille
// and drops it where the run shows its own address; the print target is kept beside it
// (printTarget, the run's second tag) so that back-translation gives it back unchanged.
// Back, the kept print target is taken while the Braille target is still the one made from
// it; else the Braille target is back-translated. Links to checkpoints stay as they are.
QString TDocTranslation::HyperlinkTarget(const QString &text, const QString &sourceTag,
                                         const QString &storedTarget, QString &printTarget)
{
    printTarget.clear();
    if (fConvertTo == cdToBraille) {
        if (sourceTag.isEmpty() || IsInternalLink(sourceTag)) {
            return sourceTag;
        }
        printTarget = sourceTag;
        const QString target = Translate(WithoutMailTo(sourceTag), cdToBraille);
        return ShowsOwnAddress(text, target) ? QString() : target;
    }
    if (IsInternalLink(sourceTag)) {
        return sourceTag;
    }
    if (!storedTarget.isEmpty()) {
        const QString braille = Translate(WithoutMailTo(storedTarget), cdToBraille);
        if (sourceTag.isEmpty() ? ShowsOwnAddress(fFrom.GetItemText(fItemNo), braille)
                                : sourceTag == braille) {
            return storedTarget;
        }
    }
    if (sourceTag.isEmpty()) {
        return QString();
    }
    return Translate(sourceTag, fConvertTo);
}

bool TDocTranslation::ShowsOwnAddress(const QString &text, const QString &target)
{
    if (text == target) {
        return true;
    }
    for (const char *scheme : {"https://", "http://", "ftp://"}) {
        const QString braille = Translate(QLatin1String(scheme), cdToBraille);
        if (braille + text == target || text == braille + target) {
            return true;
        }
    }
    return false;
}

// ----- page fields, tables and tabs

void TDocTranslation::TranslatePageField()
{
    std::unique_ptr<TTVBPageNumberItemInfo> field;
    if (fStyle == rvsPageCount) {
        field = std::make_unique<TTVBPageCountItemInfo>();
    } else {
        field = std::make_unique<TTVBPageNumberItemInfo>();
    }
    // Only the rich-text fields travel: the table is the current one, and the print page
    // number is not carried.
    field->TRVPageNumberItemInfo::Assign(*fItem);
    fCurrentTextStyle = TargetTextStyle(fItem->TextStyleNo);
    field->LouisTable.Init(fTable, QString(), QString());
    field->PrintPageNo = 0;
    field->Tag = fTag;
    field->TextStyleNo = fCurrentTextStyle;
    BeginAdd();
    fTo.AddItem(*field, ParaForAdd());
    EndAdd();
}

// A caption's number goes over as the text it shows, translated like the caption around it.
void TDocTranslation::TranslateSequence()
{
    const auto *seq = dynamic_cast<const TRVSeqItemInfo *>(fItem.get());
    if (!seq) {
        return;
    }
    fCurrentTextStyle = TargetTextStyle(fItem->TextStyleNo);
    TTVBTextItemInfo target(fCurrentTextStyle);
    target.ItemText = Translate(seq->GetDisplayString(fFrom.GetSeqNumber(fItemNo)), fConvertTo);
    target.Tag = fTag;
    target.LouisTable.Init(fTable, QString(), QString());
    BeginAdd();
    fTo.AddItem(target, ParaForAdd());
    EndAdd();
}

void TDocTranslation::TranslateTable()
{
    const TRVTable source = fFrom.GetTable(fItemNo);
    BeginAdd();
    TRVTable target = fTo.AddTableCopy(source, fTargetPara);
    if (!target.IsValid()) {
        Fail(tdeTableNotCopied, QStringLiteral("tvam_msg_TranslateTableNotCopied"),
             QStringLiteral("A table could not be copied into the translated document."));
        return;
    }
    target.SetTag(fTag);
    EndAdd();
    for (int row = 0; row < source.RowCount() && fErrorCode == tdeNone; ++row) {
        for (int col = 0; col < source.ColCount(); ++col) {
            if (!source.HasCell(row, col) || !target.HasCell(row, col)) {
                continue;
            }
            TDocTranslation cell(fTranslator, source.Cell(row, col), target.Cell(row, col),
                                 fCaretItem, fConvertTo, fOptions, fIgnorePageBreaks);
            if (!cell.Run()) {
                fErrorCode = cell.ErrorCode();
                fError = cell.Error();
                return;
            }
        }
    }
}

void TDocTranslation::TranslateTab()
{
    BeginAdd();
    fTo.AddTab(fCurrentTextStyle, ParaForAdd());
    EndAdd();
}
