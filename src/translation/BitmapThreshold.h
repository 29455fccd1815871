#pragma once

#include <QImage>
#include <QRgb>

// Turning any picture into a two-colour bitmap, as tactile graphics need. Shared by the
// translator (pictures of print documents) and the insert-picture dialog.

// The lightness of a colour on the scale 0 (black) to 240 (white):
// ((largest of R, G, B) + (smallest)) * 240 + 255, divided by 510, remainder dropped.
// The alpha byte is ignored.
int ColorLightness(QRgb color);

// Gives `target` the size of `source` and makes each pixel black where the lightness of the
// source pixel is below `threshold`, white otherwise. The target keeps its pixel format (a
// null target becomes 32-bit RGB); one-bit and 8-bit targets get a black-and-white colour
// table. Transparent parts of the source count as drawn on white, so that every caller treats
// them alike. The source is left unchanged.
void ThresholdBitmap(const QImage &source, QImage &target, quint8 threshold);
