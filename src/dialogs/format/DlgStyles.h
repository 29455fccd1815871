#pragma once

#include "dialogs/format/StyleFuncs.h"
#include "dialogs/format/StylesEditor.h"
#include "platform/richview/model/RVDocument.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class TRVAControlPanel;
class TRVData;

// The styles dialog: the tree of a document's style templates, the fields of the selected
// one, its description with Edit and Reset links, and adding, deleting, importing and
// exporting templates. A thin window over TStyleTemplatesEditor, which holds the working
// copy; the caller reads StyleTemplates() after OK and applies it. Cancel changes nothing.
class TfrmStyles : public QDialog
{
    Q_OBJECT

public:
    // The panel gives the units, the file dialogs and message boxes (the main panel when null).
    explicit TfrmStyles(QWidget *parent = nullptr, TRVAControlPanel *panel = nullptr);
    ~TfrmStyles() override;

    // Takes a copy of the templates (in `units`) and shows the template of the text at the
    // caret, else of its paragraph. `standard` is where standard styles are taken from (may
    // be null: they are built from the standard table); it must outlive the dialog.
    void Init(const TRVStyleTemplateCollection &templates, TRVStyleUnits units, int textTemplateId,
              int paraTemplateId, const TRVStyleTemplateCollection *standard = nullptr);

    // The edited copy; valid while the dialog lives.
    const TRVStyleTemplateCollection &StyleTemplates() const { return fEditor.Templates(); }
    TStyleTemplatesEditor &Editor() { return fEditor; }

    // Rebuilds the tree and selects the template (the first node for -1).
    void BuildTree(int selectedId);

    // Raised when keyboard focus moves onto an item of the description (a link), and with
    // itemNo -1 when it leaves the items; `data` is the description's item list.
    using TFocusedItemEvent = std::function<void(QWidget *view, const TRVData &data, int itemNo)>;
    void SetOnFocusedItem(TFocusedItemEvent handler) { fOnFocusedItem = std::move(handler); }

    // Picks one of `items` for Add Standard; -1 for none. Tests answer here.
    using TChooseEvent = std::function<int(QWidget *owner, const QString &caption,
                                           const QString &label, const QStringList &items)>;
    void SetOnChoose(TChooseEvent handler) { fOnChoose = std::move(handler); }

    // Follows a link of the description by its tag (1 to 8).
    void rvSampleJump(int tag);
    // The import of another file's templates, and the export of the copy.
    void btnImportClick();
    void btnExportClick();
    void mnuAddCustomClick();
    void mnuAddStandardClick();
    void btnDeleteClick();

private:
    void Localize();
    void tvwStylesChange(QTreeWidgetItem *item);
    void edtNameExit();
    void UpdateControls();
    void ShowDescription();
    void MarkLinks();
    void SampleCursorMoved();
    void EditFont();
    void EditParagraph();
    void EditBorder();
    void EditHyperlink();

    TRVAControlPanel *Panel() const;
    TRVUnits DisplayUnits() const;

    TStyleTemplatesEditor fEditor;
    const TRVStyleTemplateCollection *fStandard = nullptr;
    TRVAControlPanel *fPanel = nullptr;
    TRVDocument fSample;
    TFocusedItemEvent fOnFocusedItem;
    TChooseEvent fOnChoose;
    int fLastFocusedItem = -1;
    bool fUpdating = false;

    QTreeWidget *tvwStyles = nullptr;
    QGroupBox *grpStyle = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *edtName = nullptr;
    QLabel *lblApplicable = nullptr;
    QComboBox *cboApplicable = nullptr;
    QLabel *lblBasedOn = nullptr;
    QComboBox *cboBasedOn = nullptr;
    QLabel *lblFollowing = nullptr;
    QComboBox *cboFollowing = nullptr;
    QCheckBox *chkQuickAccess = nullptr;
    QLabel *lblDesc = nullptr;
    QTextBrowser *rvSample = nullptr;
    QPushButton *btnAdd = nullptr;
    QMenu *pmnAdd = nullptr;
    QAction *mnuAddCustom = nullptr;
    QAction *mnuAddStandard = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
