#include "app/ai/KeyStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

constexpr char kService[] = "tvb";
constexpr char kKeyName[] = "ai-service-api-key";

class TKeychainStore : public IKeyStore
{
public:
    std::optional<QString> ReadKey() override
    {
        QKeychain::ReadPasswordJob job{QString::fromLatin1(kService)};
        job.setAutoDelete(false);
        job.setKey(QLatin1String(kKeyName));
        Run(job);
        if (job.error() != QKeychain::NoError) {
            return std::nullopt;
        }
        return job.textData();
    }

    bool WriteKey(const QString &key) override
    {
        QKeychain::WritePasswordJob job{QString::fromLatin1(kService)};
        job.setAutoDelete(false);
        job.setKey(QLatin1String(kKeyName));
        job.setTextData(key);
        Run(job);
        return job.error() == QKeychain::NoError;
    }

    bool NoService() const override { return fNoService; }
    QString Error() const override { return fError; }

private:
    void Run(QKeychain::Job &job)
    {
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        fNoService = job.error() == QKeychain::NoBackendAvailable
                     || job.error() == QKeychain::NotImplemented;
        // The job's text names the service and the entry, never the secret.
        fError = job.error() == QKeychain::NoError ? QString() : job.errorString();
    }

    bool fNoService = false;
    QString fError;
};

} // namespace

std::unique_ptr<IKeyStore> MakeKeychainStore()
{
    return std::make_unique<TKeychainStore>();
}

TApiKeyHolder::TApiKeyHolder(std::unique_ptr<IKeyStore> store)
    : fStore(std::move(store))
{}

TApiKeyHolder::~TApiKeyHolder() = default;

QString TApiKeyHolder::Key()
{
    if (fSessionKey.isEmpty() && !fRead && fStore) {
        fRead = true;
        fSessionKey = fStore->ReadKey().value_or(QString());
    }
    return fSessionKey;
}

bool TApiKeyHolder::SetKey(const QString &key)
{
    if (key.isEmpty()) {
        return true;
    }
    fSessionKey = key;
    fRead = true;
    fReason.clear();
    if (fStore && fStore->WriteKey(key)) {
        return true;
    }
    fReason = fStore ? fStore->Error() : QString();
    return false;
}
