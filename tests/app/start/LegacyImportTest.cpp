#include "app/start/LegacyImport.h"

#include "ProgramFolderFixture.h"
#include "common/QtPrinters.h"
#include "settings/AppConfig.h"
#include "settings/XMLConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FlagCase
{
    const char *name;
    const char *text;
    const char *expected;
};

class LegacyImportFlags : public testing::TestWithParam<FlagCase>
{
};

TEST_P(LegacyImportFlags, OnlyZeroIsFalse)
{
    EXPECT_EQ(IniFlagToBoolText(QString::fromLatin1(GetParam().text)),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, LegacyImportFlags,
                         testing::Values(FlagCase{"zero", "0", "False"},
                                         FlagCase{"one", "1", "True"}, FlagCase{"two", "2", "True"},
                                         FlagCase{"yes", "yes", "True"},
                                         FlagCase{"empty", "", "True"}),
                         [](const auto &info) { return std::string(info.param.name); });

class LegacyImportFiles : public testing::Test
{
protected:
    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    void Write(const char *name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Loads an XML target; the store stays open for reading.
    TXMLConfig &Load(const char *name)
    {
        store = std::make_unique<TXMLConfig>();
        EXPECT_TRUE(store->LoadFromFile(Path(name))) << store->Error().toStdString();
        return *store;
    }

    QTemporaryDir dir;
    std::unique_ptr<TXMLConfig> store;
};

TEST_F(LegacyImportFiles, OnlyTheLanguageGivenFillsEveryScalarWithItsDefault)
{
    Write("tvb.ini", "[General]\r\nUILanguage=Deutsch\r\n");
    Write("TVB.config", "<Config/>");
    ASSERT_TRUE(MigrateIniConfig(Path("tvb.ini"), Path("TVB.config"), QStringLiteral("ann")));

    TXMLConfig &config = Load("TVB.config");
    EXPECT_EQ(config.GetValue(QStringLiteral("General/UILanguage"), "?"),
              QStringLiteral("Deutsch"));
    EXPECT_EQ(config.GetValue(QStringLiteral("General/IgnorePageBreaks"), "?"),
              QStringLiteral("True"));
    EXPECT_EQ(config.GetValue(QStringLiteral("General/AutoCheckUpdate"), "?"),
              QStringLiteral("False"));
    // Values land where the settings loader reads them.
    EXPECT_EQ(config.GetValue(QStringLiteral("BrailleOptions/PaperSize"), "?"),
              QStringLiteral("40x25"));
    EXPECT_EQ(config.GetValue(QStringLiteral("TableOptions/TableToText"), "?"),
              QStringLiteral("True"));
    EXPECT_EQ(config.GetValue(QStringLiteral("TocOptions/ShowLevels"), "?"), QStringLiteral("5"));
    EXPECT_EQ(config.GetValue(QStringLiteral("MathOptions/BrailleNavHighlight"), "?"),
              QStringLiteral("0"));
    EXPECT_EQ(config.GetValue(QStringLiteral("MusicOptions/Profile"), "?"),
              QStringLiteral("ann_Music.profile"));
    for (const char *group :
         {"RecentFiles", "FontSymbols", "TextStyles", "BrailleTables", "General/BrailleOptions"}) {
        EXPECT_FALSE(config.FindNode(QLatin1String(group))) << group;
    }
    EXPECT_FALSE(QFile::exists(Path("tvb.ini")));
    EXPECT_TRUE(QFile::exists(Path("tvb.ini.bak")));
}

TEST_F(LegacyImportFiles, ListSectionsNameTheirStylesAndDropExtraParts)
{
    Write("tvb.ini", "[TextStyle]\r\nHeading 1=x,1,2,3,4,5,6,7,8,extra\r\n"
                     "Transcriber-defined 3=x,9\r\n"
                     "[FontStyle]\r\nBold=x,~a,`b\r\n"
                     "[LanguageStyle]\r\nEnglish_en|G1=6,red,<,>,en-g1.ctb\r\n"
                     "English_en|G2=0,blue,[,],en-g2.ctb\r\nFrench_fr|G1=6,,,,fr.ctb\r\n"
                     "[RecentFiles]\r\nFile0=a.tvd\r\nFile2=\r\n");
    Write("TVB.config", "<Config/>");
    ASSERT_TRUE(MigrateIniConfig(Path("tvb.ini"), Path("TVB.config"), QStringLiteral("ann")));

    TXMLConfig &config = Load("TVB.config");
    EXPECT_EQ(config.GetValue(QStringLiteral("TextStyles/Heading1/EndSymbol"), "?"),
              QStringLiteral("8"));
    EXPECT_EQ(
        TXMLConfig::ChildElements(config.FindNode(QStringLiteral("TextStyles/Heading1"))).size(),
        8);
    EXPECT_EQ(config.GetValue(QStringLiteral("TextStyles/TranscriberDefined3/FirstLine"), "?"),
              QStringLiteral("9"));
    EXPECT_EQ(config.GetValue(QStringLiteral("FontSymbols/Bold/Letter"), "?"),
              QStringLiteral("\"a"));
    EXPECT_EQ(config.GetValue(QStringLiteral("FontSymbols/Bold/Word"), "?"), QStringLiteral("'b"));
    EXPECT_EQ(config.GetValue(QStringLiteral("BrailleTables/en"), "?"),
              QStringLiteral("English_en"));
    EXPECT_EQ(config.GetValue(QStringLiteral("BrailleTables/en/Grade2"), "?"),
              QStringLiteral("G2"));
    EXPECT_EQ(config.GetValue(QStringLiteral("BrailleTables/en/Grade1/Checked"), "?"),
              QStringLiteral("True"));
    EXPECT_EQ(config.GetValue(QStringLiteral("BrailleTables/en/Grade2/FileName"), "?"),
              QStringLiteral("en-g2.ctb"));
    EXPECT_EQ(config.GetValue(QStringLiteral("BrailleTables/fr/Grade1"), "?"),
              QStringLiteral("G1"));
    EXPECT_EQ(config.GetValue(QStringLiteral("RecentFiles/File0"), "?"), QStringLiteral("a.tvd"));
    EXPECT_FALSE(config.FindNode(QStringLiteral("RecentFiles/File2")));
}

TEST_F(LegacyImportFiles, FavouritesKeepTheirNamesAndBlanksAreEscaped)
{
    // The first section is not RecentUse: it is skipped by the section copy.
    Write("Math.ini", "[Skipped]\r\nA=1\r\n[RecentUse]\r\nMy sum=\\sum x\r\nEmpty=\r\n"
                      "[Other Set]\r\nTwo words=y\r\n");
    Write("Math.custom", "<Math/>");
    ASSERT_TRUE(MigrateMathIni(Path("Math.ini"), Path("Math.custom")));

    TXMLConfig &favourites = Load("Math.custom");
    EXPECT_EQ(
        favourites.GetAttribute(QStringLiteral("RecentUse/Mysum"), QStringLiteral("name"), "?"),
        QStringLiteral("My sum"));
    EXPECT_EQ(favourites.GetValue(QStringLiteral("RecentUse/Mysum"), "?"),
              QStringLiteral("\\sum x"));
    EXPECT_FALSE(favourites.FindNode(QStringLiteral("RecentUse/Empty")));
    EXPECT_FALSE(favourites.FindNode(QStringLiteral("Skipped")));
    const QString escaped = EncodeXmlName(QStringLiteral("Other Set")) + QLatin1Char('/')
                            + EncodeXmlName(QStringLiteral("Two words"));
    EXPECT_EQ(favourites.GetValue(escaped, "?"), QStringLiteral("y"));
}

TEST_F(LegacyImportFiles, ATakenBackupNameIsLeftAloneAndANewOneUsed)
{
    Write("tvb.ini", "[General]\r\nSixKeyMode=2\r\n");
    Write("tvb.ini.bak", "older backup");
    Write("TVB.config", "<Config/>");
    ASSERT_TRUE(MigrateIniConfig(Path("tvb.ini"), Path("TVB.config"), QStringLiteral("ann")));
    EXPECT_FALSE(QFile::exists(Path("tvb.ini")));
    EXPECT_EQ(ReadBytes(Path("tvb.ini.bak")), QByteArray("older backup"));
    EXPECT_TRUE(QFile::exists(Path("tvb.ini.1.bak")));
    EXPECT_EQ(Load("TVB.config").GetValue(QStringLiteral("General/SixKeyMode"), "?"),
              QStringLiteral("2"));
}

TEST_F(LegacyImportFiles, MusicProfileEntriesAreWrittenAsTextOrFlag)
{
    Write("ann.prf", "[Format]\r\nFormatType=3\r\nPlaceOctaveSign=0\r\n");
    Write("ann_Music.profile", "<Music/>");
    ASSERT_TRUE(MigrateMusicPrf(Path("ann.prf"), Path("ann_Music.profile")));
    TXMLConfig &profile = Load("ann_Music.profile");
    EXPECT_EQ(profile.GetValue(QStringLiteral("Format/DefaultFormat"), "?"), QStringLiteral("3"));
    EXPECT_EQ(profile.GetValue(QStringLiteral("Format/OctaveAtFirstNote"), "?"),
              QStringLiteral("False"));
    EXPECT_EQ(profile.GetValue(QStringLiteral("TextDirection/WordDic"), "?"),
              QStringLiteral("WordsDictionary.xml"));
}

struct UpgradeCase
{
    const char *name;
    QByteArray profile;
    bool rewritten;
};

class LegacyImportProfileUpgrade : public testing::TestWithParam<UpgradeCase>
{
};

TEST_P(LegacyImportProfileUpgrade, RewritesOnlyOlderProfiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.profile"));
    ASSERT_TRUE(WriteBytes(file, GetParam().profile));
    EXPECT_TRUE(UpgradeMusicProfile(file));
    TXMLConfig store;
    ASSERT_TRUE(store.LoadFromFile(file));
    const QString order = store.GetValue(QStringLiteral("SignOrder/Order"), QString());
    if (GetParam().rewritten) {
        EXPECT_EQ(store.GetValue(QStringLiteral("Version"), QString()), QStringLiteral("2411"));
        EXPECT_EQ(order.size(), 691);
        EXPECT_TRUE(order.startsWith(QStringLiteral("coda,segno,pedal,")));
        EXPECT_TRUE(order.endsWith(QStringLiteral(",breath-mark,wavy-line-stop")));
    } else {
        EXPECT_EQ(ReadBytes(file), GetParam().profile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyImportProfileUpgrade,
    testing::Values(UpgradeCase{"newer", "<Music><Version value=\"2412\"/></Music>", false},
                    UpgradeCase{"older", "<Music><Version value=\"2304\"/></Music>", true},
                    UpgradeCase{"noVersion", "<Music/>", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LegacyImportProfileUpgradeFailures, AMissingOrUnwritableProfileIsLeftAlone)
{
    QTemporaryDir dir;
    EXPECT_FALSE(UpgradeMusicProfile(dir.filePath(QStringLiteral("none.profile"))));
    const QString file = dir.filePath(QStringLiteral("locked.profile"));
    ASSERT_TRUE(WriteBytes(file, "<Music/>"));
    QFile::setPermissions(file, QFile::ReadOwner);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(file).isWritable()) {
        GTEST_SKIP() << "running with rights that write any file";
    }
    EXPECT_FALSE(UpgradeMusicProfile(file));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// At start-up the legacy settings are imported once and take effect.
class LegacyImportAtStart : public ProgramFolderFixture
{
};

TEST_F(LegacyImportAtStart, ImportsOnceAndTheLoaderReadsTheValues)
{
    ASSERT_TRUE(WriteBytes(DataPath("tvb.ini"), "[General]\r\nBraillePaper=30x20\r\n"));
    Start();
    EXPECT_EQ(AppConfig->BrailleOptions().CPL, 30);
    EXPECT_EQ(AppConfig->BrailleOptions().LPP, 20);
    EXPECT_FALSE(QFile::exists(DataPath("tvb.ini")));
    EXPECT_TRUE(QFile::exists(DataPath("tvb.ini.bak")));
}

} // namespace
