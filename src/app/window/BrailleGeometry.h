#pragma once

#include <QString>

// The family name of the program's Braille screen font.
inline constexpr char kBrailleScreenFontFamily[] = "TVBraille 6 dots";

// One Braille cell in millimetres, single precision.
struct TCellSize
{
    float width = 0;
    float height = 0;
};

// The cell size from the pixel extent of "a" at `pixelsPerInch`: w × 25.4 / p and
// h × 25.4 / p, then the width × 1.035 at 120 and × 1.02 at anything but 96 and 120, the
// height × 0.98 at 96 and × 0.99 above 120.
TCellSize CellSizeFromPixels(int widthPx, int heightPx, int pixelsPerInch);

// Measures the extent of "a" in the font at the screen's pixel density and converts it as
// CellSizeFromPixels does.
void MeasureBrailleCell(const QString &fontName, int pointSize, float &width, float &height);

// The page properties (millimetres) that make one page hold exactly one Braille page.
struct TBraillePageGeometry
{
    double leftMargin = 0;
    double rightMargin = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double headerY = 0;
    double footerY = 0;
    double pageWidth = 0;
    double pageHeight = 0;
};

// Page geometry of cellsPerLine × linesPerPage cells of the given size, with headerLines and
// footerLines of the page taken by header and footer.
TBraillePageGeometry ComputeBraillePageGeometry(TCellSize cell, int cellsPerLine, int linesPerPage,
                                                int headerLines, int footerLines);

// The same for a cell of the Braille screen font at 20 points, measured on this screen.
TBraillePageGeometry BraillePageGeometry(int cellsPerLine, int linesPerPage, int headerLines,
                                         int footerLines);
