/*
 * Checks how lists found in a document are laid over two galleries of list formats, one bulleted
 * and one numbered, and what the user's choice hands back. A case adds lists to a document style
 * sheet, passes the list at the selection's end and those around it to the state, then selects
 * positions and modes and reads the result with GetListStyle. Position 1 stands for no list and
 * slot n sits at position n + 2. Further cases check marker texts, gallery descriptions and the
 * labels of the dialog.
 */
#include "dialogs/format/BulletsNumberingDialog.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgBulletNumbering.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Builds a list with a single level. The name matters: a number from 1 to 7 asks for the slot one
// below it, so "3" asks for slot 2, while a name such as "x" asks for none.
TRVListInfo DocumentList(const QString &name, bool numbered, int leftIndent = 30)
{
    TRVListInfo list;
    list.Name = name;
    TRVListLevel level;
    level.ListType = numbered ? rvlstDecimal : rvlstBullet;
    level.FormatString = numbered ? QStringLiteral("%0:s.") : QStringLiteral("\u2022");
    level.LeftIndent = leftIndent;
    list.Levels.append(level);
    return list;
}

// The command's kept galleries and a document style sheet with the lists of a case.
struct ListsFixture
{
    // The state is given the addresses of both galleries and writes to them later, as Reset shows.
    // Members are destroyed in reverse order, so the state goes before the styles it refers to.
    TRVStyle bullets;
    TRVStyle numbering;
    TRVStyle document;
    TBulletsNumberingState state;

    void Init(const std::optional<TRVListAtSelection> &atEnd,
              const QList<TRVListAtSelection> &around = {})
    {
        // The order of the pair matters: the bulleted gallery comes first, the numbered one
        // second.
        state.InitStyles({&bullets, &numbering}, document, atEnd, around);
    }
    // Returns the index of the new list in the document, which is the list number that Found and
    // StyleIndex use. The cases add their lists before calling Init.
    int Add(const TRVListInfo &list)
    {
        document.ListStyles.append(list);
        return int(document.ListStyles.size()) - 1;
    }
};

// With before set, the paragraph stands ahead of the selection: its list is still offered, but its
// start value is not taken over.
TRVListAtSelection Found(int listNo, int startFrom = 1, bool useStartFrom = false,
                         bool before = false)
{
    return {listNo, startFrom, useStartFrom, before};
}

} // namespace

TEST(BulletsNumberingState, ASelectionWithoutListsChoosesNoList)
{
    ListsFixture f;
    f.Init(std::nullopt);
    EXPECT_EQ(f.state.Page(), TListPage::Bulleted);
    EXPECT_EQ(f.state.Position(TListPage::Bulleted), 1);
    EXPECT_EQ(f.state.Position(TListPage::Numbered), 1);
    EXPECT_FALSE(f.state.ModeEnabled());
    EXPECT_FALSE(f.state.ResetEnabled());
    // The galleries the command keeps are made on first use.
    EXPECT_EQ(f.numbering.ListStyles.size(), TBulletsNumberingState::kSlots);
    TRVListChoice choice;
    // A list left over from earlier use must be emptied by GetListStyle, or choosing no list would
    // still apply the stale one.
    choice.List = DocumentList(QStringLiteral("stale"), false);
    f.state.GetListStyle(choice);
    EXPECT_FALSE(choice.List.has_value());
}

TEST(BulletsNumberingState, ANumberedListNamedThreeOpensOnPositionFourWithItsModes)
{
    ListsFixture f;
    const int listNo = f.Add(DocumentList(QStringLiteral("3"), true));
    f.Init(Found(listNo), {Found(listNo)});
    EXPECT_EQ(f.state.Page(), TListPage::Numbered);
    // The name "3" leads to slot 2, and slot 2 is shown at position 4 because position 1 is "no
    // list".
    EXPECT_EQ(f.state.Position(TListPage::Numbered), 4);
    EXPECT_EQ(f.state.Modes(), (QList<TNumberingMode>{nmContinue, nmRestart, nmNew}));
    EXPECT_EQ(f.state.Mode(), nmContinue);
    // Continuing a list needs no start value, so the field is empty and disabled in this mode.
    EXPECT_FALSE(f.state.StartFrom().has_value());
    EXPECT_FALSE(f.state.StartFromEnabled());

    TRVListChoice choice;
    f.state.GetListStyle(choice);
    EXPECT_EQ(choice.ListNo, listNo);
    EXPECT_EQ(choice.List->Name, QStringLiteral("3"));
    EXPECT_FALSE(choice.UseStartFrom);

    f.state.ModeChosen(nmNew);
    EXPECT_EQ(f.state.StartFrom(), 1);
    f.state.SetStartFrom(5);
    f.state.GetListStyle(choice);
    // A list number of -1 means that no existing document list is used. The start value 5 differs
    // from the ordinary 1 and is therefore flagged for use.
    EXPECT_EQ(choice.ListNo, -1);
    EXPECT_EQ(choice.StartFrom, 5);
    EXPECT_TRUE(choice.UseStartFrom);
}

