#include "editor/tabs/BrailleSixKeys.h"

#include "common/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Key events as the window system delivers them, with the text a US layout gives.
void Send(QWidget *w, QEvent::Type type, int key, const QString &text,
          Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent e(type, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &e);
}

QString TextOfKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return QString(QChar(char16_t('a' + key - Qt::Key_A)));
    }
    if (key == Qt::Key_Comma || key == Qt::Key_Period || key == Qt::Key_Space) {
        return QString(QChar(char16_t(key)));
    }
    return QString();
}

void Press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(w, QEvent::KeyPress, key, TextOfKey(key), mods);
}

void Release(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(w, QEvent::KeyRelease, key, TextOfKey(key), mods);
}

// Presses every key of a chord, then releases them in the same order.
void Chord(QWidget *w, std::initializer_list<int> keys)
{
    for (int key : keys) {
        Press(w, key);
    }
    for (int key : keys) {
        Release(w, key);
    }
}

QString Cell(char16_t unicode)
{
    return QString(QChar(unicode));
}

struct ChordCase
{
    const char *name;
    int mode;
    bool unicode;
    std::vector<int> keys;
    QString expected;
    friend void PrintTo(const ChordCase &c, std::ostream *os) { *os << c.name; }
};

class SixKeyChordTest : public testing::TestWithParam<ChordCase>
{
};

TEST_P(SixKeyChordTest, AChordTypesOneCellOnItsFirstRelease)
{
    const ChordCase &c = GetParam();
    QLineEdit edit;
    SetSixKeyInput(&edit, c.mode, c.unicode);
    for (int key : c.keys) {
        Press(&edit, key);
    }
    EXPECT_EQ(edit.text(), QString()) << "nothing before a key is released";
    Release(&edit, c.keys.front());
    EXPECT_EQ(edit.text(), c.expected);
    for (size_t i = 1; i < c.keys.size(); ++i) {
        Release(&edit, c.keys[i]);
    }
    EXPECT_EQ(edit.text(), c.expected) << "the other releases type nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Chords, SixKeyChordTest,
    testing::Values(
        ChordCase{"mode1_FD_ascii", 1, false, {Qt::Key_F, Qt::Key_D}, "b"},
        ChordCase{"mode1_FD_unicode", 1, true, {Qt::Key_F, Qt::Key_D}, Cell(0x2803)},
        ChordCase{"mode2_VCcomma_ascii", 2, false, {Qt::Key_V, Qt::Key_C, Qt::Key_Comma}, "h"},
        ChordCase{
            "mode2_VCcomma_unicode", 2, true, {Qt::Key_V, Qt::Key_C, Qt::Key_Comma}, Cell(0x2813)},
        ChordCase{
            "mode2_commaPeriod_dots56", 2, true, {Qt::Key_Comma, Qt::Key_Period}, Cell(0x2830)},
        ChordCase{"mode1_FJ_dots14", 1, true, {Qt::Key_F, Qt::Key_J}, Cell(0x2809)},
        ChordCase{"mode1_allSix_ascii",
                  1,
                  false,
                  {Qt::Key_F, Qt::Key_D, Qt::Key_S, Qt::Key_J, Qt::Key_K, Qt::Key_L},
                  "="},
        // dots 1 2 4 5 6 is "]" in the Braille ASCII of the dot conversions
        ChordCase{"mode1_dots12456_ascii",
                  1,
                  false,
                  {Qt::Key_F, Qt::Key_D, Qt::Key_J, Qt::Key_K, Qt::Key_L},
                  "]"},
        // a key outside the mode adds no dot to the chord
        ChordCase{"mode1_FwithQ", 1, false, {Qt::Key_F, Qt::Key_Q}, "a"},
        ChordCase{"mode2_ignoresMode1Keys", 2, false, {Qt::Key_F, Qt::Key_V}, "a"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrailleSixKeys, OtherCharactersAreSwallowedAndEditingKeysPass)
{
    QTextEdit edit;
    SetSixKeyInput(&edit, 1, false);
    Chord(&edit, {Qt::Key_Q});
    Chord(&edit, {Qt::Key_1});
    EXPECT_EQ(edit.toPlainText(), QString());

    Chord(&edit, {Qt::Key_F});
    Press(&edit, Qt::Key_Space);
    Release(&edit, Qt::Key_Space);
    Send(&edit, QEvent::KeyPress, Qt::Key_Return, "\r");
    Send(&edit, QEvent::KeyRelease, Qt::Key_Return, "\r");
    Chord(&edit, {Qt::Key_F, Qt::Key_D});
    EXPECT_EQ(edit.toPlainText(), QString("a \nb"));

    Send(&edit, QEvent::KeyPress, Qt::Key_Backspace, "\b");
    Send(&edit, QEvent::KeyRelease, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.toPlainText(), QString("a \n"));
}

TEST(BrailleSixKeys, AutoRepeatTypesNoFurtherCell)
{
    QLineEdit edit;
    SetSixKeyInput(&edit, 1, true);
    Press(&edit, Qt::Key_F);
    Press(&edit, Qt::Key_D);
    for (int i = 0; i < 3; ++i) {
        Send(&edit, QEvent::KeyRelease, Qt::Key_D, "d", Qt::NoModifier, true);
        Send(&edit, QEvent::KeyPress, Qt::Key_D, "d", Qt::NoModifier, true);
    }
    EXPECT_EQ(edit.text(), QString());
    Release(&edit, Qt::Key_D);
    Release(&edit, Qt::Key_F);
    EXPECT_EQ(edit.text(), Cell(0x2803));
}

TEST(BrailleSixKeys, ChordWithCtrlOrShiftTypesNothing)
{
    QLineEdit edit;
    SetSixKeyInput(&edit, 1, false);
    Press(&edit, Qt::Key_F, Qt::ControlModifier);
    Release(&edit, Qt::Key_F, Qt::ControlModifier);
    Press(&edit, Qt::Key_D, Qt::ShiftModifier);
    Release(&edit, Qt::Key_D, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), QString());
}

TEST(BrailleSixKeys, CtrlAReachesAnEditBoxButCtrlZDoesNot)
{
    QLineEdit edit;
    edit.setText("ab");
    SetSixKeyInput(&edit, 1, false);
    edit.insert("c"); // an undo step Ctrl+Z would take back
    Press(&edit, Qt::Key_Z, Qt::ControlModifier);
    Release(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString("abc"));
    Press(&edit, Qt::Key_A, Qt::ControlModifier);
    Release(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), QString("abc"));
}

