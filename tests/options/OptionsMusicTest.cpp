#include "options/OptionsMusic.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "options/OptionsMusicProfiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Fixture(const char *name)
{
    return FixturePath(QStringLiteral("options/music/") + QLatin1String(name));
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MusicProfileKeys, EveryKeyOnceInTheWriteOrder)
{
    const QList<TMusicProfileKey> &keys = MusicProfileKeys();
    ASSERT_EQ(keys.size(), 191);
    QSet<QString> names;
    for (const TMusicProfileKey &key : keys) {
        names.insert(key.Key);
        EXPECT_FALSE(key.Control.isEmpty()) << key.Key.toStdString();
    }
    EXPECT_EQ(names.size(), 191);
    EXPECT_EQ(keys.constFirst().Key, QStringLiteral("Description"));
    EXPECT_EQ(keys.constLast().Key, QStringLiteral("NavMode/ReportBeatPos"));
}

TEST(MusicProfile, AnEmptyDocumentReadsEveryDefault)
{
    TMusicProfile profile;
    profile.SetInteger("Format/DefaultFormat", 2); // a value from before, to be replaced
    ASSERT_TRUE(profile.LoadFrom(Fixture("empty.profile"))) << profile.Error().toStdString();
    EXPECT_EQ(profile.Integer("Format/DefaultFormat"), 0);
    EXPECT_EQ(profile.Integer("Format/MeasureNumbering"), 1);
    EXPECT_EQ(profile.Integer("Format/TranscriptionMode"), 5);
    EXPECT_EQ(profile.Integer("Transcription/DepthStem"), 2);
    EXPECT_EQ(profile.Integer("Transcription/FullMeasure"), 2);
    EXPECT_EQ(profile.Integer("Transcription/PartialMeasure"), 2);
    EXPECT_EQ(profile.Integer("Transcription/LevelPartial"), 3);
    EXPECT_EQ(profile.Integer("Transcription/InTuplet"), 2);
    EXPECT_EQ(profile.Integer("Transcription/MeasureRepetitionNum"), 2);
    for (int kind = 0; kind < kTextKindCount; ++kind) {
        EXPECT_EQ(profile.Align(kind), (TObjectAlign{0, 6, 6})) << kind;
    }
    EXPECT_EQ(profile.Text("Format/PageIndicator"), QStringLiteral("5-25"));
    EXPECT_EQ(profile.Text("NavMode/TextLanguage"), QStringLiteral("nav.en.yaml"));
    EXPECT_EQ(profile.Text("LineOrder/Order"), QStringLiteral("0123456789"));
    for (const TMusicProfileKey &key : MusicProfileKeys()) {
        if (key.Control == QLatin1String("chkListSymbols")) {
            EXPECT_EQ(profile.Boolean(key.Key), key.Item != 39) << key.Key.toStdString();
        }
    }
}

TEST(MusicProfile, ValuesReadByTheirType)
{
    TMusicProfile profile;
    ASSERT_TRUE(profile.LoadFrom(Fixture("named.profile")));
    EXPECT_TRUE(profile.Boolean("Format/ShowInstruments"));                // "TRUE"
    EXPECT_TRUE(profile.Boolean("Format/WriteBass"));                      // "true", default off
    EXPECT_TRUE(profile.Boolean("Transcription/ShowSigns/CreditMessage")); // "True"
    EXPECT_FALSE(profile.Boolean("Transcription/ShowSigns/Slur"));         // "False"
    EXPECT_TRUE(profile.Boolean("Format/EachPartOnNewPage"));              // "1": the default
    EXPECT_EQ(profile.Integer("Format/MeasureNumbering"), 1);              // "true" is 1
    EXPECT_EQ(profile.Integer("Format/ShowPageNumber"), 0);                // no number
    EXPECT_EQ(profile.Integer("Format/NumberOfMeasures"), 12);
    EXPECT_EQ(profile.Integer("Format/TranscriptionMode"), 4);  // kept as read
    EXPECT_EQ(profile.Text("Format/OpenIndicator"), QString()); // no attribute
    EXPECT_EQ(profile.Align(3), (TObjectAlign{3, 8, 6}));
    EXPECT_EQ(profile.Text("LineOrder/Order"), QStringLiteral("70"));
    EXPECT_EQ(CommaTextToList(profile.Text("SignOrder/Order")),
              (QStringList{"coda", "segno", "two words"}));
}

TEST(MusicProfile, AFileThatCannotBeReadFailsAndKeepsTheValues)
{
    for (const QString &path : {Fixture("malformed.profile"), Fixture("missing.profile")}) {
        TMusicProfile profile;
        profile.SetInteger("Format/DefaultFormat", 2);
        EXPECT_FALSE(profile.LoadFrom(path)) << path.toStdString();
        EXPECT_FALSE(profile.Error().isEmpty());
        EXPECT_EQ(profile.Integer("Format/DefaultFormat"), 2);
    }
}

