#pragma once

#include "Sources/Utils/Network/Command/Packets/NetStatus.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommandWrite;
class DevicesListener;
class IRecDevice;
class NetDeviceTable;
class QTcpSocket;
class RecDeviceManager;
struct ClientState;

// Everything a capture node writes to its server: commands, its device
// list, frame infos, frames, recorded videos, chessboard corners, colour
// coordinates, custom buffers and files. Every operation runs on the
// thread that owns the socket (the client's listener thread) and is
// given that socket.
class ClientSender
{
public:
    // How the node finds the chessboard corners its server asks for: x, y,
    // z per corner, empty when none.
    using CornersCollector = std::function<std::vector<float>(IRecDevice& device, int columns, int rows)>;
    // The board finder of the calibration, one collector per request.
    static CornersCollector BoardCorners();

    ClientSender(NetDeviceTable& table, DevicesListener& devicesListener, ClientState& state,
                 RecDeviceManager& devices);
    ~ClientSender();

    void SendCommand(QTcpSocket* socket, const std::string& serial, NetStatus command, int parameter);
    // The announcement of the table's devices, then a pass of the devices
    // listener so that the server gets their current frames.
    void SendDeviceInfo(QTcpSocket* socket);
    // The serial's stream info for a stream type of IRecDevice; nothing for
    // another type.
    void SendFrameInfo(QTcpSocket* socket, const std::string& serial, int streamType);
    void SendFrame(QTcpSocket* socket, const std::string& serial);
    // The recorded video (from its file while recording), then
    // CommandIsReceived; the recording flag is cleared.
    void SendVideo(QTcpSocket* socket);
    // The board's 3D corners on the serial's device, as the
    // "TransferChessboard3DCorners" buffer; count 0 when none is found.
    void SendChessboard3DCorners(QTcpSocket* socket, const std::string& serial, std::int32_t columns,
                                 std::int32_t rows);
    // The colour-image coordinates of the server's camera points on the
    // serial's device, as the "UVFrom3DPoints" buffer.
    void SendUVFrom3DPoints(QTcpSocket* socket, const std::string& serial, std::int32_t count,
                            const std::vector<float>& xyz);
    void WriteCustomBuffer(QTcpSocket* socket, const std::string& name, const std::string& serial,
                           const std::vector<std::uint8_t>& bytes);
    void SendFile(QTcpSocket* socket, const QString& path, const std::string& serial);

    void SetStreamWaits(int frameInfoMs, int frameMs);
    void SetCornersCollector(CornersCollector collector) { m_cornersCollector = std::move(collector); }

private:
    DevicesListener& m_devicesListener;
    ClientState& m_state;
    RecDeviceManager& m_devices;
    std::unique_ptr<CommandWrite> m_writer;
    CornersCollector m_cornersCollector;
};
