#include "editor/print/DlgPrint.h"

#include "common/ScopedLocalizer.h"
#include "common/TestPaths.h"
#include "editor/embossing/DlgBraillePrint.h"
#include "editor/embossing/EmbosserProfile.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The shipped profile file in a temporary folder, its selected profile set up by each test.
class PrintDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        fFile = fTmp.filePath(QStringLiteral("Embossers.profile"));
        ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("Embossers.profile")), fFile));
        QFile::setPermissions(fFile, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Changes the selected profile and saves it.
    void EditProfile(const std::function<void(TEmbosserProfile &)> &edit)
    {
        TEmbosserProfile profile(fFile);
        profile.LoadProfile();
        edit(profile);
        ASSERT_TRUE(profile.SaveProfile()) << profile.Error().toStdString();
    }
    QByteArray FileHash() const
    {
        QFile file(fFile);
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                   : QByteArray();
    }
    // Runs Execute while `work` handles the shown dialog.
    static int Run(TfrmBraillePrint &dialog, const std::function<void()> &work)
    {
        QTimer::singleShot(0, &dialog, work);
        return dialog.Execute();
    }

    TScopedLocalizer fTexts;
    QTemporaryDir fTmp;
    QString fFile;
};

TEST_F(PrintDialogs, CopiesRuleTheCollateBox)
{
    TfrmPrint dialog;
    EXPECT_TRUE(dialog.chkCollate->isChecked());
    EXPECT_FALSE(dialog.chkCollate->isEnabled());
    dialog.spnCopies->setValue(2);
    EXPECT_TRUE(dialog.chkCollate->isEnabled());
    dialog.chkCollate->setChecked(false);
    EXPECT_FALSE(dialog.Collate());
    dialog.spnCopies->setValue(1);
    EXPECT_FALSE(dialog.chkCollate->isEnabled());
    EXPECT_TRUE(dialog.Collate()) << "one copy is shown collated again";
}

TEST_F(PrintDialogs, OnlyPagesEnablesThePageBoxes)
{
    TfrmBraillePrint dialog(fFile);
    dialog.radSelection->show();
    const struct
    {
        QRadioButton *button;
        TPrintRange range;
        bool spins;
    } cases[] = {{dialog.radPages, prPageNums, true},
                 {dialog.radSelection, prSelection, false},
                 {dialog.radPages, prPageNums, true},
                 {dialog.radAll, prAllPages, false}};
    for (const auto &c : cases) {
        c.button->click();
        EXPECT_EQ(dialog.PrintRange(), c.range) << c.button->objectName().toStdString();
        EXPECT_EQ(dialog.spnFromPage->isEnabled(), c.spins);
        EXPECT_EQ(dialog.spnToPage->isEnabled(), c.spins);
    }
}

TEST_F(PrintDialogs, TypedPagesStayWithinTheLimitsAndTakeDigitsOnly)
{
    TfrmPrint dialog;
    dialog.SetFirstPage(1);
    dialog.SetLastPage(12);
    dialog.SetFromPage(dialog.FirstPage());
    dialog.SetToPage(dialog.LastPage());
    dialog.radPages->click();
    const struct
    {
        const char *typed;
        int value;
    } cases[] = {{"15", 12}, {"0", 1}, {"7", 7}, {"12", 12}};
    for (TPageSpinBox *spin : {dialog.spnFromPage, dialog.spnToPage}) {
        for (const auto &c : cases) {
            spin->selectAll();
            QTest::keyClicks(spin, c.typed);
            EXPECT_EQ(spin->value(), c.value) << spin->objectName().toStdString() << " " << c.typed;
        }
        spin->setValue(3);
        QTest::keyClick(spin, Qt::Key_End);
        QTest::keyClicks(spin, "+-.");
        EXPECT_EQ(spin->text(), QString("3")) << "the keys are swallowed";
    }
}

TEST_F(PrintDialogs, PrinterListWithoutPrintersSaysWhyAndDisablesOK)
{
    TfrmPrint dialog;
    dialog.FillPrinters({}, QString(), QStringLiteral("No print service"));
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    EXPECT_FALSE(dialog.lblPrinterError->isHidden());
    EXPECT_EQ(dialog.lblPrinterError->text(), QString("No print service"));
    EXPECT_EQ(dialog.PrinterName(), QString());

    dialog.FillPrinters({"Laser", "Embosser"}, QStringLiteral("Embosser"), QString());
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_TRUE(dialog.lblPrinterError->isHidden());
    EXPECT_EQ(dialog.PrinterName(), QString("Embosser"));
}

TEST_F(PrintDialogs, EveryControlIsNamedByItsLabel)
{
    TfrmPrint print;
    TfrmBraillePrint emboss(fFile);
    for (QDialog *dialog : {static_cast<QDialog *>(&print), static_cast<QDialog *>(&emboss)}) {
        EXPECT_EQ(dialog->windowTitle(), QString("Print"));
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->buddy()) {
                continue;
            }
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(label->buddy());
            ASSERT_NE(control, nullptr);
            EXPECT_FALSE(control->text(QAccessible::Name).isEmpty());
            EXPECT_EQ(control->text(QAccessible::Name),
                      label->text().remove('&').remove(':').trimmed())
                << label->objectName().toStdString();
        }
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
        }
    }
    EXPECT_EQ(print.cboPrinters->accessibleName(), QString("Printer"));
    EXPECT_EQ(emboss.txtEmbosserInfo->accessibleName(), QString("Embosser information"));
    EXPECT_EQ(emboss.edtFileToPrint->accessibleName(), QString("File name"));
}

