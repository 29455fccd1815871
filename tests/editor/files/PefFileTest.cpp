#include "editor/files/PefFile.h"

#include "common/PefCheck.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares byte for byte and names the first offset that differs.
testing::AssertionResult SameBytes(const QByteArray &actual, const QByteArray &expected)
{
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual.at(i) != expected.at(i)) {
            return testing::AssertionFailure()
                   << "first difference at offset " << i << ": got \""
                   << actual.mid(i, 40).toStdString() << "\", expected \""
                   << expected.mid(i, 40).toStdString() << '"';
        }
    }
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure() << "sizes differ from offset " << common << ": "
                                           << actual.size() << " against " << expected.size();
    }
    return testing::AssertionSuccess();
}

TPEFDocInfo InfoWithPaper(int cpl, int lpp)
{
    TPEFDocInfo info;
    info.SetPaperSize({cpl, lpp});
    return info;
}

TEST(PefFile, FiveRowsOnPagesOfTwoMatchTheReference)
{
    TPefFile pef;
    pef.SetToday(QDate(2025, 3, 3));
    TPEFDocInfo info = InfoWithPaper(40, 2);
    pef.FillDefaults(info);
    const QStringList rows{QString::fromUtf8("⠁⠃⠉"), QString::fromUtf8("\f⠙⠑⠋"),
                           QString::fromUtf8("  ⠛⠓"), QStringLiteral("  "),
                           QString::fromUtf8("⠊⠚  ")};
    QTemporaryDir dir;
    const QString fileName = dir.filePath("out.pef");
    ASSERT_TRUE(pef.Save(fileName, info, rows)) << pef.Error().toStdString();
    const QByteArray written = ReadAll(fileName);
    EXPECT_TRUE(SameBytes(written, ReadAll(FixturePath("pef/five-rows-ref.pef"))));
    EXPECT_TRUE(IsValidPef(written));
}

TEST(PefFile, EmptyFieldsTakeTheirDefaultsAndFilledOnesStay)
{
    TPefFile pef;
    pef.SetToday(QDate(2025, 3, 3));
    TPEFDocInfo info;
    info.SetAuthor("A. Writer");
    pef.FillDefaults(info);
    EXPECT_EQ(info.ModifiedDate(), "2025-03-03");
    EXPECT_EQ(info.Title(), "PEF doc exported by Tavren Braille");
    EXPECT_EQ(info.Author(), "A. Writer");
    EXPECT_EQ(info.Language(), "en-us");
    EXPECT_FALSE(info.Comments().contains("@")) << "no mail address";
    EXPECT_FALSE(info.Comments().contains("http")) << "no web address";
    EXPECT_TRUE(info.Identifier().isEmpty()) << "PEF neither writes nor reads these";
    EXPECT_TRUE(info.Format().isEmpty());
}

struct TRowCase
{
    const char *name;
    QString text;
    QString cells; // empty: written as <row/>
};

class PefRowTest : public testing::TestWithParam<TRowCase>
{
};

