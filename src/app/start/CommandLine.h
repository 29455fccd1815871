#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the main window to do once it is shown.
struct TCommandLine
{
    enum TKind {
        clNone,            // no argument, or an empty first one: the window starts empty
        clNewFromTemplate, // "new" followed by a template file (possibly empty)
        clOpenFile,        // the first argument names a document to open
    };

    TKind Kind = clNone;
    QString FileName; // absolute; empty for clNone and for "new" without a template

    bool operator==(const TCommandLine &) const = default;
};

// Reads the program's arguments (without the program's own name). The first argument "new",
// exactly in lower case, asks for a document from the template named by the second; any other
// first argument is a file to open. Further arguments are ignored. A relative path is made
// absolute against `currentFolder`, which must be the folder the program was started in:
// call this before anything changes the current directory.
TCommandLine ParseCommandLine(const QStringList &arguments, const QString &currentFolder);
