/*
 * Displays a layered picture enlarged and turns mouse and key input into changes of its layers.
 * Mouse positions are first converted to dots by BitmapPoint; a press then either acts at once
 * (fill, pencil, polyline point, selection) or starts a drag, which moves update and the release
 * turns into a move or a new layer. During such a drag only outlines follow the pointer, from
 * fDragStart and fDragNow. The picture itself is painted from fFlat, a flattened copy that
 * ImageChanged renews, so SetImage must come first and ImageChanged must follow changes of the
 * picture.
 */
#include "graphics/GraphicView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

namespace {

// Screen readers present the view as a drawing surface rather than as an anonymous pane.
QAccessibleInterface *GraphicViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TGraphicView") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Canvas);
    }
    // Null tells Qt that this factory does not handle the class, so that it goes on to others.
    return nullptr;
}

} // namespace

TGraphicView::TGraphicView(QWidget *parent)
    : QWidget(parent)
{
    // Factories are registered for the whole application, so the static initializer does it once,
    // with the first view made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(GraphicViewAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName("imeEditor");
    setAccessibleName(QStringLiteral("Graphic Editor"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the pointer handler
    // would miss plain hovering.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphicView::SetImage(TLayeredImage *image)
{
    fImage = image;
    ImageChanged();
}

void TGraphicView::ImageChanged()
{
    // paintEvent draws this copy, so repaints during a drag need no new flattening.
    fFlat = fImage ? fImage->Flatten() : QImage();
    const QSize size = sizeHint();
    if (this->size() != size) {
        resize(size);
    }
    setMinimumSize(size);
    update();
}

void TGraphicView::SetZoom(int zoom)
{
    // The lower limit also keeps the divisions in BitmapPoint from dividing by zero.
    fZoom = std::clamp(zoom, 1, 64);
    ImageChanged();
}

void TGraphicView::SetPixelGrid(bool grid)
{
    fPixelGrid = grid;
    update();
}

QSize TGraphicView::sizeHint() const
{
    if (!fImage) {
        return {100, 100};
    }
    // The extra pixel makes room for the closing grid line: 10 dots at zoom 8 have their last line
    // at 80, which needs a width of 81.
    return {fImage->Width() * fZoom + 1, fImage->Height() * fZoom + 1};
}

QPoint TGraphicView::BitmapPoint(QPoint widgetPoint) const
{
    // Integer division rounds towards zero, so without this test -3 at zoom 8 would count as dot
    // 0.
    if (widgetPoint.x() < 0 || widgetPoint.y() < 0) {
        return {-1, -1};
    }
    return {widgetPoint.x() / fZoom, widgetPoint.y() / fZoom};
}

void TGraphicView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Midlight));
    if (!fImage) {
        return;
    }
    const QRect picture(0, 0, fImage->Width() * fZoom, fImage->Height() * fZoom);
    painter.drawImage(picture, fFlat);
    // Below zoom 4 the grid lines would hide too much of the dots.
    if (fPixelGrid && fZoom >= 4) {
        painter.setPen(QColor(200, 200, 200));
        for (int x = 0; x <= fImage->Width(); ++x) {
            painter.drawLine(x * fZoom, 0, x * fZoom, picture.height());
        }
        for (int y = 0; y <= fImage->Height(); ++y) {
            painter.drawLine(0, y * fZoom, picture.width(), y * fZoom);
        }
    }
    const int current = fImage->CurrentLayer();
    // While selected layers are dragged their frames are shifted by the distance so far; the
    // layers keep their positions until the release. Dragging a single point leaves the frames
    // alone.
    const QPoint moved = fDragging && fTool == TViewTool::Select && fDraggedPoint < 0
                             ? (fDragNow - fDragStart) * fZoom
                             : QPoint();
    for (int index : fImage->SelectedLayers()) {
        const TImageLayer &layer = fImage->Layer(index);
        // A locked layer is framed only while it is the current one.
        if (layer.Locked && index != current) {
            continue;
        }
        QRect box = layer.Rect().normalized();
        // A line drawn leftwards or upwards has a negative size, hence the normalizing above, and
        // a level one may have no height at all; the minimum of one dot keeps its frame visible.
        box = QRect(box.x() * fZoom, box.y() * fZoom, std::max(box.width(), 1) * fZoom,
                    std::max(box.height(), 1) * fZoom);
        if (!layer.Locked) {
            box.translate(moved);
        }
        painter.setPen(QPen(QColor(0, 90, 200), index == current ? 2 : 1, Qt::DashLine));
        painter.drawRect(box);
    }
    // Index 0 is the background, which has no points to edit.
    if (fEditPoints && current > 0) {
        const QList<QPoint> points = LayerPoints(fImage->Layer(current));
        painter.setPen(QPen(QColor(200, 0, 0), 1));
        for (qsizetype i = 0; i < points.size(); ++i) {
            // The dragged point is shown at the pointer, as its layer is not changed before the
            // release.
            const QPoint p = i == fDraggedPoint ? fDragNow : points[i];
            // The handle sits on the middle of its dot: dot 3 at zoom 8 starts at 24 and is
            // centred at 28. Its half size is at least 3 pixels, so that it can still be seen at
            // small zooms.
            const QPoint centre = p * fZoom + QPoint(fZoom / 2, fZoom / 2);
            const int r = std::max(fZoom / 2, 3);
            painter.drawRect(QRect(centre - QPoint(r, r), QSize(2 * r, 2 * r)));
        }
    }
    if (fDragging && (fTool == TViewTool::Line || fTool == TViewTool::Shape)) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.drawRect(QRect(fDragStart * fZoom, fDragNow * fZoom).normalized());
    }
}

