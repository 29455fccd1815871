#pragma once

#include "editor/print/PageSetup.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TRVAControlPanel;
class TSRichViewEdit;

// The page-setup dialog: margins, mirror margins, paper size, paper source, orientation and
// the header and footer distances of a document. Glue only: it shows TPageSetupValues in the
// control panel's display units and writes them back through Apply as one undo step. Its
// caller keeps it on the stack.
class TfrmPageSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPageSetup(QWidget *parent = nullptr);

    // Fills the dialog from the editor's page and the paper sources of the current queue;
    // the size list holds `pageFormats` and the page's own format.
    void Init(TSRichViewEdit *edit, const QSet<int> &pageFormats);
    // Writes the dialog into the editor (one undo step) and the chosen paper source into
    // the program's printer settings.
    void Apply(TSRichViewEdit *edit);
    void Localize();

    // What the fields hold now (an empty field gives no value).
    TPageSetupValues Values() const;
    // The formats the size list offers.
    const QSet<int> &PageFormats() const { return pageFormats; }
    // The add menu as it opens now.
    QMenu *AddMenu() const { return mnuAdd; }
    void mnuAddPopup();
    void FormatMenuItemClick(int format);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnAddClick();
    void AddFormat(int format);

    TRVAControlPanel *controlPanel = nullptr;
    QSet<int> pageFormats;
    double fPixelsPerInch = 96;

    QGroupBox *grpMargins = nullptr;
    QLabel *lblLeft = nullptr;
    QLabel *lblTop = nullptr;
    QLabel *lblRight = nullptr;
    QLabel *lblBottom = nullptr;
    QDoubleSpinBox *spnLeft = nullptr;
    QDoubleSpinBox *spnTop = nullptr;
    QDoubleSpinBox *spnRight = nullptr;
    QDoubleSpinBox *spnBottom = nullptr;
    QCheckBox *chkMirrorMargins = nullptr;
    QGroupBox *grpPaper = nullptr;
    QLabel *lblSize = nullptr;
    QLabel *lblSource = nullptr;
    QComboBox *cboSize = nullptr;
    QPushButton *btnAdd = nullptr;
    QComboBox *cboSource = nullptr;
    QMenu *mnuAdd = nullptr;
    QGroupBox *grpHeaderFooter = nullptr;
    QLabel *lblHeader = nullptr;
    QLabel *lblFooter = nullptr;
    QDoubleSpinBox *spnHeaderY = nullptr;
    QDoubleSpinBox *spnFooterY = nullptr;
    QGroupBox *grpOrientation = nullptr;
    QRadioButton *radPortrait = nullptr;
    QRadioButton *radLandscape = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
