#include "app/ai/OpenAILib.h"

#include "common/TestPaths.h"
#include "settings/AppConfig.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr char kKey[] = "sk-test-0123456789";

// A one-thread HTTP server on 127.0.0.1 that records each request and answers from a script
// (the last entry repeats). It runs inside the client's own event loop.
class TLocalServer : public QObject
{
public:
    struct TAnswer
    {
        TAnswer(int status = 200, QByteArray body = {}, QByteArray headers = {},
                bool silent = false)
            : Status(status)
            , Body(std::move(body))
            , Headers(std::move(headers))
            , Silent(silent)
        {}
        int Status;
        QByteArray Body;
        QByteArray Headers; // further header lines, each ending in CR LF
        bool Silent;
    };

    TLocalServer()
    {
        fServer.listen(QHostAddress::LocalHost, 0);
        connect(&fServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = fServer.nextPendingConnection()) {
                ++Connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
    }

    QString Address() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(fServer.serverPort());
    }
    int Port() const { return fServer.serverPort(); }

    QList<TAnswer> Script{TAnswer{}};
    QList<QByteArray> Heads;
    QList<QByteArray> Bodies;
    int Connections = 0;

private:
    void Read(QTcpSocket *socket)
    {
        QByteArray &buffer = fBuffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        const QByteArray head = buffer.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        if (buffer.size() < headEnd + 4 + length) {
            return;
        }
        Heads << head;
        Bodies << buffer.mid(headEnd + 4, length);
        buffer.clear();
        const TAnswer answer = Script.at(std::min<qsizetype>(Bodies.size(), Script.size()) - 1);
        if (answer.Silent) {
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(answer.Status)
                      + " X\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(answer.Body.size()) + "\r\nConnection: close\r\n"
                      + answer.Headers + "\r\n" + answer.Body);
        socket->disconnectFromHost();
    }

    QTcpServer fServer;
    QHash<QTcpSocket *, QByteArray> fBuffers;
};

class OpenAILibTest : public testing::Test
{
protected:
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    // The client of the tests: plain http to the local server allowed.
    std::unique_ptr<TOpenAI> Client(const TLocalServer &server)
    {
        auto client = std::make_unique<TOpenAI>(nullptr, QLatin1String(kKey), server.Address(),
                                                /*allowLocalHttp*/ true);
        client->SetModel(QStringLiteral("gpt-4o-mini"));
        client->SetTransferTimeout(3000);
        return client;
    }
};

QByteArray Body(const QByteArray &textJson, const QByteArray &urlJson = QByteArray())
{
    QByteArray body
        = R"({"model":"gpt-4o-mini","messages":[{"role":"user","content":[{"type":"text","text":)"
          + textJson + "}";
    if (!urlJson.isEmpty()) {
        body += R"(,{"type":"image_url","image_url":{"url":)" + urlJson + "}}";
    }
    return body + R"(]}],"max_tokens":512,"n":1})";
}

} // namespace

struct RequestCase
{
    const char *name;
    std::function<bool(TOpenAI &, QString &, int &)> call;
    QByteArray expectedBody;
};

class OpenAIRequests : public OpenAILibTest, public testing::WithParamInterface<RequestCase>
{
};

