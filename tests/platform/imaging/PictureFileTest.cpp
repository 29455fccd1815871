#include "platform/imaging/PictureFile.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return buffer.data();
}

QImage Sample(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    return image;
}

// The headers of a 24-bit BMP claiming a size, with no pixels after them.
QByteArray BmpHeaderClaiming(qint32 width, qint32 height)
{
    QByteArray bytes(54, '\0');
    auto put16 = [&bytes](int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); };
    auto put32 = [&bytes](int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    return bytes;
}

QByteArray SvgOfSize(int width, int height)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                          "<rect width='%1' height='%2' fill='blue'/></svg>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

struct ReadCase
{
    const char *name;
    const char *writtenAs; // how the test writes the sample
    const char *detected;  // the format the reader reports
};

class PictureFormats : public testing::TestWithParam<ReadCase>
{
};

// TIFF and WebP come from the image-formats plugins the program depends on.
TEST_P(PictureFormats, DecodeWithTheirFormatAndSize)
{
    const ReadCase &c = GetParam();
    QImage image;
    QByteArray format;
    ASSERT_EQ(DecodePicture(Encoded(Sample(5, 3), c.writtenAs), image, &format),
              TPictureStatus::Ok);
    EXPECT_EQ(format, QByteArray(c.detected));
    EXPECT_EQ(image.size(), QSize(5, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, PictureFormats,
    testing::Values(ReadCase{"png", "png", "png"}, ReadCase{"jpeg", "jpg", "jpeg"},
                    ReadCase{"bmp", "bmp", "bmp"}, ReadCase{"ppm", "ppm", "ppm"},
                    ReadCase{"xpm", "xpm", "xpm"}, ReadCase{"ico", "ico", "ico"},
                    ReadCase{"tiff", "tiff", "tiff"}, ReadCase{"webp", "webp", "webp"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureFile, GifGivesItsFirstFrameAndIsWrittenAsPng)
{
    TPicture picture;
    ASSERT_EQ(LoadPictureFile(FixturePath("red-then-blue.gif"), picture), TPictureStatus::Ok);
    EXPECT_EQ(picture.Format, QByteArray("gif"));
    EXPECT_EQ(picture.Image.size(), QSize(6, 4));
    EXPECT_EQ(picture.Image.pixel(3, 2), qRgb(255, 0, 0));

    QFile file(FixturePath("red-then-blue.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.Bytes, file.readAll()) << "the file's own bytes are kept";

    QByteArray written;
    const QByteArray bytes = EncodePicture(picture.Image, picture.Format, &written);
    EXPECT_EQ(written, QByteArray("png"));
    QImage again;
    QByteArray detected;
    ASSERT_EQ(DecodePicture(bytes, again, &detected), TPictureStatus::Ok);
    EXPECT_EQ(detected, QByteArray("png"));
    EXPECT_EQ(again.pixel(3, 2), qRgb(255, 0, 0));
}

TEST(PictureFile, SvgRendersAtItsOwnSize)
{
    QImage image;
    QByteArray format;
    ASSERT_EQ(DecodePicture(SvgOfSize(40, 30), image, &format), TPictureStatus::Ok);
    EXPECT_EQ(format, QByteArray("svg"));
    EXPECT_EQ(image.size(), QSize(40, 30));
}

struct SizeCase
{
    const char *name;
    QSize size;
    bool allowed;
};

class PictureSizeLimit : public testing::TestWithParam<SizeCase>
{
};

TEST_P(PictureSizeLimit, SideAndMemory)
{
    EXPECT_EQ(PictureSizeAllowed(GetParam().size), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Limits, PictureSizeLimit,
                         testing::Values(SizeCase{"widestSide", {16384, 10}, true},
                                         SizeCase{"oneOverTheSide", {16385, 10}, false},
                                         SizeCase{"tallestSide", {10, 16384}, true},
                                         SizeCase{"exactly256MB", {8192, 8192}, true},
                                         SizeCase{"onePixelRowOver256MB", {8192, 8193}, false},
                                         SizeCase{"empty", {0, 5}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PictureFile, ClaimedSizeAboveTheLimitsIsRefusedBeforeDecoding)
{
    // A few dozen bytes that claim more than the limits: nothing is allocated for them.
    for (const QByteArray &bytes :
         {BmpHeaderClaiming(20000, 1), BmpHeaderClaiming(9000, 9000), SvgOfSize(16385, 10)}) {
        QByteArray format;
        QSize size;
        EXPECT_EQ(MeasurePicture(bytes, format, size), TPictureStatus::TooLarge) << format.data();
        QImage image;
        EXPECT_EQ(DecodePicture(bytes, image), TPictureStatus::TooLarge) << format.data();
        EXPECT_TRUE(image.isNull());
    }
}

TEST(PictureFile, FailuresAreToldApart)
{
    // A placeable metafile header: no reader takes WMF or EMF.
    const QByteArray wmf = QByteArray::fromHex("d7cdc69a0000000000000010001000000000000000");
    QImage image;
    EXPECT_EQ(DecodePicture(wmf, image), TPictureStatus::UnknownFormat);
    EXPECT_EQ(DecodePicture(QByteArray(), image), TPictureStatus::UnknownFormat);

    QByteArray damaged = Encoded(Sample(20, 20), "png");
    damaged.truncate(40);
    EXPECT_EQ(DecodePicture(damaged, image), TPictureStatus::Corrupt);

    TPicture picture;
    EXPECT_EQ(LoadPictureFile(QStringLiteral("/nonexistent/picture.png"), picture),
              TPictureStatus::Unreadable);
    EXPECT_TRUE(picture.Bytes.isEmpty());
}

TEST(PictureFile, FileKeepsItsBytesAndFormat)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("photo.jpg"));
    const QByteArray jpeg = Encoded(Sample(8, 6), "jpeg");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();

    TPicture picture;
    ASSERT_EQ(LoadPictureFile(fileName, picture), TPictureStatus::Ok);
    EXPECT_EQ(picture.Bytes, jpeg);
    EXPECT_EQ(picture.Format, QByteArray("jpeg"));
    EXPECT_EQ(picture.Image.size(), QSize(8, 6));
}

TEST(PictureFile, FilterListsWhatTheReadersTake)
{
    const QStringList patterns = PictureFilePatterns();
    for (const char *pattern :
         {"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif", "*.ico", "*.pbm", "*.pgm", "*.ppm", "*.xbm",
          "*.xpm", "*.svg", "*.tif", "*.tiff", "*.webp"}) {
        EXPECT_TRUE(patterns.contains(QString::fromLatin1(pattern))) << pattern;
    }
    EXPECT_FALSE(patterns.contains(QStringLiteral("*.wmf")));
    EXPECT_FALSE(patterns.contains(QStringLiteral("*.emf")));

    const QString filter = PictureFileFilter(QStringLiteral("Pictures"));
    const QString joined = patterns.join(QLatin1Char(';'));
    EXPECT_EQ(filter, QStringLiteral("Pictures (%1)|%1").arg(joined));
}

struct WriteCase
{
    const char *name;
    const char *format;
    const char *written;
    bool keepsTransparency;
};

class PictureEncoding : public testing::TestWithParam<WriteCase>
{
};

TEST_P(PictureEncoding, KeepsTheFormatWhereAWriterExists)
{
    const WriteCase &c = GetParam();
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(1, 1, qRgb(0, 0, 0));
    QByteArray written;
    const QByteArray bytes = EncodePicture(image, c.format, &written);
    EXPECT_EQ(written, QByteArray(c.written));

    QImage decoded;
    QByteArray detected;
    ASSERT_EQ(DecodePicture(bytes, decoded, &detected), TPictureStatus::Ok);
    EXPECT_EQ(detected, QByteArray(c.written));
    const QRgb corner = decoded.pixel(3, 3);
    if (c.keepsTransparency) {
        EXPECT_EQ(qAlpha(corner), 0);
    } else {
        // Drawn on white, not the black a transparent pixel holds.
        EXPECT_EQ(qAlpha(corner), 255);
        EXPECT_GE(qGray(corner), 250);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, PictureEncoding,
                         testing::Values(WriteCase{"png", "png", "png", true},
                                         WriteCase{"gifAsPng", "gif", "png", true},
                                         WriteCase{"svgAsPng", "svg", "png", true},
                                         WriteCase{"unknownAsPng", "wmf", "png", true},
                                         WriteCase{"jpegOnWhite", "jpeg", "jpeg", false},
                                         WriteCase{"bmpOnWhite", "bmp", "bmp", false},
                                         WriteCase{"webp", "webp", "webp", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
