// Writes the keystroke help page from the window's menu and action tables at build time.
// Arguments: the folder of the shipped data (language files) and the page to write.

#include "app/window/KeystrokesPage.h"
#include "app/window/MainActions.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: tvb_keystrokes <data folder> <page>\n");
        return 2;
    }
    const QString page = QFileInfo(arguments.at(2)).absoluteFilePath();
    // Texts the language file lacks go into a scratch folder, never into the shipped file.
    QTemporaryDir overlay;
    QString error;
    if (!StartLocalization(QFileInfo(arguments.at(1)).absoluteFilePath(), overlay.path(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
    }
    SelectUILanguage(QStringLiteral("English (US)"));
    TAppConfig config{QString()};
    QObject owner;
    TRVAControlPanel panel;
    TRVActionList list;
    const TMainActions actions = CreateMainActions(&owner, &panel, &list, config);
    list.Localize();

    QDir().mkpath(QFileInfo(page).absolutePath());
    QSaveFile file(page);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(page));
        return 1;
    }
    const QString title = StripAccelerator(GetLocalizedText(QStringLiteral("tvam_menu_Keystrokes")))
                              .remove(QStringLiteral("..."));
    file.write(KeystrokesHtml(MainWindowKeystrokes(actions), title).toUtf8());
    return file.commit() ? 0 : 1;
}
