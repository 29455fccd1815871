#include "editor/embossing/EmbosserModel.h"

#include "common/QtPrinters.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int ESC = 0x1B;
constexpr int FF = 0x0C;
constexpr int CR = 0x0D;
constexpr int LF = 0x0A;
constexpr int SUB = 0x1A;
constexpr int NUL = 0x00;

// One piece of an expected byte string: a single byte value or ASCII text.
struct Piece
{
    Piece(int byte)
        : bytes(1, char(byte))
    {}
    Piece(const char *text)
        : bytes(text)
    {}
    QByteArray bytes;
};

QByteArray Seq(std::initializer_list<Piece> pieces)
{
    QByteArray result;
    for (const Piece &piece : pieces) {
        result += piece.bytes;
    }
    return result;
}

// Compares byte strings and names the first offset where they differ.
testing::AssertionResult SameBytes(const QByteArray &actual, const QByteArray &expected)
{
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    qsizetype offset = 0;
    while (offset < actual.size() && offset < expected.size()
           && actual.at(offset) == expected.at(offset)) {
        ++offset;
    }
    return testing::AssertionFailure() << "first difference at offset " << offset << " (actual "
                                       << actual.size() << " bytes, expected " << expected.size()
                                       << ")\n  actual:   " << actual.toHex(' ').toStdString()
                                       << "\n  expected: " << expected.toHex(' ').toStdString();
}

// The job values the embossing run copies into a model.
struct Job
{
    int maxCpl = 0;
    int cpl = 0;
    int lpp = 0;
    int leftMargin = 0;
    int topMargin = 0;
    bool doubleSide = false;
    bool ink = false;
    bool inkDoubleHeight = false;
    float pageWidth = 0;
    float pageHeight = 0;
};

std::unique_ptr<TEmbosserModel> MakeModel(const char *className, const Job &job)
{
    auto model = CreateEmbosserModel(QLatin1String(className));
    if (!model) {
        return model;
    }
    model->SetMaxCPL(job.maxCpl);
    model->SetCPL(job.cpl);
    model->SetLPP(job.lpp);
    model->SetLeftMargin(job.leftMargin);
    model->SetTopMargin(job.topMargin);
    model->SetDoubleSide(job.doubleSide);
    model->SetInkPrinting(job.ink);
    model->SetInkDoubleHeight(job.inkDoubleHeight);
    model->SetPageWidth(job.pageWidth);
    model->SetPageHeight(job.pageHeight);
    return model;
}

using PieceOf = std::function<QByteArray(TEmbosserModel &)>;

PieceOf StartDoc()
{
    return [](TEmbosserModel &m) { return m.StartDoc(); };
}
PieceOf StartPage(int lines)
{
    return [lines](TEmbosserModel &m) { return m.StartPage(lines); };
}
PieceOf Line(const char *text, int page)
{
    return [text, page](TEmbosserModel &m) { return m.PrintLine(QLatin1String(text), page); };
}
PieceOf EndPage()
{
    return [](TEmbosserModel &m) { return m.EndPage(); };
}
PieceOf EndDoc()
{
    return [](TEmbosserModel &m) { return m.EndDoc(); };
}
PieceOf GraphicOn()
{
    return [](TEmbosserModel &m) {
        m.StartDoc();
        return m.GraphicOn();
    };
}
PieceOf GraphicOff()
{
    return [](TEmbosserModel &m) {
        m.StartDoc();
        return m.GraphicOff();
    };
}
PieceOf ResolutionFor(int graphicRes)
{
    return [graphicRes](TEmbosserModel &m) {
        m.SetGraphicRes(graphicRes);
        return m.Resolution();
    };
}

struct ByteCase
{
    const char *name;
    const char *className;
    Job job;
    PieceOf piece;
    QByteArray expected;
};

void PrintTo(const ByteCase &c, std::ostream *os)
{
    *os << c.name;
}

class EmbosserModelBytes : public testing::TestWithParam<ByteCase>
{
};

TEST_P(EmbosserModelBytes, GiveTheFamilysExactBytes)
{
    const ByteCase &c = GetParam();
    auto model = MakeModel(c.className, c.job);
    ASSERT_TRUE(model);
    EXPECT_TRUE(SameBytes(c.piece(*model), c.expected));
}

