// The device-pair block of shot files; whatever reads writes back to the
// same devices.
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "tests/Sources/Device/MemoryBiStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmoratest::MemoryBiStream in(data, size);
    DevicePairCalibration list;
    if (!list.ReadBinary(&in))
        return 0;
    velmoratest::MemoryBiStream out;
    if (!list.WriteBinary(&out))
        std::abort();
    velmoratest::MemoryBiStream again(out.Bytes().data(), out.Bytes().size());
    DevicePairCalibration reread;
    if (!reread.ReadBinary(&again) || reread.DeviceCount() != list.DeviceCount())
        std::abort();
    return 0;
}
