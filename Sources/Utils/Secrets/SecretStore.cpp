/*
 * Joins the key file and the stored forms into one encode and one decode path. Encoding may create
 * the key file; decoding only reads it, since a newly made key could not open an existing value.
 * The short calls pass the default key file on to the WithKeyFile ones.
 */
#include "Sources/Utils/Secrets/SecretStore.h"

#include "Sources/Utils/Secrets/SecretStoreForm.h"
#include "Sources/Utils/Secrets/SecretStoreKey.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace SecretStore {

QString Encode(const QString& password, const QString& proxyUser)
{
    return EncodeWithKeyFile(password, proxyUser, SecretStoreKey::DefaultFile());
}

QString EncodeWithKeyFile(const QString& password, const QString& proxyUser, const QString& keyFile)
{
    // Tested before the key is asked for, so an empty value creates no key file.
    if (password.isEmpty())
        return QString();
    QString failure;
    const QByteArray key = SecretStoreKey::ReadOrCreate(keyFile, failure);
    // The same failure text serves both steps, so the log names whichever one failed.
    const QString stored = key.isEmpty() ? QString() : SecretStoreForm::Encode(password, key, failure, proxyUser);
    if (stored.isEmpty())
        LogHub::Log(QStringLiteral("Encoding password error: ") + failure, false);
    return stored;
}

QString Decode(const QString& stored, const QString& proxyUser, QString& failure, bool& legacyForm)
{
    return DecodeWithKeyFile(stored, proxyUser, SecretStoreKey::DefaultFile(), failure, legacyForm);
}

QString DecodeWithKeyFile(const QString& stored, const QString& proxyUser, const QString& keyFile,
                                  QString& failure, bool& legacyForm)
{
    // Set before anything is read, so it is filled in even when decoding fails. It is true for
    // "v2:" values too, though these still need the key file.
    legacyForm = !SecretStoreForm::IsCurrentForm(stored);
    if (!SecretStoreForm::IsKeyedForm(stored))
        return SecretStoreForm::DecodeLegacy(stored, proxyUser, failure);
    const QByteArray key = SecretStoreKey::Read(keyFile, failure);
    return key.isEmpty() ? QString() : SecretStoreForm::Decode(stored, key, failure, proxyUser);
}

bool IsKeyedForm(const QString& stored)
{
    return SecretStoreForm::IsKeyedForm(stored);
}

QString DefaultKeyFile()
{
    return SecretStoreKey::DefaultFile();
}

} // namespace SecretStore
