#include "platform/os/PathHelper.h"
#include "settings/AppConfig.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TVB"));

    QString error;
    if (!InitializeAppConfig(TDataFolderRoots::FromSystem(), &error)) {
        QTextStream(stderr) << error << Qt::endl;
    }
    QTextStream out(stdout);
    out << "Program folder: " << ProgramFolder() << Qt::endl;
    out << "Data folder: " << DataFolder() << Qt::endl;
    out << "Settings file: " << AppConfig->ConfigFile() << Qt::endl;

    const bool saved = FinalizeAppConfig(&error);
    if (!saved) {
        QTextStream(stderr) << error << Qt::endl;
    }
    return saved ? 0 : 1;
}
