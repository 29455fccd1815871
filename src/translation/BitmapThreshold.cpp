#include "translation/BitmapThreshold.h"

#include "platform/imaging/PictureFile.h"

#include <algorithm>

int ColorLightness(QRgb color)
{
    const int r = qRed(color);
    const int g = qGreen(color);
    const int b = qBlue(color);
    const int largest = std::max({r, g, b});
    const int smallest = std::min({r, g, b});
    return ((largest + smallest) * 240 + 255) / 510;
}

void ThresholdBitmap(const QImage &source, QImage &target, quint8 threshold)
{
    const int width = source.width();
    const int height = source.height();
    QImage::Format format = target.format();
    if (format == QImage::Format_Invalid) {
        format = QImage::Format_RGB32;
    }
    if (width <= 0 || height <= 0) {
        target = QImage();
        return;
    }
    // Straight (not premultiplied) colour with alpha: every source format reads alike.
    const QImage pixels = source.convertToFormat(QImage::Format_ARGB32);
    const bool indexed = format == QImage::Format_Mono || format == QImage::Format_MonoLSB
                         || format == QImage::Format_Indexed8;
    QImage result(width, height, indexed ? format : QImage::Format_RGB32);
    if (indexed) {
        result.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    }
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        QRgb *out = indexed ? nullptr : reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool black = ColorLightness(PixelOnWhite(line[x])) < threshold;
            if (indexed) {
                result.setPixel(x, y, black ? 0 : 1);
            } else {
                out[x] = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            }
        }
    }
    if (!indexed && format != QImage::Format_RGB32) {
        // Pure black and white convert exactly into any other format.
        result = result.convertToFormat(format, Qt::ThresholdDither);
    }
    target = result;
}
