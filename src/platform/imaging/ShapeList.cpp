#include "platform/imaging/ShapeList.h"

#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

constexpr std::array<const char *, ShapeCount> Names{
    "Ellipse",
    "Rectangle",
    "Rounded Rectangle",
    "Ellipse Segment",
    "Triangle",
    "Corner",
    "Diamond",
    "Pentagon",
    "Hexagon",
    "Heptagon",
    "Octagon",
    "Decagon",
    "Dodecagon",
    "Custom Shape",
    "5-Point Star",
    "6-Point Star",
    "Custom Star",
    "Arrow Left",
    "Arrow Right",
    "Arrow Up",
    "Arrow Down",
    "Arrow Left and Right",
    "Arrow Up and Down",
    "Arrow NW",
    "Arrow NE",
    "Arrow SW",
    "Arrow SE",
    "Fat Arrow Left",
    "Fat Arrow Right",
    "Fat Arrow Up",
    "Fat Arrow Down",
    "Shooting Arrow NW",
    "Shooting Arrow NE",
    "Shooting Arrow SW",
    "Shooting Arrow SE",
    "Lightning Left",
    "Lightning Right",
    "Explosion",
    "Custom Explosion",
    "Cross",
    "Heart",
    "Double Heart",
    "Cloud",
    "Moon",
    "Left Speech Bubble In",
    "Left Speech Bubble Out",
    "Right Speech Bubble In",
    "Right Speech Bubble Out",
    "Left Caption Bubble In",
    "Left Caption Bubble Out",
    "Right Caption Bubble In",
    "Right Caption Bubble Out",
    "Left Thought Bubble",
    "Right Thought Bubble",
    "Shield",
    "Badge",
    "Name Plate",
    "Frame",
    "Narrow Frame",
    "Fat Frame",
    "Circular Frame",
    "Pin Left",
    "Pin Right",
    "Marker",
    "Rain Drop",
    "Banner",
    "Female",
    "Male",
    "Music",
    "Power",
    "Smile",
    "Rainbow",
    "Candy",
    "Sun",
    "Brooch",
    "Cog",
    "Cog 2",
    "Custom Cog",
    "Asterisk",
    "Custom Asterisk",
    "Clover",
    "Flower",
    "Flower 2",
    "Custom Flower",
    "Radiance",
    "Custom Radiance",
    "Custom Radiance 2",
    "Splat",
    "Crown",
    "Envelope",
    "Hand Pointing Left",
    "Hand Pointing Right",
    "Tag Left",
    "Tag Right",
    "Tag Up",
    "Tag Down",
    "Shopping Tag Left",
    "Shopping Tag Right",
    "Shopping Tag Up",
    "Shopping Tag Down",
    "Chevron Left",
    "Chevron Right",
    "Chevron Up",
    "Chevron Down",
    "Simple Arrow Left",
    "Simple Arrow Right",
    "Simple Arrow Up",
    "Simple Arrow Down",
    "Simple Arrow NW",
    "Simple Arrow NE",
    "Simple Arrow SW",
    "Simple Arrow SE",
    "Flag",
    "Dinosaur",
    "Pine Tree",
    "Palm Tree",
    "Balloon",
    "Gladiator",
    "Link",
    "Earth",
};

constexpr std::array<int, 9> ModifierShapes{3, 13, 16, 38, 77, 79, 83, 85, 86};

constexpr double Pi = std::numbers::pi;

// Paths are built in the unit square (0, 0) to (1, 1), y downward, and mapped to the rectangle
// at the end.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPointF OnCircle(double cx, double cy, double rx, double ry, double angle)
{
    return {cx + rx * std::cos(angle), cy - ry * std::sin(angle)};
}

