#pragma once

#include "settings/Events.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A group box that is not a stop of the Tab key: Tab moves from the control before it straight
// into the controls it holds, so a screen reader never lands on the frame itself. Given items,
// it is a radio group: one radio button per item, of which at most one is checked; the arrow
// keys move between them.
class TOfficeRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TOfficeRadioGroup(QWidget *parent = nullptr);
    explicit TOfficeRadioGroup(const QString &title, QWidget *parent = nullptr);

    // Off after creation.
    bool TabStop() const { return fTabStop; }
    void SetTabStop(bool on);

    // Replaces the radio buttons; none is checked afterwards.
    void SetItems(const QStringList &items);
    const QStringList &Items() const { return fItems; }
    // The checked item, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Raised when the user checks an item, with this group as the sender.
    const TNotifyEvent &OnClick() const { return fOnClick; }
    void SetOnClick(TNotifyEvent handler) { fOnClick = std::move(handler); }

private:
    bool fTabStop = false;
    QStringList fItems;
    QButtonGroup *fButtons = nullptr;
    TNotifyEvent fOnClick;
};

// The group box of the dialogs: the radio group above, unchanged.
class TGroupBox : public TOfficeRadioGroup
{
    Q_OBJECT

public:
    using TOfficeRadioGroup::TOfficeRadioGroup;
};
