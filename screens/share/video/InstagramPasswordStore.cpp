#include "screens/share/video/InstagramPasswordStore.h"

#include "Sources/Utils/Hashing/SymmetricCipher.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/Secrets/SecretStore.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

namespace instapassword {

QString Context()
{
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    return user ? GetAliasOrFirst(*user) : QString();
}

QString LegacyKeyText()
{
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    return store->FindNode(QStringLiteral("VexaSettings/Social/InstagramPasswordKey")).GetString().trimmed();
}

QString Read(const QString& stored, bool& rewrite)
{
    rewrite = false;
    const QString context = Context();
    if (context.isEmpty() || stored.isEmpty())
        return QString();
    QString failure;
    if (SecretStore::IsKeyedForm(stored)) {
        bool legacy = false;
        const QString password = SecretStore::Decode(stored, context, failure, legacy);
        if (!failure.isEmpty()) {
            LogHub::Log(QStringLiteral("Decoding instagram password error: ") + failure, false);
            return QString();
        }
        rewrite = legacy;
        return password;
    }
    const QString keyText = LegacyKeyText();
    if (keyText.isEmpty()) {
        LogHub::Log(QStringLiteral("Decoding instagram password error: no key for the stored form"), false);
        return QString();
    }
    const QString password = SymmetricCipher::DecryptText(stored, context, keyText, failure);
    if (!failure.isEmpty()) {
        LogHub::Log(QStringLiteral("Decoding instagram password error: ") + failure, false);
        return QString();
    }
    rewrite = true;
    return password;
}

QString Write(const QString& password)
{
    const QString context = Context();
    if (context.isEmpty() || password.isEmpty())
        return QString();
    return SecretStore::Encode(password, context);
}

} // namespace instapassword
