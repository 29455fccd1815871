#include "translation/BrailleTableLayout.h"

#include "settings/AppConfig.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace {

const TParaStyle &PlainStyle()
{
    static const TParaStyle plain{QString(), QString(), -1, 0, 0, 0, 0, 0, 0, QString(), QString()};
    return plain;
}

const TParaStyle &StyleOr(const TAppConfig &config, const QString &name, const QString &fallback)
{
    if (const TParaStyle *style = config.SearchParaStyle(name)) {
        return *style;
    }
    if (const TParaStyle *style = config.SearchParaStyle(fallback)) {
        return *style;
    }
    return PlainStyle();
}

// The style's blank lines before, the wrapped text, its line end and the blank lines after.
QString WrapStyled(const TTableLayoutContext &context, const TParaStyle &style, const QString &text)
{
    return RepeatString(BrailleMark::LineEnd, style.LineBefore)
           + WrapBrailleText(context.Wrap, style, baLeft, -1, text, context.CPL, context.LineBreak)
           + BrailleMark::LineEnd + RepeatString(BrailleMark::LineEnd, style.LineAfter);
}

QString RuleLine(const QString &rule, int cpl)
{
    return rule.isEmpty() ? QString() : RepeatFirstChar(rule, cpl) + BrailleMark::LineEnd;
}

// room * width / total rounded to the nearest whole number, halves to the even neighbour.
int ShareOf(int room, int width, int total)
{
    const long long num = static_cast<long long>(room) * width;
    long long q = num / total;
    const long long r = num % total;
    if (2 * r > total || (2 * r == total && (q % 2) != 0)) {
        ++q;
    }
    return static_cast<int>(q);
}

bool ReadTwoDigits(const QString &text, qsizetype at, int &value)
{
    if (text.size() < at + 2 || !text.at(at).isDigit() || !text.at(at + 1).isDigit()) {
        return false;
    }
    value = text.mid(at, 2).toInt();
    return true;
}

} // namespace

TLayoutGrid::TLayoutGrid(int rows, int cols)
    : fRows(std::max(rows, 0))
    , fCols(std::max(cols, 0))
    , fCells(std::size_t(fRows) * std::size_t(fCols))
    , fHas(std::size_t(fRows) * std::size_t(fCols), false)
{}

void TLayoutGrid::SetCell(int row, int col, const TLayoutCell &cell)
{
    if (row < 0 || col < 0 || row >= fRows || col >= fCols) {
        return;
    }
    fCells[Index(row, col)] = cell;
    fCells[Index(row, col)].RowSpan = std::max(cell.RowSpan, 1);
    fCells[Index(row, col)].ColSpan = std::max(cell.ColSpan, 1);
    fHas[Index(row, col)] = true;
}

bool TLayoutGrid::HasCell(int row, int col) const
{
    return row >= 0 && col >= 0 && row < fRows && col < fCols && fHas[Index(row, col)];
}

const TLayoutCell *TLayoutGrid::Cell(int row, int col) const
{
    return HasCell(row, col) ? &fCells[Index(row, col)] : nullptr;
}

bool TLayoutGrid::GetMainCell(int row, int col, int &mainRow, int &mainCol) const
{
    for (int r = row; r >= 0; --r) {
        for (int c = col; c >= 0; --c) {
            const TLayoutCell *cell = Cell(r, c);
            if (cell && r + cell->RowSpan > row && c + cell->ColSpan > col) {
                mainRow = r;
                mainCol = c;
                return true;
            }
        }
    }
    return false;
}

int TableLayoutKind(const QString &tag, int defaultType)
{
    if (tag.isEmpty()) {
        return defaultType;
    }
    bool ok = false;
    const int kind = tag.toInt(&ok);
    return ok ? kind : 0;
}

QString CellTextOrBlank(const QString &text, const QString &blankCellDot)
{
    if (text.isEmpty() || text == QString(BrailleMark::Caret)) {
        return blankCellDot + text;
    }
    return text;
}

