#pragma once

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVStyle.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextBrowser;

// One template offered for import: its shown name, its stored name, its tick and whether no
// template of the working copy has its name yet.
struct TImportStyleItem
{
    QString Text;
    QString Name;
    bool Checked = true;
    bool New = false;
};

// What the import-styles dialog edits: the templates found, sorted by shown name, every one
// ticked at first.
class TImportStylesState
{
public:
    enum TGroup { AllStyles, NewStyles, ExistingStyles };

    void Init(const TRVStyleTemplateCollection &imported,
              const TRVStyleTemplateCollection &existing);
    QList<TImportStyleItem> Items;
    bool Override = true; // existing names are replaced; else added under new names

    void SetChecked(TGroup group, bool checked);
    void Invert();
    QStringList CheckedNames() const;
};

// The import-styles dialog: a thin window over TImportStylesState with the description of
// the selected template. Changes nothing; its caller merges the ticked templates on OK.
class TfrmImportStyle : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmImportStyle(QWidget *parent = nullptr);
    ~TfrmImportStyle() override;

    // The templates found (in `units`), the working copy they go into and the view whose
    // description styles the dialog takes over.
    void Init(const TRVStyleTemplateCollection &imported, TRVStyleUnits units,
              const TRVStyleTemplateCollection &existing, const TRVDocument &preview);

    TImportStylesState &State() { return fState; }
    bool Override() const { return fState.Override; }
    QStringList CheckedNames() const { return fState.CheckedNames(); }

protected:
    void accept() override;

private:
    void ShowChecks();
    void TakeChecks();
    void lvwImportStylesSelectItem();
    void btnSelectClick(bool checkValue);

    TImportStylesState fState;
    TRVDocument fSample;
    bool fCheckValue = true;

    QGroupBox *grpImport = nullptr;
    QLabel *lblImportStyle = nullptr;
    QListWidget *lvwImportStyles = nullptr;
    QLabel *lblDescr = nullptr;
    QTextBrowser *rvSample = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnUnselect = nullptr;
    QPushButton *btnInvert = nullptr;
    QMenu *mnuPopup = nullptr;
    QAction *mnuAll = nullptr;
    QAction *mnuNew = nullptr;
    QAction *mnuOld = nullptr;
    QGroupBox *grpExistingStyles = nullptr;
    QRadioButton *radOverride = nullptr;
    QRadioButton *radAddRenamed = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
