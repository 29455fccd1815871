#include "platform/math/MathCatalogue.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/math/MathEquation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const TMathCatalogue &Shipped()
{
    static const TMathCatalogue catalogue = [] {
        TMathCatalogue c;
        c.Load(ShippedDataPath(QStringLiteral("MathCatalogue.xml")));
        return c;
    }();
    return catalogue;
}

TEST(MathCatalogue, ShippedCatalogueHasItsSizesAndFixedEntries)
{
    const TMathCatalogue &c = Shipped();
    ASSERT_TRUE(c.Loaded()) << c.Error().toStdString();
    EXPECT_EQ(c.SymbolCount(), 526);
    EXPECT_EQ(c.CellCount(), 627);
    EXPECT_EQ(c.TemplateCount(), 242);
    EXPECT_EQ(QStringList({c.Symbol(1), c.Symbol(2), c.Symbol(3)}),
              QStringList({"\\pm", "\\infty", "="}));
    EXPECT_EQ(QStringList({c.Symbol(524), c.Symbol(525), c.Symbol(526)}),
              QStringList({"\\hash", "\\mathratio", "\\Proportion"}));
    EXPECT_EQ(c.Template(0), "\\frac{*a}{b}");
    EXPECT_EQ(c.Template(150), "\\overparen{ *a }");
    EXPECT_EQ(c.Template(151), "\\underparen{ *a }");
    EXPECT_EQ(c.Template(237), "\\color{#ffa500} *%orange");
    int bracketed = 0;
    for (int i = 0; i < c.TemplateCount(); ++i) {
        bracketed += c.Template(i).contains("\\matrix[..]{") ? 1 : 0;
    }
    EXPECT_EQ(bracketed, 12);

    // Every symbol shows somewhere; some show in two groups.
    QSet<int> shown;
    for (int cell = 0; cell < c.CellCount(); ++cell) {
        shown.insert(c.CellSymbol(cell));
    }
    EXPECT_EQ(shown.size(), 526);
    EXPECT_FALSE(shown.contains(0));
}

TEST(MathCatalogue, SectionsAndGroupsCoverTheirSamplesInOrder)
{
    const TMathCatalogue &c = Shipped();
    ASSERT_TRUE(c.Loaded());
    ASSERT_EQ(c.Sections().size(), 13);
    EXPECT_TRUE(c.Sections().at(0).Symbols);
    EXPECT_EQ(c.Sections().at(0).Groups.size(), 10);
    // The ranges of the symbol groups tile the cells, those of the others the templates.
    int nextCell = 0;
    int nextTemplate = 0;
    int groups = 0;
    for (const TMathSampleSection &section : c.Sections()) {
        for (const TMathSampleGroup &group : section.Groups) {
            ++groups;
            for (const TMathSampleRange &range : group.Ranges) {
                int &next = section.Symbols ? nextCell : nextTemplate;
                EXPECT_EQ(range.First, next) << group.Id.toStdString();
                next = range.Last + 1;
            }
        }
    }
    EXPECT_EQ(groups, 26);
    EXPECT_EQ(nextCell, 627);
    EXPECT_EQ(nextTemplate, 242);
    const TMathSampleGroup &greek = c.Sections().at(0).Groups.at(1);
    EXPECT_EQ(greek.Ranges, QList<TMathSampleRange>({{71, 100}, {101, 124}}));
    EXPECT_EQ(c.Sample(true, 101), "\\Alpha");

    ASSERT_EQ(c.EditorSymbolSections().size(), 8);
    ASSERT_EQ(c.EditorStructureSections().size(), 11);
    int symbolGroups = 0;
    for (const TMathEditorSection &section : c.EditorSymbolSections()) {
        symbolGroups += int(section.Groups.size());
    }
    EXPECT_EQ(symbolGroups, 15);
}

