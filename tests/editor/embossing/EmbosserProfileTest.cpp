#include "editor/embossing/EmbosserProfile.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A writable copy of a fixture or of the shipped file in a temporary folder.
class EmbosserProfileTest : public testing::Test
{
protected:
    QString Copy(const QString &source, const QString &name = QStringLiteral("Embossers.profile"))
    {
        const QString target = fTmp.filePath(name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        return target;
    }
    QString Fixture(const char *name) { return Copy(FixturePath(QLatin1String(name))); }
    QString Shipped() { return Copy(ShippedDataPath(QStringLiteral("Embossers.profile"))); }

    QTemporaryDir fTmp;
};

QStringList EmbosserNames(const TEmbosserProfile &profile)
{
    QStringList names;
    for (int i = 0; i < profile.EmbosserCount(); ++i) {
        names.append(profile.GetEmbosser(i)->EmbosserName());
    }
    return names;
}

QStringList ProfileNames(const TEmbosserProfile &profile)
{
    QStringList names;
    for (int i = 0; i < profile.ProfileCount(); ++i) {
        names.append(profile.GetProfile(i));
    }
    return names;
}

// What a profile file tells about one embosser, as one comparable text.
QString Describe(const TEmbosser &embosser)
{
    QString text = QStringLiteral("%1 class %2 model %3 features")
                       .arg(embosser.EmbosserName())
                       .arg(embosser.ClassID())
                       .arg(embosser.EmbosserModel() ? "yes" : "no");
    const TSupported supported
        = embosser.EmbosserModel() ? embosser.EmbosserModel()->Supported() : TSupported();
    for (TPrinterFeature f : {pfNone, pfDoubleSide, pfInkPrinting, pfGraphicRes}) {
        text += supported.Contains(f) ? QStringLiteral(" %1").arg(int(f)) : QString();
    }
    for (int i = 0; i < embosser.PaperCount(); ++i) {
        const TPaper *paper = embosser.GetPaper(i);
        text += QStringLiteral("; %1 %2 %3x%4")
                    .arg(paper->PaperName(), paper->PaperSize())
                    .arg(paper->CPL())
                    .arg(paper->LPP());
    }
    return text;
}

QStringList DescribeAll(const TEmbosserProfile &profile)
{
    QStringList list;
    for (int i = 0; i < profile.EmbosserCount(); ++i) {
        list.append(Describe(*profile.GetEmbosser(i)));
    }
    return list;
}

} // namespace

TEST_F(EmbosserProfileTest, ShippedFileOffersTheSixEmbossersAndTheirPapers)
{
    TEmbosserProfile profile(Shipped());
    ASSERT_TRUE(profile.LoadProfile()) << profile.Error().toStdString();

    EXPECT_EQ(profile.Version(), QString("2310"));
    EXPECT_EQ(EmbosserNames(profile), QStringList({"Generic", "Braillo", "Index Braille",
                                                   "Nippon Telesoft", "Viewplus", "Enabling"}));
    for (int i = 0; i < profile.EmbosserCount(); ++i) {
        const TEmbosser *embosser = profile.GetEmbosser(i);
        EXPECT_EQ(embosser->ClassID(), i);
        ASSERT_NE(embosser->EmbosserModel(), nullptr);
        EXPECT_EQ(embosser->EmbosserModel()->Supported().Contains(pfGraphicRes), i == 2);
        EXPECT_TRUE(embosser->EmbosserModel()->Supported().Contains(pfDoubleSide));
        EXPECT_EQ(embosser->PaperCount(), 7);
    }
    const TPaper *standard = profile.GetEmbosser(0)->GetPaper(0);
    EXPECT_EQ(standard->PaperName(), QString("Standard"));
    EXPECT_EQ(standard->PaperSize(), QString("11.5x11"));
    EXPECT_EQ(standard->CPL(), 47);
    EXPECT_EQ(standard->LPP(), 27);
    EXPECT_EQ(profile.GetEmbosser(0)->GetPaper(6)->PaperSize(), QString::fromUtf8("\u2013--"));
    EXPECT_EQ(profile.GetEmbosser(0)->GetPaper(7), nullptr);

    EXPECT_EQ(ProfileNames(profile), QStringList{"Default"});
    EXPECT_EQ(profile.ProfileName(), QString("Default"));
    EXPECT_EQ(profile.SelectedPaper()->PaperName(), QString("Letter"));
    EXPECT_EQ(profile.CPL(), 34);
    EXPECT_EQ(profile.LPP(), 27);
    EXPECT_EQ(profile.GraphicRes(), 1);
    EXPECT_EQ(profile.InkFontName(), QString("Tahoma"));
    EXPECT_EQ(profile.GetSupported("Index Braille").Contains(pfGraphicRes), true);
    EXPECT_TRUE(profile.GetSupported("index braille").IsEmpty());
}

