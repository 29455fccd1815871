/*
 * Drives the equation dialog through its widgets and click handlers, with the math service running
 * and the shipped catalogue loaded. The fixture replaces message boxes with a list, and single
 * tests replace the file and confirmation questions too, so nothing waits for a user. Type() sets
 * the expression, after which the tests read button states, the resulting math item, the sample
 * grid or the search list. Tests that use favourites open a temporary copy of the shipped ones,
 * because the dialog writes to that file.
 */
#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "dialogs/controls/ColorCombo.h"
#include "dialogs/mathmusic/DlgInsEquation.h"
#include "dialogs/mathmusic/OptionalSpinBox.h"
#include "dialogs/mathmusic/SearchPanel.h"
#include "platform/math/ExpressionGrid.h"
#include "platform/math/MathCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class InsEquationDialog : public testing::Test
{
protected:
    // The catalogue is loaded before the dialog is built, and the message function is set before
    // Init(), so a message from Init() would be collected as well.
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        TMathCatalogue::LoadShared(ShippedDataPath(QStringLiteral("MathCatalogue.xml")));
        fDialog = std::make_unique<TfrmInsEquation>();
        fDialog->SetMessageFunction(
            [this](QMessageBox::Icon icon, const QString &, const QString &text) {
                fMessages.append({icon, text});
            });
        fDialog->Init(QString(), TRVMathDefaults());
    }
    // setPlainText() replaces the whole text and puts the caret at the start. Tests that look at
    // the caret or insert at the end depend on this.
    void Type(const QString &text) { fDialog->txtExpression->setPlainText(text); }

    // Declared before the dialog, so it is destroyed after it and the dialog has a running service
    // for its whole life.
    TScopedMathService fService;
    std::unique_ptr<TfrmInsEquation> fDialog;
    QList<QPair<QMessageBox::Icon, QString>> fMessages;
};

// The same rules as EquationButtonsFor(), seen on the real buttons: the states must change with
// each new text, without a further call. Clearing leads back to the state of an empty expression.
TEST_F(InsEquationDialog, ButtonsFollowWhetherTheExpressionReads)
{
    EXPECT_FALSE(fDialog->btnOk->isEnabled());
    EXPECT_FALSE(fDialog->btnCheck->isEnabled());
    EXPECT_TRUE(fDialog->btnOpenEditor->isEnabled());
    Type("\\frac{");
    EXPECT_FALSE(fDialog->btnOk->isEnabled());
    EXPECT_FALSE(fDialog->btnExport->isEnabled());
    EXPECT_TRUE(fDialog->btnCheck->isEnabled());
    EXPECT_FALSE(fDialog->btnOpenEditor->isEnabled());
    Type("\\frac{1}{2}");
    EXPECT_TRUE(fDialog->btnOk->isEnabled());
    EXPECT_TRUE(fDialog->btnExport->isEnabled());
    fDialog->btnClear->click();
    EXPECT_TRUE(fDialog->Expression().isEmpty());
    EXPECT_FALSE(fDialog->btnOk->isEnabled());
}

TEST_F(InsEquationDialog, CheckTellsTheErrorAndPutsTheCaretAtIt)
{
    Type("x + \\undefinedcommand y");
    fDialog->btnCheckClick();
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.at(0).first, QMessageBox::Warning);
    EXPECT_FALSE(fMessages.at(0).second.isEmpty());
    // Type() left the caret at 0, so a position above 0 shows that the check moved it.
    EXPECT_GT(fDialog->txtExpression->textCursor().position(), 0);
    Type("x+1");
    fDialog->btnCheckClick();
    ASSERT_EQ(fMessages.size(), 2);
    EXPECT_EQ(fMessages.at(1).first, QMessageBox::Information);
}

