#include "settings/AppConfig.h"

#include "common/FileBytes.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TParaStyle *AddStyle(TAppConfig &config, const QString &name)
{
    auto style = std::make_unique<TParaStyle>();
    style->Name = name;
    style->TagName = name;
    config.ParaStyles().push_back(std::move(style));
    return config.ParaStyles().back().get();
}

TLouisLanguage *AddLanguage(TAppConfig &config, const QString &name, const QString &value,
                            const QStringList &files)
{
    auto language = std::make_unique<TLouisLanguage>();
    language->Name = name;
    language->Value = value;
    for (const QString &file : files) {
        auto table = std::make_unique<TLouisTable>();
        table->Name = "tvam_tables_" + file.section('\\', -1).section('.', 0, 0);
        table->FileName = file;
        language->LouisTables.push_back(std::move(table));
    }
    config.BrailleTables().LouisLanguages.push_back(std::move(language));
    return config.BrailleTables().LouisLanguages.back().get();
}

QStringList LanguageNames(const TAppConfig &config)
{
    QStringList names;
    for (const auto &language : config.BrailleTables().LouisLanguages) {
        names << language->Name;
    }
    return names;
}

} // namespace

TEST(AppConfig, CreateNamesTheFileAfterTheProgramAndHoldsOneBodyStyle)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    TAppConfig config;
    EXPECT_EQ(config.ConfigFile(), program.path() + "/" + program.completeBaseName() + ".config");
    EXPECT_TRUE(config.Version().isEmpty());
    ASSERT_EQ(config.ParaStyles().size(), 1u);
    EXPECT_EQ(config.ParaStyles()[0]->Name, QString("Body"));
    EXPECT_EQ(config.ParaStyles()[0]->TagName, QString("Body"));
    EXPECT_EQ(config.GeneralOptions().TranslationBarMode, 0);
    EXPECT_EQ(TAppConfig("/x/TVB.config").ConfigFile(), QString("/x/TVB.config"));
}

TEST(AppConfig, ClearEmptiesEverythingButItsNamedExceptions)
{
    TAppConfig config("/x/TVB.config");
    config.GeneralOptions().UILanguage = "Deutsch";
    config.GeneralOptions().AddOCR("English", true);
    config.GeneralOptions().WindowPos = {1, 2, 3, 4};
    config.BrailleOptions().CPL = 40;
    config.TableOptions().CellListOptions.FirstStyle = "Level 05-05";
    config.MusicOptions().NavMode.Volume = 3;
    config.MusicOptions().NavMode.Tempo = 90;
    config.TactileOptions() = {true, true, true, 500, true};
    config.BrailleTables().AsciiTables.emplace_back("tvam_tables_ascii_a", "a.dis");
    config.BrailleTables().UnicodeTables.emplace_back("tvam_tables_unicode_u", "u.dis");
    AddLanguage(config, "Thai", "tvam_tables_Thai", {".\\tables\\th-g0.utb"});
    config.FontSymbols().push_back(std::make_unique<TFontSymbol>());
    config.RecentFiles() << "a.tvd";
    config.SetLoaded(true);

    config.Clear();

    const TGeneralOptions &general = config.GeneralOptions();
    EXPECT_TRUE(general.UILanguage.isEmpty());
    EXPECT_EQ(general.TranslationBarMode, 4);
    EXPECT_EQ(general.OCRCount(), 0);
    EXPECT_EQ(general.WindowPos, TWindowPos());
    EXPECT_EQ(config.BrailleOptions().CPL, 0);
    EXPECT_TRUE(config.TableOptions().CellListOptions.FirstStyle.isEmpty());
    const TMusicNavMode &nav = config.MusicOptions().NavMode;
    EXPECT_EQ(nav.Volume, 10);
    EXPECT_EQ(nav.Tempo, 0);
    EXPECT_EQ(nav.ReportNotes, 1);
    EXPECT_EQ(nav.ReportAccidentals, 1);
    EXPECT_TRUE(nav.ReportBeatPos);
    EXPECT_TRUE(nav.PlaySound);
    EXPECT_TRUE(nav.Metronome);
    EXPECT_FALSE(nav.SpeakText);
    EXPECT_FALSE(config.TactileOptions().ConvertAllImages);
    EXPECT_EQ(config.TactileOptions().MaxWidth, 0);
    EXPECT_TRUE(config.TactileOptions().KeepOrgPicture); // not reset
    EXPECT_TRUE(config.ParaStyles().empty());
    EXPECT_TRUE(config.FontSymbols().empty());
    EXPECT_TRUE(config.RecentFiles().isEmpty());
    EXPECT_TRUE(config.BrailleTables().LouisLanguages.empty());
    EXPECT_EQ(config.BrailleTables().AsciiTables.size(), 1);
    EXPECT_EQ(config.BrailleTables().UnicodeTables.size(), 1);
    EXPECT_FALSE(config.Loaded());
    EXPECT_EQ(config.ConfigFile(), QString("/x/TVB.config"));
}