TEST(MusicProfile, WritingStartsFromTheBaseAndReadsBackTheSameValues)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Named.profile");
    TMusicProfile loaded;
    ASSERT_TRUE(loaded.LoadFrom(Fixture("named.profile")));
    loaded.SetText("Description", "Mine");
    ASSERT_TRUE(loaded.SaveTo(target, Fixture("working.profile"))) << loaded.Error().toStdString();

    const QByteArray bytes = ReadFile(target);
    // The base's own keys stay, the loaded profile's "Version" does not come along.
    EXPECT_TRUE(bytes.contains("<Version value=\"2411\"/>"));
    EXPECT_TRUE(bytes.contains("<Unknown value=\"kept\"/>"));
    EXPECT_TRUE(bytes.contains("<WriteBass value=\"True\"/>"));
    EXPECT_TRUE(bytes.contains("<Order value=\"coda,segno,&quot;two words&quot;\"/>"));

    TMusicProfile reread;
    ASSERT_TRUE(reread.LoadFrom(target));
    for (const TMusicProfileKey &key : MusicProfileKeys()) {
        EXPECT_EQ(reread.Text(key.Key), loaded.Text(key.Key)) << key.Key.toStdString();
    }
    EXPECT_EQ(reread.Text("Description"), QStringLiteral("Mine"));
}

