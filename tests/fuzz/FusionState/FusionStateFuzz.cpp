// The fusion tracker's state stream from arbitrary bytes: refused or read,
// never a crash or an allocation beyond the bytes given; a stream that reads
// writes back the same bytes.
#include "Sources/Mesh/FusionImp/FusionStateStream.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    fusionstate::State state;
    if (fusionstate::ReadState(&buffer, state, std::uint64_t(1) << 26) != fusionstate::kRead)
        return 0;
    QByteArray again;
    QBuffer out(&again);
    out.open(QIODevice::WriteOnly);
    if (!fusionstate::WriteState(&out, state) || again != input.left(again.size()))
        std::abort();
    return 0;
}
