#include "screens/share/socialwire/TwitterReplies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace socialwire {

TokenReply ReadTokenReply(const QByteArray& body)
{
    const QUrlQuery query(QString::fromUtf8(body.trimmed()));
    TokenReply reply;
    reply.token = query.queryItemValue(QStringLiteral("oauth_token"), QUrl::FullyDecoded);
    reply.secret = query.queryItemValue(QStringLiteral("oauth_token_secret"), QUrl::FullyDecoded);
    return reply;
}

QString ReadJsonString(const QByteArray& body, const QString& name)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object().value(name).toString() : QString();
}

} // namespace socialwire