TEST(BulletsNumberingState, AParagraphThatRestartsShowsItsValueButOneBeforeTheSelectionDoesNot)
{
    ListsFixture f;
    const int listNo = f.Add(DocumentList(QStringLiteral("3"), true));
    // The list is passed only as the one at the selection's end; restarting at 7 there selects the
    // restart mode and fills in the value.
    f.Init(Found(listNo, 7, true));
    EXPECT_EQ(f.state.Mode(), nmRestart);
    EXPECT_EQ(f.state.StartFrom(), 7);
    EXPECT_TRUE(f.state.StartFromEnabled());
    TRVListChoice choice;
    f.state.GetListStyle(choice);
    EXPECT_EQ(choice.ListNo, listNo);
    EXPECT_EQ(choice.StartFrom, 7);
    EXPECT_TRUE(choice.UseStartFrom);
    // Continuing forgets the value; restarting again brings it back.
    f.state.ModeChosen(nmContinue);
    EXPECT_FALSE(f.state.StartFrom().has_value());
    f.state.ModeChosen(nmRestart);
    EXPECT_EQ(f.state.StartFrom(), 7);

    ListsFixture g;
    const int other = g.Add(DocumentList(QStringLiteral("2"), true));
    // The same restart at 7, but from a paragraph before the selection: slot 1, shown at position
    // 3, records -1 in place of the 7 and the mode falls back to continuing.
    g.Init(std::nullopt, {Found(other, 7, true, true)});
    g.state.SelectPosition(TListPage::Numbered, 3);
    EXPECT_EQ(g.state.Mode(), nmContinue);
    EXPECT_EQ(g.state.StartFromOfSlot(1), -1);
}

TEST(BulletsNumberingState, ListsGoToTheSlotOfTheirNameElseTheHighestFreeOne)
{
    ListsFixture f;
    const int named = f.Add(DocumentList(QStringLiteral("x"), false));
    const int seven = f.Add(DocumentList(QStringLiteral("7"), false));
    const int alsoSeven = f.Add(DocumentList(QStringLiteral("7"), false));
    const int numbered = f.Add(DocumentList(QStringLiteral("x"), true));
    // The list at the selection's end is placed first. "x" names no slot and takes the highest, 6.
    // The first "7" would want slot 6, finds it taken and gets 5, and the second gets 4. The
    // numbered "x" gets slot 6 of its own gallery, since the two kinds do not compete.
    f.Init(Found(named), {Found(seven), Found(alsoSeven), Found(named), Found(numbered)});
    EXPECT_EQ(f.state.StyleIndex(TListPage::Bulleted, 6), named);
    EXPECT_EQ(f.state.StyleIndex(TListPage::Bulleted, 5), seven);
    EXPECT_EQ(f.state.StyleIndex(TListPage::Bulleted, 4), alsoSeven);
    EXPECT_EQ(f.state.StyleIndex(TListPage::Numbered, 6), numbered);
    EXPECT_EQ(f.state.Position(TListPage::Bulleted), 8);
    // A numbered list lies in the selection, but the one at its end is bulleted, so the Numbered
    // page stays on "no list".
    EXPECT_EQ(f.state.Position(TListPage::Numbered), 1);
}

TEST(BulletsNumberingState, MoreThanSevenListsOfOneKindKeepTheFirstSeven)
{
    ListsFixture f;
    QList<TRVListAtSelection> around;
    // The names run from "1" to "8", so the first seven fill slots 0 to 6 by name and the eighth
    // finds no free slot. List numbers equal slots here because the lists are added in the same
    // order.
    for (int i = 0; i < 8; ++i) {
        around.append(Found(f.Add(DocumentList(QString::number(i + 1), false))));
    }
    f.Init(std::nullopt, around);
    for (int slot = 0; slot < TBulletsNumberingState::kSlots; ++slot) {
        EXPECT_EQ(f.state.StyleIndex(TListPage::Bulleted, slot), slot) << slot;
    }
}