void TGraphicView::focusOutEvent(QFocusEvent *event)
{
    // The release of a key held now will go to another widget, so the press is forgotten.
    fPressedKey = 0;
    QWidget::focusOutEvent(event);
}

void TGraphicView::SetEditPoints(bool edit)
{
    fEditPoints = edit;
    fDraggedPoint = -1;
    update();
}

// A line stores its start and a signed size, so its second point is start plus size. A polyline
// stores points relative to its position. Other kinds give an empty list, and PointAt then finds
// nothing.
QList<QPoint> TGraphicView::LayerPoints(const TImageLayer &layer)
{
    const QPoint origin(layer.PosX, layer.PosY);
    if (layer.Kind == TLayerKind::Line) {
        return {origin, origin + QPoint(layer.Width, layer.Height)};
    }
    QList<QPoint> points;
    if (layer.Kind == TLayerKind::Polyline) {
        for (const QPoint &p : layer.Points) {
            points.append(origin + p);
        }
    }
    return points;
}

int TGraphicView::PointAt(QPoint point) const
{
    const int current = fImage->CurrentLayer();
    if (current <= 0) {
        return -1;
    }
    // Within one dot each way; of several, the last drawn, as it lies on top.
    const QList<QPoint> points = LayerPoints(fImage->Layer(current));
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        const QPoint d = points[i] - point;
        if (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1) {
            return int(i);
        }
    }
    return -1;
}

// Point 0 of a line moves its start while the far end stays, so the end is worked out before the
// position is overwritten. A line at (10, 10) of size (20, 0) ends at (30, 10); moving its start
// to (14, 12) leaves the size (16, -2). Moving the other point changes only the size.
void TGraphicView::MovePoint(int index, QPoint to)
{
    const int current = fImage->CurrentLayer();
    fImage->ChangeLayer(current, [index, to](TImageLayer &layer) {
        if (layer.Kind == TLayerKind::Line) {
            const QPoint end(layer.PosX + layer.Width, layer.PosY + layer.Height);
            if (index == 0) {
                layer.PosX = to.x();
                layer.PosY = to.y();
                layer.Width = end.x() - to.x();
                layer.Height = end.y() - to.y();
            } else {
                layer.Width = to.x() - layer.PosX;
                layer.Height = to.y() - layer.PosY;
            }
        } else if (index < layer.Points.size()) {
            // LayerPoints added the layer's position, so it is taken off again before storing.
            layer.Points[index] = to - QPoint(layer.PosX, layer.PosY);
        }
    });
}

