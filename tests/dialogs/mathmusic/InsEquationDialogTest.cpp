#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "dialogs/controls/ColorCombo.h"
#include "dialogs/mathmusic/DlgInsEquation.h"
#include "dialogs/mathmusic/OptionalSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        fDialog = std::make_unique<TfrmInsEquation>();
        fDialog->SetMessageFunction(
            [this](QMessageBox::Icon icon, const QString &, const QString &text) {
                fMessages.append({icon, text});
            });
        fDialog->Init(QString(), TRVMathDefaults());
    }
    void Type(const QString &text) { fDialog->txtExpression->setPlainText(text); }

    TScopedMathService fService;
    std::unique_ptr<TfrmInsEquation> fDialog;
    QList<QPair<QMessageBox::Icon, QString>> fMessages;
};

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
    EXPECT_GT(fDialog->txtExpression->textCursor().position(), 0);
    Type("x+1");
    fDialog->btnCheckClick();
    ASSERT_EQ(fMessages.size(), 2);
    EXPECT_EQ(fMessages.at(1).first, QMessageBox::Information);
}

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
    TRVMathItemInfo existing;
    existing.FontSizeDouble = 30;
    existing.HSpacing = 9;
    fDialog->GetMathItem(existing);
    EXPECT_EQ(existing.FontSizeDouble, 0);
    EXPECT_EQ(existing.HSpacing, 9);
}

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
    fDialog->cboDefFontSize->setCurrentText("no size");
    fDialog->ChangeDefaults(changed);
    EXPECT_EQ(changed.FontSizeDouble, 20) << "10 points for a size that is no number";
}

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

    fDialog->txtExpression->clear();
    fDialog->btnImportClick();
    EXPECT_TRUE(fDialog->Expression().contains("alpha")) << fDialog->Expression().toStdString();
    // The LaTeX entry takes the file's text as it is.
    chosenFilter = 0;
    fDialog->btnImportClick();
    EXPECT_EQ(fDialog->Expression(), written);
}

} // namespace
