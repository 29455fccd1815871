/*
 * Runs the store of favourite equations against real files in a temporary folder. SetUp writes a
 * small fixture, a test loads it, changes entries through SaveEntry or DeleteEntry, and Save then
 * brings the changes to disk, where they are checked as raw bytes or through a second store. A
 * successful Load has to come first, since saving is refused after a failed one. The last test
 * takes the shipped favourites instead and passes each through the equation parser.
 */
#include "dialogs/mathmusic/MathFavourites.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/math/MathEquation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One group of each kind: Algebra is fixed, Empty has no entries, and RecentUse belongs to the
// user. The first entry has no name attribute, so it goes by its element name.
const QByteArray kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Favorites>
  <Algebra>
    <tvam_fav_Pythagoras value="a^2+b^2=c^2"/>
  </Algebra>
  <Empty/>
  <RecentUse>
    <MySum name="My Sum" value="x+y"/>
  </RecentUse>
</Favorites>
)";

class MathFavouritesTest : public testing::Test
{
protected:
    void SetUp() override { Write(kFixture); }
    void Write(const QByteArray &bytes)
    {
        // The destructor closes the file, so the bytes are written out before a test calls Load.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray Read() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Path() const { return fDir.filePath(QStringLiteral("Math.custom")); }
    // A confirmation that records what it was asked and answers `fAnswer`.
    std::function<bool(const QString &)> Confirm()
    {
        // `fAnswer` is read when the question is asked, not when the function is made.
        return [this](const QString &stored) {
            fAsked.append(stored);
            return fAnswer;
        };
    }

    QTemporaryDir fDir;
    TMathFavourites fFavourites;
    QStringList fAsked;
    bool fAnswer = true;
};

TEST_F(MathFavouritesTest, GroupsWithEntriesAreListedAndNamesAreLowerCase)
{
    ASSERT_TRUE(fFavourites.Load(Path())) << fFavourites.Error().toStdString();
    ASSERT_EQ(fFavourites.Groups().size(), 2) << "a group without entries takes no place";
    EXPECT_EQ(fFavourites.Groups().at(0).Key, "Algebra");
    EXPECT_FALSE(fFavourites.Groups().at(0).User);
    EXPECT_TRUE(fFavourites.Groups().at(1).User);
    ASSERT_EQ(fFavourites.Entries().size(), 2);
    EXPECT_EQ(fFavourites.Entries().at(1).Name, "my sum");
    // The index counts the listed groups, not those in the file: RecentUse is the third element
    // there but has index 1, as Empty is left out.
    EXPECT_EQ(fFavourites.Entries().at(1).Group, 1);
}

TEST_F(MathFavouritesTest, SavingTheSameLatexAsksNothingAndAnotherAsksFirst)
{
    ASSERT_TRUE(fFavourites.Load(Path()));
    // The name is matched without regard to case, and equal LaTeX ends the call before the
    // confirmation is reached.
    EXPECT_EQ(fFavourites.SaveEntry("my sum", "x+y", Confirm()), TMathFavourites::srUnchanged);
    EXPECT_TRUE(fAsked.isEmpty());
    EXPECT_FALSE(fFavourites.Changed());
    fAnswer = false;
    EXPECT_EQ(fFavourites.SaveEntry("My Sum", "x-y", Confirm()), TMathFavourites::srDeclined);
    EXPECT_EQ(fAsked, QStringList{"My Sum"});
    // A refusal must leave the store as it was, so the same save below still finds x+y and counts
    // as a change.
    EXPECT_FALSE(fFavourites.Changed());
    fAnswer = true;
    EXPECT_EQ(fFavourites.SaveEntry("My Sum", "x-y", Confirm()), TMathFavourites::srSaved);
    ASSERT_TRUE(fFavourites.Save());
    EXPECT_TRUE(Read().contains("value=\"x-y\""));
}

TEST_F(MathFavouritesTest, ADifferentlyWrittenNameThatTakesAnEntrysPlaceAsksFirst)
{
    ASSERT_TRUE(fFavourites.Load(Path()));
    // "MySum" and "My Sum" share an element once blanks are dropped.
    fAnswer = false;
    EXPECT_EQ(fFavourites.SaveEntry("MySum", "z", Confirm()), TMathFavourites::srDeclined);
    // The question names the stored entry that would be lost, not the name just typed.
    EXPECT_EQ(fAsked, QStringList{"My Sum"});
}

TEST_F(MathFavouritesTest, AnyNameIsKeptAsTypedWithItsLineBreaks)
{
    ASSERT_TRUE(fFavourites.Load(Path()));
    // A leading digit, a slash, blanks and an ampersand cannot stand in an XML element name, so
    // the typed name has to be kept apart from it.
    const QString name = QStringLiteral("1/2 of π & more");
    EXPECT_EQ(fFavourites.SaveEntry(name, "\\frac{1}{2}\n\\pi", Confirm()),
              TMathFavourites::srSaved);
    ASSERT_TRUE(fFavourites.Save());
    TMathFavourites again;
    ASSERT_TRUE(again.Load(Path()));
    EXPECT_EQ(again.Entries().last().Name, name.toLower());
    // An XML parser turns a bare line break in an attribute into a blank, so this holds only if
    // the break is written as a character reference.
    EXPECT_EQ(again.Entries().last().Latex, "\\frac{1}{2}\n\\pi");
    EXPECT_TRUE(again.DeleteEntry(name.toUpper()));
    // The entry does exist in Algebra; it is refused because that group is not the user's.
    EXPECT_FALSE(again.DeleteEntry("tvam_fav_Pythagoras")) << "fixed entries stay";
}

TEST_F(MathFavouritesTest, ADamagedFileGivesNoFavouritesAndIsNeverWritten)
{
    Write("<Favorites><RecentUse>");
    EXPECT_FALSE(fFavourites.Load(Path()));
    EXPECT_FALSE(fFavourites.Error().isEmpty());
    EXPECT_TRUE(fFavourites.Groups().isEmpty());
    EXPECT_EQ(fFavourites.SaveEntry("a", "b", Confirm()), TMathFavourites::srFailed);
    EXPECT_FALSE(fFavourites.Save());
    // The bytes must be unchanged, or a file that failed to load would be lost to an empty store.
    EXPECT_EQ(Read(), QByteArray("<Favorites><RecentUse>"));
    TMathFavourites missing;
    EXPECT_FALSE(missing.Load(fDir.filePath("none.custom")));
}

TEST(MathFavourites, ShippedFavouritesAllRead)
{
    SKIP_WITHOUT_NODE();
    TScopedMathService service;
    TMathFavourites shipped;
    ASSERT_TRUE(shipped.Load(ShippedDataPath(QStringLiteral("Math.custom"))))
        << shipped.Error().toStdString();
    // An empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(shipped.Entries().isEmpty());
    TMathEquation equation;
    for (const TMathFavourites::TEntry &entry : shipped.Entries()) {
        EXPECT_TRUE(equation.IsCorrectLatex(entry.Latex)) << entry.Latex.toStdString();
    }
}

} // namespace
