/*
 * Reads exact byte ranges of a device for several threads. The constructor picks the route once:
 * with a file handle ReadAt uses positioned reads, which need no lock; without one it holds a
 * mutex over seek and read, because both work on the device's single position.
 */
#include "Sources/Mesh/Import/Loaders/FacetSource.h"

#include <QFileDevice>
#include <QIODevice>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace stlimport {

FacetSource::FacetSource(QIODevice& source) : device(source)
{
#if defined(Q_OS_UNIX)
    // The handle is fetched once, so the file must already be open here; at -1 ReadAt stays on the
    // locked route.
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        handle = file->handle();
#endif
}

bool FacetSource::ReadAt(qint64 offset, char* out, qint64 bytes)
{
    if (offset < 0 || bytes < 0)
        return false;
    return handle >= 0 ? ReadFromHandle(offset, out, bytes) : ReadInTurn(offset, out, bytes);
}

bool FacetSource::ReadFromHandle(qint64 offset, char* out, qint64 bytes) const
{
#if defined(Q_OS_UNIX)
    qint64 got = 0;
    // pread may deliver less than asked: if 60 of 100 bytes arrive, the next call asks for 40 at
    // offset + 60.
    while (got < bytes) {
        const ssize_t part =
            ::pread(handle, out + got, static_cast<size_t>(bytes - got), static_cast<off_t>(offset + got));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            return false;
        got += part;
    }
    return true;
#else
    (void)offset;
    (void)out;
    (void)bytes;
    return false;
#endif
}

bool FacetSource::ReadInTurn(qint64 offset, char* out, qint64 bytes)
{
    const std::lock_guard<std::mutex> lock(turn);
    if (!device.seek(offset))
        return false;
    qint64 got = 0;
    while (got < bytes) {
        const qint64 part = device.read(out + got, bytes - got);
        if (part <= 0)
            return false;
        got += part;
    }
    return true;
}

} // namespace stlimport
