#include "translation/TocBuilder.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"

#include <QTextCursor>
#include <QTextList>
#include <algorithm>

namespace {

bool TagHoldsToc(const TRVData &data, int itemNo)
{
    return data.GetItemTag(itemNo).contains(TocHeadingPrefix);
}

} // namespace

bool FindTocRange(const TRVData &data, int &first, int &last)
{
    first = -1;
    last = -1;
    const int count = data.ItemCount();
    first = data.FindCheckpointByName(TocStartCheckpoint);
    if (first < 0) {
        first = data.FindCheckpointByName(LegacyTocStartCheckpoint);
    }
    if (first < 0) {
        for (int i = 0; i < count; ++i) {
            if (TagHoldsToc(data, i)) {
                first = i;
                break;
            }
        }
    }
    last = data.FindCheckpointByName(TocEndCheckpoint);
    if (last < 0) {
        last = data.FindCheckpointByName(LegacyTocEndCheckpoint);
    }
    if (last < 0 && first >= 0) {
        // The end checkpoint was lost: the entries still carry their tags.
        last = count - 1;
        for (int i = first + 1; i < count; ++i) {
            if (data.GetItemStyle(i) >= 0 && !TagHoldsToc(data, i)) {
                last = i - 1;
                break;
            }
        }
    }
    return first >= 0 && last >= first;
}

QString GetHeadingText(const TRVData &data, int itemNo)
{
    QString text;
    const int count = data.ItemCount();
    for (int i = itemNo; i < count && (i == itemNo || !data.IsParaStart(i)); ++i) {
        const int style = data.GetItemStyle(i);
        if (style >= 0) {
            text += data.GetItemText(i);
        } else if (style == rvsListMarker) {
            text += data.GetMarkerText(i) + QLatin1Char(' ');
        } else if (style == rvsTab) {
            text += QLatin1Char(' ');
        } else if (auto item = data.GetItem(i)) {
            if (auto *label = dynamic_cast<const TRVLabelItemInfo *>(item.get())) {
                text += label->Text;
            }
        }
    }
    return text;
}

int TocHeadingNumber(const QString &checkpointName)
{
    if (!checkpointName.startsWith(TocHeadingPrefix)) {
        return -1;
    }
    const QString digits = checkpointName.mid(TocHeadingPrefix.size());
    if (digits.isEmpty() || digits.size() > 9) {
        return -1;
    }
    int number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return -1;
        }
        number = number * 10 + (c.unicode() - u'0');
    }
    return number >= 1 ? number : -1;
}

QHash<QString, int> CollectTocAnchors(const TRVData &data)
{
    QHash<QString, int> anchors;
    int first = -1;
    int last = -1;
    if (!FindTocRange(data, first, last)) {
        return anchors;
    }
    int place = 0;
    for (int i = first; i <= last; ++i) {
        if (!data.IsParaStart(i)) {
            continue;
        }
        const QString tag = data.GetItemTag(i);
        if (!tag.startsWith(QLatin1Char('#')) || tag == TocSubtitleTag) {
            continue;
        }
        ++place;
        const QString name = tag.mid(1);
        const int number = TocHeadingNumber(name);
        anchors.insert(name, number > 0 ? number : place);
    }
    return anchors;
}

// ----- collecting the headings

namespace {

// The first text run of the paragraph of itemNo, which carries the heading's print page;
// -1 when the paragraph has none.
int FirstTextRun(const TRVData &data, int itemNo)
{
    const int last = data.GetLastParaItem(itemNo);
    for (int i = itemNo; i <= last; ++i) {
        if (data.GetItemStyle(i) >= 0) {
            return i;
        }
    }
    return -1;
}

int OutlineLevel(const TRVData &data, int itemNo)
{
    return data.Document()->Style().ParaStyle(data.GetItemPara(itemNo)).OutlineLevel;
}

// Removes the heading anchors "tvbToc<n>" from every item of `data` and its tables but the
// ones in `keep`.
void RemoveHeadingAnchors(TRVData data, const QList<int> &keep)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int row = 0; row < table.RowCount(); ++row) {
                for (int col = 0; col < table.ColCount(); ++col) {
                    if (table.HasCell(row, col)) {
                        RemoveHeadingAnchors(table.Cell(row, col), {});
                    }
                }
            }
            continue;
        }
        const auto checkpoint = data.GetItemCheckpoint(i);
        if (checkpoint && TocHeadingNumber(checkpoint->Name) > 0 && !keep.contains(i)) {
            data.RemoveItemCheckpoint(i);
        }
    }
}

} // namespace