TEST(AppConfig, AssignMakesAnIndependentDeepCopy)
{
    TAppConfig source("/source.config");
    TGeneralOptions &general = source.GeneralOptions();
    general.AddOCR("English", true);
    general.AddOCR("German", false);
    general.AddLanguage("English (US)");
    general.AddSpellDict("en_us.dic");
    source.TableOptions().RowListOptions.ColumnSpaces = 2;
    source.MusicOptions().NavMode.Tempo = 120;
    AddStyle(source, "Heading 1")->LeftIndent = 4;
    auto symbol = std::make_unique<TFontSymbol>();
    symbol->Name = "Bold";
    source.FontSymbols().push_back(std::move(symbol));
    source.BrailleTables().AsciiTables.emplace_back("tvam_tables_ascii_a", "a.dis");
    TLouisLanguage *thai = AddLanguage(source, "Thai", "tvam_tables_Thai",
                                       {".\\tables\\th-g0.utb", ".\\tables\\th-g1.utb"});
    thai->Model = "m";
    thai->LouisTables[1]->Color = 255;
    source.RecentFiles() << "a.tvd";
    source.SetLoaded(true);

    TAppConfig copy("/copy.config");
    TGeneralOptions *const copyGeneral = &copy.GeneralOptions();
    copy.Assign(source);

    EXPECT_EQ(&copy.GeneralOptions(), copyGeneral); // the owned objects keep their identity
    EXPECT_EQ(copy.ConfigFile(), QString("/copy.config"));
    EXPECT_EQ(copy.Version(), source.Version());
    EXPECT_TRUE(copy.Loaded());
    ASSERT_EQ(copy.GeneralOptions().OCRCount(), 2);
    EXPECT_EQ(copy.GeneralOptions().GetOCRs(0), QString("English"));
    EXPECT_TRUE(copy.GeneralOptions().GetSelectedOCRs(0));
    EXPECT_EQ(copy.GeneralOptions().GetOCRs(1), QString("German"));
    EXPECT_FALSE(copy.GeneralOptions().GetSelectedOCRs(1));
    EXPECT_EQ(copy.GeneralOptions().GetMenuLanguage(0), QString("English (US)"));
    EXPECT_EQ(copy.GeneralOptions().GetSpellDicts(0), QString("en_us.dic"));
    EXPECT_EQ(copy.TableOptions().RowListOptions.ColumnSpaces, 2);
    EXPECT_EQ(copy.MusicOptions().NavMode.Tempo, 120);
    ASSERT_EQ(copy.ParaStyles().size(), 2u);
    EXPECT_EQ(copy.ParaStyles()[1]->LeftIndent, 4);
    ASSERT_EQ(copy.BrailleTables().LouisLanguages.size(), 1u);
    EXPECT_EQ(copy.BrailleTables().LouisLanguages[0]->Model, QString("m"));
    EXPECT_EQ(copy.BrailleTables().GetLouisTable(1)->Color, 255);

    // Changing the copy leaves the source untouched.
    copy.GeneralOptions().SetSelectedOCRs(0, false);
    copy.GeneralOptions().AddOCR("French", true);
    copy.ParaStyles()[1]->LeftIndent = 9;
    copy.FontSymbols()[0]->Name = "Italic";
    copy.BrailleTables().LouisLanguages[0]->LouisTables[0]->Checked = true;
    copy.BrailleTables().LouisLanguages[0]->LouisTables.clear();
    copy.BrailleTables().AsciiTables.clear();
    copy.RecentFiles().clear();
    EXPECT_EQ(general.OCRCount(), 2);
    EXPECT_TRUE(general.GetSelectedOCRs(0));
    EXPECT_EQ(source.ParaStyles()[1]->LeftIndent, 4);
    EXPECT_EQ(source.FontSymbols()[0]->Name, QString("Bold"));
    EXPECT_EQ(thai->LouisTables.size(), 2u);
    EXPECT_FALSE(thai->LouisTables[0]->Checked);
    EXPECT_EQ(source.BrailleTables().AsciiTables.size(), 1);
    EXPECT_EQ(source.RecentFiles().size(), 1);

    copy.Assign(copy); // assigning to itself changes nothing
    EXPECT_EQ(copy.ParaStyles().size(), 2u);
}

