#include "translation/BraillePlainText.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleCells.h"
#include "translation/BrailleConverter.h"
#include "translation/BrailleIndicators.h"
#include "translation/BraillePageHeads.h"
#include "translation/BrailleTableLayout.h"
#include "translation/BrailleText.h"
#include "translation/BrailleToc.h"
#include "translation/DocMarkers.h"
#include "translation/DocTranslator.h"
#include "translation/QtgGraphic.h"
#include "translation/TocBuilder.h"
#include "translation/TranslationTables.h"
#include "translation/internal/BrailleSigns.h"
#include "translation/internal/TranslationLog.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

const QString FirstListItem = QStringLiteral("firstListItem");
const QString LastListItem = QStringLiteral("lastListItem");
constexpr int UnlimitedWidth = 1 << 30;

const TParaStyle &PlainStyle()
{
    static const TParaStyle plain{QString(), QString(), -1, 0, 0, 0, 0, 0, 0, QString(), QString()};
    return plain;
}

// One run of the layout: the state shared by the paragraph reader, the line wrapping and the
// paginator.
class TLayoutRun
{
public:
    TLayoutRun(TLouisTranslator &translator, TRVDocument &source, TCaretPos &caret, bool wrap,
               TBrailleCopyMode brMode, TBrailleEncoding encoding,
               const TTranslationTables &conversion, const TAppConfig &config);

    // Lays the document out, handing every line to `sink` in order as soon as nothing can
    // change it any more.
    void Run(const TLineSink &sink);

private:
    // Reading paragraphs.
    QString GetParagraphText(const TRVData &data, int itemNo, int &next, bool body, bool caretHere);
    QString GetCellText(const TRVData &cell, bool caretHere);
    QString LayoutTable(const TRVData &data, int itemNo);
    QString GraphicLines(const TCustomRVItemInfo &item);
    QString MarkerCells(const TRVData &data, int itemNo);
    QString GetParaStyleName(const TRVData &data, int itemNo) const;
    int GetParaAlignment(const TRVData &data, int itemNo) const;
    bool GetKeepLinesTogether(const TRVData &data, int itemNo) const;
    QString TableOf(const TRVData &data, int itemNo) const;
    int GetListLevel(const TRVData &data, int itemNo) const;
    int ScanListRun(const TRVData &data, int itemNo, int &bits);
    THeadFootBlock GetSubDocumentText(TRVDocPart part);
    QString MarkCaret(QString text, int offset);

    // The body.
    void LayoutParagraph(int &index);
    void ReportProgress(int index, int count);
    void FinishToc();
    void PassOnLines(const TLineSink &sink);
    QString Convert(const QString &block) const;
    QString TranslatePage(int page) const;
    bool IsTocEntryTag(const QString &tag) const;
    int TocEntryNumber(const QString &tag) const;
    TTocLayoutContext TocContext() const;

    TLouisTranslator &fTranslator;
    TRVDocument &fSource;
    TCaretPos &fCaret;
    const TAppConfig &fConfig;
    bool fWrap;
    TBrailleCopyMode fBrMode;
    TBrailleEncoding fEncoding;
    int fCPL;
    int fLPP;
    QString fLineBreak;
    QString fDefaultCode;
    TTranslationTables fConversion;
    TBrailleSigns fSigns;
    TWrapContext fWrapContext;
    TRunningHeads fHeads;
    std::unique_ptr<TBraillePaginator> fPaginator;

    TParaStyle fStyle = PlainStyle();
    int fAlignment = 0;
    int fListLevel = -1;
    int fDeepest = -1;
    int fListBits = 0;
    bool fFirstItem = false;
    bool fLastItem = false;
    std::map<int, QString> fMarkerTags; // list-run tags of body markers
    QString fDocTable;

    TTocList fToc;
    bool fTocFound = false;
    // Entry number of every checkpoint a TOC entry links to: "tvbToc<n>" and the bookmarks
    // that headings already had.
    QHash<QString, int> fTocAnchors;
    int fTocFirst = -1;
    int fTocLast = -1;
    int fTocFirstLine = -1;
    int fTocLastLine = -1;

    QString fProgressText;
    int fProgressStep = 20;
    int fLastPercent = 0;
};

bool TLayoutRun::IsTocEntryTag(const QString &tag) const
{
    return tag.startsWith(TocEntryTagPrefix)
           || (tag.startsWith(QLatin1Char('#')) && fTocAnchors.contains(tag.mid(1)));
}

// The entry's number: from a "#tvbToc<n>" tag, or from the place of the bookmark it links to.
int TLayoutRun::TocEntryNumber(const QString &tag) const
{
    const int number = GetTocEntryNumber(tag);
    if (number >= 1 || !tag.startsWith(QLatin1Char('#'))) {
        return number;
    }
    return fTocAnchors.value(tag.mid(1), -1);
}

