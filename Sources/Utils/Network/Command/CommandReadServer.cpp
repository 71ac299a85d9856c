// The records only a server reads: device lists, frame infos, frame
// streams of live and recorded frames, and HeadVideo records.
#include "Sources/Utils/Network/Command/CommandRead.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/Network/Command/CommandReadInput.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Command/ReadBlock.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/NetReceiver.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "recorder/RecFrameData.h"

#include <cstring>

namespace {

// Reads the server's records in resumable steps: a reader that runs short of bytes returns
// Incomplete and picks up later from the progress kept in the block or the device table. Frame
// infos are checked and stored first, because raw part data is later measured against the frame
// size held in the table. In a frame stream, a marker packet sets the record kind in the table,
// the data packets after it are stored under that kind, and the end marker leads to EndFrame,
// which announces a new device, notifies the hooks and clears the kind. Device lists go to the
// receiver, HeadVideo lists to the table.
constexpr std::int32_t kSensorKind = 1;
constexpr std::int32_t kCanonKind = 2;
constexpr std::int32_t kWebKind = 6;
constexpr std::int32_t kKinectKind = 7;
constexpr std::int32_t kIntelKind = 9;

// Decides whether EndFrame provides depth and infrared buffers. The point cloud test there is
// narrower: kind 1 passes here but gets no point cloud buffer.
bool HasDepthStreams(std::int32_t kind)
{
    return kind == kSensorKind || kind == kKinectKind || kind == kIntelKind;
}

// Kinds outside this list still lose their new mark and are logged in EndFrame, but the announce
// hook is not called for them.
bool IsAnnouncedKind(std::int32_t kind)
{
    return kind == kSensorKind || kind == kCanonKind || kind == kWebKind || kind == kKinectKind
           || kind == kIntelKind;
}

// Unset (0 x 0 of type -1: a stream the device lacks) or a raw picture of
// a size the receive buffer can hold.
bool IsAcceptableFrameInfo(std::int32_t width, std::int32_t height, std::int32_t pixelType)
{
    if (width == 0 && height == 0 && pixelType == -1)
        return true;
    // A half-set size fails here: 640 x 0 is refused, and so is 0 x 0 with a pixel type other than
    // -1.
    if (width < 1 || height < 1 || width > netpacket::kMaxFrameSide || height > netpacket::kMaxFrameSide)
        return false;
    return netpacket::BytesPerPixel(pixelType) > 0;
}

// Whether a frame info still holds the marks of a record never read.
bool IsUnread(const RecFrameInfo& info)
{
    // Starting from -1 keeps a value that was not filled in from passing for the 0 that marks an
    // unread record.
    int width = -1;
    int height = -1;
    info.GetIntAttribute("RESOLUTION_X", &width);
    info.GetIntAttribute("RESOLUTION_Y", &height);
    return width == 0 && height == 0 && info.PixelType() == -1 && info.StreamType() == -1;
}

} // namespace

CommandRead::Step CommandRead::ReadDeviceInfo(ReadBlock& block, Input& in)
{
    DeviceInfoProgress& progress = block.deviceInfo;
    // A negative count means the list has not been started. The count is stored only after its
    // range check, and the vectors are sized from it once.
    if (progress.count < 0) {
        std::int32_t count = 0;
        if (!in.ReadInt32(count))
            return Step::Incomplete;
        if (count < 0 || count > netpacket::kMaxListedDevices)
            return Refuse(block, "device count");
        progress.count = count;
        progress.kinds = BiVector<std::int32_t>(count, 1);
        progress.lengths = BiVector<std::int32_t>(count, 1);
        progress.serials = BiVector<BiString>(count, 1);
        progress.cursor = 0;
    }
    // Three values a device: kind, serial length, serial.
    while (progress.cursor < 3 * progress.count) {
        // The cursor numbers the values across the whole list: cursor 7 is device 7 / 3 = 2 and
        // value 7 % 3 = 1, its serial length. A count of 0 skips the loop and reports empty lists.
        const std::int32_t device = progress.cursor / 3;
        switch (progress.cursor % 3) {
        case 0:
            if (!in.ReadInt32(progress.kinds[device]))
                return Step::Incomplete;
            break;
        case 1:
            if (!in.ReadInt32(progress.lengths[device]))
                return Step::Incomplete;
            if (progress.lengths[device] < 0 || progress.lengths[device] > netpacket::kMaxSerialBytes) {
                NetLog::Instance().Log(1, "Error in serialNumber length");
                return Refuse(block, "device serial length");
            }
            break;
        default: {
            // The spare zeroed byte terminates a serial of the maximum length. A length of 0 reads
            // nothing and gives an empty serial.
            char bytes[netpacket::kMaxSerialBytes + 1] = {};
            if (!in.ReadExact(bytes, progress.lengths[device]))
                return Step::Incomplete;
            progress.serials[device].Assign(bytes);
            break;
        }
        }
        // Advances only after a value is stored, so an Incomplete return resumes at that same
        // value.
        ++progress.cursor;
    }
    // The lists are taken out and the progress reset before the receiver is called, so the call
    // works on locals and the next list starts again at its count.
    const BiVector<std::int32_t> kinds = progress.kinds;
    const BiVector<BiString> serials = progress.serials;
    block.deviceInfo = DeviceInfoProgress();
    if (m_receiver)
        m_receiver->DeviceInfoReceived(block.socket, kinds, serials);
    return Step::Complete;
}