// Values are converted on the way into the item: the line break goes, size 11 is kept as 22 half
// points, and border entry 3 gives both the tag "3" and a width of 3 pixels.
TEST_F(InsEquationDialog, TheItemTakesTheExpressionOnOneLineAndTheLookChosen)
{
    Type("\\frac{1}\n{2}");
    fDialog->cboFontSize->setCurrentText("11");
    fDialog->cboTextColor->SetChosenColor(Qt::red);
    fDialog->chkInline->setChecked(true);
    fDialog->cboBorderWidth->setCurrentIndex(3);
    fDialog->spnPadding->setValue(4);
    TRVMathItemInfo item = fDialog->NewMathItem();
    EXPECT_EQ(item.LaTeX, "\\frac{1}{2}");
    EXPECT_EQ(item.FontSizeDouble, 22);
    EXPECT_EQ(item.TextColor, QColor(Qt::red));
    EXPECT_TRUE(item.DisplayInline);
    EXPECT_EQ(item.Tag, "3");
    EXPECT_EQ(item.BorderWidth, 3);
    EXPECT_EQ(item.Spacing, 4);
    EXPECT_EQ(item.HSpacing, 0) << "an empty number box leaves its value";

    // A blank size: unset in a new item, 0 in an item of the document.
    fDialog->cboFontSize->setCurrentText(QString());
    EXPECT_EQ(fDialog->NewMathItem().FontSizeDouble, 0);
    // GetMathItem() changes an item that already has values. The blank size overwrites 30 with 0,
    // while the empty spacing box leaves 9 alone.
    TRVMathItemInfo existing;
    existing.FontSizeDouble = 30;
    existing.HSpacing = 9;
    fDialog->GetMathItem(existing);
    EXPECT_EQ(existing.FontSizeDouble, 0);
    EXPECT_EQ(existing.HSpacing, 9);
}

// The way back: 24 and 28 half points are shown as 12 and 14. A tag that is no number selects
// border entry 0.
TEST_F(InsEquationDialog, AnItemOfTheDocumentFillsTheDialog)
{
    TRVMathItemInfo item;
    item.LaTeX = "\\sqrt{x}";
    item.FontSizeDouble = 24;
    item.Tag = "not a number";
    item.VSpacing = 6;
    TRVMathDefaults defaults;
    defaults.FontSizeDouble = 28;
    fDialog->SetMathItem(item, defaults);
    EXPECT_EQ(fDialog->Expression(), "\\sqrt{x}");
    EXPECT_EQ(fDialog->cboFontSize->currentText(), "12");
    EXPECT_EQ(fDialog->cboDefFontSize->currentText(), "14");
    EXPECT_EQ(fDialog->cboBorderWidth->currentIndex(), 0);
    EXPECT_EQ(fDialog->spnVSpacing->value(), 6);
    TRVMathDefaults changed;
    // ChangeDefaults() must not fail on such text; it stores 20 half points instead.
    fDialog->cboDefFontSize->setCurrentText("no size");
    fDialog->ChangeDefaults(changed);
    EXPECT_EQ(changed.FontSizeDouble, 20) << "10 points for a size that is no number";
}

// In the expression field Enter acts as the OK button and is ignored while that is disabled. The
// dialog is shown a second time because accepting has hidden it, and Escape has to be tried on a
// visible one.
TEST_F(InsEquationDialog, EnterPressesOkOnlyWhenTheExpressionReadsAndEscapeCancels)
{
    fDialog->show();
    Type("\\frac{");
    QTest::keyClick(fDialog->txtExpression, Qt::Key_Return);
    EXPECT_TRUE(fDialog->isVisible());
    EXPECT_EQ(fDialog->Expression(), "\\frac{") << "Enter never breaks the line";
    Type("x");
    QTest::keyClick(fDialog->txtExpression, Qt::Key_Return);
    EXPECT_FALSE(fDialog->isVisible());
    EXPECT_EQ(fDialog->result(), QDialog::Accepted);
    fDialog->show();
    QTest::keyClick(fDialog->txtExpression, Qt::Key_Escape);
    EXPECT_FALSE(fDialog->isVisible());
    EXPECT_EQ(fDialog->result(), QDialog::Rejected);
}

