#include "common/FileBytes.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "settings/AppConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Debian's liblouis-data puts its tables here; the program's own lie in data/tables.
const QString kSystemTables = QStringLiteral("/usr/share/liblouis/tables/");
const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell/");

bool TableExists(const QString &storedPath)
{
    const QString name = storedPath.section(QLatin1Char('\\'), -1);
    return QFileInfo::exists(kSystemTables + name)
           || QFileInfo::exists(ShippedDataPath("tables/" + name));
}

class ShippedSettings : public testing::TestWithParam<const char *>
{
};

// Start-up on the shipped file: load, sort, migrate (nothing to do), add the run-time styles,
// and the save at the end writes back the same bytes.
TEST_P(ShippedSettings, LoadMigrateAndSaveChangeNoByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TVB.config");
    const QByteArray shipped = ReadBytes(ShippedDataPath(GetParam()));
    ASSERT_FALSE(shipped.isEmpty());
    ASSERT_TRUE(QFile::copy(ShippedDataPath(GetParam()), path));

    TAppConfig config;
    config.SetProgramFolder(dir.path()); // no template there: nothing may need one
    ASSERT_TRUE(config.SetConfigFile(path)) << config.Error().toStdString();
    EXPECT_EQ(config.Version(), QString("2504"));
    ASSERT_TRUE(config.LoadSettings()) << config.Error().toStdString();
    config.SortLouisLanguages();
    EXPECT_FALSE(config.UpdateTo2504());
    config.AppendRunTimeParaStyles();
    ASSERT_TRUE(config.SaveSettings()) << config.Error().toStdString();
    EXPECT_EQ(ReadBytes(path), shipped);

    // The styles the Braille layout relies on are there.
    for (const char *style :
         {"Normal", "5Bullet", "5Numbering", "Body", "Level 03-01", "Level 05-05", "Level 01-03"}) {
        EXPECT_NE(config.SearchParaStyle(style), nullptr) << style;
    }
    for (const char *symbol : {"Bold", "Italic", "Underline"}) {
        EXPECT_NE(config.SearchFontSymbol(symbol), nullptr) << symbol;
    }
    EXPECT_EQ(config.GeneralOptions().UILanguage, QString("English (US)"));
}

TEST_P(ShippedSettings, EveryTableItNamesIsInstalled)
{
    TAppConfig config(ShippedDataPath(GetParam()));
    ASSERT_TRUE(config.LoadSettings()) << config.Error().toStdString();
    const TBrailleTables &tables = config.BrailleTables();
    ASSERT_FALSE(tables.LouisLanguages.empty());
    for (const auto &language : tables.LouisLanguages) {
        ASSERT_FALSE(language->LouisTables.empty()) << language->Name.toStdString();
        for (const auto &table : language->LouisTables) {
            EXPECT_TRUE(table->FileName.startsWith(".\\tables\\")) << table->FileName.toStdString();
            EXPECT_TRUE(TableExists(table->FileName)) << table->FileName.toStdString();
            EXPECT_FALSE(table->Name.isEmpty());
        }
    }
    for (const TDisplayTableList *list : {&tables.AsciiTables, &tables.UnicodeTables}) {
        ASSERT_FALSE(list->isEmpty());
        for (const auto &pair : *list) {
            EXPECT_TRUE(TableExists(pair.second)) << pair.second.toStdString();
        }
    }
    const TBrailleOptions &braille = config.BrailleOptions();
    EXPECT_TRUE(TableExists(braille.DefaultCode));
    EXPECT_TRUE(TableExists(braille.AsciiEncoding));
    EXPECT_TRUE(TableExists(braille.UnicodeEncoding));
    // The conversion tables between the two Braille forms are the program's own.
    EXPECT_TRUE(TableExists("ascii-to-unicode.dis"));
    EXPECT_TRUE(TableExists("unicode-to-ascii.dis"));

    // English, UEB and US, with grades 1 and 2.
    QString lang, name;
    for (const char *file : {".\\tables\\en-ueb-g1.ctb", ".\\tables\\en-ueb-g2.ctb",
                             ".\\tables\\en-us-g1.ctb", ".\\tables\\en-us-g2.ctb"}) {
        EXPECT_TRUE(tables.GetBrailleTable(file, lang, name)) << file;
        EXPECT_EQ(lang, QString("tvam_tables_English"));
    }

    const TGeneralOptions &general = config.GeneralOptions();
    ASSERT_GT(general.SpellDictsCount(), 0);
    for (int i = 0; i < general.SpellDictsCount(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(kSystemDictionaries + general.GetSpellDicts(i)))
            << general.GetSpellDicts(i).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedSettings, testing::Values("TVB.config", "TVB.newconfig"),
                         [](const auto &info) { return std::string(info.param).substr(4); });

} // namespace
