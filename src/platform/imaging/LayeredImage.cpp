#include "platform/imaging/LayeredImage.h"

#include "platform/imaging/ShapeList.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;

// Braille ASCII in the order of the six dots as bits (dot n is bit n - 1).
constexpr char16_t BrailleAscii[]
    = u" a1b'k2l@cif/msp\"e3h9o6r^djg>ntq,*5<-u8v.%[$+x!&;:4\\0z7(_?w]#y)=";

int BrailleDots(QChar c)
{
    const char16_t lower = c.toLower().unicode();
    for (int bits = 0; bits < 64; ++bits) {
        if (BrailleAscii[bits] == lower) {
            return bits;
        }
    }
    // "}" is the other spelling of dots 12456 in Braille ASCII.
    return lower == u'}' ? 0x3b : 0;
}

// A line runs from its position by its width and height, which may be negative; every other
// layer has a box of its own size.
void ClampSize(TImageLayer &layer)
{
    const int low = layer.Kind == TLayerKind::Line ? -TLayeredImage::MaxSide : 0;
    layer.Width = std::clamp(layer.Width, low, TLayeredImage::MaxSide);
    layer.Height = std::clamp(layer.Height, low, TLayeredImage::MaxSide);
}

bool IsBrailleFont(const TImageLayer &layer)
{
    return layer.FontName.compare(QLatin1String(PixelBrailleFontName), Qt::CaseInsensitive) == 0;
}

// Calls `dot` with the position of every raised dot of the text's cells, from (0, 0).
template <typename DotFunction> void ForEachBrailleDot(const QString &text, DotFunction dot)
{
    const QStringList lines = text.split(u'\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString &cells = lines[line];
        for (qsizetype cell = 0; cell < cells.size(); ++cell) {
            const int bits = BrailleDots(cells[cell]);
            for (int d = 0; d < 6; ++d) {
                if (bits & (1 << d)) {
                    dot(int(cell * 3 + d / 3), int(line * 4 + d % 3));
                }
            }
        }
    }
}

