#include "app/update/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

void FreeKey(void *key)
{
    EVP_PKEY_free(static_cast<EVP_PKEY *>(key));
}

} // namespace

TUpdateSignature::TUpdateSignature() = default;

bool TUpdateSignature::LoadKeyFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fKey.reset();
        return false;
    }
    return LoadKeyPem(file.read(64 * 1024));
}

bool TUpdateSignature::LoadKeyPem(const QByteArray &pem)
{
    fKey.reset();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio) {
        return false;
    }
    EVP_PKEY *key = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    if (!key) {
        return false;
    }
    std::shared_ptr<void> owner(key, &FreeKey);
    if (EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        return false;
    }
    fKey = std::move(owner);
    return true;
}

bool TUpdateSignature::Verify(const QByteArray &data, const QByteArray &signature) const
{
    if (!fKey || signature.size() != kSignatureSize) {
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    if (!context
        || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr,
                                static_cast<EVP_PKEY *>(fKey.get()))
               != 1) {
        return false;
    }
    // Ed25519 signs the whole message at once: there is no streaming form.
    return EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char *>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()),
                            static_cast<size_t>(data.size()))
           == 1;
}

bool TUpdateSignature::VerifyFile(const QString &fileName, const QByteArray &signature) const
{
    if (!fKey) {
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    if (size == 0) {
        return Verify(QByteArray(), signature);
    }
    // Mapped rather than read, so a large package costs no copy in memory.
    uchar *bytes = file.map(0, size);
    if (!bytes) {
        return Verify(file.readAll(), signature);
    }
    const bool good = Verify(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes),
                                                     static_cast<qsizetype>(size)),
                             signature);
    file.unmap(bytes);
    return good;
}

QString ReleaseKeyFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("keys/update-ed25519.pem"));
}