QList<TTOCItem> CollectTocHeadings(TRVData body, int levels, TEditorDocType docType,
                                   bool makeCheckpoints)
{
    QList<TTOCItem> headings;
    int tocFirst = -1;
    int tocLast = -1;
    if (!FindTocRange(body, tocFirst, tocLast)) {
        tocFirst = tocLast = -1;
    }
    QList<int> items;
    QStringList texts;
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (!body.IsParaStart(i) || (i >= tocFirst && i <= tocLast)) {
            continue;
        }
        const int level = OutlineLevel(body, i);
        if (level < 1 || level > levels) {
            continue;
        }
        const QString text = GetHeadingText(body, i);
        if (!text.isEmpty()) {
            items.append(i);
            texts.append(text);
        }
    }
    if (makeCheckpoints) {
        RemoveHeadingAnchors(body, items);
    }
    for (int k = 0; k < items.size(); ++k) {
        const int i = items.at(k);
        TTOCItem heading;
        heading.Text = texts.at(k);
        heading.Level = OutlineLevel(body, i);
        const int page = body.GetItemPageNo(i, body.GetOffsBeforeItem(i));
        const int run = FirstTextRun(body, i);
        auto runItem = run >= 0 ? body.GetItem(run) : nullptr;
        auto *text = dynamic_cast<TTVBTextItemInfo *>(runItem.get());
        if (docType == dtPrintRich) {
            heading.PrintPageNo = page;
            if (text && text->PrintPageNo != page) {
                text->PrintPageNo = page;
                body.SetItem(run, *text);
            }
        } else {
            heading.BraillePageNo = page;
            heading.PrintPageNo = text ? text->PrintPageNo : 0;
        }
        if (makeCheckpoints) {
            const QString name = TocHeadingPrefix + QString::number(k + 1);
            const auto checkpoint = body.GetItemCheckpoint(i);
            if (checkpoint && TocHeadingNumber(checkpoint->Name) < 0) {
                heading.CheckpointName = checkpoint->Name; // the heading's own bookmark
            } else {
                if (!checkpoint || checkpoint->Name != name) {
                    body.SetItemCheckpoint(i, {name, QString()});
                }
                heading.CheckpointName = name;
            }
        }
        headings.append(heading);
    }
    return headings;
}

// ----- building the table

namespace {

struct TTocStyles
{
    QList<int> ParaNos;    // per level from 0
    QList<int> TextStyles; // per level from 0; level 0 is not a link
};

// The text width of the document's pages in pixels at 96 dpi.
int TextWidth(const TRVDocument &document)
{
    const TRVPageProperties &page = document.PageProperties();
    const double width = page.Landscape ? page.PageHeight : page.PageWidth;
    return qRound((width - page.LeftMargin - page.RightMargin) * 96.0 / 25.4);
}

// The first top-level text run in a paragraph of outline level `level`; -1 without one.
int FirstRunOfLevel(const TRVData &body, int level)
{
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) >= 0 && OutlineLevel(body, i) == level) {
            return i;
        }
    }
    return -1;
}

