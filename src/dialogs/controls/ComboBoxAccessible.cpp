#include "dialogs/controls/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

// The combo box as Qt presents it (the drop-down list as first child, the edit field of an
// editable one as second), with the name taken from the name or label. Its current entry is
// also its text: the Linux accessibility bridge hands a screen reader the text interface, not
// a text value, so without it the choice could not be read at all.
class TComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TComboBoxAccessible(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // The widget's accessible name, else its buddy label without the accelerator.
            const QString name = QAccessibleWidget::text(QAccessible::Name);
            return name.isEmpty() ? CurrentText() : name;
        }
        case QAccessible::Value:
            return CurrentText();
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return Combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(Combo()->view());
        }
        if (index == 1 && Combo()->isEditable()) {
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child) {
            return -1;
        }
        if (child->object() == Combo()->view()) {
            return 0;
        }
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) {
            return 1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (Combo()->isEditable()
            && Combo()
                   ->lineEdit()
                   ->rect()
                   .translated(Combo()->lineEdit()->mapToGlobal(QPoint(0, 0)))
                   .contains(x, y)) {
            return child(1);
        }
        return nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction()) {
            return;
        }
        if (Combo()->view()->isVisible()) {
            Combo()->hidePopup();
        } else {
            Combo()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The read-only text of the current entry: no caret, no selection of its own.
    QString text(int startOffset, int endOffset) const override
    {
        return CurrentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(CurrentText().size()); }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox *Combo() const { return static_cast<QComboBox *>(widget()); }

    QString CurrentText() const
    {
        return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
    }
};

QAccessibleInterface *ComboBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType()) {
        return new TComboBoxAccessible(static_cast<QComboBox *>(object));
    }
    return nullptr;
}

} // namespace

void InstallComboBoxNames()
{
    static const bool installed = [] {
        QAccessible::installFactory(ComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
