#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// The public half of the release key and the check of a detached Ed25519 signature against
// it. A copy shares the key. Verification runs in the process (libcrypto); nothing external
// is started.
class TUpdateSignature
{
public:
    // The length of a raw Ed25519 signature.
    static constexpr int kSignatureSize = 64;

    TUpdateSignature();

    // Reads a PEM public key ("BEGIN PUBLIC KEY", Ed25519); false when the file is missing,
    // unreadable or holds no Ed25519 key. A failed load leaves no key.
    bool LoadKeyFile(const QString &fileName);
    bool LoadKeyPem(const QByteArray &pem);
    bool HasKey() const { return fKey != nullptr; }

    // True when `signature` (64 raw bytes) signs `data` with this key; false without a key.
    bool Verify(const QByteArray &data, const QByteArray &signature) const;
    // The same for the whole contents of a file; false when it cannot be read.
    bool VerifyFile(const QString &fileName, const QByteArray &signature) const;

private:
    std::shared_ptr<void> fKey; // an EVP_PKEY
};

// The shipped release key: "keys/update-ed25519.pem" in the program folder.
QString ReleaseKeyFile(const QString &programFolder);