TEST_F(EmbosserProfileTest, MigratingTheOldestFileGivesTheShippedEmbossers)
{
    TEmbosserProfile shipped(Shipped());
    ASSERT_TRUE(shipped.LoadProfile());

    const QString file = Copy(FixturePath("Embossers-noversion.profile"), "old.profile");
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_EQ(profile.Version(), QString());
    EXPECT_EQ(profile.EmbosserCount(), 3);
    EXPECT_EQ(profile.GetEmbosser(2)->EmbosserModel(), nullptr); // class 9 has no model

    // Both steps run in one call.
    ASSERT_TRUE(profile.UpdateTo2310()) << profile.Error().toStdString();
    EXPECT_EQ(profile.Version(), QString("2310"));
    EXPECT_EQ(DescribeAll(profile), DescribeAll(shipped));
    EXPECT_EQ(profile.ProfileName(), QString("Home")); // profiles are left alone
    EXPECT_EQ(profile.EmbosserIndex(), 1);

    TEmbosserProfile reread(file);
    ASSERT_TRUE(reread.LoadProfile());
    EXPECT_EQ(reread.Version(), QString("2310"));
    EXPECT_EQ(DescribeAll(reread), DescribeAll(shipped));
}

TEST_F(EmbosserProfileTest, UpdateFrom2306AddsTheSixthEmbosserAndTheDotDistanceFeature)
{
    const QString file = Fixture("Embossers-2306.profile");
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile());
    ASSERT_EQ(profile.EmbosserCount(), 5);
    EXPECT_TRUE(profile.GetSupported("Index Braille").IsEmpty() == false);
    EXPECT_FALSE(profile.GetSupported("Index Braille").Contains(pfGraphicRes));

    ASSERT_TRUE(profile.UpdateTo2310());
    ASSERT_EQ(profile.EmbosserCount(), 6);
    EXPECT_EQ(profile.GetEmbosser(5)->EmbosserName(), QString("Enabling"));
    EXPECT_NE(dynamic_cast<TEnablingTechnology *>(profile.GetEmbosser(5)->EmbosserModel()),
              nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(profile.GetEmbosser(i)->EmbosserModel()->Supported().Contains(pfGraphicRes),
                  i == 2)
            << i;
    }
    // Profiles and default values are untouched.
    EXPECT_EQ(ProfileNames(profile), QStringList({"Index home", "Office"}));
    EXPECT_EQ(profile.GetDefaultCplLpp("A4"), QSize(30, 28));

    // A second run finds the file current and writes nothing.
    const QByteArray migrated = ReadBytes(file);
    EXPECT_TRUE(profile.UpdateTo2310());
    EXPECT_TRUE(profile.UpdateTo2306());
    EXPECT_EQ(ReadBytes(file), migrated);
}

