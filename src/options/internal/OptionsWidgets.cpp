/*
 * Builds labels tied to their controls and line edits that refuse a keystroke or paste containing
 * a character DotNumberCharAccepted rejects.
 */
#include "options/internal/OptionsWidgets.h"

#include "options/OptionsFrame.h"

#include <QValidator>

namespace {

class TDotNumberValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input)) {
            if (!DotNumberCharAccepted(c)) {
                return Invalid;
            }
        }
        // Never Intermediate: empty text and accepted characters in any order pass, so callers
        // must still parse the result.
        return Acceptable;
    }
};

} // namespace

QLabel *MakeLabel(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *label = MakeControl<QLabel>(parent, name);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *MakeDotEdit(QWidget *parent, const char *name)
{
    auto *edit = MakeControl<QLineEdit>(parent, name);
    // Parented to the edit, which deletes it; setValidator takes no ownership.
    edit->setValidator(new TDotNumberValidator(edit));
    return edit;
}
