#include "screens/share/socialwire/OAuthSigner.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUuid>

#include <algorithm>

namespace socialwire {

SignedQuery SignCall(const OAuthCall& call)
{
    QueryItems items = call.ownParameters;
    items.append({QStringLiteral("oauth_consumer_key"), call.consumerKey});
    items.append({QStringLiteral("oauth_nonce"), call.nonce.isEmpty() ? QUuid::createUuid().toString() : call.nonce});
    items.append({QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")});
    items.append({QStringLiteral("oauth_timestamp"),
                  call.timestamp.isEmpty() ? QString::number(QDateTime::currentMSecsSinceEpoch() / 1000)
                                           : call.timestamp});
    items.append({QStringLiteral("oauth_version"), QStringLiteral("1.0")});
    // The standard sorts the encoded pairs, name first, then value.
    std::sort(items.begin(), items.end(), [](const QueryItem& a, const QueryItem& b) {
        const QByteArray nameA = PercentEncode(a.first);
        const QByteArray nameB = PercentEncode(b.first);
        if (nameA != nameB)
            return nameA < nameB;
        return PercentEncode(a.second) < PercentEncode(b.second);
    });

    SignedQuery signedQuery;
    const QByteArray query = EncodeQuery(items);
    signedQuery.baseString = call.method + '&' + PercentEncode(call.endpoint) + '&' + query.toPercentEncoding(
        QByteArray(), QByteArray("~"));
    const QByteArray key = PercentEncode(call.consumerSecret) + '&' + PercentEncode(call.tokenSecret);
    signedQuery.signature =
        QMessageAuthenticationCode::hash(signedQuery.baseString, key, QCryptographicHash::Sha1).toBase64();
    signedQuery.query = query + "&oauth_signature=" + signedQuery.signature.toPercentEncoding(QByteArray(), "~");
    return signedQuery;
}

QUrl SignedAddress(const OAuthCall& call)
{
    return WithQuery(call.endpoint, SignCall(call).query);
}

} // namespace socialwire