// Paragraph styles per level: the document's first paragraph style without a first-line
// indent, indented by level, with one right-aligned tab stop at the text width (with the
// leader below level 0). Text styles per level: the document's first text style in the
// colour of that level's headings, neither bold, underlined nor struck out, as a link.
TTocStyles MakeTocStyles(TRVStyle &sheet, const TRVDocument &document, int levels,
                         const QString &tabLeader)
{
    TTocStyles styles;
    const int tabPosition = TextWidth(document);
    for (int level = 0; level <= levels; ++level) {
        TParaInfo para = sheet.ParaStyle(0);
        para.FirstIndent = 0;
        para.LeftIndent = level == 0 ? 0 : 24 * (level - 1);
        para.Tabs = {TRVTabInfo{tabPosition, rvtaRight, level == 0 ? QString() : tabLeader}};
        styles.ParaNos.append(sheet.FindOrAddParaStyle(para));
        styles.TextStyles.append(0);
    }
    TRVDocument &source = const_cast<TRVDocument &>(document);
    const TRVData body = source.Body();
    for (int level = 1; level <= levels; ++level) {
        const int run = FirstRunOfLevel(body, level);
        if (run < 0) {
            continue;
        }
        TFontInfo font = sheet.TextStyle(0);
        font.Color = document.Style().TextStyle(body.GetItemStyle(run)).Color;
        font.Bold = false;
        font.Underline = false;
        font.StrikeOut = false;
        TFontInfo link = font;
        link.Jump = true;
        styles.TextStyles[level] = sheet.FindOrAddTextStyle(link);
        if (level == 1) {
            styles.TextStyles[0] = sheet.FindOrAddTextStyle(font);
        }
    }
    return styles;
}

TTVBTextItemInfo TocRun(const QString &text, int styleNo, const QString &tag)
{
    TTVBTextItemInfo item(styleNo);
    item.ItemText = text;
    item.Tag = tag;
    return item;
}

// The title in the font of the first level-1 heading without its font style, centred in
// that heading's paragraph style; in the first styles when there is no such heading.
void AddTocTitle(TRVData toc, TRVStyle &sheet, const TRVData &body, const QString &title)
{
    const QString text = title.trimmed();
    if (text.isEmpty()) {
        return;
    }
    int styleNo = 0;
    int paraNo = 0;
    const int run = FirstRunOfLevel(body, 1);
    if (run >= 0) {
        TFontInfo font = body.Document()->Style().TextStyle(body.GetItemStyle(run));
        font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
        styleNo = sheet.FindOrAddTextStyle(font);
        TParaInfo para = body.Document()->Style().ParaStyle(body.GetItemPara(run));
        para.Alignment = rvaCenter;
        paraNo = sheet.FindOrAddParaStyle(para);
    }
    toc.AddItem(TocRun(text, styleNo, QString()), paraNo);
    toc.SetItemCheckpoint(toc.ItemCount() - 1, {TocStartCheckpoint, QString()});
}

void AddTocSubtitles(TRVData toc, const TTocStyles &styles, const QString &left,
                     const QString &right)
{
    const QString leftText = left.trimmed();
    const QString rightText = right.trimmed();
    const int styleNo = styles.TextStyles.at(0);
    auto subtitle = [&](const QString &text) {
        TTVBTextItemInfo item = TocRun(text, styleNo, TocSubtitleTag);
        item.NewTag = QStringLiteral("0");
        return item;
    };
    if (!leftText.isEmpty()) {
        toc.AddItem(subtitle(leftText), styles.ParaNos.at(0));
    }
    if (!rightText.isEmpty()) {
        toc.AddTab(styleNo, leftText.isEmpty() ? styles.ParaNos.at(0) : -1);
        toc.AddItem(subtitle(rightText));
    }
}

struct TTocEntryPage
{
    int ItemNo;  // of the page text in the table
    int Heading; // index in the heading list
};

