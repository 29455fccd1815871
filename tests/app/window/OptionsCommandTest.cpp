#include "app/window/OptionsCommand.h"

#include "common/QtPrinters.h"
#include "options/OptionsDialog.h"
#include "settings/AppConfig.h"
#include "translation/QtgGraphic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The options dialog as the command sees it: the test says what the user did.
class TFakeOptionsDialog : public IOptionsDialog
{
public:
    TAppConfig &Config() override { return fConfig; }
    void SetUILanguages(const QStringList &names, const QString &current) override
    {
        fLanguages = names;
        fCurrent = current;
    }
    bool Execute() override
    {
        fSeenOnShow = fConfig.GeneralOptions().HyphenChar;
        if (fEdit) {
            fEdit(fConfig);
        }
        return fOk;
    }
    bool GotLanguages() const override { return fGotLanguages; }
    QString SelectedUILanguage() const override { return fSelected; }
    int GraphicRes() const override { return 2; }
    bool SaveProfileTo(const QString &fileName) override
    {
        fProfiles.append(fileName);
        return true;
    }

    TAppConfig fConfig;
    std::function<void(TAppConfig &)> fEdit;
    bool fOk = true;
    bool fGotLanguages = false;
    QString fSelected;
    QStringList fLanguages;
    QString fCurrent;
    QString fSeenOnShow;
    QStringList fProfiles;
};

class OptionsCommand : public testing::Test
{
protected:
    TOptionsCommandSteps Steps()
    {
        TOptionsCommandSteps steps;
        steps.DataFolder = fDir.filePath("data");
        steps.ProgramFolder = fDir.path();
        steps.UserName = "ann";
        steps.ApplySettings = [this](int res) { fCalls.append(QString("apply %1").arg(res)); };
        steps.SaveSettings = [this] {
            fCalls.append("save");
            return true;
        };
        steps.AfterSave = [this] { fCalls.append("after"); };
        steps.ReloadLanguages = [this] { fCalls.append("reload"); };
        steps.SelectLanguage = [this](const QString &name) {
            fCalls.append("select " + name);
            return name != "Broken";
        };
        steps.Localize = [this] { fCalls.append("localize"); };
        return steps;
    }

    QTemporaryDir fDir;
    TAppConfig fSettings;
    TFakeOptionsDialog fDialog;
    QStringList fCalls;
};

// Every Braille-valued field, set in both Braille forms: dots on the way in, the settings'
// form on the way out.
TEST_F(OptionsCommand, EveryBrailleFieldRoundTripsThroughDotNumbers)
{
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "unicode" : "ascii");
        const QString cell = DotsToBraille("36", unicode);
        TAppConfig config;
        config.FontSymbols().push_back(std::make_unique<TFontSymbol>());
        config.ParaStyles().push_back(std::make_unique<TParaStyle>());
        QList<QString *> fields{&config.GeneralOptions().HyphenChar,
                                &config.FontSymbols().back()->Letter,
                                &config.FontSymbols().back()->Word,
                                &config.FontSymbols().back()->Phrase,
                                &config.FontSymbols().back()->Symbol,
                                &config.ParaStyles().back()->BeginSymbol,
                                &config.ParaStyles().back()->EndSymbol,
                                &config.TOCOptions().GuideDot,
                                &config.TOCOptions().PrintPrefix,
                                &config.TOCOptions().BraillePrefix,
                                &config.TableOptions().BlankCellDot,
                                &config.TableOptions().TopLine,
                                &config.TableOptions().MidLine,
                                &config.TableOptions().BottomLine,
                                &config.TableOptions().RowListOptions.FirstCellDot,
                                &config.TableOptions().RowListOptions.SecondCellDot,
                                &config.TableOptions().CellListOptions.HeaderRowDot,
                                &config.TableOptions().PrintTableOptions.GuideDot};
        for (QString *field : fields) {
            *field = cell + cell;
        }
        config.TableOptions().PrintTableOptions.HeaderLine = cell + cell;
        SymbolsToDots(config);
        for (QString *field : fields) {
            EXPECT_EQ(*field, "36-36");
        }
        SymbolsToBraille(config, unicode);
        for (QString *field : fields) {
            EXPECT_EQ(*field, cell + cell);
        }
        EXPECT_EQ(config.TableOptions().PrintTableOptions.HeaderLine, cell + cell);
    }
}

