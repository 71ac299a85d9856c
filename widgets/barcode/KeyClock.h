#pragma once

#include <QtGlobal>

#include <functional>

// The clock the bar-code scanner measures the gaps between keys on: the
// monotonic clock, until a test installs its own so that a pace of keys is
// exactly the one it names, however loaded the machine is. GUI thread.
namespace barcode {

// Nanoseconds that only ever grow.
using KeyClock = std::function<qint64()>;

qint64 KeyTimeNs();
// An empty clock puts the monotonic clock back.
void InstallKeyClock(KeyClock clock);

} // namespace barcode
