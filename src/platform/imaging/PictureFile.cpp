#include "platform/imaging/PictureFile.h"

#include "platform/imaging/internal/ImagingLog.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int JpegQuality = 90;

// Formats whose files hold no transparency: what would be transparent is written as white.
bool IsOpaqueFormat(const QByteArray &format)
{
    static const QByteArray opaque[] = {"jpeg", "jpg", "bmp", "ppm", "pgm", "pbm", "xbm", "wbmp"};
    return std::find(std::begin(opaque), std::end(opaque), format) != std::end(opaque);
}

} // namespace

bool PictureSizeAllowed(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0) {
        return false;
    }
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide) {
        return false;
    }
    // Four bytes a pixel once decoded.
    return qint64(size.width()) * size.height() * 4 <= MaxPictureBytes;
}

TPictureStatus MeasurePicture(const QByteArray &bytes, QByteArray &format, QSize &size)
{
    format.clear();
    size = QSize();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead()) {
        return TPictureStatus::UnknownFormat;
    }
    format = reader.format().toLower();
    size = reader.size();
    if (size.isValid() && !PictureSizeAllowed(size)) {
        qCInfo(lcImaging) << "refused a" << format << "picture of" << size;
        return TPictureStatus::TooLarge;
    }
    return TPictureStatus::Ok;
}

TPictureStatus DecodePicture(const QByteArray &bytes, QImage &image, QByteArray *format)
{
    image = QImage();
    QByteArray detected;
    QSize size;
    const TPictureStatus measured = MeasurePicture(bytes, detected, size);
    if (format) {
        *format = detected;
    }
    if (measured != TPictureStatus::Ok) {
        return measured;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, detected);
    reader.setAutoTransform(true);
    // Qt's own allocation limit stops a reader that could not tell the size beforehand.
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        qCInfo(lcImaging) << "could not decode a" << detected << "picture:" << reader.errorString();
        return TPictureStatus::Corrupt;
    }
    if (!PictureSizeAllowed(decoded.size())) {
        return TPictureStatus::TooLarge;
    }
    image = std::move(decoded);
    return TPictureStatus::Ok;
}

TPictureStatus LoadPictureFile(const QString &fileName, TPicture &picture)
{
    picture = TPicture();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcImaging) << "cannot open" << fileName << file.errorString();
        return TPictureStatus::Unreadable;
    }
    if (file.size() > MaxPictureBytes) {
        return TPictureStatus::TooLarge;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return TPictureStatus::Unreadable;
    }
    QImage image;
    QByteArray format;
    const TPictureStatus status = DecodePicture(bytes, image, &format);
    if (status != TPictureStatus::Ok) {
        return status;
    }
    picture.Bytes = std::move(bytes);
    picture.Format = format;
    picture.Image = std::move(image);
    return TPictureStatus::Ok;
}

QStringList PictureFilePatterns()
{
    QStringList patterns;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    }
    patterns.sort();
    patterns.removeDuplicates();
    return patterns;
}

QString PictureFileFilter(const QString &description)
{
    const QString patterns = PictureFilePatterns().join(QLatin1Char(';'));
    return QStringLiteral("%1 (%2)|%2").arg(description, patterns);
}

QByteArray PictureWriteFormat(const QByteArray &format)
{
    const QByteArray lower = format.toLower();
    if (lower.isEmpty() || lower == "gif" || lower == "svg" || lower == "svgz") {
        return QByteArrayLiteral("png");
    }
    return QImageWriter::supportedImageFormats().contains(lower) ? lower : QByteArrayLiteral("png");
}

QString PictureExtension(const QByteArray &format)
{
    const QByteArray lower = format.toLower();
    if (lower == "jpeg") {
        return QStringLiteral("jpg");
    }
    if (lower == "tiff") {
        return QStringLiteral("tif");
    }
    return QString::fromLatin1(lower);
}

QByteArray EncodePicture(const QImage &image, const QByteArray &format, QByteArray *writtenFormat)
{
    const QByteArray target = PictureWriteFormat(format);
    if (writtenFormat) {
        *writtenFormat = target;
    }
    if (image.isNull()) {
        return {};
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, target);
    if (target == "jpeg" || target == "jpg") {
        writer.setQuality(JpegQuality);
    }
    const bool written = writer.write(
        IsOpaqueFormat(target) && image.hasAlphaChannel() ? FlattenOnWhite(image) : image);
    if (!written) {
        qCWarning(lcImaging) << "could not encode a picture as" << target << writer.errorString();
        return {};
    }
    return buffer.data();
}

QImage FlattenOnWhite(const QImage &image)
{
    if (image.isNull()) {
        return {};
    }
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

QRgb PixelOnWhite(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    if (alpha == 255) {
        return pixel;
    }
    const auto blend
        = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}