TEST_F(EmbosserProfileTest, SavingUnchangedValuesKeepsTheFileByteForByte)
{
    const QString file = Shipped();
    const QByteArray before = ReadBytes(file);
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile());
    ASSERT_TRUE(profile.SaveProfile()) << profile.Error().toStdString();
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(EmbosserProfileTest, SavedValuesReadBackInAnotherObject)
{
    const QString file = Shipped();
    {
        TEmbosserProfile profile(file);
        ASSERT_TRUE(profile.LoadProfile());
        profile.SetProfileName("Library");
        profile.SetDriverName("Braille queue");
        profile.SetEmbosserIndex(3);
        profile.SetPaperIndex(7); // the custom paper, appended after the seven of the file
        ASSERT_TRUE(profile.SetCPL(38));
        ASSERT_TRUE(profile.SetLPP(28));
        profile.SetTopMargin(2);
        profile.SetLeftMargin(1);
        profile.SetDoubleSide(true);
        profile.SetInkPrinting(true);
        profile.SetGraphicRes(2);
        profile.SetInkFontName("DejaVu Sans");
        profile.SetInkBrailleWidth(true);
        profile.SetInkDoubleWidth(true);
        profile.SetInkDoubleHeight(true);
        profile.CustomPaper() = TPaper("Mine", "10x12", 38, 28, true);
        profile.SetPrintToFile(true);
        profile.SetFileToPrint("/tmp/job.brf");
        profile.SetDefaultCplLpp("Letter", QSize(32, 25));
        profile.SetDefaultCplLpp("Letter", QSize(31, 24)); // replaces
        profile.SetDefaultCplLpp("A4", QSize(30, 28));
        ASSERT_TRUE(profile.SaveProfile()) << profile.Error().toStdString();
    }
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile()) << profile.Error().toStdString();
    EXPECT_EQ(profile.ProfileName(), QString("Library"));
    EXPECT_EQ(profile.DriverName(), QString("Braille queue"));
    EXPECT_EQ(profile.EmbosserIndex(), 3);
    EXPECT_EQ(profile.PaperIndex(), 7);
    EXPECT_EQ(profile.CPL(), 38);
    EXPECT_EQ(profile.LPP(), 28);
    EXPECT_EQ(profile.TopMargin(), 2);
    EXPECT_EQ(profile.LeftMargin(), 1);
    EXPECT_TRUE(profile.DoubleSide());
    EXPECT_TRUE(profile.InkPrinting());
    EXPECT_EQ(profile.GraphicRes(), 2);
    EXPECT_EQ(profile.InkFontName(), QString("DejaVu Sans"));
    EXPECT_TRUE(profile.InkBrailleWidth());
    EXPECT_TRUE(profile.InkDoubleWidth());
    EXPECT_TRUE(profile.InkDoubleHeight());
    EXPECT_TRUE(profile.PrintToFile());
    EXPECT_EQ(profile.FileToPrint(), QString("/tmp/job.brf"));
    EXPECT_EQ(profile.GetDefaultCplLpp("Letter"), QSize(31, 24));
    EXPECT_EQ(profile.GetDefaultCplLpp("A4"), QSize(30, 28));
    EXPECT_EQ(profile.GetDefaultCplLpp("Legal"), QSize(0, 0));

    // The custom paper is the selected embosser's last paper, marked as custom.
    const TEmbosser *embosser = profile.SelectedEmbosser();
    ASSERT_NE(embosser, nullptr);
    ASSERT_EQ(embosser->PaperCount(), 8);
    const TPaper *paper = profile.SelectedPaper();
    ASSERT_EQ(paper, embosser->GetPaper(7));
    EXPECT_TRUE(paper->CustomSize());
    EXPECT_EQ(paper->PaperName(), QString("Mine"));
    EXPECT_EQ(paper->PaperSize(), QString("10x12"));
    EXPECT_EQ(paper->CPL(), 38);
    EXPECT_EQ(paper->LPP(), 28);
    EXPECT_FALSE(profile.GetEmbosser(0)->GetPaper(6)->CustomSize());
    EXPECT_EQ(profile.GetEmbosser(0)->PaperCount(), 7);
}

TEST_F(EmbosserProfileTest, ChoosesByNameThenByMarkThenTheLast)
{
    const QString file = Fixture("Embossers-2306.profile");
    TEmbosserProfile profile(file);

    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_EQ(profile.ProfileName(), QString("Office")); // marked selected
    // CPL 0 takes both numbers of the paper, even though LPP was set.
    EXPECT_EQ(profile.CPL(), 34);
    EXPECT_EQ(profile.LPP(), 27);
    EXPECT_EQ(profile.GetDefaultCplLpp("Letter"), QSize(32, 25));

    ASSERT_TRUE(profile.LoadProfile("Index home"));
    EXPECT_EQ(profile.ProfileName(), QString("Index home"));
    EXPECT_EQ(profile.CPL(), 33);

    // With the mark on the first profile, an unknown name still takes the last one.
    QByteArray bytes = ReadBytes(file);
    bytes.replace("<Profile3 value=\"Office\" selected=\"True\">", "<Profile3 value=\"Office\">");
    bytes.replace("<Profile1 value=\"Index home\">",
                  "<Profile1 value=\"Index home\" selected=\"True\">");
    WriteBytes(file, bytes);
    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_EQ(profile.ProfileName(), QString("Index home"));
    ASSERT_TRUE(profile.LoadProfile("Nobody"));
    EXPECT_EQ(profile.ProfileName(), QString("Office"));

    // Without any mark the last profile is taken.
    bytes.replace(" selected=\"True\"", "");
    WriteBytes(file, bytes);
    TEmbosserProfile unmarked(file);
    ASSERT_TRUE(unmarked.LoadProfile());
    EXPECT_EQ(unmarked.ProfileName(), QString("Office"));
}

