// Frame-info and device-info records from arbitrary bytes: a read fails or
// succeeds, never crashes, and what was read writes and reads back.
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrameInfo.h"
#include "tests/Sources/Device/MemoryBiStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        velmoratest::MemoryBiStream stream(data, size);
        RecFrameInfo info;
        if (info.Read(stream)) {
            velmoratest::MemoryBiStream out;
            RecFrameInfo again;
            if (!info.Write(out))
                __builtin_trap();
            velmoratest::MemoryBiStream back(out.Bytes().data(), out.Bytes().size());
            if (!again.Read(back) || again.Attributes().size() != info.Attributes().size())
                __builtin_trap();
        }
    }
    {
        velmoratest::MemoryBiStream stream(data, size);
        RecDeviceInfo info;
        info.ReadBinary(stream);
        velmoratest::MemoryBiStream shortStream(data, size);
        info.ReadBinaryShort(shortStream);
    }
    return 0;
}
