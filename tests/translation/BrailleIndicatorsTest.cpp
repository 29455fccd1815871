#include "translation/BrailleIndicators.h"

#include "common/QtPrinters.h"
#include "settings/AppConfig.h"

#include <gtest/gtest.h>

namespace {

class BrailleIndicatorsTest : public testing::Test
{
protected:
    BrailleIndicatorsTest()
        : fConfig(QStringLiteral("unused.config"))
    {
        AddSymbol("Bold", 1, "L", "W", "P", "S");
        AddSymbol("Italic", 2, "l", "w", "p", "s");
        AddStyle("Normal", "", "");
        AddStyle("Hyperlink", "<", ">");
        AddStyle("heading 1", QStringLiteral("\u2800#"), QStringLiteral("#\u2800"));
    }

    void AddSymbol(const char *name, int show, const char *letter, const char *word,
                   const char *phrase, const char *symbol)
    {
        auto s = std::make_unique<TFontSymbol>();
        s->Name = name;
        s->ShowSymbol = show;
        s->Letter = letter;
        s->Word = word;
        s->Phrase = phrase;
        s->Symbol = symbol;
        fConfig.FontSymbols().push_back(std::move(s));
    }

    void AddStyle(const QString &name, const QString &begin, const QString &end)
    {
        auto s = std::make_unique<TParaStyle>();
        s->Name = name;
        s->ListStyle = -1;
        s->BeginSymbol = begin;
        s->EndSymbol = end;
        fConfig.ParaStyles().push_back(std::move(s));
    }

    TAppConfig fConfig;
};

const TEmphasis Bold{true, false, false};

TEST_F(BrailleIndicatorsTest, EmphasisByLetterWordAndPhrase)
{
    // Two words: each gets the word indicator.
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "very important", Bold, "Normal"), "Wvery Wimportant");
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "word", Bold, "Normal"), "Wword");
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "a", Bold, "Normal"), "La");
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "one two three four five", Bold, "Normal"),
              "Pone two three four fiveS");
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "", Bold, "Normal"), "");
}

TEST_F(BrailleIndicatorsTest, HeadingsTitlesAndLinksGetOnlySymbolsShownAlways)
{
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "very important", Bold, "heading 1"), "very important");
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "word", Bold, "Title"), "word");
    // Italic is shown always (2), even in headings.
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "word", TEmphasis{false, true, false}, "heading 2"),
              "wword");
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "word", Bold, "Hyperlink"), "word");
    // Underline has no symbol in the settings: skipped.
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "word", TEmphasis{false, false, true}, "Normal"), "word");
}

TEST_F(BrailleIndicatorsTest, BoldThenItalicWrapsInOrder)
{
    // Italic wraps the bold result, so its indicator comes first.
    EXPECT_EQ(AddEmphasisSymbols(fConfig, "word", TEmphasis{true, true, false}, "Normal"),
              "wWword");
}

TEST_F(BrailleIndicatorsTest, HyperlinkWithAndWithoutTarget)
{
    EXPECT_EQ(FormatHyperlink(fConfig, "site", "www.x.org"), "site <www.x.org>");
    EXPECT_EQ(FormatHyperlink(fConfig, "site", ""), "<site>");
    EXPECT_EQ(FormatHyperlink(fConfig, "", "www.x.org"), "");
}

TEST_F(BrailleIndicatorsTest, ParagraphSymbolsWithBlankCellsAsSpaces)
{
    EXPECT_EQ(AddParaSymbols(fConfig, "Intro", "heading 1"), " #Intro# ");
    EXPECT_EQ(AddParaSymbols(fConfig, "Intro", "Hyperlink"), "Intro");
    EXPECT_EQ(AddParaSymbols(fConfig, "Intro", "Toc"), "Intro");
    // An unknown style falls back to "Normal".
    EXPECT_EQ(AddParaSymbols(fConfig, "Intro", "NoSuchStyle"), "Intro");
    EXPECT_EQ(AddParaSymbols(fConfig, "", "heading 1"), "");
}

} // namespace
