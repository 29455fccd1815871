#include "editor/files/BrfFile.h"

#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const TBraillePaper Fallback{32, 28};

// `count` lines of `cells` characters, a form feed opening each line in `formFeedLines`
// (lines counted from 1).
QStringList Lines(int count, int cells, std::initializer_list<int> formFeedLines = {})
{
    QStringList lines;
    for (int n = 1; n <= count; ++n) {
        QString line(cells, u'A');
        if (std::find(formFeedLines.begin(), formFeedLines.end(), n) != formFeedLines.end()) {
            line.prepend(u'\f');
        }
        lines.append(line);
    }
    return lines;
}

struct TMeasureCase
{
    const char *name;
    QStringList lines;
    TBraillePaper expected;
};

class BrfMeasureTest : public testing::TestWithParam<TMeasureCase>
{
};

TEST_P(BrfMeasureTest, GivesCellsPerLineAndLinesPerPage)
{
    EXPECT_EQ(TBrfFile::Measure(GetParam().lines, Fallback), GetParam().expected);
}

QStringList WithLongLine(QStringList lines, int index, int cells)
{
    lines[index] = QString(cells, u'B');
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrfMeasureTest,
    testing::Values(
        TMeasureCase{
            "formFeedsAtLines26And51", WithLongLine(Lines(60, 30, {26, 51}), 40, 40), {40, 25}},
        TMeasureCase{"noFormFeed", Lines(10, 17), {17, 28}},
        TMeasureCase{"emptyFile", {}, Fallback},
        TMeasureCase{"emptyLinesOnly", {"", "", ""}, Fallback},
        // The page after the last form feed is open: its length is not known.
        TMeasureCase{"lastPageWithoutFormFeedNotCounted", Lines(70, 20, {11}), {20, 10}},
        TMeasureCase{"longestPageWins", Lines(40, 20, {6, 26, 30}), {20, 20}},
        TMeasureCase{"formFeedIsNoCell", Lines(30, 20, {1, 21}), {20, 20}},
        TMeasureCase{
            "lineWithFormFeedMeasured", Lines(20, 20) << "\f" + QString(35, u'B') << "x", {35, 20}},
        TMeasureCase{"onlyTheFirst100LinesMeasured",
                     WithLongLine(Lines(150, 20, {120}), 120, 50),
                     {20, 28}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrfFile, SplitsLinesAtEveryKindOfLineEnd)
{
    EXPECT_EQ(TBrfFile::SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(TBrfFile::SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_EQ(TBrfFile::SplitLines("\fa\n\fb"), (QStringList{"\fa", "\fb"}));
    EXPECT_EQ(TBrfFile::SplitLines(""), QStringList{});
}

QByteArray Utf16(const QString &text, bool bigEndian, bool mark)
{
    QByteArray bytes;
    if (mark) {
        bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    }
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

struct TSniffCase
{
    const char *name;
    QByteArray bytes;
    bool utf16;
    bool bigEndian;
};

class BrfSniffTest : public testing::TestWithParam<TSniffCase>
{
};

TEST_P(BrfSniffTest, TellsUtf16ByMarkOrByZeroBytes)
{
    bool bigEndian = !GetParam().bigEndian;
    EXPECT_EQ(TBrfFile::IsUTF16(GetParam().bytes, &bigEndian), GetParam().utf16);
    if (GetParam().utf16) {
        EXPECT_EQ(bigEndian, GetParam().bigEndian);
    }
}

QByteArray AsciiWithOneZero()
{
    QByteArray bytes(400, 'A');
    bytes[7] = '\0';
    return bytes;
}

// Zero bytes in 40 % of the odd places of the first 500 bytes, and none after them.
QByteArray ZerosAtOddPlaces(int zeros)
{
    QByteArray bytes(600, 'A');
    for (int k = 0; k < zeros; ++k) {
        bytes[1 + 2 * k] = '\0';
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, BrfSniffTest,
    testing::Values(
        TSniffCase{"littleEndianMark", Utf16(QString::fromUtf8("⠁⠃"), false, true), true, false},
        TSniffCase{"bigEndianMark", Utf16(QString::fromUtf8("⠁⠃"), true, true), true, true},
        TSniffCase{"asciiAsLittleEndian", Utf16("AB C", false, false), true, false},
        TSniffCase{"asciiAsBigEndian", Utf16("AB C", true, false), true, true},
        TSniffCase{"ansiWithOneZeroByte", AsciiWithOneZero(), false, false},
        TSniffCase{"ansi",
                   QByteArray("ABC\r\n\x0C"
                              "DEF\xE9"),
                   false, false},
        TSniffCase{"empty", QByteArray(), false, false},
        TSniffCase{"fortyPercent", ZerosAtOddPlaces(100), true, false},
        TSniffCase{"belowFortyPercent", ZerosAtOddPlaces(99), false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrfFile, DecodesUtf16AndWindows1252)
{
    bool unicode = false;
    EXPECT_EQ(TBrfFile::Decode(Utf16(QString::fromUtf8("⠁⠃\r\n⠉"), false, true), &unicode),
              QString::fromUtf8("⠁⠃\r\n⠉"));
    EXPECT_TRUE(unicode);
    EXPECT_EQ(TBrfFile::Decode(Utf16("AB", true, false), &unicode), QString("AB"));
    EXPECT_TRUE(unicode);
    EXPECT_EQ(TBrfFile::Decode(QByteArray("A\x80\xE9"), &unicode), QString::fromUtf8("A€é"));
    EXPECT_FALSE(unicode);
    EXPECT_EQ(TBrfFile::Decode(QByteArray("\xEF\xBB\xBF\xE2\xA0\x81"), &unicode),
              QString::fromUtf8("⠁"));
    EXPECT_TRUE(unicode);
}

TEST(BrfFile, LoadReportsAFileThatCannotBeRead)
{
    QTemporaryDir dir;
    TBrfFile file;
    EXPECT_FALSE(file.Load(dir.filePath("missing.brf")));
    EXPECT_TRUE(file.Error().contains("missing.brf")) << file.Error().toStdString();

    const QString fileName = dir.filePath("book.brf");
    QFile out(fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(AsciiWithOneZero());
    out.close();
    ASSERT_TRUE(file.Load(fileName));
    EXPECT_TRUE(file.Error().isEmpty());
    EXPECT_FALSE(file.Unicode());
    EXPECT_EQ(file.Text().size(), 400) << "one character per byte, the zero byte included";
}

} // namespace
