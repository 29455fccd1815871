#include "options/OptionsEmbosser.h"

#include "OptionsFixture.h"
#include "common/QtPrinters.h"
#include "editor/embossing/EmbosserProfile.h"
#include "options/DlgCustomPaperSize.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The shipped profile store in a temporary folder: one profile "Default" on the Generic
// embosser's Letter paper (34 cells, 27 lines).
class OptionsEmbosser : public testing::Test
{
protected:
    void SetUp() override
    {
        fFile = fDir.filePath("Embossers.profile");
        ASSERT_TRUE(QFile::copy(ShippedDataPath("Embossers.profile"), fFile));
        QFile(fFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        fStore = std::make_unique<TEmbosserProfile>(fFile);
        fModel = std::make_unique<TEmbosserPageModel>(*fStore, [] {
            return QStringList{"zeta", "Alpha"};
        });
        ASSERT_TRUE(fModel->Load()) << fModel->Error().toStdString();
    }

    QStringList ModelTexts() const
    {
        QStringList texts;
        for (const TModelItem &item : fModel->Models) {
            texts.append(item.Text);
        }
        return texts;
    }

    TScopedLocalizer fEnglish;
    QTemporaryDir fDir;
    QString fFile;
    std::unique_ptr<TEmbosserProfile> fStore;
    std::unique_ptr<TEmbosserPageModel> fModel;
};

TEST_F(OptionsEmbosser, GenericHeadsTheModelsUntilAnotherProfileIsChosen)
{
    EXPECT_EQ(ModelTexts(), (QStringList{"Generic", "Braillo", "Enabling", "Index Braille",
                                         "Nippon Telesoft", "Viewplus"}));
    EXPECT_EQ(fModel->Printers, (QStringList{"Alpha", "zeta"}));
    EXPECT_EQ(fModel->ProfileName, "Default");
    EXPECT_EQ(fModel->PaperIndex, 1);
    EXPECT_EQ(fModel->PaperTexts.size(), 8) << "seven papers and the new-custom-size item";
    EXPECT_EQ(fModel->PaperTexts.at(1), "Letter (8.5x11)");
    ASSERT_TRUE(fModel->ChooseProfile("Default"));
    EXPECT_EQ(ModelTexts(), (QStringList{"Braillo", "Enabling", "Generic", "Index Braille",
                                         "Nippon Telesoft", "Viewplus"}));
}

TEST_F(OptionsEmbosser, APaperTakesItsDefaultsOnlyWhenBothAreRecorded)
{
    fModel->ChoosePaper(0); // Standard, 47 x 27
    EXPECT_EQ(fModel->CPL, 47);
    EXPECT_EQ(fModel->MaxLPP, 27);
    fModel->CPL = 30;
    fModel->LPP = 24;
    EXPECT_TRUE(fModel->MakeDefault());
    fModel->ChoosePaper(1);
    EXPECT_EQ(fModel->CPL, 34);
    fModel->ChoosePaper(0);
    EXPECT_EQ(fModel->CPL, 30);
    EXPECT_EQ(fModel->LPP, 24);

    fStore->SetDefaultCplLpp("Letter", QSize(20, 0));
    fModel->ChoosePaper(1);
    EXPECT_EQ(fModel->CPL, 34) << "one default alone is not used";
    EXPECT_EQ(fModel->LPP, 27);
}

TEST_F(OptionsEmbosser, MakeDefaultDoesNothingOnTheNewCustomSizeItem)
{
    fModel->ChoosePaper(int(fModel->PaperTexts.size()) - 1);
    EXPECT_FALSE(fModel->MakeDefault());
}

TEST_F(OptionsEmbosser, ACustomSizeReplacesTheLastCustomPaper)
{
    ASSERT_TRUE(fModel->SetCustomSize(",5", "11", 20, 25));
    EXPECT_EQ(fModel->PaperTexts.size(), 9);
    EXPECT_EQ(fModel->PaperTexts.at(7), "Custom size (0.5x11)");
    EXPECT_EQ(fModel->PaperIndex, 7);
    EXPECT_EQ(fModel->CPL, 20);
    EXPECT_EQ(fModel->MaxLPP, 25);
    ASSERT_TRUE(fModel->SetCustomSize("9", "12", 30, 28));
    EXPECT_EQ(fModel->PaperTexts.size(), 9) << "one custom paper per embosser";
    EXPECT_EQ(fModel->PaperTexts.at(7), "Custom size (9x12)");
    EXPECT_EQ(fStore->CustomPaper().PaperSize(), "9x12");
    // Width, height, cells and lines must be above 0.
    EXPECT_FALSE(fModel->SetCustomSize("0", "12", 30, 28));
    EXPECT_FALSE(fModel->SetCustomSize("9", "12", 0, 28));
    EXPECT_EQ(fModel->PaperTexts.size(), 9);
}

TEST(OptionsEmbosserSize, TypedSizesAreStoredAsDecimalTexts)
{
    EXPECT_EQ(CustomSizeText(",5"), "0.5");
    EXPECT_EQ(CustomSizeText(".5"), "0.5");
    EXPECT_EQ(CustomSizeText("8.5"), "8.5");
    EXPECT_EQ(CustomSizeText("0"), QString());
    EXPECT_EQ(CustomSizeText(""), QString());
}

TEST_F(OptionsEmbosser, NewAndRemoveWriteTheFileAtOnce)
{
    fModel->ModelStoreIndex = 2;
    fModel->PaperIndex = 4;
    ASSERT_TRUE(fModel->AddProfile("Index A4"));
    EXPECT_EQ(fModel->ProfileNames, (QStringList{"Default", "Index A4"}));
    {
        TEmbosserProfile other(fFile);
        ASSERT_TRUE(other.LoadProfile("Index A4"));
        EXPECT_EQ(other.EmbosserIndex(), 2);
        EXPECT_EQ(other.PaperIndex(), 4);
    }
    ASSERT_TRUE(fModel->RemoveProfile());
    EXPECT_EQ(fModel->ProfileNames, QStringList{"Default"});
    EXPECT_EQ(fModel->ProfileName, "Default");
    EXPECT_FALSE(fModel->RemoveProfile()) << "the last profile stays";
    TEmbosserProfile other(fFile);
    ASSERT_TRUE(other.LoadProfile());
    EXPECT_EQ(other.ProfileCount(), 1);
}

// Another profile shows its own cells and lines, with its paper's ranges.
TEST_F(OptionsEmbosser, ChoosingAProfileShowsItsOwnCellsAndLines)
{
    fModel->ChoosePaper(0); // Standard: 47 x 27
    fModel->CPL = 40;
    fModel->LPP = 25;
    fModel->ModelStoreIndex = 0;
    ASSERT_TRUE(fModel->AddProfile("Wide"));
    ASSERT_TRUE(fModel->ChooseProfile("Default"));
    EXPECT_EQ(fModel->CPL, 34);
    EXPECT_EQ(fModel->MaxCPL, 34);
    fModel->ChoosePaper(5); // A5, 23 cells: the range shrinks
    ASSERT_TRUE(fModel->ChooseProfile("Wide"));
    EXPECT_EQ(fModel->MaxCPL, 47);
    EXPECT_EQ(fModel->MaxLPP, 27);
}

TEST_F(OptionsEmbosser, OkSavesTheProfileAndGivesCellsAndLinesToTheSettings)
{
    fModel->ChoosePaper(0);
    fModel->CPL = 40;
    fModel->LPP = 25;
    TAppConfig config;
    ASSERT_TRUE(fModel->Store(config));
    EXPECT_EQ(config.BrailleOptions().CPL, 40);
    EXPECT_EQ(config.BrailleOptions().LPP, 25);
    TEmbosserProfile other(fFile);
    ASSERT_TRUE(other.LoadProfile());
    EXPECT_EQ(other.CPL(), 40);
    EXPECT_EQ(other.PaperIndex(), 0);
}

using OptionsEmbosserPage = OptionsFixture;

TEST_F(OptionsEmbosserPage, CellsPerLineReachTheSettingsCopyOnOk)
{
    auto dialog = OpenDialog();
    dialog->ShowNode(1);
    auto *cells = dialog->findChild<QSpinBox *>("spnPaperCPL");
    EXPECT_EQ(cells->value(), 34);
    EXPECT_EQ(cells->maximum(), 34);
    auto *paper = dialog->findChild<QComboBox *>("cboPaperSize");
    paper->setCurrentIndex(0);
    EXPECT_EQ(cells->maximum(), 47);
    cells->setValue(44);
    dialog->WriteBack();
    EXPECT_EQ(dialog->Config().BrailleOptions().CPL, 44);
    EXPECT_EQ(dialog->GraphicRes(), 1);
}

} // namespace

