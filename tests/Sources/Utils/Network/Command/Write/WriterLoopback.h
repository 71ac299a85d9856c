/*
 * Sends a writer's output through a real TCP connection on the loopback address and makes what
 * arrives comparable. A test writes to the sender, ends with a sentinel and calls ReceiveUntil,
 * which drives both ends from the same thread without an event loop. The result is compared whole
 * with the bytes from Python, or split by Packets and summed up by Heads. The helpers use
 * non-fatal expectations, so a failure inside them marks the calling test as failed but lets it
 * run on.
 */
#pragma once

// What the packet-writer suites share: a loopback socket pair, the Python
// encoder written from the wire tables, and the packets of a byte stream.
#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nettest {

// Bytes of a Python expression over the encoder's functions.
inline QByteArray Python(const QString& expression)
{
    const QString script = QStringLiteral("import struct, sys\n"
                                          "sys.path.insert(0, '" VELMORA_SOURCE_DIR
                                          "/tests/Sources/Utils/Network/Command')\n"
                                          "from packet_codec import *\n"
                                          "sys.stdout.buffer.write(%1)\n")
                               .arg(expression);
    // Needs python3 on the path. An error in the expression shows as a non-zero exit code with
    // Python's own message.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

struct WriterLoopback
{
    WriterLoopback()
    {
        // Port 0 lets the system choose a free port, so test processes running side by side don't
        // collide.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        for (int attempt = 0; attempt < 200 && sender.state() != QAbstractSocket::ConnectedState; ++attempt) {
            // Clears what a failed attempt left behind, since connectToHost needs an unconnected
            // socket.
            sender.abort();
            sender.connectToHost(QHostAddress::LocalHost, server.serverPort());
            if (!sender.waitForConnected(1000))
                QThread::msleep(50);
        }
        if (server.waitForNewConnection(30000))
            received = server.nextPendingConnection();
    }
    // Everything up to the sentinel, which is dropped.
    QByteArray ReceiveUntil(const QByteArray& sentinel)
    {
        QByteArray bytes;
        QElapsedTimer clock;
        clock.start();
        // Each turn lets the sender flush, then reads what came; two minutes without the sentinel
        // ends the loop.
        while (received && !bytes.endsWith(sentinel) && clock.elapsed() < 120000) {
            sender.waitForBytesWritten(100);
            received->waitForReadyRead(100);
            bytes += received->readAll();
        }
        EXPECT_TRUE(bytes.endsWith(sentinel));
        bytes.chop(sentinel.size());
        return bytes;
    }
    QTcpServer server;
    QTcpSocket sender;
    QTcpSocket* received = nullptr;
};

struct WirePacket
{
    qint32 status = 0;
    std::string serial;
    qint32 packet = 0;
    qint64 dataSize = 0;
    qint32 frame = 0;
    qint64 total = 0;
    QByteArray payload;
};

// The packets of a stream by their sizeBlock; an empty list for a stream
// that does not end on a packet boundary.
inline std::vector<WirePacket> Packets(const QByteArray& bytes)
{
    std::vector<WirePacket> packets;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    while (!in.atEnd()) {
        WirePacket p;
        qint64 size = 0;
        qint32 lengthSN = 0;
        in >> size >> p.status >> lengthSN;
        // The length is checked before a buffer is made from it, so a stream that is out of step
        // can't ask for a huge or negative size.
        if (in.status() != QDataStream::Ok || lengthSN < 0 || lengthSN > 63)
            return {};
        QByteArray serial(lengthSN, '\0');
        in.readRawData(serial.data(), lengthSN);
        p.serial = serial.toStdString();
        in >> p.packet >> p.dataSize >> p.frame >> p.total;
        // The block size leaves out its own eight bytes. For INTEL01 and a 24-byte payload it is
        // 63, and 63 - 39 gives 24.
        const qint64 rest = size - 4 - 4 - lengthSN - 4 - 8 - 4 - 8;
        if (rest < 0 || rest > bytes.size())
            return {};
        p.payload.resize(static_cast<int>(rest));
        in.readRawData(p.payload.data(), static_cast<int>(rest));
        if (in.status() != QDataStream::Ok)
            return {};
        packets.push_back(p);
    }
    return packets;
}

// "status:packet:dataSize:totalSize" per packet.
inline QString Heads(const QByteArray& bytes)
{
    const std::vector<WirePacket> packets = Packets(bytes);
    // Tells a broken stream from an empty one, which gives an empty string.
    if (packets.empty() && !bytes.isEmpty())
        return QStringLiteral("truncated");
    QStringList heads;
    for (const WirePacket& p : packets)
        heads << QStringLiteral("%1:%2:%3:%4").arg(p.status).arg(p.packet).arg(p.dataSize).arg(p.total);
    return heads.join(' ');
}

} // namespace nettest