TEST(BulletsNumberingState, AGalleryListOffersOnlyANewListAndComesInTheDocumentsUnits)
{
    ListsFixture f;
    // The galleries hold their indents in pixels; a document in twips makes the conversion visible
    // in the result.
    f.document.Units = rvstuTwips;
    f.Init(std::nullopt);
    f.state.ShowPage(TListPage::Numbered);
    f.state.SelectPosition(TListPage::Numbered, 3);
    // Nothing in the document stands behind this slot, so there is no list to continue or restart.
    EXPECT_EQ(f.state.Modes(), QList<TNumberingMode>{nmNew});
    EXPECT_EQ(f.state.Mode(), nmNew);
    EXPECT_EQ(f.state.StartFrom(), 1);
    EXPECT_TRUE(f.state.StartFromEnabled());
    EXPECT_FALSE(f.state.ResetEnabled());
    TRVListChoice choice;
    f.state.GetListStyle(choice);
    EXPECT_EQ(choice.ListNo, -1);
    // The start value shown is 1, the ordinary start of a new list, so it need not be applied
    // explicitly. Compare the value 5 in the earlier case, which is flagged.
    EXPECT_FALSE(choice.UseStartFrom);
    ASSERT_TRUE(choice.List.has_value());
    // 24 pixels at 96 per inch are 360 twips.
    EXPECT_EQ(choice.List->Levels.at(0).LeftIndent, 360);
    // At 15 twips to the pixel, the second level's 72 pixels become 1080 twips, so deeper levels
    // are converted too.
    EXPECT_EQ(choice.List->Levels.at(1).LeftIndent, 72 * 15);

    // The Bulleted page leaves the caller's start value alone.
    f.state.ShowPage(TListPage::Bulleted);
    f.state.SelectPosition(TListPage::Bulleted, 2);
    TRVListChoice bullets;
    bullets.StartFrom = 9;
    f.state.GetListStyle(bullets);
    EXPECT_EQ(bullets.StartFrom, 9);
    // Position 2 is slot 0, whose bullet is stored as a private-use character and is handed on
    // unchanged, not replaced by a Unicode bullet.
    EXPECT_EQ(bullets.List->Levels.at(0).FormatString, QString(QChar(0xF076)));
}

TEST(BulletsNumberingState, ResetBringsBackTheBuiltInListHereAndInTheKeptGallery)
{
    ListsFixture f;
    f.document.Units = rvstuTwips;
    // 360 twips are the built-in 24 pixels: equal after conversion, so nothing to reset.
    const int same = f.Add(TBulletsNumberingState::BuiltInList(TListPage::Bulleted, 1));
    f.document.ListStyles[same].Levels = {};
    // Each level is taken by value, so scaling it to twips leaves the built-in list untouched.
    // Both indents need scaling, as a single difference would count as a change and enable Reset.
    for (TRVListLevel level : TBulletsNumberingState::BuiltInList(TListPage::Bulleted, 1).Levels) {
        level.LeftIndent *= 15;
        level.MarkerIndent *= 15;
        f.document.ListStyles[same].Levels.append(level);
    }
    // The name "4" leads to slot 3 at position 5, and the indent of 600 twips, or 40 pixels, makes
    // the list differ from the built-in one.
    const int changed = f.Add(DocumentList(QStringLiteral("4"), false, 600));
    f.Init(Found(same), {Found(changed)});
    EXPECT_EQ(f.state.Position(TListPage::Bulleted), 3);
    EXPECT_FALSE(f.state.ResetEnabled());

    f.state.SelectPosition(TListPage::Bulleted, 5);
    ASSERT_TRUE(f.state.ResetEnabled());
    // Alters the kept gallery as well, so the last check can tell whether Reset restored it and
    // not only the slot shown in the dialog.
    f.bullets.ListStyles[3].Name = QStringLiteral("changed while kept");
    f.state.Reset();
    EXPECT_FALSE(f.state.ResetEnabled());
    // After the reset the slot no longer points to the document's list, so choosing it cannot
    // reuse the altered one.
    EXPECT_EQ(f.state.StyleIndex(TListPage::Bulleted, 3), -1);
    const TRVListInfo builtIn = TBulletsNumberingState::BuiltInList(TListPage::Bulleted, 3);
    EXPECT_EQ(f.state.List(TListPage::Bulleted, 3), builtIn);
    EXPECT_EQ(f.bullets.ListStyles.at(3), builtIn);
}

