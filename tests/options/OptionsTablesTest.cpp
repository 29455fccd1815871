#include "options/OptionsTables.h"

#include "OptionsFixture.h"
#include "common/QtPrinters.h"
#include "translation/QtgGraphic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

using OptionsTables = OptionsFixture;

// "46-3" is two cells, in the Braille form the output list shows when it is typed.
TEST_F(OptionsTables, AMarkTypedAsDotsIsStoredInTheOutputForm)
{
    TTablesPageModel model(fSettings);
    model.Load();
    ASSERT_FALSE(model.Rows.isEmpty());
    model.SetOutput(0);
    model.SetBeginDots(0, "46-3");
    EXPECT_EQ(fSettings.BrailleTables().GetLouisTable(0)->BeginSymbol,
              DotsToBraille("46-3", false));
    EXPECT_EQ(fSettings.BrailleTables().GetLouisTable(0)->BeginSymbol.size(), 2);
    model.SetOutput(1);
    model.SetEndDots(0, "46-3");
    EXPECT_EQ(fSettings.BrailleTables().GetLouisTable(0)->EndSymbol,
              QString(QChar(0x2828)) + QChar(0x2804));
    EXPECT_EQ(model.EndDots(0), "46-3");
}

TEST_F(OptionsTables, TheOutputSwitchSetsTheDisplayTableAtOnce)
{
    TBrailleOptions &braille = fSettings.BrailleOptions();
    braille.OutputCode = 0;
    braille.AsciiEncoding = "ascii.dis";
    braille.UnicodeEncoding = "unicode.dis";
    TTablesPageModel model(fSettings);
    model.Load();
    model.SetOutput(1);
    EXPECT_EQ(braille.OutputCode, 1);
    EXPECT_EQ(braille.DisFile, "unicode.dis");
    model.SetOutput(0);
    EXPECT_EQ(braille.DisFile, "ascii.dis");
}

TEST_F(OptionsTables, UnsetOrUnknownValuesSurviveOk)
{
    TBrailleOptions &braille = fSettings.BrailleOptions();
    braille.AlwaysSaveAs = 0;
    braille.DefaultCode = ".\\tables\\not-in-the-catalogue.ctb";
    TTablesPageModel model(fSettings);
    model.Load();
    EXPECT_EQ(model.AlwaysSaveAs, -1);
    EXPECT_EQ(model.MainTable, -1);
    model.Store();
    EXPECT_EQ(braille.AlwaysSaveAs, 0);
    EXPECT_EQ(braille.DefaultCode, ".\\tables\\not-in-the-catalogue.ctb");
}

TEST(OptionsTablesColor, TableColoursAreStoredBlueGreenRed)
{
    EXPECT_EQ(ColorTableValue(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(TableValueColor(0x563412), QColor(0x12, 0x34, 0x56));
}

class OptionsTablesMath : public OptionsFixture
{
protected:
    void MakeRules()
    {
        for (const char *folder : {"Rules/Braille/Nemeth", "Rules/Braille/Vietnam",
                                   "Rules/Languages/en", "Rules/Languages/xx"}) {
            ASSERT_TRUE(QDir().mkpath(fDir.filePath(folder)));
        }
        ASSERT_TRUE(WriteText(fDir.filePath("Rules/Languages/LangCodes.txt"), "en=English\n"));
    }
};

TEST_F(OptionsTablesMath, RuleFoldersListCodesAndNamedLanguages)
{
    MakeRules();
    EXPECT_EQ(ListMathBrailleCodes(fDir.filePath("Rules")), (QStringList{"Nemeth", "Vietnam"}));
    EXPECT_EQ(ListMathSpeechLanguages(fDir.filePath("Rules")), (QStringList{"en:English", "xx:"}));
    EXPECT_TRUE(ListMathBrailleCodes(fDir.filePath("missing")).isEmpty());

    fSettings.MathOptions().BrailleCode = "nemeth";
    fSettings.MathOptions().SpeechLanguage = "en";
    TMathPageModel model;
    model.Load(fSettings, fDir.filePath("Rules"));
    EXPECT_EQ(model.BrailleCode, 0);
    EXPECT_EQ(model.SpeechLanguage, 0);
    model.SpeechLanguage = 1;
    model.Store(fSettings);
    EXPECT_EQ(fSettings.MathOptions().BrailleCode, "Nemeth");
    EXPECT_EQ(fSettings.MathOptions().SpeechLanguage, "xx");
}

// Settings the math engine has no use for are not offered; their stored values stay.
TEST_F(OptionsTablesMath, SettingsThatChangeNothingAreNotOffered)
{
    MakeRules();
    fSettings.MathOptions().Chemistry = 1;
    auto dialog = OpenDialog();
    dialog->ShowNode(6);
    for (const char *name : {"cboSpeechFor", "cboSubjectArea", "cboSpeechChemistry",
                             "chkSpeechSound", "chkAutoZoomOut"}) {
        SCOPED_TRACE(name);
        auto *control = dialog->findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isHidden());
    }
    for (const char *name : {"spnSpeechRate", "spnPauseFactor", "cboSpeechStyle"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dialog->findChild<QWidget *>(name)->isHidden());
    }
    dialog->WriteBack();
    EXPECT_EQ(dialog->Config().MathOptions().Chemistry, 1);
}

// The three math pages fill together once; what was typed survives moving between them.
TEST_F(OptionsTablesMath, TheGroupFillsOnceAndDropNumbersFollowTheCode)
{
    MakeRules();
    fSettings.MathOptions().BrailleCode = "Nemeth";
    fSettings.MathOptions().UseDropNumber = true;
    auto dialog = OpenDialog();
    dialog->ShowNode(5);
    EXPECT_TRUE(dialog->Visited(TOptionsFiller::Math));
    auto *drop = dialog->findChild<QCheckBox *>("chkUseDropNumber");
    EXPECT_FALSE(drop->isEnabled());
    EXPECT_TRUE(drop->isChecked()) << "disabled, the tick stays";
    auto *code = dialog->findChild<QComboBox *>("cboBrailleCode");
    code->setCurrentIndex(1);
    EXPECT_TRUE(drop->isEnabled());
    auto *rate = dialog->findChild<QSpinBox *>("spnSpeechRate");
    dialog->ShowNode(6);
    rate->setValue(77);
    dialog->ShowNode(0);
    dialog->ShowNode(7);
    EXPECT_EQ(rate->value(), 77);
    dialog->WriteBack();
    EXPECT_EQ(dialog->Config().MathOptions().MathRate, 77);
    EXPECT_EQ(dialog->Config().MathOptions().BrailleCode, "Vietnam");
}

TEST_F(OptionsTables, ThePageStoresMarksAsTypedAndTheTactileSwitchesOnOk)
{
    fSettings.BrailleOptions().OutputCode = 1;
    auto dialog = OpenDialog();
    dialog->ShowNode(2);
    auto *begin = dialog->findChild<QLineEdit *>("edtOnTag");
    begin->clear();
    QTest::keyClicks(begin, "46x-93");
    EXPECT_EQ(begin->text(), "46-3") << "only dot digits and dashes";
    EXPECT_EQ(dialog->Config().BrailleTables().GetLouisTable(0)->BeginSymbol,
              QString(QChar(0x2828)) + QChar(0x2804));

    dialog->ShowNode(3);
    auto *keep = dialog->findChild<QCheckBox *>("chkKeepOrgPic");
    const bool before = fSettings.TactileOptions().KeepOrgPicture;
    keep->click();
    dialog->WriteBack();
    EXPECT_EQ(dialog->Config().TactileOptions().KeepOrgPicture, !before);
}

} // namespace
