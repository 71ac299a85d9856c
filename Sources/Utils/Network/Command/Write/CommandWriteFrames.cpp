// The writers of a capture node's own data: the frame infos and the current
// frames of its local devices, and the recorded videos it sends on request.
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Devices/DevicesListener.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "recorder/RecFrameData.h"
#include "recorder/RecVideo.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// The kinds WriteFrame tests for: all three may send depth and IR, but only kKinectKind and
// kIntelKind a point cloud. WriteRecordedFrame does not use them and asks IsDepthDeviceKind
// instead.
constexpr std::int32_t kSensorKind = 1;
constexpr std::int32_t kKinectKind = 7;
constexpr std::int32_t kIntelKind = 9;

// A part's byte count as the table's frame info gives it, never beyond the
// bytes the part holds: a recording made at another resolution than the
// live stream must not be read past its end.
std::int64_t PartCount(std::int64_t tableSize, const RecFrameData& part)
{
    const std::int64_t length = part.Length();
    // With 600 bytes in the part, a table size of 400 gives 400, while 0 or 900 gives 600.
    return tableSize > 0 && tableSize <= length ? tableSize : length;
}

int RecordedFrames(const RecTimeline& timeline)
{
    // The two counts can differ, as frames read from a file need not all be held as sets. A time
    // line of 120 frames with one set in memory counts 120.
    return std::max(timeline.mFramesCount, timeline.FrameSetCount());
}

} // namespace

// Callers must have checked m_devicesListener, which is used here without a test. If nothing is
// pending, it returns true without running the listener. The time is checked only between passes,
// so a slow Update can overrun waitMs.
bool CommandWrite::ServeUntil(const std::function<bool()>& pending, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (pending() && timer.elapsed() <= waitMs) {
        m_devicesListener->Update();
        // A stream not served yet is retried without spinning the core the
        // devices fill their frames on.
        if (pending())
            QThread::msleep(1);
    }
    // Asked again after the loop, so a stream served in the very last pass still counts as served.
    return !pending();
}

// Works in three steps: mark the stream as wanted, run the listener until the mark is no longer
// pending, then take the info from the device table. The mark has to come first, since the wait
// only watches what was asked for.
void CommandWrite::WriteFrameInfo(QTcpSocket* socket, NetStatus status, const std::string& serial)
{
    if (!m_devicesListener || !m_client)
        return;
    DevicesListener& listener = *m_devicesListener;
    // The functions assigned below hold `listener` and `serial` by reference, so they must not
    // outlive this call.
    std::function<bool()> pending;
    const char* sent = nullptr;
    switch (status) {
    case NetStatus::FrameColorInfo:
        listener.MarkColorWanted(serial);
        pending = [&] { return listener.IsColorPending(serial); };
        sent = "Send Color info from %s";
        break;
    case NetStatus::FrameDepthInfo:
        listener.MarkDepthWanted(serial);
        pending = [&] { return listener.IsDepthPending(serial); };
        sent = "Send Depth info from %s";
        break;
    case NetStatus::FrameIRInfo:
        listener.MarkIRWanted(serial);
        pending = [&] { return listener.IsIRPending(serial); };
        sent = "Send IR info from %s";
        break;
    // WriteStatusPacket passes only the four frame info statuses, which leaves the point cloud for
    // this branch. A direct caller with some other status would get the point cloud as well.
    default:
        listener.MarkPointCloudWanted(serial);
        pending = [&] { return listener.IsPointCloudPending(serial); };
        sent = "Send Point Cloud info from %s";
        break;
    }
    // On a timeout the failure is only logged on this side; the peer gets no packet.
    if (!ServeUntil(pending, m_frameInfoWaitMs)) {
        const QString text = QString::fromStdString(serial);
        switch (status) {
        case NetStatus::FrameColorInfo: LogHub::Log(QStringLiteral("Can't read color stream ") + text, false); break;
        case NetStatus::FrameDepthInfo: LogHub::Log(QStringLiteral("Can't read depth stream ") + text, false); break;
        case NetStatus::FrameIRInfo: LogErrorWithArg(QStringLiteral("Can't read ir stream %s"), serial.c_str()); break;
        default: LogErrorWithArg(QStringLiteral("Can't read point cloud stream %s"), serial.c_str()); break;
        }
        return;
    }
    // The table is asked with a BiString key, the listener with the std::string itself.
    const BiString key(serial.c_str());
    const RecFrameInfo* info = nullptr;
    switch (status) {
    case NetStatus::FrameColorInfo: info = m_client->GetColorInfo(key); break;
    case NetStatus::FrameDepthInfo: info = m_client->GetDepthInfo(key); break;
    case NetStatus::FrameIRInfo: info = m_client->GetIRInfo(key); break;
    default: info = m_client->GetPointCloudInfo(key); break;
    }
    if (!info)
        return;
    NetLog::Printf(1, sent, serial.c_str());
    Send(socket, PacketBuilder::MakeFrameInfo(status, serial, *info), m_packetWaitMs);
}