Qt::PenStyle PenStyleOf(int lineStyle)
{
    switch (lineStyle) {
    case 1:
    case 5:
    case 6:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPen LayerPen(const TImageLayer &layer)
{
    QPen pen(layer.BorderColor.isValid() ? layer.BorderColor : QColor(Qt::black));
    pen.setWidth(std::max(layer.BorderWidth, 0));
    pen.setStyle(PenStyleOf(layer.LineStyle));
    if (layer.LineStyle == 5) {
        pen.setDashPattern({2, 2});
    } else if (layer.LineStyle == 6) {
        pen.setDashPattern({6, 3});
    }
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QImage CutToBlackAndWhite(const QImage &image)
{
    QImage result = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            line[x] = qGray(line[x]) < 128 ? Black : White;
        }
    }
    return result;
}

void PaintLayer(QPainter &painter, const TImageLayer &layer)
{
    painter.save();
    const QRectF rect(layer.PosX, layer.PosY, layer.Width, layer.Height);
    if (layer.Rotation != 0) {
        painter.translate(rect.center());
        painter.rotate(-layer.Rotation);
        painter.translate(-rect.center());
    }
    if (layer.FlipH || layer.FlipV) {
        painter.translate(rect.center());
        painter.scale(layer.FlipH ? -1 : 1, layer.FlipV ? -1 : 1);
        painter.translate(-rect.center());
    }
    switch (layer.Kind) {
    case TLayerKind::Image:
        if (!layer.Bitmap.isNull()) {
            painter.drawImage(layer.Rect(), layer.Bitmap);
        }
        break;
    case TLayerKind::Shape: {
        const QPainterPath path = ShapePath(layer.Shape, layer.ShapeModifier, rect);
        if (layer.FillColor.isValid()) {
            painter.fillPath(path, layer.FillColor);
        }
        if (layer.BorderColor.isValid() && layer.BorderWidth > 0) {
            QPen pen = LayerPen(layer);
            pen.setStyle(Qt::SolidLine);
            painter.strokePath(path, pen);
        }
        break;
    }
    case TLayerKind::Line: {
        const QPointF from(layer.PosX, layer.PosY);
        const QPointF to(layer.PosX + layer.Width, layer.PosY + layer.Height);
        painter.setPen(LayerPen(layer));
        if (layer.LineCurve == 0) {
            painter.drawLine(from, to);
            break;
        }
        // The curve bends the line by a quarter of its length divided by the curve value:
        // larger values give flatter curves.
        const QPointF d = to - from;
        const QPointF normal(-d.y(), d.x());
        QPainterPath path(from);
        path.quadTo((from + to) / 2 + normal / (2 * layer.LineCurve), to);
        painter.drawPath(path);
        break;
    }
    case TLayerKind::Polyline: {
        QPolygonF points;
        for (const QPoint &p : layer.Points) {
            points << QPointF(p + QPoint(layer.PosX, layer.PosY));
        }
        if (layer.Closed && layer.FillColor.isValid()) {
            QPainterPath path;
            path.addPolygon(points);
            path.closeSubpath();
            painter.fillPath(path, layer.FillColor);
        }
        painter.setPen(LayerPen(layer));
        if (layer.Closed) {
            painter.drawPolygon(points);
        } else {
            painter.drawPolyline(points);
        }
        break;
    }
    case TLayerKind::Text: {
        const QSize size = TLayeredImage::TextSize(layer);
        int y = layer.PosY;
        if (layer.Layout == TTextLayout::Bottom) {
            y = layer.PosY + layer.Height - size.height();
        } else if (layer.Layout == TTextLayout::Center) {
            y = layer.PosY + (layer.Height - size.height()) / 2;
        }
        int x = layer.PosX;
        if (layer.Alignment & Qt::AlignRight) {
            x = layer.PosX + layer.Width - size.width();
        } else if (layer.Alignment & Qt::AlignHCenter) {
            x = layer.PosX + (layer.Width - size.width()) / 2;
        }
        if (IsBrailleFont(layer)) {
            painter.setPen(QPen(Qt::black, 1));
            ForEachBrailleDot(layer.Text,
                              [&](int dx, int dy) { painter.drawPoint(x + dx, y + dy); });
            break;
        }
        QFont font(layer.FontName);
        font.setPixelSize(std::max(layer.FontSize, 1));
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(x, y), size), int(layer.Alignment) | Qt::AlignTop,
                         layer.Text);
        break;
    }
    }
    painter.restore();
}

// One tile of Qt's hatch brush, painted once and read per pixel, so that fills line up with
// the picture's origin.
bool HatchPixel(Qt::BrushStyle style, int x, int y)
{
    if (style == Qt::SolidPattern) {
        return true;
    }
    if (style == Qt::NoBrush) {
        return false;
    }
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(White);
    {
        QPainter painter(&tile);
        painter.fillRect(tile.rect(), QBrush(Qt::black, style));
    }
    return qGray(tile.pixel(x & 7, y & 7)) < 128;
}

} // namespace

void DrawBrailleText(QImage &image, int x, int y, const QString &text)
{
    ForEachBrailleDot(text, [&](int dx, int dy) {
        const int px = x + dx;
        const int py = y + dy;
        if (px >= 0 && py >= 0 && px < image.width() && py < image.height()) {
            image.setPixel(px, py, Black);
        }
    });
}

TLayeredImage::TLayeredImage()
{
    NewImage(75, 75);
}

void TLayeredImage::NewImage(int width, int height)
{
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    TImageLayer background;
    background.Kind = TLayerKind::Image;
    background.Width = width;
    background.Height = height;
    background.Selectable = false;
    background.Bitmap = QImage(width, height, QImage::Format_ARGB32);
    background.Bitmap.fill(White);
    fLayers.clear();
    fLayers.push_back(std::move(background));
    fCurrent = 0;
    ClearUndo();
    fModified = false;
    if (fOnChange) {
        fOnChange(TLayerChange::Image);
    }
}

void TLayeredImage::SetLayers(std::vector<TImageLayer> layers, int current)
{
    if (layers.empty()) {
        return;
    }
    fLayers = std::move(layers);
    fCurrent = std::clamp(current, 0, LayersCount() - 1);
    ClearUndo();
    fModified = false;
    if (fOnChange) {
        fOnChange(TLayerChange::Image);
    }
}

