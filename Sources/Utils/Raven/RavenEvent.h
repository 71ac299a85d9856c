#pragma once

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>

// Building one error event: the pure part of the client, apart from the
// network so that every field can be checked on fixed input.
namespace vraven {

// What a caller gives for one event, with the client's state at the time.
struct EventInput
{
    int level = 3;
    QString culprit;
    QString message;
    QJsonObject extra;
    QJsonObject tags;
    QJsonObject globalTags; // replace per-event tags of the same key
    QJsonObject userData;   // merged into "user"
};

// "debug", "info", "warning", "error", "fatal" for 0..4; an empty text for
// any other level (the caller decides the fallback).
QString KnownLevelName(int level);

// The current UTC time as "yyyy-MM-ddThh:mm:ssZ".
QString UtcTimestamp();

// The first address that is IPv4 and not loopback, as text; "0.0.0.0" when
// there is none.
QString FirstExternalIpv4(const QList<QHostAddress>& addresses);

// The event object as the store API takes it. A level outside 0..4 becomes
// "error" (the caller writes the warning). "tags" and "extra" appear only
// when not empty; "user" always carries "ip_address" from the addresses.
QJsonObject BuildEvent(const EventInput& input, const QList<QHostAddress>& addresses);

} // namespace vraven
