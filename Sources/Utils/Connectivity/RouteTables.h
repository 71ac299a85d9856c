#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Whether the kernel has a way out to the internet: a usable default route
// (destination 0/0, up, not a reject route, not on the loopback interface)
// in its IPv4 and IPv6 routing tables, as /proc/net shows them. This is the
// system's own view; it sends nothing.
namespace RouteTables {

struct Files
{
    QString ipv4 = QStringLiteral("/proc/net/route");
    QString ipv6 = QStringLiteral("/proc/net/ipv6_route");
};

// The text of /proc/net/route (a header line, then tab-separated rows).
bool HasDefaultRouteV4(const QByteArray& table);
// The text of /proc/net/ipv6_route (space-separated rows, no header).
bool HasDefaultRouteV6(const QByteArray& table);

// The file's text; false when it cannot be read (or is implausibly large).
bool ReadTable(const QString& path, QByteArray& text);
// The same over an open device, read until a read returns nothing; the
// device's reported size is not trusted.
bool ReadTable(QIODevice& device, QByteArray& text);

} // namespace RouteTables
