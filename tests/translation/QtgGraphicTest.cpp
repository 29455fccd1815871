#include "translation/QtgGraphic.h"

#include "common/QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Begin = QStringLiteral("\x1b"
                                     "1\r\n");
const QString End = QStringLiteral("\x1b]\r\n");

// A one-bit picture from rows of '#' (raised) and '.' (not raised).
QImage Picture(const QStringList &rows)
{
    QImage image(int(rows.value(0).size()), int(rows.size()), QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x) {
            if (rows.at(y).at(x) == '#') {
                image.setPixel(x, y, 0);
            }
        }
    }
    return image;
}

QStringList Rows(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            row += (image.pixel(x, y) & 0xFFFFFF) == 0 ? '#' : '.';
        }
        rows.append(row);
    }
    return rows;
}

// An irregular pattern of raised dots, 13 x 11.
QImage Pattern()
{
    QStringList rows;
    for (int y = 0; y < 11; ++y) {
        QString row;
        for (int x = 0; x < 13; ++x) {
            row += ((x * 7 + y * 3 + x * y) % 5 < 2) ? '#' : '.';
        }
        rows.append(row);
    }
    return Picture(rows);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(QtgGraphic, AllWhitePictureGivesAnEmptyLine)
{
    TQtgGraphic qtg;
    qtg.SetPicRes(2);
    EXPECT_EQ(qtg.BitmapToString(Picture({"....", "....", "....", "....", "....", "...."})),
              Begin + "\r\n" + End);
}

TEST(QtgGraphic, CellsReadDotsColumnByColumnAndTheMissingColumnIsNotRaised)
{
    TQtgGraphic qtg;
    qtg.SetPicRes(1);
    // Cell 1: dots 1-2-4-5-6 ('}' in QTG text); cell 2: dot 1 and the missing column.
    EXPECT_EQ(qtg.BitmapToString(Picture({"###", "##.", ".#."})), Begin + "}a\r\n" + End);
    // Trailing blank cells are dropped in Braille ASCII and kept in Unicode Braille.
    EXPECT_EQ(qtg.BitmapToString(Picture({"#...", "....", "...."})), Begin + "a\r\n" + End);
    qtg.SetUnicode(true);
    EXPECT_EQ(qtg.BitmapToString(Picture({"#...", "....", "...."})),
              Begin + QString::fromUtf8("⠁⠀\r\n") + End);
}

// Each dot is read at a quarter of the dot size into its block, so a dot picture gives the
// same text as the picture it was made from.
TEST(QtgGraphic, DotPictureGivesTheTextOfItsPicture)
{
    const QImage picture = Pattern();
    TQtgGraphic plain;
    plain.SetPicRes(1);
    for (const int res : {5, 6, 7, 9}) {
        TQtgGraphic qtg;
        qtg.SetPicRes(res);
        QImage dots = picture;
        qtg.ZoomIn(dots);
        EXPECT_EQ(qtg.BitmapToString(dots), plain.BitmapToString(picture)) << res;
    }
}

struct ZoomCase
{
    const char *name;
    int res;
    friend void PrintTo(const ZoomCase &c, std::ostream *os) { *os << c.name; }
};

class ZoomRoundTripTest : public testing::TestWithParam<ZoomCase>
{
};

TEST_P(ZoomRoundTripTest, ZoomOutUndoesZoomIn)
{
    TQtgGraphic qtg;
    qtg.SetPicRes(GetParam().res);
    const QImage picture = Pattern();
    QImage image = picture;
    qtg.ZoomIn(image);
    EXPECT_EQ(image.size(), picture.size() * GetParam().res);
    qtg.ZoomOut(image);
    EXPECT_EQ(Rows(image), Rows(picture));

    image = picture;
    qtg.ZoomIn(image);
    qtg.Zoom1X(image);
    EXPECT_EQ(Rows(image), Rows(picture));
}

// The dot's disc and the point read back both scale with the resolution, rounding down.
INSTANTIATE_TEST_SUITE_P(PicRes, ZoomRoundTripTest,
                         testing::Values(ZoomCase{"smallestThatZooms2", 2}, ZoomCase{"default5", 5},
                                         ZoomCase{"even6", 6}, ZoomCase{"odd7", 7},
                                         ZoomCase{"largeOdd9", 9}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(QtgGraphic, ZoomsLeaveThePictureAloneBelowTwo)
{
    const QImage picture = Pattern();
    for (const int res : {0, 1}) {
        TQtgGraphic qtg;
        qtg.SetPicRes(res);
        QImage image = picture;
        qtg.ZoomIn(image);
        qtg.ZoomOut(image);
        qtg.Zoom1X(image);
        EXPECT_EQ(Rows(image), Rows(picture)) << res;
    }
}

TEST(QtgGraphic, ZoomOutRoundsHalvesToEvenAndZoom1XDown)
{
    TQtgGraphic qtg;
    qtg.SetPicRes(10);
    for (const auto &[in, out, out1x] : {std::tuple{QSize(15, 25), QSize(2, 2), QSize(1, 2)},
                                         std::tuple{QSize(16, 34), QSize(2, 3), QSize(1, 3)}}) {
        QImage image(in, QImage::Format_Mono);
        image.fill(1);
        QImage copy = image;
        qtg.ZoomOut(image);
        qtg.Zoom1X(copy);
        EXPECT_EQ(image.size(), out);
        EXPECT_EQ(copy.size(), out1x);
    }
}

TEST(QtgGraphic, Zoom1XTakesDarkPixelsZoomOutOnlyBlackOnes)
{
    TQtgGraphic qtg;
    qtg.SetPicRes(4);
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 1, qRgb(80, 80, 80));    // dark: lightness 75
    image.setPixel(5, 1, qRgb(110, 110, 110)); // lightness 104: not dark
    QImage copy = image;
    qtg.Zoom1X(image);
    qtg.ZoomOut(copy);
    EXPECT_EQ(Rows(image), QStringList{"#."});
    EXPECT_EQ(Rows(copy), QStringList{".."});
}

TEST(QtgGraphic, QtgFileReadsIntoAPictureOfThreeRowsPerLine)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("in.qtg");
    // "A" reads as "a"; the empty line still takes its three rows; an unknown character is a
    // full cell.
    WriteFile(path, "\x1b"
                    "1\r\nA}\r\n\r\n\xA7\r\n\x1b]\r\n");
    TQtgGraphic qtg;
    QImage image;
    ASSERT_TRUE(qtg.QtgToBitmap(path, image)) << qtg.Error().toStdString();
    EXPECT_EQ(image.format(), QImage::Format_Mono);
    const QStringList blank(3, "....");
    EXPECT_EQ(Rows(image), QStringList({"#.##", "..##", "...#"}) + blank
                               + QStringList({"##..", "##..", "##.."}) + blank + blank);
}

TEST(QtgGraphic, FileRoundTripKeepsTheDots)
{
    QTemporaryDir tmp;
    const QString png = tmp.filePath("in.png");
    const QString qtgPath = tmp.filePath("out.qtg");
    const QImage picture = Pattern();
    ASSERT_TRUE(picture.save(png));

    TQtgGraphic qtg;
    qtg.SetPicRes(1);
    ASSERT_TRUE(qtg.BitmapToQtg(png, qtgPath)) << qtg.Error().toStdString();
    QFile written(qtgPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(written.readAll()), qtg.BitmapToString(picture));

    QImage back;
    ASSERT_TRUE(qtg.QtgToBitmap(qtgPath, back));
    // The picture comes back padded with white: two pixels per character of the longest
    // line, three rows per line, the two control lines included.
    EXPECT_EQ(back.size(), QSize(12, 3 * 6));
    QStringList expected = Rows(picture);
    for (QString &row : expected) {
        row = row.left(12);
    }
    while (expected.size() < back.height()) {
        expected.append(QString(12, '.'));
    }
    EXPECT_EQ(Rows(back), expected);

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    picture.save(&stream, "PNG");
    ASSERT_TRUE(qtg.BitmapToQtg(stream, tmp.filePath("stream.qtg")));
    QFile fromStream(tmp.filePath("stream.qtg"));
    ASSERT_TRUE(fromStream.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(fromStream.readAll()), qtg.BitmapToString(picture));
}

TEST(QtgGraphic, UnreadableFilesAreReported)
{
    QTemporaryDir tmp;
    TQtgGraphic qtg;
    QImage image;
    EXPECT_FALSE(qtg.QtgToBitmap(tmp.filePath("none.qtg"), image));
    EXPECT_NE(qtg.ErrorCode(), 0);
    EXPECT_TRUE(qtg.Error().contains("none.qtg"));

    // A graphic far wider or longer than any page is refused before a picture is made.
    for (const QByteArray &text :
         {QByteArray(1001, 'a'), QByteArray("a") + QByteArray(1100, '\n')}) {
        WriteFile(tmp.filePath("large.qtg"), text);
        image = QImage(1, 1, QImage::Format_Mono);
        EXPECT_FALSE(qtg.QtgToBitmap(tmp.filePath("large.qtg"), image));
        EXPECT_NE(qtg.ErrorCode(), 0);
        EXPECT_TRUE(qtg.Error().contains("large.qtg"));
        EXPECT_EQ(image.size(), QSize(1, 1));
    }

    WriteFile(tmp.filePath("bad.png"), "not a picture");
    EXPECT_FALSE(qtg.BitmapToQtg(tmp.filePath("bad.png"), tmp.filePath("out.qtg")));
    EXPECT_NE(qtg.ErrorCode(), 0);
    EXPECT_FALSE(QFile::exists(tmp.filePath("out.qtg")));
}

TEST(QtgGraphic, DotsToBrailleUsesBrailleAsciiOrUnicode)
{
    EXPECT_EQ(DotsToBraille("1-12-0", false), QString("ab "));
    EXPECT_EQ(DotsToBraille("1-12-0", true), QString::fromUtf8("⠁⠃⠀"));
    EXPECT_EQ(DotsToBraille("12456", false), QString("]"));
    EXPECT_EQ(DotsToBraille("21-7-1", false), QString("a")); // groups of no cell are skipped
    EXPECT_EQ(DotsToBraille("", true), QString());
}

TEST(QtgGraphic, BrailleToDotsGivesGroupsJoinedByDash)
{
    EXPECT_EQ(BrailleToDots(QString::fromUtf8("⠀⠿")), QString("0-123456"));
    EXPECT_EQ(BrailleToDots("ab ]"), QString("1-12-0-12456"));
    EXPECT_EQ(BrailleToDots("AB"), QString("1-12"));
    EXPECT_EQ(BrailleToDots(""), QString());
    for (int bits = 0; bits < 64; ++bits) {
        const QString cell{QChar(BrailleAsciiChars[bits])};
        EXPECT_EQ(DotsToBraille(BrailleToDots(cell), false), cell);
    }
}
