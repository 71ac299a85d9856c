#pragma once

#include <QtGlobal>

#include <mutex>

class QIODevice;

namespace stlimport {

// Byte ranges of an open device, read from several threads at once: a file
// is read at each range's offset through its handle, independently of the
// device's position; any other device in turns, seeking each time.
class FacetSource
{
public:
    explicit FacetSource(QIODevice& device);

    // Exactly bytes bytes from offset into out; false when the data ends
    // first or cannot be read.
    bool ReadAt(qint64 offset, char* out, qint64 bytes);

private:
    bool ReadFromHandle(qint64 offset, char* out, qint64 bytes) const;
    bool ReadInTurn(qint64 offset, char* out, qint64 bytes);

    QIODevice& device;
    int handle = -1;
    std::mutex turn;
};

} // namespace stlimport
