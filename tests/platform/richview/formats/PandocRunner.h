#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs pandoc for the tests that check our files against another program's reading and
// writing. Pandoc is installed by scripts/install-deps; tests skip when it is missing.
inline QString PandocProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("pandoc"));
}

// Runs pandoc with the arguments and the input on its standard input; true when it ends
// well, with its standard output in `output`.
inline bool RunPandoc(const QStringList &arguments, const QByteArray &input = QByteArray(),
                      QString *output = nullptr)
{
    QProcess process;
    process.start(PandocProgram(), arguments);
    if (!process.waitForStarted(10000)) {
        return false;
    }
    if (!input.isEmpty()) {
        process.write(input);
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("pandoc failed: %s", process.readAllStandardError().constData());
        return false;
    }
    if (output) {
        *output = QString::fromUtf8(process.readAllStandardOutput());
    }
    return true;
}

// The words of a text: runs of letters and digits, in order.
inline QStringList Words(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        words.append(it.next().captured());
    }
    return words;
}