// The page text of an entry, with the pages the table adds from its own page on.
QString EntryPageText(const TTOCItem &heading, int shift, TEditorDocType docType)
{
    if (docType == dtPrintRich) {
        return QString::number(heading.PrintPageNo + shift);
    }
    TTOCOptions options;
    TTranslationTables tables;
    if (AppConfig) {
        options = AppConfig->TOCOptions();
        tables = {AppConfig->BrailleOptions().DefaultCode, AppConfig->BrailleOptions().DisFile};
    }
    TLouisTranslator translator;
    auto braille = [&](int number) {
        return translator.TranslateText(QString::number(number), cdToBraille, tables);
    };
    QString text;
    if (options.ShowPrintNumberInBraille) {
        text = options.PrintPrefix + braille(heading.PrintPageNo) + options.BraillePrefix;
    }
    return text + braille(heading.BraillePageNo + shift);
}

// The shift of every entry: the pages the table adds move the headings after its first page.
QList<int> EntryShifts(const QList<TTOCItem> &headings, int tocPage, int pageShift,
                       TEditorDocType docType)
{
    QList<int> shifts;
    int shift = 0;
    for (const TTOCItem &heading : headings) {
        const int page = docType == dtPrintRich ? heading.PrintPageNo : heading.BraillePageNo;
        if (page > tocPage) {
            shift = pageShift;
        }
        shifts.append(shift);
    }
    return shifts;
}

QList<TTocEntryPage> AddTocEntries(TRVData toc, const TTocStyles &styles,
                                   const QList<TTOCItem> &headings, int tocPage,
                                   TEditorDocType docType)
{
    QList<TTocEntryPage> pages;
    const bool showPage = AppConfig && AppConfig->TOCOptions().ShowPrintPage;
    const QList<int> shifts = EntryShifts(headings, tocPage, 0, docType);
    for (int k = 0; k < headings.size(); ++k) {
        const TTOCItem &heading = headings.at(k);
        const QString tag
            = heading.CheckpointName.isEmpty() ? QString() : u'#' + heading.CheckpointName;
        const int level = std::clamp(heading.Level, 0, int(styles.ParaNos.size()) - 1);
        const int styleNo = styles.TextStyles.at(level);
        TTVBTextItemInfo entry = TocRun(heading.Text, styleNo, tag);
        entry.PrintPageNo = heading.PrintPageNo;
        entry.NewTag = QString::number(heading.Level);
        toc.AddItem(entry, styles.ParaNos.at(level));
        if (showPage) {
            toc.AddTab(styleNo);
            toc.AddItem(TocRun(EntryPageText(heading, shifts.at(k), docType), styleNo, tag));
            pages.append({toc.ItemCount() - 1, k});
        }
    }
    return pages;
}

// Inserts an empty paragraph before item `before` of the body (ItemCount appends) and
// returns its item; it is never a list paragraph.
int InsertEmptyParagraph(TRVDocument &document, int before)
{
    TRVData body = document.Body();
    TRVDocument scratch;
    scratch.Style() = document.Style();
    scratch.Body().Clear();
    scratch.Body().AddText(QString(), 0, 0);
    const bool append = before >= body.ItemCount();
    body.InsertItemsFrom(scratch.Body(), 0, 0, append ? body.ItemCount() : before);
    const int room = append ? body.ItemCount() - 1 : before;
    QTextCursor cursor(body.TextDocument());
    cursor.setPosition(body.ItemPosition(room, body.GetOffsBeforeItem(room)));
    if (QTextList *list = cursor.currentList()) {
        // The new paragraph took the list of the paragraph it was made from.
        list->remove(cursor.block());
        body.SetItemPara(room, 0);
    }
    return room;
}

} // namespace

