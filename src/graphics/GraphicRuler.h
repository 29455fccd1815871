#pragma once

#include <QWidget>

// A ruler beside the picture view, in picture pixels (tactile dots): a tick for every dot and
// a number every ten, following the view's zoom and scrolling. It only shows; it takes no
// focus.
class TGraphicRuler : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Thickness = 22;

    TGraphicRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation Orientation() const { return fOrientation; }
    // Screen pixels per dot, and where dot 0 lies, in the ruler's own pixels.
    void SetScale(int zoom, int origin);
    int Zoom() const { return fZoom; }
    int Origin() const { return fOrigin; }
    // The dot under the pointer, marked on the ruler; -1 for none.
    void SetMark(int dot);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation fOrientation;
    int fZoom = 8;
    int fOrigin = 0;
    int fMark = -1;
};
