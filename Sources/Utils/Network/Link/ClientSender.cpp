/*
 * Builds the packets and buffers a capture node sends and hands them to one CommandWrite, which
 * writes them to the socket given with each call. Plain messages are a PacketHead with two
 * integers, while corner and colour coordinates are packed into the serial's custom buffer entry
 * and then written under a name. SendVideo also reads and clears the recordingVideo flag, which
 * ClientReceiver checks when listening starts.
 */
#include "Sources/Utils/Network/Link/ClientSender.h"

#include "Sources/Calibration/CornersCollector/CornersCollector.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"
#include "Sources/Utils/Network/Devices/DevicesListener.h"
#include "Sources/Utils/Network/Link/ClientState.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"

#include <algorithm>
#include <cstring>

// The result is flat, x, y, z after one another, and stays empty when the device has no info or no
// corners are found. Inside this class the plain name CornersCollector means the function type, so
// the calibration's class needs the leading `::`.
ClientSender::CornersCollector ClientSender::BoardCorners()
{
    return [](IRecDevice& device, int columns, int rows) {
        // One collector per request, as the request's answer is its alone.
        std::vector<float> xyz;
        const RecDeviceInfo* info = device.GetDeviceInfo();
        std::vector<::CornersCollector::Point> points;
        ::CornersCollector collector;
        if (info)
            collector.CollectCorners(info->Identifier().c_str(), columns, rows, points);
        for (const ::CornersCollector::Point& p : points)
            xyz.insert(xyz.end(), p.begin(), p.end());
        return xyz;
    };
}

// The writer gets the addresses of the table, the devices listener and the device manager, so
// these must outlive the sender. BoardCorners is the default finder until SetCornersCollector
// replaces it.
ClientSender::ClientSender(NetDeviceTable& table, DevicesListener& devicesListener, ClientState& state,
                           RecDeviceManager& devices)
    : m_devicesListener(devicesListener)
    , m_state(state)
    , m_devices(devices)
    , m_writer(std::make_unique<CommandWrite>(&table, &devicesListener, &devices))
    , m_cornersCollector(BoardCorners())
{
}

// Defined here because the header only forward-declares CommandWrite, and unique_ptr needs the
// complete type to delete it.
ClientSender::~ClientSender() = default;

// The head's status just says that this is a command; which one travels as the packet's first
// integer, with its parameter as the second.
void ClientSender::SendCommand(QTcpSocket* socket, const std::string& serial, NetStatus command, int parameter)
{
    PacketHead head;
    head.netStatus = NetStatus::Command;
    head.serialNumber = serial;
    m_writer->WriteStatusPacket(socket, head, static_cast<std::int32_t>(command), parameter);
}

void ClientSender::SendDeviceInfo(QTcpSocket* socket)
{
    PacketHead head;
    head.netStatus = NetStatus::DeviceInfo;
    m_writer->WriteStatusPacket(socket, head, 0, 0);
    // Every newly seen device starts wanted, so this pass copies the
    // current frames of the open local devices. It runs here rather than
    // on the devices listener's thread because the device list was just
    // replaced on this one.
    m_devicesListener.Update();
}

void ClientSender::SendFrameInfo(QTcpSocket* socket, const std::string& serial, int streamType)
{
    NetStatus status = NetStatus::NoneNetStatus;
    switch (streamType) {
    case IRecDevice::ColorStream: status = NetStatus::FrameColorInfo; break;
    case IRecDevice::DepthStream: status = NetStatus::FrameDepthInfo; break;
    case IRecDevice::InfraredStream: status = NetStatus::FrameIRInfo; break;
    case IRecDevice::PointCloudStream: status = NetStatus::FramePointCloudInfo; break;
    default: return;
    }
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    m_writer->WriteStatusPacket(socket, head, -1, -1);
}

void ClientSender::SendFrame(QTcpSocket* socket, const std::string& serial)
{
    m_writer->WriteFrame(socket, serial);
}

void ClientSender::SendVideo(QTcpSocket* socket)
{
    // While recording, the frames are in the recording's file rather than
    // in memory; the server learns the time lines' lengths first.
    if (m_state.recordingVideo) {
        PacketHead head;
        head.netStatus = NetStatus::SendTimeLineInfo;
        head.serialNumber = "alldevices";
        m_writer->WriteStatusPacket(socket, head, -1, -1);
        m_writer->SendRecordedVideoFromFile(socket);
    } else {
        m_writer->SendRecordedVideo(socket);
    }
    SendCommand(socket, "alldevices", NetStatus::CommandIsReceived, -1);
    // Cleared last, so the flag stays set while the recording is read from its file and written.
    // Until then ClientReceiver::StartListen sends no acknowledgement.
    m_state.recordingVideo = false;
}

