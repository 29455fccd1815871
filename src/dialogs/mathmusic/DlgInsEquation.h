#pragma once

#include "dialogs/mathmusic/MathFavourites.h"
#include "platform/math/MathCatalogue.h"
#include "platform/math/MathEquation.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TAdExpressionGrid;
class TColorCombo;
class TMathControl;
class TOptionalSpinBox;
class TSearchPanel;

// "Insert equation": the user writes an equation in LaTeX (with a preview), checks it,
// imports or exports it as a LaTeX or MathML file, and sets its font, size, colour, inline
// style, border, fill and spacing, and the document's defaults for new equations. The caller
// fills it (Init for a new equation, SetMathItem for one of the document), runs it modally and
// reads back NewMathItem or GetMathItem and ChangeDefaults. A result of OpenEditorResult asks
// for the math editor with the expression. Modal, on the caller's stack.
class TfrmInsEquation : public QDialog
{
    Q_OBJECT

public:
    static constexpr int OpenEditorResult = 8;

    explicit TfrmInsEquation(QWidget *parent = nullptr);
    // Writes changed favourites back to their file (never one that could not be read).
    ~TfrmInsEquation() override;

    // Reads the favourites file; one that cannot be read leaves the dialog without favourites,
    // and the user is told.
    void OpenFavourites(const QString &fileName);
    const TMathFavourites &Favourites() const { return fFavourites; }

    // A new equation: the expression box takes `expression`, the default controls `defaults`.
    void Init(const QString &expression, const TRVMathDefaults &defaults);
    // An equation of the document.
    void SetMathItem(const TRVMathItemInfo &item, const TRVMathDefaults &defaults);
    // Writes the dialog into an equation item (the expression on one line; a blank size
    // gives 0, a blank number box leaves its value as it was).
    void GetMathItem(TRVMathItemInfo &item) const;
    // A new equation item built from the dialog.
    TRVMathItemInfo NewMathItem() const;
    // The document's defaults from the default controls (10 points for a size that is no
    // number).
    void ChangeDefaults(TRVMathDefaults &defaults) const;
    QString Expression() const;
    // Whether the button that hands the expression to the math editor is offered.
    void SetOpenEditorAvailable(bool available);

    // Seams for tests: how messages are shown, and which file a file dialog gives (empty:
    // cancelled) with the filter entry chosen.
    using TMessageFunction
        = std::function<void(QMessageBox::Icon icon, const QString &title, const QString &text)>;
    void SetMessageFunction(TMessageFunction function) { fMessage = std::move(function); }
    using TFileFunction = std::function<QString(bool save, int &filterIndex)>;
    void SetFileFunction(TFileFunction function) { fFile = std::move(function); }
    using TConfirmFunction = std::function<bool(const QString &text)>;
    void SetConfirmFunction(TConfirmFunction function) { fConfirm = std::move(function); }

    QTabWidget *pagExpression = nullptr;
    QWidget *tabExpression = nullptr;
    QWidget *tabFont = nullptr;
    TMathControl *trvPreview = nullptr;
    QPlainTextEdit *txtExpression = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnCheck = nullptr;
    QLineEdit *edtFormularName = nullptr;
    QPushButton *btnSaveToFav = nullptr;
    QTabWidget *pagSearch = nullptr;
    QWidget *tabSearchByCategory = nullptr;
    QWidget *tabSearchByName = nullptr;
    QComboBox *cboSection = nullptr;
    QComboBox *cboGroup = nullptr;
    QLabel *lblGrid = nullptr;
    TAdExpressionGrid *grdSample = nullptr;
    TSearchPanel *srchPanel = nullptr;
    QComboBox *cboFont = nullptr;
    QComboBox *cboFontSize = nullptr;
    TColorCombo *cboTextColor = nullptr;
    QCheckBox *chkInline = nullptr;
    QComboBox *cboDefFont = nullptr;
    QComboBox *cboDefFontSize = nullptr;
    TColorCombo *cboDefTextColor = nullptr;
    TColorCombo *cboBorderColor = nullptr;
    QComboBox *cboBorderWidth = nullptr;
    TColorCombo *cboFillColor = nullptr;
    TOptionalSpinBox *spnPadding = nullptr;
    TOptionalSpinBox *spnHSpacing = nullptr;
    TOptionalSpinBox *spnVSpacing = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnOpenEditor = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void txtExpressionChange();
    void btnCheckClick();
    void btnClearClick();
    void btnExportClick();
    void btnImportClick();
    void btnSaveToFavClick();
    void cboSectionClick();
    void cboGroupClick();
    // Puts a sample into the expression: the first "*" removed and the word after it selected.
    void InsertSample(const QString &sample);
    // The name the grid's current sample is spoken by; empty for an empty cell.
    QString CurrentSampleName() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    QWidget *CreateExpressionPage();
    QWidget *CreateFontPage();
    void FillFontLists();
    void ApplyFontToPreview();
    void ApplyFormatting(TRVMathItemInfo &item) const;
    void LoadFormatting(const TRVMathItemInfo &item);
    void SetDefaults(const TRVMathDefaults &defaults);
    void ShowMessage(QMessageBox::Icon icon, const QString &title, const QString &text);
    QString ChooseFile(bool save, int &filterIndex);
    bool Confirm(const QString &text);
    void UpdateFavouriteButton();
    void FillFavourites();
    void FillSearchList();
    QWidget *CreateCategoryPage();
    // The grid's samples of the chosen group: ranges of sample numbers (favourites: indexes
    // into the favourites), and the LaTeX a sample is drawn with.
    QList<TMathSampleRange> GroupRanges() const;
    QString SampleText(int sample, bool keepStar) const;
    void LayoutGrid();
    void GridSelectCell(int col, int row);
    void grdSampleEnter();
    bool grdSampleKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void SearchPanelSelected();

    mutable TMathEquation fEquation;
    bool fUpdatingUI = false;
    bool fEditorAvailable = true;
    TMessageFunction fMessage;
    TFileFunction fFile;
    TConfirmFunction fConfirm;
    TMathFavourites fFavourites;
    const TMathCatalogue &fCatalogue;
    TColourWordFunction fColourWord;
    int fSection = 0;            // index into the catalogue's sections
    int fGroup = 0;              // index into its groups, or a favourites group
    bool fCustomSection = false; // the favourites section is shown
};
