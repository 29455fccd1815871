#include "platform/richview/formats/RVTextFile.h"

#include "ItemDump.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/formats/RVHtmlFile.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values) {
        bytes.append(char(v));
    }
    return bytes;
}

} // namespace

void PrintTo(const TRVTextFormat &format, std::ostream *out)
{
    *out << "{encoding " << int(format.Encoding) << (format.BigEndian ? ", big-endian" : "")
         << (format.ByteOrderMark ? ", mark" : "") << "}";
}

struct SniffCase
{
    const char *name;
    QByteArray bytes;
    TRVTextFormat format;
    friend void PrintTo(const SniffCase &c, std::ostream *os) { *os << c.name; }
};

class TextFileSniff : public testing::TestWithParam<SniffCase>
{
};

TEST_P(TextFileSniff, TellsTheEncodingWithoutLosingText)
{
    EXPECT_EQ(SniffTextEncoding(GetParam().bytes), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextFileSniff,
    testing::Values(
        SniffCase{"utf8WithMark", QByteArray("\xEF\xBB\xBF\xC3\xA9"), {rvteUTF8, false, true}},
        SniffCase{"utf8WithoutMark", QByteArray("caf\xC3\xA9"), {rvteUTF8, false, false}},
        SniffCase{"truncatedUtf8IsAnsi", QByteArray("caf\xC3"), {rvteAnsi, false, false}},
        SniffCase{"plainAsciiIsAnsi", QByteArray("plain"), {rvteAnsi, false, false}},
        SniffCase{"ansi", QByteArray("caf\xe9"), {rvteAnsi, false, false}},
        SniffCase{"windows1252", QByteArray("\x80 \xe9"), {rvteAnsi, false, false}},
        SniffCase{"littleEndianMark", Bytes({0xFF, 0xFE, 'a', 0}), {rvteUTF16, false, true}},
        SniffCase{"bigEndianMark", Bytes({0xFE, 0xFF, 0, 'a'}), {rvteUTF16, true, true}},
        SniffCase{"littleEndianWithoutMark", QByteArray("a\0b\0c\0", 6), {rvteUTF16, false, false}},
        SniffCase{"bigEndianWithoutMark", QByteArray("\0a\0b\0c", 6), {rvteUTF16, true, false}},
        // Cyrillic letters have no zero byte in UTF-16; the space between the words has.
        SniffCase{"cyrillicLittleEndianWithoutMark",
                  Bytes({0x14, 0x04, 0x30, 0x04, 0x20, 0x00, 0x34, 0x04, 0x30, 0x04}),
                  {rvteUTF16, false, false}},
        SniffCase{"markWithOddSizeAndNoZero", Bytes({0xFF, 0xFE, 'a'}), {rvteAnsi, false, false}},
        SniffCase{"zeroByteWithoutMark", QByteArray("ab\0c", 4), {rvteUTF16, true, false}},
        SniffCase{"zeroInFirstTwoBytesOnly", QByteArray("\0bcd", 4), {rvteAnsi, false, false}},
        SniffCase{"zeroBeyondTheFirst500",
                  QByteArray(600, 'a') + QByteArray(1, '\0'),
                  {rvteAnsi, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    QString text;
    TRVTextEncoding used;
    friend void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }
};

class TextFileDecode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(TextFileDecode, ByMarkAndTest)
{
    TRVTextEncoding used = rvteAuto;
    EXPECT_EQ(TRVTextFile::Decode(GetParam().bytes, rvteAuto, &used), GetParam().text);
    EXPECT_EQ(used, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextFileDecode,
    testing::Values(DecodeCase{"utf16le", Bytes({0xFF, 0xFE, 0x01, 0x28, 'b', 0}),
                               QString::fromUtf8("\u2801b"), rvteUTF16},
                    DecodeCase{"utf16be", Bytes({0xFE, 0xFF, 0x28, 0x01}),
                               QString::fromUtf8("\u2801"), rvteUTF16},
                    DecodeCase{"utf8WithMark", QByteArray("\xEF\xBB\xBF\xC3\xA9"),
                               QString::fromUtf8("\u00e9"), rvteUTF8},
                    DecodeCase{"ansiIsWindows1252", QByteArray("\x80 \xe9"),
                               QString::fromUtf8("\u20ac \u00e9"), rvteAnsi}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RVTextFile, CyrillicUtf16FileIsSavedBackUnchanged)
{
    QFile fixture(FixturePath(QStringLiteral("cyrillic-utf16.txt")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    QTemporaryDir dir;
    // The file as it is (little-endian with a mark), and in the other ways UTF-16 is written.
    const QString text = TRVTextFile::Decode(original, rvteAuto);
    for (const TRVTextFormat &format :
         {TRVTextFormat{rvteUTF16, false, true}, TRVTextFormat{rvteUTF16, false, false},
          TRVTextFormat{rvteUTF16, true, true}, TRVTextFormat{rvteUTF16, true, false}}) {
        SCOPED_TRACE(testing::PrintToString(format));
        QByteArray bytes = original;
        if (format != TRVTextFormat{rvteUTF16, false, true}) {
            QStringEncoder encoder(format.BigEndian ? QStringConverter::Utf16BE
                                                    : QStringConverter::Utf16LE,
                                   format.ByteOrderMark ? QStringConverter::Flag::WriteBom
                                                        : QStringConverter::Flag::Default);
            bytes = encoder.encode(text);
        }
        const QString path = WriteFile(dir, "cyrillic.txt", bytes);
        TRVDocument doc;
        TRVTextFile file;
        ASSERT_TRUE(file.Load(path, doc.Body(), 0, 0));
        EXPECT_EQ(file.Format(), format);
        ASSERT_TRUE(file.Save(path, doc.Body(), file.Format()));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), bytes);
    }
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Привет, мир!\r\nВторая")));
}

TEST(RVTextFile, LoadMakesOneParagraphPerLine)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "a.txt", "one\ttab\r\n\r\nthree\rfour\nfive\r\n");
    TRVDocument doc;
    TFontInfo font;
    font.FontName = "TVBraille 6 dots";
    const int styleNo = doc.Style().FindOrAddTextStyle(font);
    TRVTextFile file;
    ASSERT_TRUE(file.Load(path, doc.Body(), styleNo, 0));
    EXPECT_EQ(file.Encoding(), rvteAnsi);
    EXPECT_EQ(DumpItems(doc.Body()),
              (QStringList{"P  s1 p0 'one'", "-  s-12 p0 ts1", "-  s1 p0 'tab'", "P  s1 p0 ''",
                           "P  s1 p0 'three'", "P  s1 p0 'four'", "P  s1 p0 'five'"}));

    // A file that cannot be read leaves the list as it was.
    EXPECT_FALSE(file.Load(dir.filePath("missing.txt"), doc.Body(), 0, 0));
    EXPECT_EQ(file.ErrorCode(), rvfeCannotOpen);
    EXPECT_EQ(doc.Body().ItemCount(), 7);
}

TEST(RVTextFile, SaveWritesTheTextOfEveryItemKind)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TFontInfo bold;
    bold.Bold = true;
    body.AddText("a\tb", 0, 0);
    body.AddText("hidden", doc.Style().FindOrAddTextStyle(bold));
    ASSERT_TRUE(body.SetItemHidden(3, true));
    body.SetAddParagraphMode(false);
    body.AddText("line", 0, 0);
    body.SetAddParagraphMode(true);
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s.";
    list.Levels.append(level);
    TRVMarkerItemInfo marker;
    marker.ListNo = doc.Style().FindOrAddListStyle(list, "Numbering");
    body.AddItem(marker, 0);
    body.AddText("item", 0);
    TRVTable table = body.AddTable(1, 2);
    table.Cell(0, 1).Clear();
    table.Cell(0, 1).AddText("cell", 0, 0);
    TTVBPageNumberItemInfo number;
    number.NumberType = rvpntUpperRoman;
    body.AddItem(number, 0);

    EXPECT_EQ(TRVTextFile::PlainText(body), "a\tb\r\nline\r\n1. item\r\n\r\ncell\r\nI");

    QTemporaryDir dir;
    TRVTextFile file;
    for (TRVTextEncoding encoding : {rvteAnsi, rvteUTF8, rvteUTF16}) {
        const QString path = dir.filePath(QStringLiteral("out%1.txt").arg(int(encoding)));
        ASSERT_TRUE(file.Save(path, body, encoding));
        TRVDocument loaded;
        ASSERT_TRUE(file.Load(path, loaded.Body(), 0, 0));
        EXPECT_EQ(file.Encoding(), encoding == rvteUTF8 ? rvteUTF8 : encoding);
        EXPECT_EQ(TRVTextFile::PlainText(loaded.Body()),
                  "a\tb\r\nline\r\n1. item\r\n\r\ncell\r\nI");
    }
}

TEST(RVHtmlFile, SaveAndLoadKeepWhatHtmlCarries)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TFontInfo linkStyle;
    linkStyle.Underline = true;
    linkStyle.Jump = true;
    const int link = doc.Style().FindOrAddTextStyle(linkStyle);
    body.AddText("Go ", 0, 0);
    body.AddText("there", link);
    body.SetItemTag(1, "#target");
    body.AddText("target", 0, 0);
    body.SetItemCheckpoint(2, {"target", QString()});
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s.";
    list.Levels.append(level);
    TRVMarkerItemInfo marker;
    marker.ListNo = doc.Style().FindOrAddListStyle(list, "Numbering");
    body.AddItem(marker, 0);
    body.AddText("first", 0);
    body.AddItem(marker, 0);
    body.AddText("second", 0);
    body.AddItem(TRVBreakItemInfo(), 0);
    TRVGraphicItemInfo picture;
    picture.Image = QImage(5, 4, QImage::Format_RGB32);
    picture.Image.fill(Qt::blue);
    body.AddItem(picture, 0);
    TTVBMusicItemInfo music;
    music.Text = "Score";
    music.Hidden = true;
    body.AddItem(music);
    TRVTable table = body.AddTable(1, 2);
    table.Cell(0, 0).Clear();
    table.Cell(0, 0).AddText("c1", 0, 0);
    body.AddText("end", 0, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    TRVHtmlFile file;
    ASSERT_TRUE(file.Save(path, doc));
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    TRVData back = loaded.Body();
    QStringList kinds;
    for (int i = 0; i < back.ItemCount(); ++i) {
        kinds.append(QString::number(back.GetItemStyle(i) < 0 ? back.GetItemStyle(i) : 0) + ":"
                     + back.GetItemText(i));
    }
    EXPECT_EQ(kinds, (QStringList{"0:Go ", "0:there", "0:target", "-11:", "0:first",
                                  "-11:", "0:second", "-1:", "-3:", "-60:", "0:end"}));
    EXPECT_TRUE(loaded.Style().TextStyle(back.GetItemStyle(1)).Jump);
    EXPECT_EQ(back.GetItemTag(1), "#target");
    EXPECT_EQ(back.FindCheckpointByName("target"), 2);
    EXPECT_EQ(back.GetMarkerText(5), "2.");
    auto item = back.GetItem(8);
    EXPECT_EQ(static_cast<TRVGraphicItemInfo &>(*item).Image.size(), QSize(5, 4));
    EXPECT_EQ(back.GetTable(9).Cell(0, 0).GetItemText(0), "c1");

    EXPECT_FALSE(file.Load(dir.filePath("none.html"), loaded));
    EXPECT_EQ(file.ErrorCode(), rvfeCannotOpen);
}