void TLayeredImage::SetCurrentLayer(int index)
{
    if (index < 0 || index >= LayersCount()) {
        return;
    }
    fCurrent = index;
    for (int i = 0; i < LayersCount(); ++i) {
        fLayers[size_t(i)].Selected = i == index && i > 0;
    }
    SelectGroups();
    if (fOnChange) {
        fOnChange(TLayerChange::Selection);
    }
}

void TLayeredImage::SelectLayers(const QList<int> &indices, int current)
{
    for (TImageLayer &layer : fLayers) {
        layer.Selected = false;
    }
    for (int index : indices) {
        if (index > 0 && index < LayersCount()) {
            fLayers[size_t(index)].Selected = true;
        }
    }
    fCurrent = std::clamp(current, 0, LayersCount() - 1);
    if (fCurrent > 0) {
        fLayers[size_t(fCurrent)].Selected = true;
    }
    SelectGroups();
    if (fOnChange) {
        fOnChange(TLayerChange::Selection);
    }
}

void TLayeredImage::SelectAll()
{
    for (int i = 1; i < LayersCount(); ++i) {
        fLayers[size_t(i)].Selected = true;
    }
    if (fCurrent == 0) {
        fCurrent = LayersCount() - 1;
    }
    if (fOnChange) {
        fOnChange(TLayerChange::Selection);
    }
}

void TLayeredImage::DeselectAll()
{
    SelectLayers({}, 0);
}

QList<int> TLayeredImage::SelectedLayers() const
{
    QList<int> selected;
    for (int i = 1; i < LayersCount(); ++i) {
        if (fLayers[size_t(i)].Selected) {
            selected.append(i);
        }
    }
    return selected;
}

void TLayeredImage::SelectGroups()
{
    QList<int> groups;
    for (const TImageLayer &layer : fLayers) {
        if (layer.Selected && layer.Group > 0 && !groups.contains(layer.Group)) {
            groups.append(layer.Group);
        }
    }
    for (int i = 1; i < LayersCount(); ++i) {
        if (groups.contains(fLayers[size_t(i)].Group)) {
            fLayers[size_t(i)].Selected = true;
        }
    }
}

int TLayeredImage::NewGroupNumber() const
{
    int highest = 0;
    for (const TImageLayer &layer : fLayers) {
        highest = std::max(highest, layer.Group);
    }
    return highest + 1;
}

void TLayeredImage::SetLayerSelected(int index, bool selected)
{
    if (index <= 0 || index >= LayersCount()) {
        return;
    }
    fLayers[size_t(index)].Selected = selected;
    if (fOnChange) {
        fOnChange(TLayerChange::Selection);
    }
}

int TLayeredImage::AddLayer(const TImageLayer &layer)
{
    SaveUndo();
    TImageLayer added = layer;
    ClampSize(added);
    fLayers.push_back(std::move(added));
    for (TImageLayer &l : fLayers) {
        l.Selected = false;
    }
    fCurrent = LayersCount() - 1;
    fLayers.back().Selected = true;
    Changed(TLayerChange::Image);
    return fCurrent;
}

bool TLayeredImage::RemoveLayer(int index)
{
    if (index <= 0 || index >= LayersCount()) {
        return false;
    }
    SaveUndo();
    fLayers.erase(fLayers.begin() + index);
    fCurrent = std::clamp(index - 1, 0, LayersCount() - 1);
    for (int i = 0; i < LayersCount(); ++i) {
        fLayers[size_t(i)].Selected = i == fCurrent && i > 0;
    }
    Changed(TLayerChange::Image);
    return true;
}

void TLayeredImage::ChangeLayer(int index, const std::function<void(TImageLayer &)> &change)
{
    if (index < 0 || index >= LayersCount()) {
        return;
    }
    SaveUndo();
    TImageLayer &layer = fLayers[size_t(index)];
    change(layer);
    ClampSize(layer);
    Changed(TLayerChange::Image);
}

bool TLayeredImage::MoveCurrentLayerToEnd(bool top)
{
    const int target = top ? LayersCount() - 1 : 1;
    if (fCurrent <= 0 || target == fCurrent) {
        return false;
    }
    SaveUndo();
    TImageLayer moved = std::move(fLayers[size_t(fCurrent)]);
    fLayers.erase(fLayers.begin() + fCurrent);
    fLayers.insert(fLayers.begin() + target, std::move(moved));
    fCurrent = target;
    Changed(TLayerChange::Image);
    return true;
}