TLayoutRun::TLayoutRun(TLouisTranslator &translator, TRVDocument &source, TCaretPos &caret,
                       bool wrap, TBrailleCopyMode brMode, TBrailleEncoding encoding,
                       const TTranslationTables &conversion, const TAppConfig &config)
    : fTranslator(translator)
    , fSource(source)
    , fCaret(caret)
    , fConfig(config)
    , fWrap(wrap)
    , fBrMode(brMode)
    , fEncoding(encoding)
    , fCPL(config.BrailleOptions().CPL)
    , fLPP(config.BrailleOptions().LPP)
    , fLineBreak(wrap ? BrailleMark::LineEnd : BrailleMark::SoftLineEnd)
    , fDefaultCode(config.BrailleOptions().DefaultCode)
    , fConversion(conversion)
    , fSigns(translator, config.BrailleOptions().DisFile, config.BrailleOptions().OutputCode == 1)
{
    const TGeneralOptions &general = config.GeneralOptions();
    const TTOCOptions &toc = config.TOCOptions();
    fWrapContext.HardLines = wrap;
    fWrapContext.Hyphen = general.HyphenChar.isEmpty() ? QChar() : general.HyphenChar.at(0);
    fWrapContext.TocRightIndent = toc.RightIndent;
    fWrapContext.TocListIndent = toc.ListIndent;
    fWrapContext.TocGuideDot = toc.GuideDot;
}

QString TLayoutRun::Convert(const QString &block) const
{
    const QString cells = fSigns.ToPageCells(block);
    if (fEncoding == beNone || cells.isEmpty()) {
        return cells;
    }
    return fTranslator.TranslateText(cells, cdToBraille, fConversion);
}

QString TLayoutRun::TranslatePage(int page) const
{
    return fTranslator.TranslateText(QString::number(page), cdToBraille, fDocTable, QString());
}

TTocLayoutContext TLayoutRun::TocContext() const
{
    TTocLayoutContext context;
    context.Wrap = fWrapContext;
    context.Style = fStyle;
    context.Alignment = fAlignment;
    context.CPL = fCPL;
    context.LPP = fLPP;
    context.EntryWidth = TocEntryWidth(fCPL, fConfig.TOCOptions());
    context.BraillePrefix = fConfig.TOCOptions().BraillePrefix;
    context.HardLines = fWrap;
    context.HeadFoot = [this](int page) { return fHeads.ForPage(page); };
    context.Translate = [this](int page) { return TranslatePage(page); };
    return context;
}

QString TLayoutRun::TableOf(const TRVData &data, int itemNo) const
{
    return BrailleTableForItem(data.GetItem(itemNo).get(), fConfig.BrailleOptions());
}

QString TLayoutRun::GetParaStyleName(const TRVData &data, int itemNo) const
{
    const TRVStyle &sheet = fSource.Style();
    const int styleNo = data.GetItemStyle(itemNo);
    if (styleNo == rvsListMarker) {
        const auto item = data.GetItem(itemNo);
        const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(item.get());
        if (!marker) {
            return QString();
        }
        const bool numbered = marker->ListNo >= 0 && marker->ListNo < sheet.ListStyles.size()
                              && sheet.ListStyles[marker->ListNo].AllNumbered();
        return QString::number(marker->Level)
               + (numbered ? QStringLiteral("Numbering") : QStringLiteral("Bullet"));
    }
    if (styleNo == rvsTable) {
        return QStringLiteral("Body");
    }
    const int textStyle = styleNo >= 0 ? styleNo : data.GetItemTextStyle(itemNo);
    if (textStyle < 0 || textStyle >= sheet.TextStyles.size()) {
        return QString();
    }
    return TextStyleTemplateName(sheet, textStyle);
}

int TLayoutRun::GetParaAlignment(const TRVData &data, int itemNo) const
{
    const int paraNo = data.GetItemPara(itemNo);
    const TRVStyle &sheet = fSource.Style();
    if (paraNo < 0 || paraNo >= sheet.ParaStyles.size()) {
        return 0;
    }
    return sheet.ParaStyles[paraNo].Alignment;
}

bool TLayoutRun::GetKeepLinesTogether(const TRVData &data, int itemNo) const
{
    if (data.GetItemStyle(itemNo) < 0) {
        return false;
    }
    const int paraNo = data.GetItemPara(itemNo);
    const TRVStyle &sheet = fSource.Style();
    return paraNo >= 0 && paraNo < sheet.ParaStyles.size()
           && sheet.ParaStyles[paraNo].KeepLinesTogether;
}

int TLayoutRun::GetListLevel(const TRVData &data, int itemNo) const
{
    if (data.GetItemStyle(itemNo) != rvsListMarker) {
        return -1;
    }
    const auto item = data.GetItem(itemNo);
    const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(item.get());
    return marker ? marker->Level : -1;
}

int TLayoutRun::ScanListRun(const TRVData &data, int itemNo, int &bits)
{
    bits = ~0;
    int result = -1;
    int previous = -1;
    const int count = data.ItemCount();
    for (int i = itemNo; i < count; i = data.GetLastParaItem(i) + 1) {
        if (data.GetItemStyle(i) != rvsListMarker) {
            if (previous >= 0) {
                if (data.GetItemText(i).trimmed().isEmpty()) {
                    bits |= 2;
                }
                fMarkerTags[previous] = LastListItem;
            }
            break;
        }
        result = std::max(result, GetListLevel(data, i));
        if (previous < 0) {
            if (i == 0) {
                bits = 0;
            } else {
                bits = data.GetItemText(i - 1).trimmed().isEmpty() ? 1 : 0;
                fMarkerTags[i] = FirstListItem;
            }
        }
        previous = i;
    }
    return result;
}