TEST_F(InsEquationDialog, ExportAndImportFollowTheFilterEntry)
{
    QTemporaryDir dir;
    const QString named = dir.filePath("eq.latex");
    int chosenFilter = 1;
    // Stands in for the file dialog when saving and when opening, with the same name for both. It
    // captures by reference, so a later change of chosenFilter takes effect in the next call: 1 is
    // the MathML entry and 0 the LaTeX one.
    fDialog->SetFileFunction([&](bool, int &filter) {
        filter = chosenFilter;
        return named;
    });
    Type("\\alpha+1");
    // A ".latex" name with the MathML entry still gets MathML.
    fDialog->btnExportClick();
    QFile file(named);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_TRUE(written.contains("<math")) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("α")));

    // Emptied first, so that "alpha" can come from the imported file alone.
    fDialog->txtExpression->clear();
    fDialog->btnImportClick();
    EXPECT_TRUE(fDialog->Expression().contains("alpha")) << fDialog->Expression().toStdString();
    // The LaTeX entry takes the file's text as it is.
    chosenFilter = 0;
    fDialog->btnImportClick();
    EXPECT_EQ(fDialog->Expression(), written);
}

// The shipped favourites, in a file of the test's own (the dialog writes favourites back).
QString FavouritesCopy(const QTemporaryDir &dir)
{
    const QString copy = dir.filePath("Math.custom");
    QFile::copy(ShippedDataPath(QStringLiteral("Math.custom")), copy);
    // A copy takes over the permissions of its source, which may be read-only, and the dialog has
    // to write to it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

void ChooseSection(TfrmInsEquation &dialog, const QString &name)
{
    // Selecting from code is no click by the user, so the handler is called by hand to refresh the
    // groups and the grid. The name must match an entry exactly as shown, or the index becomes -1.
    dialog.cboSection->setCurrentIndex(dialog.cboSection->findText(name));
    dialog.cboSectionClick();
}

// The counts come from the shipped catalogue and change with it. Opening favourites adds one
// section at the front, 13 becoming 14, and selects it. "Fractions" has a single group, so the
// group list is empty and disabled, while "Large Operators" has two to choose from.
TEST_F(InsEquationDialog, SectionsStartWithTheFavouritesAndOneGroupSectionsListNoGroup)
{
    ASSERT_EQ(fDialog->cboSection->count(), 13);
    EXPECT_EQ(fDialog->cboSection->itemText(0), "Symbols");
    EXPECT_EQ(fDialog->cboGroup->count(), 10);
    EXPECT_TRUE(fDialog->cboGroup->isEnabled());

    QTemporaryDir dir;
    fDialog->OpenFavourites(FavouritesCopy(dir));
    ASSERT_EQ(fDialog->cboSection->count(), 14);
    EXPECT_EQ(fDialog->cboSection->itemText(0), "Favorites");
    EXPECT_EQ(fDialog->cboGroup->itemText(0), "Algebra");
    EXPECT_EQ(fDialog->grdSample->Caption(), "quadratic formula");

    ChooseSection(*fDialog, "Fractions");
    EXPECT_EQ(fDialog->cboGroup->count(), 0);
    EXPECT_FALSE(fDialog->cboGroup->isEnabled());
    EXPECT_EQ(fDialog->grdSample->Caption(), "stacked fraction");
    ChooseSection(*fDialog, "Large Operators");
    EXPECT_EQ(fDialog->cboGroup->count(), 2);
    EXPECT_TRUE(fDialog->cboGroup->isEnabled());
}

TEST_F(InsEquationDialog, MovingInTheGridNamesTheSampleAndSpaceInsertsIt)
{
    fDialog->show();
    // Keyboard focus needs a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    fDialog->grdSample->setFocus();
    // Entering the grid names it by its label and the current sample.
    EXPECT_TRUE(fDialog->grdSample->accessibleName().endsWith("plus or minus"))
        << fDialog->grdSample->accessibleName().toStdString();
    QTest::keyClick(fDialog->grdSample, Qt::Key_Right);
    EXPECT_EQ(fDialog->grdSample->accessibleName(), "infinity");
    // One step to the right raises the second number, so a cell is given as row, then column.
    EXPECT_EQ(fDialog->grdSample->Current(), (TGridCell{0, 1}));

    ChooseSection(*fDialog, "Fractions");
    Type("x+");
    // Type() left the caret at the start; without this move the fraction would go in front of
    // "x+".
    QTextCursor end = fDialog->txtExpression->textCursor();
    end.movePosition(QTextCursor::End);
    fDialog->txtExpression->setTextCursor(end);
    fDialog->grdSample->setFocus();
    QTest::keyClick(fDialog->grdSample, Qt::Key_Space);
    EXPECT_EQ(fDialog->Expression(), "x+\\frac{a}{b}");
    // The first placeholder is selected and the focus is back in the text, so typing replaces "a"
    // at once.
    EXPECT_EQ(fDialog->txtExpression->textCursor().selectedText(), "a");
    EXPECT_TRUE(fDialog->txtExpression->hasFocus());
}

TEST_F(InsEquationDialog, SearchListInsertsTemplatesAndFavourites)
{
    QTemporaryDir dir;
    fDialog->OpenFavourites(FavouritesCopy(dir));
    fDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fDialog.get()));
    fDialog->pagSearch->setCurrentIndex(1);
    // Filters the list by name and presses Enter on its current entry. The ASSERT leaves just the
    // lambda, not the test, so a name without matches fails here and the lines after the call
    // still run.
    auto choose = [this](const QString &name) {
        fDialog->srchPanel->sb->setText(name);
        ASSERT_GT(fDialog->srchPanel->lb->count(), 0) << name.toStdString();
        fDialog->srchPanel->lb->setFocus();
        QTest::keyClick(fDialog->srchPanel->lb, Qt::Key_Return);
    };
    choose("stacked fraction");
    EXPECT_EQ(fDialog->Expression(), "\\frac{a}{b}");
    EXPECT_EQ(fDialog->txtExpression->textCursor().selectedText(), "a");

    fDialog->txtExpression->clear();
    choose("quadratic formula"); // the favourite comes after the template of that name
    // Template ids count up from FirstTemplateSearchId, so this is the template at offset 21 and
    // shows that row 0 is not the favourite.
    EXPECT_EQ(fDialog->srchPanel->SelectedID(), TMathCatalogue::FirstTemplateSearchId + 21);
    fDialog->txtExpression->clear();
    // Row 1 is the favourite of the same name. Its formula is compared with the first stored
    // entry, so the order in the shipped favourites matters.
    fDialog->srchPanel->lb->setCurrentRow(1);
    fDialog->srchPanel->lb->setFocus();
    QTest::keyClick(fDialog->srchPanel->lb, Qt::Key_Return);
    EXPECT_EQ(fDialog->Expression(), fDialog->Favourites().Entries().at(0).Latex);
}

