#include "platform/richview/model/RVTable.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"
#include "platform/richview/model/internal/ItemCache.h"

#include <QBrush>
#include <QTextTable>
#include <QVariantList>
#include <QVariantMap>

bool TRVTable::IsValid() const
{
    return fDocument && fTable;
}

int TRVTable::RowCount() const
{
    return fTable ? fTable->rows() : 0;
}

int TRVTable::ColCount() const
{
    return fTable ? fTable->columns() : 0;
}

bool TRVTable::HasCell(int row, int col) const
{
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return false;
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    return cell.row() == row && cell.column() == col;
}

TRVData TRVTable::Cell(int row, int col) const
{
    TRVData data;
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return data;
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    data.fDocument = fDocument;
    data.fPart = fPart;
    data.fIsCell = true;
    data.fTable = fTable;
    data.fRow = cell.row();
    data.fCol = cell.column();
    return data;
}

void TRVTable::GetMainCell(int row, int col, int &mainRow, int &mainCol) const
{
    mainRow = row;
    mainCol = col;
    if (fTable && row >= 0 && col >= 0 && row < fTable->rows() && col < fTable->columns()) {
        const QTextTableCell cell = fTable->cellAt(row, col);
        mainRow = cell.row();
        mainCol = cell.column();
    }
}

int TRVTable::RowSpan(int row, int col) const
{
    return fTable && row >= 0 && col >= 0 && row < fTable->rows() && col < fTable->columns()
               ? fTable->cellAt(row, col).rowSpan()
               : 0;
}

int TRVTable::ColSpan(int row, int col) const
{
    return fTable && row >= 0 && col >= 0 && row < fTable->rows() && col < fTable->columns()
               ? fTable->cellAt(row, col).columnSpan()
               : 0;
}

namespace {

QVariantList RowPropertyList(const QTextTable *table)
{
    QVariantList rows = table->format().property(RVProp::TableRowProps).toList();
    while (rows.size() < table->rows()) {
        rows.append(QVariantMap());
    }
    return rows;
}

} // namespace

bool TRVTable::MergeCells(int row, int col, int rowSpan, int colSpan)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || row < 0 || col < 0 || rowSpan < 1 || colSpan < 1
        || row + rowSpan > fTable->rows() || col + colSpan > fTable->columns()) {
        return false;
    }
    const int from = fTable->firstPosition() - 1;
    fTable->mergeCells(row, col, rowSpan, colSpan);
    fDocument->ContentsChanged(fPart, from);
    return true;
}

bool TRVTable::UnmergeCell(int row, int col)
{
    TRVOwnEdit own(fDocument);
    if (!HasCell(row, col)) {
        return false;
    }
    const int from = fTable->firstPosition() - 1;
    fTable->splitCell(row, col, 1, 1);
    fDocument->ContentsChanged(fPart, from);
    return true;
}

bool TRVTable::InsertRows(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || index > fTable->rows() || count < 1) {
        return false;
    }
    QVariantList rows = RowPropertyList(fTable);
    for (int i = 0; i < count; ++i) {
        rows.insert(index, QVariantMap());
    }
    fTable->insertRows(index, count);
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, rows); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

bool TRVTable::InsertCols(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || index > fTable->columns() || count < 1) {
        return false;
    }
    fTable->insertColumns(index, count);
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

bool TRVTable::DeleteRows(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || count < 1 || index + count > fTable->rows()
        || count >= fTable->rows()) {
        return false;
    }
    QVariantList rows = RowPropertyList(fTable);
    rows.erase(rows.begin() + index, rows.begin() + index + count);
    fTable->removeRows(index, count);
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, rows); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

bool TRVTable::DeleteCols(int index, int count)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || index < 0 || count < 1 || index + count > fTable->columns()
        || count >= fTable->columns()) {
        return false;
    }
    fTable->removeColumns(index, count);
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

QString TRVTable::Tag() const
{
    return fTable ? fTable->format().stringProperty(RVProp::TableTag) : QString();
}