QPainterPath RegularPolygon(int sides, double startAngle = Pi / 2)
{
    QPolygonF polygon;
    for (int i = 0; i < sides; ++i) {
        polygon << OnCircle(0.5, 0.5, 0.5, 0.5, startAngle + 2 * Pi * i / sides);
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath Star(int points, double inner, double startAngle = Pi / 2)
{
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = (i % 2 == 0) ? 0.5 : 0.5 * inner;
        polygon << OnCircle(0.5, 0.5, r, r, startAngle + Pi * i / points);
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QPainterPath Circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// Scales a path so that its bounding box fills the unit square.
QPainterPath Fit(const QPainterPath &path)
{
    const QRectF box = path.boundingRect();
    if (box.width() <= 0 || box.height() <= 0) {
        return path;
    }
    QTransform t;
    t.scale(1 / box.width(), 1 / box.height());
    t.translate(-box.left(), -box.top());
    return t.map(path);
}

// Turns a path drawn pointing right about the centre of the unit square.
QPainterPath Turned(const QPainterPath &path, double degrees)
{
    QTransform t;
    t.translate(0.5, 0.5);
    t.rotate(-degrees);
    t.translate(-0.5, -0.5);
    return Fit(t.map(path));
}

QPainterPath Mirrored(const QPainterPath &path)
{
    return QTransform(-1, 0, 0, 1, 1, 0).map(path);
}

QPainterPath BlockArrow(double shaft)
{
    const double a = 0.5 - shaft / 2;
    const double b = 0.5 + shaft / 2;
    return Polygon({{0, a}, {0.6, a}, {0.6, 0}, {1, 0.5}, {0.6, 1}, {0.6, b}, {0, b}});
}

QPainterPath SimpleArrow()
{
    return Polygon({{0, 0.45},
                    {0.75, 0.45},
                    {0.6, 0.2},
                    {0.7, 0.2},
                    {1, 0.5},
                    {0.7, 0.8},
                    {0.6, 0.8},
                    {0.75, 0.55},
                    {0, 0.55}});
}

// The eight directions of arrows, as the angle from pointing right.
constexpr double Left = 180, Right = 0, Up = 90, Down = 270, NW = 135, NE = 45, SW = 225, SE = 315;

QPainterPath Heart(double x, double y, double w, double h)
{
    QPainterPath path;
    path.moveTo(x + w / 2, y + h);
    path.cubicTo(x - w * 0.1, y + h * 0.55, x, y - h * 0.1, x + w / 2, y + h * 0.25);
    path.cubicTo(x + w, y - h * 0.1, x + w * 1.1, y + h * 0.55, x + w / 2, y + h);
    path.closeSubpath();
    return path;
}

QPainterPath Ring(double cx, double cy, double outer, double inner)
{
    QPainterPath path = Circle(cx, cy, outer);
    path.addEllipse(QPointF(cx, cy), inner, inner);
    return path;
}

QPainterPath Gear(int teeth)
{
    QPolygonF polygon;
    for (int i = 0; i < teeth; ++i) {
        const double a = 2 * Pi * i / teeth;
        const double w = Pi / teeth / 2;
        polygon << OnCircle(0.5, 0.5, 0.38, 0.38, a - w * 1.2)
                << OnCircle(0.5, 0.5, 0.5, 0.5, a - w * 0.6)
                << OnCircle(0.5, 0.5, 0.5, 0.5, a + w * 0.6)
                << OnCircle(0.5, 0.5, 0.38, 0.38, a + w * 1.2);
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    path.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
    return path;
}

QPainterPath Asterisk(int arms)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < arms; ++i) {
        QTransform t;
        t.translate(0.5, 0.5);
        t.rotate(180.0 * i / arms);
        path.addPolygon(t.map(QPolygonF(QRectF(-0.5, -0.07, 1, 0.14))));
        path.closeSubpath();
    }
    return path.simplified();
}

QPainterPath Flower(int petals, double petalSize)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < petals; ++i) {
        const QPointF c
            = OnCircle(0.5, 0.5, 0.5 - petalSize, 0.5 - petalSize, Pi / 2 + 2 * Pi * i / petals);
        path.addEllipse(c, petalSize, petalSize);
    }
    path.addEllipse(QPointF(0.5, 0.5), 0.5 - petalSize, 0.5 - petalSize);
    return path.simplified();
}

