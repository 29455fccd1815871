#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

class QPainter;
class QRectF;

// Equation items are drawn by the math layer above this library, which installs these two
// functions at start-up. Without them an equation shows its LaTeX as text.

// The size of a drawn equation around its baseline.
struct TEquationBox
{
    qreal Width = 0;
    qreal Ascent = 0;  // above the baseline
    qreal Descent = 0; // below the baseline
};

// Measures the equation `latex` at `font`, in display style or the smaller inline style;
// false when it cannot be drawn.
using TEquationMeasure
    = std::function<bool(const QString &latex, const QFont &font, bool display, TEquationBox &box)>;
// Draws the equation into `rect` (its measured box) in `color`; false when it cannot be drawn.
using TEquationPaint
    = std::function<bool(QPainter *painter, const QRectF &rect, const QString &latex,
                         const QFont &font, const QColor &color, bool display)>;

// Installs the drawing (empty functions restore the text).
void SetEquationDrawing(TEquationMeasure measure, TEquationPaint paint);
const TEquationMeasure &EquationMeasure();
const TEquationPaint &EquationPaint();
