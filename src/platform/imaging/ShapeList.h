#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

// The shapes a shape layer can take, by number 0 to ShapeCount - 1. The numbers are stored in
// layered files, so their order never changes.
inline constexpr int ShapeCount = 120;

// Shape numbers the editor names directly.
enum TShapeNumber {
    shapeEllipse = 0,
    shapeRectangle = 1,
    shapeEllipseSegment = 3,
    shapeTriangle = 4,
    shapeCustomShape = 13, // a regular polygon of ShapeModifier sides
    shapeFirstPicked = 14, // the first shape of the shape picker ("5-Point Star")
    shapeCustomStar = 16,
    shapeEarth = 119,
};

// The shape's English name ("Ellipse", "5-Point Star"); empty outside the list.
QString ShapeName(int shape);
// Whether the shape has a number parameter (sides, points, segments or teeth).
bool ShapeTakesModifier(int shape);
// The outline of the shape filling `rect`, closed subpaths, odd-even fill. A modifier of 0 or
// less takes the shape's default.
QPainterPath ShapePath(int shape, int modifier, const QRectF &rect);
