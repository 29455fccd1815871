#include "app/TVBActions.h"

#include "CommandWindowFixture.h"
#include "platform/richview/model/RVItem.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct OfferCase
{
    const char *name;
    QString selection;
    bool toUnicode; // tvbBrailleConverter1 (tag 0)
    bool toAscii;   // tvbBrailleConverter2 (tag 1)
    friend void PrintTo(const OfferCase &c, std::ostream *os) { *os << c.name; }
};

class BrailleConverterActionOffer : public testing::TestWithParam<OfferCase>
{
};

TEST_P(BrailleConverterActionOffer, FollowsTheUnicodeBrailleInTheSelection)
{
    const OfferCase &c = GetParam();
    EXPECT_EQ(BrailleConverterOffered(c.selection, 0), c.toUnicode);
    EXPECT_EQ(BrailleConverterOffered(c.selection, 1), c.toAscii);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, BrailleConverterActionOffer,
    testing::Values(
        OfferCase{"asciiWithBreaksAndBlanks", QString::fromUtf8("AB C\r\n\tD\u2029E\u2028"), true,
                  false},
        OfferCase{"oneUnicodeCellAnywhere", QString::fromUtf8("ABC\u2801D"), false, false},
        OfferCase{"unicodeCellsAndBlanks", QString::fromUtf8("\u2801\u2803 \u2809\u2029"), false,
                  true},
        OfferCase{"justBelowTheBrailleBlankCounts", QString::fromUtf8("\u27FF"), false, true},
        OfferCase{"blanksAndBreaksOnly", QString::fromUtf8(" \t\r\n\f\u2029"), true, true},
        OfferCase{"objectsAreNoText", QString::fromUtf8("AB\uFFFCC"), true, false}),
    [](const auto &info) { return std::string(info.param.name); });

using BrailleConverterActionRun = CommandWindow;

TEST_F(BrailleConverterActionRun, ConvertsTheTextAroundAPictureInOneUndoStep)
{
    TSRichViewEditor *tab = Source(dtBrailleRich, {});
    TRVData body = tab->Document()->Body();
    body.Clear();
    body.AddText("AB", 0, 0);
    TRVGraphicItemInfo picture;
    picture.Image = QImage(4, 4, QImage::Format_RGB32);
    picture.Image.fill(Qt::black);
    body.AddItem(picture);
    body.AddText("C", 0);
    tab->Format();
    const QString before = BodyText(tab);
    tab->RichViewEdit()->SetSelectionBounds(0, 1, 2, 2);
    ActivateActions();

    TrvAction *toUnicode = fWindow->Action("tvbBrailleConverter1");
    TrvAction *toAscii = fWindow->Action("tvbBrailleConverter2");
    EXPECT_TRUE(toUnicode->isEnabled());
    EXPECT_FALSE(toAscii->isEnabled());
    ASSERT_TRUE(toUnicode->Execute());

    EXPECT_EQ(body.GetItemText(0), QString::fromUtf8("\u2801\u2803"));
    EXPECT_EQ(body.GetItemStyle(1), rvsPicture);
    EXPECT_EQ(body.GetItemText(2), QString::fromUtf8("\u2809"));
    EXPECT_EQ(tab->Document()->Style().TextStyles.at(body.GetItemStyle(0)).FontName,
              QString("TVBraille 6 dots"));
    int first = -1, firstOffs = 0, last = -1, lastOffs = 0;
    tab->RichViewEdit()->GetSelectionBounds(first, firstOffs, last, lastOffs, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(firstOffs, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(lastOffs, 2);

    tab->Document()->TextDocument(rvdpBody)->undo();
    EXPECT_EQ(BodyText(tab), before);
    EXPECT_EQ(body.GetItemText(0), QString("AB"));
}

} // namespace
