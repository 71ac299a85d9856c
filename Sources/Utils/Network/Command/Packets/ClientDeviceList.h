#pragma once

#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/BiVector/BiVector.h"

#include <cstdint>
#include <memory>
#include <vector>

// The latest bytes of one frame part. Shared, so a network device that was
// handed a part keeps it alive after the table resizes or drops its record.
using PartBuffer = std::shared_ptr<std::vector<std::uint8_t>>;

// One device a client station offers: serial, kind, the latest bytes of
// each frame part and the frame infos that describe them.
class ServerDeviceRecord
{
public:
    ServerDeviceRecord(const BiString& serial, std::int32_t kind);
    ~ServerDeviceRecord();
    ServerDeviceRecord(const ServerDeviceRecord&) = delete;
    ServerDeviceRecord& operator=(const ServerDeviceRecord&) = delete;

    // A frame info as the frame-info reader expects it before the record
    // arrives: width and height 0, pixel type and stream kind -1, every
    // attribute -1.
    static void InitUnread(RecFrameInfo& info);

    BiString serial;
    std::int32_t kind = -1;
    PartBuffer colour = std::make_shared<std::vector<std::uint8_t>>();
    PartBuffer depth = std::make_shared<std::vector<std::uint8_t>>();
    PartBuffer infrared = std::make_shared<std::vector<std::uint8_t>>();
    PartBuffer pointCloud = std::make_shared<std::vector<std::uint8_t>>();
    PartBuffer uv = std::make_shared<std::vector<std::uint8_t>>();
    RecFrameInfo colourInfo;
    RecFrameInfo depthInfo;
    RecFrameInfo infraredInfo;
    RecFrameInfo pointCloudInfo;
    bool isNew = true;
    std::int32_t partKind = 0;
    std::int32_t stage = 0;
};

// The devices one client station reported, in report order; owns them.
// No lock of its own: its owner guards it.
class ClientDeviceList
{
public:
    ClientDeviceList(std::int32_t count, const BiVector<BiString>& serials, const BiVector<std::int32_t>& kinds);
    ~ClientDeviceList();
    ClientDeviceList(const ClientDeviceList&) = delete;
    ClientDeviceList& operator=(const ClientDeviceList&) = delete;

    void Add(const BiString& serial, std::int32_t kind);
    // Every record of that serial (two empty serials are equal).
    void RemoveBySerial(const BiString& serial);
    void RemoveAt(std::int32_t index);
    // Empty, capacity and growth step back to 10.
    void Clear();

    std::int32_t Count() const { return m_records.Count(); }
    ServerDeviceRecord* At(std::int32_t index) const { return m_records[index]; }
    // The first record with that serial, or null.
    ServerDeviceRecord* Find(const BiString& serial) const;
    std::int32_t Capacity() const { return m_records.Capacity(); }
    std::int32_t GrowStep() const { return m_records.GrowStep(); }

private:
    BiVector<ServerDeviceRecord*> m_records;
};