void CommandWrite::WriteFrame(QTcpSocket* socket, const std::string& serial)
{
    if (!m_devicesListener || !m_client)
        return;
    // The shared pointer keeps the device alive for the whole call, including the time spent
    // running the listener.
    const std::shared_ptr<IRecDevice> device = m_devices ? m_devices->FindDeviceSharedBySerial(serial) : nullptr;
    // Without a device manager no device can be found, so that case is answered with
    // DeviceIsClosed too.
    if (!device || !device->IsOpened()) {
        PacketHead head;
        head.netStatus = NetStatus::Command;
        head.serialNumber = serial;
        WriteStatusPacket(socket, head, static_cast<std::int32_t>(NetStatus::DeviceIsClosed), -1);
        return;
    }
    DevicesListener& listener = *m_devicesListener;
    // The stream states are read once, so that marking, waiting and sending agree on the same
    // parts even if a stream starts or stops during the wait.
    const bool colour = device->IsStreamStarted(IRecDevice::ColorStream);
    const bool depth = device->IsStreamStarted(IRecDevice::DepthStream);
    const bool ir = device->IsStreamStarted(IRecDevice::InfraredStream);
    const bool cloud = device->IsStreamStarted(IRecDevice::PointCloudStream);
    if (colour)
        listener.MarkColorWanted(serial);
    if (depth)
        listener.MarkDepthWanted(serial);
    if (ir)
        listener.MarkIRWanted(serial);
    if (cloud)
        listener.MarkPointCloudWanted(serial);
    // Only the parts asked for are waited on: a stream the device does not
    // run must not hold back the ones it does.
    const auto pending = [&] {
        return (colour && listener.IsColorPending(serial)) || (depth && listener.IsDepthPending(serial))
               || (ir && listener.IsIRPending(serial)) || (cloud && listener.IsPointCloudPending(serial));
    };
    if (!ServeUntil(pending, m_frameWaitMs)) {
        NetLog::Printf(1, "Can't send frame %s", serial.c_str());
        return;
    }

    const BiString key(serial.c_str());
    // Reached only once all the wanted parts were served; a timeout leaves the state as it was.
    m_client->SetState(key, 0);
    const std::int32_t kind = m_client->GetKind(key);
    const bool depthKind = kind == kSensorKind || kind == kKinectKind || kind == kIntelKind;
    const bool cloudKind = kind == kKinectKind || kind == kIntelKind;
    struct Part
    {
        bool wanted;
        const char* name;
        const std::uint8_t* bytes;
        std::int64_t count;
    };
    // The order of this array is the order on the wire. It is filled after the wait, so the
    // pointers and sizes are those of the table once the streams were served. A part the kind does
    // not provide gets a null pointer.
    const Part parts[] = {
        {colour, netpacket::kColorDataName, m_client->GetColorData(key), m_client->GetColorSize(key)},
        {depth, netpacket::kDepthDataName, depthKind ? m_client->GetDepthData(key) : nullptr,
         m_client->GetDepthSize(key)},
        {ir, netpacket::kIRDataName, depthKind ? m_client->GetIRData(key) : nullptr, m_client->GetIRSize(key)},
        {cloud, netpacket::kPointCloudDataName, cloudKind ? m_client->GetPointCloudData(key) : nullptr,
         m_client->GetPointCloudSize(key)},
    };
    // Parts already sent are not taken back. If colour and depth are wanted and depth has no
    // bytes, the colour marker and data have gone out, but no EndFrame follows.
    for (const Part& part : parts) {
        if (!part.wanted)
            continue;
        // Without the part's bytes the frame stays open on the server,
        // which then asks again.
        if (!part.bytes)
            return;
        WritePartMarker(socket, serial, part.name, 0, NetStatus::FrameData);
        WriteFramePartData(socket, serial, part.bytes, part.count, NetStatus::FrameData);
    }
    // Reached only when each wanted part was sent, so this marker stands for a complete frame.
    WritePartMarker(socket, serial, netpacket::kEndFrameName, 0, NetStatus::FrameData);
}