QString FitCellToColumn(const QString &text, const QString &fill, int width, bool caretOwnsCell)
{
    if (width <= 0) {
        return QString();
    }
    // The empty cell of Unicode Braille is a blank to break at like the space.
    QString blanks = text;
    blanks.replace(QChar(0x2800), QLatin1Char(' '));
    const QString trimmed = blanks.trimmed();
    if (trimmed.isEmpty()) {
        return RepeatFirstChar(fill, width);
    }
    QStringList out;
    for (const QString &line : trimmed.split(BrailleMark::LineEnd)) {
        QString rest = line;
        for (;;) {
            const int w = width + (caretOwnsCell && rest.endsWith(BrailleMark::Caret) ? 1 : 0);
            const int length = int(rest.size());
            if (length == w) {
                out << rest;
                break;
            }
            if (length < w) {
                const int gap = w - length;
                if (gap < 5) {
                    out << rest + QString(gap, QLatin1Char(' '));
                } else if (fill.isEmpty()) {
                    out << rest;
                } else if (rest.isEmpty()) {
                    out << RepeatFirstChar(fill, gap);
                } else {
                    out << rest + QLatin1Char(' ') + RepeatFirstChar(fill, gap - 1);
                }
                break;
            }
            // Too long: cut at the last space that leaves the part before it in the column.
            QString piece;
            QString remainder;
            bool found = false;
            for (int b = w; b >= 1 && !found; --b) {
                if (b == w && rest.at(w) == QLatin1Char(' ')) {
                    piece = rest.left(w);
                    remainder = rest.mid(w + 1);
                    found = true;
                } else if (rest.at(b - 1) == QLatin1Char(' ')) {
                    piece = rest.left(b - 1).leftJustified(w, QLatin1Char(' '));
                    remainder = rest.mid(b);
                    found = true;
                }
            }
            if (!found) {
                piece = rest.left(w);
                remainder = rest.mid(w);
            }
            out << piece;
            rest = remainder.trimmed();
            if (rest.isEmpty()) {
                break;
            }
        }
    }
    return out.join(BrailleMark::LineEnd);
}

QString CellListStyleName(const TTableOptions &options, int col, TLevelNumbers &derived)
{
    const TCellListOptions &cell = options.CellListOptions;
    const QString second
        = cell.SecondStyle.isEmpty() ? QStringLiteral("Level 01-03") : cell.SecondStyle;
    if (col == 0) {
        return cell.FirstStyle.isEmpty() ? QStringLiteral("Level 05-05") : cell.FirstStyle;
    }
    if (col == 1 || cell.UseSecondStyle) {
        return second;
    }
    if (derived.First < 0) {
        int aa = 0;
        int bb = 0;
        if (!second.startsWith(u"Level ") || second.size() < 11 || second.at(8) != u'-'
            || !ReadTwoDigits(second, 6, aa) || !ReadTwoDigits(second, 9, bb)) {
            return second; // no numbers to derive from
        }
        derived = {aa, bb};
    }
    if (derived.First <= 9 && derived.Second <= 9) {
        derived.First += 2;
        derived.Second += 2;
    }
    return QStringLiteral("Level %1-%2")
        .arg(derived.First, 2, 10, QLatin1Char('0'))
        .arg(derived.Second, 2, 10, QLatin1Char('0'));
}

QString LayoutRowList(const TTableLayoutContext &context, const TLayoutGrid &grid)
{
    const TAppConfig &config = *context.Config;
    const TTableOptions &options = config.TableOptions();
    const TRowListOptions &row = options.RowListOptions;
    const TParaStyle &style = StyleOr(config, row.RowStyle, QStringLiteral("Normal"));
    const QString spaces(std::max(row.ColumnSpaces, 0), QLatin1Char(' '));

    QString result = RuleLine(options.TopLine, context.CPL);
    for (int i = 0; i < grid.RowCount(); ++i) {
        QList<int> cols;
        for (int j = 0; j < grid.ColCount(); ++j) {
            if (grid.HasCell(i, j)) {
                cols << j;
            }
        }
        QString rowText;
        for (int k = 0; k < cols.size(); ++k) {
            rowText += grid.Cell(i, cols[k])->Text;
            if (k == 0) {
                rowText += row.FirstCellDot + spaces;
            } else if (k < cols.size() - 1) {
                rowText += row.SecondCellDot + spaces;
            }
        }
        result += WrapStyled(context, style, rowText);
        if (i < grid.RowCount() - 1 && !options.MidLine.isEmpty()) {
            result += BrailleMark::RowLine + RuleLine(options.MidLine, context.CPL);
        }
    }
    return result + RuleLine(options.BottomLine, context.CPL);
}

QString LayoutCellList(const TTableLayoutContext &context, const TLayoutGrid &grid)
{
    const TAppConfig &config = *context.Config;
    const TTableOptions &options = config.TableOptions();
    const TCellListOptions &cellOptions = options.CellListOptions;

    QString result = RuleLine(options.TopLine, context.CPL);
    std::vector<QString> headers(std::size_t(grid.ColCount()));
    std::vector<bool> hasHeader(std::size_t(grid.ColCount()), false);
    for (int i = 0; i < grid.RowCount(); ++i) {
        TLevelNumbers derived;
        for (int j = 0; j < grid.ColCount(); ++j) {
            const TLayoutCell *cell = grid.Cell(i, j);
            if (!cell) {
                continue;
            }
            const QString name = CellListStyleName(options, j, derived);
            const TParaStyle &style = StyleOr(config, name, QStringLiteral("Body"));
            if (cellOptions.HeaderRow && i == 0) {
                headers[j] = cell->Text;
                hasHeader[j] = true;
                continue;
            }
            QString line = cell->Text;
            if (cellOptions.HeaderRow && hasHeader[j]) {
                line = headers[j] + cellOptions.HeaderRowDot + QLatin1Char(' ') + cell->Text;
            }
            result += WrapStyled(context, style, line);
        }
        const bool headerRow = i == 0 && cellOptions.HeaderRow;
        if (i < grid.RowCount() - 1 && !options.MidLine.isEmpty() && !headerRow) {
            result += BrailleMark::RowLine + RuleLine(options.MidLine, context.CPL);
        }
    }
    return result + RuleLine(options.BottomLine, context.CPL);
}

