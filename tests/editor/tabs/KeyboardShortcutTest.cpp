#include "editor/tabs/KeyboardShortcut.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

TShortCut Parse(const char *text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText)[0];
}

TEST(KeyboardShortcut, DefaultsAreTheDocumentedKeys)
{
    const TKeyboardShortcut k;
    const std::pair<TShortCut, const char *> expected[] = {
        {k.GotoLeftCell(), "Alt+Left"},
        {k.GotoRightCell(), "Alt+Right"},
        {k.GotoAboveCell(), "Alt+Up"},
        {k.GotoBelowCell(), "Alt+Down"},
        {k.GotoFirstRow(), "Alt+PgUp"},
        {k.GotoLastRow(), "Alt+PgDown"},
        {k.GotoFirstCol(), "Alt+Home"},
        {k.GotoLastCol(), "Alt+End"},
        // rows and columns swapped against the movement keys, as shipped
        {k.SelectToFirstCol(), "Shift+Alt+PgUp"},
        {k.SelectToLastCol(), "Shift+Alt+PgDown"},
        {k.SelectToFirstRow(), "Shift+Alt+Home"},
        {k.SelectToLastRow(), "Shift+Alt+End"},
        {k.SpeakTable(), "Ctrl+Shift+T"},
        {k.SpeakRow(), "Ctrl+Shift+R"},
        {k.SpeakCol(), "Ctrl+Shift+C"},
        {k.SpeakCell(), "Ctrl+Shift+E"},
        {k.GotoPriorSentence(), "Ctrl+Alt+Left"},
        {k.GotoNextSentence(), "Ctrl+Alt+Right"},
        {k.GotoPriorPara(), "Ctrl+Up"},
        {k.GotoNextPara(), "Ctrl+Down"},
        {k.SpeakDocument(), "F7"},
        {k.SpeakSelText(), "Ctrl+F7"},
        {k.SpeakPara(), "Shift+F6"},
        {k.SpeakSentence(), "Ctrl+F6"},
        {k.SpeakLine(), "F6"},
        {k.SpeakWord(), "Ctrl+F5"},
        {k.SpeakChar(), "F5"},
        {k.SpeakFontPara(), "F4"},
        {k.SpeakObject(), "Shift+F5"},
    };
    EXPECT_EQ(std::size(expected), 29u);
    for (const auto &[shortCut, text] : expected) {
        EXPECT_EQ(shortCut, Parse(text)) << text;
    }
}

TEST(KeyboardShortcut, KeyPressComparesWithoutTheKeypadFlag)
{
    const TKeyboardShortcut k;
    QKeyEvent keypadUp(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(ShortCutOfKeyEvent(keypadUp), k.GotoPriorPara());
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(ShortCutOfKeyEvent(f5), k.SpeakChar());
    EXPECT_NE(ShortCutOfKeyEvent(f5), k.SpeakObject());

    TKeyboardShortcut changed;
    changed.SetSpeakChar(Qt::ShiftModifier | Qt::Key_F8);
    EXPECT_FALSE(changed == k);
}

} // namespace
