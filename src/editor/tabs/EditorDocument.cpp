#include "editor/tabs/EditorDocument.h"

#include "editor/internal/EditorLog.h"
#include "editor/speech/UIStrings.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/model/RVDocument.h"
#include "translation/TocBuilder.h"

bool KindKeepsBraillePaper(TEditorDocType docType)
{
    return docType == dtBrailleRich || docType == dtBraillePlain || docType == dtBrailleView;
}

bool KindUsesBrailleFont(TEditorDocType docType)
{
    return KindKeepsBraillePaper(docType);
}

bool KindHasBrailleTextStyle(TEditorDocType docType)
{
    return docType == dtBraillePlain || docType == dtBrailleView;
}

bool KindIsReadOnly(TEditorDocType docType)
{
    return docType == dtBrailleView;
}

bool KindAllowsToc(TEditorDocType docType)
{
    return docType == dtPrintRich || docType == dtBrailleRich;
}

bool KindFollowsSixKeyMode(TEditorDocType docType)
{
    return docType == dtBrailleRich || docType == dtBraillePlain;
}

bool KindShowsRulers(TEditorDocType docType)
{
    return docType == dtPrintRich || docType == dtPrintText || docType == dtBrailleRich;
}

// ----- styles

void ModifyParagraph(TRVStyleTemplateCollection &paragraphStyles, const QString &fontName)
{
    for (int i = 0; i < paragraphStyles.Count(); ++i) {
        TRVStyleTemplate &templ = paragraphStyles.Item(i);
        templ.TextStyle.FontName = fontName;
        templ.ValidTextProperties |= PropertyBit(rvfiFontName);
    }
}

bool MergeStylesFromFile(TRVDocument &document, TEditorDocType docType, const QString &rvstFileName,
                         QString &error)
{
    error.clear();
    TRVStyleTemplateCollection sheet;
    TRVStyleSheetFile file;
    if (!file.Load(rvstFileName, sheet)) {
        error = file.Error();
        return false;
    }
    sheet.ConvertToDifferentUnits(file.Units(), document.Style().Units);
    TRVStyleTemplateCollection merged = document.Style().StyleTemplates;
    merged.Merge(sheet);
    if (KindUsesBrailleFont(docType)) {
        ModifyParagraph(merged, BrailleScreenFontName);
    }
    if (docType == dtBraillePlain && merged.Count() > 0) {
        TRVStyleTemplate &first = merged.Item(0);
        first.ParaStyle.FirstIndent = 0;
        first.ValidParaProperties |= PropertyBit(rvpiFirstIndent);
    }
    // Merged as the document is made or opened: nothing the user could undo.
    document.SetStyleTemplates(merged);
    document.SetModified(false);
    return true;
}

void SetBrailleTextStyle(TRVDocument &document)
{
    TFontInfo font;
    font.FontName = BrailleScreenFontName;
    font.Size = BrailleScreenFontSize;
    document.ChangeTextStyle(0, font);
    // A new document uses no other style yet; later numbers would stay valid but unused.
    if (PartIsEmpty(document.Body())) {
        while (document.Style().TextStyles.size() > 1) {
            document.Style().TextStyles.removeLast();
        }
    }
}

// ----- emptiness

bool PartIsEmpty(const TRVData &data)
{
    const int count = data.ItemCount();
    if (count == 0) {
        return true;
    }
    return count == 1 && data.GetItemStyle(0) >= 0 && data.GetItemText(0).isEmpty();
}

// ----- tables of contents