TEST_P(PefRowTest, HoldsOnlyBrailleCells)
{
    EXPECT_EQ(TPefFile().RowCells(GetParam().text), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PefRowTest,
    testing::Values(
        TRowCase{"cellsAsTheyAre", QString::fromUtf8("⠁⠿⣿"), QString::fromUtf8("⠁⠿⣿")},
        TRowCase{"leadingFormFeedDropped", QString::fromUtf8("\f⠁⠃⠉"), QString::fromUtf8("⠁⠃⠉")},
        TRowCase{"onlyTheFirstFormFeed", QString::fromUtf8("\f\f⠁"), QString::fromUtf8("⠀⠁")},
        TRowCase{"leadingBlanksBecomeCells", QString::fromUtf8("  ⠁⠃⠉"),
                 QString::fromUtf8("⠀⠀⠁⠃⠉")},
        TRowCase{"trailingBlanksBecomeCells", QString::fromUtf8("⠁\t "), QString::fromUtf8("⠁⠀⠀")},
        TRowCase{"blanksInsideBecomeCells", QString::fromUtf8("⠁ ⠃"), QString::fromUtf8("⠁⠀⠃")},
        TRowCase{"blanksOnly", QStringLiteral(" \t\f "), QString()},
        TRowCase{"emptyRow", QString(), QString()},
        TRowCase{"emptyCellsAreNoBlanks", QString::fromUtf8("⠀⠀"), QString::fromUtf8("⠀⠀")},
        // Characters XML forbids, and anything else that is no cell, stay one empty cell each.
        TRowCase{"foreignCharacters", QString::fromUtf8("⠁a\uFFFE\xF0\x9F\x98\x80⠃"),
                 QString::fromUtf8("⠁⠀⠀⠀⠃")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PefFile, ConverterTurnsTheRowIntoCellsAfterTheFormFeedIsDropped)
{
    TPefFile pef;
    QStringList seen;
    pef.SetCellConverter([&seen](const QString &text) {
        seen.append(text);
        QString cells;
        for (const QChar c : text) {
            cells += c == u' ' ? QChar(0x2800) : QChar(0x2801);
        }
        return cells;
    });
    EXPECT_EQ(pef.RowCells(QStringLiteral("\f A\tB")), QString::fromUtf8("⠀⠁⠀⠁"));
    EXPECT_EQ(pef.RowCells(QStringLiteral("   ")), QString());
    EXPECT_EQ(seen, QStringList{" A B"}) << "a blank row is not converted";
}

TEST(PefFile, MetadataIsEscapedAndReadsBack)
{
    TPefFile pef;
    pef.SetToday(QDate(2025, 3, 3));
    TPEFDocInfo info = InfoWithPaper(32, 28);
    info.SetTitle("Salt & Pepper <2>");
    info.SetComments(QStringLiteral("first line\nsecond\x01line"));
    pef.FillDefaults(info);
    const QByteArray bytes = pef.Build(info, {QString::fromUtf8("⠁")});
    ASSERT_TRUE(IsValidPef(bytes));
    EXPECT_TRUE(bytes.contains("<dc:title>Salt &amp; Pepper &lt;2&gt;</dc:title>"));
    EXPECT_TRUE(bytes.contains("first line\r\nsecondline")) << "CR LF lines, no control character";

    TPEFDocInfo read;
    QStringList rows;
    ASSERT_TRUE(pef.Parse(bytes, "mem.pef", read, rows)) << pef.Error().toStdString();
    EXPECT_EQ(read.Title(), "Salt & Pepper <2>");
    EXPECT_EQ(read.Comments(), "first line secondline");
    EXPECT_EQ(read.ModifiedDate(), "2025-03-03");
    EXPECT_EQ(read.Publisher(), info.Publisher());
    EXPECT_EQ(read.PaperSize(), (TBraillePaper{32, 28}));
    EXPECT_TRUE(read.Identifier().isEmpty());
    EXPECT_EQ(rows, QStringList{QString::fromUtf8("⠁")});
}

TEST(PefFile, NoRowsStillGivesAPageWithARow)
{
    TPefFile pef;
    const QByteArray bytes = pef.Build(InfoWithPaper(40, 25), {});
    EXPECT_TRUE(IsValidPef(bytes));
    EXPECT_TRUE(bytes.contains("<page>\r\n          <row/>\r\n        </page>"));
}

TEST(PefFile, PaperWithoutLinesOrCellsIsRefusedAndNothingWritten)
{
    QTemporaryDir dir;
    for (const TBraillePaper paper : {TBraillePaper{40, 0}, TBraillePaper{0, 25}}) {
        TPefFile pef;
        const QString fileName = dir.filePath("refused.pef");
        EXPECT_FALSE(pef.Save(fileName, InfoWithPaper(paper.cpl, paper.lpp), {"x"}));
        EXPECT_FALSE(pef.Error().isEmpty());
        EXPECT_FALSE(QFile::exists(fileName));
    }
}

TEST(PefFile, UnwritableFileIsReported)
{
    TPefFile pef;
    EXPECT_FALSE(pef.Save("/nonexistent-folder/out.pef", InfoWithPaper(40, 25), {}));
    EXPECT_TRUE(pef.Error().contains("/nonexistent-folder/out.pef"));
}

// A file of another embosser-format writer: two volumes, rows over several pages, empty
// rows both ways, blank runs, entities, a repeated element and elements we do not keep.
const char ForeignPef[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<pef version="2008-1" xmlns="http://www.daisy.org/ns/2008/pef">
  <head>
    <meta xmlns:dc="http://purl.org/dc/elements/1.1/">
      <dc:title>First</dc:title>
      <dc:title>  Second
         &amp; last  </dc:title>
      <dc:format>application/x-pef+xml</dc:format>
      <dc:identifier>some-book</dc:identifier>
      <dc:Creator>wrong case</dc:Creator>
      <dc:language>de</dc:language>
    </meta>
  </head>
  <body>
    <volume cols="30" rows="20" rowgap="0" duplex="false">
      <section><page><row>⠁⠂</row><row/></page></section>
    </volume>
    <volume cols="40" rows="25" rowgap="0" duplex="true">
      <section>
        <page><row>
          ⠃⠀⠃
        </row><row></row></page>
        <page><row>⠉<!-- note -->⠉</row></page>
      </section>
    </volume>
  </body>
</pef>
)";

TEST(PefFile, ReadsRowsPaperAndMetadataOfAnyWellFormedPef)
{
    TPefFile pef;
    TPEFDocInfo info;
    info.SetAuthor("kept");
    info.SetFormat("kept too");
    QStringList rows;
    ASSERT_TRUE(pef.Parse(ForeignPef, "foreign.pef", info, rows)) << pef.Error().toStdString();
    EXPECT_EQ(info.PaperSize(), (TBraillePaper{40, 25})) << "the last volume's";
    EXPECT_EQ(rows, (QStringList{QString::fromUtf8("⠁⠂"), QString(), QString::fromUtf8("⠃⠀⠃"),
                                 QString(), QString::fromUtf8("⠉⠉")}));
    EXPECT_EQ(info.Title(), "Second & last");
    EXPECT_EQ(info.Author(), "kept") << "element names are compared exactly";
    EXPECT_EQ(info.Language(), "de");
    EXPECT_EQ(info.Format(), "kept too");
    EXPECT_TRUE(info.Identifier().isEmpty());
}

struct TDamagedCase
{
    const char *name;
    const char *xml;
    const char *errorPart; // found in Error()
};

class PefDamagedTest : public testing::TestWithParam<TDamagedCase>
{
};

TEST_P(PefDamagedTest, LeavesInfoAndRowsAsTheyWereAndNamesTheLine)
{
    TPefFile pef;
    TPEFDocInfo info;
    info.SetTitle("before");
    info.SetPaperSize({33, 22});
    const TPEFDocInfo before = info;
    QStringList rows{"old"};
    EXPECT_FALSE(pef.Parse(GetParam().xml, "bad.pef", info, rows));
    EXPECT_EQ(info, before);
    EXPECT_EQ(rows, QStringList{"old"});
    EXPECT_TRUE(pef.Error().contains("bad.pef")) << pef.Error().toStdString();
    EXPECT_TRUE(pef.Error().contains(GetParam().errorPart)) << pef.Error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, PefDamagedTest,
    testing::Values(
        TDamagedCase{"unclosedRow",
                     "<pef>\n<head/>\n<body><volume cols=\"40\" rows=\"25\">\n<section><page>\n"
                     "<row>\xE2\xA0\x81</page>\n</section></volume></body></pef>",
                     "line 5"},
        TDamagedCase{"colsNotANumber",
                     "<pef>\n<body>\n<volume cols=\"forty\" rows=\"25\"><section><page>"
                     "<row/></page></section></volume></body></pef>",
                     "line 3"},
        TDamagedCase{"rowsMissing",
                     "<pef><body><volume cols=\"40\" rows=\"25\"/>\n\n<volume cols=\"40\">"
                     "</volume></body></pef>",
                     "line 3"},
        TDamagedCase{"zeroRows", "<pef><body><volume cols=\"40\" rows=\"0\"/></body></pef>",
                     "line 1"},
        TDamagedCase{"noVolume", "<pef><body/></pef>", "volume"},
        TDamagedCase{"notAPef", "<html><body><volume cols=\"1\" rows=\"1\"/></body></html>", "PEF"},
        TDamagedCase{"empty", "", "line 1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PefFile, ElementsNestedAMillionDeepAreReadWithoutExhaustingTheStack)
{
    constexpr int Depth = 1000000;
    QByteArray xml = "<pef><body><volume cols=\"40\" rows=\"25\">";
    xml += QByteArray("<x>").repeated(Depth) + "<row>" + QByteArray("<y>").repeated(Depth);
    xml += "\xE2\xA0\x81";
    xml += QByteArray("</y>").repeated(Depth) + "</row>" + QByteArray("</x>").repeated(Depth);
    xml += "<dc:title>" + QByteArray("<z>").repeated(Depth) + "T"
           + QByteArray("</z>").repeated(Depth) + "</dc:title></volume></body></pef>";
    TPefFile pef;
    TPEFDocInfo info;
    QStringList rows;
    ASSERT_TRUE(pef.Parse(xml, "deep.pef", info, rows)) << pef.Error().toStdString();
    EXPECT_EQ(rows, QStringList{QString::fromUtf8("\u2801")});
    EXPECT_EQ(info.PaperSize(), (TBraillePaper{40, 25}));
    EXPECT_EQ(info.Title(), "T");
}

TEST(PefFile, FilesAboveTheCapAreRefusedUnread)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("huge.pef");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(TPefFile::MaxFileSize + 1)); // sparse: no disk is used
    file.close();
    TPefFile pef;
    TPEFDocInfo info;
    QStringList rows;
    EXPECT_FALSE(pef.Load(fileName, info, rows));
    EXPECT_TRUE(pef.Error().contains("256")) << pef.Error().toStdString();
    EXPECT_FALSE(pef.Load(dir.filePath("missing.pef"), info, rows));
    EXPECT_TRUE(pef.Error().contains("missing.pef"));
}

TEST(PefFile, NormalizesTextLikeTheXmlScanner)
{
    EXPECT_EQ(NormalizePefText(" \t\r\n a  \n\t b \r\n"), "a b");
    EXPECT_EQ(NormalizePefText(QString::fromUtf8("⠀ ⠀")), QString::fromUtf8("⠀ ⠀"));
    EXPECT_EQ(NormalizePefText("   "), "");
}

} // namespace
