#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// Lists the backed-up music profiles of a data folder with a check box each; the caller sets
// `dataFolder`, shows it modally and reads the ticked names. Copies nothing itself.
class TfrmRestoreProfiles : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRestoreProfiles(QWidget *parent = nullptr);

    QString dataFolder;

    // The names of the ticked rows, top to bottom.
    QStringList TickedProfiles() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void SetAllTicks(bool ticked);

    QLabel *lblProfiles = nullptr;
    QListWidget *lvwProfiles = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
