#pragma once

#include "platform/math/MathAtoms.h"
#include "platform/richview/model/RVItem.h"
#include "settings/AppOptions.h"
#include "translation/MathCat.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <functional>

class QAction;
class QComboBox;
class QTabWidget;
class TAdExpressionGrid;
class TMathCatalogue;
struct TMathEditorSection;
class QLabel;
class QMenuBar;
class TMathEditControl;

// "Math Editor": the equation as LaTeX in the structural editor, with menus of LaTeX edits,
// and a math reader of its own (walking character by character, apart from the main window's)
// so that each caret move speaks the atom under the caret. "Exit and Insert" (Ctrl+Q) accepts
// only a complete equation that reads. Modal, on the caller's stack; Accepted means insert.
class TfrmAdvInsEquation : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAdvInsEquation(const TMathOptions &math, QWidget *parent = nullptr);

    // Loads an equation (nothing for an empty text).
    void SetMathItem(const QString &latex);
    // A new equation item of the editor's LaTeX, inline when the inline style is chosen.
    TRVMathItemInfo NewMathItem() const;
    // Puts the editor's LaTeX into an equation item.
    void GetMathItem(TRVMathItemInfo &item) const;

    // Whether an equation may leave the editor: not empty, no empty slot, and it reads.
    static bool CanExitAndInsert(const QString &inlineLatex, bool reads);

    // The spoken text of each leaf atom in caret order, rebuilt after every accepted change.
    struct TAtomSpeech
    {
        TMathAtom Atom;
        QString Spoken;
    };
    const QList<TAtomSpeech> &AtomSpeech() const { return fAtomSpeech; }
    // What a caret move in the editor says: the spoken text of the atom at the caret.
    QString CaretSpeech() const;

    void ZoomIn();
    void ZoomOut();

    // How the question whether to save a changed equation is asked (tests answer it).
    using TAskSave = std::function<QMessageBox::StandardButton()>;
    void SetAskSave(TAskSave ask) { fAskSave = std::move(ask); }

    TMathEditControl *mecEdit = nullptr;
    QMenuBar *mnuMain = nullptr;
    QAction *actExitAndInsert = nullptr;
    QAction *mnuZoomIn = nullptr;
    QAction *mnuZoomOut = nullptr;
    QAction *mnuDisplayStyle = nullptr;
    QAction *mnuInlineStyle = nullptr;
    QLabel *statusBar = nullptr;
    QTabWidget *pagMain = nullptr;
    QComboBox *cboFilter = nullptr;
    QComboBox *cboFilterEx = nullptr;
    TAdExpressionGrid *grdSymbols = nullptr;
    QComboBox *cboExpr = nullptr;
    QComboBox *cboExprEx = nullptr;
    TAdExpressionGrid *grdExpression = nullptr;

    // The name a grid's current entry is spoken by; empty for an empty cell.
    QString GridEntryName(const TAdExpressionGrid *grid) const;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void FormCreate(const TMathOptions &math);
    void CreateMenus();
    QWidget *CreateGridPage(bool symbols);
    const QList<TMathEditorSection> &GridSections(bool symbols) const;
    void SectionChange(bool symbols);
    void GroupChange(bool symbols);
    void LayoutEditorGrid(bool symbols);
    void EditorGridSelectCell(TAdExpressionGrid *grid);
    void GridEnter(TAdExpressionGrid *grid);
    void InsertGridEntry(bool symbols, int sample);
    void mecEditChange();
    void mecEditKeyUp(int key);
    void mecEditEnter();
    void CollectAtomSpeech();
    QString NextSpokenStep(int maxSteps);
    bool SaveToFile(bool askName);
    void OpenFile();

    TMathCat mathReader;
    QList<TAtomSpeech> fAtomSpeech;
    TAskSave fAskSave;
    QString fFileName;
    const TMathCatalogue &fCatalogue;
};
