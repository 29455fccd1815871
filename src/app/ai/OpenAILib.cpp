#include "app/ai/OpenAILib.h"

#include "settings/RVALocalize.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>

namespace {

void AppendJsonString(QByteArray &out, const QString &text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u > 0x7f) {
            // UTF-16 units: a character beyond the BMP becomes its two surrogates.
            out += "\\u";
            out += kHex[(u >> 12) & 0xf];
            out += kHex[(u >> 8) & 0xf];
            out += kHex[(u >> 4) & 0xf];
            out += kHex[u & 0xf];
        } else {
            out += char(u);
        }
    }
    out += '"';
}

} // namespace

TOpenAI::TOpenAI(QObject *parent, const QString &key, const QString &serviceAddress,
                 bool allowLocalHttp)
    : QObject(parent)
    , fApiKey(key)
    , fServiceAddress(serviceAddress.trimmed())
    , fAllowLocalHttp(allowLocalHttp)
    , fNetwork(new QNetworkAccessManager(this))
{}

TOpenAI::~TOpenAI() = default;

QString TOpenAI::Answers(int index) const
{
    return index >= 0 && index < answerList.size() ? answerList.at(index) : QString();
}

bool TOpenAI::IsWebAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^https?:\/\/[\w\-]+(\.[\w\-]+)+([\/?#]\S*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

QByteArray TOpenAI::RequestBody(const QString &model, const QString &text, const QString &imageUrl,
                                int maxTokens, int answerNumber)
{
    QByteArray body;
    body += "{\"model\":";
    AppendJsonString(body, model);
    body += ",\"messages\":[{\"role\":\"user\",\"content\":[{\"type\":\"text\",\"text\":";
    AppendJsonString(body, text);
    body += '}';
    if (!imageUrl.isEmpty()) {
        body += ",{\"type\":\"image_url\",\"image_url\":{\"url\":";
        AppendJsonString(body, imageUrl);
        body += "}}";
    }
    body += "]}],\"max_tokens\":";
    body += QByteArray::number(maxTokens);
    body += ",\"n\":";
    body += QByteArray::number(answerNumber);
    body += '}';
    return body;
}

bool TOpenAI::SendRequest(const QString &request, QString &error, int &errCode)
{
    return Post(request, QString(), error, errCode);
}

bool TOpenAI::SendRequest(const QString &request, const QString &pathToImage, QString &error,
                          int &errCode)
{
    if (IsWebAddress(pathToImage)) {
        return Post(request, pathToImage, error, errCode);
    }
    QFile file(pathToImage);
    if (!file.open(QIODevice::ReadOnly)) {
        answerList.clear();
        errCode = 0;
        error = file.errorString();
        return false;
    }
    return SendImageRequest(request, file.readAll(), error, errCode);
}

bool TOpenAI::SendImageRequest(const QString &request, const QByteArray &imageBytes, QString &error,
                               int &errCode)
{
    // The service reads the picture's own format whatever the media type says.
    const QString url
        = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(imageBytes.toBase64());
    return Post(request, url, error, errCode);
}

bool TOpenAI::SpellCheck(const QString &request, const QString &spellCheckText, QString &error,
                         int &errCode)
{
    // Backslash and n written out, not line breaks: what the service has always been sent.
    return Post(request + QStringLiteral("\\n\\n") + spellCheckText, QString(), error, errCode);
}

bool TOpenAI::Post(const QString &text, const QString &imageUrl, QString &error, int &errCode)
{
    error.clear();
    errCode = 0;
    answerList.clear();

    const QString scheme = fServiceAddress.scheme().toLower();
    const bool localHttp = fAllowLocalHttp && scheme == QLatin1String("http")
                           && fServiceAddress.host() == QLatin1String("127.0.0.1");
    if (!fServiceAddress.isValid() || fServiceAddress.host().isEmpty()
        || (scheme != QLatin1String("https") && !localHttp)) {
        error = GetLocalizedText(QStringLiteral("tvam_ai_HttpsOnly"),
                                 QStringLiteral("The AI service address must begin with https:// "
                                                "and name a host."));
        return false;
    }
    QUrl url = fServiceAddress;
    url.setPath(QStringLiteral("/v1/chat/completions"));
    url.setQuery(QString());
    url.setFragment(QString());

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + fApiKey.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(fTimeoutMs);
    if (scheme == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        request.setSslConfiguration(ssl);
    }

    const QByteArray body = RequestBody(fModel, text, imageUrl, fMaxTokens, fAnswerNumber);
    if (fOnBusy) {
        fOnBusy(true);
    }
    QNetworkReply *reply = fNetwork->post(request, body);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        loop.exec();
    }
    if (fOnBusy) {
        fOnBusy(false);
    }
    const QByteArray answer = reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString networkText = reply->errorString();
    reply->deleteLater();

    const int code = status.isValid() ? status.toInt() : 0;
    if (code != 0 && (code < 200 || code > 299)) {
        errCode = code;
        const QJsonDocument document = QJsonDocument::fromJson(answer);
        const QJsonValue message = document.object()
                                       .value(QLatin1String("error"))
                                       .toObject()
                                       .value(QLatin1String("message"));
        error = message.isString() ? message.toString() : QString::fromUtf8(answer);
        return false;
    }
    if (code == 0 || networkError != QNetworkReply::NoError) {
        error = networkText;
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    const QJsonValue choices = document.object().value(QLatin1String("choices"));
    if (!choices.isArray()) {
        return true;
    }
    for (const QJsonValue &choice : choices.toArray()) {
        const QJsonValue content = choice.toObject()
                                       .value(QLatin1String("message"))
                                       .toObject()
                                       .value(QLatin1String("content"));
        if (!content.isString()) {
            error = GetLocalizedText(QStringLiteral("tvam_ai_BadAnswer"),
                                     QStringLiteral("The AI service sent an answer without a "
                                                    "message."));
            return false;
        }
        answerList << content.toString();
    }
    return true;
}