namespace {

TEST(OptionsEmbosserCustomSize, TheDialogTakesDecimalsAndNeedsAllFourValues)
{
    TScopedLocalizer english;
    TfrmCustomSize dialog;
    auto *width = dialog.findChild<QLineEdit *>("edtWidth");
    auto *ok = dialog.findChild<QPushButton *>("btnOK");
    QTest::keyClicks(width, ",5.x");
    EXPECT_EQ(width->text(), ".5") << "a comma is a point, a second point and letters are refused";
    QTest::keyClicks(dialog.findChild<QLineEdit *>("edtHeight"), "11");
    QTest::keyClicks(dialog.findChild<QLineEdit *>("edtCPL"), "3-0");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(dialog.findChild<QLineEdit *>("edtLPP"), "25");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.CPL(), 30);
    EXPECT_EQ(CustomSizeText(dialog.PaperWidth()), "0.5");
}

TEST_F(OptionsEmbosserPage, EnterOnTheNewCustomSizeItemAsksForASize)
{
    auto dialog = OpenDialog();
    dialog->ShowNode(1);
    auto *paper = dialog->findChild<QComboBox *>("cboPaperSize");
    paper->setCurrentIndex(paper->count() - 1);
    EXPECT_FALSE(dialog->findChild<QPushButton *>("btnOK")->isDefault());
    fCustomSize = {"9", "12", 30, 28};
    QTest::keyClick(paper, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(paper->currentText(), "Custom size (9x12)");
    EXPECT_EQ(dialog->findChild<QSpinBox *>("spnPaperCPL")->value(), 30);
    EXPECT_TRUE(dialog->findChild<QPushButton *>("btnOK")->isDefault());
}

TEST_F(OptionsEmbosserPage, RemovingAProfileAsksFirst)
{
    auto dialog = OpenDialog();
    dialog->ShowNode(1);
    auto *remove = dialog->findChild<QPushButton *>("btnRemoveEmbosserProfile");
    EXPECT_FALSE(remove->isEnabled()) << "the only profile stays";
    dialog->findChild<QPushButton *>("btnNewEmbosserProfile")->click();
    QTest::keyClicks(dialog->findChild<QLineEdit *>("edtPrinterProfileName"), "Second");
    dialog->findChild<QPushButton *>("btnSaveEmbosserProfile")->click();
    ASSERT_TRUE(remove->isEnabled());
    fAnswer = false;
    remove->click();
    EXPECT_EQ(fQuestions.size(), 1);
    EXPECT_EQ(dialog->findChild<QComboBox *>("cboProfileName")->count(), 2);
    fAnswer = true;
    remove->click();
    EXPECT_EQ(dialog->findChild<QComboBox *>("cboProfileName")->count(), 1);
    EXPECT_FALSE(remove->isEnabled());
}

} // namespace
