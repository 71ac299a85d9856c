#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"

#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

namespace {

// Smallest entry: four empty-or-short fields of 4 bytes and 22 floats.
constexpr std::int64_t kMinEntryBytes = 4 * 4 + 22 * 4;

} // namespace

bool DevicePairCalibration::WriteBinary(BiStream* stream) const
{
    if (!stream || !stream->WriteInt32(static_cast<std::int32_t>(mEntries.size())))
        return false;
    for (const Entry& entry : mEntries) {
        if (!entry.device.WriteBinary(*stream))
            return false;
        for (float v : entry.transform)
            if (!stream->WriteFloat(v))
                return false;
        for (float v : entry.correction)
            if (!stream->WriteFloat(v))
                return false;
    }
    return true;
}

bool DevicePairCalibration::ReadBinary(BiStream* stream)
{
    std::int32_t count = 0;
    if (!stream || !stream->ReadInt32(count))
        return false;
    const std::int64_t remaining = stream->RemainingBytes64();
    if (count < 0 || (remaining >= 0 && count * kMinEntryBytes > remaining))
        return false;
    mEntries.assign(static_cast<std::size_t>(count), Entry{});
    for (Entry& entry : mEntries) {
        if (!entry.device.ReadBinary(*stream))
            return false;
        LogHub::Log(QString::asprintf("Added calibration for device %s", entry.device.Identifier().c_str()), false);
        for (float& v : entry.transform)
            if (!stream->ReadFloat(v))
                return false;
        for (float& v : entry.correction)
            if (!stream->ReadFloat(v))
                return false;
    }
    return true;
}