// One row per piece; the expected bytes are laid out as the family documents them.
// clang-format off
const Job genericJob{.maxCpl = 34, .cpl = 30, .leftMargin = 2, .topMargin = 1, .doubleSide = true};
const Job nipponJob{.maxCpl = 34, .lpp = 25, .leftMargin = 1, .topMargin = 2, .pageWidth = 8.5f,
                    .pageHeight = 11};

INSTANTIATE_TEST_SUITE_P(
    Models, EmbosserModelBytes,
    testing::Values(
        // TGeneric: plain text; on the back of a double-sided sheet the block moves to the
        // opposite edge.
        ByteCase{"genericStartDocIsEmpty", "TGeneric", genericJob, StartDoc(), {}},
        ByteCase{"genericStartPageGivesTopMargin", "TGeneric", {.topMargin = 3}, StartPage(25),
                 Seq({CR, LF, CR, LF, CR, LF})},
        ByteCase{"genericFrontPageUsesLeftMargin", "TGeneric", genericJob, Line("ab", 1),
                 Seq({"  ab", CR, LF})},
        ByteCase{"genericBackPageNarrowPaper", "TGeneric", genericJob, Line("ab", 2),
                 Seq({"  ab", CR, LF})},
        ByteCase{"genericBackPageWidePaper", "TGeneric",
                 {.maxCpl = 40, .cpl = 30, .leftMargin = 2, .doubleSide = true}, Line("ab", 2),
                 Seq({"        ab", CR, LF})},
        ByteCase{"genericBackPageNoRoomLeft", "TGeneric",
                 {.maxCpl = 31, .cpl = 30, .leftMargin = 2, .doubleSide = true}, Line("ab", 2),
                 Seq({"ab", CR, LF})},
        ByteCase{"genericSingleSidedEvenPage", "TGeneric",
                 {.maxCpl = 40, .cpl = 30, .leftMargin = 2}, Line("ab", 2),
                 Seq({"  ab", CR, LF})},
        ByteCase{"genericEndPage", "TGeneric", genericJob, EndPage(), Seq({FF})},
        ByteCase{"genericEndDoc", "TGeneric", genericJob, EndDoc(), Seq({FF})},
        ByteCase{"genericNoGraphicCodes", "TGeneric", genericJob, GraphicOn(), {}},

        // TBraillo: settings in the document start, the page length in half inches.
        ByteCase{"braillo", "TBraillo", {.cpl = 5, .doubleSide = true, .pageHeight = 11},
                 StartDoc(),
                 Seq({ESC, "M00", ESC, "J0", ESC, "S1", ESC, "H0", ESC, "C1", ESC, "B05", ESC,
                      "A22"})},
        ByteCase{"brailloThreeDigitCells", "TBraillo", {.cpl = 100, .pageHeight = 11},
                 StartDoc(),
                 Seq({ESC, "M00", ESC, "J0", ESC, "S1", ESC, "H0", ESC, "C0", ESC, "B100", ESC,
                      "A22"})},
        ByteCase{"brailloHalfRoundsToEvenDown", "TBraillo", {.cpl = 40, .pageHeight = 5.25f},
                 StartDoc(),
                 Seq({ESC, "M00", ESC, "J0", ESC, "S1", ESC, "H0", ESC, "C0", ESC, "B40", ESC,
                      "A10"})},
        ByteCase{"brailloHalfRoundsToEvenUp", "TBraillo", {.cpl = 40, .pageHeight = 5.75f},
                 StartDoc(),
                 Seq({ESC, "M00", ESC, "J0", ESC, "S1", ESC, "H0", ESC, "C0", ESC, "B40", ESC,
                      "A12"})},
        ByteCase{"brailloLineAndPages", "TBraillo", {.topMargin = 1}, Line("ab", 2),
                 Seq({"ab", CR, LF})},
        ByteCase{"brailloEndDoc", "TBraillo", {}, EndDoc(), Seq({FF})},

        // TIndexBraille: one settings command; the embosser applies the top margin.
        ByteCase{"indexSingleSided", "TIndexBraille", {.cpl = 33, .lpp = 29}, StartDoc(),
                 Seq({ESC, "DBT0,LS50,CH33,BI0,LP29,TM0,DP1;"})},
        ByteCase{"indexDoubleSided", "TIndexBraille",
                 {.cpl = 30, .lpp = 25, .leftMargin = 2, .topMargin = 1, .doubleSide = true},
                 StartDoc(), Seq({ESC, "DBT0,LS50,CH30,BI2,LP25,TM1,DP2;"})},
        ByteCase{"indexStartPageIsEmpty", "TIndexBraille", {.topMargin = 3}, StartPage(25), {}},
        ByteCase{"indexLine", "TIndexBraille", {.leftMargin = 2}, Line("ab", 1),
                 Seq({"ab", CR, LF})},
        ByteCase{"indexEndPage", "TIndexBraille", {}, EndPage(), Seq({FF})},
        ByteCase{"indexEndDoc", "TIndexBraille", {}, EndDoc(), Seq({FF, SUB})},
        ByteCase{"indexGraphicOn", "TIndexBraille", {}, GraphicOn(), Seq({ESC, "1"})},
        ByteCase{"indexGraphicOff", "TIndexBraille", {}, GraphicOff(), Seq({ESC, "]"})},
        ByteCase{"indexResolution16mm", "TIndexBraille", {}, ResolutionFor(0),
                 Seq({ESC, "DGD2;"})},
        ByteCase{"indexResolution20mm", "TIndexBraille", {}, ResolutionFor(1),
                 Seq({ESC, "DGD0;"})},
        ByteCase{"indexResolution25mm", "TIndexBraille", {}, ResolutionFor(2),
                 Seq({ESC, "DGD1;"})},

        // TNipponTelesoft: every piece is a record.
        ByteCase{"nipponStartDoc", "TNipponTelesoft", nipponJob, StartDoc(),
                 Seq({1, 24, NUL, ESC, ESC, "C", 34, ESC, ESC, "H", 85, ESC, ESC, "V", 110, ESC,
                      ESC, "I", 4, ESC, ESC, "B", 2, ESC, ESC, "M", 0})},
        ByteCase{"nipponStartDocDoubleSided", "TNipponTelesoft",
                 {.maxCpl = 34, .doubleSide = true, .pageWidth = 8.25f, .pageHeight = 11.7f},
                 StartDoc(),
                 // 82.5 tenths of an inch round to the even 82
                 Seq({1, 24, NUL, ESC, ESC, "C", 34, ESC, ESC, "H", 82, ESC, ESC, "V", 117, ESC,
                      ESC, "I", 4, ESC, ESC, "B", 2, ESC, ESC, "M", 4})},
        ByteCase{"nipponStartDocInk", "TNipponTelesoft",
                 {.maxCpl = 34, .ink = true, .pageWidth = 8.5f, .pageHeight = 11}, StartDoc(),
                 Seq({1, 24, NUL, ESC, ESC, "C", 34, ESC, ESC, "H", 85, ESC, ESC, "V", 110, ESC,
                      ESC, "I", 0, ESC, ESC, "B", 2, ESC, ESC, "M", 2})},
        ByteCase{"nipponStartDocInkDoubleHeight", "TNipponTelesoft",
                 {.maxCpl = 34, .doubleSide = true, .ink = true, .inkDoubleHeight = true,
                  .pageWidth = 8.5f, .pageHeight = 11},
                 StartDoc(),
                 Seq({1, 27, NUL, ESC, ESC, "C", 34, ESC, ESC, "H", 85, ESC, ESC, "V", 110, ESC,
                      ESC, "I", 0, ESC, ESC, "B", 2, ESC, ESC, "M", 5, ESC, ESC, "D"})},
        ByteCase{"nipponOversizeValuesHeldAt255", "TNipponTelesoft",
                 {.maxCpl = 300, .pageWidth = 30, .pageHeight = 11}, StartDoc(),
                 Seq({1, 24, NUL, ESC, ESC, "C", 255, ESC, ESC, "H", 255, ESC, ESC, "V", 110,
                      ESC, ESC, "I", 4, ESC, ESC, "B", 2, ESC, ESC, "M", 0})},
        ByteCase{"nipponStartGraphicDoc", "TNipponTelesoft", nipponJob,
                 [](TEmbosserModel &m) { return m.StartGraphicDoc(); },
                 Seq({1, 3, NUL, ESC, ESC, "G"})},
        ByteCase{"nipponStartPageWithTopMargin", "TNipponTelesoft", nipponJob, StartPage(25),
                 Seq({2, 1, 27, 2, CR, LF, 2, CR, LF})},
        ByteCase{"nipponStartInkPage", "TNipponTelesoft", {.lpp = 25, .topMargin = 1},
                 [](TEmbosserModel &m) { return m.StartInkPage(); },
                 Seq({2, NUL, 25, 2, NUL, CR, LF})},
        ByteCase{"nipponStartInkPageDoubleHeight", "TNipponTelesoft",
                 {.lpp = 25, .inkDoubleHeight = true},
                 [](TEmbosserModel &m) { return m.StartInkPage(); }, Seq({2, NUL, 50})},
        ByteCase{"nipponStartGraphicPage", "TNipponTelesoft", nipponJob,
                 [](TEmbosserModel &m) { return m.StartGraphicPage(10); }, Seq({2, 2, 10})},
        ByteCase{"nipponLine", "TNipponTelesoft", nipponJob, Line("ab", 1),
                 Seq({5, " ab", CR, LF})},
        ByteCase{"nipponEmptyLine", "TNipponTelesoft", {}, Line("", 1), Seq({2, CR, LF})},
        ByteCase{"nipponEndPage", "TNipponTelesoft", nipponJob, EndPage(), Seq({FF})},
        ByteCase{"nipponEndDoc", "TNipponTelesoft", nipponJob, EndDoc(), Seq({3})},
        ByteCase{"nipponGraphicLine", "TNipponTelesoft", {},
                 [](TEmbosserModel &m) {
                     return m.PrintGraphicLine(QString("1") + QString(14, '0') + "1"
                                               + QString(48, '0'));
                 },
                 Seq({8, 0x80, 0x01, NUL, NUL, NUL, NUL, NUL, NUL})},
        ByteCase{"nipponShortGraphicLineFillsWithZeros", "TNipponTelesoft", {},
                 [](TEmbosserModel &m) { return m.PrintGraphicLine("11111111" "0101"); },
                 Seq({8, 0xFF, 0x50, NUL, NUL, NUL, NUL, NUL, NUL})},
        ByteCase{"nipponNoGraphicCodes", "TNipponTelesoft", nipponJob, GraphicOff(), {}},

        // TViewplus: settings as byte(64 + value).
        ByteCase{"viewplus", "TViewplus",
                 {.cpl = 32, .lpp = 25, .leftMargin = 1, .pageWidth = 11.5f, .pageHeight = 11},
                 StartDoc(),
                 Seq({ESC, "@", ESC, "G@", ESC, "F@", ESC, "AA", ESC, "R", 97, ESC, "Q", 89, ESC,
                      "I", 64, ESC, "S", 87, ESC, "T", 86, ESC, "L", 65})},
        ByteCase{"viewplusDoubleSidedWithTopMargin", "TViewplus",
                 {.cpl = 40, .lpp = 25, .topMargin = 2, .doubleSide = true, .pageWidth = 8.5f,
                  .pageHeight = 11},
                 StartDoc(),
                 Seq({ESC, "@", ESC, "G@", ESC, "F@", ESC, "AA", ESC, "R", 104, ESC, "Q", 91,
                      ESC, "I", 65, ESC, "S", 81, ESC, "T", 86, ESC, "L", 64})},
        ByteCase{"viewplusGraphicOn", "TViewplus", {}, GraphicOn(), Seq({ESC, "GA"})},
        ByteCase{"viewplusGraphicOff", "TViewplus", {}, GraphicOff(), Seq({ESC, "G@"})},
        ByteCase{"viewplusStartPage", "TViewplus", {.topMargin = 1}, StartPage(25),
                 Seq({CR, LF})},
        ByteCase{"viewplusEndDoc", "TViewplus", {}, EndDoc(), Seq({FF})},

        // TEnablingTechnology: nothing at the start, graphics codes of its own.
        ByteCase{"enablingStartDocIsEmpty", "TEnablingTechnology", {}, StartDoc(), {}},
        ByteCase{"enablingGraphicOn", "TEnablingTechnology", {}, GraphicOn(), Seq({ESC, "1"})},
        ByteCase{"enablingGraphicOff", "TEnablingTechnology", {}, GraphicOff(), Seq({ESC, "]"})},
        ByteCase{"enablingLine", "TEnablingTechnology", {.leftMargin = 3}, Line("ab", 1),
                 Seq({"ab", CR, LF})},
        ByteCase{"enablingEndPage", "TEnablingTechnology", {}, EndPage(), Seq({FF})}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

} // namespace

TEST(EmbosserModel, ClassNumbersNameTheSixRegisteredClasses)
{
    const char *const names[] = {"TGeneric",        "TBraillo",  "TIndexBraille",
                                 "TNipponTelesoft", "TViewplus", "TEnablingTechnology"};
    for (int id = 0; id < 6; ++id) {
        EXPECT_EQ(EmbosserModelClassName(id), QString(names[id]));
        auto model = CreateEmbosserModel(EmbosserModelClassName(id));
        ASSERT_TRUE(model) << names[id];
        EXPECT_EQ(model->CPL(), 0);
        EXPECT_FALSE(model->DoubleSide());
        EXPECT_TRUE(model->InkFontName().isEmpty());
        EXPECT_TRUE(model->Supported().IsEmpty());
    }
    EXPECT_NE(dynamic_cast<TNipponTelesoft *>(CreateEmbosserModel("TNipponTelesoft").get()),
              nullptr);
    EXPECT_TRUE(EmbosserModelClassName(6).isEmpty());
    EXPECT_TRUE(EmbosserModelClassName(-1).isEmpty());
    EXPECT_FALSE(CreateEmbosserModel("TUnknown"));
    EXPECT_FALSE(CreateEmbosserModel("tgeneric"));
    EXPECT_FALSE(CreateEmbosserModel(""));
}

TEST(EmbosserModel, FeatureNamesAreExact)
{
    EXPECT_EQ(PrinterFeatureFromName("DoubleSide"), pfDoubleSide);
    EXPECT_EQ(PrinterFeatureFromName("InkPrinting"), pfInkPrinting);
    EXPECT_EQ(PrinterFeatureFromName("GraphicRes"), pfGraphicRes);
    EXPECT_EQ(PrinterFeatureFromName("doubleside"), pfNone);
    EXPECT_EQ(PrinterFeatureFromName("Duplex"), pfNone);
    EXPECT_EQ(PrinterFeatureFromName(""), pfNone);
}

TEST(EmbosserModel, OnlyIndexBrailleSelectsADotDistance)
{
    auto index = CreateEmbosserModel("TIndexBraille");
    index->SetGraphicRes(1);
    index->SetGraphicRes(2); // a later picture's own resolution replaces the first
    EXPECT_EQ(index->GraphicRes(), 2);
    EXPECT_TRUE(SameBytes(index->Resolution(), Seq({ESC, "DGD1;"})));
    index->SetGraphicRes(7); // no such dot distance: nothing to select
    EXPECT_TRUE(index->Resolution().isEmpty());

    for (const char *name :
         {"TGeneric", "TBraillo", "TNipponTelesoft", "TViewplus", "TEnablingTechnology"}) {
        auto model = CreateEmbosserModel(name);
        model->SetGraphicRes(1);
        EXPECT_EQ(model->GraphicRes(), 1) << name;
        EXPECT_TRUE(model->Resolution().isEmpty()) << name;
    }
}

TEST(EmbosserModel, FamiliesWithoutInkOrGraphicsPagesGiveNothingForThem)
{
    for (const char *name :
         {"TGeneric", "TBraillo", "TIndexBraille", "TViewplus", "TEnablingTechnology"}) {
        auto model = MakeModel(name, {.lpp = 25, .ink = true});
        EXPECT_TRUE(model->StartInkPage().isEmpty()) << name;
        EXPECT_TRUE(model->PrintInkLine("ab").isEmpty()) << name;
        EXPECT_TRUE(model->StartGraphicDoc().isEmpty()) << name;
        EXPECT_TRUE(model->StartGraphicPage(3).isEmpty()) << name;
        EXPECT_TRUE(model->PrintGraphicLine(QString(64, '1')).isEmpty()) << name;
    }
}

TEST(EmbosserModel, CharactersBeyondOneByteAreSentAsQuestionMarks)
{
    auto model = CreateEmbosserModel("TGeneric");
    EXPECT_TRUE(SameBytes(model->PrintLine(QString::fromUtf8("a\u2801\u00E9"), 1),
                          Seq({"a?", 0xE9, CR, LF})));
}

TEST(EmbosserModel, NipponLineRecordNeverOverstatesItsLength)
{
    auto model = MakeModel("TNipponTelesoft", {.leftMargin = 4});
    const QByteArray record = model->PrintLine(QString(300, 'a'), 1);
    ASSERT_EQ(record.size(), 256);
    EXPECT_EQ(quint8(record.at(0)), 255);
}

// ---- ink lines of TNipponTelesoft ----

namespace {

struct InkBlockInfo
{
    int length = -1; // the two-byte length prefix
    QByteArray rows; // the row bytes without the closing CR LF
    bool endsWithCrLf = false;
};

// Splits rendered ink bytes into their length-prefixed blocks.
std::vector<InkBlockInfo> InkBlocks(const QByteArray &bytes)
{
    std::vector<InkBlockInfo> blocks;
    qsizetype at = 0;
    while (at + 2 <= bytes.size()) {
        InkBlockInfo block;
        block.length = quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8);
        const QByteArray body = bytes.mid(at + 2, block.length);
        block.endsWithCrLf = body.endsWith("\r\n");
        block.rows = body.left(body.size() - 2);
        blocks.push_back(block);
        at += 2 + block.length;
    }
    EXPECT_EQ(at, bytes.size()) << "trailing bytes after the last block";
    return blocks;
}

bool AnyBitSet(const QByteArray &bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c != 0; });
}

