#include "platform/mathcat/MathReader.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

const QString kHalf = QStringLiteral("<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>");

// The id of the first element named `name` whose text is `text` in canonical MathML.
QString IdOf(const QString &canonical, const QString &name, const QString &text)
{
    const QRegularExpression element(
        QStringLiteral("<%1 id=\"([^\"]+)\">%2</%1>").arg(name, QRegularExpression::escape(text)));
    return element.match(canonical).captured(1);
}

class MathReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (TScopedMathService::NodeMissing()) {
            GTEST_SKIP() << "Node.js is not installed; scripts/install-deps installs it";
        }
        ASSERT_FALSE(fReader.SetRulesDir(MathRulesFolder()).isEmpty()) << Error();
    }
    std::string Error() { return fReader.GetError().toStdString(); }

    TScopedMathService fService;
    TMathReader fReader;
};

TEST_F(MathReaderTest, CanonicalMathMLHasAUniqueIdOnEveryElementAndNoEngineAttributes)
{
    const QString canonical = fReader.SetMathML(QStringLiteral(
        "<math><mrow><msqrt><mi id='dup'>x</mi></msqrt><mo>+</mo><mfrac><mi id='dup'>a</mi>"
        "<mn>2</mn></mfrac></mrow></math>"));
    ASSERT_FALSE(canonical.isEmpty()) << Error();
    EXPECT_FALSE(canonical.contains(QStringLiteral("data-semantic")));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(canonical.toUtf8().constData()));
    QSet<QString> ids;
    int elements = 0;
    for (const pugi::xpath_node &node : document.select_nodes("//*")) {
        ++elements;
        const QString id = QString::fromUtf8(node.node().attribute("id").value());
        EXPECT_FALSE(id.isEmpty()) << node.node().name();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), elements);
    // The canonical form is stable: reading it again gives it back.
    EXPECT_EQ(fReader.SetMathML(canonical), canonical);
}

