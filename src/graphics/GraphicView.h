#pragma once

#include "platform/imaging/LayeredImage.h"

#include <QWidget>
#include <functional>

// What a mouse press in the view does.
enum class TViewTool { Select, Line, Polyline, Shape, Fill, Pencil, Eraser };

// Shows a layered picture at a whole-number zoom (one dot as zoom x zoom screen pixels), with
// the selected layers framed and an optional pixel grid. The mouse selects (Ctrl adds to the
// selection) and moves layers, draws new lines, polylines and shapes, fills and draws on the
// background, and in point editing drags the points of a line or polyline; the keyboard moves
// the selected layers by one dot with the arrows. Accessible as "Graphic Editor".
class TGraphicView : public QWidget
{
    Q_OBJECT

public:
    explicit TGraphicView(QWidget *parent = nullptr);

    // The picture stays its owner's.
    void SetImage(TLayeredImage *image);
    void ImageChanged(); // repaints and resizes after a change of the picture

    int Zoom() const { return fZoom; }
    void SetZoom(int zoom);
    bool PixelGrid() const { return fPixelGrid; }
    void SetPixelGrid(bool grid);

    void SetTool(TViewTool tool) { fTool = tool; }
    TViewTool Tool() const { return fTool; }
    void SetShape(int shape) { fShape = shape; }
    void SetFillStyle(Qt::BrushStyle style) { fFillStyle = style; }
    // Point editing: the points of the current line or polyline can be dragged, and a click
    // away from them adds one to a polyline.
    void SetEditPoints(bool edit);
    bool EditPoints() const { return fEditPoints; }

    // A picture position for a point of the widget; negative outside the picture.
    QPoint BitmapPoint(QPoint widgetPoint) const;

    // The pointer's picture position as it moves.
    void SetOnPointerMoved(std::function<void(QPoint)> handler)
    {
        fOnPointerMoved = std::move(handler);
    }
    // A letter key released with no modifier held: the window chooses the tool.
    void SetOnToolKey(std::function<void(int key)> handler) { fOnToolKey = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int LayerAt(QPoint point) const;
    // The points of a line or polyline layer in picture positions.
    static QList<QPoint> LayerPoints(const TImageLayer &layer);
    int PointAt(QPoint point) const; // -1 when none of the current layer's is there
    void MovePoint(int index, QPoint to);
    void AddPolylinePoint(QPoint point);

    TLayeredImage *fImage = nullptr;
    QImage fFlat;
    int fZoom = 8;
    bool fPixelGrid = false;
    TViewTool fTool = TViewTool::Select;
    int fShape = 0;
    Qt::BrushStyle fFillStyle = Qt::SolidPattern;
    bool fEditPoints = false;
    int fDraggedPoint = -1;
    int fPressedKey = 0; // a letter pressed here, so that its release chooses a tool
    bool fDragging = false;
    QPoint fDragStart;
    QPoint fDragNow;
    std::function<void(QPoint)> fOnPointerMoved;
    std::function<void(int)> fOnToolKey;
};
