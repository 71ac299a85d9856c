#include "Sources/Utils/Connectivity/RouteTables.h"

#include <QFile>
#include <QIODevice>
#include <QList>

namespace RouteTables {

namespace {

const unsigned kRouteUp = 0x0001;
const unsigned kRouteReject = 0x0200;
// Routing tables of real machines are far smaller.
const qint64 kMaxTableSize = 16 * 1024 * 1024;

bool Usable(const QByteArray& interfaceName, const QByteArray& flagsHex)
{
    bool converted = false;
    const unsigned flags = flagsHex.toUInt(&converted, 16);
    return converted && (flags & kRouteUp) && !(flags & kRouteReject) && interfaceName != "lo";
}

bool AllZeroHex(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c != '0')
            return false;
    }
    return true;
}

} // namespace

bool HasDefaultRouteV4(const QByteArray& table)
{
    const QList<QByteArray> lines = table.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        if (AllZeroHex(fields[1]) && AllZeroHex(fields[7]) && Usable(fields[0], fields[3]))
            return true;
    }
    return false;
}

bool HasDefaultRouteV6(const QByteArray& table)
{
    for (const QByteArray& line : table.split('\n')) {
        // Destination Length Source Length NextHop Metric RefCnt Use Flags Iface
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10)
            continue;
        if (AllZeroHex(fields[0]) && AllZeroHex(fields[1]) && Usable(fields[9], fields[8]))
            return true;
    }
    return false;
}

bool ReadTable(QIODevice& device, QByteArray& text)
{
    // Files under /proc report size 0 and so look finished before the first
    // read; pipes know no size at all. Only a read that returns nothing
    // marks the end.
    text.clear();
    char chunk[65536];
    while (text.size() <= kMaxTableSize) {
        const qint64 got = device.read(chunk, sizeof(chunk));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        text.append(chunk, int(got));
    }
    return text.size() <= kMaxTableSize;
}

bool ReadTable(const QString& path, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ReadTable(file, text) && file.error() == QFileDevice::NoError;
}

} // namespace RouteTables
