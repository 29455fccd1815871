#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The build hands test and benchmark programs their folders as paths relative to the running
// program's own folder, never as absolute ones: a unit then compiles with the same command in
// every clone, and the compiler cache serves a clone of the same commit at another path.
// /proc/self/exe rather than QCoreApplication, since parameterised suites list their cases
// before main() makes the application object.
inline QString PathFromProgram(const QString &relative)
{
    static const QString programDir
        = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return QDir::cleanPath(programDir + u'/' + relative);
}

// A path below the source tree (TVB_SOURCE_FROM_PROGRAM is set by the build).
inline QString SourcePath(const QString &relative)
{
    return PathFromProgram(QStringLiteral(TVB_SOURCE_FROM_PROGRAM "/") + relative);
}

// A path below the program folder of the build tree, where the program and its data stand.
inline QString ProgramDirPath(const QString &relative = {})
{
    return PathFromProgram(QStringLiteral(TVB_PROGRAM_FROM_PROGRAM "/") + relative);
}