TEST_P(OpenAIRequests, SendsTheBodyAsEscapedAsciiWithTheBearerKey)
{
    TLocalServer server;
    auto client = Client(server);
    QString error;
    int errCode = -1;
    ASSERT_TRUE(GetParam().call(*client, error, errCode)) << error.toStdString();
    EXPECT_EQ(errCode, 0);
    ASSERT_EQ(server.Bodies.size(), 1);
    EXPECT_EQ(server.Bodies.first(), GetParam().expectedBody);
    const QByteArray head = server.Heads.first();
    EXPECT_TRUE(head.startsWith("POST /v1/chat/completions HTTP/1.1")) << head.toStdString();
    EXPECT_TRUE(head.contains(QByteArray("Authorization: Bearer ") + kKey)) << head.toStdString();
    EXPECT_TRUE(head.toLower().contains("content-type: application/json")) << head.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, OpenAIRequests,
    testing::Values(
        RequestCase{"PlainText",
                    [](TOpenAI &c, QString &e, int &n) {
                        return c.SendRequest(QStringLiteral("Say \"hi\"\\now"), e, n);
                    },
                    Body(R"("Say \"hi\"\\now")")},
        RequestCase{"NonAsciiAndControlCharacters",
                    [](TOpenAI &c, QString &e, int &n) {
                        return c.SendRequest(QStringLiteral("Ch\u00e0o\tb\u1ea1n\n"), e, n);
                    },
                    Body(R"("Ch\u00E0o\u0009b\u1EA1n\u000A")")},
        RequestCase{"SurrogatePair",
                    [](TOpenAI &c, QString &e, int &n) {
                        return c.SendRequest(QStringLiteral("a\U0001F600"), e, n);
                    },
                    Body(R"("a\uD83D\uDE00")")},
        // The two backslashes stand in the text itself, each escaped in the body.
        RequestCase{"SpellCheckJoinsWithBackslashN",
                    [](TOpenAI &c, QString &e, int &n) {
                        return c.SpellCheck(QStringLiteral("Fix"), QStringLiteral("teh cat"), e, n);
                    },
                    Body(R"("Fix\\n\\nteh cat")")},
        RequestCase{"PictureBytesAsJpegDataAddress",
                    [](TOpenAI &c, QString &e, int &n) {
                        return c.SendImageRequest(QStringLiteral("Describe"),
                                                  QByteArray("\x89PNG\r\n", 6), e, n);
                    },
                    Body(R"("Describe")", R"("data:image/jpeg;base64,iVBORw0K")")},
        RequestCase{"WebAddressGoesOutUnchanged",
                    [](TOpenAI &c, QString &e, int &n) {
                        return c.SendRequest(QStringLiteral("Describe"),
                                             QStringLiteral("HTTPS://pics.example/a b"), e, n)
                               || c.SendRequest(QStringLiteral("Describe"),
                                                QStringLiteral("HTTPS://pics.example/a.png?x=1"), e,
                                                n);
                    },
                    Body(R"("Describe")", R"("HTTPS://pics.example/a.png?x=1")")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenAILibTest, ReadsUtf8AnswersInTheOrderOfTheChoices)
{
    TLocalServer server;
    server.Script = {{200, QStringLiteral(R"({"choices":[{"message":{"content":"Một con mèo"}},)"
                                          R"({"message":{"content":"second"}},)"
                                          R"({"message":{"content":"third \ud83d\ude00"}}]})")
                               .toUtf8()}};
    auto client = Client(server);
    client->SetAnswerNumber(3);
    QString error;
    int errCode = 0;
    ASSERT_TRUE(client->SendRequest(QStringLiteral("x"), error, errCode));
    ASSERT_EQ(client->AnswerCount(), 3);
    EXPECT_EQ(client->Answers(0), QStringLiteral("M\u1ed9t con m\u00e8o"));
    EXPECT_EQ(client->Answers(2), QStringLiteral("third \U0001F600"));
    EXPECT_EQ(client->Answers(3), QString());
    EXPECT_EQ(client->Answers(-1), QString());
    EXPECT_TRUE(server.Bodies.first().endsWith(R"("max_tokens":512,"n":3})"));
}

struct AnswerCase
{
    const char *name;
    int status;
    QByteArray body;
    bool success;
    int errCode;
    QString error; // empty: any non-empty text when the call fails
    int answers;
};

class OpenAIAnswers : public OpenAILibTest, public testing::WithParamInterface<AnswerCase>
{
};

TEST_P(OpenAIAnswers, ReportsSuccessErrorCodeAndText)
{
    const AnswerCase &c = GetParam();
    TLocalServer server;
    server.Script = {{c.status, c.body}};
    auto client = Client(server);
    QString error = QStringLiteral("stale");
    int errCode = -1;
    EXPECT_EQ(client->SendRequest(QStringLiteral("x"), error, errCode), c.success);
    EXPECT_EQ(errCode, c.errCode);
    if (c.success) {
        EXPECT_EQ(error, QString());
    } else if (!c.error.isEmpty()) {
        EXPECT_EQ(error, c.error);
    } else {
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(client->AnswerCount(), c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, OpenAIAnswers,
    testing::Values(AnswerCase{"RateLimitWithErrorObject", 429,
                               R"({"error":{"message":"Rate limit reached","type":"requests"}})",
                               false, 429, QStringLiteral("Rate limit reached"), 0},
                    AnswerCase{"RateLimitWithoutErrorObject", 429, R"({"detail":"slow down"})",
                               false, 429, QStringLiteral(R"({"detail":"slow down"})"), 0},
                    AnswerCase{"UnknownErrorNotJson", 520, "origin error", false, 520,
                               QStringLiteral("origin error"), 0},
                    AnswerCase{"EmptyBody", 200, "", true, 0, QString(), 0},
                    AnswerCase{"JsonArray", 200, "[1,2]", true, 0, QString(), 0},
                    AnswerCase{
                        "ChoiceWithoutMessage", 200,
                        R"({"choices":[{"message":{"content":"kept"}},{"text":"old style"}]})",
                        false, 0, QString(), 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenAILibTest, AServiceThatNeverAnswersFailsAfterTheTimeout)
{
    TLocalServer server;
    server.Script = {{200, "", "", /*silent*/ true}};
    auto client = Client(server);
    client->SetTransferTimeout(300);
    QString error;
    int errCode = -1;
    EXPECT_FALSE(client->SendRequest(QStringLiteral("x"), error, errCode));
    EXPECT_EQ(errCode, 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(OpenAILibTest, ARedirectToAnotherOriginIsNotFollowed)
{
    TLocalServer elsewhere;
    TLocalServer server;
    server.Script = {{307, "",
                      "Location: http://127.0.0.1:" + QByteArray::number(elsewhere.Port())
                          + "/v1/chat/completions\r\n"}};
    auto client = Client(server);
    QString error;
    int errCode = 0;
    EXPECT_FALSE(client->SendRequest(QStringLiteral("x"), error, errCode));
    EXPECT_EQ(elsewhere.Connections, 0);
    EXPECT_FALSE(error.contains(QLatin1String(kKey)));
}

TEST_F(OpenAILibTest, TheProgramsClientRefusesPlainHttpBeforeConnecting)
{
    TLocalServer server;
    for (const QString &address : {server.Address(), QStringLiteral("ftp://127.0.0.1"),
                                   QStringLiteral("https://"), QString()}) {
        TOpenAI client(nullptr, QLatin1String(kKey), address);
        QString error;
        int errCode = -1;
        EXPECT_FALSE(client.SendRequest(QStringLiteral("x"), error, errCode))
            << address.toStdString();
        EXPECT_EQ(errCode, 0);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(QLatin1String(kKey)));
    }
    EXPECT_EQ(server.Connections, 0);
}

namespace {

QStringList *sCapturedLog = nullptr;

void CaptureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (sCapturedLog) {
        sCapturedLog->append(message);
    }
}

} // namespace

TEST_F(OpenAILibTest, TheKeyStaysOutOfTheSettingsFileAndTheLog)
{
    QStringList log;
    sCapturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    {
        TLocalServer server;
        server.Script = {{401, R"({"error":{"message":"bad key"}})"}};
        auto client = Client(server);
        QString error;
        int errCode = 0;
        client->SendRequest(QStringLiteral("x"), error, errCode);
        EXPECT_FALSE(error.contains(QLatin1String(kKey)));
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    sCapturedLog = nullptr;
    for (const QString &line : std::as_const(log)) {
        EXPECT_FALSE(line.contains(QLatin1String(kKey))) << line.toStdString();
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TVB.config"));
    ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("TVB.config")), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    TAppConfig config;
    config.GeneralOptions().AIServiceAddress = QStringLiteral("https://ai.example");
    ASSERT_TRUE(config.SaveSettings(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("https://ai.example"));
    EXPECT_FALSE(text.contains(kKey));
}
