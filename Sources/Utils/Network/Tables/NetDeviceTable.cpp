/*
 * Keeps, per device serial, the latest colour, depth, infrared and point cloud bytes with their
 * frame infos, plus a kind and a stage. SetDevices builds the records that everything else looks
 * up through Find, so it has to come before any part can be stored. The public setters and getters
 * are thin: each passes pointers to members to one shared helper, which does the checks. Returned
 * pointers lead into the records and die with them on the next SetDevices or Clear. No lock is
 * taken here, so calls from several threads need ordering by the caller.
 */
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"

#include "Sources/Utils/Network/Command/Packets/PacketFormat.h"

#include <cstring>

namespace {
// Devices of this kind have their parts measured by the bytes held instead of by the frame info;
// see Size.
constexpr std::int32_t kCanonKind = 2;
} // namespace

NetDeviceTable::NetDeviceTable() = default;
NetDeviceTable::~NetDeviceTable() = default;

// Replaces all records, dropping the parts stored so far, and keeps the list as announced beside
// them. A negative count is taken as 0. With a count of 3, two serials and one kind, the announced
// count stays 3, with two serials and the kinds followed by -1 for the second.
void NetDeviceTable::SetDevices(std::int32_t count, const BiVector<BiString>& serials,
                                const BiVector<std::int32_t>& kinds)
{
    const std::int32_t n = count < 0 ? 0 : count;
    m_devices = std::make_unique<ClientDeviceList>(n, serials, kinds);
    auto announced = std::make_unique<AnnouncedDevices>();
    announced->count = n;
    for (std::int32_t i = 0; i < n && i < serials.Count(); ++i) {
        announced->serials.PushBack(serials[i]);
        announced->kinds.PushBack(i < kinds.Count() ? kinds[i] : -1);
    }
    m_announced = std::move(announced);
}

// Lookups find nothing afterwards, until SetDevices is called again. The pending video settings
// are left alone; ResetPendingVideoSettings clears those.
void NetDeviceTable::Clear()
{
    m_devices.reset();
    m_announced.reset();
}

// Null for an unknown serial and also while no devices are set, so callers need only one check.
// The record can be changed through the result even though the method is const.
ServerDeviceRecord* NetDeviceTable::Find(const BiString& serial) const
{
    return m_devices ? m_devices->Find(serial) : nullptr;
}

// Stores one part and its info together. All checks come before the first write, so a refused call
// leaves the earlier info and bytes as they were; a count equal to the payload limit is still
// accepted.
bool NetDeviceTable::SetPart(PartBuffer ServerDeviceRecord::*buffer, RecFrameInfo ServerDeviceRecord::*info,
                             const RecFrameInfo& source, const void* bytes, std::int64_t count,
                             const BiString& serial)
{
    ServerDeviceRecord* record = Find(serial);
    if (!record || !bytes || count <= 0 || count > netpacket::kMaxPayloadBytes)
        return false;
    (record->*info).Assign(source);
    std::vector<std::uint8_t>& part = *(record->*buffer);
    // Resizing may move the storage, so a pointer got earlier from Data for this part must not be
    // used after it, and the source bytes must not lie inside the part itself.
    part.resize(static_cast<std::size_t>(count));
    std::memcpy(part.data(), bytes, static_cast<std::size_t>(count));
    return true;
}

// The buffer and the info named here must belong to the same part, as SetPart has no way to tell a
// mismatched pair.
bool NetDeviceTable::SetColorPart(const RecFrameInfo& info, const void* bytes, std::int64_t count,
                                  const BiString& serial)
{
    return SetPart(&ServerDeviceRecord::colour, &ServerDeviceRecord::colourInfo, info, bytes, count, serial);
}

bool NetDeviceTable::SetDepthPart(const RecFrameInfo& info, const void* bytes, std::int64_t count,
                                  const BiString& serial)
{
    return SetPart(&ServerDeviceRecord::depth, &ServerDeviceRecord::depthInfo, info, bytes, count, serial);
}

bool NetDeviceTable::SetIRPart(const RecFrameInfo& info, const void* bytes, std::int64_t count,
                               const BiString& serial)
{
    return SetPart(&ServerDeviceRecord::infrared, &ServerDeviceRecord::infraredInfo, info, bytes, count, serial);
}

bool NetDeviceTable::SetPointCloudPart(const RecFrameInfo& info, const void* bytes, std::int64_t count,
                                       const BiString& serial)
{
    return SetPart(&ServerDeviceRecord::pointCloud, &ServerDeviceRecord::pointCloudInfo, info, bytes, count,
                   serial);
}