TEST(MathCatalogue, NamesFollowTheNumberingAndAreInTheLanguageFile)
{
    EXPECT_EQ(TMathCatalogue::SymbolKey(1), "tvam_math_1");
    EXPECT_EQ(TMathCatalogue::TemplateKey(0), "tvam_math_527");
    EXPECT_EQ(TMathCatalogue::TemplateKey(149), "tvam_math_676");
    EXPECT_EQ(TMathCatalogue::TemplateKey(150), "tvam_math_767");
    EXPECT_EQ(TMathCatalogue::TemplateKey(151), "tvam_math_768");
    EXPECT_EQ(TMathCatalogue::TemplateKey(152), "tvam_math_677");
    EXPECT_EQ(TMathCatalogue::TemplateKey(241), "tvam_math_766");

    QFile file(ShippedDataPath(QStringLiteral("Lang/TVB.English")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    for (const QByteArray &line : file.readAll().split('\n')) {
        keys.insert(QString::fromUtf8(line.left(line.indexOf('='))));
    }
    const TMathCatalogue &c = Shipped();
    ASSERT_TRUE(c.Loaded());
    QSet<QString> names;
    for (int id = 0; id < c.SearchCount(); ++id) {
        names.insert(c.SearchNameKey(id));
    }
    EXPECT_EQ(names.size(), 768); // every key once
    for (const QString &key : names) {
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    }
    for (const TMathSampleSection &section : c.Sections()) {
        EXPECT_TRUE(keys.contains(section.NameKey())) << section.NameKey().toStdString();
        for (const TMathSampleGroup &group : section.Groups) {
            EXPECT_TRUE(keys.contains(group.NameKey())) << group.NameKey().toStdString();
        }
    }
    for (const auto *list : {&c.EditorSymbolSections(), &c.EditorStructureSections()}) {
        for (const TMathEditorSection &section : *list) {
            EXPECT_TRUE(keys.contains(section.NameKey())) << section.NameKey().toStdString();
            for (int g = 0; g < section.Groups.size(); ++g) {
                EXPECT_TRUE(keys.contains(section.GroupNameKey(g)))
                    << section.GroupNameKey(g).toStdString();
            }
        }
    }
}

TEST(MathCatalogue, SearchIdsGiveSymbolsThenTemplates)
{
    const TMathCatalogue &c = Shipped();
    ASSERT_TRUE(c.Loaded());
    EXPECT_EQ(c.SearchSample(0), "\\pm");
    EXPECT_EQ(c.SearchSample(525), "\\Proportion");
    EXPECT_EQ(c.SearchSample(526), "\\frac{*a}{b}");
    EXPECT_EQ(c.SearchNameKey(526), "tvam_math_527");
    EXPECT_EQ(c.SearchSample(767), c.Template(241));
}

TEST(MathCatalogue, EverySampleReadsThroughTheMathService)
{
    SKIP_WITHOUT_NODE();
    TScopedMathService service;
    const TMathCatalogue &c = Shipped();
    ASSERT_TRUE(c.Loaded());
    TMathEquation equation;
    for (int id = 0; id < c.SearchCount(); ++id) {
        const QString latex = SampleLatex(c.SearchSample(id), false);
        EXPECT_TRUE(equation.IsCorrectLatex(latex)) << id << ": " << latex.toStdString();
    }
}

TEST(MathCatalogue, DamagedFileLeavesAnEmptyCatalogue)
{
    QTemporaryDir dir;
    const QList<QPair<const char *, QByteArray>> files{
        {"not XML", "<MathCatalogue><Symbols>"},
        {"gap in the numbering", "<MathCatalogue><Symbols><Symbol n=\"2\">x</Symbol></Symbols>"
                                 "<Templates><Template n=\"0\">y</Template></Templates>"
                                 "</MathCatalogue>"},
        {"range past the templates",
         "<MathCatalogue><Symbols><Symbol n=\"1\">x</Symbol></Symbols>"
         "<Templates><Template n=\"0\">y</Template></Templates><Sections><Section id=\"A\">"
         "<Group id=\"G\"><Range first=\"0\" last=\"3\"/></Group></Section></Sections>"
         "</MathCatalogue>"},
    };
    for (const auto &[what, bytes] : files) {
        QFile file(dir.filePath("c.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TMathCatalogue catalogue;
        EXPECT_FALSE(catalogue.Load(file.fileName())) << what;
        EXPECT_FALSE(catalogue.Loaded()) << what;
        EXPECT_FALSE(catalogue.Error().isEmpty()) << what;
        EXPECT_EQ(catalogue.SymbolCount(), 0) << what;
    }
    TMathCatalogue missing;
    EXPECT_FALSE(missing.Load(dir.filePath("none.xml")));
}

struct SampleTextCase
{
    const char *name;
    QString sample;
    bool keepStar;
    bool translate; // colour words given by a translator
    QString expected;
};

class SampleLatexTest : public testing::TestWithParam<SampleTextCase>
{
};

TEST_P(SampleLatexTest, MarksAreRemovedAndColourWordsTranslated)
{
    const SampleTextCase &c = GetParam();
    const TColourWordFunction german
        = [](const QString &word) { return word == "red" ? QStringLiteral("rot") : word; };
    EXPECT_EQ(SampleLatex(c.sample, c.keepStar, c.translate ? german : TColourWordFunction()),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleLatexTest,
    testing::Values(SampleTextCase{"starRemoved", "\\frac{*a}{b}", false, false, "\\frac{a}{b}"},
                    SampleTextCase{"starKept", "\\frac{*a}{b}", true, false, "\\frac{*a}{b}"},
                    SampleTextCase{"colourWordKept", "\\color{red} *%red", false, false,
                                   "\\color{red} red"},
                    SampleTextCase{"colourWordTranslated", "\\color{red} *%red", true, true,
                                   "\\color{red} *rot"},
                    SampleTextCase{"unknownColourWordStays", "\\color{#ffa500} *%orange", false,
                                   true, "\\color{#ffa500} orange"},
                    SampleTextCase{"percentSignIsNoMark", "\\%", false, true, "\\%"}),
    [](const auto &info) { return std::string(info.param.name); });

struct InsertionCase
{
    const char *name;
    QString sample;
    TSampleInsertion expected;
};

class SampleInsertionTest : public testing::TestWithParam<InsertionCase>
{
};

TEST_P(SampleInsertionTest, TheWordAfterTheStarIsSelected)
{
    const TSampleInsertion got = SampleInsertion(GetParam().sample);
    EXPECT_EQ(got.Text, GetParam().expected.Text);
    EXPECT_EQ(got.SelStart, GetParam().expected.SelStart);
    EXPECT_EQ(got.SelLength, GetParam().expected.SelLength);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleInsertionTest,
    testing::Values(InsertionCase{"fraction", "\\frac{*a}{b}", {"\\frac{a}{b}", 6, 1}},
                    InsertionCase{"upToABlank", "\\sum_{*k=1} a", {"\\sum_{k=1} a", 6, 3}},
                    InsertionCase{"upToAScript", "*a_{b}", {"a_{b}", 0, 1}},
                    InsertionCase{"toTheEnd", "\\color{red} *red", {"\\color{red} red", 12, 3}},
                    InsertionCase{"noStar", "\\pm", {"\\pm", -1, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
