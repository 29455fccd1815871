/*
 * Tests the update code in three stages: decisions on version numbers and file names, transfers
 * against a local https server, and the gate that opens a download only when its signature fits
 * the release key. Table-driven suites feed one case struct per row into a single test body. The
 * later tests share a fixture tied together by callbacks: the server answers from its routes,
 * while the update object reports into counters and a list of opened addresses. Certificate, key,
 * options and folder must be in place before a download starts, so SetUp sets them and single
 * tests override what they examine.
 */
#include "app/update/AppUpdate.h"

#include "LocalHttpsServer.h"
#include "TestKeys.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// ----- version comparison

struct VersionCase
{
    // Becomes the last part of the test's name, so it must be unique in its table and consist of
    // letters, digits and underscores, as GoogleTest demands.
    const char *name;
    const char *current;
    const char *offered;
    // Comma-separated first numbers. The running version's first number is looked up here, not the
    // offered one: with 25 running and 26 offered, "25" gives an update and "26" an upgrade.
    const char *allowed;
    TVersionFormat format;
    TVersionVerdict expected;
};

class AppUpdateVersions : public testing::TestWithParam<VersionCase>
{
};

TEST_P(AppUpdateVersions, DecidesUpdateUpgradeOrNothing)
{
    const VersionCase &c = GetParam();
    // The verdict depends on the two versions, the list and the format alone, so this suite needs
    // no server and no update object.
    EXPECT_EQ(CompareVersions(QString::fromLatin1(c.current), QString::fromLatin1(c.offered),
                              QString::fromLatin1(c.allowed), c.format),
              c.expected);
}

using V = TVersionVerdict;
constexpr auto kStd = TVersionFormat::vfStandard;

// In newerPatch the numbers are 25060100 and 25060200, so the offer is newer, and 25 is in the
// list: an update. The two vfString rows rank by text instead, where "1.2.b" sorts after "1.2.a".
// Equal versions give NotFound in both formats.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppUpdateVersions,
    testing::Values(
        VersionCase{"newerPatch", "25.6.1.0", "25.6.2.0", "24,25", kStd, V::Update},
        // The first number of the running version is allowed: an update.
        VersionCase{"newMajorAllowed", "25.6.1.0", "26.0.0.0", "25", kStd, V::Update},
        VersionCase{"newMajorIsUpgrade", "25.6.1.0", "26.0.0.0", "26", kStd, V::Upgrade},
        VersionCase{"sameVersion", "25.6.1.0", "25.6.1.0", "25", kStd, V::NotFound},
        // Without a "." nothing is allowed: a newer version is an upgrade.
        VersionCase{"noDotInCurrent", "25", "26", "25,26", kStd, V::Upgrade},
        // 2.10 gives 02100000, 2.9 gives 02090000: the offer is older.
        VersionCase{"twoTenAgainstTwoNine", "2.10", "2.9", "2", kStd, V::NotFound},
        VersionCase{"olderOffer", "25.6.1.0", "25.5.0.0", "25", kStd, V::NotFound},
        VersionCase{"stringOrderNewer", "1.2.a", "1.2.b", "1", TVersionFormat::vfString, V::Update},
        VersionCase{"stringOrderSame", "1.2", "1.2", "1", TVersionFormat::vfString, V::NotFound}),
    [](const auto &info) { return std::string(info.param.name); });

// A plain TEST may share the name of the parameterized fixture, because the instantiated cases run
// under the prefix "Cases/". It takes no parameter.
TEST(AppUpdateVersions, NumberPadsEachPartAndTheWhole)
{
    // Each part takes two digits: 25, 06, 01, 00 make 25060100.
    EXPECT_EQ(VersionNumber(QStringLiteral("25.6.1.0")), 25060100);
    // Absent parts are filled with zeros at the end: 03, 10, 00, 00. Without that, a short version
    // would rank far below a long one.
    EXPECT_EQ(VersionNumber(QStringLiteral("3.10")), 3100000);
    // A first part that is no number makes the result 0 instead of an error.
    EXPECT_EQ(VersionNumber(QStringLiteral("x.1")), 0);
}