// Appends to the payload of the packet BuildStatusPacket is building and sends nothing itself.
// Without a recording it writes a count of 0.
void CommandWrite::WriteHeadVideo(QDataStream& out) const
{
    const RecVideo* video = m_client ? m_client->GetRecVideo() : nullptr;
    const std::int32_t count = video ? static_cast<std::int32_t>(video->mDeviceInfos.size()) : 0;
    NetLog::Printf(1, "Write HeadVideo::deviceCount = %d", count);
    out << qint32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string serial = video->GetDeviceInfo(i).Identifier();
        // Cut before its length is written, so that the length and the bytes that follow agree.
        serial.resize(std::min<std::size_t>(serial.size(), netpacket::kMaxSerialBytes));
        const int timeline = video->FindDeviceIndex(serial);
        // A device without a time line is still listed, with length 0, because the count written
        // above has already promised an entry for it.
        const std::int32_t length =
            timeline >= 0 && timeline < video->GetTimelineCount() ? RecordedFrames(video->GetTimeline(timeline)) : 0;
        NetLog::Printf(1, "Write HeadVideo::timeLineLenght = %d", length);
        NetLog::Printf(1, "Write HeadVideo::lengthSN = %d", static_cast<int>(serial.size()));
        NetLog::Printf(1, "Write HeadVideo::serialNumber = %s", serial.c_str());
        // One entry is the frame count, the serial's length and the serial's bytes without a
        // closing zero, so the reader depends on the length to find the next entry.
        out << qint32(length) << qint32(serial.size());
        out.writeRawData(serial.data(), static_cast<int>(serial.size()));
    }
}

// Sends the colour first, then depth, then the point cloud, each as a marker followed by its
// bytes. It writes no closing marker; the callers do that, as they differ in where a frame or a
// device ends.
void CommandWrite::WriteRecordedFrame(QTcpSocket* socket, const std::string& serial, const RecFrameSet& frames,
                                      std::int32_t index, bool withColour)
{
    const BiString key(serial.c_str());
    const auto part = [&](const char* name, const RecFrameData& data, std::int64_t count) {
        WritePartMarker(socket, serial, name, index, NetStatus::VideoData);
        WriteFramePartData(socket, serial, data.bytes.data(), count, NetStatus::VideoData);
    };
    const auto empty = [&](const char* what) {
        LogHub::Log(QStringLiteral("%1 %2 of device %3 is empty")
                        .arg(QString::fromLatin1(what))
                        .arg(index)
                        .arg(QString::fromStdString(serial)),
                    false);
        NetLog::Printf(1, "%s %i of device %s is empty", what, index, serial.c_str());
    };

    // Missing colour is reported even when the caller did not ask for colour.
    if (!frames.color.HasData()) {
        empty("Color");
    } else if (withColour) {
        // The colour slot can also hold an infrared image, so the stream type decides the marker
        // name. An infrared part is measured against the table's IR size, colour goes in its full
        // length, and another type sends nothing.
        const std::int32_t stream = frames.color.info.StreamType();
        if (stream == RecFrameInfo::InfraredStream)
            part(netpacket::kIRDataName, frames.color, PartCount(m_client ? m_client->GetIRSize(key) : 0, frames.color));
        else if (stream == RecFrameInfo::ColorStream)
            part(netpacket::kColorDataName, frames.color, frames.color.Length());
    }

    // Held until the method ends, because `info` points into the device.
    const std::shared_ptr<IRecDevice> device = m_devices ? m_devices->FindDeviceSharedBySerial(serial) : nullptr;
    const RecDeviceInfo* info = device ? device->GetDeviceInfo() : nullptr;
    // A device no longer attached is judged by the kind it was announced
    // with.
    const std::int32_t kind = info ? info->Kind() : (m_client ? m_client->GetKind(key) : 0);
    // Leaving here keeps devices without depth from being reported as having an empty depth part
    // for each frame.
    if (!IsDepthDeviceKind(kind))
        return;
    if (frames.depth.HasData())
        part(netpacket::kDepthDataName, frames.depth, PartCount(m_client ? m_client->GetDepthSize(key) : 0, frames.depth));
    else
        empty("Depth");
    // A missing point cloud is passed over without a report, unlike missing depth. Where there is
    // no table the size given is 0, and PartCount then takes the part's full length.
    if (frames.HasPointCloud())
        part(netpacket::kPointCloudDataName, frames.pointCloud,
             PartCount(m_client ? m_client->GetPointCloudSize(key) : 0, frames.pointCloud));
}

void CommandWrite::WriteTimeLineAndEnd(QTcpSocket* socket, const std::string& serial,
                                       const std::vector<std::int32_t>& times)
{
    // The reader takes every packet after a "TimeLine" marker for entries
    // until the whole count arrived, so an empty time line has no marker.
    if (!times.empty()) {
        WritePartMarker(socket, serial, netpacket::kTimeLineName, 0, NetStatus::VideoData);
        WriteTimeLine(socket, serial, times);
    }
    // Sent even without times, since it closes the device's recording; the frames before it carry
    // no end marker of this name.
    WritePartMarker(socket, serial, netpacket::kEndFrameName, 0, NetStatus::VideoData);
}

