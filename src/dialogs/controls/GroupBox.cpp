#include "dialogs/controls/GroupBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TOfficeRadioGroup::TOfficeRadioGroup(QWidget *parent)
    : TOfficeRadioGroup(QString(), parent)
{}

TOfficeRadioGroup::TOfficeRadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , fButtons(new QButtonGroup(this))
{
    SetTabStop(false);
    connect(fButtons, &QButtonGroup::idClicked, this, [this](int) {
        if (fOnClick) {
            fOnClick(this);
        }
    });
}

void TOfficeRadioGroup::SetTabStop(bool on)
{
    fTabStop = on;
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void TOfficeRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *button : fButtons->buttons()) {
        fButtons->removeButton(button);
        delete button;
    }
    fItems = items;
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    if (!column) {
        column = new QVBoxLayout(this);
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        button->setObjectName(QStringLiteral("item%1").arg(i));
        fButtons->addButton(button, i);
        column->addWidget(button);
    }
}

int TOfficeRadioGroup::ItemIndex() const
{
    return fButtons->checkedId();
}

void TOfficeRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *button = fButtons->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton *checked = fButtons->checkedButton()) {
        fButtons->setExclusive(false);
        checked->setChecked(false);
        fButtons->setExclusive(true);
    }
}