// Extends the current layer if it is a polyline and otherwise starts a new one as large as the
// picture. A line therefore goes on only while its layer stays current; selecting another kind of
// layer first makes the next click begin a new one.
void TGraphicView::AddPolylinePoint(QPoint point)
{
    const int current = fImage->CurrentLayer();
    if (current > 0 && fImage->Layer(current).Kind == TLayerKind::Polyline) {
        fImage->ChangeLayer(current, [point](TImageLayer &layer) {
            layer.Points.append(point - QPoint(layer.PosX, layer.PosY));
        });
        return;
    }
    TImageLayer polyline;
    polyline.Kind = TLayerKind::Polyline;
    polyline.Width = fImage->Width();
    polyline.Height = fImage->Height();
    polyline.Points.append(point);
    fImage->AddLayer(polyline);
}

int TGraphicView::LayerAt(QPoint point) const
{
    // Searches from the top layer down, so the one lying uppermost wins. Hidden and unselectable
    // layers are passed over, and 0, the background, is the answer when nothing is hit.
    for (int i = fImage->LayersCount() - 1; i > 0; --i) {
        const TImageLayer &layer = fImage->Layer(i);
        QRect box = layer.Rect().normalized();
        // A level or upright line has a box without height or width, which could contain no point;
        // one dot makes it clickable.
        box.setSize(box.size().expandedTo(QSize(1, 1)));
        if (layer.Visible && layer.Selectable && box.contains(point)) {
            return i;
        }
    }
    return 0;
}

void TGraphicView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (!fImage || event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint p = BitmapPoint(event->position().toPoint());
    // Point editing comes before normal selection: a hit starts dragging that point, a miss on a
    // polyline adds a point, and a miss on other kinds falls through to selecting a layer.
    if (fEditPoints && fTool == TViewTool::Select) {
        fDraggedPoint = PointAt(p);
        if (fDraggedPoint >= 0) {
            fDragging = true;
            fDragStart = p;
            fDragNow = p;
            update();
            return;
        }
        if (fImage->Layer(fImage->CurrentLayer()).Kind == TLayerKind::Polyline) {
            AddPolylinePoint(p);
            return;
        }
    }
    switch (fTool) {
    case TViewTool::Fill:
        fImage->FloodFill(p.x(), p.y(), fFillStyle);
        return;
    case TViewTool::Pencil:
    case TViewTool::Eraser:
        fImage->DrawPixel(p.x(), p.y(), fTool == TViewTool::Pencil);
        // Freehand drawing changes the picture with each move, so it needs no start position and
        // the release adds nothing.
        fDragging = true;
        return;
    case TViewTool::Polyline:
        AddPolylinePoint(p);
        return;
    case TViewTool::Select: {
        const int layer = LayerAt(p);
        if (event->modifiers() & Qt::ControlModifier) {
            // Ctrl+click adds a layer to the selection, or takes a selected one out of it.
            if (layer > 0) {
                QList<int> selected = fImage->SelectedLayers();
                if (selected.contains(layer)) {
                    selected.removeAll(layer);
                    // The last layer still selected becomes current, or the background when none
                    // is left. Returning here keeps the click from starting a drag.
                    fImage->SelectLayers(selected, selected.isEmpty() ? 0 : selected.constLast());
                    return;
                }
                selected.append(layer);
                fImage->SelectLayers(selected, layer);
            }
        } else if (!fImage->Layer(layer).Selected) {
            fImage->SetCurrentLayer(layer);
        } else {
            // Pressing on a layer already selected keeps the whole selection and only makes that
            // layer current, so that several layers can be dragged together.
            fImage->SelectLayers(fImage->SelectedLayers(), layer);
        }
        break;
    }
    default:
        break;
    }
    // Reached by the selecting, line and shape tools; their result is made in mouseReleaseEvent.
    fDragging = true;
    fDragStart = p;
    fDragNow = p;
    update();
}