bool HasTocHeading(const TRVData &data, int levels)
{
    if (levels < 1) {
        levels = 1;
    }
    const TRVStyle &style = data.Document()->Style();
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int itemStyle = data.GetItemStyle(i);
        if (itemStyle >= 0) {
            const int level = style.ParaStyle(data.GetItemPara(i)).OutlineLevel;
            if (level >= 1 && level <= levels) {
                return true;
            }
        } else if (itemStyle == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c) && HasTocHeading(table.Cell(r, c), levels)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

bool PrepareTocSelection(const TRVData &data, TRVItemPos &from, TRVItemPos &to)
{
    int first = -1;
    int last = -1;
    if (!data.IsValid() || !FindTocRange(data, first, last)) {
        return false;
    }
    TRVData list = data;
    list.SetPageBreakBefore(first, false);
    if (last < list.ItemCount() - 1) {
        from = {first, list.GetOffsBeforeItem(first)};
        list.SetPageBreakBefore(last + 1, false);
    } else if (first > 0) {
        from = {first - 1, list.GetOffsAfterItem(first - 1)};
    } else {
        // The table of contents is the whole document: nothing before it to start from.
        from = {first, list.GetOffsBeforeItem(first)};
    }
    to = {last, list.GetOffsAfterItem(last)};
    return true;
}

bool DeleteTocRange(const TRVData &data, TRVItemPos from, TRVItemPos to, bool removeHeadingAnchors)
{
    TRVData list = data;
    if (!list.IsValid() || from.ItemNo < 0 || to.ItemNo >= list.ItemCount()) {
        return false;
    }
    // Deleting whole paragraphs up to the start of the next one joins that paragraph to the
    // emptied first one, which would give it the first one's style: a heading after the
    // table of contents would stop being a heading. It keeps its own.
    const bool keepNextPara
        = list.IsParaStart(from.ItemNo) && from.Offset == list.GetOffsBeforeItem(from.ItemNo)
          && list.IsParaStart(to.ItemNo) && to.Offset == list.GetOffsBeforeItem(to.ItemNo);
    const int nextPara = keepNextPara ? list.GetItemPara(to.ItemNo) : -1;
    if (!list.DeleteRange(from, to)) {
        return false;
    }
    if (keepNextPara && from.ItemNo < list.ItemCount()) {
        list.SetItemPara(from.ItemNo, nextPara);
    }
    if (!removeHeadingAnchors) {
        return true;
    }
    const TRVStyle &style = list.Document()->Style();
    for (int i = 0; i < list.ItemCount(); ++i) {
        if (style.ParaStyle(list.GetItemPara(i)).OutlineLevel > 0
            && list.GetItemCheckpoint(i).has_value()) {
            list.RemoveItemCheckpoint(i);
        }
    }
    return true;
}

bool FindMSWTocRange(const TRVData &data, int &itemNo1, int &itemNo2)
{
    itemNo1 = -1;
    itemNo2 = -1;
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (itemNo1 != -1 && itemNo2 != -1 && data.PageBreakBefore(i)) {
            // The entries end before the item that starts the next page; that item is the
            // next page's content and stays out of the range.
            itemNo2 = i - 1;
            break;
        }
        if (data.GetItemTag(i).toLower().contains(QLatin1String("#_toc"))) {
            if (itemNo1 == -1) {
                itemNo1 = i;
            } else {
                itemNo2 = i;
            }
        }
    }
    return itemNo1 != -1 && itemNo2 != -1;
}

bool PrepareMSWTocSelection(const TRVData &data, TRVItemPos &from, TRVItemPos &to)
{
    int first = -1;
    int last = -1;
    if (!data.IsValid() || !FindMSWTocRange(data, first, last)) {
        return false;
    }
    TRVData list = data;
    list.SetPageBreakBefore(first, false);
    from = {first, list.GetOffsBeforeItem(first)};
    if (last < list.ItemCount() - 1) {
        to = {last + 1, list.GetOffsBeforeItem(last + 1)};
        list.SetPageBreakBefore(last + 1, false);
    } else {
        to = {last, list.GetOffsAfterItem(last)};
    }
    return true;
}

// ----- characters and words

const QString &RichTextWordDelimiters()
{
    static const QString delimiters
        = QStringLiteral(" .;,:(){}\"/\\<>!?[]") + QChar(0x2013) + QChar(0x2014) + QChar(0x2018)
          + QChar(0x2019) + QChar(0x201C) + QChar(0x201D) + QChar(0x00AB) + QChar(0x00BB);
    return delimiters;
}

bool IsWordDelimiter(TEditorDocType docType, QChar ch)
{
    if (docType == dtPrintRich) {
        return RichTextWordDelimiters().contains(ch);
    }
    return ch == QLatin1Char(' ');
}

QString CharName(const TUIStrings &s, QChar ch)
{
    // The editor reads a NUL as a line end as well.
    return ch.unicode() == 0 ? s.stNewLine : SpokenCharacterName(s, ch);
}

QString TrimLineBreak(const QString &s)
{
    if (!s.endsWith(QLatin1String("\r\n"))) {
        return s;
    }
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) <= QLatin1Char(' ')) {
        --end;
    }
    return s.left(end);
}