struct StyleSearchCase
{
    const char *name;
    QString wanted;
    int expectedIndex; // -1: none
};

void PrintTo(const StyleSearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppConfigStyleSearch : public testing::TestWithParam<StyleSearchCase>
{
};

TEST_P(AppConfigStyleSearch, FindsTheFirstMatchingStyle)
{
    TAppConfig config; // holds "Body" at index 0
    AddStyle(config, "Heading 1");
    AddStyle(config, "heading 2");
    AddStyle(config, QString::fromUtf8("Überschrift"));
    const StyleSearchCase &c = GetParam();
    TParaStyle *found = config.SearchParaStyle(c.wanted);
    if (c.expectedIndex < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        EXPECT_EQ(found, config.ParaStyles()[c.expectedIndex].get());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppConfigStyleSearch,
                         testing::Values(StyleSearchCase{"exactIgnoringCase", "body", 0},
                                         StyleSearchCase{"prefixGivesTheFirst", "heading*", 1},
                                         StyleSearchCase{"prefixOfTheSecond", "HEADING 2*", 2},
                                         StyleSearchCase{"nonAsciiCase",
                                                         QString::fromUtf8("überSCHRIFT"), 3},
                                         StyleSearchCase{"starAloneFindsNothing", "*", -1},
                                         StyleSearchCase{"emptyFindsNothing", "", -1},
                                         StyleSearchCase{"exactNeedsTheWholeName", "heading", -1},
                                         StyleSearchCase{"noSuchPrefix", "Normal*", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AppConfig, SearchFontSymbolIgnoresCase)
{
    TAppConfig config;
    for (const char *name : {"Bold", "Italic", "bold"}) {
        auto symbol = std::make_unique<TFontSymbol>();
        symbol->Name = name;
        config.FontSymbols().push_back(std::move(symbol));
    }
    EXPECT_EQ(config.SearchFontSymbol("BOLD"), config.FontSymbols()[0].get());
    EXPECT_EQ(config.SearchFontSymbol("italic"), config.FontSymbols()[1].get());
    EXPECT_EQ(config.SearchFontSymbol("Underline"), nullptr);
}

TEST(AppConfig, SortLouisLanguagesIgnoresAsciiCaseOnly)
{
    TAppConfig config;
    for (const char *name : {"thai", "Akkadian", "Zulu", "\xC3\x85land", "_x", "akan"}) {
        AddLanguage(config, QString::fromUtf8(name), {}, {});
    }
    config.SortLouisLanguages();
    EXPECT_EQ(LanguageNames(config), QStringList({"_x", "akan", "Akkadian", "thai", "Zulu",
                                                  QString::fromUtf8("\xC3\x85land")}));
}

TEST(AppConfig, CatalogueLookUps)
{
    TAppConfig config;
    TLouisLanguage *thai = AddLanguage(config, "Thai", "tvam_tables_Thai",
                                       {".\\tables\\th-g0.utb", ".\\tables\\th-g1.utb"});
    thai->Model = "thai-model";
    AddLanguage(config, "Welsh", "tvam_tables_Welsh", {".\\tables\\cy-cy-g1.utb"});
    const TBrailleTables &tables = config.BrailleTables();

    QString lang = "x", table = "x";
    EXPECT_TRUE(tables.GetBrailleTable(0, lang, table));
    EXPECT_EQ(lang, QString("Thai"));
    EXPECT_EQ(table, QString("tvam_tables_th-g0"));
    EXPECT_TRUE(tables.GetBrailleTable(2, lang, table));
    EXPECT_EQ(lang, QString("Welsh"));
    EXPECT_FALSE(tables.GetBrailleTable(3, lang, table));
    EXPECT_TRUE(lang.isEmpty() && table.isEmpty());
    EXPECT_FALSE(tables.GetBrailleTable(-1, lang, table));

    EXPECT_TRUE(tables.GetBrailleTable(".\\tables\\th-g1.utb", lang, table));
    EXPECT_EQ(lang, QString("tvam_tables_Thai"));
    EXPECT_EQ(table, QString("tvam_tables_th-g1"));
    EXPECT_FALSE(tables.GetBrailleTable(".\\tables\\TH-G1.utb", lang, table)); // case counts
    EXPECT_TRUE(lang.isEmpty() && table.isEmpty());

    EXPECT_EQ(tables.GetLouisTable(1), thai->LouisTables[1].get());
    EXPECT_EQ(tables.GetLouisTable(3), nullptr);
    EXPECT_EQ(tables.GetLouisTable(-1), nullptr);
    EXPECT_EQ(tables.GetModel(".\\tables\\th-g0.utb"), QString("thai-model"));
    EXPECT_EQ(tables.GetModel(".\\tables\\none.utb"), QString());
    EXPECT_EQ(thai->SearchTableByFIleName(".\\tables\\th-g1.utb"), thai->LouisTables[1].get());
    EXPECT_EQ(thai->SearchTableByName("tvam_tables_th-g0"), thai->LouisTables[0].get());
    EXPECT_EQ(thai->SearchTableByName("TVAM_tables_th-g0"), nullptr);
}

TEST(AppConfig, GeneralListAccessors)
{
    TGeneralOptions general;
    general.AddOCR("English", true);
    general.AddOCR("German", false);
    general.SetOCRs(0, "French");
    general.SetSelectedOCRs(1, true);
    EXPECT_EQ(general.GetOCRs(0), QString("French"));
    EXPECT_TRUE(general.GetSelectedOCRs(0)); // the name changed, the flag stayed
    EXPECT_EQ(general.GetOCRs(1), QString("German"));
    EXPECT_TRUE(general.GetSelectedOCRs(1));
    // Out of range: nothing read, nothing written.
    EXPECT_EQ(general.GetOCRs(2), QString());
    EXPECT_FALSE(general.GetSelectedOCRs(-1));
    general.SetOCRs(5, "x");
    general.SetMenuLanguage(0, "x");
    EXPECT_EQ(general.OCRCount(), 2);
    EXPECT_EQ(general.MenuLanguageCount(), 0);
    EXPECT_EQ(general.GetMenuLanguage(0), QString());

    general.AddSpellDict("en_us.dic");
    general.SetSpellDicts(0, "de_de.dic");
    EXPECT_EQ(general.GetSpellDicts(0), QString("de_de.dic"));
    general.ClearSpellDict();
    general.ClearOCR();
    EXPECT_EQ(general.SpellDictsCount() + general.OCRCount(), 0);
}

TEST(AppConfig, RunTimeStylesTakeTheTableOfContentsIndents)
{
    TAppConfig config;
    config.Clear();
    config.TOCOptions().FirstIndent = 1;
    config.TOCOptions().LeftIndent = 2;
    config.TOCOptions().RightIndent = 3;
    config.TOCOptions().ListIndent = 4;
    config.AppendRunTimeParaStyles();
    ASSERT_EQ(config.ParaStyles().size(), 2u);
    const TParaStyle &toc = *config.ParaStyles()[0];
    EXPECT_EQ(toc.Name, QString("TOC"));
    EXPECT_EQ(toc.FirstLine, 1);
    EXPECT_EQ(toc.LeftIndent, 2);
    EXPECT_EQ(toc.RightIndent, 3);
    EXPECT_EQ(toc.ListIndent, 4);
    EXPECT_EQ(config.ParaStyles()[1]->Name, QString("Body"));
    EXPECT_EQ(config.ParaStyles()[1]->LeftIndent, 0);
    EXPECT_EQ(config.RunTimeParaStyleCount(), 2);
}

TEST(AppConfig, RunTimeStylesAreAppendedOnlyWhenNoStyleHasTheirName)
{
    TAppConfig config;
    config.Clear();
    auto loaded = std::make_unique<TParaStyle>();
    loaded->Name = QStringLiteral("toc"); // names compare without case
    loaded->ListIndent = 7;
    config.ParaStyles().push_back(std::move(loaded));

    config.AppendRunTimeParaStyles();
    config.AppendRunTimeParaStyles(); // a second start-up step adds nothing more
    ASSERT_EQ(config.ParaStyles().size(), 2u);
    EXPECT_EQ(config.ParaStyles()[0]->ListIndent, 7);
    EXPECT_EQ(config.ParaStyles()[1]->Name, QString("Body"));
    EXPECT_EQ(config.RunTimeParaStyleCount(), 1);
}

TEST(AppConfig, SetConfigFileReadsTheVersionOrReportsAndKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TVB.config");
    ASSERT_TRUE(WriteBytes(path, "<Config><Version value=\"2411\"/></Config>"));
    TAppConfig config;
    ASSERT_TRUE(config.SetConfigFile(path));
    EXPECT_EQ(config.Version(), QString("2411"));

    const QString missing = dir.filePath("none.config");
    EXPECT_FALSE(config.SetConfigFile(missing));
    EXPECT_EQ(config.ConfigFile(), missing);
    EXPECT_EQ(config.Version(), QString("2411"));
    EXPECT_FALSE(config.Error().isEmpty());

    ASSERT_TRUE(WriteBytes(path, "<Config><Version value="));
    EXPECT_FALSE(config.SetConfigFile(path));
    EXPECT_EQ(config.Version(), QString("2411"));
}

class DataFolderTest : public testing::Test
{
protected:
    TDataFolderRoots Roots() const
    {
        return {fDir.filePath("program/tvb"), fDir.filePath("home/.local/share")};
    }
    void SetUp() override
    {
        ASSERT_TRUE(QDir(fDir.path()).mkpath("program"));
        ASSERT_TRUE(WriteBytes(fDir.filePath("program/tvb"), "#!"));
    }
    QTemporaryDir fDir;
};

TEST_F(DataFolderTest, InstalledRunCreatesBothLevelsInTheUsersDataFolder)
{
    QString folder, error;
    ASSERT_TRUE(FixDataFolder(Roots(), folder, error)) << error.toStdString();
    EXPECT_EQ(folder, fDir.filePath("home/.local/share/Tavren/TVB"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(error.isEmpty());

    // A second start finds both present and keeps what is inside.
    ASSERT_TRUE(WriteBytes(folder + "/TVB.config", "<C/>"));
    QString again;
    EXPECT_TRUE(FixDataFolder(Roots(), again, error));
    EXPECT_EQ(again, folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "/TVB.config"));
}

TEST_F(DataFolderTest, PortableRunUsesTheProgramFolder)
{
    ASSERT_TRUE(WriteBytes(fDir.filePath("program/portable"), ""));
    QString folder, error;
    EXPECT_TRUE(FixDataFolder(Roots(), folder, error));
    EXPECT_EQ(folder, QString("."));
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath("home/.local/share/Tavren")));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedAndStillNamed)
{
    ASSERT_TRUE(QDir(fDir.path()).mkpath("home/.local/share"));
    ASSERT_TRUE(WriteBytes(fDir.filePath("home/.local/share/Tavren"), "a file in the way"));
    QString folder, error;
    EXPECT_FALSE(FixDataFolder(Roots(), folder, error));
    EXPECT_EQ(folder, fDir.filePath("home/.local/share/Tavren/TVB"));
    EXPECT_TRUE(error.contains("Tavren")) << error.toStdString();
}

TEST_F(DataFolderTest, StartUpAndShutdownSetAndReleaseTheGlobals)
{
    ASSERT_EQ(AppConfig, nullptr);
    QString error;
    ASSERT_TRUE(InitializeAppConfig(Roots(), &error)) << error.toStdString();
    ASSERT_NE(AppConfig, nullptr);
    EXPECT_EQ(DataFolder(), fDir.filePath("home/.local/share/Tavren/TVB"));
    EXPECT_FALSE(AppConfig->Loaded());
    EXPECT_TRUE(FinalizeAppConfig(&error));
    EXPECT_EQ(AppConfig, nullptr);
    EXPECT_TRUE(DataFolder().isEmpty());
}