// Wedges from the centre, every other one filled.
QPainterPath Radiance(int rays, double inner)
{
    QPainterPath path;
    for (int i = 0; i < rays; ++i) {
        const double a = 2 * Pi * i / rays;
        const double w = Pi / rays;
        QPolygonF wedge;
        wedge << OnCircle(0.5, 0.5, inner, inner, a) << OnCircle(0.5, 0.5, 0.5, 0.5, a - w / 2)
              << OnCircle(0.5, 0.5, 0.5, 0.5, a + w / 2);
        path.addPolygon(wedge);
        path.closeSubpath();
    }
    if (inner > 0) {
        path.addEllipse(QPointF(0.5, 0.5), inner, inner);
    }
    return path;
}

QPainterPath Explosion(int points)
{
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        // Uneven spikes: the outer radius varies along the outline.
        const double r = (i % 2 == 0) ? 0.5 - 0.08 * ((i / 2) % 3) : 0.28;
        polygon << OnCircle(0.5, 0.5, r, r, Pi * i / points + 0.2);
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return Fit(path);
}

QPainterPath SpeechBubble(bool left, bool outside, bool caption)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QRectF body(0, 0, 1, 0.72);
    if (caption) {
        path.addRect(body);
    } else {
        path.addRoundedRect(body, 0.15, 0.15);
    }
    const double tailX = outside ? -0.05 : 0.2;
    const double baseX = 0.25;
    QPainterPath tail = Polygon({{baseX, 0.6}, {tailX, 1}, {baseX + 0.2, 0.68}});
    path.addPath(tail);
    path = Fit(path.simplified());
    return left ? path : Mirrored(path);
}

QPainterPath ThoughtBubble(bool left)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QRectF(0.05, 0, 0.95, 0.7));
    path.addEllipse(QPointF(0.2, 0.82), 0.08, 0.08);
    path.addEllipse(QPointF(0.06, 0.95), 0.05, 0.05);
    path = Fit(path.simplified());
    return left ? path : Mirrored(path);
}

QPainterPath Frame(double thickness)
{
    QPainterPath path;
    path.addRect(QRectF(0, 0, 1, 1));
    path.addRect(QRectF(thickness, thickness, 1 - 2 * thickness, 1 - 2 * thickness));
    return path;
}

QPainterPath Pin()
{
    QPainterPath path;
    path.moveTo(0, 0.5);
    path.lineTo(0.55, 0.1);
    path.arcTo(QRectF(0.5, 0.05, 0.5, 0.9), 90, -180);
    path.closeSubpath();
    path.addEllipse(QPointF(0.75, 0.5), 0.1, 0.1);
    return path;
}

QPainterPath Tag(bool shopping)
{
    QPainterPath path = Polygon({{0, 0.5}, {0.3, 0.1}, {1, 0.1}, {1, 0.9}, {0.3, 0.9}});
    path.addEllipse(QPointF(0.25, 0.5), 0.07, 0.07);
    if (shopping) {
        path.addRect(QRectF(0.45, 0.3, 0.45, 0.08));
        path.addRect(QRectF(0.45, 0.46, 0.45, 0.08));
        path.addRect(QRectF(0.45, 0.62, 0.45, 0.08));
    }
    return path;
}

QPainterPath Chevron()
{
    return Polygon({{0, 0}, {0.6, 0}, {1, 0.5}, {0.6, 1}, {0, 1}, {0.4, 0.5}});
}

QPainterPath HandPointing()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(0.45, 0.25, 0.55, 0.65), 0.12, 0.12);
    path.addRoundedRect(QRectF(0, 0.25, 0.6, 0.15), 0.07, 0.07);
    return Mirrored(Fit(path.simplified()));
}