// The header line is two cells: one cell gets dots 2-5 in the same Braille form.
TEST_F(OptionsCommand, HeaderLineBecomesTwoCells)
{
    struct Case
    {
        QString dots;
        bool unicode;
        QString expected;
    };
    for (const Case &c :
         {Case{"25", false, "33"}, Case{"1", true, QString(QChar(0x2801)) + QChar(0x2812)},
          Case{"1-2-3-4-5", false, "a1"}, Case{"", false, ""}}) {
        TAppConfig config;
        config.TableOptions().PrintTableOptions.HeaderLine = c.dots;
        SymbolsToBraille(config, c.unicode);
        EXPECT_EQ(config.TableOptions().PrintTableOptions.HeaderLine, c.expected)
            << c.dots.toStdString();
    }
}

TEST_F(OptionsCommand, OkTakesTheCopyAppliesSavesOnceAndSelectsTheLanguage)
{
    fSettings.GeneralOptions().HyphenChar = "-"; // dots 3-6 in Braille ASCII
    fSettings.GeneralOptions().UILanguage = "English (US)";
    fDialog.fEdit = [](TAppConfig &copy) {
        copy.GeneralOptions().HyphenChar = "36-36";
        copy.BrailleOptions().OutputCode = 1;
        copy.BrailleOptions().CPL = 32;
    };
    fDialog.fSelected = "Deutsch";
    EXPECT_TRUE(RunOptionsCommand(fSettings, fDialog, {"English (US)", "Deutsch"}, Steps()));
    EXPECT_EQ(fDialog.fSeenOnShow, "36");
    EXPECT_EQ(fDialog.fLanguages, (QStringList{"English (US)", "Deutsch"}));
    EXPECT_EQ(fDialog.fCurrent, "English (US)");
    EXPECT_EQ(fSettings.GeneralOptions().HyphenChar, QString(2, QChar(0x2824)));
    EXPECT_EQ(fSettings.BrailleOptions().CPL, 32);
    EXPECT_EQ(fSettings.GeneralOptions().UILanguage, "Deutsch");
    EXPECT_EQ(fCalls, (QStringList{"apply 2", "save", "after", "select Deutsch", "localize"}));
}

TEST_F(OptionsCommand, CancelKeepsTheSettingsButSwitchesTheLanguage)
{
    fSettings.BrailleOptions().CPL = 40;
    fDialog.fEdit = [](TAppConfig &copy) { copy.BrailleOptions().CPL = 20; };
    fDialog.fOk = false;
    fDialog.fGotLanguages = true;
    fDialog.fSelected = "Broken";
    EXPECT_FALSE(RunOptionsCommand(fSettings, fDialog, {}, Steps()));
    EXPECT_EQ(fSettings.BrailleOptions().CPL, 40);
    EXPECT_EQ(fSettings.GeneralOptions().UILanguage, "English (US)") << "the fallback";
    EXPECT_EQ(fCalls, (QStringList{"reload", "select Broken", "select English (US)", "localize"}));
    EXPECT_TRUE(fDialog.fProfiles.isEmpty());
}

TEST_F(OptionsCommand, TheShippedMusicProfileIsCopiedOnceAndNeverOverwritten)
{
    QDir().mkpath(fDir.filePath("data"));
    QFile shipped(fDir.filePath("Music.profile"));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("shipped");
    shipped.close();
    const QString user = UserMusicProfilePath(fDir.filePath("data"), "ann");

    fSettings.MusicOptions().Profile = "Music.profile";
    ASSERT_TRUE(RunOptionsCommand(fSettings, fDialog, {}, Steps()));
    EXPECT_EQ(fSettings.MusicOptions().Profile, user);
    EXPECT_EQ(fDialog.fProfiles, QStringList{user});
    QFile copy(user);
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    EXPECT_EQ(copy.readAll(), "shipped");
    copy.resize(0);
    copy.write("mine");
    copy.close();

    // An existing profile of the user's, even after the setting went back to the shipped name,
    // in the form the shipped settings file writes it too.
    for (const char *shippedName : {"Music.profile", ".\\Music.profile"}) {
        fSettings.MusicOptions().Profile = shippedName;
        ASSERT_TRUE(RunOptionsCommand(fSettings, fDialog, {}, Steps()));
        EXPECT_EQ(fSettings.MusicOptions().Profile, user) << shippedName;
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), "mine");
        copy.close();
    }
    EXPECT_EQ(shipped.size(), 7) << "the shipped profile is never written";
}

} // namespace