bool TLayeredImage::EditSelected(const std::function<bool(TImageLayer &, int)> &edit)
{
    TSnapshot before{fLayers, fCurrent};
    bool changed = false;
    for (int index : SelectedLayers()) {
        changed = edit(fLayers[size_t(index)], index) || changed;
    }
    if (!changed) {
        return false;
    }
    PushUndo(std::move(before));
    Changed(TLayerChange::Image);
    return true;
}

bool TLayeredImage::MoveSelected(int dx, int dy)
{
    if (dx == 0 && dy == 0) {
        return false;
    }
    return EditSelected([dx, dy](TImageLayer &layer, int) {
        if (layer.Locked) {
            return false;
        }
        layer.PosX += dx;
        layer.PosY += dy;
        return true;
    });
}

bool TLayeredImage::AlignSelected(TLayerAlign align)
{
    const QList<int> selected = SelectedLayers();
    if (selected.isEmpty()) {
        return false;
    }
    // With one layer the picture is what it lines up with; with more, the current layer,
    // which itself stays where it is.
    int reference = 0;
    QRect target(0, 0, Width(), Height());
    if (selected.size() > 1) {
        reference = selected.contains(fCurrent) ? fCurrent : selected.constLast();
        target = fLayers[size_t(reference)].Rect().normalized();
    }
    return EditSelected([=](TImageLayer &layer, int index) {
        if (index == reference || layer.Locked) {
            return false;
        }
        const QRect box = layer.Rect().normalized();
        QPoint shift;
        switch (align) {
        case TLayerAlign::Left:
            shift.setX(target.x() - box.x());
            break;
        case TLayerAlign::HCenter:
            shift.setX((2 * target.x() + target.width() - 2 * box.x() - box.width()) / 2);
            break;
        case TLayerAlign::Right:
            shift.setX(target.x() + target.width() - box.x() - box.width());
            break;
        case TLayerAlign::Top:
            shift.setY(target.y() - box.y());
            break;
        case TLayerAlign::VCenter:
            shift.setY((2 * target.y() + target.height() - 2 * box.y() - box.height()) / 2);
            break;
        case TLayerAlign::Bottom:
            shift.setY(target.y() + target.height() - box.y() - box.height());
            break;
        }
        if (shift.isNull()) {
            return false;
        }
        layer.PosX += shift.x();
        layer.PosY += shift.y();
        return true;
    });
}

bool TLayeredImage::MatchSelected(Qt::Orientation orientation)
{
    if (fCurrent <= 0 || SelectedLayers().size() < 2) {
        return false;
    }
    const TImageLayer &reference = fLayers[size_t(fCurrent)];
    const int size = orientation == Qt::Horizontal ? reference.Width : reference.Height;
    return EditSelected([size, orientation](TImageLayer &layer, int) {
        int &side = orientation == Qt::Horizontal ? layer.Width : layer.Height;
        if (side == size) {
            return false;
        }
        side = size;
        return true;
    });
}

bool TLayeredImage::RotateSelected(int degrees)
{
    return EditSelected([degrees](TImageLayer &layer, int) {
        const double turned = std::fmod(layer.Rotation + degrees, 360.0);
        layer.Rotation = turned < 0 ? turned + 360 : turned;
        return true;
    });
}

bool TLayeredImage::FlipSelected(Qt::Orientation orientation)
{
    return EditSelected([orientation](TImageLayer &layer, int) {
        if (orientation == Qt::Horizontal) {
            layer.FlipH = !layer.FlipH;
        } else {
            layer.FlipV = !layer.FlipV;
        }
        return true;
    });
}

bool TLayeredImage::GroupSelected()
{
    if (SelectedLayers().size() < 2) {
        return false;
    }
    const int group = NewGroupNumber();
    return EditSelected([group](TImageLayer &layer, int) {
        layer.Group = group;
        return true;
    });
}

