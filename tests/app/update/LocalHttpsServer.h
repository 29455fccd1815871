#pragma once

#include "TestKeys.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslServer>
#include <QString>
#include <functional>

// An https server on 127.0.0.1 for transfer tests, answering from a table of routes. It runs
// on the test's own event loop, so a transfer that lets events run is served meanwhile.
class TLocalHttpsServer
{
public:
    struct TRoute
    {
        int Status = 200;
        QByteArray Body;
        bool SendLength = true;
        qint64 AnnouncedLength = -1; // when >= 0, announced in place of the body's size
        QByteArray Location;         // a redirect target
        bool Hold = false;           // sends the head and the body but keeps the line open
    };

    TLocalHttpsServer();
    ~TLocalHttpsServer();

    bool Listening() const { return fServer.isListening(); }
    // "https://127.0.0.1:<port><path>".
    QString Url(const QString &path) const;
    void SetRoute(const QString &path, const TRoute &route) { fRoutes.insert(path, route); }
    void SetFile(const QString &path, const QByteArray &body);
    // The certificate a client must trust.
    const QSslCertificate &Certificate() const { return fCertificate.Certificate; }
    // The request heads received, in order.
    const QList<QByteArray> &Requests() const { return fRequests; }

private:
    void Answer(QSslSocket *socket);

    TTestCertificate fCertificate;
    QSslServer fServer;
    QHash<QString, TRoute> fRoutes;
    QList<QByteArray> fRequests;
};
