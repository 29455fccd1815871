#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Picture files in and out: measured before they are decoded, decoded through Qt's image
// readers (whatever plugins are installed), and encoded again in their own format. Plain
// functions over QImage and QByteArray; nothing here shows a window.

// A picture larger than this on either side, or whose decoded pixels would take more than
// MaxPictureBytes, is refused before decoding: a small file can claim an enormous size.
inline constexpr int MaxPictureSide = 16384;
inline constexpr qint64 MaxPictureBytes = qint64(256) * 1024 * 1024;

enum class TPictureStatus {
    Ok,
    Unreadable,    // the file cannot be opened or read
    UnknownFormat, // no installed reader knows the data (WMF and EMF among them)
    TooLarge,      // above MaxPictureSide or MaxPictureBytes
    Corrupt,       // the reader knows the format but cannot decode the data
};

// A picture as documents keep it: the encoded bytes are what gets saved again, so a JPEG
// stays the JPEG it was; the image is their decoded first frame.
struct TPicture
{
    QByteArray Bytes;
    QByteArray Format; // Qt's lower-case format name: "png", "jpeg", "gif", "svg"...
    QImage Image;
};

// True when a picture of this size may be decoded (both limits above).
bool PictureSizeAllowed(QSize size);

// Reads only the header: the format and the size the data claims. An SVG measures at its own
// size. Ok, UnknownFormat or TooLarge; `size` stays invalid when the format does not say.
TPictureStatus MeasurePicture(const QByteArray &bytes, QByteArray &format, QSize &size);

// Measures, then decodes the first frame (GIF, ICO, TIFF pages), applying the orientation a
// JPEG records. `format` (when given) receives the detected format.
TPictureStatus DecodePicture(const QByteArray &bytes, QImage &image, QByteArray *format = nullptr);

// Reads and decodes a file, keeping its bytes. A file larger than MaxPictureBytes is not read.
TPictureStatus LoadPictureFile(const QString &fileName, TPicture &picture);

// The file patterns ("*.png", "*.jpg"...) of the formats the installed readers take, sorted.
QStringList PictureFilePatterns();

// A file-dialog filter line in the program's "Description (*.a;*.b)|*.a;*.b" form over
// PictureFilePatterns().
QString PictureFileFilter(const QString &description);

// The format a picture of `format` is written in: itself when a writer exists for it, else
// PNG. GIF has no writer and SVG is no raster format, so both become PNG.
QByteArray PictureWriteFormat(const QByteArray &format);

// The usual file extension of a format, without the dot ("jpg" for "jpeg").
QString PictureExtension(const QByteArray &format);

// Encodes in PictureWriteFormat(format); formats without transparency (JPEG, BMP, the PNM
// family) get the image drawn on white first. Empty on failure. `writtenFormat` (when given)
// receives the format actually written.
QByteArray EncodePicture(const QImage &image, const QByteArray &format,
                         QByteArray *writtenFormat = nullptr);

// The image drawn on white, opaque (RGB32). The insert dialog and the translator both show
// transparent parts this way.
QImage FlattenOnWhite(const QImage &image);

// The colour of one pixel drawn on a white background, each channel rounded to the nearest.
QRgb PixelOnWhite(QRgb pixel);