TEST_F(InsEquationDialog, CtrlDeleteRemovesOnlyTheUsersFavourites)
{
    QTemporaryDir dir;
    fDialog->OpenFavourites(FavouritesCopy(dir));
    // Answers yes in place of the question, so the count can stay the same below just because the
    // group is fixed, not because the deletion was declined.
    fDialog->SetConfirmFunction([](const QString &) { return true; });
    Type("x^2");
    fDialog->edtFormularName->setText("Square");
    fDialog->btnSaveToFavClick();
    // Counted after saving, so "Square" is included.
    const int count = int(fDialog->Favourites().Entries().size());

    // A fixed group: nothing goes.
    fDialog->cboSection->setCurrentIndex(0);
    fDialog->cboSectionClick();
    QTest::keyClick(fDialog->grdSample, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(fDialog->Favourites().Entries().size(), count);

    // Saving put the formula into this group, and the grid shows its name in small letters. Here
    // the same keys remove one entry, which brings the count to one less.
    const int user = fDialog->cboGroup->findText("My favorites");
    ASSERT_GE(user, 0);
    fDialog->cboGroup->setCurrentIndex(user);
    fDialog->cboGroupClick();
    EXPECT_EQ(fDialog->grdSample->Caption(), "square");
    QTest::keyClick(fDialog->grdSample, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(fDialog->Favourites().Entries().size(), count - 1);
}

} // namespace
