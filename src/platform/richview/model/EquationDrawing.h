#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;
class QRectF;

// Equation items are drawn by the math layer above this library, which installs these two
// functions at start-up. Without them an equation shows its LaTeX as text.

// The size of the equation `latex` at `font` (its height includes the part below the
// baseline); an empty size when it cannot be drawn.
using TEquationMeasure = std::function<QSizeF(const QString &latex, const QFont &font)>;
// Draws the equation into `rect` in `color`; false when it cannot be drawn.
using TEquationPaint
    = std::function<bool(QPainter *painter, const QRectF &rect, const QString &latex,
                         const QFont &font, const QColor &color)>;

// Installs the drawing (empty functions restore the text).
void SetEquationDrawing(TEquationMeasure measure, TEquationPaint paint);
const TEquationMeasure &EquationMeasure();
const TEquationPaint &EquationPaint();
