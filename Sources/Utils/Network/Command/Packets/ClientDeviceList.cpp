/*
 * Keeps one station's device records in a vector of raw pointers that the list itself allocates
 * and deletes. Records are built with empty part buffers and unread frame infos, then found or
 * removed by a linear scan over the serials. Duplicate serials are allowed: Find stops at the
 * first, while RemoveBySerial takes them all.
 */
#include "Sources/Utils/Network/Command/Packets/ClientDeviceList.h"

#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"

ServerDeviceRecord::ServerDeviceRecord(const BiString& serialText, std::int32_t deviceKind)
    : serial(serialText)
    , kind(deviceKind)
{
    InitUnread(colourInfo);
    InitUnread(depthInfo);
    InitUnread(infraredInfo);
    InitUnread(pointCloudInfo);
}

ServerDeviceRecord::~ServerDeviceRecord()
{
    // The buffers go with their last holder; this record only lets go.
    colour.reset();
    depth.reset();
    infrared.reset();
    pointCloud.reset();
    uv.reset();
}

void ServerDeviceRecord::InitUnread(RecFrameInfo& info)
{
    // Assigning a new info first drops whatever an earlier frame left, including attributes the
    // loop below doesn't name.
    info = RecFrameInfo();
    info.SetIntAttribute("RESOLUTION_X", 0);
    info.SetIntAttribute("RESOLUTION_Y", 0);
    info.SetPixelType(-1);
    info.SetStreamType(-1);
    for (const char* name : netpacket::kFrameInfoAttributes)
        info.SetAttribute(name, -1.0);
}

ClientDeviceList::ClientDeviceList(std::int32_t count, const BiVector<BiString>& serials,
                                   const BiVector<std::int32_t>& kinds)
    : m_records(0, count > 0 ? count : 1)
{
    if (count > 0)
        m_records.Reserve(count);
    // The shorter of count and serials ends the loop, and a missing kind becomes -1: count 3 with
    // two serials and one kind makes two records, the second of kind -1.
    for (std::int32_t i = 0; i < count && i < serials.Count(); ++i)
        m_records.PushBack(new ServerDeviceRecord(serials[i], i < kinds.Count() ? kinds[i] : -1));
}

ClientDeviceList::~ClientDeviceList()
{
    m_records.DeleteOwned();
}

void ClientDeviceList::Add(const BiString& serial, std::int32_t kind)
{
    auto* record = new ServerDeviceRecord(serial, kind);
    if (!m_records.PushBack(record))
        delete record;
}

void ClientDeviceList::RemoveBySerial(const BiString& serial)
{
    // Runs backwards because erasing shifts later entries down; those were already checked, so
    // none is skipped.
    for (std::int32_t i = m_records.Count() - 1; i >= 0; --i) {
        if (m_records[i]->serial == serial)
            RemoveAt(i);
    }
}

void ClientDeviceList::RemoveAt(std::int32_t index)
{
    if (index < 0 || index >= m_records.Count())
        return;
    // Delete comes before the erase, since the vector holds only the pointer.
    delete m_records[index];
    m_records.EraseAt(index);
}

void ClientDeviceList::Clear()
{
    m_records.DeleteOwned();
    BiVector<ServerDeviceRecord*> fresh(0, 10);
    fresh.Reserve(10);
    m_records.Swap(fresh);
}

ServerDeviceRecord* ClientDeviceList::Find(const BiString& serial) const
{
    for (std::int32_t i = 0; i < m_records.Count(); ++i) {
        if (m_records[i]->serial == serial)
            return m_records[i];
    }
    return nullptr;
}
