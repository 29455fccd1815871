#include "app/start/CommandLine.h"
#include "app/start/ProgramStart.h"
#include "app/window/MainEditor.h"
#include "app/window/MessageBoxes.h"
#include "dialogs/controls/ComboBoxAccessible.h"
#include "settings/JNSpeaker.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Without a session bus to join, the D-Bus library launches a bus of its own the first time
// anything asks for one (the accessibility bridge, the menu bar), and that bus outlives the
// program. With neither a bus address nor the user's bus socket in the environment, the
// session bus is pointed at an address that fails at once. Must run before the application
// object exists.
void UseOnlyAnExistingSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // libdbus finds the user's bus at this socket when no address is given.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) {
        return;
    }
    // An address of no transport libdbus knows: connecting fails without launching anything.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int main(int argc, char **argv)
{
    UseOnlyAnExistingSessionBus();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TVB"));
    InstallComboBoxNames();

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