QString TLayoutRun::MarkCaret(QString text, int offset)
{
    // The caret after the last character: a stand-in character that leaves nothing behind.
    if (text.isEmpty() || offset > text.size()) {
        text += QChar(0);
        offset = int(text.size());
    }
    offset = std::clamp(offset, 1, int(text.size()));
    const QChar hidden = text.at(offset - 1);
    fPaginator->SetHiddenChar(hidden == QChar(0) ? QChar() : hidden);
    text[offset - 1] = BrailleMark::Caret;
    return text;
}

QString TLayoutRun::GraphicLines(const TCustomRVItemInfo &item)
{
    const auto *graphic = dynamic_cast<const TRVGraphicItemInfo *>(&item);
    if (!graphic || graphic->Image.isNull()) {
        return QString();
    }
    const QSize size(graphic->Width > 0 ? graphic->Width : graphic->Image.width(),
                     graphic->Height > 0 ? graphic->Height : graphic->Image.height());
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.drawImage(QRect(QPoint(0, 0), size), graphic->Image);
    }
    TQtgGraphic qtg;
    qtg.SetUnicode(fConfig.BrailleOptions().OutputCode == 1);
    qtg.SetPicRes(GraphicResPixels[std::clamp(fTranslator.GraphicRes(), 0, 2)]);
    return qtg.BitmapToString(bitmap);
}

// The marker in the cells of its paragraph's table, then a space.
QString TLayoutRun::MarkerCells(const TRVData &data, int itemNo)
{
    // The print text: a Braille document's own marker hook would give cells already.
    const QString print = data.GetMarkerText(itemNo, false);
    if (print.isEmpty()) {
        return print;
    }
    bool bullet = IsBulletMarkerText(print);
    const auto item = data.GetItem(itemNo);
    if (const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(item.get())) {
        const TRVStyle &sheet = fSource.Style();
        if (marker->ListNo >= 0 && marker->ListNo < sheet.ListStyles.size()) {
            const QList<TRVListLevel> &levels = sheet.ListStyles[marker->ListNo].Levels;
            if (!levels.isEmpty()) {
                bullet = !levels[std::clamp(marker->Level, 0, int(levels.size()) - 1)].IsNumbered();
            }
        }
    }
    return BrailleMarkerText(fTranslator, print, bullet, TableOf(data, itemNo),
                             fConfig.BrailleOptions().DisFile)
           + QLatin1Char(' ');
}

QString TLayoutRun::GetCellText(const TRVData &cell, bool caretHere)
{
    QStringList paragraphs;
    const int count = cell.ItemCount();
    for (int i = 0; i < count;) {
        int next = i + 1;
        paragraphs << GetParagraphText(cell, i, next, true, caretHere);
        i = std::max(next, i + 1);
    }
    return paragraphs.join(BrailleMark::LineEnd);
}

QString TLayoutRun::LayoutTable(const TRVData &data, int itemNo)
{
    const TRVTable table = data.GetTable(itemNo);
    if (!table.IsValid()) {
        return QString();
    }
    const TTableOptions &options = fConfig.TableOptions();
    const bool caretTable
        = !data.IsCell() && data.Part() == rvdpBody && fCaret.TableItemNo == itemNo;
    TLayoutGrid grid(table.RowCount(), table.ColCount());
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColCount(); ++c) {
            if (!table.HasCell(r, c)) {
                continue;
            }
            const bool caretCell = caretTable && fCaret.Row == r && fCaret.Col == c;
            TLayoutCell cell;
            cell.Text
                = CellTextOrBlank(GetCellText(table.Cell(r, c), caretCell), options.BlankCellDot);
            cell.RowSpan = table.RowSpan(r, c);
            cell.ColSpan = table.ColSpan(r, c);
            cell.Width = table.CellWidth(r, c);
            grid.SetCell(r, c, cell);
        }
    }
    TTableLayoutContext context;
    context.Config = &fConfig;
    context.Wrap = fWrapContext;
    context.Wrap.DeepestListLevel = -1;
    context.CPL = fCPL;
    context.LineBreak = fLineBreak;
    context.CaretTakesNoCell = fPaginator->HiddenChar().isNull();
    switch (TableLayoutKind(table.Tag(), options.TableType)) {
    case 0:
        return LayoutRowList(context, grid);
    case 1:
        return LayoutCellList(context, grid);
    default:
        return LayoutColumnTable(context, grid);
    }
}

