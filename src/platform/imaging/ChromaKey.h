#pragma once

#include "platform/imaging/PictureFile.h"

#include <QImage>
#include <QRgb>

// Removes a picture's background by a chroma key: the colour of the border is taken as the
// key, and what matches it and reaches the border becomes transparent. Works on plain
// QImages; the picture-properties dialog and the scanning window both use it.

struct TChromaKey
{
    QRgb Color = 0;
    double Tolerance = 0; // ColorDistance up to which a pixel counts as the key
};

// Background removal works on at most this width: larger pictures are scaled down first.
inline constexpr int MaxBackgroundRemovalWidth = 1024;
// A guessed tolerance below this misses the shading of real backgrounds (JPEG noise, scans).
inline constexpr double MinBackgroundTolerance = 0.21;

// The distance of two colours as a share of the largest one (black to white is 1).
double ColorDistance(QRgb a, QRgb b);

// The key guessed from the border pixels: the most common colour there, with a tolerance
// that covers how much the border pixels near it vary. Transparent pixels count as white.
TChromaKey GuessChromaKey(const QImage &image);

// A copy (ARGB32) in which pixels within the key's tolerance that connect to the border
// through such pixels are transparent; already transparent pixels count as matching. With
// `removeSpecks`, islands of a few pixels left standing in the cleared area are cleared too.
QImage RemoveChromaKey(const QImage &image, const TChromaKey &key, bool removeSpecks = true);

// True for the formats whose pictures RemovePictureBackground takes: the raster formats
// that can be written again (GIF as PNG). Vector and icon formats are left alone.
bool CanRemovePictureBackground(const QByteArray &format);

// The whole step on a picture: scaled to MaxBackgroundRemovalWidth at most, key guessed and
// its tolerance raised to MinBackgroundTolerance, background removed, then encoded in the
// picture's own format (PictureWriteFormat) and decoded again into `result`, whose image
// therefore has the new natural size. False, with `result` untouched, for a format
// CanRemovePictureBackground refuses or a picture that does not encode.
bool RemovePictureBackground(const TPicture &picture, TPicture &result);
