#include "common/FileBytes.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "settings/AppConfig.h"
#include "settings/XMLConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A settings file at some version in a temporary folder, the shipped template in a program
// folder beside it, and a settings object loaded from the file as at start-up.
class Migration : public testing::Test
{
protected:
    void SetUp() override
    {
        fPath = fDir.filePath("TVB.config");
        fProgram = fDir.filePath("program");
        ASSERT_TRUE(QDir().mkpath(fProgram));
        ASSERT_TRUE(QFile::copy(ShippedDataPath("TVB.newconfig"), fProgram + "/TVB.newconfig"));
        fConfig.SetProgramFolder(fProgram);
    }
    void Start(const QByteArray &xml)
    {
        ASSERT_TRUE(WriteBytes(fPath, xml));
        ASSERT_TRUE(fConfig.SetConfigFile(fPath)) << fConfig.Error().toStdString();
        ASSERT_TRUE(fConfig.LoadSettings()) << fConfig.Error().toStdString();
        fConfig.SortLouisLanguages();
    }
    void StartWithFixture(const char *version)
    {
        QByteArray xml = ReadBytes(FixturePath("version-none.config"));
        ASSERT_FALSE(xml.isEmpty());
        if (version) {
            xml.replace("<TVBConfig>\n",
                        QByteArray("<TVBConfig>\n  <Version value=\"") + version + "\"/>\n");
        }
        Start(xml);
    }
    QString FileValue(const QString &path, const QString &attr = "value")
    {
        TXMLConfig store;
        EXPECT_TRUE(store.LoadFromFile(fPath));
        return store.GetAttribute(path, attr, QString("<missing>"));
    }
    TLouisLanguage *Language(const QString &name)
    {
        for (const auto &language : fConfig.BrailleTables().LouisLanguages) {
            if (language->Name == name) {
                return language.get();
            }
        }
        return nullptr;
    }
    int CountLanguages(const QString &name)
    {
        int count = 0;
        for (const auto &language : fConfig.BrailleTables().LouisLanguages) {
            count += language->Name == name;
        }
        return count;
    }

    QTemporaryDir fDir;
    QString fPath;
    QString fProgram;
    TAppConfig fConfig{QString()};
};

