#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Preset;
class QIODevice;

// The fusion's voxel volume as a scan session stores it. Until the depth
// fusion engine holds the volume on the graphics device, the volume keeps its
// serialized bytes: a little-endian uint64 byte count, then the bytes.
class FusionVolume
{
public:
    enum ReadResult { kRead = 0, kTooLarge = 1, kWrongSize = 2 };
    // The largest volume the engine allocates.
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 31;

    explicit FusionVolume(std::shared_ptr<const Preset> preset) : m_preset(std::move(preset)) {}

    const std::shared_ptr<const Preset>& GetPreset() const { return m_preset; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    void SetBytes(std::vector<uint8_t> bytes) { m_bytes = std::move(bytes); }

    // kTooLarge when the stored size is beyond what can be allocated,
    // kWrongSize when the device holds fewer bytes than announced. The volume
    // changes only on kRead.
    int Read(QIODevice* device);
    bool Write(QIODevice* device) const;

private:
    std::shared_ptr<const Preset> m_preset;
    std::vector<uint8_t> m_bytes;
};
