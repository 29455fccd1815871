/*
 * Checks the conversions between ANSI bytes and Unicode text in both directions, including the
 * flag that reports whether any character was lost.
 */
#include "platform/os/CodePage.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    bool lossless = false;
    EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(CodePage, HighBytesAreTheWindowsCharacters)
{
    EXPECT_EQ(AnsiToUnicode("\x80\x93\xE9"), QString::fromUtf8("\u20AC\u201C\u00E9"));
    EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("\u20AC\u2122")), QByteArray("\x80\x99"));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    bool lossless = true;
    // U+1D400 is a surrogate pair in a QString, yet its two units must yield a single question
    // mark.
    EXPECT_EQ(
        UnicodeToAnsi(QString::fromUtf8("a\u03A9") + QString::fromUcs4(U"\U0001D400"), &lossless),
        QByteArray("a??"));
    EXPECT_FALSE(lossless);
}