bool InsertTocAt(TRVDocument &document, int levels, int itemNo, const QString &title,
                 const QString &tabLeader, TEditorDocType docType, bool joinPreviousUndoStep)
{
    if (levels < 1) {
        return false;
    }
    TRVData body = document.Body();
    const int count = body.ItemCount();
    itemNo = std::clamp(itemNo, 0, count);

    // Make room: an empty paragraph the table takes, on a page of its own. Each step below is
    // an edit block of its own, so that the layout (and with it the pages) follows between
    // them; together they are one undo step.
    QTextCursor undo(body.TextDocument());
    if (joinPreviousUndoStep) {
        undo.joinPreviousEditBlock();
    } else {
        undo.beginEditBlock();
    }
    int room;
    bool roomPageBreak;
    if (itemNo == count) {
        room = InsertEmptyParagraph(document, count);
        roomPageBreak = room > 0;
    } else {
        room = InsertEmptyParagraph(document, itemNo == 0 ? 0 : body.GetFirstParaItem(itemNo));
        body.SetPageBreakBefore(room + 1, true);
        roomPageBreak = itemNo != 0;
    }
    body.SetPageBreakBefore(room, roomPageBreak);
    undo.endEditBlock();

    undo.joinPreviousEditBlock();
    const int tocPage = body.GetItemPageNo(itemNo, body.GetOffsBeforeItem(itemNo));
    const QList<TTOCItem> headings = CollectTocHeadings(body, levels, docType, true);
    if (headings.isEmpty()) {
        undo.endEditBlock();
        return false;
    }

    // The table is built in a document of its own with the same styles, then inserted.
    TRVDocument scratch;
    scratch.Style() = document.Style();
    scratch.PageProperties() = document.PageProperties();
    TRVData toc = scratch.Body();
    toc.Clear();
    const TTocStyles styles = MakeTocStyles(scratch.Style(), document, levels, tabLeader);
    const QStringList parts = title.split(u'|');
    AddTocTitle(toc, scratch.Style(), body, parts.value(0));
    if (docType != dtPrintRich) {
        AddTocSubtitles(toc, styles, parts.value(1), parts.value(2));
        if (toc.ItemCount() > 0) {
            toc.SetItemCheckpoint(toc.ItemCount() - 1, {TocStartCheckpoint, QString()});
        }
    }
    const int firstEntry = toc.ItemCount();
    const QList<TTocEntryPage> pages = AddTocEntries(toc, styles, headings, tocPage, docType);
    if (firstEntry == 0) {
        toc.SetItemCheckpoint(0, {TocStartCheckpoint, QString()});
    }
    toc.SetItemCheckpoint(toc.ItemCount() - 1, {TocEndCheckpoint, QString()});

    const int paraStyles = document.Style().ParaStyles.size();
    const int tocItems = toc.ItemCount();
    body.InsertItemsFrom(toc, 0, tocItems - 1, room);
    const int first = room;
    const int last = room + tocItems - 1;
    // The room paragraph now follows the table: it joins the table's last paragraph, and its
    // page break goes to the table's first.
    body.DeleteRange({last, body.GetOffsAfterItem(last)},
                     {last + 1, body.GetOffsBeforeItem(last + 1)});
    body.SetPageBreakBefore(first, roomPageBreak);
    for (int i = first; i <= last; ++i) {
        body.GetItemPara(i); // the document takes the table's paragraph styles as it reads them
    }
    for (int paraNo = paraStyles; paraNo < document.Style().ParaStyles.size(); ++paraNo) {
        TParaInfo para = document.Style().ParaStyle(paraNo);
        if (para.FirstIndent != 0) {
            para.FirstIndent = 0;
            document.ChangeParaStyle(paraNo, para);
        }
    }
    undo.endEditBlock();

    // A table longer than a page moves the headings after it on by the pages it adds.
    const int tocPages = body.GetItemPageNo(last, body.GetOffsAfterItem(last))
                         - body.GetItemPageNo(first, body.GetOffsBeforeItem(first)) + 1;
    if (tocPages > 1 && !pages.isEmpty()) {
        undo.joinPreviousEditBlock();
        const QList<int> shifts = EntryShifts(headings, tocPage, tocPages - 1, docType);
        for (const TTocEntryPage &page : pages) {
            body.SetItemText(first + page.ItemNo, EntryPageText(headings.at(page.Heading),
                                                                shifts.at(page.Heading), docType));
        }
        undo.endEditBlock();
    }
    return true;
}
