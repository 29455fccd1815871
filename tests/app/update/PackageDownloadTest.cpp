/*
 * Tests how optional packages get from a server into their folder. The first part builds ZIP
 * archives, including malformed ones, and checks that installing is all or nothing and that the
 * download is deleted in both cases. A small table covers how often progress is spoken. The last
 * part drives the package dialog against a local https server: a fetch fills the list, ticked rows
 * are downloaded by OK, and the dialog's result tells whether the run succeeded.
 */
#include "LocalHttpsServer.h"
#include "TestKeys.h"
#include "app/update/DlgGetMorePackages.h"
#include "app/update/PackageInstall.h"
#include "common/QtPrinters.h"
#include "common/RecordingSpeaker.h"
#include "common/ScopedLocalizer.h"
#include "platform/audio/PlaySineWave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct TZipEntry
{
    QString Name;
    QByteArray Data;
    // Marks the entry as a symbolic link; Data is then the link's target.
    bool Link = false;
};

// Writes a ZIP archive of `entries` as given, names unchecked.
bool WriteZip(const QString &fileName, const QList<TZipEntry> &entries)
{
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        return false;
    }
    for (const TZipEntry &entry : entries) {
        // libzip does not copy the buffer and, with the last argument 0, does not free it either.
        // The entries must therefore live until zip_close, which reads them.
        zip_source_t *source = zip_source_buffer(archive, entry.Data.constData(),
                                                 static_cast<zip_uint64_t>(entry.Data.size()), 0);
        // On success the archive owns the source. On failure it is still ours, hence the
        // zip_source_free below.
        const zip_int64_t index
            = zip_file_add(archive, entry.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (entry.Link) {
            // For Unix archives the file mode sits in the upper 16 bits of the attributes, hence
            // the shift. S_IFLNK in it is what makes an unpacker see a link.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        }
    }
    // The archive is written only here, so an error on disk shows up in this result.
    return zip_close(archive) == 0;
}

// A file that cannot be opened and an empty file both give an empty array, so comparisons need
// content that is not empty.
QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything below a folder, as sorted relative paths.
QStringList Tree(const QString &folder)
{
    QStringList paths;
    const QDir root(folder);
    // Hidden entries are included, so a leftover temporary file with a leading dot is noticed too.
    for (const QFileInfo &info :
         root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        paths.append(info.fileName());
        if (info.isDir()) {
            // The inner paths get this folder's name in front: "sub" below "de" becomes "de/sub".
            for (const QString &inner : Tree(info.filePath())) {
                paths.append(info.fileName() + QLatin1Char('/') + inner);
            }
        }
    }
    paths.sort();
    return paths;
}

struct RefusedCase
{
    const char *name;
    QList<TZipEntry> entries;
    TUnzipLimits limits;
};

class PackageDownloadRefusedArchives : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(PackageDownloadRefusedArchives, LeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("pack.zip"));
    ASSERT_TRUE(WriteZip(zip, GetParam().entries));
    const QString target = dir.filePath(QStringLiteral("target"));
    QString error;
    EXPECT_FALSE(InstallPackageFile(zip, target, error, GetParam().limits));
    EXPECT_FALSE(error.isEmpty());
    // A missing target folder passes as well as an empty one, since Tree gives an empty list for
    // both.
    EXPECT_EQ(Tree(target), QStringList());
    EXPECT_FALSE(QFileInfo::exists(zip)) << "the download is deleted either way";
    // This is where "../x" would land when unpacked from the target folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
}

TUnzipLimits Limits(int entries, qint64 entry, qint64 total)
{
    TUnzipLimits limits;
    limits.MaxEntries = entries;
    limits.MaxEntrySize = entry;
    limits.MaxTotalSize = total;
    return limits;
}

// The size rows go just over one limit each: 3 entries against 2, 101 bytes against 100, and 80 +
// 80 = 160 against a total of 150 although each entry stays below 100. The path rows cover a step
// upwards, an absolute path, a backslash and a drive letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageDownloadRefusedArchives,
    testing::Values(
        // A good entry first: it must not stay when a later one is refused.
        RefusedCase{"parentFolder", {{"ok.txt", "a"}, {"../x", "b"}}, TUnzipLimits()},
        RefusedCase{"absolutePath", {{"ok.txt", "a"}, {"/etc/x", "b"}}, TUnzipLimits()},
        RefusedCase{"backslashPath", {{"ok.txt", "a"}, {"..\\x", "b"}}, TUnzipLimits()},
        RefusedCase{"drivePath", {{"ok.txt", "a"}, {"C:/x", "b"}}, TUnzipLimits()},
        RefusedCase{"linkEntry", {{"ok.txt", "a"}, {"x", "/etc/passwd", true}}, TUnzipLimits()},
        RefusedCase{"tooManyEntries", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, Limits(2, 100, 100)},
        RefusedCase{"entryTooLarge", {{"a", QByteArray(101, 'a')}}, Limits(10, 100, 1000)},
        RefusedCase{"allTooLarge",
                    {{"a", QByteArray(80, 'a')}, {"b", QByteArray(80, 'b')}},
                    Limits(10, 100, 150)}),
    [](const auto &info) { return std::string(info.param.name); });

