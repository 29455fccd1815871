#include "app/window/MainKeyboard.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

TKeyUpState WithDocument(int kind = 0)
{
    TKeyUpState state;
    state.hasDocument = true;
    state.activeDocKind = kind;
    return state;
}

struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    TKeyUpState state;
    TKeyUpCommand command;
    QString textKey = {};
    int message = 0;
    QString templateName = {};
    bool consumed = false;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyTable : public testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyTable, ActsOnTheRowThatMatchesExactly)
{
    const KeyCase &c = GetParam();
    const TKeyUpAction action = MainWindowKeyUp(c.key, c.modifiers, c.state);
    EXPECT_EQ(action.command, c.command);
    EXPECT_EQ(action.textKey, c.textKey);
    EXPECT_EQ(action.messageNumber, c.message);
    EXPECT_EQ(action.templateName, c.templateName);
    EXPECT_EQ(action.consumeKey, c.consumed);
}

TKeyUpState Bold(bool down)
{
    TKeyUpState s;
    s.boldDown = down;
    return s;
}

TKeyUpState Italic(bool down)
{
    TKeyUpState s;
    s.italicDown = down;
    return s;
}

TKeyUpState Underline(bool down)
{
    TKeyUpState s;
    s.underlineDown = down;
    return s;
}

TKeyUpState Focusable()
{
    TKeyUpState s;
    s.fontCanFocus = s.fontSizeCanFocus = s.stylesCanFocus = true;
    return s;
}

using C = TKeyUpCommand;

