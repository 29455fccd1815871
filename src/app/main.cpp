#include "app/CommandLine.h"
#include "app/MainEditor.h"
#include "app/MessageBoxes.h"
#include "app/ProgramStart.h"
#include "settings/JNSpeaker.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TVB"));

    // Relative paths on the command line mean the folder the program was started in; the
    // start-up below makes the program folder the current directory.
    const TCommandLine commandLine
        = ParseCommandLine(QApplication::arguments().mid(1), QDir::currentPath());

    const TUserMessageSink messages = [](const TUserMessage &message) {
        ShowUserMessage(QApplication::activeWindow(), message);
    };
    TProgramStart start(TProgramEnvironment::FromSystem(), &CreateDefaultScreenReader, messages);
    start.StartUnits();
    int result = 0;
    {
        TfrmMain window(start, commandLine, messages);
        window.show();
        result = app.exec();
    }
    if (!start.SaveSettings()) {
        result = result == 0 ? 1 : result;
    }
    start.StopUnits();
    return result;
}
