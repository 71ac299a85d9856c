#include "imageprocessing/vimagecodecs/CodecStreams.h"

#include <algorithm>
#include <limits>

namespace vimage {

namespace {
// One call moves at most this much, so counts beyond int32 never reach a
// stream that keeps int sizes inside.
constexpr int64_t kMaxTransfer = 1 << 30;
} // namespace

bool ReadExactly(vstreams::IStream& stream, void* buffer, int64_t count)
{
    char* target = static_cast<char*>(buffer);
    while (count > 0) {
        const int64_t got = stream.Read(target, std::min(count, kMaxTransfer));
        if (got <= 0)
            return false;
        target += got;
        count -= got;
    }
    return count == 0;
}

bool WriteExactly(vstreams::IStream& stream, const void* buffer, int64_t count)
{
    const char* source = static_cast<const char*>(buffer);
    while (count > 0) {
        const int64_t put = stream.Write(source, std::min(count, kMaxTransfer));
        if (put <= 0)
            return false;
        source += put;
        count -= put;
    }
    return count == 0;
}

int64_t BytesLeft(vstreams::IStream& stream)
{
    const int64_t size = stream.Size();
    const int64_t position = stream.Position();
    if (size < 0 || position < 0 || position > size)
        return 0;
    return size - position;
}

} // namespace vimage