QString LayoutColumnTable(const TTableLayoutContext &context, const TLayoutGrid &grid)
{
    const TTableOptions &options = context.Config->TableOptions();
    const TPrintTableOptions &print = options.PrintTableOptions;
    const int cpl = context.CPL;
    const int spaces = std::max(print.ColumnSpaces, 0);
    const QString gap(spaces, QLatin1Char(' '));

    QString result = RuleLine(options.TopLine, cpl);
    const int shown = std::min(grid.ColCount(), (cpl - 1) / (spaces + 1) + 1);
    const int room = cpl - (shown - 1) * spaces;
    int total = 0;
    for (int j = 0; j < shown; ++j) {
        if (const TLayoutCell *cell = grid.Cell(0, j)) {
            total += cell->Width;
        }
    }
    // Without widths in the first row every column gets an equal share.
    const bool equalShares = total <= 0;
    if (equalShares) {
        total = std::max(shown, 1);
    }
    // The separator under the header row: its start and its line character.
    QString headerLine = print.HeaderLine;
    if (headerLine.size() == 1) {
        headerLine += headerLine;
    }

    bool headerDone = false;
    for (int i = 0; i < grid.RowCount(); ++i) {
        QList<int> widths; // negative: the column continues in the next row
        QStringList lines;
        int used = 0;
        for (int j = 0; j < shown; ++j) {
            const TLayoutCell *cell = grid.Cell(i, j);
            int r0 = i;
            int c0 = j;
            bool coveredAbove = false;
            if (!cell) {
                if (!grid.GetMainCell(i, j, r0, c0) || c0 != j) {
                    continue; // covered from the left
                }
                coveredAbove = true;
                cell = grid.Cell(r0, c0);
            }
            int w = 0;
            QString fill;
            if (j == shown - 1) {
                w = cpl - used;
            } else {
                const int weight = equalShares ? cell->ColSpan : cell->Width;
                w = ShareOf(room, weight, total) + spaces * (cell->ColSpan - 1);
                used += w + spaces;
                fill = print.GuideDot;
            }
            const bool continues = coveredAbove ? i != r0 + cell->RowSpan - 1 : cell->RowSpan > 1;
            const QString text
                = coveredAbove ? RepeatFirstChar(fill, w)
                               : FitCellToColumn(cell->Text, fill, w, context.CaretTakesNoCell);
            const QStringList parts = text.split(BrailleMark::LineEnd);
            if (widths.isEmpty()) {
                lines = parts;
            } else {
                for (int k = 0; k < parts.size(); ++k) {
                    if (k < lines.size()) {
                        lines[k] += gap + parts[k];
                    } else {
                        QString line;
                        for (const int earlier : widths) {
                            line += RepeatFirstChar(print.GuideDot, std::abs(earlier)) + gap;
                        }
                        lines << line + parts[k];
                    }
                }
                for (qsizetype k = parts.size(); k < lines.size(); ++k) {
                    lines[k] += gap + RepeatFirstChar(fill, w);
                }
            }
            widths << (continues ? -w : w);
        }
        for (const QString &line : lines) {
            result += line + BrailleMark::LineEnd;
        }

        const bool lastRow = i == grid.RowCount() - 1;
        if (!headerDone) {
            headerDone = std::all_of(widths.begin(), widths.end(), [](int w) { return w >= 0; });
            if (headerDone && !lastRow && !headerLine.isEmpty()) {
                QStringList parts;
                for (const int w : widths) {
                    parts << (print.HeaderRow
                                  ? headerLine.at(0) + QString(std::max(w - 1, 0), headerLine.at(1))
                                  : QString(w, headerLine.at(1)));
                }
                result += BrailleMark::RowLine + parts.join(gap).trimmed() + BrailleMark::LineEnd;
            }
        } else if (!options.MidLine.isEmpty() && !lastRow) {
            QString line;
            for (int k = 0; k < widths.size(); ++k) {
                const int w = widths[k];
                if (k < widths.size() - 1) {
                    line += (w < 0 ? RepeatFirstChar(print.GuideDot, -w)
                                   : RepeatFirstChar(options.MidLine, w))
                            + gap;
                } else if (w >= 0) {
                    line += RepeatFirstChar(options.MidLine, w);
                }
            }
            result += BrailleMark::RowLine + line.trimmed() + BrailleMark::LineEnd;
        }
    }
    return result + RuleLine(options.BottomLine, cpl);
}
