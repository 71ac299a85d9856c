#pragma once

#include "Sources/Utils/Network/Command/Packets/ClientDeviceList.h"

#include <cstdint>
#include <memory>

class RecVideo;
class RecVideoFile;

// The last video-settings record of the server, field by field; every
// scalar is -1 (Timer -1.0) while unread.
struct PendingVideoSettings
{
    std::int32_t captureColor = -1;
    std::int32_t captureDepth = -1;
    std::int32_t maxNumShots = -1;
    std::int32_t colorResolution = -1;
    float timer = -1.0f;
    std::int32_t isTimer = -1;
    std::int32_t dampingSensors = -1;
    BiVector<std::int32_t> serialLengths;
    BiVector<BiString> serials{0, 10};
};

// A client station's own devices as the server sees them: the announced
// list, each device's latest frame parts with their frame infos and its
// stage in the frame exchange, the recording it sends on request and the
// video settings last received. Lookups take the first record whose serial
// matches byte for byte; every getter answers its default without a list or
// a match. No lock of its own (the client's threads share it as their Part
// tells).
class NetDeviceTable
{
public:
    struct AnnouncedDevices
    {
        std::int32_t count = 0;
        BiVector<BiString> serials;
        BiVector<std::int32_t> kinds;
    };

    NetDeviceTable();
    ~NetDeviceTable();
    NetDeviceTable(const NetDeviceTable&) = delete;
    NetDeviceTable& operator=(const NetDeviceTable&) = delete;

    void SetDevices(std::int32_t count, const BiVector<BiString>& serials, const BiVector<std::int32_t>& kinds);
    // No list, nothing announced: the table of a client that lost its
    // server.
    void Clear();
    const ClientDeviceList* Devices() const { return m_devices.get(); }
    const AnnouncedDevices* Announced() const { return m_announced.get(); }

    // Copy the info and the bytes in; false (old part kept) without the
    // device or for zero bytes.
    bool SetColorPart(const RecFrameInfo& info, const void* bytes, std::int64_t count, const BiString& serial);
    bool SetDepthPart(const RecFrameInfo& info, const void* bytes, std::int64_t count, const BiString& serial);
    bool SetIRPart(const RecFrameInfo& info, const void* bytes, std::int64_t count, const BiString& serial);
    bool SetPointCloudPart(const RecFrameInfo& info, const void* bytes, std::int64_t count, const BiString& serial);

    const std::uint8_t* GetColorData(const BiString& serial) const;
    const std::uint8_t* GetDepthData(const BiString& serial) const;
    const std::uint8_t* GetIRData(const BiString& serial) const;
    const std::uint8_t* GetPointCloudData(const BiString& serial) const;
    // A Canon camera's stored length; otherwise row bytes x height of the
    // stream's frame info, whatever was stored.
    std::int64_t GetColorSize(const BiString& serial) const;
    std::int64_t GetDepthSize(const BiString& serial) const;
    std::int64_t GetIRSize(const BiString& serial) const;
    std::int64_t GetPointCloudSize(const BiString& serial) const;
    const RecFrameInfo* GetColorInfo(const BiString& serial) const;
    const RecFrameInfo* GetDepthInfo(const BiString& serial) const;
    const RecFrameInfo* GetIRInfo(const BiString& serial) const;
    const RecFrameInfo* GetPointCloudInfo(const BiString& serial) const;
    std::int32_t GetKind(const BiString& serial) const;
    std::int32_t GetState(const BiString& serial) const;
    void SetState(const BiString& serial, std::int32_t value);

    void SetRecVideo(RecVideo* video) { m_recVideo = video; }
    RecVideo* GetRecVideo() const { return m_recVideo; }
    void SetVideoShotSource(RecVideoFile* source) { m_videoShotSource = source; }
    RecVideoFile* GetVideoShotSource() const { return m_videoShotSource; }

    PendingVideoSettings& PendingSettings() { return m_pending; }
    void ResetPendingVideoSettings();

private:
    ServerDeviceRecord* Find(const BiString& serial) const;
    bool SetPart(PartBuffer ServerDeviceRecord::*buffer, RecFrameInfo ServerDeviceRecord::*info,
                 const RecFrameInfo& source, const void* bytes, std::int64_t count, const BiString& serial);
    const std::uint8_t* Data(PartBuffer ServerDeviceRecord::*buffer, const BiString& serial) const;
    std::int64_t Size(PartBuffer ServerDeviceRecord::*buffer, RecFrameInfo ServerDeviceRecord::*info,
                      const BiString& serial) const;
    const RecFrameInfo* Info(RecFrameInfo ServerDeviceRecord::*info, const BiString& serial) const;

    std::unique_ptr<ClientDeviceList> m_devices;
    std::unique_ptr<AnnouncedDevices> m_announced;
    RecVideo* m_recVideo = nullptr;
    RecVideoFile* m_videoShotSource = nullptr;
    PendingVideoSettings m_pending;
};