QString TLayoutRun::GetParagraphText(const TRVData &data, int itemNo, int &next, bool body,
                                     bool caretHere)
{
    QString text;
    fFirstItem = false;
    fLastItem = false;
    bool passageOpen = false;
    QString styleName;
    const int first = data.GetFirstParaItem(itemNo);
    const int last = data.GetLastParaItem(itemNo);
    const bool tocEntry = IsTocEntryTag(data.GetItemTag(first));
    const TRVStyle &sheet = fSource.Style();

    for (int i = first; i <= last; ++i) {
        const int styleNo = data.GetItemStyle(i);
        const bool atCaret = caretHere && i == fCaret.ItemNo;
        const bool newLine = i != first && data.IsFromNewLine(i);
        if (styleNo >= 0) {
            if (!styleName.contains(u"Bullet") && !styleName.contains(u"Numbering")) {
                styleName = GetParaStyleName(data, i);
            }
            QString run = data.GetItemText(i);
            if (atCaret) {
                run = MarkCaret(run, fCaret.Offset);
            }
            const TFontInfo &font = sheet.TextStyle(styleNo);
            run = AddEmphasisSymbols(fConfig, run,
                                     TEmphasis{font.Bold, font.Italic, font.Underline}, styleName);
            if (styleName == u"Hyperlink") {
                run = FormatHyperlink(fConfig, run, data.GetItemTag(i));
            }
            // A run in another table than the document's default is a foreign passage.
            const auto item = data.GetItem(i);
            const TLouisTableInfo *info = ItemLouisTable(item.get());
            const QString table = BrailleTableForItem(item.get(), fConfig.BrailleOptions());
            if (info && table != fDefaultCode) {
                if (!passageOpen) {
                    passageOpen = true;
                    run = info->BeginSymbol + run;
                }
                if (i == last || (data.GetItemStyle(i + 1) >= 0 && TableOf(data, i + 1) != table)) {
                    run += info->EndSymbol;
                    passageOpen = false;
                }
            }
            if (newLine) {
                text += BrailleMark::LineEnd;
            }
            text += run;
            continue;
        }
        switch (styleNo) {
        case rvsTactileGraphic: {
            const auto item = data.GetItem(i);
            if (!text.isEmpty()) {
                text += BrailleMark::LineEnd;
            }
            QString lines = GraphicLines(*item);
            const auto *graphic = dynamic_cast<const TTVBGraphicItemInfo *>(item.get());
            // Cells of a table are measured, so their pictures stay untagged.
            if (body && !data.IsCell() && lines.endsWith(BrailleMark::LineEnd)) {
                // The embosser learns where the picture starts (and its own dot distance) and
                // where it ends.
                lines.insert(lines.size() - BrailleMark::LineEnd.size(), BrailleMark::PictureEnd);
                lines.prepend(QString(BrailleMark::PictureBegin)
                              + QString::number(std::clamp(graphic ? graphic->GraphicRes : 0, 0,
                                                           GraphicResCount - 1)));
            }
            text += BrailleMark::Segment + QString(BrailleMark::Verbatim) + lines
                    + BrailleMark::Segment;
            break;
        }
        case rvsPageCount: {
            if (newLine) {
                text += BrailleMark::LineEnd;
            }
            if (!body) {
                text += QStringLiteral("{P}");
            } else {
                const auto item = data.GetItem(i);
                const auto *field = dynamic_cast<const TRVPageNumberItemInfo *>(item.get());
                IRVPaginator *pages = fSource.Paginator();
                const int count = pages ? pages->PageCount() : 1;
                text += field ? field->GetTextForPrinting(count, count) : QString();
            }
            break;
        }
        case rvsPageNumber:
            if (newLine) {
                text += BrailleMark::LineEnd;
            }
            text += body ? TranslatePage(std::max(fPaginator->Page(), 1)) : QStringLiteral("{p}");
            break;
        case rvsTable:
            text += LayoutTable(data, i);
            break;
        case rvsTab: {
            if (newLine) {
                text += BrailleMark::LineEnd;
            }
            QString tab = tocEntry ? QStringLiteral("\t") : QStringLiteral("    ");
            if (atCaret) {
                if (tocEntry) {
                    tab += BrailleMark::Caret;
                    fPaginator->SetHiddenChar(QChar());
                } else {
                    tab = MarkCaret(tab, 1);
                }
            }
            text += tab;
            break;
        }
        case rvsListMarker: {
            styleName = GetParaStyleName(data, i);
            text += MarkerCells(data, i);
            if (body) {
                const auto tag = fMarkerTags.find(i);
                if (tag != fMarkerTags.end()) {
                    fFirstItem = tag->second == FirstListItem;
                    fLastItem = tag->second == LastListItem;
                    fMarkerTags.erase(tag);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    next = last + 1;
    return AddParaSymbols(fConfig, text, styleName);
}

THeadFootBlock TLayoutRun::GetSubDocumentText(TRVDocPart part)
{
    THeadFootBlock result;
    if (fBrMode == bcmBRL) {
        return result;
    }
    const TRVData data = fSource.Part(part);
    const int count = data.ItemCount();
    for (int i = 0; i < count && result.Table.isEmpty(); ++i) {
        const int styleNo = data.GetItemStyle(i);
        if (styleNo == rvsPageNumber || styleNo == rvsPageCount) {
            const auto item = data.GetItem(i);
            if (const TLouisTableInfo *info = ItemLouisTable(item.get())) {
                result.Table = info->FileName;
            }
        }
    }
    for (int i = 0; i < count;) {
        int next = i + 1;
        const QString text = GetParagraphText(data, i, next, false, false);
        const QString name = GetParaStyleName(data, i);
        const TParaStyle *style = fConfig.SearchParaStyle(name);
        if (!style || name == u"Normal") {
            style = fConfig.SearchParaStyle(QStringLiteral("Body"));
        }
        if (!style) {
            style = &PlainStyle();
        }
        if (!text.trimmed().isEmpty()) {
            TWrapContext context = fWrapContext;
            context.DeepestListLevel = -1;
            result.Text += RepeatString(BrailleMark::LineEnd, style->LineBefore)
                           + WrapBrailleText(context, *style, GetParaAlignment(data, i), -1, text,
                                             fCPL, fLineBreak)
                           + BrailleMark::LineEnd
                           + RepeatString(BrailleMark::LineEnd, style->LineAfter);
        }
        i = std::max(next, i + 1);
    }
    result.Lines = CountBrailleLines(result.Text);
    return result;
}

void TLayoutRun::ReportProgress(int index, int count)
{
    if (count <= 0 || !fTranslator.OnTranslating()) {
        return;
    }
    const int percent = int(std::nearbyint(double(index) * 100.0 / count));
    if (percent - fLastPercent > fProgressStep) {
        fTranslator.OnTranslating()(&fTranslator, fProgressText, index, count);
        fLastPercent = percent;
    }
}

void TLayoutRun::LayoutParagraph(int &index)
{
    const TRVData body = fSource.Body();
    TBraillePaginator &pages = *fPaginator;
    pages.BeginParagraph();
    bool keep = GetKeepLinesTogether(body, index);
    if (body.PageBreakBefore(index)) {
        pages.PageBreakBefore();
    }
    const bool caretOutsideTables = fCaret.TableItemNo == -1;
    const bool isTable = body.GetItemStyle(index) == rvsTable;
    fAlignment = GetParaAlignment(body, index);

    const QString tag = body.GetItemTag(index);
    const int entryNumber = TocEntryNumber(tag);
    int entryLevel = -1;
    if (IsTocEntryTag(tag)) {
        const auto item = body.GetItem(index);
        if (const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get())) {
            // An entry that links to a heading's own bookmark carries its level like the rest.
            entryLevel = GetTocEntryLevel(TocEntryTagPrefix, text->NewTag);
        }
    }
    if (entryLevel < 0) {
        QString name = GetParaStyleName(body, index);
        fListLevel = GetListLevel(body, index);
        if (fListLevel == -1) {
            fDeepest = -1;
        } else if (fDeepest == -1) {
            fDeepest = ScanListRun(body, index, fListBits);
        }
        const TParaStyle *style = fConfig.SearchParaStyle(name);
        if (!style) {
            name = name.contains(u"Bullet")      ? QStringLiteral("5Bullet")
                   : name.contains(u"Numbering") ? QStringLiteral("5Numbering")
                                                 : QStringLiteral("Normal");
            style = fConfig.SearchParaStyle(name);
        }
        fStyle = style ? *style : PlainStyle();
    }
    fWrapContext.DeepestListLevel = fDeepest;

    if (const auto checkpoint = body.GetItemCheckpoint(index)) {
        int heading = TocHeadingNumber(checkpoint->Name);
        if (heading < 1) {
            heading = fTocAnchors.value(checkpoint->Name, -1);
        }
        if (heading >= 1) {
            fToc.SetHeadingPage(
                pages.Page(), heading, [this](int page) { return TranslatePage(page); },
                fConfig.TOCOptions().BraillePrefix);
        }
    }

    const int start = index;
    int next = index + 1;
    QString text = GetParagraphText(body, index, next, true, caretOutsideTables);
    index = std::max(next, index + 1);

    bool first = true;
    bool more = false;
    do {
        const qsizetype sep = text.indexOf(BrailleMark::Segment);
        more = sep >= 0;
        QString segment = more ? text.left(sep) : text;
        text = more ? text.mid(sep + 1) : QString();
        if (!segment.isEmpty()) {
            if (first) {
                first = !segment.startsWith(BrailleMark::Verbatim);
            } else if (!segment.startsWith(BrailleMark::Verbatim)) {
                segment = BrailleMark::Continuation + TrimLeadingSpaces(segment);
            }
        }
        if (!segment.isEmpty()) {
            if (entryLevel >= 0) {
                QString stored = segment;
                const qsizetype mark = stored.indexOf(BrailleMark::Caret);
                if (mark >= 0) {
                    if (pages.HiddenChar().isNull()) {
                        stored.remove(mark, 1);
                    } else {
                        stored[mark] = pages.HiddenChar();
                    }
                }
                fToc.UpdateTocEntry(
                    stored, entryNumber, entryLevel,
                    [this](int page) { return TranslatePage(page); },
                    fConfig.TOCOptions().BraillePrefix);
                if (entryNumber == 1) {
                    fTocFirstLine = pages.LineCount();
                }
                TTocLayoutContext context = TocContext();
                segment = LayoutTocEntry(context, segment, entryLevel);
            } else if (more) {
                segment = WrapBrailleText(fWrapContext, fStyle, fAlignment, fListLevel, segment,
                                          UnlimitedWidth, fLineBreak);
            } else if (!isTable) {
                segment = WrapBrailleText(fWrapContext, fStyle, fAlignment, fListLevel, segment,
                                          fCPL, fLineBreak)
                          + BrailleMark::LineEnd;
                if (fListLevel >= 0 && fListLevel <= 99) {
                    if (fFirstItem) {
                        if (!(fListBits & 1) && pages.Used() > 0 && pages.LineCount() > 0
                            && !pages.LastLineBlank()) {
                            segment.prepend(RepeatString(BrailleMark::LineEnd, fStyle.LineBefore));
                        }
                    } else if (fLastItem) {
                        if (!(fListBits & 2) && pages.RoomAfter(CountBrailleLines(segment)) > 0) {
                            segment += RepeatString(BrailleMark::LineEnd, fStyle.LineAfter);
                        }
                    }
                } else {
                    if (pages.LineCount() > 0 && !pages.LastLineBlank()) {
                        segment.prepend(RepeatString(BrailleMark::LineEnd, fStyle.LineBefore));
                    }
                    segment += RepeatString(BrailleMark::LineEnd, fStyle.LineAfter);
                }
            }
        } else if (!more) {
            if (pages.DropTopBlankLine()) {
                break;
            }
            segment = BrailleMark::LineEnd;
        }
        if (!segment.isEmpty()) {
            pages.PlaceSegment(segment, keep, fConfig.TableOptions().KeepWithNext);
        }
    } while (more && !text.isEmpty());

    if (fTocFound && start <= fTocLast && index > fTocLast) {
        fTocLastLine = pages.LineCount() - 1;
    }
}

void TLayoutRun::FinishToc()
{
    // The lines from the first entry on are all still held (PassOnLines): the vector starts
    // `taken` lines into the document.
    std::vector<TBrailleLine> &lines = fPaginator->Lines();
    const int taken = fPaginator->TakenLines();
    if (!fTocFound || fToc.IsEmpty() || fTocFirstLine < taken || fTocLastLine < fTocFirstLine
        || fTocLastLine >= fPaginator->LineCount() || fLPP <= 0) {
        return;
    }
    const int tocFirst = fTocFirstLine - taken;
    const int tocLast = fTocLastLine - taken;
    int before = fPaginator->TakenDisplayLines();
    for (int i = 0; i < tocFirst; ++i) {
        before += lines[i].DisplayLines;
    }
    int old = 0;
    for (int i = tocFirst; i <= tocLast; ++i) {
        old += lines[i].DisplayLines;
    }
    const int line1 = (before + old - 1) % fLPP + 1;
    const int line2 = before % fLPP + 1;
    const int startPage = before / fLPP + 1;

    const TTocLayoutContext context = TocContext();
    QStringList built = BuildTocLines(context, fToc, startPage, line2, 0);
    const int n = int(built.size());
    const int free = fLPP - line1;
    const int extra = n - old - free;
    const int added = extra > 0 ? (extra - 1) / fLPP + 1 : 0;

    // Grown: the empty lines that follow take the growth first.
    int removed = 0;
    if (n > old) {
        const int from = tocLast + 1;
        for (int k = 0, i = from; k < n - old && i < int(lines.size()); ++k) {
            if (lines[i].Text.isEmpty()) {
                lines.erase(lines.begin() + i);
                ++removed;
            } else {
                ++i;
            }
        }
    }
    if (added > 0) {
        built = BuildTocLines(context, fToc, startPage, line2, added);
        // Fill the page of the last new line and close it with its footer.
        const int total = (line2 - 1) + int(built.size());
        const int lastPage = startPage + (total - 1) / fLPP;
        const int usedOnLast = (total - 1) % fLPP + 1;
        const QString footer = fHeads.ForPage(lastPage).Footer;
        const int blanks = fLPP - usedOnLast - CountBrailleLines(footer);
        for (int i = 0; i < blanks; ++i) {
            built << QString();
        }
        QStringList footerLines = footer.split(BrailleMark::LineEnd);
        if (footer.endsWith(BrailleMark::LineEnd)) {
            footerLines.removeLast();
        }
        if (!footer.isEmpty()) {
            built += footerLines;
        }
    }
    // A table that starts a page keeps the page's form feed.
    if (line2 == 1 && !built.isEmpty() && lines[tocFirst].Text.startsWith(BrailleMark::FormFeed)
        && !built[0].startsWith(BrailleMark::FormFeed)) {
        built[0].prepend(BrailleMark::FormFeed);
    }
    // The rebuilt lines get the same conversion as every other block.
    if (!built.isEmpty()) {
        const QString converted = Convert(built.join(BrailleMark::LineEnd));
        const QStringList convertedLines = converted.split(BrailleMark::LineEnd);
        if (convertedLines.size() == built.size()) {
            built = convertedLines;
        }
    }
    std::vector<TBrailleLine> replacement;
    for (const QString &text : built) {
        replacement.push_back(TBrailleLine{text, 1, {}, 0});
    }
    const int oldCount = fTocLastLine - fTocFirstLine + 1;
    lines.erase(lines.begin() + tocFirst, lines.begin() + tocLast + 1);
    lines.insert(lines.begin() + tocFirst, replacement.begin(), replacement.end());
    qCDebug(lcTranslation) << "table of contents rebuilt:" << oldCount << "->" << n << "lines,"
                           << added << "pages added," << removed << "empty lines taken";
}

void TLayoutRun::PassOnLines(const TLineSink &sink)
{
    // The table of contents is rebuilt at the end over its own lines and the blank lines
    // after it: from its first entry on, lines are held until then.
    const bool holding = fTocFound && fTocFirstLine >= 0;
    fPaginator->TakeLines(holding ? fTocFirstLine : fPaginator->LineCount(), sink);
}

void TLayoutRun::Run(const TLineSink &sink)
{
    const TRVPageProperties &pageProps = fSource.PageProperties();
    fHeads.BrMode = fBrMode;
    fHeads.CPL = fCPL;
    fHeads.HFBlankLines = fConfig.GeneralOptions().HFBlankLines;
    fHeads.TranslateNumber = [this](const QString &digits, const QString &table) {
        return fTranslator.TranslateText(digits, cdToBraille, table,
                                         fConfig.BrailleOptions().DisFile);
    };
    TPaginatorOptions options;
    options.CPL = fCPL;
    options.LPP = fLPP;
    options.HardLines = fWrap;
    options.BrMode = fBrMode;
    options.RemoveTopBlankLines = fConfig.GeneralOptions().RemoveTopBlankLines;
    fPaginator = std::make_unique<TBraillePaginator>(
        options, [this](int page) { return fHeads.ForPage(page); },
        [this](const QString &block) { return Convert(block); });

    fHeads.Header = GetSubDocumentText(rvdpHeader);
    fHeads.Footer = GetSubDocumentText(rvdpFooter);
    if (pageProps.TitlePage) {
        fHeads.FirstHeader = GetSubDocumentText(rvdpFirstPageHeader);
        fHeads.FirstFooter = GetSubDocumentText(rvdpFirstPageFooter);
    }
    if (pageProps.FacingPages) {
        fHeads.EvenHeader = GetSubDocumentText(rvdpEvenPageHeader);
        fHeads.EvenFooter = GetSubDocumentText(rvdpEvenPageFooter);
    }
    fPaginator->SetHiddenChar(QChar());

    const TRVData body = fSource.Body();
    fTocFound = FindTocRange(body, fTocFirst, fTocLast);
    fTocAnchors = CollectTocAnchors(body);
    const int count = body.ItemCount();
    fProgressStep = count <= 500 ? 20 : count >= 1000 ? 15 : 10;
    fProgressText
        = GetLocalizedText(QStringLiteral("tvam_msg_Translating"), QStringLiteral("Translating"));
    if (fTranslator.OnTranslating()) {
        fTranslator.OnTranslating()(&fTranslator, fProgressText, 0, count);
    }
    fDocTable = count > 0 ? TableOf(body, 0) : fDefaultCode;

    for (int index = 0; index < count;) {
        ReportProgress(index, count);
        LayoutParagraph(index);
        PassOnLines(sink);
    }
    fPaginator->Finish();
    if (fTocFound && !fToc.IsEmpty()) {
        const int caretLine = fPaginator->CaretLine();
        const int linesBefore = fPaginator->LineCount();
        FinishToc();
        // A caret after the table of contents moves with the lines it gained or lost.
        if (caretLine > fTocLastLine && fTocLastLine >= 0) {
            fCaret.ItemNo = caretLine + fPaginator->LineCount() - linesBefore;
        } else if (caretLine >= fTocFirstLine && fTocFirstLine >= 0) {
            fCaret.ItemNo = fTocFirstLine;
        } else {
            fCaret.ItemNo = caretLine;
        }
    } else {
        fCaret.ItemNo = fPaginator->CaretLine();
    }
    fCaret.Offset = fPaginator->CaretColumn();
    fCaret.TableItemNo = -1;
    fCaret.Row = -1;
    fCaret.Col = -1;
    const int lineCount = fPaginator->LineCount();
    if (fCaret.ItemNo >= lineCount) {
        fCaret.ItemNo = lineCount - 1;
    }
    if (fCaret.ItemNo < 0 && fPaginator->CaretLine() < 0) {
        fCaret.Offset = 0;
    }
    if (fTranslator.OnTranslating()) {
        fTranslator.OnTranslating()(&fTranslator, fProgressText, count, count);
    }
    for (TBrailleLine &line : fPaginator->Lines()) {
        sink(line);
    }
    fPaginator->Lines().clear();
}

// Whether the document's Braille is written in Unicode Braille: most of its cells are; a
// document without cells goes by the Braille output of the settings.
bool IsUnicodeBrailleDocument(TRVDocument &source, const TBrailleOptions &braille)
{
    const TRVData body = source.Body();
    qsizetype unicode = 0;
    qsizetype ascii = 0;
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) < 0) {
            continue;
        }
        for (const QChar c : body.GetItemText(i)) {
            const char16_t u = c.unicode();
            if (u > 0x2800 && u <= 0x28FF) {
                ++unicode;
            } else if (u > 0x20 && u < 0x7F) {
                ++ascii;
            }
        }
    }
    return unicode == ascii ? braille.OutputCode == 1 : unicode > ascii;
}

// The target's "Normal" and "Body" templates with left alignment and no space before, and
// the paragraph style of "Body" for every line.
int PrepareSoftTarget(TRVDocument &target)
{
    TRVStyleTemplateCollection templates = target.Style().StyleTemplates;
    for (int i = 0; i < templates.Count(); ++i) {
        TRVStyleTemplate &t = templates.Item(i);
        if (t.Name == u"Normal" || t.Name == u"Body") {
            t.ParaStyle.Alignment = rvaLeft;
            t.ParaStyle.SpaceBefore = 0;
            t.ValidParaProperties |= PropertyBit(rvpiAlignment) | PropertyBit(rvpiSpaceBefore);
        }
    }
    target.ChangeStyleTemplates(templates);
    return FindParaStyleByTemplateName(target.Style(), QStringLiteral("Body"), nullptr, 0);
}

} // namespace

