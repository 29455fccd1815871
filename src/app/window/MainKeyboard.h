#pragma once

#include <QString>
#include <Qt>

// What the main window knows when a key is released, as far as its key handler asks.
struct TKeyUpState
{
    bool hasDocument = false; // a document tab is active
    int activeDocKind = -1;   // document kind of the active tab; 4 is a Braille view
    bool boldDown = false;    // the tool buttons' states after the command ran
    bool italicDown = false;
    bool underlineDown = false;
    bool fontCanFocus = false; // cboFont, cboFontSize, cboStyles can take the focus
    bool fontSizeCanFocus = false;
    bool stylesCanFocus = false;
    bool transBarCanFocus = false; // the translation bar is shown and enabled
    bool transBarHasFocus = false;
    bool printPreview = false; // the active document is in print preview
    bool inSubEditor = false;  // the caret is in a header, footer or note
};

enum class TKeyUpCommand {
    None,
    SpeakText,          // speak the text of textKey
    SpeakMessage,       // speak the rich-text message messageNumber
    ClearCaption,       // clear the window caption, nothing else
    NextTab,            // clear the caption, go to the next visible tab
    PriorTab,           // clear the caption, go to the previous visible tab
    ApplyStyleTemplate, // apply templateName to whole paragraphs; empty name: no template
    FocusFont,
    FocusFontSize,
    FocusStyles,
    FocusTransBar,
    FocusDocument,
    LeaveBrailleView,  // remove the view tab and bring the window back (Esc)
    LeavePrintPreview, // back to the normal view at 125 % zoom
    ReturnToMainText,  // leave header, footer or note for the main text
};

// What the window does on a key release. consumeKey: the key goes no further.
struct TKeyUpAction
{
    TKeyUpCommand command = TKeyUpCommand::None;
    QString textKey;
    int messageNumber = 0;
    QString templateName;
    bool consumeKey = false;
};

// The main window's key-up table and its Esc chain. Modifiers match as an exact set (Ctrl is
// Ctrl alone; Shift+Tab arrives as Backtab and counts as Tab); a key with modifiers that the
// table does not list does nothing. Digits of the number pad are not the digit keys.
TKeyUpAction MainWindowKeyUp(int key, Qt::KeyboardModifiers modifiers, const TKeyUpState &state);
