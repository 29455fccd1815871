/*
 * Tests the update dialog on two levels. A table calls its event methods directly and compares
 * message, buttons, next OK step and tag, with no network involved. Two further tests run it as a
 * user would: one goes from the check through download to hand-over against a local https server,
 * the other starts without an address. The OK step is the state that links the stages, since it
 * decides what the next click does.
 */
#include "app/update/DlgUpdate.h"

#include "LocalHttpsServer.h"
#include "TestKeys.h"
#include "common/QtPrinters.h"
#include "common/RecordingSpeaker.h"
#include "common/ScopedLocalizer.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

enum class TEvent {
    BeforeGetInfo,
    UpdateAvailable,
    UpgradeAvailable,
    UpdateNotFound,
    DownloadError,
    AfterDownload,
    CannotExecute
};

struct EventCase
{
    const char *name;
    TEvent event;
    // Steers the text of DownloadError: when empty, the information counts as missing; when set,
    // the update does.
    const char *downloadUrl;
    const char *message;
    bool okVisible;
    int okStep;
    // The outcome kept by the dialog: in these rows 1 stands for an offer, -1 for nothing found or
    // a missing file, and 0 for the remaining events.
    int tag;
    const char *cancelText;
};

class AppUpdateDialogEvents : public testing::TestWithParam<EventCase>
{
};

TEST_P(AppUpdateDialogEvents, SetMessageButtonsAndOutcome)
{
    // Created ahead of the dialog, because the expected texts are the English ones.
    TScopedLocalizer english;
    const EventCase &c = GetParam();
    TfrmDlgUpdate dialog;
    dialog.AppUpdate().SetDownloadURL(QString::fromLatin1(c.downloadUrl));
    dialog.AfterGetInfo(); // shows OK, as every offer does first
    switch (c.event) {
    case TEvent::BeforeGetInfo:
        dialog.BeforeGetInfo();
        break;
    case TEvent::UpdateAvailable:
        dialog.UpdateAvailable();
        break;
    case TEvent::UpgradeAvailable:
        dialog.UpgradeAvailable();
        break;
    case TEvent::UpdateNotFound:
        dialog.UpdateNotFound();
        break;
    case TEvent::DownloadError:
        dialog.DownloadError();
        break;
    case TEvent::AfterDownload:
        dialog.AfterDownload();
        break;
    case TEvent::CannotExecute:
        dialog.CannotExecute();
        break;
    }
    // Found by object name, so renaming a button in the dialog makes this a null pointer.
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    EXPECT_EQ(dialog.Message(), QString::fromLatin1(c.message));
    // The dialog is never shown here, so isVisible() would be false for each button; isHidden()
    // tells whether the button itself was hidden.
    EXPECT_EQ(!ok->isHidden(), c.okVisible);
    EXPECT_EQ(dialog.OkStep(), c.okStep);
    EXPECT_EQ(dialog.Tag(), c.tag);
    EXPECT_EQ(cancel->text(), QString::fromLatin1(c.cancelText));
}

using D = TfrmDlgUpdate;

// Since OK was shown beforehand, a row with false proves that the event hides it. Those rows also
// turn Cancel into Close and set the step back to okCheck. An upgrade hides OK although its tag is
// 1, as it is offered for information and not for download.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppUpdateDialogEvents,
    testing::Values(EventCase{"beforeGetInfo", TEvent::BeforeGetInfo, "", "Checking for updates...",
                              true, D::okCheck, 0, "Cancel"},
                    EventCase{"updateAvailable", TEvent::UpdateAvailable, "https://h/tvb.deb",
                              "A new version is available. Choose Get update to download it.", true,
                              D::okDownload, 1, "Cancel"},
                    EventCase{"upgradeAvailable", TEvent::UpgradeAvailable, "",
                              "A new major version is available from the program's maker.", false,
                              D::okCheck, 1, "Close"},
                    EventCase{"upToDate", TEvent::UpdateNotFound, "", "The program is up to date.",
                              false, D::okCheck, -1, "Close"},
                    // Without a download address the information itself counts as missing.
                    EventCase{"infoMissing", TEvent::DownloadError, "",
                              "The update information could not be found.", false, D::okCheck, -1,
                              "Close"},
                    EventCase{"updateMissing", TEvent::DownloadError, "https://h/tvb.deb",
                              "The update could not be found.", false, D::okCheck, -1, "Close"},
                    EventCase{"downloaded", TEvent::AfterDownload, "https://h/tvb.deb",
                              "The update was downloaded and its signature checked.", true,
                              D::okRun, 0, "Cancel"},
                    EventCase{"cannotExecute", TEvent::CannotExecute, "https://h/tvb.deb",
                              "The download failed or could not be verified.", false, D::okCheck, 0,
                              "Close"}),
    [](const auto &info) { return std::string(info.param.name); });

