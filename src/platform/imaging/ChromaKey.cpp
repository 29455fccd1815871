#include "platform/imaging/ChromaKey.h"

#include "platform/imaging/PictureFile.h"
#include "platform/imaging/internal/ImagingLog.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An island of opaque pixels this small, cut off from the picture by cleared background, is
// scanner dust or JPEG noise rather than part of the subject.
int SpeckSize(const QImage &image)
{
    return std::max(4, int(qint64(image.width()) * image.height() / 40000));
}

// The border's colours are grouped in bins of 8 levels a channel to find the common one.
constexpr int BinShift = 3;
// Border pixels farther than this from the key are the subject touching the border, not
// background, and are left out of the tolerance.
constexpr double NearKey = 0.25;

std::vector<QRgb> BorderPixels(const QImage &argb)
{
    std::vector<QRgb> pixels;
    const int width = argb.width();
    const int height = argb.height();
    for (int x = 0; x < width; ++x) {
        pixels.push_back(PixelOnWhite(argb.pixel(x, 0)));
        if (height > 1) {
            pixels.push_back(PixelOnWhite(argb.pixel(x, height - 1)));
        }
    }
    for (int y = 1; y < height - 1; ++y) {
        pixels.push_back(PixelOnWhite(argb.pixel(0, y)));
        if (width > 1) {
            pixels.push_back(PixelOnWhite(argb.pixel(width - 1, y)));
        }
    }
    return pixels;
}

} // namespace

double ColorDistance(QRgb a, QRgb b)
{
    const double red = qRed(a) - qRed(b);
    const double green = qGreen(a) - qGreen(b);
    const double blue = qBlue(a) - qBlue(b);
    return std::sqrt((red * red + green * green + blue * blue) / 3.0) / 255.0;
}

TChromaKey GuessChromaKey(const QImage &image)
{
    TChromaKey key;
    if (image.isNull()) {
        return key;
    }
    const std::vector<QRgb> border = BorderPixels(image.convertToFormat(QImage::Format_ARGB32));
    struct Bin
    {
        int Count = 0;
        qint64 Red = 0, Green = 0, Blue = 0;
    };
    QHash<int, Bin> bins;
    for (QRgb pixel : border) {
        const int index = (qRed(pixel) >> BinShift) << 10 | (qGreen(pixel) >> BinShift) << 5
                          | (qBlue(pixel) >> BinShift);
        Bin &bin = bins[index];
        ++bin.Count;
        bin.Red += qRed(pixel);
        bin.Green += qGreen(pixel);
        bin.Blue += qBlue(pixel);
    }
    const Bin *common = nullptr;
    for (const Bin &bin : std::as_const(bins)) {
        if (!common || bin.Count > common->Count) {
            common = &bin;
        }
    }
    key.Color = qRgb(int(common->Red / common->Count), int(common->Green / common->Count),
                     int(common->Blue / common->Count));
    // Twice the spread of the nearby border pixels around the key.
    double squares = 0;
    int near = 0;
    for (QRgb pixel : border) {
        const double distance = ColorDistance(pixel, key.Color);
        if (distance <= NearKey) {
            squares += distance * distance;
            ++near;
        }
    }
    key.Tolerance = near > 0 ? 2 * std::sqrt(squares / near) : 0;
    return key;
}

QImage RemoveChromaKey(const QImage &image, const TChromaKey &key, bool removeSpecks)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const int width = result.width();
    const int height = result.height();
    if (width == 0 || height == 0) {
        return result;
    }
    auto pixelAt = [&result, width](int index) -> QRgb & {
        return reinterpret_cast<QRgb *>(result.scanLine(index / width))[index % width];
    };
    auto matches = [&](int index) {
        const QRgb pixel = pixelAt(index);
        return qAlpha(pixel) == 0 || ColorDistance(PixelOnWhite(pixel), key.Color) <= key.Tolerance;
    };

    // Flood fill from every matching border pixel through matching neighbours (4-connected).
    std::vector<char> cleared(size_t(width) * height, 0);
    std::vector<int> pending;
    auto visit = [&](int index) {
        if (!cleared[index] && matches(index)) {
            cleared[index] = 1;
            pending.push_back(index);
        }
    };
    for (int x = 0; x < width; ++x) {
        visit(x);
        visit((height - 1) * width + x);
    }
    for (int y = 0; y < height; ++y) {
        visit(y * width);
        visit(y * width + width - 1);
    }
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        const int x = index % width;
        const int y = index / width;
        if (x > 0) {
            visit(index - 1);
        }
        if (x + 1 < width) {
            visit(index + 1);
        }
        if (y > 0) {
            visit(index - width);
        }
        if (y + 1 < height) {
            visit(index + width);
        }
    }

    if (removeSpecks) {
        // Opaque islands (8-connected) of at most SpeckSize pixels join the background.
        const int speck = SpeckSize(result);
        std::vector<char> seen(cleared);
        std::vector<int> island;
        for (int start = 0; start < width * height; ++start) {
            if (seen[start]) {
                continue;
            }
            island.clear();
            island.push_back(start);
            seen[start] = 1;
            for (size_t next = 0; next < island.size(); ++next) {
                const int x = island[next] % width;
                const int y = island[next] / width;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                            continue;
                        }
                        const int neighbour = ny * width + nx;
                        if (!seen[neighbour]) {
                            seen[neighbour] = 1;
                            island.push_back(neighbour);
                        }
                    }
                }
            }
            if (int(island.size()) <= speck) {
                for (int index : island) {
                    cleared[index] = 1;
                }
            }
        }
    }

    for (int index = 0; index < width * height; ++index) {
        if (cleared[index]) {
            pixelAt(index) = qRgba(0, 0, 0, 0);
        }
    }
    return result;
}

bool CanRemovePictureBackground(const QByteArray &format)
{
    static const QByteArray raster[] = {"jpeg", "jpg", "png", "bmp", "gif", "tiff", "tif", "webp"};
    return std::find(std::begin(raster), std::end(raster), format.toLower()) != std::end(raster);
}

bool RemovePictureBackground(const TPicture &picture, TPicture &result)
{
    if (picture.Image.isNull() || !CanRemovePictureBackground(picture.Format)) {
        return false;
    }
    QImage working = picture.Image;
    if (working.width() > MaxBackgroundRemovalWidth) {
        working = working.scaledToWidth(MaxBackgroundRemovalWidth, Qt::SmoothTransformation);
    }
    TChromaKey key = GuessChromaKey(working);
    key.Tolerance = std::max(key.Tolerance, MinBackgroundTolerance);
    const QImage removed = RemoveChromaKey(working, key);

    TPicture encoded;
    encoded.Bytes = EncodePicture(removed, picture.Format, &encoded.Format);
    if (encoded.Bytes.isEmpty()) {
        return false;
    }
    // Decoded again, so the image is what a later load of the saved bytes gives.
    if (DecodePicture(encoded.Bytes, encoded.Image) != TPictureStatus::Ok) {
        qCWarning(lcImaging) << "a picture encoded as" << encoded.Format << "did not decode";
        return false;
    }
    result = std::move(encoded);
    return true;
}