std::unique_ptr<TEmbosserModel> InkModel(bool brailleWidth, bool doubleWidth, bool doubleHeight)
{
    auto model = MakeModel("TNipponTelesoft", {.ink = true, .inkDoubleHeight = doubleHeight});
    model->SetInkFontName("DejaVu Sans");
    model->SetInkBrailleWidth(brailleWidth);
    model->SetInkDoubleWidth(doubleWidth);
    return model;
}

} // namespace

TEST(EmbosserModel, InkLinesAreLeftOutWithoutInkPrinting)
{
    auto model = MakeModel("TNipponTelesoft", {});
    EXPECT_TRUE(model->PrintInkLine("ab").isEmpty());
}

TEST(EmbosserModel, EmptyInkLineIsAnEmptyBlockPerBand)
{
    EXPECT_TRUE(SameBytes(InkModel(false, false, false)->PrintInkLine(""), Seq({2, NUL, CR, LF})));
    EXPECT_TRUE(SameBytes(InkModel(false, false, true)->PrintInkLine(""),
                          Seq({2, NUL, CR, LF, 2, NUL, CR, LF})));
}

TEST(EmbosserModel, BrailleWidthInkTakesOneCellPerCharacter)
{
    // 2 characters x 39.6165 pixels = 79 rows of three bytes.
    const auto blocks = InkBlocks(InkModel(true, false, true)->PrintInkLine("ab"));
    ASSERT_EQ(blocks.size(), 2u);
    for (const InkBlockInfo &block : blocks) {
        EXPECT_EQ(block.length, 79 * 3 + 2);
        EXPECT_TRUE(block.endsWithCrLf);
    }
    EXPECT_TRUE(AnyBitSet(blocks[0].rows) || AnyBitSet(blocks[1].rows));
}

TEST(EmbosserModel, DoubleWidthInkTakesTwiceTheRows)
{
    const auto single = InkBlocks(InkModel(false, false, false)->PrintInkLine("Hello"));
    const auto twice = InkBlocks(InkModel(false, true, false)->PrintInkLine("Hello"));
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(twice.size(), 1u);
    ASSERT_GT(single[0].rows.size(), 0);
    EXPECT_EQ(single[0].rows.size() % 3, 0);
    EXPECT_EQ(twice[0].rows.size(), 2 * single[0].rows.size());
    EXPECT_TRUE(AnyBitSet(single[0].rows));
}

TEST(EmbosserModel, LongInkLineKeepsItsFirst1280Columns)
{
    // 40 cells would take 1585 rows; only the first 1280, from the start of the text, are
    // sent. The ink of the one letter at the start must be among them.
    const QString line = QString("M") + QString(39, ' ');
    const auto blocks = InkBlocks(InkModel(true, false, false)->PrintInkLine(line));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].length, 1280 * 3 + 2);
    EXPECT_TRUE(AnyBitSet(blocks[0].rows.left(3 * 60)));
    EXPECT_FALSE(AnyBitSet(blocks[0].rows.mid(3 * 200)));
}