TEST(MusicProfile, AWriteThatCannotBeDoneChangesNoFile)
{
    QTemporaryDir dir;
    TMusicProfile profile;
    EXPECT_FALSE(profile.SaveTo(dir.filePath("missing/x.profile"), Fixture("working.profile")));
    EXPECT_FALSE(profile.Error().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing/x.profile")));

    const QString target = dir.filePath("x.profile");
    EXPECT_FALSE(profile.SaveTo(target, Fixture("malformed.profile")));
    EXPECT_FALSE(QFileInfo::exists(target));
}

struct CommaCase
{
    const char *name;
    QString text;
    QStringList names;
    QString written; // the text the names are written back as
};

class CommaText : public testing::TestWithParam<CommaCase>
{
};

TEST_P(CommaText, ReadsAndWritesNames)
{
    const CommaCase &c = GetParam();
    EXPECT_EQ(CommaTextToList(c.text), c.names);
    EXPECT_EQ(ListToCommaText(c.names), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    SignOrder, CommaText,
    testing::Values(
        CommaCase{"plain", "coda,segno,pedal", {"coda", "segno", "pedal"}, "coda,segno,pedal"},
        CommaCase{"blanksSeparate", "coda segno", {"coda", "segno"}, "coda,segno"},
        CommaCase{"quotedBlank", "\"two words\",x", {"two words", "x"}, "\"two words\",x"},
        CommaCase{"doubledQuote", "\"say \"\"hi\"\"\"", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        CommaCase{"quotedComma", "\"a,b\"", {"a,b"}, "\"a,b\""}, CommaCase{"empty", "", {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineOrder, DigitsAreLineKindsAndOtherCharactersCountAsZero)
{
    EXPECT_EQ(OrderTextToKinds("70"), (QList<int>{7, 0}));
    EXPECT_EQ(KindsToOrderText({7, 0}), QStringLiteral("70"));
    EXPECT_EQ(OrderTextToKinds("a2"), (QList<int>{0, 2}));
}

TEST(MusicTextLanguages, FilesWithTheNamesOfTheirCodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFile(dir.filePath("Yaml/nav.en.yaml"), "x"));
    ASSERT_TRUE(WriteFile(dir.filePath("Yaml/nav.zz.yaml"), "x"));
    ASSERT_TRUE(WriteFile(dir.filePath("Yaml/readme.txt"), "x"));
    EXPECT_EQ(ListMusicTextLanguages(dir.path()), (QStringList{"nav.en.yaml:", "nav.zz.yaml:"}));

    ASSERT_TRUE(
        WriteFile(dir.filePath("Rules/Languages/LangCodes.txt"), "de=Deutsch\nen=English\n"));
    EXPECT_EQ(ListMusicTextLanguages(dir.path()),
              (QStringList{"nav.en.yaml:English", "nav.zz.yaml:"}));

    QTemporaryDir empty;
    EXPECT_TRUE(ListMusicTextLanguages(empty.path()).isEmpty());
}

TEST(MusicTextLanguages, TheShippedFilesAllHaveLanguageNames)
{
    const QStringList languages = ListMusicTextLanguages(ShippedDataPath());
    ASSERT_FALSE(languages.isEmpty());
    for (const QString &language : languages) {
        EXPECT_FALSE(language.endsWith(QLatin1Char(':'))) << language.toStdString();
    }
}

TEST(MusicProfileName, NamesThatLeaveTheFolderAreRefused)
{
    EXPECT_TRUE(MusicProfileNameAccepted("Bar over bar"));
    EXPECT_TRUE(MusicProfileNameAccepted("v1.2"));
    for (const char *name : {"", " ", "../x", "a/b", "a\\b", ".hidden", ".."}) {
        EXPECT_FALSE(MusicProfileNameAccepted(QString::fromUtf8(name))) << name;
    }
}

// A data folder with profiles and backups.
class MusicProfileListTest : public testing::Test
{
protected:
    void Profile(const QString &relative, const QByteArray &description)
    {
        ASSERT_TRUE(WriteFile(fDir.filePath("MusicProfiles/" + relative + ".profile"),
                              "<?xml version=\"1.0\"?>\n<MusicProfile>\n  <Description value=\""
                                  + description + "\"/>\n</MusicProfile>\n"));
    }

    QStringList Names(const TMusicProfileList &list)
    {
        QStringList names;
        for (const TMusicProfileList::TRow &row : list.Rows()) {
            names.append(row.Name);
        }
        return names;
    }

    QTemporaryDir fDir;
};

TEST_F(MusicProfileListTest, ListsByNameWithDescriptions)
{
    Profile("b", "Second");
    Profile("A", "First");
    Profile("c", "Third");
    TMusicProfileList list(fDir.path());
    ASSERT_TRUE(list.Build());
    EXPECT_EQ(Names(list), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(list.Rows().at(1).Description, QStringLiteral("Second"));
    EXPECT_EQ(list.Selected(), 0);
}

TEST_F(MusicProfileListTest, AnUnreadableProfileStopsTheListWithTheRowsBefore)
{
    Profile("a", "First");
    ASSERT_TRUE(WriteFile(fDir.filePath("MusicProfiles/b.profile"), "<broken"));
    Profile("c", "Third");
    TMusicProfileList list(fDir.path());
    EXPECT_FALSE(list.Build());
    EXPECT_FALSE(list.Error().isEmpty());
    EXPECT_EQ(Names(list), QStringList{"a"});
}

TEST_F(MusicProfileListTest, SavingAddsANewNameOnceInAnyCase)
{
    Profile("Alpha", "");
    Profile("Gamma", "");
    TMusicProfileList list(fDir.path());
    ASSERT_TRUE(list.Build());
    EXPECT_EQ(list.AddSaved("Beta", "New"), 1);
    EXPECT_EQ(Names(list), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(list.SelectedName(), QStringLiteral("Beta"));

    list.Select(2);
    EXPECT_EQ(list.AddSaved("ALPHA", "Other"), 2); // the existing row stays, and its selection
    EXPECT_EQ(list.Rows().size(), 3);
}

TEST_F(MusicProfileListTest, RemovingSelectsTheNextRowOrTheNewLast)
{
    Profile("a", "");
    Profile("b", "");
    Profile("c", "");
    TMusicProfileList list(fDir.path());
    ASSERT_TRUE(list.Build());
    list.Select(2);
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_FALSE(QFileInfo::exists(list.ProfilePath("c")));
    EXPECT_EQ(list.SelectedName(), QStringLiteral("b"));
    list.Select(0);
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_EQ(list.SelectedName(), QStringLiteral("b"));
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_FALSE(list.RemoveSelected());
}

TEST_F(MusicProfileListTest, AFileThatCannotBeDeletedKeepsItsRow)
{
    Profile("a", "");
    TMusicProfileList list(fDir.path());
    ASSERT_TRUE(list.Build());
    QFile::remove(list.ProfilePath("a"));
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(Names(list), QStringList{"a"});
}

TEST_F(MusicProfileListTest, RestoringAsksOnlyForProfilesThatExist)
{
    Profile("Backup/kept", "backup kept");
    Profile("Backup/replaced", "backup replaced");
    Profile("Backup/missing", "backup missing");
    Profile("kept", "mine");
    Profile("replaced", "mine");
    TMusicProfileList list(fDir.path());
    EXPECT_EQ(list.Backups(), (QStringList{"kept", "missing", "replaced"}));

    QStringList asked;
    list.Restore({"kept", "missing", "replaced"}, [&](const QString &target) {
        asked.append(QFileInfo(target).completeBaseName());
        return target.endsWith(QLatin1String("replaced.profile"));
    });
    EXPECT_EQ(asked, (QStringList{"kept", "replaced"}));
    EXPECT_EQ(ReadProfileDescription(list.ProfilePath("kept")), QStringLiteral("mine"));
    EXPECT_EQ(ReadProfileDescription(list.ProfilePath("replaced")),
              QStringLiteral("backup replaced"));
    EXPECT_EQ(ReadProfileDescription(list.ProfilePath("missing")),
              QStringLiteral("backup missing"));
}

TEST_F(MusicProfileListTest, AnEmptyBackupFolderRestoresNothing)
{
    TMusicProfileList list(fDir.path());
    EXPECT_TRUE(list.Backups().isEmpty());
    list.Restore(list.Backups(), [](const QString &) { return true; });
    ASSERT_TRUE(list.Build());
    EXPECT_TRUE(list.Rows().isEmpty());
}

} // namespace