// "de/" is a folder entry with no data, while "de/sub" has no entry of its own and must be created
// for the file in it.
TEST(PackageDownloadInstall, NestedArchiveUnpacksWithItsFolders)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("dict.zip"));
    ASSERT_TRUE(WriteZip(
        zip,
        {{"de/", ""}, {"de/de_DE.dic", "dic"}, {"de/sub/de_DE.aff", "aff"}, {"top.txt", "t"}}));
    const QString target = dir.filePath(QStringLiteral("HunSpell"));
    QString error;
    ASSERT_TRUE(InstallPackageFile(zip, target, error)) << error.toStdString();
    EXPECT_EQ(Tree(target),
              (QStringList{"de", "de/de_DE.dic", "de/sub", "de/sub/de_DE.aff", "top.txt"}));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/de/sub/de_DE.aff")), QByteArray("aff"));
    EXPECT_FALSE(QFileInfo::exists(zip));
}

TEST(PackageDownloadInstall, SingleFileReplacesTheOldOne)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("OCR"));
    ASSERT_TRUE(QDir().mkpath(target));
    QFile old(target + QStringLiteral("/deu.traineddata"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old data");
    // Closing flushes the text to disk before the installer touches the file.
    old.close();
    const QString download = dir.filePath(QStringLiteral("tmpdownload"));
    QFile fresh(download);
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    fresh.write("new data");
    fresh.close();

    QString error;
    // The download has a temporary name and is no archive, so the last argument supplies the name
    // it gets in the target folder.
    ASSERT_TRUE(InstallPackageFile(download, target, error, TUnzipLimits(),
                                   QStringLiteral("deu.traineddata")))
        << error.toStdString();
    EXPECT_EQ(ReadFile(target + QStringLiteral("/deu.traineddata")), QByteArray("new data"));
    // Exactly one file may remain: no backup of the old one and no temporary copy.
    EXPECT_EQ(Tree(target), QStringList{"deu.traineddata"});
    EXPECT_FALSE(QFileInfo::exists(download));
}

// Names are judged between the slashes. "a..b" passes because the dots are only part of a name,
// "a/" passes as a folder, and an empty step as in "a//b" is refused like a step "..".
TEST(PackageDownloadInstall, EntryNamesAreCheckedStepByStep)
{
    EXPECT_TRUE(IsSafeEntryName(QStringLiteral("a/b.txt")));
    EXPECT_TRUE(IsSafeEntryName(QStringLiteral("a/")));
    EXPECT_TRUE(IsSafeEntryName(QStringLiteral("a..b")));
    EXPECT_FALSE(IsSafeEntryName(QStringLiteral("a/../../b")));
    EXPECT_FALSE(IsSafeEntryName(QStringLiteral("a//b")));
    EXPECT_FALSE(IsSafeEntryName(QString()));
}

// ----- the speech throttle

TEST(PackageDownloadSpeech, SpeaksAtMostEveryFiveSecondsAndAlwaysAtTheEnd)
{
    TProgressSpeechThrottle throttle;
    struct Step
    {
        qint64 now;
        qint64 downloaded;
        bool spoken;
    };
    // The order matters, as the throttle remembers when it last spoke. 4999 is one millisecond
    // short of the interval and 5000 just reaches it; 6000 is only 1000 after that. At 6001 all
    // 100 bytes are there, so it speaks regardless of the time, and again at 6002.
    const Step steps[] = {{0, 10, true},     {4999, 20, false}, {5000, 30, true},
                          {6000, 40, false}, {6001, 100, true}, {6002, 100, true}};
    for (const Step &step : steps) {
        EXPECT_EQ(throttle.ShouldSpeak(100, step.downloaded, step.now), step.spoken)
            << "at " << step.now;
    }
}

// ----- a package run against a local server

class PackageDownloadRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        TUpdateSignature key;
        ASSERT_TRUE(key.LoadKeyPem(release.PublicPem()));
        // Built with a silent audio backend, so the tests need no sound device.
        dialog = std::make_unique<TfrmDlgGetMorePackages>(
            nullptr, std::make_unique<TPlaySineWave>(CreateSilentAudioBackend()));
        dialog->AppPackage().SetReleaseKey(key);
        dialog->AppPackage().SetExtraCaCertificates({server.Certificate()});
        dialog->SetUpdateURL(server.Url(QStringLiteral("/tvbupdate.ini")));
        dialog->SetPackageName(QStringLiteral("HunSpell"));
        dialog->SetTargetFolder(dir.filePath(QStringLiteral("HunSpell")));
    }

    // Serves the information file with the given section added. Its lines have the form
    // name=address, and each becomes a row of the list.
    void Offer(const QByteArray &section)
    {
        server.SetFile(QStringLiteral("/tvbupdate.ini"),
                       "[Software]\r\nName=Tavren Braille\r\nVersion=1.0\r\n" + section);
    }

    // Stores the data along with its signature; a package needs both to be installed.
    void Publish(const QString &path, const QByteArray &data)
    {
        server.SetFile(path, data);
        server.SetFile(path + QStringLiteral(".sig"), release.Sign(data));
    }

    // Ticks the rows as a user would, through the items, so the dialog's own reaction to a changed
    // tick runs too.
    void TickAll()
    {
        QTreeWidget *list = dialog->PackageList();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            list->topLevelItem(row)->setCheckState(0, Qt::Checked);
        }
    }

    TScopedLocalizer english;
    TScopedScreenReader speech;
    TLocalHttpsServer server;
    TTestSigningKey release;
    QTemporaryDir dir;
    // Declared last and so destroyed first, while the server, the folder and the localizer still
    // exist.
    std::unique_ptr<TfrmDlgGetMorePackages> dialog;
};

