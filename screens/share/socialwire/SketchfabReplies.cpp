#include "screens/share/socialwire/SketchfabReplies.h"

#include "screens/share/socialwire/SignInCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace socialwire {

namespace {

QJsonObject ObjectOf(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

OAuthTokenReply ReadOAuthTokenReply(const QByteArray& body)
{
    const QJsonObject object = ObjectOf(body);
    OAuthTokenReply reply;
    reply.accessToken = object.value(QStringLiteral("access_token")).toString();
    reply.tokenType = object.value(QStringLiteral("token_type")).toString();
    return reply;
}

ProcessingStatus ReadProcessingStatus(const QByteArray& body)
{
    const QJsonObject object = ObjectOf(body);
    ProcessingStatus status;
    status.status = object.value(QStringLiteral("processing")).toString();
    status.error = object.value(QStringLiteral("error")).toString();
    return status;
}

bool IsRedirectAddress(const QUrl& address, const QUrl& redirect)
{
    return SameOrigin(address, redirect) && address.path() == redirect.path();
}

QString AuthorizationCodeFromAddress(const QUrl& address, const QUrl& redirect, const QString& state)
{
    if (state.isEmpty() || !IsRedirectAddress(address, redirect))
        return QString();
    const QUrlQuery query(address);
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state)
        return QString();
    return query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
}

QString ReadTokenFileText(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("apiToken"))
            return reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    }
    return QString();
}

QByteArray WriteTokenFileText(const QString& storedToken)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeTextElement(QStringLiteral("apiToken"), storedToken);
    writer.writeEndDocument();
    return bytes;
}

} // namespace socialwire
