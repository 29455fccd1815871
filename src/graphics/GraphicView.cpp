#include "graphics/GraphicView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TGraphicView::TGraphicView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("imeEditor");
    setAccessibleName(QStringLiteral("Graphic Editor"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphicView::SetImage(TLayeredImage *image)
{
    fImage = image;
    ImageChanged();
}

void TGraphicView::ImageChanged()
{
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
    return {fImage->Width() * fZoom + 1, fImage->Height() * fZoom + 1};
}

QPoint TGraphicView::BitmapPoint(QPoint widgetPoint) const
{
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
    if (current > 0) {
        const TImageLayer &layer = fImage->Layer(current);
        QRect frame(layer.PosX * fZoom, layer.PosY * fZoom, std::max(layer.Width, 1) * fZoom,
                    std::max(layer.Height, 1) * fZoom);
        if (fDragging && fTool == TViewTool::Select) {
            frame.translate((fDragNow - fDragStart) * fZoom);
        }
        painter.setPen(QPen(QColor(0, 90, 200), 2, Qt::DashLine));
        painter.drawRect(frame);
    }
    if (fDragging && (fTool == TViewTool::Line || fTool == TViewTool::Shape)) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.drawRect(QRect(fDragStart * fZoom, fDragNow * fZoom).normalized());
    }
}

int TGraphicView::LayerAt(QPoint point) const
{
    for (int i = fImage->LayersCount() - 1; i > 0; --i) {
        const TImageLayer &layer = fImage->Layer(i);
        QRect box = layer.Rect().normalized();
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
    switch (fTool) {
    case TViewTool::Fill:
        fImage->FloodFill(p.x(), p.y(), fFillStyle);
        return;
    case TViewTool::Pencil:
    case TViewTool::Eraser:
        fImage->DrawPixel(p.x(), p.y(), fTool == TViewTool::Pencil);
        fDragging = true;
        return;
    case TViewTool::Select:
        fImage->SetCurrentLayer(LayerAt(p));
        break;
    default:
        break;
    }
    fDragging = true;
    fDragStart = p;
    fDragNow = p;
    update();
}

void TGraphicView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = BitmapPoint(event->position().toPoint());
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
    switch (fTool) {
    case TViewTool::Select: {
        const int current = fImage->CurrentLayer();
        if (current > 0 && !delta.isNull() && !fImage->Layer(current).Locked) {
            fImage->ChangeLayer(current, [delta](TImageLayer &layer) {
                layer.PosX += delta.x();
                layer.PosY += delta.y();
            });
        }
        break;
    }
    case TViewTool::Line: {
        TImageLayer line;
        line.Kind = TLayerKind::Line;
        line.PosX = fDragStart.x();
        line.PosY = fDragStart.y();
        line.Width = delta.x();
        line.Height = delta.y();
        if (!delta.isNull()) {
            fImage->AddLayer(line);
        }
        break;
    }
    case TViewTool::Shape: {
        const QRect box = QRect(fDragStart, p).normalized();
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
    if (!fImage || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int current = fImage->CurrentLayer();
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
        fImage->RemoveLayer(current);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (current > 0 && !fImage->Layer(current).Locked) {
        fImage->ChangeLayer(current, [step](TImageLayer &layer) {
            layer.PosX += step.x();
            layer.PosY += step.y();
        });
    }
}

void TGraphicView::keyReleaseEvent(QKeyEvent *event)
{
    const bool plain
        = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && !event->isAutoRepeat() && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z
        && fOnToolKey) {
        fOnToolKey(event->key());
        return;
    }
    QWidget::keyReleaseEvent(event);
}