TEST_F(PackageDownloadRun, AFailedFirstPackageLeavesTheSecondInstalledAndEndsWithCancel)
{
    Publish(QStringLiteral("/de_DE.dic"), "german words");
    // Only German was published, so the French address gives a 404. French comes first, to show
    // that a failure does not end the run.
    Offer("[HunSpell]\r\nFrench=" + server.Url(QStringLiteral("/fr_FR.dic")).toLatin1()
          + "\r\nGerman=" + server.Url(QStringLiteral("/de_DE.dic")).toLatin1() + "\r\n");
    dialog->RunFetch();
    ASSERT_EQ(dialog->PackageList()->topLevelItemCount(), 2) << dialog->Message().toStdString();
    TickAll();
    EXPECT_EQ(dialog->CheckedItemCount(), 2);

    dialog->btnOKClick();
    EXPECT_FALSE(dialog->GotPackages());
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("HunSpell/de_DE.dic"))),
              QByteArray("german words"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("HunSpell/fr_FR.dic"))));
    // Index 1 is the German row, which keeps its file although the run as a whole counts as
    // failed.
    EXPECT_EQ(dialog->GetCheckedFiles(1), QStringLiteral("de_DE.dic"));
    EXPECT_EQ(dialog->GetCheckedItems(0), QStringLiteral("French"));
    dialog->btnCancelClick();
    // One failed package is enough for Rejected, even with another one installed.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(PackageDownloadRun, AGoodRunEndsWithOkAndItsFiles)
{
    Publish(QStringLiteral("/de_DE.dic"), "german words");
    Offer("[HunSpell]\r\nGerman=" + server.Url(QStringLiteral("/de_DE.dic")).toLatin1() + "\r\n");
    dialog->RunFetch();
    TickAll();
    dialog->btnOKClick();
    EXPECT_TRUE(dialog->GotPackages()) << dialog->Message().toStdString();
    EXPECT_TRUE(speech.Spoken().contains(QStringLiteral("German was downloaded.")));
    // The same button closes the dialog after success; the result comes from the run, not from the
    // button, and is Accepted here.
    dialog->btnCancelClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetCheckedFiles(0), QStringLiteral("de_DE.dic"));
}

TEST_F(PackageDownloadRun, AnEmptySectionOffersNothing)
{
    Offer("[HunSpell]\r\n");
    dialog->RunFetch();
    EXPECT_EQ(dialog->Message(), QStringLiteral("No packages are offered."));
    // No row means nothing to start, so OK has no step and closing gives Rejected.
    EXPECT_EQ(dialog->OkStep(), TfrmDlgGetMorePackages::okNothing);
    dialog->btnCancelClick();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(PackageDownloadRun, UntickingEveryRowDisablesOk)
{
    // The address is never contacted, because the test only changes ticks and does not press OK.
    Offer("[HunSpell]\r\nGerman=https://h/de.dic\r\n");
    dialog->RunFetch();
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOK"));
    TickAll();
    EXPECT_TRUE(ok->isEnabled());
    // Removes the only tick; the button must follow at once, without another call to the dialog.
    dialog->PackageList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(ok->isEnabled());
}

} // namespace