void ClientSender::SendChessboard3DCorners(QTcpSocket* socket, const std::string& serial, std::int32_t columns,
                                           std::int32_t rows)
{
    std::vector<float> xyz;
    const std::shared_ptr<IRecDevice> device = m_devices.FindDeviceSharedBySerial(serial);
    if (device && m_cornersCollector)
        xyz = m_cornersCollector(*device, columns, rows);
    // Corner count, then x, y, z of each, in this machine's byte order as
    // every custom buffer; a board not found goes out as count 0.
    const std::int32_t count = static_cast<std::int32_t>(xyz.size() / 3);
    // The entry is fetched by serial, not by buffer name, so it may still hold an earlier buffer.
    // Filling it and writing it belong together in one call.
    CustomBufferEntry& entry = m_writer->GetCustomBufferEntry(serial);
    // Each corner takes three 4-byte floats. A board with 54 corners gives 162 floats and 4 + 12 *
    // 54 = 652 bytes; with no corners the buffer is the 4 bytes of the count.
    entry.data.assign(4 + 12 * static_cast<std::size_t>(count), 0);
    entry.length = static_cast<std::int64_t>(entry.data.size());
    std::memcpy(entry.data.data(), &count, sizeof(count));
    if (count > 0)
        std::memcpy(entry.data.data() + 4, xyz.data(), 12 * static_cast<std::size_t>(count));
    m_writer->WriteCustomBufferNamed(socket, "TransferChessboard3DCorners", serial);
}

void ClientSender::SendUVFrom3DPoints(QTcpSocket* socket, const std::string& serial, std::int32_t count,
                                      const std::vector<float>& xyz)
{
    // The count is limited to the points really present, so the projection does not read past
    // `xyz`. A count of 10 with 24 floats gives 8 points and a size of 4 + 8 * 8 = 68 bytes; a
    // negative count gives 0.
    const std::int32_t points = std::max<std::int32_t>(0, std::min<std::int32_t>(count, xyz.size() / 3));
    const std::size_t size = 4 + 8 * static_cast<std::size_t>(points);
    CustomBufferEntry& entry = m_writer->GetCustomBufferEntry(serial);
    // The storage grows but does not shrink here, so `length`, not data.size(), tells how many
    // bytes belong to this answer.
    if (entry.data.size() < size)
        entry.data.resize(size);
    entry.length = static_cast<std::int64_t>(size);
    // A device that cannot project, or none, answers a count of 0; a
    // neutral projection answers zeros rather than an earlier buffer's bytes.
    std::fill(entry.data.begin(), entry.data.begin() + static_cast<std::ptrdiff_t>(size), std::uint8_t(0));
    const std::shared_ptr<IRecDevice> device = m_devices.FindDeviceSharedBySerial(serial);
    if (device && points > 0) {
        std::vector<float> pixels(2 * static_cast<std::size_t>(points), 0.0f);
        RecCoordinateMapper mapper(device.get());
        // The count is filled in only after a successful projection. On failure it keeps the 0
        // from the fill above, although `length` still covers the requested points.
        if (mapper.ProjectPointsToColor(xyz.data(), points, pixels.data())) {
            std::memcpy(entry.data.data() + 4, pixels.data(), pixels.size() * sizeof(float));
            std::memcpy(entry.data.data(), &points, sizeof(points));
        }
    }
    m_writer->WriteCustomBufferNamed(socket, "UVFrom3DPoints", serial);
}

// Replaces the serial's whole entry with the given bytes, which go out as they are: a count or
// other header must already be in them.
void ClientSender::WriteCustomBuffer(QTcpSocket* socket, const std::string& name, const std::string& serial,
                                     const std::vector<std::uint8_t>& bytes)
{
    CustomBufferEntry& entry = m_writer->GetCustomBufferEntry(serial);
    entry.data = bytes;
    entry.length = static_cast<std::int64_t>(bytes.size());
    m_writer->WriteCustomBufferNamed(socket, name, serial);
}

void ClientSender::SendFile(QTcpSocket* socket, const QString& path, const std::string& serial)
{
    m_writer->WriteFile(socket, serial, path);
}

void ClientSender::SetStreamWaits(int frameInfoMs, int frameMs)
{
    m_writer->SetStreamWaits(frameInfoMs, frameMs);
}