CommandRead::Step CommandRead::ReadFrameInfo(ReadBlock& block, Input& in)
{
    if (block.received == 0) {
        static const char* const kBanners[] = {"-----Read Color Info", "-----Read Depth Info", "-----Read IR Info",
                                              "-----Read Point Cloud Info"};
        // The index is the distance from FrameColorInfo, so the four info statuses must stay
        // consecutive and in the order of the banners.
        NetLog::Instance().Log(1, kBanners[block.netStatus - static_cast<int>(NetStatus::FrameColorInfo)]);
        NetLog::Instance().Log(1, "READ FRAME INFO");
    }
    // The record is read whole, then checked, so it never leaves a half-set
    // info behind and a resent record cannot shift the stream.
    if (ReadPayload(block, in, netpacket::kFrameInfoBytes) != Step::Complete)
        return Step::Incomplete;
    // The layout is four big-endian 32-bit integers at offsets 0, 4, 8 and 12, then ten 64-bit
    // doubles from offset 16, which end at byte 96.
    const std::uint8_t* bytes = block.payload.data();
    const std::int32_t width = qFromBigEndian<qint32>(bytes);
    const std::int32_t height = qFromBigEndian<qint32>(bytes + 4);
    const std::int32_t pixelType = qFromBigEndian<qint32>(bytes + 8);
    const std::int32_t streamKind = qFromBigEndian<qint32>(bytes + 12);
    if (!IsAcceptableFrameInfo(width, height, pixelType))
        return Refuse(block, "frame info");
    // Point cloud is the starting value because its status has no case of its own below.
    std::int32_t part = netpacket::PointCloudPart;
    switch (static_cast<NetStatus>(block.netStatus)) {
    case NetStatus::FrameColorInfo: part = netpacket::ColorPart; break;
    case NetStatus::FrameDepthInfo: part = netpacket::DepthPart; break;
    case NetStatus::FrameIRInfo: part = netpacket::IRPart; break;
    default: break;
    }
    // Refused before anything is sized by it: the part buffers follow the
    // info.
    if (const char* refusal =
            m_server->FrameInfoRefusal(block.socket, block.serialNumber, part, width, height, pixelType))
        return Refuse(block, refusal);

    RecFrameInfo* info = nullptr;
    switch (part) {
    case netpacket::ColorPart: info = m_server->ColourInfo(block.socket, block.serialNumber); break;
    case netpacket::DepthPart: info = m_server->DepthInfo(block.socket, block.serialNumber); break;
    case netpacket::IRPart: info = m_server->IRInfo(block.socket, block.serialNumber); break;
    default: info = m_server->PointCloudInfo(block.socket, block.serialNumber); break;
    }
    // The record's bytes are already consumed, so a missing info is logged and reading goes on
    // with the next record.
    if (!info) {
        LogTranslatedError(QStringLiteral("Frame info is empty"));
        return Step::Complete;
    }
    if (!IsUnread(*info))
        return Step::Complete; // a repeated record: the first one stands
    info->SetIntAttribute("RESOLUTION_X", width);
    info->SetIntAttribute("RESOLUTION_Y", height);
    info->SetPixelType(pixelType);
    info->SetStreamType(streamKind);
    // Each double travels as a big-endian bit pattern, so it is swapped as an integer and then
    // copied bit for bit. The attribute names must keep the wire order: index 9 is read from
    // offset 16 + 72 = 88.
    for (int i = 0; i < 10; ++i) {
        const qint64 raw = qFromBigEndian<qint64>(bytes + 16 + 8 * i);
        double value = 0;
        std::memcpy(&value, &raw, sizeof(value));
        info->SetAttribute(netpacket::kFrameInfoAttributes[i], value);
    }
    info->SetIdentifier(block.serialNumber.CStr());
    // Reached only when the record was stored, so a repeated info does not notify the receiver
    // again.
    if (m_receiver)
        m_receiver->FrameInfoReceived(block.socket, block.netStatus, block.serialNumber);
    return Step::Complete;
}

