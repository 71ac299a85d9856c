// Each writer over a real loopback socket: the bytes it sends equal those of
// the Python encoder written from the wire tables, its heads follow the
// chunking rules, and the packet reader reads them back as the records
// written. A sentinel packet ends every case, so "writes nothing" is seen
// without waiting for a silence.
#include "Sources/Utils/Network/Command/Write/ByteBlockWait.h"
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "tests/Sources/Utils/Network/Command/ReaderRig.h"
#include "tests/Sources/Utils/Network/Command/Write/WriterLoopback.h"
#include "tests/support/TempDir.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

using nettest::FeedDevice;
using nettest::HubLines;
using nettest::ReaderRig;

namespace {

using nettest::Heads;
using nettest::Python;
using Loopback = nettest::WriterLoopback;

struct WriterCase
{
    const char* name;
    std::function<void(CommandWrite&, QTcpSocket*, const QString& folder)> write;
    // The Python encoder's bytes for the same records; "b''" for none.
    const char* python;
    const char* heads;
    // Which reader side reads them back, and the events it reports; null
    // skips the read-back (records the reader needs a context for).
    bool serverReader;
    QStringList events;
};

void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

PacketHead Head(NetStatus status, const char* serial)
{
    PacketHead head;
    head.netStatus = status;
    head.serialNumber = serial;
    return head;
}

const WriterCase kCases[] = {
    {"FrameStatusWritesNothing",
     [](CommandWrite& w, QTcpSocket* s, const QString&) { w.WriteStatusPacket(s, Head(NetStatus::FrameData, "A1"), 0, 0); },
     "b''", "", false, {}},
    {"VideoStatusWritesNothing",
     [](CommandWrite& w, QTcpSocket* s, const QString&) { w.WriteStatusPacket(s, Head(NetStatus::VideoData, "A1"), 0, 0); },
     "b''", "", false, {}},
    {"Command",
     [](CommandWrite& w, QTcpSocket* s, const QString&) {
         w.WriteStatusPacket(s, Head(NetStatus::Command, "alldevices"), static_cast<int>(NetStatus::StartListen), 5);
     },
     "command(b'alldevices', 15, 5)", "8:0:0:0", false, {QStringLiteral("command StartListen alldevices 5")}},
    {"SwitchDevice",
     [](CommandWrite& w, QTcpSocket* s, const QString&) { w.WriteStatusPacket(s, Head(NetStatus::SendOnDevice, "A1"), 3, 1); },
     "packet(41, b'A1', struct.pack('>ii', 3, 1), data_size=0)", "41:0:0:0", false, {QStringLiteral("switch 3")}},
    {"HeadAlone",
     [](CommandWrite& w, QTcpSocket* s, const QString&) { w.WriteStatusPacket(s, Head(NetStatus::NextStep, "A1"), 7, 8); },
     "packet(30, b'A1')", "30:0:0:0", false, {}},
    {"CustomBufferOf2048Bytes",
     [](CommandWrite& w, QTcpSocket* s, const QString&) {
         CustomBufferEntry& entry = w.GetCustomBufferEntry("A1");
         for (int i = 0; i < 2048; ++i)
             entry.data.push_back(static_cast<std::uint8_t>(i % 256));
         entry.length = 2048;
         w.WriteCustomBufferNamed(s, "VolumeAndCalib", "A1");
     },
     "custom_buffer(b'A1', b'VolumeAndCalib', bytes(i % 256 for i in range(2048)))",
     "37:0:15:2048 38:0:1024:2048 38:1:1024:2048 39:0:15:2048", false,
     {QStringLiteral("calib A1 2048 255"), QStringLiteral("buffer received A1")}},
    {"EmptyCustomBuffer",
     [](CommandWrite& w, QTcpSocket* s, const QString&) {
         w.GetCustomBufferEntry("A1");
         w.WriteCustomBufferNamed(s, "SomeName", "A1");
     },
     // The reader announces only the buffers whose names it knows.
     "custom_buffer(b'A1', b'SomeName', b'')", "37:0:9:0 39:0:9:0", false, {}},
    {"UnknownCustomBufferWritesNothing",
     [](CommandWrite& w, QTcpSocket* s, const QString&) { w.WriteCustomBufferNamed(s, "SomeName", "B2"); }, "b''", "",
     false, {}},
    {"TimeLineOf600Entries",
     [](CommandWrite& w, QTcpSocket* s, const QString&) {
         std::vector<std::int32_t> times;
         for (int i = 0; i < 600; ++i)
             times.push_back(i * 33);
         w.WriteTimeLine(s, "A1", times);
     },
     "b''.join(packet(7, b'A1', b''.join(struct.pack('>i', i * 33) for i in range(k * 256, min(600, k * 256 + 256))),"
     " packet_index=k, data_size=min(256, 600 - k * 256), total=600) for k in range(3))",
     "7:0:256:600 7:1:256:600 7:2:88:600", false, {}},
    {"EmptyFile",
     [](CommandWrite& w, QTcpSocket* s, const QString& folder) {
         QFile file(folder + QStringLiteral("/clip.bin"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.close();
         w.WriteFile(s, "A1", file.fileName());
         // Kept until the peer confirms it.
         EXPECT_TRUE(file.exists());
     },
     "file_transfer(b'A1', b'bin', b'', 1024)", "49:0:7:0 50:0:0:0", false, {QStringLiteral("file A1")}},
    {"FileOf3000Bytes",
     [](CommandWrite& w, QTcpSocket* s, const QString& folder) {
         QFile file(folder + QStringLiteral("/scan.tar.gz"));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         for (int i = 0; i < 3000; ++i)
             file.putChar(static_cast<char>(i % 251));
         file.close();
         w.WriteFile(s, "A1", file.fileName());
     },
     "file_transfer(b'A1', b'tar.gz', bytes(i % 251 for i in range(3000)), 3000)", "49:0:10:0 49:0:3000:3000 50:0:0:0",
     false, {QStringLiteral("file A1")}},
    {"MissingFile",
     [](CommandWrite& w, QTcpSocket* s, const QString& folder) {
         HubLines::Instance().Take();
         w.WriteFile(s, "A1", folder + QStringLiteral("/absent.bin"));
         EXPECT_TRUE(HubLines::Instance().Take().contains(QStringLiteral("Can't open file %1/absent.bin").arg(folder)));
     },
     // CantOpenFile is one of the statuses the protocol's name table leaves
     // unnamed; the bytes above carry its 51.
     "command(b'A1', 51, -1)", "8:0:0:0", false, {QStringLiteral("command NULL A1 -1")}},
    {"WebcamFrame",
     [](CommandWrite& w, QTcpSocket* s, const QString&) {
         const QByteArray colour(24, '\x7f');
         w.WritePartMarker(s, "WEB02", netpacket::kColorDataName, 0, NetStatus::FrameData);
         w.WriteFramePartData(s, "WEB02", colour.constData(), colour.size(), NetStatus::FrameData);
         w.WritePartMarker(s, "WEB02", netpacket::kEndFrameName, 0, NetStatus::FrameData);
     },
     "marker(6, b'WEB02', b'ColorData') + packet(6, b'WEB02', b'\\x7f' * 24, total=24) + marker(6, b'WEB02', "
     "b'EndFrame')",
     "6:0:24:0 6:0:24:24 6:0:24:0", false, {}},
    {"VideoSettings",
     [](CommandWrite& w, QTcpSocket* s, const QString&) {
         PendingVideoSettings settings;
         settings.captureColor = 1;
         settings.captureDepth = 0;
         settings.colorResolution = 1080;
         settings.maxNumShots = 12;
         settings.timer = 0.5f;
         settings.isTimer = 1;
         settings.dampingSensors = 0;
         w.SendVideoSettings(s, {"A1", "B22"}, settings);
     },
     "packet(31, b'alldevices', struct.pack('>ii', 2, 2) + b'A1' + struct.pack('>i', 3) + b'B22'"
     " + struct.pack('>iiii', 1, 0, 1080, 12) + struct.pack('>d', 0.5) + struct.pack('>ii', 1, 0), data_size=0)",
     "31:0:0:0", false, {QStringLiteral("record settings")}},
    {"DeviceInfo",
     [](CommandWrite& w, QTcpSocket* s, const QString&) { w.WriteStatusPacket(s, Head(NetStatus::DeviceInfo, ""), 0, 0); },
     "device_info([(9, b'INTEL01'), (6, b'WEB02')])", "1:0:0:0", true, {QStringLiteral("devices INTEL01:9 WEB02:6")}},
};

class PacketWriters : public ::testing::TestWithParam<WriterCase>
{
};

TEST_P(PacketWriters, SendTheEncodersBytesAndReadBack)
{
    const WriterCase& c = GetParam();
    velmoratest::TempDir folder;
    NetDeviceTable table;
    BiVector<BiString> serials;
    serials.PushBack(BiString("INTEL01"));
    serials.PushBack(BiString("WEB02"));
    BiVector<std::int32_t> kinds;
    kinds.PushBack(9);
    kinds.PushBack(6);
    table.SetDevices(2, serials, kinds);
    CommandWrite writer(&table);
    writer.SetWaits(10, 1000);

    Loopback link;
    ASSERT_NE(link.received, nullptr);
    c.write(writer, &link.sender, QString::fromStdString(folder.Path()));
    const QByteArray sentinel = PacketBuilder::MakeCommand("END", NetStatus::EndListen, 0);
    link.sender.write(sentinel);
    const QByteArray bytes = link.ReceiveUntil(sentinel);

    EXPECT_EQ(bytes, Python(QString::fromLatin1(c.python)));
    EXPECT_EQ(Heads(bytes), QString::fromLatin1(c.heads));

    if (c.events.isEmpty())
        return;
    velmoratest::TempDir received;
    ReaderRig rig(c.serverReader, received.Path());
    FeedDevice feed;
    feed.Feed(bytes);
    QTcpSocket* key = reinterpret_cast<QTcpSocket*>(std::uintptr_t(0x100));
    rig.reader->ReadFrom(key, feed);
    EXPECT_EQ(rig.receiver->events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketWriters, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST(PacketWriters, CommandToAllReachesEveryNodeAndOnlyAsCommand)
{
    Loopback first;
    Loopback second;
    ASSERT_NE(first.received, nullptr);
    ASSERT_NE(second.received, nullptr);
    ClientRegistry registry;
    registry.SetClientSocket(QStringLiteral("10.0.0.1"), &first.sender);
    registry.SetClientSocket(QStringLiteral("10.0.0.2"), &second.sender);
    CommandWrite writer(&registry);
    writer.SetWaits(10, 1000);

    writer.WriteCommandToAll(Head(NetStatus::Message, "alldevices"), static_cast<int>(NetStatus::StartShot), 1);
    writer.WriteCommandToAll(Head(NetStatus::Command, "alldevices"), static_cast<int>(NetStatus::StartShot), 1);
    const QByteArray sentinel = PacketBuilder::MakeCommand("END", NetStatus::EndListen, 0);
    writer.WriteCommandToAll(Head(NetStatus::Command, "END"), static_cast<int>(NetStatus::EndListen), 0);
    const QByteArray expected = Python(QStringLiteral("command(b'alldevices', 11, 1)"));
    EXPECT_EQ(first.ReceiveUntil(sentinel), expected);
    EXPECT_EQ(second.ReceiveUntil(sentinel), expected);
}

TEST(PacketWriters, ByteBlockWaitGrowsPerWholePercent)
{
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 10}, {1023999, 10}, {1024000, 300}, {2047999, 300}, {51200000, 15000}, {102400000, 30000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(netpacket::ByteBlockWaitMs(c.first), c.second) << c.first;
}

} // namespace
