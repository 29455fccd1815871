#include "app/start/ProgramStart.h"

#include "ProgramFolderFixture.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "editor/embossing/EmbosserProfile.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int StylesNamed(const QString &name)
{
    int count = 0;
    for (const auto &style : AppConfig->ParaStyles()) {
        count += style->Name == name ? 1 : 0;
    }
    return count;
}

using ProgramStartTest = ProgramFolderFixture;

TEST_F(ProgramStartTest, InstalledRunCopiesTheShippedDataOnlyOnce)
{
    Start();
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    EXPECT_FALSE(fStart->Portable());
    EXPECT_EQ(fStart->SettingsFile(), DataPath("TVB.config"));
    EXPECT_EQ(AppConfig->ConfigFile(), DataPath("TVB.config"));
    EXPECT_TRUE(AppConfig->Loaded());
    EXPECT_EQ(EmbosserProfileFile(), DataPath("Embossers.profile"));
    // Localization made the program folder the current directory.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(fProgram).canonicalPath());
    for (const char *copied :
         {"TVB.config", "Math.custom", "reader_Music.profile", "Embossers.profile",
          "MusicProfiles/Standard.profile", "HunSpell/en_US.dic", "OCR/eng.traineddata"}) {
        EXPECT_TRUE(QFileInfo::exists(DataPath(copied))) << copied;
    }
    AppConfig->BrailleOptions().CPL = 38; // the user's own value
    ASSERT_TRUE(Stop());

    // The second start: what the user removed or changed stays as it is.
    QDir(DataPath("HunSpell")).removeRecursively();
    QFile::remove(DataPath("OCR/eng.traineddata"));
    ASSERT_TRUE(WriteBytes(ProgramPath("MusicProfiles/New.profile"), "<P/>"));
    Start();
    EXPECT_FALSE(QFileInfo::exists(DataPath("HunSpell")));
    EXPECT_FALSE(QFileInfo::exists(DataPath("OCR/eng.traineddata")));
    EXPECT_FALSE(QFileInfo::exists(DataPath("MusicProfiles/New.profile")));
    EXPECT_EQ(AppConfig->BrailleOptions().CPL, 38);
    EXPECT_TRUE(Stop());
    EXPECT_TRUE(fMessages.isEmpty());
}

TEST_F(ProgramStartTest, PortableRunKeepsEverythingInTheProgramFolder)
{
    ASSERT_TRUE(WriteBytes(ProgramPath("portable"), ""));
    Start();
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    EXPECT_TRUE(fStart->Portable());
    EXPECT_EQ(DataFolder(), QString("."));
    EXPECT_EQ(fStart->DataPath(), fProgram);
    EXPECT_EQ(AppConfig->ConfigFile(), ProgramPath("TVB.config"));
    EXPECT_TRUE(AppConfig->Loaded());
    // The user's music profile is made for portable runs too; nothing goes to the home.
    EXPECT_TRUE(QFileInfo::exists(ProgramPath("reader_Music.profile")));
    EXPECT_FALSE(QFileInfo::exists(QDir(fHome).filePath("Tavren")));
    EXPECT_TRUE(Stop());
}

TEST_F(ProgramStartTest, ForcedDefaultsFillWhatTheSettingsLeaveEmpty)
{
    QByteArray config = ReadBytes(ShippedDataPath("TVB.config"));
    const QList<QPair<QByteArray, QByteArray>> edits = {
        {"<Language value=\"English (US)\" selected=\"True\"/>", ""},
        {"<OutputCode value=\"0\"/>", "<OutputCode value=\"1\"/>"},
        {"<UnicodeEncoding value=\"unicode-without-blank.dis\"/>", "<UnicodeEncoding value=\"\"/>"},
        {"<DefaultCode value=\".\\tables\\en-ueb-g1.ctb\"/>", "<DefaultCode value=\"\"/>"},
        {"<BrailleCode value=\"UEB\"/>", "<BrailleCode value=\"\"/>"},
        {"<RecentFiles/>", "<RecentFiles><File0 value=\"/docs/letters/a.tvd\"/></RecentFiles>"},
        {"<Profile value=\".\\Music.profile\"/>", "<Profile value=\"/nowhere/old.profile\"/>"},
    };
    for (const auto &[from, to] : edits) {
        ASSERT_TRUE(config.contains(from)) << from.constData();
        config.replace(from, to);
    }
    ASSERT_TRUE(WriteBytes(DataPath("TVB.config"), config));

    Start();
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    EXPECT_EQ(AppConfig->GeneralOptions().UILanguage, QString("English (US)"));
    EXPECT_EQ(AppConfig->BrailleOptions().DisFile, QString(".\\tables\\unicode-without-blank.dis"));
    EXPECT_EQ(AppConfig->BrailleOptions().DefaultCode, QString(".\\tables\\en-ueb-g1.ctb"));
    EXPECT_EQ(AppConfig->MathOptions().BrailleCode, QString("Nemeth"));
    EXPECT_EQ(AppConfig->MusicOptions().Profile,
              QDir(fHome).filePath("Tavren/TVB/reader_Music.profile"));
    const TRecentFolders &folders = AppConfig->RecentFolders();
    EXPECT_EQ(folders.LastFolder, QString("/docs/letters/"));
    EXPECT_EQ(folders.PicFolder, QString("/docs/letters/"));
    EXPECT_EQ(folders.MusicFolder, QString("/docs/letters/"));
    EXPECT_TRUE(Stop());
}