CommandRead::Step CommandRead::ReadFrame(ReadBlock& block, Input& in)
{
    // After a time line marker, sizes count 32-bit entries instead of bytes: dataSize, totalSize
    // and received are all in entries in this branch. It must come before the payload read below,
    // which takes dataSize as bytes.
    if (m_server->HasDevice(block.socket, block.serialNumber)
        && m_server->RecordKind(block.socket, block.serialNumber) == netpacket::TimeLinePart) {
        const std::int64_t start = static_cast<std::int64_t>(block.packet) * netpacket::kTimeLineChunkEntries;
        // Checks the chunk and sizes the entries before the first value is read; later calls
        // continue at the index held in received.
        if (block.received == 0 && block.entries.empty()) {
            if (block.packet < 0 || block.totalSize < 0 || block.totalSize > netpacket::kMaxTimeLineEntries
                || block.dataSize > netpacket::kTimeLineChunkEntries || start + block.dataSize > block.totalSize)
                return Refuse(block, "time line chunk");
            block.entries.assign(static_cast<std::size_t>(block.dataSize), 0);
        }
        while (block.received < block.dataSize) {
            std::int32_t value = 0;
            if (!in.ReadInt32(value))
                return Step::Incomplete;
            block.entries[static_cast<std::size_t>(block.received)] = value;
            ++block.received;
        }
        if (!m_server->SetVideoIndexes(block.socket, block.serialNumber, block.entries.data(), start,
                                       block.dataSize, block.totalSize))
            return Refuse(block, "time line");
        // The chunk that reaches the total ends the time line. Clearing the kind sends the next
        // packet down the ordinary path instead of being read as more entries.
        if (start + block.dataSize == block.totalSize)
            m_server->SetRecordKind(block.socket, block.serialNumber, netpacket::NoPart);
        return Step::Complete;
    }
    if (ReadPayload(block, in, block.dataSize) != Step::Complete)
        return Step::Incomplete;

    // Only a packet in the marker's own form names a part; data that
    // happens to spell a name stays data.
    const bool marker = block.dataSize == netpacket::kPartMarkerBytes && block.packet == 0 && block.totalSize == 0;
    // A data chunk of the marker's length needs a total at least that large to pass ReadPartData,
    // so a total of 0 keeps the two forms apart.
    if (marker) {
        char name[netpacket::kPartMarkerBytes + 1] = {};
        std::memcpy(name, block.payload.data(), netpacket::kPartMarkerBytes);
        static const struct
        {
            const char* name;
            std::int32_t part;
        } kParts[] = {{netpacket::kColorDataName, netpacket::ColorPart},
                      {netpacket::kDepthDataName, netpacket::DepthPart},
                      {netpacket::kIRDataName, netpacket::IRPart},
                      {netpacket::kPointCloudDataName, netpacket::PointCloudPart},
                      {netpacket::kUVDataName, netpacket::UVPart},
                      {netpacket::kTimeLineName, netpacket::TimeLinePart}};
        // A matching name stores nothing but the kind, which then applies to the data packets that
        // follow for this socket and serial.
        for (const auto& part : kParts) {
            if (std::strcmp(name, part.name) == 0) {
                m_server->SetRecordKind(block.socket, block.serialNumber, part.part);
                NetLog::Printf(2, "Read frame type %s", name);
                return Step::Complete;
            }
        }
        if (std::strcmp(name, netpacket::kNextFrameName) == 0) {
            m_server->CanonShot(block.serialNumber);
            return Step::Complete;
        }
        if (std::strcmp(name, netpacket::kEndFrameName) == 0)
            return EndFrame(block);
    }
    // A marker with an unknown name also gets here and is refused, because its bytes exceed its
    // total of 0.
    return ReadPartData(block);
}