struct NameCase
{
    const char *name;
    const char *address;
    // An empty string means the address yields no usable name.
    const char *expected;
};

class AppUpdateFileNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(AppUpdateFileNames, TakesOnlyASafeLastSegment)
{
    EXPECT_EQ(ClientFileNameOf(QString::fromLatin1(GetParam().address)),
              QString::fromLatin1(GetParam().expected));
}

// The name has to be judged after percent decoding: %2E%2E turns into "..", %2F into "/" and %5C
// into a backslash. "x%2Fy" would otherwise pass as one segment and then name a file inside a
// folder x. Query and fragment are cut off first, so "pack.zip?x=1#f" leaves "pack.zip".
INSTANTIATE_TEST_SUITE_P(
    Cases, AppUpdateFileNames,
    testing::Values(NameCase{"plain", "https://h/a/tvb_1.0_amd64.deb", "tvb_1.0_amd64.deb"},
                    NameCase{"queryDropped", "https://h/a/pack.zip?x=1#f", "pack.zip"},
                    NameCase{"emptySegment", "https://h/a/", ""},
                    NameCase{"dotDot", "https://h/a/..", ""},
                    NameCase{"encodedDotDot", "https://h/a/%2E%2E", ""},
                    NameCase{"encodedSlash", "https://h/a/x%2Fy", ""},
                    NameCase{"backslash", "https://h/a/x%5Cy", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- transfers against a local https server

class AppUpdateTransfer : public testing::Test
{
protected:
    // A fatal assertion here keeps the test body from running, so no test works with a server that
    // does not listen or a folder that could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        ASSERT_TRUE(folder.isValid());
        // The server makes its own certificate, which no system store knows; without this line
        // each transfer would fail in the TLS handshake.
        update.SetExtraCaCertificates({server.Certificate()});
        TUpdateSignature key;
        // The client gets the public half only. The private half stays in `release`, which signs
        // what the tests publish.
        ASSERT_TRUE(key.LoadKeyPem(release.PublicPem()));
        update.SetReleaseKey(key);
        update.SetOptions(uoRunUpdate | uoOverwrite);
        update.SetDownloadFolder(folder.filePath(QStringLiteral("Downloads")));
        // Takes the place of the desktop's opener: the address is recorded, no program starts, and
        // true reports success.
        update.SetOpenUrl([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        update.SetOnDownloadError([this] { ++errors; });
        update.SetOnAfterDownload([this](const QString &) { ++downloaded; });
    }

    // Lies beside the Downloads folder, not in it, since Transfer is given a full file name and
    // does not use the download folder here.
    QString Local(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // Declared before `update` and therefore destroyed after it, so the client never outlives its
    // server. The same holds for the folder.
    TLocalHttpsServer server;
    TTestSigningKey release;
    QTemporaryDir folder;
    TAppUpdate update;
    QList<QUrl> opened;
    int errors = 0;
    int downloaded = 0;
};

TEST_F(AppUpdateTransfer, ReadsTheInformationFileAndFindsTheUpdate)
{
    // The host in DownloadURL is never contacted: a check reads the address and takes the file
    // name from its last segment.
    server.SetFile(QStringLiteral("/tvbupdate.ini"),
                   "[Publisher]\r\nName=Tavren Works\r\n[Software]\r\nName=Tavren Braille\r\n"
                   "Version=25.6.2.0\r\nSize=80 MB\r\nAllowedVersions=24,25\r\n"
                   "RunParameters=/silent\r\nDownloadURL=https://h/p/tvb_25.6.2_amd64.deb\r\n");
    update.SetUpdateInfoURL(server.Url(QStringLiteral("/tvbupdate.ini")));
    update.SetCurrentVersion(QStringLiteral("25.6.1.0"));
    QString offered;
    // Runs inside CheckForUpdate, so `offered` is filled by the time the call returns.
    update.SetOnUpdateAvailable(
        [&offered](const QString &, const QString &newVersion) { offered = newVersion; });

    EXPECT_TRUE(update.CheckForUpdate());
    EXPECT_EQ(offered, QStringLiteral("25.6.2.0"));
    EXPECT_EQ(update.ProductSize(), QStringLiteral("80 MB"));
    EXPECT_EQ(update.ClientFileName(), QStringLiteral("tvb_25.6.2_amd64.deb"));
    // A static flag, shared by all objects of the class; it has to be down again once the check
    // has returned.
    EXPECT_FALSE(TCustomAppUpdate::Active());
    ASSERT_EQ(server.Requests().size(), 1);
    const QByteArray head = server.Requests().first();
    // The space after the path pins its end, so a query added to the address would fail here.
    EXPECT_TRUE(head.contains("GET /tvbupdate.ini ")) << head.constData();
    EXPECT_TRUE(head.contains("User-Agent: Tavren\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("Accept: */*\r\n")) << head.constData();
}

TEST_F(AppUpdateTransfer, FileArrivesInBlocksWithProgress)
{
    const QByteArray body(5000, 'x');
    server.SetFile(QStringLiteral("/f.bin"), body);
    QList<qint64> reports;
    qint64 total = 0;
    update.SetOnDownload([&](qint64 size, qint64 done) {
        total = size;
        reports.append(done);
    });
    ASSERT_TRUE(update.Transfer(server.Url(QStringLiteral("/f.bin")), true, true, Local("f.bin"),
                                TCustomAppUpdate::kMaxFileSize))
        << update.Error().toStdString();
    QFile file(Local("f.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
    EXPECT_EQ(total, 5000);
    // Four blocks would carry at most 4 * 1025 = 4100 bytes, so 5000 bytes need five or more
    // reports.
    ASSERT_GE(reports.size(), 5); // at most 1025 bytes a block
    EXPECT_EQ(reports.last(), 5000);
}

// One row describes the server's answer (status, length header, body) and the client's request
// (target and size limit) together.
struct FailureCase
{
    const char *name;
    int status;
    bool sendLength;
    qint64 announced; // -1: the body's size
    int bodySize;
    // Fills both bool arguments of Transfer. The rows with false stand for information files,
    // which have a small limit and no file on disk.
    bool toFile;
    qint64 maxSize;
};

class AppUpdateTransferFailures : public AppUpdateTransfer,
                                  public testing::WithParamInterface<FailureCase>
{
};

// The exact code is left open, since the causes differ; what counts is that some error is set and
// that no partial file stays.
TEST_P(AppUpdateTransferFailures, FailsAndLeavesNoFile)
{
    const FailureCase &c = GetParam();
    TLocalHttpsServer::TRoute route;
    route.Status = c.status;
    route.SendLength = c.sendLength;
    route.AnnouncedLength = c.announced;
    route.Body = QByteArray(c.bodySize, 'y');
    server.SetRoute(QStringLiteral("/x"), route);
    EXPECT_FALSE(update.Transfer(server.Url(QStringLiteral("/x")), c.toFile, c.toFile, Local("x"),
                                 c.maxSize));
    EXPECT_NE(update.ErrorCode(), ueNone);
    EXPECT_FALSE(QFileInfo::exists(Local("x")));
}

// In shortBody the server announces 3000 bytes, sends 1000 and closes, which must not pass as a
// complete file. The limit of 1000 is broken twice by 2000 bytes: once visible in the
// Content-Length, once noticeable only from the bytes received. In noContentLength ten bytes
// arrive, yet a file transfer insists on an announced length. The limit 1 << 20 is far above those
// bodies, so size is not what fails there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppUpdateTransferFailures,
    testing::Values(FailureCase{"notFound", 404, true, -1, 10, true, 1 << 20},
                    FailureCase{"noContentLength", 200, false, -1, 10, true, 1 << 20},
                    FailureCase{"shortBody", 200, true, 3000, 1000, true, 1 << 20},
                    FailureCase{"oversizeInfo", 200, true, -1, 2000, false, 1000},
                    FailureCase{"oversizeInfoUnannounced", 200, false, -1, 2000, false, 1000},
                    FailureCase{"emptyInfo", 200, true, -1, 0, false, 1000}),
    [](const auto &info) { return std::string(info.param.name); });

// The server sends 20000 of 1000000 announced bytes and keeps the line open, so the transfer can
// end neither by completion nor by a closed connection. The abort comes from inside the progress
// callback, while the transfer is still running.
TEST_F(AppUpdateTransfer, AbortStopsTheTransferAndDeletesThePartialFile)
{
    TLocalHttpsServer::TRoute route;
    route.Body = QByteArray(20000, 'z');
    route.AnnouncedLength = 1000000;
    route.Hold = true;
    server.SetRoute(QStringLiteral("/big"), route);
    update.SetOnDownload([this](qint64, qint64) { update.AbortDownload(); });
    EXPECT_FALSE(update.Transfer(server.Url(QStringLiteral("/big")), true, true, Local("big"),
                                 TCustomAppUpdate::kMaxFileSize));
    EXPECT_EQ(update.ErrorCode(), ueAborted);
    EXPECT_FALSE(QFileInfo::exists(Local("big")));
}

// The two refusals have different codes: a plain address passed in directly gives ueNotHttps,
// while a redirect away from https shows up as ueNetwork.
TEST_F(AppUpdateTransfer, PlainHttpAndHttpRedirectsAreRefused)
{
    TLocalHttpsServer::TRoute redirect;
    redirect.Status = 302;
    redirect.Location = "http://127.0.0.1:1/elsewhere";
    server.SetRoute(QStringLiteral("/moved"), redirect);

    EXPECT_FALSE(update.Transfer(QStringLiteral("http://127.0.0.1:1/tvbupdate.ini"), false, false,
                                 QString(), 1000));
    EXPECT_EQ(update.ErrorCode(), ueNotHttps);
    EXPECT_FALSE(
        update.Transfer(server.Url(QStringLiteral("/moved")), false, false, QString(), 1000));
    EXPECT_EQ(update.ErrorCode(), ueNetwork);
    // The one request is the one for "/moved".
    EXPECT_EQ(server.Requests().size(), 1); // the plain address was never asked
}

TEST_F(AppUpdateTransfer, AnUntrustedCertificateFails)
{
    // Replaces the list from SetUp. Server and route are otherwise in order, so the lack of trust
    // alone causes the failure.
    update.SetExtraCaCertificates({});
    server.SetFile(QStringLiteral("/tvbupdate.ini"), "[Software]\r\nName=x\r\n");
    EXPECT_FALSE(update.Transfer(server.Url(QStringLiteral("/tvbupdate.ini")), false, false,
                                 QString(), 1000));
    EXPECT_EQ(update.ErrorCode(), ueNetwork);
}

// ----- the signature gate

struct SignatureCase
{
    const char *name;
    enum { Good, Missing, Tampered, OtherKey } kind;
};

class AppUpdateSignature : public AppUpdateTransfer,
                           public testing::WithParamInterface<SignatureCase>
{
};

// SaveToLocal needs the package and, at the same address plus ".sig", its signature. RunUpdate is
// called even after a failed download, because it too must then open nothing.
TEST_P(AppUpdateSignature, OnlyAGoodSignatureReachesThePackageTool)
{
    const QByteArray package("a Debian package");
    server.SetFile(QStringLiteral("/p/tvb.deb"), package);
    TTestSigningKey other;
    switch (GetParam().kind) {
    case SignatureCase::Good:
        server.SetFile(QStringLiteral("/p/tvb.deb.sig"), release.Sign(package));
        break;
    // With no route set, the server answers 404 for the signature.
    case SignatureCase::Missing:
        break;
    case SignatureCase::Tampered: {
        QByteArray signature = release.Sign(package);
        // Flips one bit and keeps the length, so the check has to fail on the content. The cast is
        // needed because ^ yields an int.
        signature[5] = static_cast<char>(signature[5] ^ 1);
        server.SetFile(QStringLiteral("/p/tvb.deb.sig"), signature);
        break;
    }
    case SignatureCase::OtherKey:
        // A well-formed signature over the right bytes, but from a key the client does not hold.
        server.SetFile(QStringLiteral("/p/tvb.deb.sig"), other.Sign(package));
        break;
    }
    update.SetDownloadURL(server.Url(QStringLiteral("/p/tvb.deb")));

    const bool good = GetParam().kind == SignatureCase::Good;
    EXPECT_EQ(update.SaveToLocal(), good);
    update.RunUpdate();
    if (good) {
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().toLocalFile(),
                  folder.filePath(QStringLiteral("Downloads/tvb.deb")));
        EXPECT_EQ(downloaded, 1);
    } else {
        EXPECT_TRUE(opened.isEmpty());
        // Exactly one report for the whole sequence: RunUpdate after the failure adds none.
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Downloads/tvb.deb"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppUpdateSignature,
                         testing::Values(SignatureCase{"good", SignatureCase::Good},
                                         SignatureCase{"missing", SignatureCase::Missing},
                                         SignatureCase{"tampered", SignatureCase::Tampered},
                                         SignatureCase{"otherKey", SignatureCase::OtherKey}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppUpdateTransfer, WithoutAReleaseKeyNothingIsDownloaded)
{
    // A default-constructed key object holds no key.
    update.SetReleaseKey(TUpdateSignature());
    server.SetFile(QStringLiteral("/p/tvb.deb"), "x");
    update.SetDownloadURL(server.Url(QStringLiteral("/p/tvb.deb")));
    EXPECT_FALSE(update.SaveToLocal());
    EXPECT_EQ(update.ErrorCode(), ueNoKey);
    // The refusal comes before any network traffic, so not even the signature is asked for.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(AppUpdateTransfer, RunUpdateHandsOverOnlyAfterTheWindowClosed)
{
    const QByteArray package("pkg");
    server.SetFile(QStringLiteral("/tvb.deb"), package);
    server.SetFile(QStringLiteral("/tvb.deb.sig"), release.Sign(package));
    update.SetDownloadURL(server.Url(QStringLiteral("/tvb.deb")));
    ASSERT_TRUE(update.SaveToLocal());
    // Replaces the whole option set. With uoTerminate the hand-over also depends on the callback
    // that closes the main window.
    update.SetOptions(uoRunUpdate | uoTerminate);
    bool allowClose = false;
    update.SetCloseMainWindow([&allowClose] { return allowClose; });

    // The callback returns false, so nothing is opened, but the downloaded file stays ready. The
    // second call hands it over without another SaveToLocal.
    update.RunUpdate();
    EXPECT_TRUE(opened.isEmpty());
    allowClose = true;
    update.RunUpdate();
    EXPECT_EQ(opened.size(), 1);
}

// A correct signature is not enough to open a file directly: for the .zip the folder is opened,
// CannotExecute is reported and the code is ueNoInstaller. The file itself must stay for the user.
TEST_F(AppUpdateTransfer, AFileThatIsNoPackageOpensItsFolder)
{
    const QByteArray data("zip");
    server.SetFile(QStringLiteral("/tvb.zip"), data);
    server.SetFile(QStringLiteral("/tvb.zip.sig"), release.Sign(data));
    update.SetDownloadURL(server.Url(QStringLiteral("/tvb.zip")));
    int cannot = 0;
    update.SetOnCannotExecute([&cannot] { ++cannot; });
    ASSERT_TRUE(update.SaveToLocal());
    update.RunUpdate();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), folder.filePath(QStringLiteral("Downloads")));
    EXPECT_EQ(cannot, 1);
    EXPECT_EQ(update.ErrorCode(), ueNoInstaller);
    EXPECT_TRUE(QFileInfo::exists(update.HandedFile()));
}