bool TRVTable::SetTag(const QString &tag)
{
    TRVOwnEdit own(fDocument);
    if (!fTable) {
        return false;
    }
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { SetOrClear(f, RVProp::TableTag, tag); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

TRVTable::Properties TRVTable::GetProperties() const
{
    Properties p;
    if (!fTable) {
        return p;
    }
    const QTextTableFormat f = fTable->format();
    p.BorderWidth = qRound(f.border());
    p.CellBorderWidth = f.hasProperty(RVProp::TableCellBorderWidth)
                            ? f.intProperty(RVProp::TableCellBorderWidth)
                            : 1;
    p.CellPadding = qRound(f.cellPadding());
    p.CellSpacing = qRound(f.cellSpacing());
    p.BestWidth = f.intProperty(RVProp::TableBestWidth);
    if (f.hasProperty(RVProp::TableColor)) {
        p.Color = f.property(RVProp::TableColor).value<QColor>();
    }
    if (f.hasProperty(RVProp::TableBorderColor)) {
        p.BorderColor = f.property(RVProp::TableBorderColor).value<QColor>();
    }
    p.HAlign = f.intProperty(RVProp::TableHAlign);
    p.HeadingRowCount = f.headerRowCount();
    return p;
}

bool TRVTable::SetProperties(const Properties &p)
{
    TRVOwnEdit own(fDocument);
    if (!fTable) {
        return false;
    }
    EditTableFormat(fTable.data(), [&](QTextTableFormat &f) {
        f.setBorder(p.BorderWidth);
        f.setProperty(RVProp::TableCellBorderWidth, p.CellBorderWidth);
        f.setCellPadding(p.CellPadding);
        f.setCellSpacing(p.CellSpacing);
        f.setProperty(RVProp::TableBestWidth, p.BestWidth);
        if (p.BestWidth > 0) {
            f.setWidth(QTextLength(QTextLength::FixedLength, p.BestWidth));
        } else if (p.BestWidth < 0) {
            f.setWidth(QTextLength(QTextLength::PercentageLength, -p.BestWidth));
        } else {
            f.clearProperty(QTextFormat::FrameWidth);
        }
        if (p.Color.isValid()) {
            f.setProperty(RVProp::TableColor, p.Color);
            f.setBackground(p.Color);
        } else {
            f.clearProperty(RVProp::TableColor);
            f.clearBackground();
        }
        if (p.BorderColor.isValid()) {
            f.setProperty(RVProp::TableBorderColor, p.BorderColor);
            f.setBorderBrush(p.BorderColor);
        } else {
            f.clearProperty(RVProp::TableBorderColor);
            f.clearProperty(QTextFormat::FrameBorderBrush);
        }
        f.setProperty(RVProp::TableHAlign, p.HAlign);
        f.setAlignment(p.HAlign == 1   ? Qt::AlignHCenter
                       : p.HAlign == 2 ? Qt::AlignRight
                                       : Qt::AlignLeft);
        f.setHeaderRowCount(p.HeadingRowCount);
    });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

TRVTable::RowProperties TRVTable::GetRowProperties(int row) const
{
    RowProperties p;
    if (!fTable || row < 0 || row >= fTable->rows()) {
        return p;
    }
    const QVariantMap map = RowPropertyList(fTable).at(row).toMap();
    p.KeepTogether = map.value(QStringLiteral("KeepTogether")).toBool();
    p.PageBreakBefore = map.value(QStringLiteral("PageBreakBefore")).toBool();
    p.MinHeight = map.value(QStringLiteral("MinHeight")).toInt();
    p.VAlign = map.value(QStringLiteral("VAlign")).toInt();
    return p;
}

bool TRVTable::SetRowProperties(int row, const RowProperties &p)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || row < 0 || row >= fTable->rows()) {
        return false;
    }
    QVariantList rows = RowPropertyList(fTable);
    QVariantMap map;
    map.insert(QStringLiteral("KeepTogether"), p.KeepTogether);
    map.insert(QStringLiteral("PageBreakBefore"), p.PageBreakBefore);
    map.insert(QStringLiteral("MinHeight"), p.MinHeight);
    map.insert(QStringLiteral("VAlign"), p.VAlign);
    rows[row] = map;
    EditTableFormat(fTable.data(),
                    [&](QTextTableFormat &f) { f.setProperty(RVProp::TableRowProps, rows); });
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

TRVTable::CellProperties TRVTable::GetCellProperties(int row, int col) const
{
    CellProperties p;
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return p;
    }
    const QTextCharFormat f = fTable->cellAt(row, col).format();
    p.BestWidth = f.intProperty(RVProp::CellBestWidth);
    p.BestHeight = f.intProperty(RVProp::CellBestHeight);
    if (f.hasProperty(RVProp::CellColor)) {
        p.Color = f.property(RVProp::CellColor).value<QColor>();
    }
    if (f.hasProperty(RVProp::CellBorderColor)) {
        p.BorderColor = f.property(RVProp::CellBorderColor).value<QColor>();
    }
    p.VAlign = f.intProperty(RVProp::CellVAlign);
    p.VisibleBorders = f.hasProperty(RVProp::CellVisibleBorders)
                           ? f.intProperty(RVProp::CellVisibleBorders)
                           : 0xF;
    return p;
}

bool TRVTable::SetCellProperties(int row, int col, const CellProperties &p)
{
    TRVOwnEdit own(fDocument);
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return false;
    }
    QTextTableCell cell = fTable->cellAt(row, col);
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    f.setProperty(RVProp::CellBestWidth, p.BestWidth);
    f.setProperty(RVProp::CellBestHeight, p.BestHeight);
    // Cell formats are merged by Qt, so "none" is written as an invalid colour value.
    f.setProperty(RVProp::CellColor, p.Color);
    f.setBackground(p.Color.isValid() ? QBrush(p.Color) : QBrush(Qt::NoBrush));
    f.setProperty(RVProp::CellBorderColor, p.BorderColor);
    f.setProperty(RVProp::CellVAlign, p.VAlign);
    f.setVerticalAlignment(p.VAlign == 1   ? QTextCharFormat::AlignMiddle
                           : p.VAlign == 2 ? QTextCharFormat::AlignBottom
                                           : QTextCharFormat::AlignTop);
    f.setProperty(RVProp::CellVisibleBorders, p.VisibleBorders);
    cell.setFormat(f);
    fDocument->ContentsChanged(fPart, fTable->firstPosition() - 1);
    return true;
}

int TRVTable::CellWidth(int row, int col) const
{
    if (!fTable || row < 0 || col < 0 || row >= fTable->rows() || col >= fTable->columns()) {
        return 0;
    }
    const QTextTableCell cell = fTable->cellAt(row, col);
    const int best = cell.format().intProperty(RVProp::CellBestWidth);
    if (best > 0) {
        return best;
    }
    const QList<QTextLength> widths = fTable->format().columnWidthConstraints();
    int width = 0;
    for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c) {
        if (c < widths.size() && widths.at(c).type() != QTextLength::VariableLength) {
            width += qRound(widths.at(c).rawValue());
        } else {
            width += 100;
        }
    }
    return width;
}
