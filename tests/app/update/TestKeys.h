#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <memory>

// Keys made at test time: an Ed25519 signing pair standing for a release key, and a
// self-signed TLS certificate for 127.0.0.1 that a test trusts as its own authority.
class TTestSigningKey
{
public:
    TTestSigningKey();
    QByteArray PublicPem() const;
    // The raw 64-byte signature of `data`.
    QByteArray Sign(const QByteArray &data) const;

private:
    std::shared_ptr<void> fKey;
};

struct TTestCertificate
{
    QSslCertificate Certificate;
    QSslKey Key;
};

// A certificate for the address 127.0.0.1, valid for a day.
TTestCertificate MakeLocalCertificate();