TEST(BrailleSixKeys, ControlsKeepTheirOwnModeAndOutputForm)
{
    QLineEdit first;
    QLineEdit second;
    SetSixKeyInput(&first, 1, false);
    SetSixKeyInput(&second, 2, true);
    Chord(&first, {Qt::Key_F, Qt::Key_D});
    Chord(&second, {Qt::Key_V, Qt::Key_C});
    Chord(&second, {Qt::Key_F});
    EXPECT_EQ(first.text(), QString("b"));
    EXPECT_EQ(second.text(), Cell(0x2803));

    SetSixKeyInput(&first, 2, false); // changes the first control only
    EXPECT_EQ(SixKeyInputFilter(&second)->Keys(), QString("VCXM,."));
    EXPECT_TRUE(SixKeyInputFilter(&second)->Unicode());
}

TEST(BrailleSixKeys, ModeZeroGivesTheControlBackAndNullIsIgnored)
{
    QLineEdit edit;
    SetSixKeyInput(nullptr, 1, false);
    SetSixKeyInput(&edit, 0, false); // never under six keys: nothing changes
    EXPECT_EQ(SixKeyInputFilter(&edit), nullptr);
    SetSixKeyInput(&edit, 1, false);
    SetSixKeyInput(&edit, 1, false);
    EXPECT_EQ(edit.findChildren<TSixKeyFilter *>().size(), 1) << "hooked once";
    SetSixKeyInput(&edit, 0, false);
    EXPECT_EQ(SixKeyInputFilter(&edit), nullptr);
    Chord(&edit, {Qt::Key_Q});
    EXPECT_EQ(edit.text(), QString("q"));
}