TEST_F(Migration, OldestFileRunsEveryStepToTheNewestVersion)
{
    StartWithFixture(nullptr);
    EXPECT_TRUE(fConfig.Version().isEmpty());
    EXPECT_TRUE(fConfig.UpdateTo2504()) << fConfig.Error().toStdString();

    EXPECT_EQ(fConfig.Version(), QString("2504"));
    EXPECT_EQ(FileValue("Version"), QString("2504"));
    // The interface language of the old single-value form survives every step.
    EXPECT_EQ(fConfig.GeneralOptions().UILanguage, QString("Deutsch"));
    EXPECT_EQ(FileValue("General/UILanguage/Language"), QString("Deutsch"));
    // Table layout reset (the table-to-text choice kept); tactile options never touched.
    EXPECT_EQ(fConfig.TableOptions().TopLine, QString("7"));
    EXPECT_EQ(fConfig.TableOptions().MidLine, QString("3"));
    EXPECT_FALSE(fConfig.TableOptions().TableToText);
    EXPECT_FALSE(fConfig.TactileOptions().KeepOrgPicture);
    EXPECT_EQ(fConfig.GeneralOptions().HyphenChar, QString("-"));

    // Styles: the unnamed one, "TOC" and "Table" are gone; "Normal" keeps its values.
    TParaStyle *normal = fConfig.SearchParaStyle("Normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->FirstLine, 3);
    EXPECT_EQ(fConfig.SearchParaStyle("Table"), nullptr);
    EXPECT_EQ(fConfig.SearchParaStyle("TOC"), nullptr);
    for (const auto &style : fConfig.ParaStyles()) {
        EXPECT_FALSE(style->Name.isEmpty());
    }
    EXPECT_NE(fConfig.SearchParaStyle("5Bullet"), nullptr); // from the template

    // Catalogue: the steps' languages and tables, the template's, and one Danish.
    EXPECT_EQ(CountLanguages("Danish"), 1);
    ASSERT_NE(Language("Danish"), nullptr);
    EXPECT_EQ(Language("Danish")->LouisTables[0]->FileName, QString(".\\tables\\da-dk-g16.ctb"));
    ASSERT_NE(Language("Thai"), nullptr);
    ASSERT_EQ(Language("Thai")->LouisTables.size(), 2u);
    EXPECT_EQ(Language("Thai")->LouisTables[0]->Name, QString("tvam_tables_Grade0Uncontracted"));
    ASSERT_NE(Language("Hebrew"), nullptr);
    EXPECT_NE(Language("Hebrew")->SearchTableByFIleName(".\\tables\\hbo.utb"), nullptr);
    for (const char *name :
         {"Chichewa", "Lao", "Malay", "Filipino", "Akkadian", "Yiddish", "Welsh"}) {
        EXPECT_EQ(CountLanguages(name), 1) << name;
    }
    EXPECT_NE(Language("German")->SearchTableByFIleName(".\\tables\\de-g1-detailed.ctb"), nullptr);
    ASSERT_EQ(fConfig.GeneralOptions().OCRCount(), 1);
    EXPECT_EQ(fConfig.GeneralOptions().GetOCRs(0), QString("English"));
    EXPECT_TRUE(fConfig.GeneralOptions().GetSelectedOCRs(0));

    // A fresh load of the migrated file gives the same catalogue, and nothing runs again.
    const size_t languages = fConfig.BrailleTables().LouisLanguages.size();
    TAppConfig again(fPath);
    ASSERT_TRUE(again.LoadSettings());
    EXPECT_EQ(again.BrailleTables().LouisLanguages.size(), languages);
    const QByteArray migrated = ReadBytes(fPath);
    EXPECT_FALSE(again.UpdateTo2504());
    EXPECT_EQ(ReadBytes(fPath), migrated);
}

TEST_F(Migration, FirstStepRepairsStylesAndReplacesDanish)
{
    StartWithFixture(nullptr);
    EXPECT_TRUE(fConfig.UpdateTo2212());
    EXPECT_EQ(fConfig.Version(), QString("2212"));
    EXPECT_EQ(FileValue("Version"), QString("2212"));
    EXPECT_EQ(FileValue("TextStyles/Unnamed/FirstLine"), QString("<missing>"));
    EXPECT_EQ(FileValue("BrailleTables/Danish"), QString("<missing>"));

    const TLouisLanguageList &languages = fConfig.BrailleTables().LouisLanguages;
    EXPECT_EQ(CountLanguages("Danish"), 1);
    // Appended after the old languages, with Chichewa before it and three languages after it.
    const TLouisLanguage &danish = *languages[languages.size() - 4];
    EXPECT_EQ(danish.Name, QString("Danish"));
    ASSERT_EQ(danish.LouisTables.size(), 5u);
    EXPECT_EQ(danish.LouisTables[4]->FileName, QString(".\\tables\\da-dk-g26-lit_1993.ctb"));
    EXPECT_FALSE(danish.LouisTables[0]->Checked);
    EXPECT_EQ(languages.back()->Name, QString("Taiwanese"));

    const TParaStyle &toc = *fConfig.ParaStyles().back();
    EXPECT_EQ(toc.Name, QString("TOC"));
    EXPECT_EQ(toc.ListIndent, 2);
    EXPECT_EQ(fConfig.ParaStyles().size(), 3u); // Normal, Table, TOC
}

TEST_F(Migration, Step2304ResetsTablesRewritesTheFileAndLeavesNoBlankLine)
{
    StartWithFixture("2212");
    fConfig.TableOptions().CellListOptions.HeaderRowDot = "x";
    fConfig.TableOptions().PrintTableOptions.ColumnSpaces = 9;
    EXPECT_FALSE(fConfig.UpdateTo2212());
    EXPECT_TRUE(fConfig.UpdateTo2304());
    EXPECT_EQ(fConfig.Version(), QString("2304"));

    const TTableOptions &t = fConfig.TableOptions();
    EXPECT_EQ(t.TopLine, QString("7"));
    EXPECT_EQ(t.BlankCellDot, QString("n/a"));
    EXPECT_EQ(t.RowListOptions.RowStyle, QString("Level 03-01"));
    EXPECT_EQ(t.CellListOptions.HeaderRowDot, QString("3"));
    EXPECT_EQ(t.PrintTableOptions.HeaderLine, QString("\"3"));
    EXPECT_EQ(t.PrintTableOptions.ColumnSpaces, 2);
    EXPECT_EQ(FileValue("TableOptions/TopLine"), QString("7"));
    EXPECT_EQ(FileValue("TableOptions/PrintTableOptions/ColumnSpaces"), QString("2"));

    const TDisplayTableList &ascii = fConfig.BrailleTables().AsciiTables;
    ASSERT_EQ(ascii.size(), 4);
    EXPECT_EQ(ascii[1].second, QString("b.dis"));
    EXPECT_EQ(ascii[2].first, QString("tvam_tables_ascii_north_american_lowercase"));
    EXPECT_EQ(ascii[2].second, QString("en-us-lowercase-brf.dis"));
    EXPECT_EQ(ascii[3].second, QString("c.dis"));
    EXPECT_EQ(Language("Lao")->LouisTables[0]->FileName, QString(".\\tables\\la-g1.utb"));
    EXPECT_EQ(fConfig.SearchParaStyle("Table"), nullptr);

    // The file: no blank line; every line ends with CR LF.
    const QByteArray bytes = ReadBytes(fPath);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith('\r'));
            EXPECT_FALSE(line.trimmed().isEmpty());
        }
    }
    EXPECT_EQ(FileValue("TactileOptions/KeepOrgPicture"), QString("False"));
    EXPECT_EQ(FileValue("TextStyles/Normal/FirstLine"), QString("3"));
}

