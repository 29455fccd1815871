/*
 * Answers https requests on a free local port from a table of routes. Each connection gathers
 * bytes until the request head is complete, records it and gets one answer built from the matching
 * route. All of it runs in Qt signal handlers, so the thread that created the server must let
 * events run.
 */
#include "LocalHttpsServer.h"

#include <QSslConfiguration>
#include <QSslSocket>

TLocalHttpsServer::TLocalHttpsServer()
    : fCertificate(MakeLocalCertificate())
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(fCertificate.Certificate);
    configuration.setPrivateKey(fCertificate.Key);
    // The server asks clients for no certificate; how the client checks the server is not
    // affected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    fServer.setSslConfiguration(configuration);
    QObject::connect(&fServer, &QTcpServer::pendingConnectionAvailable, &fServer, [this] {
        while (QTcpSocket *next = fServer.nextPendingConnection()) {
            auto *socket = qobject_cast<QSslSocket *>(next);
            // Kept per connection, as a head may arrive in several pieces, and freed along with
            // its socket.
            auto *buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                if (buffer->contains("\r\n\r\n")) {
                    // Must precede Answer, which reads the last recorded head.
                    fRequests.append(*buffer);
                    Answer(socket);
                }
            });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system pick a free one.
    fServer.listen(QHostAddress::LocalHost, 0);
}

TLocalHttpsServer::~TLocalHttpsServer() = default;

QString TLocalHttpsServer::Url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(fServer.serverPort()).arg(path);
}

void TLocalHttpsServer::SetFile(const QString &path, const QByteArray &body)
{
    TRoute route;
    route.Body = body;
    SetRoute(path, route);
}

void TLocalHttpsServer::Answer(QSslSocket *socket)
{
    const QByteArray head = fRequests.last();
    const QByteArray path = head.split(' ').value(1);
    // An unknown path gets a 404 with a short body.
    const TRoute route = fRoutes.value(QString::fromLatin1(path), TRoute{404, "not here"});
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(route.Status) + " X\r\n";
    if (route.SendLength) {
        const qint64 length
            = route.AnnouncedLength >= 0 ? route.AnnouncedLength : route.Body.size();
        answer += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    if (!route.Location.isEmpty()) {
        answer += "Location: " + route.Location + "\r\n";
    }
    answer += "Connection: close\r\n\r\n" + route.Body;
    socket->write(answer);
    if (!route.Hold) {
        // Closes only after the pending bytes are written.
        socket->disconnectFromHost();
    }
}