INSTANTIATE_TEST_SUITE_P(
    Speech, KeyTable,
    testing::Values(
        KeyCase{"altBackspaceUndo",
                Qt::Key_Backspace,
                Qt::AltModifier,
                {},
                C::SpeakText,
                "tvam_msg_Undo"},
        KeyCase{"backspaceAlone", Qt::Key_Backspace, kNone, {}, C::None},
        KeyCase{"ctrlA", Qt::Key_A, kCtrl, {}, C::SpeakText, "tvam_msg_SelectAll"},
        KeyCase{"ctrlBOn", Qt::Key_B, kCtrl, Bold(true), C::SpeakMessage, {}, 1077},
        KeyCase{"ctrlBOff", Qt::Key_B, kCtrl, Bold(false), C::SpeakMessage, {}, 1078},
        KeyCase{"ctrlShiftBNothing", Qt::Key_B, kCtrlShift, Bold(true), C::None},
        KeyCase{"ctrlC", Qt::Key_C, kCtrl, {}, C::SpeakText, "tvam_msg_Copied"},
        KeyCase{"ctrlAltCNothing", Qt::Key_C, kCtrlAlt, {}, C::None},
        KeyCase{"ctrlE", Qt::Key_E, kCtrl, {}, C::SpeakMessage, {}, 1105},
        KeyCase{"ctrlIOn", Qt::Key_I, kCtrl, Italic(true), C::SpeakMessage, {}, 1079},
        KeyCase{"ctrlIOff", Qt::Key_I, kCtrl, Italic(false), C::SpeakMessage, {}, 1080},
        KeyCase{"ctrlJ", Qt::Key_J, kCtrl, {}, C::SpeakMessage, {}, 1106},
        KeyCase{"ctrlL", Qt::Key_L, kCtrl, {}, C::SpeakMessage, {}, 1103},
        KeyCase{"ctrlR", Qt::Key_R, kCtrl, {}, C::SpeakMessage, {}, 1104},
        KeyCase{"ctrlUOn", Qt::Key_U, kCtrl, Underline(true), C::SpeakMessage, {}, 1081},
        KeyCase{"ctrlUOff", Qt::Key_U, kCtrl, Underline(false), C::SpeakMessage, {}, 1082},
        KeyCase{"ctrlV", Qt::Key_V, kCtrl, {}, C::SpeakText, "tvam_msg_Pasted"},
        KeyCase{"ctrlY", Qt::Key_Y, kCtrl, {}, C::SpeakText, "tvam_msg_Redo"},
        KeyCase{"ctrlZ", Qt::Key_Z, kCtrl, {}, C::SpeakText, "tvam_msg_Undo"},
        KeyCase{"ctrlShiftZ", Qt::Key_Z, kCtrlShift, {}, C::SpeakText, "tvam_msg_Redo"},
        KeyCase{"ctrlXNothing", Qt::Key_X, kCtrl, {}, C::None},
        KeyCase{"ctrlMetaCNothing", Qt::Key_C, kCtrl | Qt::MetaModifier, {}, C::None}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Focus, KeyTable,
    testing::Values(KeyCase{"ctrlD", Qt::Key_D, kCtrl, Focusable(), C::FocusFont},
                    KeyCase{"ctrlDUnfocusable", Qt::Key_D, kCtrl, {}, C::None},
                    KeyCase{"ctrlQ", Qt::Key_Q, kCtrl, Focusable(), C::FocusFontSize},
                    KeyCase{"ctrlShiftS", Qt::Key_S, kCtrlShift, Focusable(), C::FocusStyles},
                    KeyCase{"ctrlSNothing", Qt::Key_S, kCtrl, Focusable(), C::None},
                    KeyCase{"f11ToBar", Qt::Key_F11, Qt::ShiftModifier,
                            [] {
                                TKeyUpState s = WithDocument();
                                s.transBarCanFocus = true;
                                return s;
                            }(),
                            C::FocusTransBar},
                    KeyCase{"f11BackToDocument", Qt::Key_F11, kNone,
                            [] {
                                TKeyUpState s = WithDocument();
                                s.transBarCanFocus = s.transBarHasFocus = true;
                                return s;
                            }(),
                            C::FocusDocument},
                    KeyCase{"f11BarHidden", Qt::Key_F11, kNone, WithDocument(), C::FocusDocument},
                    KeyCase{"f11NothingAtAll", Qt::Key_F11, kNone, {}, C::None}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    TabsAndStyles, KeyTable,
    testing::Values(
        KeyCase{"ctrlTabNext", Qt::Key_Tab, kCtrl, WithDocument(), C::NextTab},
        // Shift+Tab arrives as Backtab
        KeyCase{"ctrlShiftTabPrior", Qt::Key_Backtab, kCtrlShift, WithDocument(), C::PriorTab},
        KeyCase{"ctrlTabInBrailleView", Qt::Key_Tab, kCtrl, WithDocument(4), C::ClearCaption},
        KeyCase{"tabAloneClearsCaption", Qt::Key_Tab, kNone, WithDocument(), C::ClearCaption},
        KeyCase{"ctrlAltTabClearsCaption", Qt::Key_Tab, kCtrlAlt, WithDocument(), C::ClearCaption},
        KeyCase{"tabWithoutDocument", Qt::Key_Tab, kCtrl, {}, C::None},
        KeyCase{"heading3",
                Qt::Key_3,
                kCtrlAlt,
                WithDocument(),
                C::ApplyStyleTemplate,
                {},
                0,
                "heading 3"},
        KeyCase{"digit0NoTemplate", Qt::Key_0, kCtrlAlt, WithDocument(), C::ApplyStyleTemplate},
        KeyCase{"headingWithoutDocument", Qt::Key_3, kCtrlAlt, {}, C::None},
        KeyCase{"headingCtrlOnly", Qt::Key_3, kCtrl, WithDocument(), C::None},
        KeyCase{"headingFromKeypad", Qt::Key_3, kCtrlAlt | Qt::KeypadModifier, WithDocument(),
                C::None}),
    [](const auto &info) { return std::string(info.param.name); });

TKeyUpState EscState(int kind, bool preview, bool sub, bool barFocus)
{
    TKeyUpState s = WithDocument(kind);
    s.printPreview = preview;
    s.inSubEditor = sub;
    s.transBarHasFocus = barFocus;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    EscChain, KeyTable,
    testing::Values(KeyCase{"brailleViewFirstAndConsumed",
                            Qt::Key_Escape,
                            kNone,
                            EscState(4, true, true, true),
                            C::LeaveBrailleView,
                            {},
                            0,
                            {},
                            true},
                    KeyCase{"previewBeforeSubEditor", Qt::Key_Escape, kNone,
                            EscState(0, true, true, true), C::LeavePrintPreview},
                    KeyCase{"subEditor", Qt::Key_Escape, Qt::ShiftModifier,
                            EscState(2, false, true, true), C::ReturnToMainText},
                    KeyCase{"barFocus", Qt::Key_Escape, kNone, EscState(0, false, false, true),
                            C::FocusDocument},
                    KeyCase{"plainDocument", Qt::Key_Escape, kNone,
                            EscState(0, false, false, false), C::None},
                    KeyCase{"noDocument", Qt::Key_Escape, kNone, {}, C::None}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
