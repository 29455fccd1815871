/*
 * Checks the rules behind the equation dialog as plain functions, without opening a dialog. They
 * cover which buttons are enabled, how typed sizes and border tags are read, how file names and
 * file contents are converted, and when colour words are translated. Most inputs are passed in
 * directly, such as whether an expression parses or how a message is looked up. The export test is
 * the one that starts the math service, since it has to turn LaTeX into MathML.
 */
#include "dialogs/mathmusic/EquationDialogLogic.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "platform/math/MathEquation.h"

#include <gtest/gtest.h>

namespace {

struct ButtonCase
{
    const char *name;
    QString expression;
    bool parses;
    TEquationButtons expected;
};

class EquationButtons : public testing::TestWithParam<ButtonCase>
{
};

TEST_P(EquationButtons, FollowTheExpression)
{
    // The fields are compared one by one, so a failure names the button that is wrong.
    const ButtonCase &c = GetParam();
    const TEquationButtons b = EquationButtonsFor(c.expression, c.parses);
    EXPECT_EQ(b.Ok, c.expected.Ok);
    EXPECT_EQ(b.Export, c.expected.Export);
    EXPECT_EQ(b.Check, c.expected.Check);
    EXPECT_EQ(b.OpenEditor, c.expected.OpenEditor);
}

// An empty or blank expression leaves just the editor button, one that does not parse leaves just
// Check, and one that parses enables all four.
INSTANTIATE_TEST_SUITE_P(
    Rules, EquationButtons,
    testing::Values(ButtonCase{"empty", "", false, {false, false, false, true}},
                    ButtonCase{"blanksOnly", "  \n ", false, {false, false, false, true}},
                    ButtonCase{"unreadable", "\\frac{", false, {false, false, true, false}},
                    ButtonCase{"readable", "x^2", true, {true, true, true, true}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both "\r\n" and a lone "\n" vanish, so the braces of the fraction end up side by side.
TEST(EquationDialogLogic, LineBreaksAreRemovedWithoutABlank)
{
    EXPECT_EQ(EquationSingleLine("\\frac{a}\r\n{b}\n+c"), "\\frac{a}{b}+c");
}

TEST(EquationDialogLogic, SizesAreKeptInHalfPoints)
{
    // Starts at -1, so that a size that was not written would show. Twice 10.5 is the whole number
    // 21, which is why half points fit an int; the blanks around it are ignored. Blank text,
    // words, zero and negative sizes are refused.
    int size = -1;
    EXPECT_TRUE(DoubledFontSize("11", size));
    EXPECT_EQ(size, 22);
    EXPECT_TRUE(DoubledFontSize(" 10.5 ", size));
    EXPECT_EQ(size, 21);
    for (const char *bad : {"", "  ", "big", "0", "-4"}) {
        EXPECT_FALSE(DoubledFontSize(QString::fromLatin1(bad), size)) << bad;
    }
}

TEST(EquationDialogLogic, BorderWidthsAndTheirTag)
{
    EXPECT_EQ(BorderWidthTexts("px").size(), kBorderWidthCount);
    EXPECT_EQ(BorderWidthTexts("px").first(), "0 px");
    EXPECT_EQ(BorderWidthPixels(0), 0) << "the first width is no border";
    EXPECT_EQ(BorderWidthPixels(5), 5);
    EXPECT_EQ(BorderIndexFromTag("3"), 3);
    // Text that is no number and numbers outside the list, such as 6 and -1, fall back to index 0,
    // no border.
    for (const char *tag : {"", "wide", "6", "-1"}) {
        EXPECT_EQ(BorderIndexFromTag(QString::fromLatin1(tag)), 0) << tag;
    }
}

// The extension is added just to a name that has none; "eq.xml" keeps its own even with the LaTeX
// entry.
TEST(EquationDialogLogic, ExportNamesGetTheExtensionOfTheFilterEntry)
{
    EXPECT_EQ(EquationExportFileName("/t/eq", efkLatex), "/t/eq.latex");
    EXPECT_EQ(EquationExportFileName("/t/eq", efkMathML), "/t/eq.mathml");
    EXPECT_EQ(EquationExportFileName("/t/eq.xml", efkLatex), "/t/eq.xml");
}

TEST(EquationDialogLogic, ImportReadsUtf8AndOlderAnsiFiles)
{
    TMathEquation equation;
    EXPECT_EQ(EquationImportText(equation, QStringLiteral("α ≤ β").toUtf8(), efkLatex), "α ≤ β");
    // "x ± 1" written in the ANSI code page: 0xB1 is no UTF-8.
    EXPECT_EQ(EquationImportText(equation, QByteArray("x \xB1 1"), efkLatex), "x ± 1");
    // A leading UTF-8 byte order mark is dropped. The "y" also ends the hex escape; a letter from
    // a to f there would be read as part of it.
    EXPECT_EQ(EquationImportText(equation, QByteArray("\xEF\xBB\xBFy"), efkLatex), "y");
}

TEST(EquationDialogLogic, ExportWritesUtf8AndTheFilterEntryDecidesTheKind)
{
    // Has to stand before the service is created, so that a skipped run does not start it.
    SKIP_WITHOUT_NODE();
    TScopedMathService service;
    TMathEquation equation;
    const QByteArray latex = EquationExportBytes(equation, "\\alpha \\le \\beta", efkLatex);
    EXPECT_EQ(QString::fromUtf8(latex), "\\alpha \\le \\beta");
    const QString mathml
        = QString::fromUtf8(EquationExportBytes(equation, "\\alpha \\le \\beta", efkMathML));
    EXPECT_TRUE(mathml.contains("<math")) << mathml.toStdString();
    EXPECT_TRUE(mathml.contains(QStringLiteral("α"))) << "Greek letters survive as UTF-8";
    EXPECT_TRUE(mathml.contains(QStringLiteral("≤")));
    // A MathML file read back gives LaTeX.
    const QString back = EquationImportText(equation, mathml.toUtf8(), efkMathML);
    // Asks for the command name alone, because LaTeX made from MathML need not match the original
    // text.
    EXPECT_TRUE(back.contains("alpha")) << back.toStdString();
}

} // namespace

namespace {

// One word as it is stored, with the charset and language of the user, and the word that must be
// shown.
struct ColourWordCase
{
    const char *name;
    int charset;
    QString language;
    QString word;
    QString expected;
};

class ColourWords : public testing::TestWithParam<ColourWordCase>
{
};

// The language file of a Western language other than English (US), as a message lookup.
QString GermanMessage(int message)
{
    // LocalizedColourWord() picks the numbers: the cases below show that "red" asks for 393 and
    // "gray" for 392. A number without a text gives an empty string.
    switch (message) {
    case 393:
        return QStringLiteral("Rot");
    case 392:
        return QStringLiteral("Grau 50");
    case 390:
        return QStringLiteral("<untranslated>");
    default:
        return QString();
    }
}

TEST_P(ColourWords, AreShownInTheUsersLanguageOnlyForWesternLanguagesBesideEnglishUS)
{
    const ColourWordCase &c = GetParam();
    // The charset and language decide first; the lookup is used just when they allow it. It is the
    // same German one in each case, which is why the Polish case expects a German word.
    const QString shown = ColourNamesLocalized(c.charset, c.language)
                              ? LocalizedColourWord(c.word, GermanMessage)
                              : c.word;
    EXPECT_EQ(shown, c.expected);
}

// "Grau 50" turns into "Grau-50", because blanks in a translation become dashes. Without a usable
// message, or for a word that is no colour, the word itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourWords,
    testing::Values(ColourWordCase{"westernLanguage", 0, "German", "red", "Rot"},
                    ColourWordCase{"blanksBecomeDashes", 238, "Polish", "gray", "Grau-50"},
                    ColourWordCase{"englishUS", 0, "English (US)", "red", "red"},
                    ColourWordCase{"defaultCharset", 1, "German", "red", "red"},
                    ColourWordCase{"eastAsian", 128, "Japanese", "red", "red"},
                    ColourWordCase{"arabic", 178, "Arabic", "red", "red"},
                    ColourWordCase{"missingMessage", 0, "German", "blue", "blue"},
                    ColourWordCase{"notAColour", 0, "German", "a", "a"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
