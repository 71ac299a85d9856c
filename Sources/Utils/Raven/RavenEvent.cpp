#include "Sources/Utils/Raven/RavenEvent.h"

#include <QAbstractSocket>
#include <QDateTime>
#include <QHostInfo>
#include <QUuid>

namespace vraven {

QString KnownLevelName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("debug");
    case 1: return QStringLiteral("info");
    case 2: return QStringLiteral("warning");
    case 3: return QStringLiteral("error");
    case 4: return QStringLiteral("fatal");
    default: return QString();
    }
}

QString UtcTimestamp()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString FirstExternalIpv4(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return QStringLiteral("0.0.0.0");
}

QJsonObject BuildEvent(const EventInput& input, const QList<QHostAddress>& addresses)
{
    QJsonObject event;
    event.insert(QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    event.insert(QStringLiteral("timestamp"), UtcTimestamp());
    event.insert(QStringLiteral("server_name"), QHostInfo::localHostName());

    QJsonObject user = input.userData;
    user.insert(QStringLiteral("ip_address"), FirstExternalIpv4(addresses));
    event.insert(QStringLiteral("user"), user);

    const QString levelName = KnownLevelName(input.level);
    event.insert(QStringLiteral("level"), levelName.isEmpty() ? QStringLiteral("error") : levelName);
    event.insert(QStringLiteral("culprit"), input.culprit);
    event.insert(QStringLiteral("message"), input.message);
    event.insert(QStringLiteral("logger"), QStringLiteral("Raven-Qt"));
    event.insert(QStringLiteral("platform"), QStringLiteral("C++/Qt"));

    QJsonObject tags = input.tags;
    for (auto it = input.globalTags.begin(); it != input.globalTags.end(); ++it)
        tags.insert(it.key(), it.value());
    if (!tags.isEmpty())
        event.insert(QStringLiteral("tags"), tags);
    if (!input.extra.isEmpty())
        event.insert(QStringLiteral("extra"), input.extra);
    return event;
}

} // namespace vraven
