/*
 * Runs a Node.js script as a child process and exchanges JSON with it, one object per line over
 * stdin and stdout. The process starts lazily: a request first makes sure it is running, writes
 * its line, then blocks until the answer with the same id arrives, the process ends or the
 * deadline passes. After an ending or a timeout the process is dropped, so the next request starts
 * a new one. The error text belongs to the latest request, which clears it first.
 */
#include "platform/mathcat/MathService.h"

#include "platform/mathcat/MathTexts.h"
#include "platform/mathcat/internal/MathCatLog.h"
#include "platform/os/PathHelper.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace {

std::unique_ptr<TMathService> &SharedHolder()
{
    static std::unique_ptr<TMathService> holder;
    return holder;
}

QString FindNode()
{
    for (const char *name : {"node", "nodejs"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            return path;
        }
    }
    return QStringLiteral("node");
}

} // namespace

TMathService::TMathService()
    : fScriptPath(JoinPath(ProgramFolder(), QStringLiteral("mathservice/service.js")))
    , fNodeProgram(FindNode())
{}

TMathService::~TMathService()
{
    Stop();
}

TMathService &TMathService::Shared()
{
    std::unique_ptr<TMathService> &holder = SharedHolder();
    if (!holder) {
        holder = std::make_unique<TMathService>();
    }
    return *holder;
}

// References obtained from Shared() dangle after this. A later Shared() builds a new object with
// the default script, program and timeouts.
void TMathService::ReleaseShared()
{
    SharedHolder().reset();
}

void TMathService::SetScriptPath(const QString &path)
{
    if (path != fScriptPath) {
        Stop();
        fScriptPath = path;
    }
}

void TMathService::SetNodeProgram(const QString &program)
{
    if (program != fNodeProgram) {
        Stop();
        fNodeProgram = program;
    }
}

// The first limit applies twice to a new process: with 5000 and 1000, starting may take 5 s and
// the first answer another 5 s; later answers get 1 s.
void TMathService::SetTimeouts(int firstMs, int laterMs)
{
    fFirstTimeoutMs = firstMs;
    fLaterTimeoutMs = laterMs;
}

bool TMathService::IsRunning() const
{
    return fProcess && fProcess->state() == QProcess::Running;
}

// Closing stdin lets the script end by itself; after 500 ms it is killed. Unread bytes are dropped
// too, or half a line from the old process would be joined to the first answer of the next.
void TMathService::Stop()
{
    if (!fProcess) {
        return;
    }
    if (fProcess->state() != QProcess::NotRunning) {
        fProcess->closeWriteChannel();
        if (!fProcess->waitForFinished(500)) {
            fProcess->kill();
            fProcess->waitForFinished(2000);
        }
    }
    fProcess.reset();
    fPending.clear();
}

bool TMathService::EnsureStarted()
{
    if (IsRunning()) {
        return true;
    }
    // The process may have ended by itself, leaving its object and buffered output behind.
    Stop();
    if (!QFileInfo::exists(fScriptPath)) {
        fError = MathText(QStringLiteral("tvam_math_ServiceMissing"),
                          QStringLiteral("The math service is not installed (%1 is missing). "
                                         "Run scripts/install-deps."))
                     .arg(fScriptPath);
        return false;
    }
    fProcess = std::make_unique<QProcess>();
    fProcess->setProcessChannelMode(QProcess::SeparateChannels);
    fProcess->setWorkingDirectory(QFileInfo(fScriptPath).absolutePath());
    // The service's own messages are of no use to the user; its answers are on stdout.
    fProcess->setStandardErrorFile(QProcess::nullDevice());
    fProcess->start(fNodeProgram, {fScriptPath});
    ++fStartCount;
    fAnswered = false;
    if (!fProcess->waitForStarted(fFirstTimeoutMs)) {
        fError = MathText(QStringLiteral("tvam_math_NodeMissing"),
                          QStringLiteral("Node.js cannot be started (%1). Install the nodejs "
                                         "package: run scripts/install-deps."))
                     .arg(fNodeProgram);
        qCWarning(lcMathCat) << "math service not started:" << fProcess->errorString();
        fProcess.reset();
        return false;
    }
    return true;
}

QJsonObject TMathService::Request(const QJsonObject &request)
{
    fError.clear();
    if (!EnsureStarted()) {
        return {};
    }
    QJsonObject sent = request;
    const qint64 id = fNextId++;
    sent.insert(QStringLiteral("id"), id);
    fProcess->write(QJsonDocument(sent).toJson(QJsonDocument::Compact) + '\n');

    QDeadlineTimer deadline(fAnswered ? fLaterTimeoutMs : fFirstTimeoutMs);
    for (;;) {
        // Reading comes before the state check, so an answer written just before the process ended
        // is still found.
        fPending += fProcess->readAllStandardOutput();
        qsizetype end;
        // A read may hold several lines or part of one. With {"id":7}, a newline and {"i buffered,
        // end is 8, nine bytes are removed and {"i waits for the next read.
        while ((end = fPending.indexOf('\n')) >= 0) {
            const QByteArray line = fPending.left(end);
            fPending.remove(0, end + 1);
            const QJsonObject answer = QJsonDocument::fromJson(line).object();
            // A line that is not a JSON object, or has no integer id, gives -1 here and is
            // skipped, as are answers to other ids.
            if (answer.value(QStringLiteral("id")).toInteger(-1) == id) {
                fAnswered = true;
                fError = answer.value(QStringLiteral("error")).toString();
                return answer;
            }
        }
        if (fProcess->state() != QProcess::Running) {
            fError = MathText(QStringLiteral("tvam_math_ServiceEnded"),
                              QStringLiteral("The math service ended unexpectedly. Run "
                                             "scripts/install-deps if it keeps failing."));
            Stop();
            return {};
        }
        if (deadline.hasExpired()) {
            break;
        }
        // The wait is at least 1 ms, since a negative value would mean waiting without limit.
        fProcess->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    fError = MathText(QStringLiteral("tvam_math_ServiceTimeout"),
                      QStringLiteral("The math service did not answer in time."));
    qCWarning(lcMathCat) << "math service timed out on" << request.value(QStringLiteral("cmd"));
    fProcess->kill();
    fProcess->waitForFinished(2000);
    fProcess.reset();
    fPending.clear();
    return {};
}

// Undefined stands for no answer, an "error" key or a missing "result"; a JSON null result stays
// distinct from these.
QJsonValue TMathService::Call(const QJsonObject &request)
{
    const QJsonObject answer = Request(request);
    if (answer.isEmpty() || answer.contains(QStringLiteral("error"))) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return answer.value(QStringLiteral("result"));
}