void LayoutBraillePages(TLouisTranslator &translator, TRVDocument &source, TCaretPos &caretPos,
                        bool wrap, TBrailleCopyMode brMode, TBrailleEncoding encoding,
                        const TTranslationTables &conversion, const TLineSink &sink)
{
    if (!AppConfig) {
        qCWarning(lcTranslation) << "page layout without settings";
        return;
    }
    // Whatever the layout inserted (signs of the settings, page numbers, table rules) and
    // whatever the document held, every line leaves as cells of the page's one encoding.
    const TBrailleOptions &braille = AppConfig->BrailleOptions();
    const bool unicode = encoding == beToUnicode
                         || (encoding == beNone && IsUnicodeBrailleDocument(source, braille));
    const TPageCells cells = !unicode                               ? pcAscii
                             : IsEightDotTable(braille.DefaultCode) ? pcUnicode8
                                                                    : pcUnicode6;
    TLayoutRun run(translator, source, caretPos, wrap, brMode, encoding, conversion, *AppConfig);
    run.Run([&sink, cells](TBrailleLine &line) {
        line.Text = ToPageCells(line.Text, cells);
        sink(line);
    });
}

std::vector<TBrailleLine> LayoutBraillePages(TLouisTranslator &translator, TRVDocument &source,
                                             TCaretPos &caretPos, bool wrap,
                                             TBrailleCopyMode brMode, TBrailleEncoding encoding,
                                             const TTranslationTables &conversion)
{
    std::vector<TBrailleLine> lines;
    LayoutBraillePages(translator, source, caretPos, wrap, brMode, encoding, conversion,
                       [&lines](TBrailleLine &line) { lines.push_back(std::move(line)); });
    return lines;
}