CommandRead::Step CommandRead::ReadPartData(ReadBlock& block)
{
    // Widened to 64 bits before multiplying, so a large packet number cannot wrap. If the total is
    // one full chunk plus 10 bytes, packet 1 may carry at most 10 bytes.
    const std::int64_t offset = static_cast<std::int64_t>(block.packet) * netpacket::kCustomChunkBytes;
    if (block.packet < 0 || block.totalSize < 0 || block.totalSize > netpacket::kMaxPayloadBytes
        || offset + block.dataSize > block.totalSize)
        return Refuse(block, "frame part chunk");
    const std::int32_t part = m_server->RecordKind(block.socket, block.serialNumber);
    const std::int32_t kind = m_server->DeviceKind(block.serialNumber);
    // UV data is left out of the frame size comparison; its total is limited only by the general
    // bound above and by what the table accepts.
    const bool sized = part == netpacket::ColorPart || part == netpacket::DepthPart || part == netpacket::IRPart
                       || part == netpacket::PointCloudPart;
    // A raw part must fill its frame exactly, or the devices reading it
    // would run past its end; a Canon picture is as long as it is.
    if (sized && kind != kCanonKind && block.totalSize != m_server->FrameBytes(part, block.serialNumber))
        return Refuse(block, "part size");
    const bool recording = m_hooks.isRecordingVideo && m_hooks.isRecordingVideo();
    // Live data is written to the device's current buffers. Other statuses reaching this point are
    // stored as recorded data under their frame number.
    if (static_cast<NetStatus>(block.netStatus) == NetStatus::FrameData) {
        if (!m_server->WriteFramePart(block.socket, block.serialNumber, block.payload.data(), offset, block.dataSize,
                                      block.totalSize))
            return Refuse(block, "frame part");
        return Step::Complete;
    }
    if (!m_server->StoreRecordedPart(block.socket, block.serialNumber, block.payload.data(), offset,
                                     block.dataSize, block.numberOfFrame, block.totalSize, recording))
        return Refuse(block, "recorded frame index");
    // Once the last chunk of a recorded Canon picture is stored, the picture is copied to the
    // shot, limited to the bytes the frame set actually holds.
    if (kind == kCanonKind && offset + block.dataSize == block.totalSize) {
        RecFrameSet* last = m_server->LastFrameSet(block.serialNumber);
        if (last && last->color.HasData())
            m_server->CopyToShot(block.socket, block.serialNumber, last->color.bytes.data(),
                                 std::min<std::int64_t>(block.totalSize, last->color.Length()));
    }
    return Step::Complete;
}

CommandRead::Step CommandRead::EndFrame(ReadBlock& block)
{
    QTcpSocket* socket = block.socket;
    const BiString& serial = block.serialNumber;
    const std::int32_t kind = m_server->DeviceKind(serial);
    // The first end marker of a device introduces it. The mark is cleared at once, so later frames
    // take the other branch.
    if (m_server->IsNew(socket, serial)) {
        m_server->SetNew(socket, serial, false);
        // Buffers still absent are allocated before the announcement, so that its listeners are
        // given the set of buffers that belongs to the kind.
        if (!m_server->ColourBuffer(socket, serial))
            m_server->AllocBuffer(socket, serial, netpacket::ColorPart);
        if (HasDepthStreams(kind)) {
            if (!m_server->DepthBuffer(socket, serial))
                m_server->AllocBuffer(socket, serial, netpacket::DepthPart);
            if (!m_server->IRBuffer(socket, serial))
                m_server->AllocBuffer(socket, serial, netpacket::IRPart);
        }
        if ((kind == kKinectKind || kind == kIntelKind) && !m_server->PointCloudBuffer(socket, serial))
            m_server->AllocBuffer(socket, serial, netpacket::PointCloudPart);
        if (IsAnnouncedKind(kind) && m_hooks.announceNetDevice) {
            INetworkListener::DeviceProperties properties;
            properties.serial = serial.CStr();
            const PartBuffer colour = m_server->ColourBuffer(socket, serial);
            const PartBuffer depth = m_server->DepthBuffer(socket, serial);
            const PartBuffer infrared = m_server->IRBuffer(socket, serial);
            const PartBuffer pointCloud = m_server->PointCloudBuffer(socket, serial);
            // The raw pointers are views into the four part buffers; buffersHold carries the
            // owners along, so the memory lasts as long as the properties or a copy of them.
            properties.colourData = colour.get();
            properties.depthData = depth.get();
            properties.infraredData = infrared.get();
            properties.pointCloudData = pointCloud.get();
            properties.buffersHold = std::make_shared<std::vector<PartBuffer>>(
                std::vector<PartBuffer>{colour, depth, infrared, pointCloud});
            if (const RecFrameInfo* info = m_server->ColourInfo(socket, serial))
                properties.colourInfo.Assign(*info);
            if (const RecFrameInfo* info = m_server->DepthInfo(socket, serial))
                properties.depthInfo.Assign(*info);
            if (const RecFrameInfo* info = m_server->IRInfo(socket, serial))
                properties.infraredInfo.Assign(*info);
            if (const RecFrameInfo* info = m_server->PointCloudInfo(socket, serial))
                properties.pointCloudInfo.Assign(*info);
            // A Canon picture has no fixed size, so its byte count has to be passed along with the
            // data.
            if (kind == kCanonKind)
                properties.byteCount = static_cast<std::uint64_t>(m_server->FrameBytes(netpacket::ColorPart, serial));
            m_hooks.announceNetDevice(kind, properties);
        }
        // A Canon device's first picture goes out with the announcement above; the branch below
        // delivers the later ones.
        LogHub::Log(QStringLiteral(" Add new device: %1").arg(QString::fromLatin1(serial.CStr())), false);
    } else if (kind == kCanonKind && m_hooks.canonPicture) {
        m_hooks.canonPicture(serial, m_server->ColourBuffer(socket, serial),
                             m_server->FrameBytes(netpacket::ColorPart, serial));
    }
    if (m_hooks.isRecordingVideo && m_hooks.isRecordingVideo()) {
        m_server->ReleaseRecording();
        NetLog::Printf(1, "End video from device %s", serial.CStr());
    }
    // Called after the announcement, so a listener hears of a new device before its first frame.
    if (m_hooks.notifyFrameArrived)
        m_hooks.notifyFrameArrived(serial);
    NetLog::Printf(2, "Read frame type %s", netpacket::kEndFrameName);
    // Back to the state between frames: the next frame has to name its parts with markers again.
    m_server->SetStage(socket, serial, 0);
    m_server->SetRecordKind(socket, serial, netpacket::NoPart);
    return Step::Complete;
}