TEST_F(ProgramStartTest, EmptyMusicProfileAndNoRecentFilesGiveTheShippedOnes)
{
    QByteArray config = ReadBytes(ShippedDataPath("TVB.config"));
    config.replace("<Profile value=\".\\Music.profile\"/>", "<Profile value=\"\"/>");
    ASSERT_TRUE(WriteBytes(DataPath("TVB.config"), config));
    Start();
    EXPECT_EQ(AppConfig->MusicOptions().Profile, QString("Music.profile"));
    EXPECT_EQ(AppConfig->RecentFolders().LastFolder, QString(".\\"));
    EXPECT_EQ(AppConfig->RecentFolders().PicFolder, QString(".\\"));
    EXPECT_TRUE(Stop());
}

TEST_F(ProgramStartTest, RunTimeStylesAreNeverAddedTwice)
{
    for (int run = 0; run < 2; ++run) {
        Start();
        EXPECT_EQ(StylesNamed("TOC"), 1) << "run " << run;
        EXPECT_EQ(StylesNamed("Body"), 1) << "run " << run;
        ASSERT_TRUE(Stop());
    }
    EXPECT_FALSE(ReadBytes(DataPath("TVB.config")).contains("<TOC>"));
}

TEST_F(ProgramStartTest, DamagedSettingsFileIsReportedLeftAloneAndReplacedByDefaults)
{
    const QByteArray damaged = "<TVBConfig><Version value=\"2504\"/><General>";
    ASSERT_TRUE(WriteBytes(DataPath("TVB.config"), damaged));
    Start();
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages[0].Kind, TUserMessage::umWarning);
    EXPECT_TRUE(fMessages[0].Text.contains(QDir::toNativeSeparators(DataPath("TVB.config"))))
        << fMessages[0].Text.toStdString();
    EXPECT_EQ(fMessages[0].Caption, QString("Warning"));
    EXPECT_TRUE(fStart->UsingDefaultSettings());
    // The shipped defaults are in use.
    EXPECT_EQ(AppConfig->BrailleOptions().DefaultCode, QString(".\\tables\\en-ueb-g1.ctb"));
    EXPECT_EQ(AppConfig->MathOptions().BrailleCode, QString("UEB"));
    EXPECT_EQ(StylesNamed("Body"), 1);

    EXPECT_TRUE(Stop());
    EXPECT_EQ(ReadBytes(DataPath("TVB.config")), damaged);
    EXPECT_EQ(fMessages.size(), 1);
}

TEST_F(ProgramStartTest, MissingSettingsEverywhereStillStartsInEnglish)
{
    // No settings file in the data folder, none shipped, and no language file either.
    QFile::remove(ProgramPath("TVB.config"));
    QDir(ProgramPath("Lang")).removeRecursively();
    Start();
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].Text.startsWith("The settings could not be read."))
        << fMessages[0].Text.toStdString();
    EXPECT_EQ(AppConfig->GeneralOptions().UILanguage, QString("English (US)"));
    EXPECT_EQ(AppConfig->BrailleOptions().DefaultCode, QString(".\\tables\\en-ueb-g1.ctb"));
    EXPECT_EQ(GetLanguageEnglishName(), QString("English (US)"));
    EXPECT_TRUE(Stop());
    EXPECT_FALSE(QFileInfo::exists(DataPath("TVB.config")));
}

