#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// What the pick-one-item dialog shows and what it gives back: a caption, the label of the
// list, the entries and the chosen entry's index (-1 for none).
struct TItemListState
{
    QString Caption;
    QString Label;
    QStringList Items;
    int ItemIndex = 0;

    // The entry selected when the dialog opens: ItemIndex when it names an entry, else the
    // first entry; -1 for an empty list.
    int InitialIndex() const;
};

// The pick-one-item dialog: a thin window over TItemListState. The caller fills State(),
// calls ShowState(), runs exec() and reads ChosenIndex(), which is -1 unless OK (or a double
// click) closed the dialog with an entry selected.
class TfrmItemList : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmItemList(QWidget *parent = nullptr);

    TItemListState &State() { return fState; }
    void ShowState();
    int ChosenIndex() const { return fChosenIndex; }

    // Shows the dialog modally over `parent`; the chosen index, or -1 on Cancel or Esc.
    static int Choose(QWidget *parent, const QString &caption, const QString &label,
                      const QStringList &items, int initialIndex = 0);

protected:
    void accept() override;
    void reject() override;

private:
    TItemListState fState;
    int fChosenIndex = -1;
    QLabel *lblList = nullptr;
    QListWidget *lstList = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