QPainterPath Build(int shape, int modifier)
{
    auto mod = [modifier](int fallback, int low, int high) {
        return modifier > 0 ? std::clamp(modifier, low, high) : fallback;
    };
    QPainterPath path;
    switch (shape) {
    case 0:
        path.addEllipse(QRectF(0, 0, 1, 1));
        return path;
    case 1:
        path.addRect(QRectF(0, 0, 1, 1));
        return path;
    case 2:
        path.addRoundedRect(QRectF(0, 0, 1, 1), 0.2, 0.2, Qt::RelativeSize);
        return path;
    case 3: { // an ellipse with `modifier` of ten parts cut away as a wedge
        const int parts = mod(3, 1, 9);
        path.moveTo(0.5, 0.5);
        path.arcTo(QRectF(0, 0, 1, 1), 0, 360.0 * (10 - parts) / 10);
        path.closeSubpath();
        return path;
    }
    case 4:
        return Polygon({{0.5, 0}, {1, 1}, {0, 1}});
    case 5:
        return Polygon({{0, 0}, {0.3, 0}, {0.3, 0.7}, {1, 0.7}, {1, 1}, {0, 1}});
    case 6:
        return Polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
    case 7:
        return Fit(RegularPolygon(5));
    case 8:
        return RegularPolygon(6, 0);
    case 9:
        return Fit(RegularPolygon(7));
    case 10:
        return RegularPolygon(8, Pi / 8);
    case 11:
        return RegularPolygon(10, Pi / 10);
    case 12:
        return RegularPolygon(12, Pi / 12);
    case 13:
        return Fit(RegularPolygon(mod(5, 3, 100)));
    case 14:
        return Fit(Star(5, 0.4));
    case 15:
        return Fit(Star(6, 0.55));
    case 16:
        return Fit(Star(mod(5, 3, 100), 0.45));
    case 17:
    case 18:
    case 19:
    case 20: {
        const double angles[] = {Left, Right, Up, Down};
        return Turned(BlockArrow(0.4), angles[shape - 17]);
    }
    case 21:
    case 22: {
        QPainterPath both = Polygon({{0, 0.5},
                                     {0.3, 0},
                                     {0.3, 0.3},
                                     {0.7, 0.3},
                                     {0.7, 0},
                                     {1, 0.5},
                                     {0.7, 1},
                                     {0.7, 0.7},
                                     {0.3, 0.7},
                                     {0.3, 1}});
        return shape == 21 ? both : Turned(both, Up);
    }
    case 23:
    case 24:
    case 25:
    case 26: {
        const double angles[] = {NW, NE, SW, SE};
        return Turned(BlockArrow(0.4), angles[shape - 23]);
    }
    case 27:
    case 28:
    case 29:
    case 30: {
        const double angles[] = {Left, Right, Up, Down};
        return Turned(BlockArrow(0.65), angles[shape - 27]);
    }
    case 31:
    case 32:
    case 33:
    case 34: {
        const double angles[] = {NW, NE, SW, SE};
        QPainterPath shooting = Polygon({{0, 0.42},
                                         {0.1, 0.5},
                                         {0, 0.58},
                                         {0.65, 0.58},
                                         {0.65, 0.8},
                                         {1, 0.5},
                                         {0.65, 0.2},
                                         {0.65, 0.42}});
        return Turned(shooting, angles[shape - 31]);
    }
    case 35:
    case 36: {
        QPainterPath bolt = Polygon({{0.35, 0},
                                     {0.75, 0},
                                     {0.55, 0.38},
                                     {0.8, 0.38},
                                     {0.25, 1},
                                     {0.4, 0.52},
                                     {0.15, 0.52}});
        return shape == 35 ? Mirrored(bolt) : bolt;
    }
    case 37:
        return Explosion(12);
    case 38:
        return Explosion(mod(12, 3, 100));
    case 39:
        return Polygon({{0.33, 0},
                        {0.67, 0},
                        {0.67, 0.33},
                        {1, 0.33},
                        {1, 0.67},
                        {0.67, 0.67},
                        {0.67, 1},
                        {0.33, 1},
                        {0.33, 0.67},
                        {0, 0.67},
                        {0, 0.33},
                        {0.33, 0.33}});
    case 40:
        return Fit(Heart(0, 0, 1, 1));
    case 41: {
        path.setFillRule(Qt::WindingFill);
        path.addPath(Heart(0, 0, 0.65, 0.75));
        path.addPath(Heart(0.35, 0.25, 0.65, 0.75));
        return Fit(path.simplified());
    }
    case 42: {
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(QPointF(0.3, 0.6), 0.25, 0.22);
        path.addEllipse(QPointF(0.5, 0.4), 0.28, 0.28);
        path.addEllipse(QPointF(0.72, 0.58), 0.25, 0.24);
        path.addRect(QRectF(0.3, 0.55, 0.42, 0.27));
        return Fit(path.simplified());
    }
    case 43:
        return Fit(Circle(0.5, 0.5, 0.5).subtracted(Circle(0.72, 0.4, 0.42)));
    case 44:
    case 45:
    case 46:
    case 47:
        return SpeechBubble(shape < 46, shape % 2 == 1, false);
    case 48:
    case 49:
    case 50:
    case 51:
        return SpeechBubble(shape < 50, shape % 2 == 1, true);
    case 52:
    case 53:
        return ThoughtBubble(shape == 52);
    case 54: {
        path.moveTo(0, 0);
        path.lineTo(1, 0);
        path.lineTo(1, 0.45);
        path.quadTo(1, 0.85, 0.5, 1);
        path.quadTo(0, 0.85, 0, 0.45);
        path.closeSubpath();
        return path;
    }
    case 55:
        return Fit(Star(16, 0.85));
    case 56:
        return Polygon(
            {{0.1, 0}, {0.9, 0}, {1, 0.15}, {1, 0.85}, {0.9, 1}, {0.1, 1}, {0, 0.85}, {0, 0.15}});
    case 57:
        return Frame(0.15);
    case 58:
        return Frame(0.07);
    case 59:
        return Frame(0.25);
    case 60:
        return Ring(0.5, 0.5, 0.5, 0.38);
    case 61:
        return Pin();
    case 62:
        return Mirrored(Pin());
    case 63:
        return Turned(Mirrored(Pin()), Down);
    case 64:
        return Turned(Mirrored(Pin()), Up);
    case 65:
        return Polygon({{0, 0.2},
                        {0.15, 0.2},
                        {0.15, 0},
                        {0.85, 0},
                        {0.85, 0.2},
                        {1, 0.2},
                        {0.9, 0.5},
                        {1, 0.8},
                        {0.85, 0.8},
                        {0.85, 0.6},
                        {0.15, 0.6},
                        {0.15, 0.8},
                        {0, 0.8},
                        {0.1, 0.5}});
    case 66: {
        path.setFillRule(Qt::WindingFill);
        path.addPath(Ring(0.5, 0.35, 0.35, 0.22));
        path.addRect(QRectF(0.44, 0.68, 0.12, 0.32));
        path.addRect(QRectF(0.3, 0.8, 0.4, 0.1));
        return Fit(path);
    }
    case 67: {
        path.setFillRule(Qt::WindingFill);
        path.addPath(Ring(0.38, 0.62, 0.38, 0.25));
        path.addPath(Polygon({{0.62, 0.32},
                              {0.8, 0.14},
                              {0.68, 0.14},
                              {0.68, 0},
                              {1, 0},
                              {1, 0.32},
                              {0.86, 0.32},
                              {0.86, 0.2},
                              {0.68, 0.38}}));
        return Fit(path);
    }
    case 68: {
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(QPointF(0.25, 0.82), 0.22, 0.16);
        path.addRect(QRectF(0.39, 0, 0.08, 0.82));
        path.addPath(Polygon({{0.47, 0}, {0.85, 0.25}, {0.85, 0.4}, {0.47, 0.15}}));
        return Fit(path.simplified());
    }
    case 69: {
        QPainterPath ring
            = Ring(0.5, 0.55, 0.45, 0.32).subtracted(Polygon({{0.35, 0}, {0.65, 0}, {0.5, 0.55}}));
        ring.addRect(QRectF(0.44, 0, 0.12, 0.5));
        return Fit(ring);
    }
    case 70: {
        path = Circle(0.5, 0.5, 0.5);
        path.addEllipse(QPointF(0.33, 0.38), 0.07, 0.09);
        path.addEllipse(QPointF(0.67, 0.38), 0.07, 0.09);
        QPainterPath mouth;
        mouth.moveTo(0.25, 0.6);
        mouth.quadTo(0.5, 0.9, 0.75, 0.6);
        mouth.quadTo(0.5, 0.75, 0.25, 0.6);
        path.addPath(mouth);
        return path;
    }
    case 71:
        return Fit(Ring(0.5, 1, 0.5, 0.3).intersected([] {
            QPainterPath top;
            top.addRect(QRectF(0, 0, 1, 1));
            return top;
        }()));
    case 72: {
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(QPointF(0.5, 0.5), 0.25, 0.25);
        path.addPath(Polygon({{0.3, 0.5}, {0, 0.25}, {0, 0.75}}));
        path.addPath(Polygon({{0.7, 0.5}, {1, 0.25}, {1, 0.75}}));
        return Fit(path.simplified());
    }
    case 73: {
        QPainterPath sun = Star(12, 0.7);
        sun.addEllipse(QPointF(0.5, 0.5), 0.28, 0.28);
        return Fit(sun);
    }
    case 74:
        return Flower(8, 0.14);
    case 75:
        return Gear(8);
    case 76:
        return Gear(12);
    case 77:
        return Gear(mod(8, 3, 100));
    case 78:
        return Asterisk(3);
    case 79:
        return Asterisk(mod(3, 2, 100));
    case 80: {
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(QPointF(0.5, 0.27), 0.22, 0.22);
        path.addEllipse(QPointF(0.27, 0.55), 0.22, 0.22);
        path.addEllipse(QPointF(0.73, 0.55), 0.22, 0.22);
        path.addRect(QRectF(0.46, 0.55, 0.08, 0.45));
        return Fit(path.simplified());
    }
    case 81:
        return Flower(6, 0.2);
    case 82:
        return Flower(10, 0.12);
    case 83:
        return Flower(mod(6, 3, 100), 0.18);
    case 84:
        return Radiance(16, 0);
    case 85:
        return Radiance(mod(16, 3, 100), 0);
    case 86:
        return Radiance(mod(16, 3, 100), 0.15);
    case 87: {
        QPolygonF blob;
        for (int i = 0; i < 18; ++i) {
            const double r = (i % 2 == 0) ? 0.5 - 0.1 * (i % 3) : 0.3;
            blob << OnCircle(0.5, 0.5, r, r, 2 * Pi * i / 18);
        }
        path.addPolygon(blob);
        path.closeSubpath();
        return Fit(path);
    }
    case 88:
        return Polygon(
            {{0, 0.2}, {0.25, 0.55}, {0.5, 0}, {0.75, 0.55}, {1, 0.2}, {0.9, 1}, {0.1, 1}});
    case 89: {
        path.addRect(QRectF(0, 0, 1, 1));
        path.addPolygon(QPolygonF({QPointF(0.08, 0.08), QPointF(0.5, 0.5), QPointF(0.92, 0.08)}));
        path.closeSubpath();
        return path;
    }
    case 90:
        return Mirrored(HandPointing());
    case 91:
        return HandPointing();
    case 92:
    case 93:
    case 94:
    case 95: {
        const double angles[] = {Right, Left, Down, Up}; // the tag's point faces the direction
        return Turned(Tag(false), angles[shape - 92]);
    }
    case 96:
    case 97:
    case 98:
    case 99: {
        const double angles[] = {Right, Left, Down, Up};
        return Turned(Tag(true), angles[shape - 96]);
    }
    case 100:
    case 101:
    case 102:
    case 103: {
        const double angles[] = {Left, Right, Up, Down};
        return Turned(Chevron(), angles[shape - 100]);
    }
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
    case 110:
    case 111: {
        const double angles[] = {Left, Right, Up, Down, NW, NE, SW, SE};
        return Turned(SimpleArrow(), angles[shape - 104]);
    }
    case 112:
        return Polygon({{0, 0},
                        {0.1, 0},
                        {0.1, 0.05},
                        {1, 0.05},
                        {0.8, 0.3},
                        {1, 0.55},
                        {0.1, 0.55},
                        {0.1, 1},
                        {0, 1}});
    case 113:
        return Polygon({{0.7, 0},
                        {0.9, 0.05},
                        {1, 0.15},
                        {0.85, 0.2},
                        {0.75, 0.2},
                        {0.7, 0.5},
                        {0.6, 0.75},
                        {0.6, 1},
                        {0.5, 1},
                        {0.48, 0.8},
                        {0.35, 0.8},
                        {0.3, 1},
                        {0.2, 1},
                        {0.2, 0.75},
                        {0, 0.6},
                        {0.25, 0.55},
                        {0.5, 0.45},
                        {0.6, 0.2},
                        {0.6, 0.05}});
    case 114:
        return Polygon({{0.5, 0},
                        {0.75, 0.3},
                        {0.62, 0.3},
                        {0.85, 0.58},
                        {0.7, 0.58},
                        {1, 0.88},
                        {0.55, 0.88},
                        {0.55, 1},
                        {0.45, 1},
                        {0.45, 0.88},
                        {0, 0.88},
                        {0.3, 0.58},
                        {0.15, 0.58},
                        {0.38, 0.3},
                        {0.25, 0.3}});
    case 115: {
        path.setFillRule(Qt::WindingFill);
        path.addPath(Polygon({{0.45, 0.25}, {0.55, 0.25}, {0.6, 1}, {0.48, 1}}));
        path.addPath(Polygon({{0.5, 0.25}, {0, 0.35}, {0.2, 0.1}}));
        path.addPath(Polygon({{0.5, 0.25}, {1, 0.35}, {0.8, 0.1}}));
        path.addPath(Polygon({{0.5, 0.25}, {0.35, 0}, {0.65, 0}}));
        return Fit(path.simplified());
    }
    case 116: {
        path.addEllipse(QRectF(0.15, 0, 0.7, 0.75));
        path.addPath(Polygon({{0.45, 0.74}, {0.55, 0.74}, {0.52, 0.8}, {0.48, 0.8}}));
        path.addRect(QRectF(0.49, 0.8, 0.02, 0.2));
        return Fit(path);
    }
    case 117: {
        path.moveTo(0.15, 1);
        path.lineTo(0.15, 0.45);
        path.quadTo(0.15, 0, 0.5, 0);
        path.quadTo(0.85, 0, 0.85, 0.45);
        path.lineTo(0.85, 1);
        path.lineTo(0.6, 1);
        path.lineTo(0.6, 0.5);
        path.lineTo(0.4, 0.5);
        path.lineTo(0.4, 1);
        path.closeSubpath();
        path.addRect(QRectF(0.45, 0.5, 0.1, 0.35));
        return Fit(path);
    }
    case 118: {
        path.addRoundedRect(QRectF(0, 0.25, 0.6, 0.5), 0.25, 0.25);
        path.addRoundedRect(QRectF(0.12, 0.37, 0.36, 0.26), 0.13, 0.13);
        path.addRoundedRect(QRectF(0.4, 0.25, 0.6, 0.5), 0.25, 0.25);
        path.addRoundedRect(QRectF(0.52, 0.37, 0.36, 0.26), 0.13, 0.13);
        return path;
    }
    case 119: {
        path = Circle(0.5, 0.5, 0.5);
        path.addEllipse(QPointF(0.5, 0.5), 0.2, 0.45);
        path.addRect(QRectF(0.05, 0.47, 0.9, 0.06));
        return path;
    }
    default:
        return path;
    }
}

} // namespace

QString ShapeName(int shape)
{
    if (shape < 0 || shape >= ShapeCount) {
        return {};
    }
    return QString::fromLatin1(Names[size_t(shape)]);
}

bool ShapeTakesModifier(int shape)
{
    return std::find(ModifierShapes.begin(), ModifierShapes.end(), shape) != ModifierShapes.end();
}

QPainterPath ShapePath(int shape, int modifier, const QRectF &rect)
{
    QPainterPath unit = Build(shape, modifier);
    if (unit.fillRule() != Qt::WindingFill) {
        unit.setFillRule(Qt::OddEvenFill);
    }
    QTransform t;
    t.translate(rect.left(), rect.top());
    t.scale(rect.width(), rect.height());
    return t.map(unit);
}