// Null both for an unknown serial and for a part that holds no bytes yet.
const std::uint8_t* NetDeviceTable::Data(PartBuffer ServerDeviceRecord::*buffer, const BiString& serial) const
{
    ServerDeviceRecord* record = Find(serial);
    if (!record || (record->*buffer)->empty())
        return nullptr;
    return (record->*buffer)->data();
}

const std::uint8_t* NetDeviceTable::GetColorData(const BiString& serial) const
{
    return Data(&ServerDeviceRecord::colour, serial);
}
const std::uint8_t* NetDeviceTable::GetDepthData(const BiString& serial) const
{
    return Data(&ServerDeviceRecord::depth, serial);
}
const std::uint8_t* NetDeviceTable::GetIRData(const BiString& serial) const
{
    return Data(&ServerDeviceRecord::infrared, serial);
}
const std::uint8_t* NetDeviceTable::GetPointCloudData(const BiString& serial) const
{
    return Data(&ServerDeviceRecord::pointCloud, serial);
}

// The size of one part in bytes, or 0 for an unknown serial.
std::int64_t NetDeviceTable::Size(PartBuffer ServerDeviceRecord::*buffer, RecFrameInfo ServerDeviceRecord::*info,
                                  const BiString& serial) const
{
    ServerDeviceRecord* record = Find(serial);
    if (!record)
        return 0;
    if (record->kind == kCanonKind)
        return static_cast<std::int64_t>((record->*buffer)->size());
    // Row bytes times rows, taken from the info and not from the buffer: 1920 bytes a row and 480
    // rows give 921600. Widening before the multiplication keeps a large frame from overflowing an
    // int.
    return static_cast<std::int64_t>(GetFrameRowBytes(record->*info)) * GetResolutionY(record->*info);
}

std::int64_t NetDeviceTable::GetColorSize(const BiString& serial) const
{
    return Size(&ServerDeviceRecord::colour, &ServerDeviceRecord::colourInfo, serial);
}
std::int64_t NetDeviceTable::GetDepthSize(const BiString& serial) const
{
    return Size(&ServerDeviceRecord::depth, &ServerDeviceRecord::depthInfo, serial);
}
std::int64_t NetDeviceTable::GetIRSize(const BiString& serial) const
{
    return Size(&ServerDeviceRecord::infrared, &ServerDeviceRecord::infraredInfo, serial);
}
std::int64_t NetDeviceTable::GetPointCloudSize(const BiString& serial) const
{
    return Size(&ServerDeviceRecord::pointCloud, &ServerDeviceRecord::pointCloudInfo, serial);
}

// Points at the info inside the record, so later SetPart calls show through it. It is non-null for
// a known serial even before a part was stored.
const RecFrameInfo* NetDeviceTable::Info(RecFrameInfo ServerDeviceRecord::*info, const BiString& serial) const
{
    ServerDeviceRecord* record = Find(serial);
    return record ? &(record->*info) : nullptr;
}

const RecFrameInfo* NetDeviceTable::GetColorInfo(const BiString& serial) const
{
    return Info(&ServerDeviceRecord::colourInfo, serial);
}
const RecFrameInfo* NetDeviceTable::GetDepthInfo(const BiString& serial) const
{
    return Info(&ServerDeviceRecord::depthInfo, serial);
}
const RecFrameInfo* NetDeviceTable::GetIRInfo(const BiString& serial) const
{
    return Info(&ServerDeviceRecord::infraredInfo, serial);
}
const RecFrameInfo* NetDeviceTable::GetPointCloudInfo(const BiString& serial) const
{
    return Info(&ServerDeviceRecord::pointCloudInfo, serial);
}

std::int32_t NetDeviceTable::GetKind(const BiString& serial) const
{
    ServerDeviceRecord* record = Find(serial);
    return record ? record->kind : -1;
}

// An unknown serial gives 0, the same as a device whose stage is 0; GetKind answers -1 for it
// instead.
std::int32_t NetDeviceTable::GetState(const BiString& serial) const
{
    ServerDeviceRecord* record = Find(serial);
    return record ? record->stage : 0;
}

// An unknown serial is ignored, and no record is created for it.
void NetDeviceTable::SetState(const BiString& serial, std::int32_t value)
{
    if (ServerDeviceRecord* record = Find(serial))
        record->stage = value;
}

void NetDeviceTable::ResetPendingVideoSettings()
{
    m_pending = PendingVideoSettings();
}