TEST(EmbosserOptionsText, JoinsBothSidesAndInkPrinting)
{
    TScopedLocalizer texts;
    EXPECT_EQ(EmbosserOptionsText(true, true), QString("Print both sides, Braille and text"));
    EXPECT_EQ(EmbosserOptionsText(true, false), QString("Print both sides"));
    EXPECT_EQ(EmbosserOptionsText(false, true), QString("Braille and text"));
    EXPECT_EQ(EmbosserOptionsText(false, false), QString());
}

TEST_F(PrintDialogs, EmbossDialogShowsTheProfileAndItsFileSettings)
{
    EditProfile([](TEmbosserProfile &p) {
        p.SetDriverName(QStringLiteral("/tmp/job.bin"));
        p.SetDoubleSide(true);
        p.SetPrintToFile(true);
        p.SetFileToPrint(QStringLiteral("/tmp/job.txt"));
    });
    TfrmBraillePrint dialog(fFile);
    const QString info = dialog.txtEmbosserInfo->toPlainText();
    EXPECT_TRUE(info.contains(QStringLiteral("Driver: /tmp/job.bin"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Print both sides"))) << info.toStdString();
    EXPECT_TRUE(dialog.txtEmbosserInfo->isReadOnly());
    EXPECT_TRUE(dialog.chkPrintToFile->isChecked());
    EXPECT_TRUE(dialog.edtFileToPrint->isEnabled());
    EXPECT_EQ(dialog.FileToPrint(), QString("/tmp/job.txt"));
    EXPECT_EQ(dialog.PrinterDriver(), QString("/tmp/job.bin"));
    dialog.chkPrintToFile->click();
    EXPECT_FALSE(dialog.edtFileToPrint->isEnabled());
}

struct TCloseCase
{
    const char *name;
    std::function<void(TfrmBraillePrint &)> close;
    int result;
    bool stored; // the profile now holds the dialog's file settings
};

class EmbossDialogCloses : public PrintDialogs, public testing::WithParamInterface<TCloseCase>
{
};

TEST_P(EmbossDialogCloses, WithItsResultAndStoresTheFileSettingsOnlyOnOK)
{
    const TCloseCase &c = GetParam();
    EditProfile([](TEmbosserProfile &p) {
        p.SetPrintToFile(false);
        p.SetFileToPrint(QString());
    });
    const QByteArray before = FileHash();
    TfrmBraillePrint dialog(fFile);
    const int result = Run(dialog, [&] {
        dialog.chkPrintToFile->click();
        dialog.edtFileToPrint->setText(QStringLiteral("/tmp/out.txt"));
        c.close(dialog);
    });
    EXPECT_EQ(result, c.result);
    TEmbosserProfile profile(fFile);
    profile.LoadProfile();
    EXPECT_EQ(profile.PrintToFile(), c.stored);
    EXPECT_EQ(profile.FileToPrint(), c.stored ? QString("/tmp/out.txt") : QString());
    if (!c.stored) {
        EXPECT_EQ(FileHash(), before) << "the profile file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EmbossDialogCloses,
    testing::Values(
        TCloseCase{"EnterInTheMemo",
                   [](TfrmBraillePrint &d) {
                       d.txtEmbosserInfo->setFocus();
                       QTest::keyClick(d.txtEmbosserInfo, Qt::Key_Return);
                   },
                   1, true},
        TCloseCase{"EscapeInTheMemo",
                   [](TfrmBraillePrint &d) { QTest::keyClick(d.txtEmbosserInfo, Qt::Key_Escape); },
                   2, false},
        TCloseCase{"ToPrinter", [](TfrmBraillePrint &d) { d.btnToPrinter->click(); }, 6, false},
        TCloseCase{"OK", [](TfrmBraillePrint &d) { d.btnOK->click(); }, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintDialogs, EmbossDialogWithoutProfileKeepsItsTextsAndTheFile)
{
    QFile file(fFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?>\n<EmbosserProfiles><Version value=\"2310\"/>"
               "</EmbosserProfiles>\n");
    file.close();
    const QByteArray before = FileHash();
    TfrmBraillePrint dialog(fFile);
    EXPECT_TRUE(dialog.txtEmbosserInfo->toPlainText().startsWith(QStringLiteral("Model: %s")));
    EXPECT_FALSE(dialog.chkPrintToFile->isChecked());
    EXPECT_EQ(dialog.FileToPrint(), QString());
    EXPECT_FALSE(dialog.UsePrinterDriver());
    EXPECT_EQ(Run(dialog, [&] { dialog.btnOK->click(); }), 1);
    EXPECT_EQ(FileHash(), before);
}

} // namespace