void TGraphicView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = BitmapPoint(event->position().toPoint());
    // Reported before the drag is looked at, so the handler also hears of moves with no button
    // held.
    if (fOnPointerMoved) {
        fOnPointerMoved(p);
    }
    if (!fDragging || !fImage) {
        return;
    }
    if (fTool == TViewTool::Pencil || fTool == TViewTool::Eraser) {
        fImage->DrawPixel(p.x(), p.y(), fTool == TViewTool::Pencil);
        return;
    }
    fDragNow = p;
    update();
}

void TGraphicView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!fDragging || !fImage) {
        return;
    }
    fDragging = false;
    const QPoint p = BitmapPoint(event->position().toPoint());
    const QPoint delta = p - fDragStart;
    if (fDraggedPoint >= 0) {
        const int index = fDraggedPoint;
        // Cleared first, so that the next paint takes the point from the layer again and not from
        // the drag position.
        fDraggedPoint = -1;
        if (!delta.isNull()) {
            MovePoint(index, p);
        }
        update();
        return;
    }
    switch (fTool) {
    case TViewTool::Select:
        fImage->MoveSelected(delta.x(), delta.y());
        break;
    case TViewTool::Line: {
        TImageLayer line;
        line.Kind = TLayerKind::Line;
        line.PosX = fDragStart.x();
        line.PosY = fDragStart.y();
        // The size keeps its sign, and with it the direction: from (10, 10) to (4, 12) gives (-6,
        // 2). A click without movement makes no line.
        line.Width = delta.x();
        line.Height = delta.y();
        if (!delta.isNull()) {
            fImage->AddLayer(line);
        }
        break;
    }
    case TViewTool::Shape: {
        const QRect box = QRect(fDragStart, p).normalized();
        // The rectangle includes both corner dots, so (2, 2) to (5, 4) is 4 by 3 and a mere click
        // is 1 by 1. Anything only one dot wide or high makes no shape.
        if (box.width() > 1 && box.height() > 1) {
            TImageLayer shape;
            shape.Kind = TLayerKind::Shape;
            shape.Shape = fShape;
            shape.PosX = box.x();
            shape.PosY = box.y();
            shape.Width = box.width();
            shape.Height = box.height();
            fImage->AddLayer(shape);
        }
        break;
    }
    default:
        break;
    }
    update();
}

void TGraphicView::keyPressEvent(QKeyEvent *event)
{
    // A release whose press went elsewhere (a menu's accelerator, a closing dialog) is not a
    // tool key.
    fPressedKey = event->isAutoRepeat() ? fPressedKey : event->key();
    // Combinations with Ctrl or Alt are left to the base class, which lets them travel on to the
    // parent.
    if (!fImage || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    case Qt::Key_Delete:
        fImage->RemoveSelected();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    fImage->MoveSelected(step.x(), step.y());
}

void TGraphicView::keyReleaseEvent(QKeyEvent *event)
{
    const bool plain
        = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // Compared before the field is cleared below. Releases produced by auto-repeat leave the field
    // alone, so holding a letter chooses its tool once, when the key is really let go.
    const bool pressedHere = event->key() == fPressedKey;
    if (!event->isAutoRepeat()) {
        fPressedKey = 0;
    }
    if (plain && pressedHere && !event->isAutoRepeat() && event->key() >= Qt::Key_A
        && event->key() <= Qt::Key_Z && fOnToolKey) {
        fOnToolKey(event->key());
        return;
    }
    QWidget::keyReleaseEvent(event);
}
