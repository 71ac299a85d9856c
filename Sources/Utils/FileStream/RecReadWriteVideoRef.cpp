/*
 * Writes a recording's frames out as devices deliver them and reads them back one at a time. Reads
 * empty the timelines before the base class fills them, while a write stores one record and then
 * empties that device's timeline.
 */
#include "Sources/Utils/FileStream/RecReadWriteVideoRef.h"

#include "recorder/RecVideo.h"
#include "Sources/Device/IRecDevice.h"

void RecReadWriteVideoRef::MakeFileName()
{
    MakeUniqueName("VideoShots", ".3dvideo", "VideoShots folder crearted");
}

bool RecReadWriteVideoRef::ReadFrame(int frameIndex)
{
    if (!CheckReadOpen())
        return false;
    m_video.ClearAllTimelines();
    return RecReadWriteShot::ReadFrame(frameIndex);
}

bool RecReadWriteVideoRef::ReadDeviceFrame(BiString identifier, int frameIndex)
{
    if (!CheckReadOpen())
        return false;
    m_video.ClearAllTimelines();
    return RecReadWriteShot::ReadDeviceFrame(std::move(identifier), frameIndex);
}

bool RecReadWriteVideoRef::WriteNextDeviceFrame(IRecDevice& device)
{
    const RecDeviceInfo* info = device.GetDeviceInfo();
    // A device without info gets -1 and fails the range check below.
    const int index = info ? m_video.FindDeviceInfoIndex(*info) : -1;
    if (index < 0 || index >= m_video.GetTimelineCount() || !CheckWriteOpen())
        return false;
    // Taken before the first write's seek too: another producer must not
    // move the file between that seek and its own record.
    m_lock.LockSlow();
    if (m_video.GetTimeline(index).FrameSetCount() == 0) {
        m_lock.Unlock();
        return false;
    }
    if (m_firstWrite) {
        Seek(m_write, m_framesStart);
        m_firstWrite = false;
    }
    // Counts the device's records: after three writes the next one is stored as frame 3, although
    // its data is the first set in the timeline.
    std::int32_t& cursor = m_cursors[static_cast<std::size_t>(index)];
    WriteRecord(index, cursor, true);
    ++cursor;
    m_video.ClearDeviceTimeline(*info);
    m_lock.Unlock();
    return true;
}
