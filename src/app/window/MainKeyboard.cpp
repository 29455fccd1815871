#include "app/window/MainKeyboard.h"

namespace {

// Document kind of a temporary Braille view tab.
constexpr int kBrailleViewKind = 4;

// Messages of the rich-text actions, by number.
constexpr int kMsgBold = 1077;
constexpr int kMsgNotBold = 1078;
constexpr int kMsgItalic = 1079;
constexpr int kMsgNotItalic = 1080;
constexpr int kMsgUnderlined = 1081;
constexpr int kMsgNotUnderlined = 1082;
constexpr int kMsgAlignLeft = 1103;
constexpr int kMsgAlignRight = 1104;
constexpr int kMsgAlignCentered = 1105;
constexpr int kMsgAlignJustify = 1106;

constexpr Qt::KeyboardModifiers kModifierMask
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

TKeyUpAction Speak(const char *key)
{
    TKeyUpAction action;
    action.command = TKeyUpCommand::SpeakText;
    action.textKey = QString::fromLatin1(key);
    return action;
}

TKeyUpAction SpeakMessage(int number)
{
    TKeyUpAction action;
    action.command = TKeyUpCommand::SpeakMessage;
    action.messageNumber = number;
    return action;
}

TKeyUpAction Command(TKeyUpCommand command)
{
    TKeyUpAction action;
    action.command = command;
    return action;
}

TKeyUpAction FocusIf(bool canFocus, TKeyUpCommand command)
{
    return canFocus ? Command(command) : TKeyUpAction();
}

TKeyUpAction TabKey(Qt::KeyboardModifiers mods, const TKeyUpState &state)
{
    if (!state.hasDocument) {
        return {};
    }
    const bool brailleView = state.activeDocKind == kBrailleViewKind;
    if (mods == Qt::ControlModifier && !brailleView) {
        return Command(TKeyUpCommand::NextTab);
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && !brailleView) {
        return Command(TKeyUpCommand::PriorTab);
    }
    return Command(TKeyUpCommand::ClearCaption);
}

TKeyUpAction EscKey(const TKeyUpState &state)
{
    if (!state.hasDocument) {
        return {};
    }
    if (state.activeDocKind == kBrailleViewKind) {
        TKeyUpAction action = Command(TKeyUpCommand::LeaveBrailleView);
        action.consumeKey = true;
        return action;
    }
    if (state.printPreview) {
        return Command(TKeyUpCommand::LeavePrintPreview);
    }
    if (state.inSubEditor) {
        return Command(TKeyUpCommand::ReturnToMainText);
    }
    if (state.transBarHasFocus) {
        return Command(TKeyUpCommand::FocusDocument);
    }
    return {};
}

TKeyUpAction F11Key(const TKeyUpState &state)
{
    if (state.transBarCanFocus && !state.transBarHasFocus) {
        return Command(TKeyUpCommand::FocusTransBar);
    }
    return state.hasDocument ? Command(TKeyUpCommand::FocusDocument) : TKeyUpAction();
}

TKeyUpAction CtrlLetter(int key, const TKeyUpState &state)
{
    switch (key) {
    case Qt::Key_A:
        return Speak("tvam_msg_SelectAll");
    case Qt::Key_B:
        return SpeakMessage(state.boldDown ? kMsgBold : kMsgNotBold);
    case Qt::Key_C:
        return Speak("tvam_msg_Copied");
    case Qt::Key_D:
        return FocusIf(state.fontCanFocus, TKeyUpCommand::FocusFont);
    case Qt::Key_E:
        return SpeakMessage(kMsgAlignCentered);
    case Qt::Key_I:
        return SpeakMessage(state.italicDown ? kMsgItalic : kMsgNotItalic);
    case Qt::Key_J:
        return SpeakMessage(kMsgAlignJustify);
    case Qt::Key_L:
        return SpeakMessage(kMsgAlignLeft);
    case Qt::Key_Q:
        return FocusIf(state.fontSizeCanFocus, TKeyUpCommand::FocusFontSize);
    case Qt::Key_R:
        return SpeakMessage(kMsgAlignRight);
    case Qt::Key_U:
        return SpeakMessage(state.underlineDown ? kMsgUnderlined : kMsgNotUnderlined);
    case Qt::Key_V:
        return Speak("tvam_msg_Pasted");
    case Qt::Key_Y:
        return Speak("tvam_msg_Redo");
    case Qt::Key_Z:
        return Speak("tvam_msg_Undo");
    default:
        return {};
    }
}

} // namespace

TKeyUpAction MainWindowKeyUp(int key, Qt::KeyboardModifiers modifiers, const TKeyUpState &state)
{
    const Qt::KeyboardModifiers mods = modifiers & kModifierMask;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);

    switch (key) {
    case Qt::Key_Backspace:
        return mods == Qt::AltModifier ? Speak("tvam_msg_Undo") : TKeyUpAction();
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TabKey(mods, state);
    case Qt::Key_Escape:
        return EscKey(state);
    case Qt::Key_F11:
        return F11Key(state);
    default:
        break;
    }

    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (keypad || mods != (Qt::ControlModifier | Qt::AltModifier) || !state.hasDocument) {
            return {};
        }
        TKeyUpAction action = Command(TKeyUpCommand::ApplyStyleTemplate);
        const int digit = key - Qt::Key_0;
        // Digit 0 removes the template; the others pick the template of that heading level.
        if (digit != 0) {
            action.templateName = QStringLiteral("heading %1").arg(digit);
        }
        return action;
    }

    if (mods == Qt::ControlModifier) {
        return CtrlLetter(key, state);
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_S) {
            return FocusIf(state.stylesCanFocus, TKeyUpCommand::FocusStyles);
        }
        if (key == Qt::Key_Z) {
            return Speak("tvam_msg_Redo");
        }
    }
    return {};
}