TEST_F(EmbosserProfileTest, SavingAProfileChosenByNameMovesTheMarkToIt)
{
    const QString file = Fixture("Embossers-2306.profile");
    {
        TEmbosserProfile profile(file);
        ASSERT_TRUE(profile.LoadProfile());
        ASSERT_TRUE(profile.LoadProfile("Index home"));
        ASSERT_TRUE(profile.SaveProfile());
    }
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_EQ(profile.ProfileName(), QString("Index home"));
    EXPECT_EQ(ReadBytes(file).count("selected=\"True\""), 1);
}

TEST_F(EmbosserProfileTest, AddProfileTakesTheFirstFreeNumberAndTheMark)
{
    const QString file = Fixture("Embossers-2306.profile"); // Profile1 and Profile3
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile());
    profile.SetProfileName("Added");
    ASSERT_TRUE(profile.AddProfile()) << profile.Error().toStdString();
    EXPECT_EQ(ProfileNames(profile), QStringList({"Index home", "Office"})); // until reloaded

    const QByteArray bytes = ReadBytes(file);
    EXPECT_TRUE(bytes.contains("<Profile2 value=\"Added\" selected=\"True\">"));
    EXPECT_TRUE(bytes.contains("<Profile3 value=\"Office\" selected=\"False\">"));

    TEmbosserProfile reread(file);
    ASSERT_TRUE(reread.LoadProfile());
    EXPECT_EQ(reread.ProfileName(), QString("Added"));
    EXPECT_EQ(ProfileNames(reread), QStringList({"Index home", "Office", "Added"}));
    EXPECT_EQ(reread.CPL(), 34);
    EXPECT_EQ(reread.LeftMargin(), 2);
}

TEST_F(EmbosserProfileTest, AddProfileRefusesWhenEveryNumberIsTaken)
{
    const QString file = Shipped();
    QByteArray bytes = ReadBytes(file);
    QByteArray more;
    for (int n = 2; n <= 255; ++n) {
        more += QStringLiteral("  <Profile%1 value=\"P%1\"><EmbosserIndex value=\"0\"/>"
                               "<PaperIndex value=\"0\"/></Profile%1>\n")
                    .arg(n)
                    .toUtf8();
    }
    bytes.replace("</EmbosserProfiles>", more + "</EmbosserProfiles>");
    WriteBytes(file, bytes);

    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_EQ(profile.ProfileCount(), 255);
    profile.SetProfileName("One too many");
    EXPECT_FALSE(profile.AddProfile());
    EXPECT_EQ(profile.ErrorCode(), TEmbosserProfile::epProfilesFull);
    EXPECT_FALSE(profile.Error().isEmpty());
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST_F(EmbosserProfileTest, RemovedProfileIsGoneAndTheMarkedOrLastOneFollows)
{
    const QString file = Fixture("Embossers-2306.profile");
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile("Index home"));
    ASSERT_TRUE(profile.RemoveProfile());
    EXPECT_EQ(profile.ProfileCount(), 0);
    EXPECT_EQ(profile.EmbosserCount(), 0);
    EXPECT_EQ(profile.EmbosserIndex(), -1);
    EXPECT_EQ(profile.GraphicRes(), 1);
    EXPECT_FALSE(ReadBytes(file).contains("Index home"));

    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_EQ(profile.ProfileName(), QString("Office")); // still marked
    ASSERT_TRUE(profile.RemoveProfile());
    EXPECT_FALSE(profile.LoadProfile());
    EXPECT_EQ(profile.ErrorCode(), TEmbosserProfile::epNoProfile);

    // The file is still sound XML after both removals.
    TEmbosserProfile reread(file);
    EXPECT_FALSE(reread.LoadProfile());
    EXPECT_EQ(reread.ErrorCode(), TEmbosserProfile::epNoProfile);
    EXPECT_EQ(reread.EmbosserCount(), 5);
}

