#pragma once

#include "platform/imaging/LayeredImage.h"

#include <QString>

class TTVBGraphicItemInfo;

// The exchange between a tactile-graphic item of a document (a dot picture at 6, 7 or 9
// pixels per dot) and the editor's layered picture (one pixel per dot). Plain logic: the
// editor window and the document command call it.

// What the editor needs of an item besides its picture.
struct TGraphicItemState
{
    int GraphicRes = 0; // 0, 1 or 2; an item's index outside that range is taken as 0
    QString AltText;
};

// Reduces the item's picture to one pixel per dot and makes it the picture being edited: a
// white background of its size under one aspect-locked image layer. The undo list is empty
// and the picture unmodified afterwards.
TGraphicItemState LoadGraphicItem(const TTVBGraphicItemInfo &item, TLayeredImage &image);

// Flattens the layers and writes them into the item as a dot picture at the resolution
// given, with its alternative text; the item's shown size becomes the picture's size.
void StoreGraphicItem(const TLayeredImage &image, const TGraphicItemState &state,
                      TTVBGraphicItemInfo &item);
