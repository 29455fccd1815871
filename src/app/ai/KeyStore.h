#pragma once

#include <QString>
#include <memory>
#include <optional>

// Where the AI service's API key is kept: the desktop keyring, never the settings file. Tests
// give fakes. Calls are synchronous and may let events run while the keyring answers.
class IKeyStore
{
public:
    virtual ~IKeyStore() = default;
    // The stored key; no value when none is stored or the keyring cannot be reached.
    virtual std::optional<QString> ReadKey() = 0;
    // False when the keyring refused it or there is none; Error() then says why.
    virtual bool WriteKey(const QString &key) = 0;
    // True when the last call failed because there is no keyring service at all.
    virtual bool NoService() const = 0;
    virtual QString Error() const = 0;
};

// The desktop keyring through QtKeychain, under the program's service name.
std::unique_ptr<IKeyStore> MakeKeychainStore();

// The key for this run of the program: from the keyring, or only in memory when the keyring
// is missing (the key is then gone when the program ends). Owned by the caller of the AI
// command; outlives each dialog.
class TApiKeyHolder
{
public:
    explicit TApiKeyHolder(std::unique_ptr<IKeyStore> store);
    ~TApiKeyHolder();

    // The key to use: the one given this run, else the stored one; empty when none.
    QString Key();
    bool HasKey() { return !Key().isEmpty(); }
    // Keeps a new key (an empty one keeps the old). False when it could be kept only for this
    // run; SessionOnlyReason() then says why.
    bool SetKey(const QString &key);
    QString SessionOnlyReason() const { return fReason; }

private:
    std::unique_ptr<IKeyStore> fStore;
    QString fSessionKey;
    bool fRead = false;
    QString fReason;
};