bool TLayeredImage::UngroupSelected()
{
    return EditSelected([](TImageLayer &layer, int) {
        if (layer.Group == 0) {
            return false;
        }
        layer.Group = 0;
        return true;
    });
}

std::vector<TImageLayer> TLayeredImage::CopySelected() const
{
    std::vector<TImageLayer> copies;
    for (int index : SelectedLayers()) {
        copies.push_back(fLayers[size_t(index)]);
        copies.back().Selected = false;
    }
    return copies;
}

bool TLayeredImage::RemoveSelected()
{
    const QList<int> selected = SelectedLayers();
    if (selected.isEmpty()) {
        return false;
    }
    SaveUndo();
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        fLayers.erase(fLayers.begin() + selected[i]);
    }
    fCurrent = std::clamp(selected.constFirst() - 1, 0, LayersCount() - 1);
    for (int i = 0; i < LayersCount(); ++i) {
        fLayers[size_t(i)].Selected = i == fCurrent && i > 0;
    }
    Changed(TLayerChange::Image);
    return true;
}

bool TLayeredImage::PasteLayers(std::vector<TImageLayer> layers)
{
    if (layers.empty()) {
        return false;
    }
    SaveUndo();
    for (TImageLayer &layer : fLayers) {
        layer.Selected = false;
    }
    // Pasted groups stay groups of their own, apart from those already in the picture.
    const int firstGroup = NewGroupNumber();
    QList<int> oldGroups;
    for (TImageLayer &layer : layers) {
        if (layer.Group > 0) {
            if (!oldGroups.contains(layer.Group)) {
                oldGroups.append(layer.Group);
            }
            layer.Group = firstGroup + int(oldGroups.indexOf(layer.Group));
        }
        layer.Selected = true;
        layer.Selectable = true;
        ClampSize(layer);
        fLayers.push_back(std::move(layer));
    }
    fCurrent = LayersCount() - 1;
    Changed(TLayerChange::Image);
    return true;
}

bool TLayeredImage::MoveCurrentLayer(int step)
{
    const int target = fCurrent + step;
    if (fCurrent <= 0 || target <= 0 || target >= LayersCount()) {
        return false;
    }
    SaveUndo();
    std::swap(fLayers[size_t(fCurrent)], fLayers[size_t(target)]);
    fCurrent = target;
    Changed(TLayerChange::Image);
    return true;
}

void TLayeredImage::MergeAll()
{
    SaveUndo();
    TImageLayer &background = fLayers[0];
    background.Bitmap = Flatten().convertToFormat(QImage::Format_ARGB32);
    background.PosX = 0;
    background.PosY = 0;
    background.Rotation = 0;
    background.Visible = true;
    fLayers.resize(1);
    fCurrent = 0;
    Changed(TLayerChange::Image);
}

bool TLayeredImage::FloodFill(int x, int y, Qt::BrushStyle style)
{
    TImageLayer &layer = fLayers[size_t(fCurrent)];
    if (layer.Kind != TLayerKind::Image || layer.Bitmap.isNull() || x < 0 || y < 0
        || x >= layer.Bitmap.width() || y >= layer.Bitmap.height()) {
        return false;
    }
    QImage bitmap = layer.Bitmap.convertToFormat(QImage::Format_ARGB32);
    const int w = bitmap.width();
    const int h = bitmap.height();
    const QRgb target = bitmap.pixel(x, y);
    // The region first, as a mask by scan lines, so that the fill pattern cannot change what
    // counts as connected.
    std::vector<bool> mask(size_t(w) * size_t(h), false);
    std::vector<QPoint> seeds{{x, y}};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        const int sy = seed.y();
        const auto *line = reinterpret_cast<const QRgb *>(bitmap.constScanLine(sy));
        if (mask[size_t(sy) * w + seed.x()] || line[seed.x()] != target) {
            continue;
        }
        int left = seed.x();
        while (left > 0 && line[left - 1] == target && !mask[size_t(sy) * w + left - 1]) {
            --left;
        }
        int right = seed.x();
        while (right + 1 < w && line[right + 1] == target && !mask[size_t(sy) * w + right + 1]) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            mask[size_t(sy) * w + i] = true;
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) {
                continue;
            }
            const auto *next = reinterpret_cast<const QRgb *>(bitmap.constScanLine(ny));
            for (int i = left; i <= right; ++i) {
                if (next[i] == target && !mask[size_t(ny) * w + i]
                    && (i == left || next[i - 1] != target)) {
                    seeds.emplace_back(i, ny);
                }
            }
        }
    }
    SaveUndo();
    std::array<std::array<bool, 8>, 8> tile{};
    for (int ty = 0; ty < 8; ++ty) {
        for (int tx = 0; tx < 8; ++tx) {
            tile[ty][tx] = HatchPixel(style, tx, ty);
        }
    }
    for (int py = 0; py < h; ++py) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(py));
        for (int px = 0; px < w; ++px) {
            if (mask[size_t(py) * w + px] && tile[py & 7][px & 7]) {
                line[px] = Black;
            }
        }
    }
    fLayers[size_t(fCurrent)].Bitmap = bitmap;
    Changed(TLayerChange::Image);
    return true;
}

