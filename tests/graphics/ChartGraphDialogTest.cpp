#include "common/QtPrinters.h"
#include "graphics/DlgChart.h"
#include "graphics/DlgGraph.h"
#include "graphics/GraphicMessages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the message boxes instead of showing them.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        fHook.OnMessage = [this](QMessageBox::Icon, const QString &caption, const QString &text) {
            Captions << caption;
            Texts << text;
        };
        SetGraphicMessageHook(&fHook);
    }
    ~MessageRecorder() { SetGraphicMessageHook(nullptr); }

    QStringList Captions;
    QStringList Texts;

private:
    TGraphicMessageHook fHook;
};

void Type(QWidget *widget, const QString &keys)
{
    QTest::keyClicks(widget, keys);
}

int FillOf(const TfrmChart &dialog, int row)
{
    return dialog.lstValues->item(row)->data(Qt::UserRole).toInt();
}

TEST(ChartDialog, ValueBoxTakesOnlyNumbersWithALeadingMinus)
{
    TfrmChart dialog;
    Type(dialog.edtValue, "a, 1-2.5x-");
    EXPECT_EQ(dialog.edtValue->text(), "12.5");
    dialog.edtValue->setCursorPosition(0);
    Type(dialog.edtValue, "--");
    EXPECT_EQ(dialog.edtValue->text(), "-12.5");

    dialog.edtValue->clear();
    Type(dialog.edtValue, "-");
    EXPECT_FALSE(dialog.btnInsert->isEnabled());
    QTest::keyClick(dialog.edtValue, Qt::Key_Return);
    EXPECT_EQ(dialog.lstValues->count(), 0);
    EXPECT_EQ(dialog.edtValue->selectedText(), "-");
}

TEST(ChartDialog, ConsecutiveValuesTakeConsecutiveFills)
{
    TfrmChart dialog;
    for (int i = 1; i <= 9; ++i) {
        dialog.edtValue->setText(QString::number(i));
        QTest::keyClick(dialog.edtValue, Qt::Key_Return);
    }
    ASSERT_EQ(dialog.lstValues->count(), 9);
    EXPECT_EQ(FillOf(dialog, 0), 0);
    EXPECT_EQ(FillOf(dialog, 1), 1);
    EXPECT_EQ(FillOf(dialog, 2), 2);
    EXPECT_EQ(FillOf(dialog, 8), 0) << "the ninth wraps to Solid";
    EXPECT_EQ(dialog.edtValue->selectedText(), "9") << "Enter selects the value for the next";

    dialog.lstValues->setCurrentRow(1);
    EXPECT_EQ(dialog.cboFillStyle->currentText(), "Clear");
    dialog.cboFillStyle->setCurrentIndex(6);
    EXPECT_EQ(FillOf(dialog, 1), 6);
    EXPECT_EQ(FillOf(dialog, 2), 2);

    dialog.cboType->setCurrentIndex(0);
    EXPECT_FALSE(dialog.cboFillStyle->isEnabled());
    EXPECT_TRUE(dialog.spnBarWidth->isEnabled());
    EXPECT_EQ(FillOf(dialog, 1), 6);
}

TEST(ChartDialog, DeleteSelectsTheNextOrLastEntry)
{
    TfrmChart dialog;
    for (const char *v : {"1", "2", "3"}) {
        dialog.edtValue->setText(v);
        dialog.btnInsert->click();
    }
    dialog.lstValues->setCurrentRow(2);
    dialog.btnDelete->click();
    EXPECT_EQ(dialog.lstValues->currentRow(), 1);
    dialog.lstValues->setCurrentRow(0);
    QTest::keyClick(dialog.lstValues, Qt::Key_Delete);
    ASSERT_EQ(dialog.lstValues->count(), 1);
    EXPECT_EQ(dialog.lstValues->item(0)->text(), "2");
    dialog.btnDelete->click();
    EXPECT_EQ(dialog.lstValues->count(), 0);
    EXPECT_EQ(dialog.lstValues->currentRow(), -1);
    EXPECT_FALSE(dialog.btnDelete->isEnabled());
}

TEST(ChartDialog, OkDrawsOrReportsAndStaysOpen)
{
    MessageRecorder messages;
    TfrmChart dialog;
    dialog.show();
    dialog.cboType->setCurrentIndex(0);
    dialog.btnOK->click();
    EXPECT_EQ(messages.Texts.size(), 1) << "an empty line chart is refused";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Bitmap.isNull());

    dialog.edtValue->setText("1.2.3");
    dialog.btnInsert->click();
    dialog.cboType->setCurrentIndex(1);
    dialog.btnOK->click();
    EXPECT_EQ(messages.Texts.size(), 2);
    EXPECT_TRUE(dialog.isVisible());

    dialog.lstValues->item(0)->setText("-4");
    dialog.cboType->setCurrentIndex(2);
    dialog.spnChartWidth->setValue(100);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Bitmap.size(), QSize(75, 75));
}

// The dialog has no default button: Enter in the value box inserts, and Enter on a button
// presses that button only.
TEST(ChartDialog, EnterPressesTheFocusedButtonOnly)
{
    TfrmChart dialog;
    dialog.show();
    Type(dialog.edtValue, "5");
    QTest::keyClick(dialog.edtValue, Qt::Key_Return);
    EXPECT_EQ(dialog.lstValues->count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.lstValues->setCurrentRow(0);
    QTest::keyClick(dialog.btnDelete, Qt::Key_Return);
    EXPECT_EQ(dialog.lstValues->count(), 0);
    Type(dialog.edtValue, "7");
    QTest::keyClick(dialog.edtValue, Qt::Key_Return);
    QTest::keyClick(dialog.btnOK, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Bitmap.isNull());
}

TEST(GraphDialog, FunctionButtonsInsertAtTheCaret)
{
    TfrmGraph dialog;
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    dialog.FunctionButtons[0]->click();
    EXPECT_EQ(dialog.txtFunction->toPlainText(), "Power(x,2)");
    EXPECT_EQ(dialog.txtFunction->textCursor().position(), 9);
    EXPECT_TRUE(dialog.btnOK->isEnabled());

    dialog.txtFunction->setPlainText("2*");
    dialog.txtFunction->moveCursor(QTextCursor::End);
    dialog.FunctionButtons[6]->click();
    EXPECT_EQ(dialog.txtFunction->toPlainText(), "2*Sin(x)");
    EXPECT_EQ(dialog.txtFunction->textCursor().position(), 8);

    dialog.btnClear->click();
    EXPECT_TRUE(dialog.txtFunction->toPlainText().isEmpty());
    EXPECT_FALSE(dialog.btnOK->isEnabled());

    Type(dialog.edtFromX, "a-1.5 ");
    EXPECT_EQ(dialog.edtFromX->text(), "-10-1.5");
}

TEST(GraphDialog, OkReportsTheEvaluatorsMessageOrDraws)
{
    MessageRecorder messages;
    TfrmGraph dialog;
    dialog.show();
    dialog.txtFunction->setPlainText("Power(x)");
    dialog.btnOK->click();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Captions[0], "Syntax error");
    EXPECT_EQ(messages.Texts[0],
              "Encountered error in expression:\r\nExpected 2 arguments, but received 1");
    EXPECT_TRUE(dialog.isVisible());

    dialog.txtFunction->setPlainText("Sin(x)");
    dialog.edtFromX->setText("1.5"); // not whole: the default -10
    dialog.edtDx->setText("1");      // drawn as 2
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Bitmap.size(), QSize(41, 75));
}

} // namespace
