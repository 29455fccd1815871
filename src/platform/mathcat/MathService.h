#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

class QProcess;

// The one link to the math service: a long-lived `node` process running the service script of
// the program folder's "mathservice" folder, spoken to in JSON lines over its stdin and stdout.
// The process starts with the first request, never before. A request blocks the calling
// (GUI) thread until its answer or its time-out; a process that times out is killed and
// started again by the next request. Never throws; failures leave Error().
class TMathService
{
public:
    TMathService();
    ~TMathService();
    TMathService(const TMathService &) = delete;
    TMathService &operator=(const TMathService &) = delete;

    // The service the program shares, made at the first call; ReleaseShared() ends it.
    static TMathService &Shared();
    static void ReleaseShared();

    // Where the service script lies; by default the program folder's
    // "mathservice/service.js". Changing it ends a running process.
    QString ScriptPath() const { return fScriptPath; }
    void SetScriptPath(const QString &path);
    // The Node.js program; by default "node" (or "nodejs") found on the PATH.
    QString NodeProgram() const { return fNodeProgram; }
    void SetNodeProgram(const QString &program);
    // Time-outs in milliseconds for the first request of a process and for later ones.
    void SetTimeouts(int firstMs, int laterMs);

    // Sends `request` (its "cmd" and arguments; the id is added) and waits for the answer.
    // Returns the answer object: "result" on success, "error" (and for LaTeX, "code" and
    // "position") on a refusal, whose text Error() then holds too. An empty object when there is
    // no answer: Error() then says why (Node or the packages missing, the process ended, the
    // time-out).
    QJsonObject Request(const QJsonObject &request);
    // Request() reduced to its result: undefined on a refusal or no answer (see Error()).
    QJsonValue Call(const QJsonObject &request);

    bool IsRunning() const;
    // How many processes were started so far.
    int StartCount() const { return fStartCount; }
    const QString &Error() const { return fError; }

private:
    bool EnsureStarted();
    void Stop();

    QString fScriptPath;
    QString fNodeProgram;
    std::unique_ptr<QProcess> fProcess;
    QByteArray fPending;
    qint64 fNextId = 1;
    bool fAnswered = false; // the current process answered at least once
    int fFirstTimeoutMs = 20000;
    int fLaterTimeoutMs = 10000;
    int fStartCount = 0;
    QString fError;
};
