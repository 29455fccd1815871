#include "app/window/BrailleGeometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPageMargin = 15;
constexpr int kGeometryPointSize = 20;

int ScreenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

} // namespace

TCellSize CellSizeFromPixels(int widthPx, int heightPx, int pixelsPerInch)
{
    TCellSize cell;
    if (pixelsPerInch <= 0) {
        return cell;
    }
    // Each step is stored in single precision, as the measurement has always been kept.
    cell.width = float(widthPx * kMillimetresPerInch / pixelsPerInch);
    if (pixelsPerInch == 120) {
        cell.width = float(cell.width * 1.035);
    } else if (pixelsPerInch != 96) {
        cell.width = float(cell.width * 1.02);
    }
    cell.height = float(heightPx * kMillimetresPerInch / pixelsPerInch);
    if (pixelsPerInch == 96) {
        cell.height = float(cell.height * 0.98);
    } else if (pixelsPerInch > 120) {
        cell.height = float(cell.height * 0.99);
    }
    return cell;
}

void MeasureBrailleCell(const QString &fontName, int pointSize, float &width, float &height)
{
    const int ppi = ScreenPixelsPerInch();
    // A canvas of the screen's density, so that the point size maps to the screen's pixels.
    QImage canvas(1, 1, QImage::Format_Mono);
    const int dotsPerMetre = int(std::lround(ppi / 0.0254));
    canvas.setDotsPerMeterX(dotsPerMetre);
    canvas.setDotsPerMeterY(dotsPerMetre);
    QFont font(fontName);
    font.setPointSize(pointSize);
    const QFontMetrics metrics(font, &canvas);
    const TCellSize cell
        = CellSizeFromPixels(metrics.horizontalAdvance(QLatin1Char('a')), metrics.height(), ppi);
    width = cell.width;
    height = cell.height;
}

TBraillePageGeometry ComputeBraillePageGeometry(TCellSize cell, int cellsPerLine, int linesPerPage,
                                                int headerLines, int footerLines)
{
    TBraillePageGeometry g;
    g.leftMargin = kPageMargin;
    g.rightMargin = kPageMargin;
    g.topMargin = double(cell.height) * headerLines + kPageMargin;
    g.bottomMargin = double(cell.height) * footerLines + kPageMargin;
    g.headerY = g.topMargin / 2;
    g.footerY = g.bottomMargin / 2;
    g.pageWidth = g.leftMargin + g.rightMargin + cellsPerLine * double(cell.width);
    g.pageHeight = g.topMargin + g.bottomMargin
                   + (linesPerPage - headerLines - footerLines) * double(cell.height);
    return g;
}

TBraillePageGeometry BraillePageGeometry(int cellsPerLine, int linesPerPage, int headerLines,
                                         int footerLines)
{
    TCellSize cell;
    MeasureBrailleCell(QString::fromLatin1(kBrailleScreenFontFamily), kGeometryPointSize,
                       cell.width, cell.height);
    return ComputeBraillePageGeometry(cell, cellsPerLine, linesPerPage, headerLines, footerLines);
}