CommandRead::Step CommandRead::ReadVideoHead(ReadBlock& block, Input& in)
{
    // The progress lives in the table per socket, not in the block. Cursor 0 means that the count
    // is still to be read.
    VideoHeadState& state = m_server->GetVideoHeadState(block.socket);
    if (state.cursor == 0) {
        std::int32_t count = 0;
        if (!in.ReadInt32(count))
            return Step::Incomplete;
        NetLog::Printf(1, "Read HeadVideo::deviceCount = %d", count);
        if (count < 0 || count > netpacket::kMaxListedDevices)
            return Refuse(block, "HeadVideo count");
        state.deviceCount = count;
        state.timeLineLengths = BiVector<std::int32_t>(count, 1);
        state.serialLengths = BiVector<std::int32_t>(count, 1);
        state.serials = BiVector<BiString>(count, 1);
        state.cursor = 1;
    }
    while (state.cursor <= 3 * state.deviceCount) {
        // Values are numbered from 1 because 0 stands for the count: cursor 5 is device (5 - 1) /
        // 3 = 1 and value 4 % 3 = 1, its serial length. With two devices the loop ends at cursor
        // 7.
        const std::int32_t device = (state.cursor - 1) / 3;
        switch ((state.cursor - 1) % 3) {
        case 0: {
            std::int32_t length = 0;
            if (!in.ReadInt32(length))
                return Step::Incomplete;
            NetLog::Printf(1, "Read HeadVideo::timeLineLenght = %d", length);
            // The same limit applies to the total of a time line in ReadFrame.
            if (length < 0 || length > netpacket::kMaxTimeLineEntries)
                return Refuse(block, "HeadVideo timeLineLenght");
            state.timeLineLengths[device] = length;
            break;
        }
        case 1: {
            std::int32_t length = 0;
            if (!in.ReadInt32(length))
                return Step::Incomplete;
            NetLog::Printf(1, "Read HeadVideo::lengthSN = %d", length);
            if (length < 0 || length > netpacket::kMaxSerialBytes) {
                NetLog::Instance().Log(1, "Error in serialNumber length");
                return Refuse(block, "HeadVideo lengthSN");
            }
            state.serialLengths[device] = length;
            break;
        }
        default: {
            char bytes[netpacket::kMaxSerialBytes + 1] = {};
            if (!in.ReadExact(bytes, state.serialLengths[device]))
                return Step::Incomplete;
            state.serials[device].Assign(bytes);
            NetLog::Printf(1, "Read HeadVideo::serialNumber = %s", bytes);
            break;
        }
        }
        ++state.cursor;
    }
    // Taken out before the state is cleared, since state refers to what ClearVideoHeadState
    // resets. Clearing puts the socket back to expecting a count, and a count of 0 passes on empty
    // lists.
    const BiVector<BiString> serials = state.serials;
    const BiVector<std::int32_t> lengths = state.timeLineLengths;
    m_server->ClearVideoHeadState(block.socket);
    m_server->SetTimelineOrder(serials, lengths);
    return Step::Complete;
}
