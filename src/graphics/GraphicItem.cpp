/*
 * Converts between a document item's enlarged dot picture and the one-pixel-per-dot picture being
 * edited. Loading shrinks the bitmap through TQtgGraphic and wraps it in a single image layer;
 * storing flattens the layers and enlarges the result again. Both ways pick the scale from
 * GraphicResPixels by a range-checked index, which travels with the alternative text in
 * TGraphicItemState.
 */
#include "graphics/GraphicItem.h"

#include "platform/richview/model/TVBItemInfo.h"
#include "translation/QtgGraphic.h"

#include <iterator>

namespace {

int ValidRes(int res)
{
    return res >= 0 && res < int(std::size(GraphicResPixels)) ? res : 0;
}

} // namespace

TGraphicItemState LoadGraphicItem(const TTVBGraphicItemInfo &item, TLayeredImage &image)
{
    TGraphicItemState state;
    state.GraphicRes = ValidRes(item.GraphicRes);
    state.AltText = item.AltText;
    QImage bitmap = item.Image.convertToFormat(QImage::Format_RGB32);
    TQtgGraphic qtg;
    qtg.SetPicRes(GraphicResPixels[state.GraphicRes]);
    qtg.Zoom1X(bitmap);
    // An item without a usable picture becomes one white dot, so the new image has a size of 1 x 1
    // instead of 0 x 0.
    if (bitmap.isNull()) {
        bitmap = QImage(1, 1, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
    }
    image.NewImage(bitmap.width(), bitmap.height());
    TImageLayer layer;
    layer.Kind = TLayerKind::Image;
    layer.Bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    layer.Width = bitmap.width();
    layer.Height = bitmap.height();
    layer.AspectRatioLocked = true;
    image.AddLayer(layer);
    image.ClearUndo();
    image.SetModified(false);
    return state;
}

void StoreGraphicItem(const TLayeredImage &image, const TGraphicItemState &state,
                      TTVBGraphicItemInfo &item)
{
    QImage bitmap = image.Flatten();
    TQtgGraphic qtg;
    qtg.SetPicRes(GraphicResPixels[ValidRes(state.GraphicRes)]);
    qtg.ZoomIn(bitmap);
    item.Image = bitmap;
    item.GraphicRes = ValidRes(state.GraphicRes);
    item.AltText = state.AltText;
    item.Width = bitmap.width();
    item.Height = bitmap.height();
}
