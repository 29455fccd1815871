#pragma once

#include <QList>

class QWidget;

// What a localized text of the options dialog is given to.
enum class TOptionsTextKind {
    Caption, // a label's, check box's, button's or group's text; the form's title
    Hint,    // the help line's text, also the control's accessible description
    Item,    // the text of a fixed list item, by index
};

// One text of the options dialog: the control (object name), the key it is looked up by, and
// its English text, which is also the lookup's default.
struct TOptionsText
{
    const char *Control;
    const char *Key;
    TOptionsTextKind Kind;
    int Index; // the item, for TOptionsTextKind::Item
    const char *English;
};

// Every fixed text of the dialog's pages; the tree nodes' texts are in OptionsNodes().
const QList<TOptionsText> &OptionsTexts();
// The texts of the music pages, part of OptionsTexts().
QList<TOptionsText> MusicOptionsTexts();

// Gives every control under `form` (the form included, by its object name) its text in the
// current language, then every labelled control its label's text as its accessible name.
// Controls the table names that `form` lacks are skipped.
void LocalizeOptions(QWidget *form);

// The hint a control carries (empty when none).
QString OptionsHint(const QWidget *control);
