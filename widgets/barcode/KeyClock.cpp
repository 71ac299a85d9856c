/*
 * Reads key times from the installed function, or, while none is installed, from a monotonic timer
 * that starts at its first reading.
 */
#include "widgets/barcode/KeyClock.h"

#include <QElapsedTimer>

#include <utility>

namespace barcode {
namespace {

qint64 MonotonicNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

KeyClock& Installed()
{
    static KeyClock clock;
    return clock;
}

} // namespace

qint64 KeyTimeNs()
{
    // Checked on each call, so a newly installed clock counts from the next reading.
    const KeyClock& clock = Installed();
    return clock ? clock() : MonotonicNs();
}

void InstallKeyClock(KeyClock clock)
{
    Installed() = std::move(clock);
}

} // namespace barcode
