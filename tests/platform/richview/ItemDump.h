/*
 * Turns a document's item list into text lines so that tests can compare whole documents as string
 * lists. One function walks the items in order, appends a line for each and calls itself for the
 * contents of table cells with a deeper indent. The other starts that walk with an empty list and
 * returns it. Both are inline, so several test sources can include the header without duplicate
 * definitions.
 */
#pragma once

#include "platform/richview/model/RVData.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QStringList>

// The item view of an item list as lines of text, one per item, tables with their cells
// indented: what tests compare before and after an operation.
inline void DumpItems(const TRVData &data, QStringList &lines, const QString &indent = QString())
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        QString line = indent;
        // P starts a paragraph, L starts a new line inside one, and a dash continues the current
        // line. The paragraph test comes first, so an item that answers yes to both shows P.
        line += data.IsParaStart(i) ? u'P' : data.IsFromNewLine(i) ? u'L' : u'-';
        line += data.PageBreakBefore(i) ? QStringLiteral("! ") : QStringLiteral("  ");
        const int style = data.GetItemStyle(i);
        line += QStringLiteral("s%1 p%2").arg(style).arg(data.GetItemPara(i));
        // Held in a local so that the pointers from the casts below stay valid for the whole pass.
        auto item = data.GetItem(i);
        // A style of zero or more marks a text item, whose text is printed; a negative one marks
        // another kind, for which the associated text style is shown instead.
        if (style >= 0) {
            line += QStringLiteral(" '%1'").arg(data.GetItemText(i));
            if (auto *text = dynamic_cast<TTVBTextItemInfo *>(item.get())) {
                const QString props = text->GetAdditionalPropertiesAsString();
                if (!props.isEmpty()) {
                    line += QStringLiteral(" {%1}").arg(props);
                }
            }
        } else {
            line += QStringLiteral(" ts%1").arg(data.GetItemTextStyle(i));
        }
        // This and the following casts are independent tests, not a chain, so one item can add
        // several parts to its line. Kinds that match none of them still show their style and
        // paragraph numbers.
        if (auto *extra = dynamic_cast<TTVBExtraProperties *>(item.get())) {
            for (const auto &[name, value] : extra->GetExtraProperties()) {
                line += QStringLiteral(" %1=%2").arg(name, value);
            }
        }
        if (auto *label = dynamic_cast<TRVLabelItemInfo *>(item.get())) {
            // Only the size of ItemText is printed, so a change that keeps its length does not
            // show in the dump.
            line += QStringLiteral(" label='%1' data=%2")
                        .arg(label->Text)
                        .arg(label->ItemText.size());
        }
        if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
            // Pixels are not compared: two pictures of equal size and alternative text give the
            // same line.
            line += QStringLiteral(" image=%1x%2 alt='%3'")
                        .arg(picture->Image.width())
                        .arg(picture->Image.height())
                        .arg(picture->AltText);
        }
        if (auto *math = dynamic_cast<TRVMathItemInfo *>(item.get())) {
            line += QStringLiteral(" latex='%1'").arg(math->LaTeX);
        }
        if (auto *marker = dynamic_cast<TRVMarkerItemInfo *>(item.get())) {
            line += QStringLiteral(" list%1 level%2 '%3'")
                        .arg(marker->ListNo)
                        .arg(marker->Level)
                        .arg(marker->DisplayString);
        }
        if (!data.GetItemTag(i).isEmpty()) {
            line += QStringLiteral(" tag='%1'").arg(data.GetItemTag(i));
        }
        if (const auto checkpoint = data.GetItemCheckpoint(i)) {
            line += QStringLiteral(" cp='%1'/'%2'").arg(checkpoint->Name, checkpoint->Tag);
        }
        if (data.IsItemHidden(i)) {
            line += QStringLiteral(" hidden");
        }
        // Appended before the cells are visited, so a table's line stands above the lines of its
        // contents.
        lines.append(line);
        if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    // A position without a cell of its own still gets a line, which keeps the grid
                    // complete, and is skipped before anything asks for its spans or contents.
                    if (!table.HasCell(r, c)) {
                        lines.append(indent + QStringLiteral("  [%1,%2] covered").arg(r).arg(c));
                        continue;
                    }
                    lines.append(indent
                                 + QStringLiteral("  [%1,%2] span %3x%4")
                                       .arg(r)
                                       .arg(c)
                                       .arg(table.RowSpan(r, c))
                                       .arg(table.ColSpan(r, c)));
                    // Cell headings are indented by two spaces and their items by four. A table
                    // inside a cell takes the same path again, so its own headings stand at six.
                    DumpItems(table.Cell(r, c), lines, indent + QStringLiteral("    "));
                }
            }
        }
    }
}

inline QStringList DumpItems(const TRVData &data)
{
    QStringList lines;
    DumpItems(data, lines);
    return lines;
}