TEST_F(EmbosserProfileTest, DamagedOrMissingFileFailsWithTheReason)
{
    TEmbosserProfile damaged(Fixture("Embossers-damaged.profile"));
    EXPECT_FALSE(damaged.LoadProfile());
    EXPECT_EQ(damaged.ErrorCode(), TEmbosserProfile::epFileError);
    EXPECT_FALSE(damaged.Error().isEmpty());
    EXPECT_EQ(damaged.EmbosserCount(), 0);
    // Nothing is written into a file that could not be read.
    const QByteArray bytes = ReadBytes(damaged.FileName());
    EXPECT_FALSE(damaged.UpdateTo2310());
    EXPECT_FALSE(damaged.SaveProfile());
    EXPECT_EQ(ReadBytes(damaged.FileName()), bytes);

    TEmbosserProfile missing(fTmp.filePath("none.profile"));
    EXPECT_FALSE(missing.LoadProfile());
    EXPECT_EQ(missing.ErrorCode(), TEmbosserProfile::epFileError);
    EXPECT_FALSE(QFile::exists(fTmp.filePath("none.profile")));

    TEmbosserProfile unnamed{QString()};
    EXPECT_FALSE(unnamed.LoadProfile());
    EXPECT_EQ(unnamed.ErrorCode(), TEmbosserProfile::epNoFileName);
    EXPECT_FALSE(unnamed.AddProfile());
    EXPECT_FALSE(unnamed.SaveProfile());
    EXPECT_FALSE(unnamed.RemoveProfile());
}

struct BrokenCase
{
    const char *name;
    const char *profileName;
    TEmbosserProfile::TErrorCode error;
};