TEST_F(ProgramStartTest, LanguageThatIsNotInstalledIsReportedAndReplaced)
{
    QByteArray config = ReadBytes(ShippedDataPath("TVB.config"));
    config.replace("<Language value=\"English (US)\"", "<Language value=\"Klingon\"");
    ASSERT_TRUE(WriteBytes(DataPath("TVB.config"), config));
    Start();
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages[0].Kind, TUserMessage::umWarning);
    EXPECT_TRUE(fMessages[0].Text.contains("Klingon"));
    EXPECT_TRUE(fMessages[0].Text.contains("English (US)"));
    EXPECT_EQ(AppConfig->GeneralOptions().UILanguage, QString("English (US)"));
    EXPECT_TRUE(Stop());
}

TEST_F(ProgramStartTest, FailedSaveAtShutdownIsReportedOnce)
{
    Start();
    ASSERT_TRUE(QFile::remove(DataPath("TVB.config"))); // the file is never created by a save
    EXPECT_FALSE(Stop());
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages[0].Kind, TUserMessage::umError);
    EXPECT_TRUE(fMessages[0].Text.startsWith("The settings could not be saved."))
        << fMessages[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DataPath("TVB.config")));
}

TEST_F(ProgramStartTest, DataFolderThatCannotBeMadeIsReportedAndTheProgramGoesOn)
{
    ASSERT_TRUE(WriteBytes(fHome + "/Tavren", "a file where the folder should be"));
    Start();
    ASSERT_GE(fMessages.size(), 1);
    EXPECT_EQ(fMessages[0].Kind, TUserMessage::umError);
    EXPECT_TRUE(fMessages[0].Text.contains("could not be created"));
    EXPECT_EQ(AppConfig->GeneralOptions().UILanguage, QString("English (US)"));
    EXPECT_TRUE(Stop());
}

// The living processes whose parent is this one. While this process is a subreaper, the
// processes a child leaves behind when it ends come here too.
QList<qint64> LivingChildren()
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1).toLongLong() == getpid()) {
            pids.append(pid);
        }
    }
    return pids;
}

// Started under an X server with no session bus in its environment, the program shows its
// window with the accessibility bridge on, as a screen-reader user runs it; once it has
// ended, nothing it started is left running.
TEST(ProgramStart, StartedWithoutASessionBusLeavesNoProcessBehind)
{
    const QString program = ProgramDirPath(QStringLiteral("tvb"));
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    if (xvfb.isEmpty() || xwininfo.isEmpty() || !QFileInfo::exists(program)) {
        GTEST_SKIP() << "needs Xvfb, xwininfo and the built program";
    }
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("run")));

    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(30000)) {
        display += server.readAllStandardOutput();
    }
    ASSERT_TRUE(display.contains('\n')) << "Xvfb did not start";
    display = ':' + display.trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    QProcess tvb;
    tvb.setProcessEnvironment(environment);
    tvb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tvb.start(program, {});
    ASSERT_TRUE(tvb.waitForStarted());

    // The program has started its bridges once one of its windows is on the screen.
    const QDeadlineTimer deadline(120000);
    bool shown = false;
    while (!shown && !deadline.hasExpired() && tvb.state() == QProcess::Running) {
        QProcess tree;
        tree.start(xwininfo, {QStringLiteral("-display"), QString::fromLatin1(display),
                              QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished();
        shown = tree.readAllStandardOutput().contains("(\"tvb\"");
        if (!shown) {
            QThread::msleep(200);
        }
    }
    EXPECT_TRUE(shown) << "the program showed no window";
    tvb.terminate();
    ASSERT_TRUE(tvb.waitForFinished(30000));

    QList<qint64> left = LivingChildren();
    left.removeAll(server.processId());
    for (qint64 pid : left) {
        QFile name(QStringLiteral("/proc/%1/cmdline").arg(pid));
        name.open(QIODevice::ReadOnly);
        ADD_FAILURE() << "left running: " << name.readAll().replace('\0', ' ').toStdString();
        kill(pid_t(pid), SIGTERM);
    }
    server.terminate();
    server.waitForFinished();
}

} // namespace
