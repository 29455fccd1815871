#include "app/start/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString AbsoluteIn(const QString &path, const QString &currentFolder)
{
    if (path.isEmpty()) {
        return path;
    }
    if (QFileInfo(path).isAbsolute()) {
        return QDir::cleanPath(path);
    }
    return QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
}

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments, const QString &currentFolder)
{
    TCommandLine command;
    const QString first = arguments.value(0);
    if (first.isEmpty()) {
        return command;
    }
    if (first == QLatin1String("new")) {
        command.Kind = TCommandLine::clNewFromTemplate;
        command.FileName = AbsoluteIn(arguments.value(1), currentFolder);
    } else {
        command.Kind = TCommandLine::clOpenFile;
        command.FileName = AbsoluteIn(first, currentFolder);
    }
    return command;
}