void PrintTo(const BrokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class EmbosserProfileBroken : public EmbosserProfileTest,
                              public testing::WithParamInterface<BrokenCase>
{
};

// A profile that can't be embossed with is reported by name, while the rest of the file
// loads, so that the profile can be mended.
TEST_P(EmbosserProfileBroken, LoadsTheFileAndNamesTheProfile)
{
    const BrokenCase &c = GetParam();
    TEmbosserProfile profile(Fixture("Embossers-broken-profiles.profile"));
    EXPECT_FALSE(profile.LoadProfile(QString::fromUtf8(c.profileName)));
    EXPECT_EQ(profile.ErrorCode(), c.error);
    EXPECT_TRUE(profile.Error().contains(QString::fromUtf8(c.profileName)))
        << profile.Error().toStdString();
    EXPECT_EQ(profile.ProfileName(), QString::fromUtf8(c.profileName));
    EXPECT_EQ(profile.EmbosserCount(), 6);
    EXPECT_EQ(profile.ProfileCount(), 5);

    // The other profiles of the file are still usable.
    EXPECT_TRUE(profile.LoadProfile("Good")) << profile.Error().toStdString();
    EXPECT_EQ(profile.ErrorCode(), TEmbosserProfile::epNone);
    EXPECT_TRUE(profile.Error().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Profiles, EmbosserProfileBroken,
                         testing::Values(BrokenCase{"missingEmbosserIndex", "No embosser",
                                                    TEmbosserProfile::epNoEmbosser},
                                         BrokenCase{"paperIndexBeyondTheList", "No paper",
                                                    TEmbosserProfile::epNoPaper},
                                         BrokenCase{"paperWithoutCellsOrLines", "No cells",
                                                    TEmbosserProfile::epNoCellsOrLines}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EmbosserProfileTest, MissingEmbosserIndexLeavesNoSelection)
{
    TEmbosserProfile profile(Fixture("Embossers-broken-profiles.profile"));
    EXPECT_FALSE(profile.LoadProfile()); // "No embosser" carries the mark
    EXPECT_EQ(profile.EmbosserIndex(), -1);
    EXPECT_EQ(profile.SelectedEmbosser(), nullptr);
    EXPECT_EQ(profile.SelectedPaper(), nullptr);
}

TEST_F(EmbosserProfileTest, CustomPaperIsAppendedToTheSelectedEmbosser)
{
    TEmbosserProfile profile(Fixture("Embossers-broken-profiles.profile"));
    ASSERT_TRUE(profile.LoadProfile("Own paper")) << profile.Error().toStdString();
    const TEmbosser *embosser = profile.SelectedEmbosser();
    ASSERT_EQ(embosser, profile.GetEmbosser(2));
    ASSERT_EQ(embosser->PaperCount(), 8);
    const TPaper *paper = embosser->GetPaper(7);
    EXPECT_TRUE(paper->CustomSize());
    EXPECT_EQ(paper->PaperName(), QString("Mine"));
    EXPECT_EQ(paper->PaperSize(), QString("10x12"));
    EXPECT_EQ(profile.SelectedPaper(), paper);
    EXPECT_EQ(profile.CPL(), 38); // CPL 0 takes the custom paper's numbers
    EXPECT_EQ(profile.LPP(), 28);
    EXPECT_EQ(profile.GetEmbosser(1)->PaperCount(), 7);
}

TEST_F(EmbosserProfileTest, CellsAndLinesBelowOneAreRefused)
{
    TEmbosserProfile profile(Shipped());
    ASSERT_TRUE(profile.LoadProfile());
    EXPECT_FALSE(profile.SetCPL(0));
    EXPECT_EQ(profile.ErrorCode(), TEmbosserProfile::epInvalidCPL);
    EXPECT_FALSE(profile.Error().isEmpty());
    EXPECT_FALSE(profile.SetLPP(-1));
    EXPECT_EQ(profile.ErrorCode(), TEmbosserProfile::epInvalidLPP);
    EXPECT_EQ(profile.CPL(), 34);
    EXPECT_EQ(profile.LPP(), 27);
    EXPECT_TRUE(profile.SetCPL(1));
    EXPECT_EQ(profile.ErrorCode(), TEmbosserProfile::epNone);
}

TEST(EmbosserProfile, DefaultValueElementNamesStayValidBeyondZ)
{
    const std::pair<int, const char *> rows[]
        = {{0, "A"},   {6, "G"},   {25, "Z"},   {26, "AA"},  {27, "AB"},
           {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto &[index, name] : rows) {
        EXPECT_EQ(DefaultValueElementName(index), QString(name)) << index;
    }
}

TEST_F(EmbosserProfileTest, MoreThan26DefaultPapersSaveAndLoad)
{
    const QString file = Shipped();
    {
        TEmbosserProfile profile(file);
        ASSERT_TRUE(profile.LoadProfile());
        for (int i = 0; i < 30; ++i) {
            profile.SetDefaultCplLpp(QStringLiteral("Paper %1").arg(i), QSize(20 + i, 10 + i));
        }
        ASSERT_TRUE(profile.SaveProfile()) << profile.Error().toStdString();
    }
    EXPECT_TRUE(ReadBytes(file).contains("<AD name=\"Paper 29\" cpl=\"49\" lpp=\"39\"/>"));
    TEmbosserProfile profile(file);
    ASSERT_TRUE(profile.LoadProfile()) << profile.Error().toStdString();
    EXPECT_EQ(profile.GetDefaultCplLpp("Paper 0"), QSize(20, 10));
    EXPECT_EQ(profile.GetDefaultCplLpp("Paper 26"), QSize(46, 36));
    EXPECT_EQ(profile.GetDefaultCplLpp("Paper 29"), QSize(49, 39));
}

TEST(EmbosserProfile, ProfileFileIsCopiedIntoTheDataFolderOnce)
{
    QTemporaryDir tmp;
    const QString program = tmp.filePath("program");
    const QString data = tmp.filePath("data/Tavren/TVB");
    ASSERT_TRUE(QDir().mkpath(program));
    const QString shipped = program + "/Embossers.profile";
    ASSERT_TRUE(QFile::copy(ShippedDataPath("Embossers.profile"), shipped));
    QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    InitEmbosserProfileFile(data, program);
    const QString copy = data + "/Embossers.profile";
    EXPECT_EQ(EmbosserProfileFile(), copy);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(ShippedDataPath("Embossers.profile")));
    EXPECT_TRUE(QFile::permissions(copy) & QFileDevice::WriteOwner);

    // An existing copy is never replaced.
    WriteBytes(copy, "<mine/>");
    InitEmbosserProfileFile(data, program);
    EXPECT_EQ(ReadBytes(copy), QByteArray("<mine/>"));

    // A portable run uses the program folder's file.
    InitEmbosserProfileFile(".", program);
    EXPECT_EQ(EmbosserProfileFile(), shipped);

    DoneEmbosserProfileFile();
    EXPECT_TRUE(EmbosserProfileFile().isEmpty());
    QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