void TLouisTranslator::BraillePlainText(TRVDocument &rveFrom, TRVDocument &rveTo,
                                        TCaretPos &caretPos, bool wrap, TBrailleCopyMode brMode,
                                        TBrailleEncoding encoding,
                                        const TTranslationTables &conversion)
{
    if (&rveFrom == &rveTo) {
        // The pages replace their own source: it is read whole before it is emptied.
        TRVDocument copy;
        copy.Assign(rveFrom);
        BraillePlainText(copy, rveTo, caretPos, wrap, brMode, encoding, conversion);
        return;
    }
    // The pages are a new text: no undo history is kept while they are written.
    QTextDocument *doc = rveTo.TextDocument(rvdpBody);
    const bool undoEnabled = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    rveTo.Body().Clear();
    const int paraNo = wrap ? 0 : PrepareSoftTarget(rveTo);
    const QTextCharFormat charFormat = rveTo.TextStyleFormat(0);
    const QTextBlockFormat blockFormat = rveTo.ParaStyleFormat(paraNo);
    // Typesetting thousands of lines is the editor's business when it shows them; with a
    // null page size Qt's layout skips the edit and runs once, lazily, when the size returns.
    const QSizeF pageSize = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    bool firstLine = true;
    // Each line goes into the document as soon as the layout lets it go: the lines and the
    // pages are never both whole in memory.
    LayoutBraillePages(*this, rveFrom, caretPos, wrap, brMode, encoding, conversion,
                       [&](TBrailleLine &line) {
                           if (firstLine) {
                               cursor.setBlockFormat(blockFormat);
                               cursor.setBlockCharFormat(charFormat);
                               firstLine = false;
                           } else {
                               cursor.insertBlock(blockFormat, charFormat);
                           }
                           if (line.NewTag.isEmpty()) {
                               cursor.insertText(line.Text, charFormat);
                               return;
                           }
                           TTVBTextItemInfo tagged;
                           tagged.ReadFormat(charFormat);
                           tagged.NewTag = line.NewTag;
                           tagged.GraphicRes = line.GraphicRes;
                           QTextCharFormat format = charFormat;
                           tagged.WriteFormat(format);
                           cursor.insertText(line.Text, format);
                       });
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undoEnabled);
    doc->setPageSize(pageSize);
}
