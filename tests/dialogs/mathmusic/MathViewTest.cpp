/*
 * Feeds the math view from a scripted reader, so that highlighting and speech can be tested
 * without the real engine. Whatever is loaded, the reader answers with one fixed expression, and
 * each navigation key moves it to the next id of its script; the view asks for that place, marks
 * the element and reports speech and Braille to a callback. The fixture's Use connects reader,
 * view and callback and must run before loading, except where a test wants a view without a
 * reader.
 */
#include "dialogs/mathmusic/MathView.h"

#include "common/QtPrinters.h"
#include "platform/mathcat/MathReader.h"
#include "translation/MathCat.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The root has id 0, the row 4, and the leaves x, + and 1 have ids 1 to 3. The scripts below refer
// to these numbers.
const QString kCanonical = QStringLiteral("<math id=\"0\"><mrow id=\"4\"><mi id=\"1\">x</mi>"
                                          "<mo id=\"2\">+</mo><mn id=\"3\">1</mn></mrow></math>");

// A reader whose navigation keys go to the ids it is given, in turn.
class TScriptedMathReader : public IMathReader
{
public:
    explicit TScriptedMathReader(QStringList ids)
        : fIds(std::move(ids))
    {}

    QString SetRulesDir(const QString &folder) override { return folder; }
    QString SetPreference(const QString &, const QString &value) override { return value; }
    // The argument is ignored, so loading a lone x still gives the three leaves of x+1.
    QString SetMathML(const QString &) override { return kCanonical; }
    QString GetBraille(const QString &) override { return QStringLiteral("⠭⠐⠖⠼⠁"); }
    // The id is appended so that a test can tell which place the Braille was fetched for.
    QString GetNavigationBraille() override { return QStringLiteral("⠭") + fId; }
    QString GetSpokenText() override { return QStringLiteral("x plus 1"); }
    QString GetNavigationMathML() override { return QString(); }
    QString GetNavigationLocation(quint32 &offset) override
    {
        offset = 0;
        return fId;
    }
    QString SetNavigationLocation(const QString &nodeId, quint32) override { return fId = nodeId; }
    QString DoNavigateCommand(const QString &command) override
    {
        // The same words as GetSpokenText, so the first reading is equal whichever of the two
        // supplies it.
        return command == QLatin1String("ReadCurrent") ? QStringLiteral("x plus 1") : QString();
    }
    QString DoNavigateKeyPress(int, bool, bool, bool, bool) override
    {
        // value() gives an empty string past the end of the script, so surplus keys lead to an
        // empty id instead of a failure. The step is raised first, which makes the first key say
        // "step 1".
        fId = fIds.value(fStep++);
        return QStringLiteral("step %1").arg(fStep);
    }
    QString GetMathCATVersion() override { return QString(); }
    QString GetError() override { return QString(); }

private:
    QStringList fIds;
    QString fId;
    int fStep = 0;
};

struct Heard
{
    QString Spoken;
    QString Braille;
};

class MathViewTest : public testing::Test
{
protected:
    void Use(const QStringList &ids)
    {
        // The fixture keeps ownership of the reader, and the view gets a plain pointer to it.
        fReader = std::make_unique<TMathCat>(std::make_unique<TScriptedMathReader>(ids));
        fView.SetMathCatEngine(fReader.get());
        fView.SetOnGetItem([this](QObject *, const QString &spoken, const QString &braille) {
            fHeard.append({spoken, braille});
        });
    }
    // The ids of the elements that carry the highlight, with its colour.
    QStringList Highlighted() const
    {
        // Matches only where the colour directly follows the id: id="1" mathcolor="Red" becomes
        // "1:Red". A colour written as # and digits is not found, since # is not a word character.
        static const QRegularExpression marked(
            QStringLiteral("id=\"(\\d+)\" mathcolor=\"(\\w+)\""));
        QStringList found;
        auto it = marked.globalMatch(fView.HighlightedMathML());
        while (it.hasNext()) {
            const auto match = it.next();
            found.append(match.captured(1) + QLatin1Char(':') + match.captured(2));
        }
        return found;
    }

