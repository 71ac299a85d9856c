// Timeline records as the recording file holds them: times and frame sets
// with their frame infos and bytes.
#include "recorder/RecTimeline.h"

#include "tests/Sources/Device/MemoryBiStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmoratest::MemoryBiStream stream(data, size);
    RecTimeline timeline;
    if (timeline.Read(stream)) {
        // Whatever was read must be writable again.
        velmoratest::MemoryBiStream out;
        if (!timeline.Write(out))
            __builtin_trap();
    }
    velmoratest::MemoryBiStream again(data, size);
    RecTimeline counted;
    if (counted.ReadFramesCount(again))
        counted.ReadTimes(again);
    return 0;
}