void CommandWrite::SendRecordedVideo(QTcpSocket* socket)
{
    RecVideo* video = m_client ? m_client->GetRecVideo() : nullptr;
    if (!video)
        return;
    // The caller may already hold the connection (the lock is not
    // recursive).
    std::unique_ptr<ConnectionLockGuard> guard;
    // The pointer stays null when this thread already holds the connection, as locking again would
    // block it for good. Otherwise the guard lives until the method returns, so the lock covers
    // all devices and not just one.
    if (!MultiDeviceConnection::Instance().IsHeldByThisThread())
        guard = std::make_unique<ConnectionLockGuard>();
    for (int d = 0; d < video->GetTimelineCount(); ++d) {
        const std::string serial = d < static_cast<int>(video->mDeviceInfos.size()) ? video->GetDeviceInfo(d).Identifier()
                                                                                    : std::string();
        const RecTimeline& timeline = video->GetTimeline(d);
        // The device's colour travels once, with its last frame that holds
        // colour, so a first frame without colour does not lose it.
        int colourFrame = -1;
        // If sets 0, 1 and 3 of five hold colour, the result is 3. Without any colour it stays -1,
        // which matches no index below, so no colour is sent.
        for (int v = 0; v < timeline.FrameSetCount(); ++v)
            if (timeline.GetFrameSet(v) && timeline.GetFrameSet(v)->HasColor())
                colourFrame = v;
        // The index on the markers is the set's place in the time line. A null set is skipped
        // without renumbering, so with set 1 missing the peer sees 0, 2, 3.
        for (int v = 0; v < timeline.FrameSetCount(); ++v) {
            const RecFrameSet* frames = timeline.GetFrameSet(v);
            if (!frames)
                continue;
            NetLog::Printf(1, "Send video: %i: %s", v, serial.c_str());
            WriteRecordedFrame(socket, serial, *frames, v, v == colourFrame);
        }
        WriteTimeLineAndEnd(socket, serial, timeline.mTimes);
    }
}

void CommandWrite::SendRecordedVideoFromFile(QTcpSocket* socket)
{
    if (!m_client)
        return;
    std::string path;
    // The file of the opened shot comes first; the path of the recording held by the table is used
    // only when there is no such source.
    if (RecVideoFile* source = m_client->GetVideoShotSource())
        path = source->Owner().mFilePath;
    else if (const RecVideo* held = m_client->GetRecVideo())
        path = held->mFilePath;
    if (path.empty())
        return;
    // Read into a video of its own: the recorder's stays as it is.
    RecVideo video;
    // Works on `video`, so it is declared after it and destroyed before it.
    RecVideoFile file(video);
    const QString fileText = QString::fromStdString(path);
    if (!file.OpenVideoShot(nullptr, path.c_str())) {
        LogHub::Log(QStringLiteral("Can't open file %1").arg(fileText), false);
        return;
    }
    for (int d = 0; d < static_cast<int>(video.mDeviceInfos.size()); ++d) {
        const std::string serial = video.GetDeviceInfo(d).Identifier();
        // The time line is looked up by serial and not by position. A device without one is
        // skipped altogether and gets no end marker either.
        const int index = video.FindDeviceIndex(serial);
        if (index < 0 || index >= video.GetTimelineCount())
            continue;
        RecTimeline& timeline = video.GetTimeline(index);
        // Counts the frames of the recording, not the sets in memory, because the sets are read
        // one by one inside the loop.
        for (int i = 0; i < timeline.mFramesCount; ++i) {
            NetLog::Printf(1, "Send video from file: %i: %s", i, serial.c_str());
            // A frame that cannot be read is reported and left out; the
            // others still go.
            if (!file.ReadDeviceFrame(serial.c_str(), i) || timeline.FrameSetCount() == 0) {
                LogHub::Log(QStringLiteral("Can't read %1 frame in file %2").arg(i).arg(fileText), false);
                continue;
            }
            // The last set held is taken as the frame just read; the check above made sure there
            // is at least one. The marker carries the frame's number `i` and not the set's place
            // in memory.
            WriteRecordedFrame(socket, serial, *timeline.GetFrameSet(timeline.FrameSetCount() - 1), i, true);
            // Closes each frame sent. A frame that was left out gets no marker, so the peer sees
            // fewer of them than the recording has frames.
            WritePartMarker(socket, serial, netpacket::kNextFrameName, 0, NetStatus::VideoData);
        }
        // The times are sent as the recording holds them, including those of frames that could not
        // be read.
        WriteTimeLineAndEnd(socket, serial, timeline.mTimes);
    }
    // Matches the successful open above; the early return after a failed open does not pass here.
    file.EndVideoShotReading();
}