TEST_F(MathReaderTest, RefusesWhatIsNotMathML)
{
    ASSERT_FALSE(fReader.SetMathML(kHalf).isEmpty()) << Error();
    for (const char *bad : {"<math><mi>x</mi>", "<mrow><mi>x</mi></mrow>", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(fReader.SetMathML(QString::fromUtf8(bad)).isEmpty());
        EXPECT_FALSE(fReader.GetError().isEmpty());
        EXPECT_FALSE(fReader.ServiceFailed());
    }
    // The expression before stays.
    EXPECT_EQ(fReader.GetBraille(QString()), QStringLiteral("⠹⠂⠌⠆⠼"));
}

TEST_F(MathReaderTest, BrailleCodes)
{
    struct Case
    {
        const char *code;
        const char *mathml;
        const char *braille;
    };
    const Case cases[] = {
        {"UEB", "<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>", "⠼⠁⠌⠃"},
        {"Nemeth", "<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>", "⠹⠂⠌⠆⠼"},
        {"Nemeth", "<math><msup><mi>x</mi><mn>2</mn></msup></math>", "⠭⠘⠆"},
        {"Nemeth", "<math><msqrt><mi>x</mi></msqrt></math>", "⠜⠭⠻"},
        {"LaTeX", "<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>", "\\frac{1}{2}"},
        {"ASCIIMath",
         "<math><mfrac><mrow><mi>a</mi><mo>+</mo><mn>1</mn></mrow><mn>2</mn></mfrac>"
         "</math>",
         "(a+1)/2"},
        {"ASCIIMath",
         "<math><msqrt><msup><mi>x</mi><mn>2</mn></msup><mo>≤</mo><mi>α</mi></msqrt></math>",
         "sqrt(x^2<=alpha)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.mathml);
        ASSERT_FALSE(
            fReader.SetPreference(QStringLiteral("BrailleCode"), QString::fromLatin1(c.code))
                .isEmpty());
        ASSERT_FALSE(fReader.SetMathML(QString::fromUtf8(c.mathml)).isEmpty()) << Error();
        EXPECT_EQ(fReader.GetBraille(QString()), QString::fromUtf8(c.braille));
    }
    EXPECT_TRUE(
        fReader.SetPreference(QStringLiteral("BrailleCode"), QStringLiteral("Marburg")).isEmpty());
    EXPECT_EQ(fReader.Preference(QStringLiteral("BrailleCode")), QStringLiteral("ASCIIMath"));
}

TEST_F(MathReaderTest, NavigationBrailleMarksTheNodeAsTheHighlightSays)
{
    fReader.SetPreference(QStringLiteral("BrailleCode"), QStringLiteral("UEB"));
    const QString canonical
        = fReader.SetMathML(QStringLiteral("<math><mi>x</mi><mo>+</mo><mn>12</mn></math>"));
    ASSERT_FALSE(canonical.isEmpty()) << Error();
    const QString number = IdOf(canonical, QStringLiteral("mn"), QStringLiteral("12"));
    ASSERT_FALSE(fReader.SetNavigationLocation(number, 0).isEmpty()) << Error();
    // ⠼⠁⠃ with dots 7 and 8 added where marked.
    const struct
    {
        const char *mode;
        const char *braille;
    } cases[]
        = {{"Off", "⠭⠐⠖⠼⠁⠃"}, {"FirstChar", "⠭⠐⠖⣼⠁⠃"}, {"EndPoints", "⠭⠐⠖⣼⠁⣃"}, {"All", "⠭⠐⠖⣼⣁⣃"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        fReader.SetPreference(QStringLiteral("BrailleNavHighlight"), QString::fromLatin1(c.mode));
        EXPECT_EQ(fReader.GetNavigationBraille(), QString::fromUtf8(c.braille));
    }

    // Nemeth: the node's own Braille is marked where it stands in the whole; where it does
    // not appear there (12 alone takes a numeric indicator), it is shown alone, all marked.
    fReader.SetPreference(QStringLiteral("BrailleCode"), QStringLiteral("Nemeth"));
    fReader.SetPreference(QStringLiteral("BrailleNavHighlight"), QStringLiteral("All"));
    EXPECT_EQ(fReader.GetNavigationBraille(), QStringLiteral("⣼⣂⣆"));
    const QString sum
        = fReader.SetMathML(QStringLiteral("<math><mi>x</mi><mo>+</mo><mi>y</mi></math>"));
    ASSERT_TRUE(
        fReader.SetNavigationLocation(IdOf(sum, QStringLiteral("mi"), QStringLiteral("y")), 0)
            .size());
    EXPECT_EQ(fReader.GetNavigationBraille(), QStringLiteral("⠭⠬⣽"));
}

TEST_F(MathReaderTest, SpeechStylesVerbosityAndMarkup)
{
    ASSERT_FALSE(fReader.SetMathML(kHalf).isEmpty()) << Error();
    EXPECT_EQ(fReader.GetSpokenText(), QStringLiteral("one half"));
    ASSERT_FALSE(
        fReader.SetMathML(QStringLiteral("<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>"))
            .isEmpty());
    fReader.SetPreference(QStringLiteral("SpeechStyle"), QStringLiteral("SimpleSpeak"));
    fReader.SetPreference(QStringLiteral("Verbosity"), QStringLiteral("Verbose"));
    const QString verbose = fReader.GetSpokenText();
    fReader.SetPreference(QStringLiteral("Verbosity"), QStringLiteral("Terse"));
    const QString terse = fReader.GetSpokenText();
    EXPECT_FALSE(terse.isEmpty());
    EXPECT_GT(verbose.size(), terse.size())
        << verbose.toStdString() << " / " << terse.toStdString();

    fReader.SetPreference(QStringLiteral("TTS"), QStringLiteral("SSML"));
    EXPECT_TRUE(fReader.GetSpokenText().contains(QStringLiteral("<speak")));
    fReader.SetPreference(QStringLiteral("TTS"), QStringLiteral("SAPI5"));
    EXPECT_FALSE(fReader.GetSpokenText().contains(QLatin1Char('<')));

    fReader.SetPreference(QStringLiteral("Language"), QStringLiteral("de"));
    EXPECT_NE(fReader.GetSpokenText(), terse);
    EXPECT_TRUE(fReader.SetPreference(QStringLiteral("Language"), QStringLiteral("xx")).isEmpty());
}

TEST_F(MathReaderTest, CharacterWalkAnswersOncePerLeafThenEmpty)
{
    fReader.SetPreference(QStringLiteral("NavMode"), QStringLiteral("Character"));
    ASSERT_FALSE(fReader
                     .SetMathML(QStringLiteral("<math><mfrac><mi>a</mi><mi>b</mi></mfrac>"
                                               "<mo>+</mo><mi>c</mi></math>"))
                     .isEmpty())
        << Error();
    QStringList leaves{fReader.DoNavigateCommand(QStringLiteral("ReadCurrent"))};
    for (int i = 0; i < 5; ++i) {
        const QString answer
            = fReader.DoNavigateKeyPress(WindowsKeyCode(Qt::Key_Right), false, false, false, false);
        if (answer.isEmpty()) {
            break;
        }
        leaves.append(answer);
    }
    EXPECT_EQ(leaves.size(), 4) << leaves.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fReader.GetError().isEmpty());
    quint32 offset = 1;
    const QString last = fReader.GetNavigationLocation(offset);
    EXPECT_EQ(fReader.GetNavigationMathML(), QStringLiteral("<mi id=\"%1\">c</mi>").arg(last));
    EXPECT_EQ(offset, 0u);
}

TEST_F(MathReaderTest, CharacterWalkStopsAtEachDigitOfANumberWithItsOffset)
{
    fReader.SetPreference(QStringLiteral("NavMode"), QStringLiteral("Character"));
    const QString canonical
        = fReader.SetMathML(QStringLiteral("<math><mn>123</mn><mo>+</mo><mi>x</mi></math>"));
    ASSERT_FALSE(canonical.isEmpty()) << Error();
    const QString number = IdOf(canonical, QStringLiteral("mn"), QStringLiteral("123"));
    ASSERT_FALSE(number.isEmpty());
    QList<QPair<QString, quint32>> stops;
    QStringList spoken;
    for (int i = 0; i < 6; ++i) {
        quint32 offset = 99;
        const QString id = fReader.GetNavigationLocation(offset);
        stops.append({id, offset});
        const QString answer
            = fReader.DoNavigateKeyPress(WindowsKeyCode(Qt::Key_Right), false, false, false, false);
        if (answer.isEmpty()) {
            break;
        }
        spoken.append(answer);
    }
    ASSERT_EQ(stops.size(), 5);
    EXPECT_EQ(stops.at(0), qMakePair(number, 0u));
    EXPECT_EQ(stops.at(1), qMakePair(number, 1u));
    EXPECT_EQ(stops.at(2), qMakePair(number, 2u));
    EXPECT_NE(stops.at(3).first, number);
    EXPECT_EQ(stops.at(4).second, 0u);
    // The digits are spoken one by one, not the whole number.
    EXPECT_FALSE(spoken.at(0).contains(QLatin1String("123"))) << spoken.at(0).toStdString();
    // Going back into the number lands on its last digit; a location sets the offset.
    for (int i = 0; i < 2; ++i) {
        fReader.DoNavigateKeyPress(WindowsKeyCode(Qt::Key_Left), false, false, false, false);
    }
    quint32 offset = 99;
    EXPECT_EQ(fReader.GetNavigationLocation(offset), number);
    EXPECT_EQ(offset, 2u);
    fReader.SetNavigationLocation(number, 1);
    fReader.GetNavigationLocation(offset);
    EXPECT_EQ(offset, 1u);
    fReader.SetNavigationLocation(number, 7);
    fReader.GetNavigationLocation(offset);
    EXPECT_EQ(offset, 2u) << "an offset past the leaf stays on its last character";
}

TEST_F(MathReaderTest, EnhancedWalkStartsAtTheWholeAndNamesPositions)
{
    fReader.SetPreference(QStringLiteral("NavVerbosity"), QStringLiteral("Full"));
    ASSERT_FALSE(
        fReader.SetMathML(QStringLiteral("<math><msqrt><mi>x</mi></msqrt></math>")).isEmpty());
    const QStringList commands{"ZoomIn", "ZoomIn", "ZoomIn", "ZoomOut", "ZoomOut", "ZoomOut"};
    QStringList answers;
    for (const QString &command : commands) {
        answers.append(fReader.DoNavigateCommand(command));
    }
    // The whole, its root, the radicand; nothing below it; back up to the whole; no further.
    EXPECT_FALSE(answers.at(0).isEmpty());
    EXPECT_TRUE(answers.at(1).startsWith(QStringLiteral("Radicand")))
        << answers.at(1).toStdString();
    EXPECT_TRUE(answers.at(2).isEmpty());
    EXPECT_FALSE(answers.at(3).isEmpty());
    EXPECT_FALSE(answers.at(4).isEmpty());
    EXPECT_TRUE(answers.at(5).isEmpty());
}

TEST_F(MathReaderTest, TwoReadersInDifferentModesStayApart)
{
    TMathReader other;
    other.SetRulesDir(MathRulesFolder());
    const QString mathml = QStringLiteral("<math><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>+</mo>"
                                          "<mi>c</mi></math>");
    fReader.SetPreference(QStringLiteral("NavMode"), QStringLiteral("Character"));
    ASSERT_FALSE(fReader.SetMathML(mathml).isEmpty()) << Error();
    ASSERT_FALSE(other.SetMathML(mathml).isEmpty());
    quint32 offset = 0;
    const QString otherStart = other.GetNavigationLocation(offset);

    ASSERT_FALSE(fReader.DoNavigateCommand(QStringLiteral("MoveNext")).isEmpty());
    EXPECT_EQ(other.Preference(QStringLiteral("NavMode")), QStringLiteral("Enhanced"));
    EXPECT_EQ(other.GetNavigationLocation(offset), otherStart);
    // Enhanced zooms into the whole sum; Character cannot zoom at all.
    EXPECT_FALSE(other.DoNavigateCommand(QStringLiteral("ZoomIn")).isEmpty());
    EXPECT_TRUE(fReader.DoNavigateCommand(QStringLiteral("ZoomIn")).isEmpty());
}

// Rate and pause factor shape SSML speech: the prosody rate and the length of every pause.
TEST_F(MathReaderTest, RateAndPauseFactorReachSsmlSpeech)
{
    ASSERT_FALSE(
        fReader
            .SetMathML(QStringLiteral("<math><mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow>"
                                      "<mn>2</mn></mfrac></math>"))
            .isEmpty())
        << Error();
    fReader.SetPreference(QStringLiteral("TTS"), QStringLiteral("SSML"));
    const QRegularExpression pause(QStringLiteral("<break time=\"([0-9]+)ms\"/>"));
    const auto firstPause
        = [&] { return pause.match(fReader.GetSpokenText()).captured(1).toInt(); };
    const int plain = firstPause();
    ASSERT_GT(plain, 0);
    fReader.SetPreference(QStringLiteral("PauseFactor"), QStringLiteral("200"));
    EXPECT_EQ(firstPause(), 2 * plain);
    fReader.SetPreference(QStringLiteral("PauseFactor"), QStringLiteral("0"));
    EXPECT_EQ(firstPause(), 0);
    fReader.SetPreference(QStringLiteral("MathRate"), QStringLiteral("150"));
    EXPECT_TRUE(fReader.GetSpokenText().contains(QStringLiteral("rate=\"150%\"")));
}

// The reset preferences put the navigation mode and the overview back for each new
// expression; without them the choices carry over.
TEST_F(MathReaderTest, ResetPreferencesApplyToEachNewExpression)
{
    fReader.SetPreference(QStringLiteral("NavMode"), QStringLiteral("Character"));
    fReader.SetPreference(QStringLiteral("Overview"), QStringLiteral("True"));
    ASSERT_FALSE(fReader.SetMathML(kHalf).isEmpty()) << Error();
    EXPECT_EQ(fReader.Preference(QStringLiteral("NavMode")), QStringLiteral("Character"));
    EXPECT_EQ(fReader.Preference(QStringLiteral("Overview")), QStringLiteral("True"));

    fReader.SetPreference(QStringLiteral("ResetNavMode"), QStringLiteral("True"));
    fReader.SetPreference(QStringLiteral("ResetOverview"), QStringLiteral("True"));
    ASSERT_FALSE(
        fReader.SetMathML(QStringLiteral("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>")).isEmpty());
    EXPECT_EQ(fReader.Preference(QStringLiteral("NavMode")), QStringLiteral("Enhanced"));
    EXPECT_EQ(fReader.Preference(QStringLiteral("Overview")), QStringLiteral("False"));
}

TEST_F(MathReaderTest, AcceptsAndRemembersPreferencesWithoutEffectHere)
{
    for (const char *name :
         {"SubjectArea", "Chemistry", "Impairment", "SpeechSound", "UseDropNumbers", "AutoZoomOut",
          "ResetNavMode", "ResetOverview", "MathRate", "PauseFactor"}) {
        SCOPED_TRACE(name);
        const QString value = fReader.Preference(QString::fromLatin1(name));
        EXPECT_EQ(fReader.SetPreference(QString::fromLatin1(name), value), value);
    }
    EXPECT_EQ(fReader.SetPreference(QStringLiteral("MathRate"), QStringLiteral("80")),
              QStringLiteral("80"));
    EXPECT_TRUE(
        fReader.SetPreference(QStringLiteral("MathRate"), QStringLiteral("fast")).isEmpty());
    EXPECT_TRUE(
        fReader.SetPreference(QStringLiteral("NoSuchThing"), QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(fReader.GetMathCATVersion().contains(QStringLiteral("speech-rule-engine 4.1.5")));
}

} // namespace