    TMathView fView;
    std::unique_ptr<TMathCat> fReader;
    QList<Heard> fHeard;
};

TEST_F(MathViewTest, LoadingGivesTheFirstReadingAndEachKeyMovesTheHighlight)
{
    Use({"1", "2", "3"});
    fView.SetHighLightColor(Qt::red);
    QString error;
    ASSERT_TRUE(fView.LoadFromMathML(QStringLiteral("<math><mi>x</mi></math>"), error));
    ASSERT_EQ(fHeard.size(), 1);
    EXPECT_EQ(fHeard.at(0).Spoken, "x plus 1");
    EXPECT_TRUE(Highlighted().isEmpty());

    QTest::keyClick(&fView, Qt::Key_Right);
    EXPECT_EQ(Highlighted(), QStringList{"1:Red"});
    QTest::keyClick(&fView, Qt::Key_Right);
    EXPECT_EQ(Highlighted(), QStringList{"2:Red"}) << "the old place loses its highlight";
    // The new colour is checked from the next key on; nothing is said about the mark already
    // shown.
    fView.SetHighLightColor(Qt::blue);
    QTest::keyClick(&fView, Qt::Key_Right);
    EXPECT_EQ(Highlighted(), QStringList{"3:Blue"});
    // One reading from loading and one for each of the three keys.
    ASSERT_EQ(fHeard.size(), 4);
    EXPECT_EQ(fHeard.at(3).Spoken, "step 3");
    EXPECT_EQ(fHeard.at(3).Braille, "⠭3");
    EXPECT_EQ(fView.SelectedId(), "3");
}

TEST_F(MathViewTest, TheRootAndUnknownIdsAreNeverHighlighted)
{
    // The root, an id that no element has, and the plus sign.
    Use({"0", "99", "2"});
    QString error;
    fView.LoadFromMathML(QStringLiteral("<math><mi>x</mi></math>"), error);
    QTest::keyClick(&fView, Qt::Key_Up);
    EXPECT_TRUE(Highlighted().isEmpty()) << "the search starts below the root";
    // The selected id follows the reader even where nothing can be marked.
    EXPECT_EQ(fView.SelectedId(), "0");
    QTest::keyClick(&fView, Qt::Key_Right);
    EXPECT_TRUE(Highlighted().isEmpty());
    EXPECT_EQ(fView.SelectedId(), "99");
    QTest::keyClick(&fView, Qt::Key_Right);
    // No colour was set in this test, so blue is the view's own default.
    EXPECT_EQ(Highlighted(), QStringList{"2:Blue"});
}

TEST_F(MathViewTest, WithoutAReaderKeysDoNothing)
{
    // The callback is set by hand because Use would also bring in a reader.
    fView.SetOnGetItem([this](QObject *, const QString &spoken, const QString &braille) {
        fHeard.append({spoken, braille});
    });
    QString error;
    EXPECT_TRUE(fView.LoadFromMathML(QStringLiteral("<math><mi>x</mi></math>"), error));
    QTest::keyClick(&fView, Qt::Key_Right);
    EXPECT_TRUE(fHeard.isEmpty());
    EXPECT_TRUE(fView.SelectedId().isEmpty());
}

TEST_F(MathViewTest, AnEmptyEquationOnAFreshViewIsNotReadAgain)
{
    Use({"1"});
    int index = 0;
    int position = 0;
    QString error;
    // A reader is connected here, so the silence comes from the equation being empty like the
    // fresh view, not from a missing reader.
    EXPECT_TRUE(fView.LoadFromLatex(QString(), index, error, position));
    EXPECT_TRUE(fHeard.isEmpty());
}

TEST(MathView, ColourNames)
{
    EXPECT_EQ(TMathView::ColorName(Qt::red), "Red");
    EXPECT_EQ(TMathView::ColorName(Qt::blue), "Blue");
    // A colour without a name of its own falls back to its hexadecimal form.
    EXPECT_EQ(TMathView::ColorName(QColor(0x12, 0x34, 0x56)), "#123456");
}

} // namespace
