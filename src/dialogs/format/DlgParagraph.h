#pragma once

#include "dialogs/format/ParagraphDialog.h"

#include <QDialog>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TRVSpinEdit;

// Draws the paragraph dialog's sample: three paragraphs, the middle one in the dialog's
// formatting at half its lengths. No tab stop.
class TParagraphSample : public QWidget
{
    Q_OBJECT

public:
    explicit TParagraphSample(QWidget *parent = nullptr);
    void SetFormat(const QTextBlockFormat &format);
    QSize sizeHint() const override { return {360, 110}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTextDocument fDocument;
};

// The paragraph dialog: a thin window over TParagraphDialogState. The caller fills State(),
// calls ShowState(), runs exec() and on Accepted reads State() back. Changes no document.
class TfrmParagraph : public QDialog
{
    Q_OBJECT

public:
    TfrmParagraph(QWidget *parent, TRVUnits displayUnits, TRVStyleUnits styleUnits);

    TParagraphDialogState &State() { return fState; }
    void ShowState();

protected:
    void accept() override;

private:
    void FormCreate();
    void Localize();
    void TakeControls();
    void Edited(void (TParagraphDialogState::*rule)());
    void RefreshTabList(int select);
    void lstTabsClick();
    void btnAddClick();
    void btnSetClick();
    void btnDeleteClick();
    void btnDeleteAllClick();
    void UpdateSample();
    TRVTabAlign CheckedTabAlign() const;
    QString CheckedLeader() const;

    TParagraphDialogState fState;
    bool fUpdating = false;

    QTabWidget *pagParagraph = nullptr;
    QWidget *tabIndents = nullptr;
    QWidget *tabTabs = nullptr;
    QWidget *tabTextFlow = nullptr;
    QGroupBox *grpAlign = nullptr;
    QButtonGroup *grpAlignButtons = nullptr;
    QLabel *lblLastLine = nullptr;
    QComboBox *cboLastLine = nullptr;
    QGroupBox *grpSpacing = nullptr;
    QLabel *lblBefore = nullptr;
    TRVSpinEdit *spnBefore = nullptr;
    QLabel *lblAfter = nullptr;
    TRVSpinEdit *spnAfter = nullptr;
    QLabel *lblSpacing = nullptr;
    QComboBox *cboSpacing = nullptr;
    QLabel *lblAt = nullptr;
    TRVSpinEdit *spnAt = nullptr;
    QGroupBox *grpIndents = nullptr;
    QLabel *lblLeft = nullptr;
    TRVSpinEdit *spnLeftIndent = nullptr;
    QLabel *lblRight = nullptr;
    TRVSpinEdit *spnRightIndent = nullptr;
    QLabel *lblFirstLine = nullptr;
    TRVSpinEdit *spnFirstLineIndent = nullptr;
    QRadioButton *radIndented = nullptr;
    QRadioButton *radHanging = nullptr;
    QButtonGroup *grpFirstLine = nullptr;
    QGroupBox *grpSample = nullptr;
    TParagraphSample *rvSample = nullptr;
    QLabel *lblTabs = nullptr;
    QListWidget *lstTabs = nullptr;
    QLabel *lblTabPos = nullptr;
    TRVSpinEdit *spnTabPos = nullptr;
    QGroupBox *grpTabAlign = nullptr;
    QButtonGroup *grpTabAlignButtons = nullptr;
    QGroupBox *grpLeader = nullptr;
    QButtonGroup *grpLeaderButtons = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnDeleteAll = nullptr;
    QLabel *lblDelTabs = nullptr;
    QLabel *lblOutlineLevel = nullptr;
    QComboBox *cboOutline = nullptr;
    QGroupBox *grpPagination = nullptr;
    QCheckBox *chkKeepLinesTogether = nullptr;
    QCheckBox *chkKeepWithNext = nullptr;
    QCheckBox *chkWidowOrphan = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
