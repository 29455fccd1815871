#pragma once

#include "platform/imaging/LayeredImage.h"

#include <QListWidget>
#include <QTimer>

// The caption of a layer in the layer list: its name (or "Background", or "Layer n: " and
// what it shows), " Locked" for a locked layer above the background, then on a second line
// its position and size, and its rotation when it has one.
QString LayerCaption(const TLayeredImage &image, int index);

// Lists the layers of an attached picture, top layer first, as two-line items with a
// visibility check box, and keeps the picture's current layer in step with the list. Changes
// of the picture are coalesced: the list is read again 100 ms after the last of them.
class TLayerListView : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int ReadDelayMs = 100;
    static constexpr int CheckBoxWidth = 32;

    explicit TLayerListView(QWidget *parent = nullptr);

    // The picture stays its owner's; null detaches.
    void SetImeView(TLayeredImage *image);
    TLayeredImage *ImeView() const { return fImage; }

    // Tells the list that the picture changed; the list refreshes after the delay.
    void AttachedImageChange(TLayerChange change);
    void ReadLayers();
    void ReadLayerSelection();

    // Called after the list made another layer current or removed one.
    void SetOnLayerChosen(std::function<void()> handler) { fOnLayerChosen = std::move(handler); }

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int LayerOfRow(int row) const { return count() - 1 - row; }
    void LayerItemChecked(QListWidgetItem *item);
    void ChooseFocusedLayer();

    TLayeredImage *fImage = nullptr;
    QTimer tmrReadLayers;
    TLayerChange fPending = TLayerChange::Image;
    bool fReading = false;
    std::function<void()> fOnLayerChosen;
};