TEST(SixKeyFilter, ServesSeveralWidgetsAndForgetsDestroyedOnes)
{
    TSixKeyFilter filter(sktDocument);
    filter.SetMode(1);
    QTextEdit body;
    auto header = std::make_unique<QTextEdit>();
    filter.Watch(&body);
    filter.Watch(header.get());
    filter.Watch(&body);
    EXPECT_EQ(filter.WatchCount(), 2);

    Chord(header.get(), {Qt::Key_F, Qt::Key_K});
    EXPECT_EQ(header->toPlainText(), QString("e"));
    header.reset();
    EXPECT_EQ(filter.WatchCount(), 1);

    filter.SetMode(0);
    Chord(&body, {Qt::Key_F});
    EXPECT_EQ(body.toPlainText(), QString("f")) << "mode 0 lets everything by";
    filter.SetMode(2);
    filter.Unwatch(&body);
    Chord(&body, {Qt::Key_V});
    EXPECT_EQ(body.toPlainText(), QString("fv"));
}

struct PassCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    bool inDocument;
    bool inControl;
    friend void PrintTo(const PassCase &c, std::ostream *os) { *os << c.name; }
};

class SixKeyPassTest : public testing::TestWithParam<PassCase>
{
};

TEST_P(SixKeyPassTest, DecidesWhichKeysReachTheControl)
{
    const PassCase &c = GetParam();
    EXPECT_EQ(SixKeyPasses(c.key, c.mods, c.text, sktDocument), c.inDocument);
    EXPECT_EQ(SixKeyPasses(c.key, c.mods, c.text, sktControl), c.inControl);
}

const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, SixKeyPassTest,
    testing::Values(PassCase{"letter", Qt::Key_Q, None, "q", false, false},
                    PassCase{"digit", Qt::Key_5, None, "5", false, false},
                    PassCase{"shiftedLetter", Qt::Key_Q, Qt::ShiftModifier, "Q", false, false},
                    PassCase{"space", Qt::Key_Space, None, " ", true, true},
                    PassCase{"enter", Qt::Key_Return, None, "\r", true, true},
                    PassCase{"backspace", Qt::Key_Backspace, None, "\b", true, true},
                    PassCase{"tab", Qt::Key_Tab, None, "\t", true, true},
                    PassCase{"arrow", Qt::Key_Left, None, "", true, true},
                    PassCase{"escape", Qt::Key_Escape, None, "\x1b", true, true},
                    PassCase{"delete", Qt::Key_Delete, None, "\x7f", true, true},
                    PassCase{"ctrlC", Qt::Key_C, Ctrl, "\x03", true, true},
                    PassCase{"ctrlV", Qt::Key_V, Ctrl, "\x16", true, true},
                    PassCase{"ctrlX", Qt::Key_X, Ctrl, "\x18", true, true},
                    PassCase{"ctrlA", Qt::Key_A, Ctrl, "\x01", true, true},
                    PassCase{"ctrlZ", Qt::Key_Z, Ctrl, "\x1a", true, false},
                    PassCase{"ctrlShiftT", Qt::Key_T, Ctrl | Qt::ShiftModifier, "\x14", true,
                             false},
                    PassCase{"altLetter", Qt::Key_F, Qt::AltModifier, "f", true, false},
                    PassCase{"ctrlLeft", Qt::Key_Left, Ctrl, "", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrailleSixKeys, KeyStringsAndCells)
{
    EXPECT_EQ(SixKeyString(1), QString("FDSJKL"));
    EXPECT_EQ(SixKeyString(2), QString("VCXM,."));
    EXPECT_EQ(SixKeyString(3), QString());
    EXPECT_EQ(SixKeyDots({Qt::Key_K, Qt::Key_S}, "FDSJKL"), 0b010100);
    EXPECT_EQ(SixKeyCell(0, true), QChar());
    EXPECT_EQ(SixKeyCell(1, false), QChar('a'));
    EXPECT_EQ(SixKeyCell(63, true), QChar(char16_t(0x283F)));
}

} // namespace