// The whole road against a local server: check, offer, download with its signature, hand
// over; every step started by OK.
TEST(AppUpdateDialog, ChecksDownloadsAndHandsTheVerifiedPackageOver)
{
    TScopedLocalizer english;
    TScopedScreenReader speech;
    TLocalHttpsServer server;
    TTestSigningKey release;
    QTemporaryDir folder;
    // Larger than one transfer block, so the package arrives in several pieces.
    const QByteArray package(3000, 'p');
    server.SetFile(QStringLiteral("/tvb_2.0_amd64.deb"), package);
    server.SetFile(QStringLiteral("/tvb_2.0_amd64.deb.sig"), release.Sign(package));
    // The address can be written into the file because the server got its port on construction.
    // Version 1.1 is newer than 1.0 and 1 is allowed, so the check ends in an update.
    server.SetFile(QStringLiteral("/tvbupdate.ini"),
                   "[Software]\r\nName=Tavren Braille\r\nVersion=1.1\r\nAllowedVersions=1\r\n"
                   "DownloadURL="
                       + server.Url(QStringLiteral("/tvb_2.0_amd64.deb")).toLatin1() + "\r\n");

    TfrmDlgUpdate dialog;
    dialog.SetUpdateURL(server.Url(QStringLiteral("/tvbupdate.ini")));
    dialog.SetCurrentVersion(QStringLiteral("1.0"));
    dialog.AppUpdate().SetExtraCaCertificates({server.Certificate()});
    TUpdateSignature key;
    ASSERT_TRUE(key.LoadKeyPem(release.PublicPem()));
    dialog.AppUpdate().SetReleaseKey(key);
    dialog.AppUpdate().SetDownloadFolder(folder.path());
    // Agrees to closing the main window, which would otherwise hold back the hand-over.
    dialog.AppUpdate().SetCloseMainWindow([] { return true; });
    QList<QUrl> opened;
    dialog.SetOpenUrl([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });

    // The check has finished when the call returns, so its result can be read at once. The
    // assertions are fatal because each click relies on the step before it.
    dialog.RunCheck();
    ASSERT_EQ(dialog.Tag(), 1) << dialog.Message().toStdString();
    ASSERT_EQ(dialog.OkStep(), TfrmDlgUpdate::okDownload);
    // Downloads package and signature and verifies them. Nothing is opened yet; that takes the
    // next click.
    dialog.btnOKClick();
    ASSERT_EQ(dialog.OkStep(), TfrmDlgUpdate::okRun) << dialog.Message().toStdString();
    dialog.btnOKClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), folder.filePath(QStringLiteral("tvb_2.0_amd64.deb")));
    dialog.btnOKClick(); // a further OK starts nothing
    EXPECT_EQ(opened.size(), 1);
}

TEST(AppUpdateDialog, SilentCheckWithoutAnAddressEndsWithNothingToShow)
{
    TScopedLocalizer english;
    TfrmDlgUpdate dialog;
    // With no address set, the check ends like one whose information is missing, and the dialog
    // stays out of sight.
    dialog.RunCheck();
    EXPECT_EQ(dialog.Tag(), -1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Message(), QStringLiteral("The update information could not be found."));
}

} // namespace
