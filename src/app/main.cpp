#include "platform/os/PathHelper.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TVB"));
    QTextStream(stdout) << "Program folder: " << ProgramFolder() << Qt::endl;
    return 0;
}
