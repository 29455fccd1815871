#include "app/edit/EquationConversion.h"

#include "app/window/TVBActions.h"
#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct ScanCase
{
    const char *name;
    QList<TEquationTextItem> items; // last item first
    QList<TEquationRun> expected;
};

class EquationScan : public testing::TestWithParam<ScanCase>
{
};

TEST_P(EquationScan, FindsTheRunsFromTheEndBack)
{
    const ScanCase &c = GetParam();
    const QList<TEquationRun> runs = FindEquationRuns(c.items);
    ASSERT_EQ(runs.size(), c.expected.size());
    for (int i = 0; i < runs.size(); ++i) {
        const TEquationRun &r = runs.at(i);
        const TEquationRun &e = c.expected.at(i);
        EXPECT_EQ(r.Source, e.Source) << i;
        EXPECT_EQ(QList<int>({r.StartItem, r.StartOffset, r.EndItem, r.EndOffset}),
                  QList<int>({e.StartItem, e.StartOffset, e.EndItem, e.EndOffset}))
            << i;
    }
}

const QString kElement = QStringLiteral("<math xmlns=\"m\"><mi>x</mi></math>");

INSTANTIATE_TEST_SUITE_P(
    Cases, EquationScan,
    testing::Values(
        // "a $x$ b $y^2$": the later run comes first
        ScanCase{
            "twoDollarRuns", {{0, "a $x$ b $y^2$"}}, {{0, 9, 0, 14, "y^2"}, {0, 3, 0, 6, "x"}}},
        // the opening tag is found through "<math" in front of its attribute
        ScanCase{"mathElementWithAttributes",
                 {{0, "see " + kElement + "."}},
                 {{0, 5, 0, 5 + int(kElement.size()), kElement}}},
        ScanCase{"emptyDollars", {{0, "a $$ b"}}, {{0, 3, 0, 5, ""}}},
        // "a $x" + "^2$ b" in two items of different formatting
        ScanCase{"runAcrossTwoItems", {{1, "^2$ b"}, {0, "a $x"}}, {{0, 3, 1, 4, "x^2"}}},
        ScanCase{"nothingFound", {{0, "plain <b>text</b>"}}, {}},
        ScanCase{"closingDollarWithoutOpening", {{0, "x$ y"}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

class ConvertToEquation : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        fEdit.SetDocument(&fDoc);
        fAction.SetToneSink([this](int frequency) { fTones.append(frequency); }, 200);
        fAction.SetOnConverted([this](QObject *, bool success) { fConverted.append(success); });
    }
    QStringList Items()
    {
        QStringList items;
        const TRVData body = fDoc.Body();
        for (int i = 0; i < body.ItemCount(); ++i) {
            if (body.GetItemStyle(i) == rvsEquation) {
                const auto item = body.GetItem(i);
                items.append("[" + static_cast<const TRVMathItemInfo &>(*item).LaTeX + "]");
            } else {
                items.append(body.GetItemText(i));
            }
        }
        return items;
    }

    TScopedMathService fService;
    TRVDocument fDoc;
    TSRichViewEdit fEdit;
    TTVBActionToEquation fAction{nullptr};
    QList<int> fTones;
    QList<bool> fConverted;
};

TEST_F(ConvertToEquation, TwoRunsOfTheCaretsParagraphBecomeEquationsWithRisingTones)
{
    TRVData body = fDoc.Body();
    body.Clear();
    body.AddText(QStringLiteral("a $x^2$ and $\\frac{1}{2}$ end"), 0, 0);
    fEdit.TopLevelEditor()->SetCaret(0, 2);
    fAction.ExecuteTarget(&fEdit);
    ASSERT_EQ(Items(), (QStringList{"a ", "[x^2]", " and ", "[\\frac{1}{2}]", " end"}));
    EXPECT_EQ(fTones, (QList<int>{205, 210}));
    EXPECT_EQ(fConverted, QList<bool>{true});
    EXPECT_FALSE(body.GetItem(1)->Hidden);
}

TEST_F(ConvertToEquation, AMathElementIsReplacedWholeAndARunMayCrossItems)
{
    TRVData body = fDoc.Body();
    body.Clear();
    TFontInfo bold = fDoc.Style().TextStyle(0);
    bold.Bold = true;
    const int boldNo = fDoc.Style().FindOrAddTextStyle(bold);
    body.AddText(QStringLiteral("see <math><mi>y</mi></math>; $a"), 0, 0);
    body.AddText(QStringLiteral("+b$!"), boldNo);
    fEdit.TopLevelEditor()->SetCaret(0, 1);
    fAction.ExecuteTarget(&fEdit);
    const QStringList items = Items();
    ASSERT_EQ(items.size(), 5) << items.join('|').toStdString();
    EXPECT_EQ(items.at(0), "see ");
    EXPECT_EQ(items.at(1), "[y]");
    EXPECT_EQ(items.at(2), "; ");
    EXPECT_EQ(items.at(3), "[a+b]");
    EXPECT_EQ(items.at(4), "!");
    EXPECT_EQ(fTones.size(), 2);
}

TEST_F(ConvertToEquation, NothingToConvertIsToldAndSilent)
{
    TRVData body = fDoc.Body();
    body.Clear();
    body.AddText(QStringLiteral("no equation $$ here"), 0, 0);
    fEdit.TopLevelEditor()->SetCaret(0, 1);
    fAction.ExecuteTarget(&fEdit);
    EXPECT_EQ(Items(), QStringList{"no equation $$ here"});
    EXPECT_TRUE(fTones.isEmpty());
    EXPECT_EQ(fConverted, QList<bool>{false});
}

// MathML that gives no LaTeX (nothing in it to show) is left as the text it was, never made
// into an empty equation.
TEST_F(ConvertToEquation, MathWithNothingToShowStaysText)
{
    TRVData body = fDoc.Body();
    body.Clear();
    body.AddText(QStringLiteral("a <math><!-- x --></math> b"), 0, 0);
    fEdit.TopLevelEditor()->SetCaret(0, 1);
    fAction.ExecuteTarget(&fEdit);
    EXPECT_EQ(Items(), QStringList{"a <math><!-- x --></math> b"});
    EXPECT_TRUE(fTones.isEmpty());
}

} // namespace
