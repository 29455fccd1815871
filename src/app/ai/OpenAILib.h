#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

// What the AI passes ask of a chat-completions client; tests give fakes.
class IChatClient
{
public:
    virtual ~IChatClient() = default;
    virtual bool SpellCheck(const QString &request, const QString &spellCheckText, QString &error,
                            int &errCode)
        = 0;
    virtual bool SendImageRequest(const QString &request, const QByteArray &imageBytes,
                                  QString &error, int &errCode)
        = 0;
    virtual int AnswerCount() const = 0;
    virtual QString Answers(int index) const = 0;
};

// The client of a chat-completions web service: one call sends one user message (a text, or a
// text with one picture) and collects the service's answers. Calls are synchronous for the
// caller: they run a local event loop until the answer, a failure or the transfer time-out,
// and report busy through OnBusy so that the caller can lock its commands meanwhile. Only
// https addresses are contacted, with Qt's certificate and host checks, and a redirect to
// another origin is not followed, so the key goes to the configured host only. The key never
// appears in an error text.
class TOpenAI : public QObject, public IChatClient
{
    Q_OBJECT
public:
    // `serviceAddress` is the scheme and host ("https://api.example"); the path is the
    // client's own. `allowLocalHttp` lets plain http reach 127.0.0.1 only: tests with a local
    // server; no setting reaches it.
    TOpenAI(QObject *parent, const QString &key, const QString &serviceAddress,
            bool allowLocalHttp = false);
    ~TOpenAI() override;

    void SetAPIKey(const QString &key) { fApiKey = key; }
    int AnswerNumber() const { return fAnswerNumber; }
    void SetAnswerNumber(int value) { fAnswerNumber = value; }
    const QString &Model() const { return fModel; }
    void SetModel(const QString &model) { fModel = model; }
    int MaxTokens() const { return fMaxTokens; }
    void SetMaxTokens(int value) { fMaxTokens = value; }
    // Milliseconds a request may go without data before it fails; 60,000 by default.
    void SetTransferTimeout(int ms) { fTimeoutMs = ms; }
    // Called with true before a request waits and false after.
    void SetOnBusy(std::function<void(bool busy)> handler) { fOnBusy = std::move(handler); }

    int AnswerCount() const override { return int(answerList.size()); }
    // Empty for an index out of range.
    QString Answers(int index) const override;

    // Each returns true on success; on failure `error` holds the reason and `errCode` the
    // HTTP status (0 when the service did not answer with a status).
    bool SendRequest(const QString &request, QString &error, int &errCode);
    // A web address goes to the service as it is; anything else is read as a file and sent
    // as a data address (a file that cannot be read fails with its error, code 0).
    bool SendRequest(const QString &request, const QString &pathToImage, QString &error,
                     int &errCode);
    // The picture's bytes, in whatever format they are, as a JPEG data address.
    bool SendImageRequest(const QString &request, const QByteArray &imageBytes, QString &error,
                          int &errCode) override;
    // The prompt, the four characters \n\n (backslash, n, twice), then the text.
    bool SpellCheck(const QString &request, const QString &spellCheckText, QString &error,
                    int &errCode) override;

    // Whether the whole text is an http or https address of a host with a dot.
    static bool IsWebAddress(const QString &text);
    // The request body: compact JSON, members in the service's order, every character below
    // U+0020 or above U+007F as a \u escape, so the body is ASCII.
    static QByteArray RequestBody(const QString &model, const QString &text,
                                  const QString &imageUrl, int maxTokens, int answerNumber);

private:
    bool Post(const QString &text, const QString &imageUrl, QString &error, int &errCode);

    QString fApiKey;
    int fAnswerNumber = 1;
    QString fModel;
    int fMaxTokens = 512;
    QStringList answerList;
    QUrl fServiceAddress;
    bool fAllowLocalHttp = false;
    int fTimeoutMs = 60000;
    std::function<void(bool busy)> fOnBusy;
    QNetworkAccessManager *fNetwork = nullptr; // child of this object
};
