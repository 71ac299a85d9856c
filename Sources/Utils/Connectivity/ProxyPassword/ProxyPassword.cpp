#include "Sources/Utils/Connectivity/ProxyPassword/ProxyPassword.h"

#include "Sources/Utils/Connectivity/ProxyPassword/ProxyPasswordForm.h"
#include "Sources/Utils/Connectivity/ProxyPassword/ProxyPasswordKey.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace Proxy {

QString EncodePassword(const QString& password, const QString& proxyUser)
{
    return EncodePasswordWithKeyFile(password, proxyUser, ProxyPasswordKey::DefaultFile());
}

QString EncodePasswordWithKeyFile(const QString& password, const QString& proxyUser, const QString& keyFile)
{
    if (password.isEmpty())
        return QString();
    QString failure;
    const QByteArray key = ProxyPasswordKey::ReadOrCreate(keyFile, failure);
    const QString stored = key.isEmpty() ? QString() : ProxyPasswordForm::Encode(password, key, failure, proxyUser);
    if (stored.isEmpty())
        LogHub::Log(QStringLiteral("Encoding password error: ") + failure, false);
    return stored;
}

QString DecodePassword(const QString& stored, const QString& proxyUser, QString& failure, bool& legacyForm)
{
    return DecodePasswordWithKeyFile(stored, proxyUser, ProxyPasswordKey::DefaultFile(), failure, legacyForm);
}

QString DecodePasswordWithKeyFile(const QString& stored, const QString& proxyUser, const QString& keyFile,
                                  QString& failure, bool& legacyForm)
{
    legacyForm = !ProxyPasswordForm::IsCurrentForm(stored);
    if (!ProxyPasswordForm::IsKeyedForm(stored))
        return ProxyPasswordForm::DecodeLegacy(stored, proxyUser, failure);
    const QByteArray key = ProxyPasswordKey::Read(keyFile, failure);
    return key.isEmpty() ? QString() : ProxyPasswordForm::Decode(stored, key, failure, proxyUser);
}

} // namespace Proxy