TEST_F(Migration, Step2308TurnsTheLanguageValueIntoAList)
{
    StartWithFixture("2304");
    EXPECT_TRUE(fConfig.UpdateTo2308());
    EXPECT_EQ(fConfig.Version(), QString("2308"));
    EXPECT_EQ(fConfig.GeneralOptions().UILanguage, QString("Deutsch"));
    EXPECT_EQ(FileValue("General/UILanguage", "value"), QString());
    EXPECT_EQ(FileValue("General/UILanguage/Language"), QString("Deutsch"));
    EXPECT_EQ(FileValue("General/UILanguage/Language", "selected"), QString("True"));
    TLouisLanguage *german = Language("German");
    ASSERT_NE(german, nullptr);
    ASSERT_EQ(german->LouisTables.size(), 3u);
    EXPECT_EQ(german->LouisTables[2]->FileName, QString(".\\tables\\de-g1-detailed.ctb"));
    EXPECT_EQ(Language("Malay")->LouisTables.size(), 1u);
    EXPECT_EQ(Language("Thai"), nullptr); // a later step adds it
}

TEST_F(Migration, From2411OnlyTheTemplateStepsRunAndEnglishOCRIsAdded)
{
    Start("<?xml version=\"1.0\"?>\n<C>\n  <Version value=\"2411\"/>\n  <General>\n"
          "    <UILanguage><Language value=\"Dansk\" selected=\"True\"/></UILanguage>\n"
          "    <OCRLanguages><OCRLang1 value=\"German\" selected=\"False\"/></OCRLanguages>\n"
          "  </General>\n</C>\n");
    EXPECT_TRUE(fConfig.UpdateTo2504());
    EXPECT_EQ(fConfig.Version(), QString("2504"));
    EXPECT_EQ(FileValue("Version"), QString("2504"));
    const TGeneralOptions &g = fConfig.GeneralOptions();
    ASSERT_EQ(g.OCRCount(), 2);
    EXPECT_EQ(g.GetOCRs(0), QString("German"));
    EXPECT_EQ(g.GetOCRs(1), QString("English"));
    EXPECT_TRUE(g.GetSelectedOCRs(1));
    EXPECT_EQ(g.UILanguage, QString("Dansk"));
    // The template's entries came into memory; the steps before 2412 did not run.
    EXPECT_NE(Language("English"), nullptr);
    EXPECT_EQ(Language("Lao"), nullptr);
    EXPECT_EQ(FileValue("TextStyles/Normal/StyleName"), QString("Normal"));
}

TEST_F(Migration, NewestOrNewerVersionChangesNothing)
{
    for (const char *version : {"2504", "2600"}) {
        const QByteArray xml = QByteArray("<C><Version value=\"") + version + "\"/></C>";
        Start(xml);
        EXPECT_FALSE(fConfig.UpdateTo2504());
        EXPECT_FALSE(fConfig.UpdateTo2212());
        EXPECT_EQ(fConfig.Version(), QString(version));
        EXPECT_EQ(ReadBytes(fPath), xml);
    }
}

TEST_F(Migration, ATemplateThatCannotBeCopiedLeavesTheVersion)
{
    ASSERT_TRUE(QFile::remove(fProgram + "/TVB.newconfig"));
    const QByteArray xml = "<C>\n  <Version value=\"2411\"/>\n</C>\n";
    Start(xml);
    EXPECT_FALSE(fConfig.UpdateTo2504());
    EXPECT_EQ(fConfig.ErrorCode(), TAppConfig::ceTemplateNotCopied);
    EXPECT_TRUE(fConfig.Error().contains("TVB.newconfig")) << fConfig.Error().toStdString();
    EXPECT_EQ(fConfig.Version(), QString("2411"));
    EXPECT_EQ(ReadBytes(fPath), xml);
    ASSERT_TRUE(fConfig.SaveSettings());
    EXPECT_EQ(FileValue("Version"), QString("2411")); // the next start tries again
}

TEST_F(Migration, AFileThatCannotBeReadStopsTheChain)
{
    StartWithFixture(nullptr);
    const QByteArray broken = "<C><General>";
    ASSERT_TRUE(WriteBytes(fPath, broken));
    EXPECT_FALSE(fConfig.UpdateTo2504());
    EXPECT_EQ(fConfig.ErrorCode(), TXMLConfig::xeMalformed);
    EXPECT_TRUE(fConfig.Version().isEmpty());
    EXPECT_EQ(ReadBytes(fPath), broken);
}

} // namespace