// One marker to compute: the level counts from 0, and counters holds one number per level down to
// it. With level 2 and counters 2, 1, 3 the cumulative format gives "2.1.3.".
struct MarkerCase
{
    const char *name;
    TListPage page;
    int slot;
    int level;
    QList<int> counters;
    QString expected;
};

class BuiltInMarkers : public testing::TestWithParam<MarkerCase>
{
};

TEST_P(BuiltInMarkers, ShowTheLevelsNumbersAndBullets)
{
    const MarkerCase &c = GetParam();
    const TRVListInfo list = TBulletsNumberingState::BuiltInList(c.page, c.slot);
    // The last counter gives the level's own number, written in the level's style: 2 becomes "b"
    // and 4 becomes "iv". Bullet levels ignore their counters.
    EXPECT_EQ(MarkerText(list, c.level, c.counters), c.expected);
}

// The last argument names each case by its name field. GoogleTest requires these names to be
// unique and to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Galleries, BuiltInMarkers,
    testing::Values(
        MarkerCase{"cumulativeDecimal", TListPage::Numbered, 0, 2, {2, 1, 3}, "2.1.3."},
        MarkerCase{"mixedParenthesis", TListPage::Numbered, 3, 1, {1, 2}, "b)"},
        MarkerCase{"mixedEnclosedRoman", TListPage::Numbered, 3, 5, {1, 1, 1, 1, 1, 4}, "(iv)"},
        MarkerCase{"upperRoman", TListPage::Numbered, 4, 0, {3}, "III."},
        MarkerCase{"symbolBulletDrawnAsUnicode", TListPage::Bulleted, 1, 0, {1}, "\u2022"},
        MarkerCase{"courierCircle", TListPage::Bulleted, 1, 1, {1, 1}, "o"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BulletsNumberingGallery, PicturePositionsDescribeTheirLists)
{
    // The expected texts are English, so the localizer has to be alive while the descriptions are
    // built.
    TScopedLocalizer english;
    EXPECT_EQ(ListDescription(TBulletsNumberingState::BuiltInList(TListPage::Bulleted, 1), true),
              QStringLiteral("bullet, circle, square"));
    // The description joins the markers of the first three levels, each at its first number, which
    // is why a mixed list reads "1), a), i)".
    EXPECT_EQ(ListDescription(TBulletsNumberingState::BuiltInList(TListPage::Numbered, 3), false),
              QStringLiteral("1), a), i)"));
    EXPECT_EQ(ListDescription(TBulletsNumberingState::BuiltInList(TListPage::Numbered, 1), true),
              QStringLiteral("1., 2., 3."));
}

// Every labelled field, the mode list and the start value among them, is announced by its
// label's text and reached by the label's accelerator.
TEST(BulletsNumberingDialog, FieldsAreNamedByTheirLabels)
{
    // Created before the dialog, so that the labels and the accessible names taken from them are
    // in English.
    TScopedLocalizer english;
    TfrmBulletsNumbering dialog;
    auto *mode = dialog.findChild<QLabel *>(QStringLiteral("lblMode"));
    auto *startFrom = dialog.findChild<QLabel *>(QStringLiteral("lblStartFrom"));
    ASSERT_TRUE(mode && startFrom);
    EXPECT_EQ(mode->buddy(), dialog.findChild<QWidget *>(QStringLiteral("cboMode")));
    EXPECT_EQ(startFrom->buddy(), dialog.findChild<QWidget *>(QStringLiteral("spnStartFrom")));
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        // A label without a buddy names no field, so it has no accessible name to compare.
        if (!label->buddy()) {
            continue;
        }
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->buddy()->accessibleName().isEmpty());
        // The ampersand marks the accelerator in the label's text and must not be part of the
        // announced name. The text is copied first because remove changes the string it is called
        // on.
        EXPECT_EQ(label->buddy()->accessibleName(), QString(label->text()).remove(u'&'));
    }
}