bool TLayeredImage::DrawPixel(int x, int y, bool black)
{
    TImageLayer &layer = fLayers[size_t(fCurrent)];
    if (layer.Kind != TLayerKind::Image || x < 0 || y < 0 || x >= layer.Bitmap.width()
        || y >= layer.Bitmap.height()) {
        return false;
    }
    SaveUndo();
    QImage &bitmap = fLayers[size_t(fCurrent)].Bitmap;
    if (bitmap.format() != QImage::Format_ARGB32) {
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    }
    bitmap.setPixel(x, y, black ? Black : White);
    Changed(TLayerChange::Image);
    return true;
}

QImage TLayeredImage::Flatten() const
{
    QImage canvas(Width(), Height(), QImage::Format_RGB32);
    canvas.fill(White);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        for (const TImageLayer &layer : fLayers) {
            if (layer.Visible) {
                PaintLayer(painter, layer);
            }
        }
    }
    return CutToBlackAndWhite(canvas);
}

QImage TLayeredImage::RenderLayer(const TImageLayer &layer, QSize canvasSize)
{
    QImage canvas(canvasSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(White);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        PaintLayer(painter, layer);
    }
    return CutToBlackAndWhite(canvas);
}

QSize TLayeredImage::TextSize(const TImageLayer &layer)
{
    if (IsBrailleFont(layer)) {
        const QStringList lines = layer.Text.split(u'\n');
        qsizetype cells = 0;
        for (const QString &line : lines) {
            cells = std::max(cells, line.size());
        }
        return {int(std::max<qsizetype>(cells, 1) * 3), int(lines.size() * 4)};
    }
    QFont font(layer.FontName);
    font.setPixelSize(std::max(layer.FontSize, 1));
    const QFontMetrics metrics(font);
    return metrics
        .boundingRect(QRect(0, 0, MaxSide, MaxSide), Qt::AlignLeft | Qt::AlignTop, layer.Text)
        .size()
        .expandedTo(QSize(1, 1));
}

bool TLayeredImage::Undo()
{
    if (fUndo.empty()) {
        return false;
    }
    fRedo.push_back({fLayers, fCurrent});
    fLayers = std::move(fUndo.back().layers);
    fCurrent = fUndo.back().current;
    fUndo.pop_back();
    Changed(TLayerChange::Image);
    return true;
}

bool TLayeredImage::Redo()
{
    if (fRedo.empty()) {
        return false;
    }
    fUndo.push_back({fLayers, fCurrent});
    fLayers = std::move(fRedo.back().layers);
    fCurrent = fRedo.back().current;
    fRedo.pop_back();
    Changed(TLayerChange::Image);
    return true;
}

void TLayeredImage::ClearUndo()
{
    fUndo.clear();
    fRedo.clear();
}

void TLayeredImage::SaveUndo()
{
    PushUndo({fLayers, fCurrent});
}

void TLayeredImage::PushUndo(TSnapshot snapshot)
{
    fUndo.push_back(std::move(snapshot));
    if (int(fUndo.size()) > UndoLimit) {
        fUndo.erase(fUndo.begin());
    }
    fRedo.clear();
}

void TLayeredImage::Changed(TLayerChange change)
{
    fModified = true;
    if (fOnChange) {
        fOnChange(change);
    }
}
