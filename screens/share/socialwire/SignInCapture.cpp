#include "screens/share/socialwire/SignInCapture.h"

#include <QUrlQuery>

namespace socialwire {

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme()
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

QString FacebookTokenFromAddress(const QUrl& address, const QUrl& relayOrigin, const QUrl& siteOrigin)
{
    if (!SameOrigin(address, relayOrigin) && !SameOrigin(address, siteOrigin))
        return QString();
    // The token comes in the query or as a fragment that starts with it;
    // both forms read alike.
    const QString name = QStringLiteral("access_token");
    const QUrlQuery query(address);
    if (query.hasQueryItem(name))
        return query.queryItemValue(name, QUrl::FullyDecoded);
    const QString fragment = address.fragment(QUrl::FullyEncoded);
    if (!fragment.startsWith(name + QLatin1Char('=')))
        return QString();
    return QUrlQuery(fragment).queryItemValue(name, QUrl::FullyDecoded);
}

QString TwitterVerifierFromAddress(const QUrl& address, const QString& requestToken)
{
    const QUrlQuery query(address);
    if (requestToken.isEmpty() || query.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded) != requestToken)
        return QString();
    return query.queryItemValue(QStringLiteral("oauth_verifier"), QUrl::FullyDecoded);
}

bool IsIntentCompletion(const QUrl& address, const QString& completionAddress)
{
    const QUrl completion(completionAddress);
    return completion.isValid() && !completion.isEmpty()
        && address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == completion.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace socialwire
