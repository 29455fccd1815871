#pragma once

#include "platform/richview/model/RVItem.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A sequence name offered by the caption dialog, with the numbering it has.
struct TSeqName
{
    QString Name;
    TRVPageNumberType NumberType = rvpntDecimal;

    bool operator==(const TSeqName &other) const = default;
};

// What the caption dialog edits: the sequence (its name and numbering), the caption text,
// whether the label (the sequence name) is left out, and above or below the object.
struct TInsCaptionState
{
    QList<TSeqName> Names; // offered, in order
    QString SeqName;
    TRVPageNumberType NumberType = rvpntDecimal;
    QString Caption;
    bool ExcludeLabel = false;
    bool Above = false;

    // A sequence name is usable when it holds more than blanks and does not start with "@".
    static bool NameUsable(const QString &name);
};

// The caption dialog, a thin window over TInsCaptionState: the caller fills the state, calls
// ShowState, and reads the state back after OK (Insert).
class TfrmInsertCaption : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrOK = 1;
    static constexpr int mrCancel = 2;

    explicit TfrmInsertCaption(QWidget *parent = nullptr);

    TInsCaptionState &State() { return fState; }
    void ShowState();

    QGroupBox *grpProperties = nullptr;
    QLabel *lblName = nullptr;
    QComboBox *cboName = nullptr;
    QLabel *lblNumType = nullptr;
    QComboBox *cboNumType = nullptr;
    QLabel *lblCaption = nullptr;
    QLineEdit *edtCaption = nullptr;
    QCheckBox *chkExcludeLabel = nullptr;
    QGroupBox *grpPosition = nullptr;
    QRadioButton *radAbove = nullptr;
    QRadioButton *radBelow = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void cboNameChange();
    void cboNameSelect(int index);
    void TakeControls();

    TInsCaptionState fState;
};
