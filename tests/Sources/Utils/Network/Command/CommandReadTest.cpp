// The packet reader against an encoder written from the wire tables in
// Python: the same records whole over a loopback socket, one byte per read,
// through socat's one-byte relay and split at every byte; the reader's edge
// cases and the malformed input it must refuse, each as a table.
#include "tests/Sources/Utils/Network/Command/ReaderRig.h"

#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Threads/TimestampName.h"
#include "tests/support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

using nettest::FeedDevice;
using nettest::HubLines;
using nettest::ReaderRig;

namespace {

// The tests use the pointer just as a key that tells sockets apart: FakeKey(1) is address 0x100,
// FakeKey(2) is 0x200. No object lives there, so it must not be dereferenced. The bytes come from
// a FeedDevice passed beside it.
QTcpSocket* FakeKey(std::uintptr_t n)
{
    return reinterpret_cast<QTcpSocket*>(n * 0x100);
}

// Runs the Python encoder with the scenario's name and returns what it prints. A failure is
// recorded but does not stop the caller, which has to check for an empty result itself.
QByteArray Scenario(const char* name)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/tests/Sources/Utils/Network/Command/packet_codec.py"),
                  QString::fromLatin1(name)});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

// What the receiver must report for the server scenario, in order. The list length also tells
// ReadUntil when to stop, and the split test takes the first seven entries as those before the
// live frame, so adding an event there means changing that count.
const QStringList kServerEvents = {
    QStringLiteral("devices INTEL01:9 WEB02:6"),
    QStringLiteral("frame info 2 INTEL01"),
    QStringLiteral("frame info 3 INTEL01"),
    QStringLiteral("frame info 4 INTEL01"),
    QStringLiteral("frame info 5 INTEL01"),
    QStringLiteral("frame info 2 WEB02"),
    QStringLiteral("devices INTEL01:9 WEB02:6"),
    QStringLiteral("announce 6 WEB02 colour 24"),
    QStringLiteral("frame WEB02"),
    QStringLiteral("command CommandIsReceived INTEL01 -1"),
    QStringLiteral("corners INTEL01 2 1 2 3 4 5 6"),
    QStringLiteral("buffer received INTEL01"),
    QStringLiteral("file INTEL01"),
};

// The same for the client scenario, with its length used in the same way.
const QStringList kClientEvents = {
    QStringLiteral("command StartListen alldevices 5"),
    QStringLiteral("record settings"),
    QStringLiteral("switch 3"),
    QStringLiteral("parameter A1 7 9"),
    QStringLiteral("buffer received A1"),
    QStringLiteral("calib A1 2048 255"),
    QStringLiteral("buffer received A1"),
    QStringLiteral("file A1"),
};

double Attribute(const RecFrameInfo* info, const char* name)
{
    // Returned as it is when info is null. No test expects -100, so it can't be mistaken for the
    // real -1 that one attribute holds.
    double value = -100;
    if (info)
        info->GetAttribute(name, &value);
    return value;
}

// What a server-side rig holds after the server scenario, whatever the
// delivery.
void ExpectServerState(ReaderRig& rig, QTcpSocket* key)
{
    // Compares content and order, so an event reported twice or too early fails as well.
    EXPECT_EQ(rig.receiver->events, kServerEvents);
    EXPECT_EQ(rig.serverTable.DeviceCount(), 2);
    const RecFrameInfo* colour = rig.serverTable.ColourInfo(key, BiString("INTEL01"));
    // ASSERT leaves just this helper, not the test that called it. It keeps the lines below from
    // using a null pointer.
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(GetResolutionX(*colour), 4);
    EXPECT_EQ(colour->PixelType(), 1);
    EXPECT_DOUBLE_EQ(Attribute(colour, "DEPTH_HORIZONTAL_FOV"), 1.25);
    EXPECT_DOUBLE_EQ(Attribute(colour, "MIN_DEPTH"), 0.5);
    // A real -1 is read once: the fields after it keep their own values.
    EXPECT_DOUBLE_EQ(Attribute(colour, "MAX_DEPTH"), -1.0);
    EXPECT_DOUBLE_EQ(Attribute(colour, "PROP_FOCAL_LENGTH"), 3.0);
    EXPECT_DOUBLE_EQ(Attribute(colour, "IR_SCALE"), 2.0);
    EXPECT_EQ(colour->Identifier(), "INTEL01");
    // The repeated frame info of WEB02 was read past; the first stands.
    const RecFrameInfo* web = rig.serverTable.ColourInfo(key, BiString("WEB02"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(GetResolutionX(*web), 4);
    EXPECT_DOUBLE_EQ(Attribute(web, "IR_SCALE"), 2.0);
    ASSERT_EQ(rig.announced.size(), 1u);
    ASSERT_NE(rig.announced[0].colourData, nullptr);
    // The pixel data itself starts with the word EndFrame and must be kept as data.
    EXPECT_EQ(std::string(rig.announced[0].colourData->begin(), rig.announced[0].colourData->begin() + 8), "EndFrame");
    ASSERT_EQ(rig.receiver->files.size(), 1u);
    QFile file(rig.receiver->files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    ASSERT_EQ(content.size(), 3000);
    // The pattern repeats every 251 bytes, so byte 250 is 250 and byte 251 is 0 again. As 251 is
    // prime, a lost or swapped block of a usual size shifts the pattern and is noticed. The cast
    // matters where char is signed: 200 would otherwise compare as -56.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(static_cast<unsigned char>(content[i]), i % 251);
    // The finished file has its final extension, not the ".part" that an incomplete one keeps.
    EXPECT_TRUE(rig.receiver->files[0].endsWith(QStringLiteral(".vxv")));
    EXPECT_TRUE(QFileInfo(rig.receiver->files[0]).fileName().startsWith(QStringLiteral("INTEL01_")));
    EXPECT_TRUE(rig.reader->LastFileWhole(key));
}

void ExpectClientState(ReaderRig& rig)
{
    EXPECT_EQ(rig.receiver->events, kClientEvents);
    // The event "record settings" carries no values, so the fields are checked in the table where
    // the reader left them.
    PendingVideoSettings& settings = rig.clientTable.PendingSettings();
    ASSERT_EQ(settings.serials.Count(), 2);
    EXPECT_STREQ(settings.serials[0].CStr(), "A1");
    EXPECT_STREQ(settings.serials[1].CStr(), "B22");
    EXPECT_EQ(settings.captureColor, 1);
    EXPECT_EQ(settings.captureDepth, 0);
    EXPECT_EQ(settings.colorResolution, 1080);
    EXPECT_EQ(settings.maxNumShots, 12);
    EXPECT_FLOAT_EQ(settings.timer, 0.5f);
    EXPECT_EQ(settings.isTimer, 1);
    EXPECT_EQ(settings.dampingSensors, 0);
    // A file of 0 bytes is created, closed and reported.
    ASSERT_EQ(rig.receiver->files.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(rig.receiver->files[0]));
    EXPECT_EQ(QFileInfo(rig.receiver->files[0]).size(), 0);
}

// Reads everything the socket brings until the receiver saw `events`
// records, within a generous ceiling.
void ReadUntil(ReaderRig& rig, QTcpSocket* socket, int events)
{
    QElapsedTimer clock;
    clock.start();
    // The time limit ends the loop without an error of its own; the caller's comparison of events
    // then reports what is missing.
    while (rig.receiver->events.size() < events && clock.elapsed() < 120000) {
        // Without an event loop only the wait brings new bytes in; a record
        // may wait for them with a few bytes already buffered.
        socket->waitForReadyRead(100);
        rig.reader->ReadPackets(socket);
    }
}

// Both ends of a real TCP connection in one thread and without an event loop, hence the waitFor
// calls. The accepted socket is a child of the server and is destroyed with it, so it must not be
// deleted or used after this object is gone.
struct Loopback
{
    Loopback()
    {
        // Port 0 lets the system choose a free one, so parallel runs don't collide.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }
    // A sending socket connected to `port`, and the accepted one.
    bool Connect(quint16 port)
    {
        // A relay that has just been started may not be listening yet, so a refused connection is
        // tried again after 50 ms. The abort resets the socket, which must be unconnected for
        // connectToHost.
        for (int attempt = 0; attempt < 200 && sender.state() != QAbstractSocket::ConnectedState; ++attempt) {
            sender.abort();
            sender.connectToHost(QHostAddress::LocalHost, port);
            if (!sender.waitForConnected(1000))
                QThread::msleep(50);
        }
        // With a relay in between, the connection accepted here is the relay's own and not that of
        // the sender.
        if (!server.waitForNewConnection(30000))
            return false;
        received = server.nextPendingConnection();
        return received != nullptr;
    }
    void Send(const QByteArray& bytes)
    {
        sender.write(bytes);
        // write just queues the bytes; waiting pushes them out. The loop also ends when a wait
        // fails or times out.
        while (sender.bytesToWrite() > 0 && sender.waitForBytesWritten(30000)) {
        }
    }
    QTcpServer server;
    QTcpSocket sender;
    QTcpSocket* received = nullptr;
};

// Whole sends the bytes over a direct connection, BytePerRead uses no socket at all, and Socat
// puts a relay between sender and server that passes on one byte at a time.
enum class Delivery { Whole, BytePerRead, Socat };

class CodecScenario : public ::testing::TestWithParam<std::tuple<bool, Delivery>>
{
};

// Each delivery must lead to the same events and state, as the reader's result may not depend on
// how the bytes are cut up.
TEST_P(CodecScenario, ReadsTheRecordsOfThePythonEncoder)
{
    const bool server = std::get<0>(GetParam());
    const Delivery delivery = std::get<1>(GetParam());
    const QByteArray bytes = Scenario(server ? "server" : "client");
    // Without this, a failed encoder would leave the test waiting for events that can't come.
    ASSERT_FALSE(bytes.isEmpty());
    velmoratest::TempDir folder;
    ReaderRig rig(server, folder.Path());
    const int expected = (server ? kServerEvents : kClientEvents).size();
    QTcpSocket* key = nullptr;
    if (delivery == Delivery::BytePerRead) {
        FeedDevice feed;
        key = FakeKey(1);
        // The reader is called after every single byte, so each field of each record is
        // interrupted at every possible place.
        for (int i = 0; i < bytes.size(); ++i) {
            feed.Feed(bytes.mid(i, 1));
            rig.reader->ReadFrom(key, feed);
        }
    } else {
        Loopback link;
        QProcess socat;
        quint16 port = link.server.serverPort();
        if (delivery == Delivery::Socat) {
            // Borrows a free port from the system and gives it back at once, so that socat can
            // listen on it.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 relay = probe.serverPort();
            probe.close();
            // Nothing of the relay's own is read here, so it must not wait
            // on a full pipe; without nodelay every relayed byte would wait
            // for the last one's acknowledgement.
            socat.setProcessChannelMode(QProcess::ForwardedChannels);
            socat.start(QStringLiteral("socat"),
                        {QStringLiteral("-b1"), QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,nodelay").arg(relay),
                         QStringLiteral("TCP:127.0.0.1:%1,nodelay").arg(port)});
            ASSERT_TRUE(socat.waitForStarted(30000));
            // The sender now connects to the relay, while the relay connects to link.server on the
            // first port.
            port = relay;
        }
        ASSERT_TRUE(link.Connect(port));
        link.Send(bytes);
        key = link.received;
        ReadUntil(rig, link.received, expected);
        if (delivery == Delivery::Socat) {
            socat.kill();
            // Waits for the process to be gone before its QProcess object is destroyed.
            socat.waitForFinished(30000);
        }
        // Checked inside this block, while link and the socket behind key still exist.
        if (server)
            ExpectServerState(rig, key);
        else
            ExpectClientState(rig);
        return;
    }
    if (server)
        ExpectServerState(rig, key);
    else
        ExpectClientState(rig);
}

// Both sides with three deliveries each: six tests.
INSTANTIATE_TEST_SUITE_P(Deliveries, CodecScenario,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Delivery::Whole, Delivery::BytePerRead,
                                                              Delivery::Socat)));

TEST(CommandRead, ASplitAnywhereReadsEveryFrameInfoOnce)
{
    const QByteArray bytes = Scenario("server");
    // The announcements and frame infos, up to the live frame.
    const int end = bytes.indexOf("ColorData") - 40 - 5;
    ASSERT_GT(end, 0);
    velmoratest::TempDir folder;
    // Both pieces hold at least one byte. Each split gets a new rig, so nothing read in an earlier
    // round can hide a mistake.
    for (int split = 1; split < end; ++split) {
        ReaderRig rig(true, folder.Path());
        FeedDevice feed;
        feed.Feed(bytes.left(split));
        rig.reader->ReadFrom(FakeKey(1), feed);
        feed.Feed(bytes.mid(split, end - split));
        rig.reader->ReadFrom(FakeKey(1), feed);
        // The seven events before the live frame. A frame info read twice would add an entry, a
        // lost one would leave a gap.
        ASSERT_EQ(rig.receiver->events, kServerEvents.mid(0, 7)) << "split at " << split;
        const RecFrameInfo* colour = rig.serverTable.ColourInfo(FakeKey(1), BiString("INTEL01"));
        // A stored -1 must be taken as a value even when the split falls into or beside it; if it
        // were read again, the fields after it would shift and the focal length would not be 3.
        ASSERT_DOUBLE_EQ(Attribute(colour, "MAX_DEPTH"), -1.0) << split;
        ASSERT_DOUBLE_EQ(Attribute(colour, "PROP_FOCAL_LENGTH"), 3.0) << split;
        ASSERT_EQ(GetResolutionX(*rig.serverTable.ColourInfo(FakeKey(1), BiString("WEB02"))), 4) << split;
    }
}

// Builds one packet from plain numbers. The status is a cast integer, so values without a name
// such as 99 can be sent, and the sizes are not compared with the payload, so a case can let them
// disagree.
QByteArray Head(std::int32_t status, const std::string& serial, std::int32_t packet, std::int64_t dataSize,
                std::int32_t frame, std::int64_t total, const QByteArray& payload = QByteArray())
{
    PacketHead head;
    head.netStatus = static_cast<NetStatus>(status);
    head.serialNumber = serial;
    head.packet = packet;
    head.dataSize = dataSize;
    head.numberOfFrame = frame;
    head.totalSize = total;
    PacketBuilder builder(head);
    builder.WriteRaw(payload.constData(), payload.size());
    return builder.Finish();
}

// Four bytes each with the highest first, so 9 becomes 00 00 00 09.
QByteArray Int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (std::int32_t v : values) {
        char bytes[4];
        qToBigEndian<qint32>(v, bytes);
        out.append(bytes, 4);
    }
    return out;
}

// The bytes come from a function, so packets are built when the test runs and not while the table
// is being set up before main. The server flag selects the side that reads them, and the events
// leave out the closing command that each case gets.
struct EdgeCase
{
    const char* name;
    bool server;
    std::function<QByteArray()> bytes;
    QStringList events;
};

class ReaderEdgeCases : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(ReaderEdgeCases, ReadsAndGoesOnWithTheNextPacket)
{
    const EdgeCase& edge = GetParam();
    velmoratest::TempDir folder;
    ReaderRig rig(edge.server, folder.Path());
    FeedDevice feed;
    // Every case ends with a command, which must still be read.
    feed.Feed(edge.bytes() + PacketBuilder::MakeCommand("Z", NetStatus::NextStep, 4));
    rig.reader->ReadFrom(FakeKey(1), feed);
    QStringList expected = edge.events;
    expected << QStringLiteral("command NextStep Z 4");
    EXPECT_EQ(rig.receiver->events, expected);
    // These inputs are odd but allowed, so the connection must stay open, unlike in
    // MalformedInput.
    EXPECT_TRUE(feed.isOpen());
}

QByteArray Message(std::int32_t status)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // A fixed stream version keeps the bytes the same whatever Qt version the test is built with.
    stream.setVersion(15);
    stream << QTime(1, 2, 3) << QStringLiteral("hello");
    return Head(status, "", 0, 0, 0, 0, payload);
}

// An empty list means that the input is read past without any event. In
// UnknownStatusConsumesItsRest the head gives a dataSize of 0 while 8 bytes follow, so the reader
// must skip by the size of the whole block, or "abcdefgh" would stand in front of the next
// command. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderEdgeCases,
    ::testing::Values(
        EdgeCase{"EmptySerial", false, [] { return PacketBuilder::MakeCommand("", NetStatus::StartListen, 2); },
                 {QStringLiteral("command StartListen  2")}},
        EdgeCase{"ParameterMinusOne", true,
                 [] { return PacketBuilder::MakeCommand("S", NetStatus::ShotCompleted, -1); },
                 {QStringLiteral("command ShotCompleted S -1")}},
        EdgeCase{"ShotCompletedAsStatusIsAMessage", true, [] { return Message(12); }, {}},
        EdgeCase{"UnknownStatusConsumesItsRest", false, [] { return Head(99, "X", 0, 0, 0, 0, "abcdefgh"); }, {}},
        EdgeCase{"ServerRecordOnTheClientIsReadPast", false,
                 [] { return Head(1, "", 0, 0, 0, 0, Int32s({1, 9, 2}) + "AB"); }, {}},
        EdgeCase{"EndWithoutBeginDispatchesNothing", true,
                 [] { return Head(39, "S", 0, 24, 0, 8, QByteArray("SensorSpecificParameter", 24)); }, {}},
        EdgeCase{"ChunkPastTheBufferIsDropped", false,
                 [] {
                     // The begin packet announces a buffer of 8 bytes. The chunk numbered 1 lies
                     // behind it and is dropped, and chunk 0 then fills it. Its bytes have the
                     // lowest first, unlike Int32s, and give the 7 and 9 of the event. The name is
                     // 23 characters long, and the length of 24 includes its terminating zero.
                     return Head(37, "S", 0, 24, 0, 8, QByteArray("SensorSpecificParameter", 24))
                            + Head(38, "S", 1, 8, 0, 8, QByteArray(8, 'x'))
                            + Head(38, "S", 0, 8, 0, 8, QByteArray("\x07\0\0\0\x09\0\0\0", 8))
                            + Head(39, "S", 0, 24, 0, 8, QByteArray("SensorSpecificParameter", 24));
                 },
                 {QStringLiteral("parameter S 7 9"), QStringLiteral("buffer received S")}},
        EdgeCase{"EmptyBufferIsABeginAndAnEnd", true,
                 [] {
                     // The total is 0, so the end follows the begin without a chunk. The name has
                     // a further byte after its zero, 7 in all.
                     return Head(37, "S", 0, 7, 0, 0, QByteArray("Other\0x", 7))
                            + Head(39, "S", 0, 7, 0, 0, QByteArray("Other\0x", 7));
                 },
                 {}},
        EdgeCase{"ByteBufferIsDiscarded", false, [] { return Head(43, "S", 0, 5, 0, 5, "12345"); }, {}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

struct Breach
{
    const char* name;
    std::function<QByteArray()> bytes;
    // Text that must occur in exactly one line logged for this case. It shows that the input was
    // refused for the intended reason and not by some other check.
    const char* field;
};

class MalformedInput : public ::testing::TestWithParam<Breach>
{
};

// The devices a server knows before each case: a webcam whose colour
// frames are 4 x 2 pixels of 3 bytes.
QByteArray KnownWebcam()
{
    RecFrameInfo info;
    // These dimensions fix the size of a colour part at 4 * 2 * 3 = 24 bytes, on which the 24 and
    // 23 byte cases in the table depend.
    info.Init("W", 4, 2, 1, 1);
    // One entry: the count 1, the value 6, the serial's length 1 and then the serial.
    return Head(1, "", 0, 0, 0, 0, Int32s({1, 6, 1}) + "W")
           + PacketBuilder::MakeFrameInfo(NetStatus::FrameColorInfo, "W", info);
}

// Written by hand instead of with PacketBuilder, so that lengthSN can be given freely. The eight
// zero bytes stand where the block size goes.
QByteArray RawHead(std::int32_t status, std::int32_t lengthSN, const QByteArray& rest)
{
    QByteArray out(8, '\0');
    out += Int32s({status, lengthSN}) + rest;
    return out;
}

QByteArray Int64(std::int64_t value)
{
    char bytes[8];
    qToBigEndian<qint64>(value, bytes);
    return QByteArray(bytes, 8);
}

// A head of serial "W" and no payload whose sizeBlock is as given.
QByteArray SizedHead(std::int64_t sizeBlock, std::int32_t status)
{
    // The head comes to 41 bytes, 33 of them after the size field, so the table's sizeBlock of 32
    // can't even cover the head itself.
    return Int64(sizeBlock) + Int32s({status, 1}) + "W" + Int32s({0}) + Int64(0) + Int32s({0}) + Int64(0);
}

// Depth info for the device W that KnownWebcam announced, so the values given here are what the
// reader has to judge.
QByteArray FrameInfoOf(std::int32_t width, std::int32_t height, std::int32_t type)
{
    RecFrameInfo info;
    info.Init("W", width, height, type, 1);
    return PacketBuilder::MakeFrameInfo(NetStatus::FrameDepthInfo, "W", info);
}

TEST_P(MalformedInput, ClosesOnlyThatSocketWithItsLine)
{
    const Breach& breach = GetParam();
    velmoratest::TempDir folder;
    ReaderRig rig(true, folder.Path());
    FeedDevice bad;
    FeedDevice good;
    bad.Feed(KnownWebcam());
    rig.reader->ReadFrom(FakeKey(1), bad);
    // Discards the lines logged so far, so that the count below covers the breach alone.
    HubLines::Instance().Take();
    // The command directly after the breach must not be read: once the input is refused, the rest
    // of that socket's bytes is ignored.
    bad.Feed(breach.bytes() + PacketBuilder::MakeCommand("W", NetStatus::NextStep, 1));
    rig.reader->ReadFrom(FakeKey(1), bad);
    EXPECT_FALSE(bad.isOpen());
    const QStringList lines = HubLines::Instance().Take();
    EXPECT_TRUE(lines.filter(QString::fromLatin1(breach.field)).size() == 1) << lines.join('\n').toStdString();
    EXPECT_FALSE(rig.receiver->events.contains(QStringLiteral("command NextStep W 1")));
    // Another socket of the same reader is read as before.
    good.Feed(PacketBuilder::MakeCommand("G", NetStatus::NextStep, 2));
    // A second key on the same reader shows that the refusal is kept per socket.
    rig.reader->ReadFrom(FakeKey(2), good);
    EXPECT_TRUE(rig.receiver->events.contains(QStringLiteral("command NextStep G 2")));
    EXPECT_TRUE(good.isOpen());
    // Nothing but ".part" files may remain of a refused transfer.
    for (const QString& name : QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files))
        EXPECT_TRUE(name.endsWith(QStringLiteral(".part"))) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedInput,
    ::testing::Values(
        Breach{"LengthSN64", [] { return RawHead(8, 64, QByteArray(64, 'a')); }, "lengthSN"},
        Breach{"DataSizeMinusOne",
               [] { return RawHead(43, 1, QByteArray("W") + Int32s({0}) + Int64(-1) + Int32s({0}) + Int64(0)); },
               "dataSize"},
        Breach{"DataSizeTwoToTheForty",
               [] {
                   // 2^40 bytes are about a terabyte, so the size must be refused from the head,
                   // before memory is taken for it.
                   return RawHead(43, 1, QByteArray("W") + Int32s({0}) + Int64(1LL << 40) + Int32s({0}) + Int64(0));
               },
               "dataSize"},
        // An unknown status, and one the server reads past: the rest by
        // sizeBlock would overflow before any bound.
        Breach{"UnknownSizeBlockNearInt64Min",
               [] { return SizedHead(std::numeric_limits<std::int64_t>::min() + 5, 99); }, "sizeBlock"},
        Breach{"SkippedSizeBlockNearInt64Min",
               [] { return SizedHead(std::numeric_limits<std::int64_t>::min() + 5, 31); }, "sizeBlock"},
        Breach{"SizeBlockShorterThanItsHead", [] { return SizedHead(32, 99); }, "sizeBlock"},
        Breach{"ChunkPastTotalSize",
               [] {
                   // One chunk of 24 bytes already makes up the whole total of 24, so chunk number
                   // 1 would begin where the part ends.
                   return PacketBuilder::MakePartMarker(NetStatus::FrameData, "W", "ColorData", 0)
                          + Head(6, "W", 1, 24, 0, 24, QByteArray(24, 'c'));
               },
               "frame part chunk"},
        Breach{"DeviceCountMillion", [] { return Head(1, "", 0, 0, 0, 0, Int32s({1000000})); }, "device count"},
        Breach{"Width100000", [] { return FrameInfoOf(100000, 2, 2); }, "frame info"},
        Breach{"PixelType3", [] { return FrameInfoOf(4, 2, 3); }, "frame info"},
        Breach{"WrongPartSize",
               [] {
                   // The sizes agree with each other, but W has frames of 24 bytes, so a part of
                   // 23 is refused.
                   return PacketBuilder::MakePartMarker(NetStatus::FrameData, "W", "ColorData", 0)
                          + Head(6, "W", 0, 23, 0, 23, QByteArray(23, 'c'));
               },
               "part size"},
        Breach{"TimeLineMillion",
               [] {
                   // Announces a total of 1000001 but sends a single value, so the refusal must
                   // come from the announced number and not from the data received.
                   return PacketBuilder::MakePartMarker(NetStatus::VideoData, "W", "TimeLine", 0)
                          + Head(7, "W", 0, 1, 0, 1000001, Int32s({5}));
               },
               "time line chunk"},
        Breach{"HeadVideoCount", [] { return Head(35, "alldevices", 0, 0, 0, 0, Int32s({65})); }, "HeadVideo count"},
        Breach{"FileSerialDotDot", [] { return Head(49, "../x", 0, 7, 0, 0, Int32s({3}) + "vxv"); }, "file serial"},
        Breach{"FileExtensionSlash", [] { return Head(49, "W", 0, 7, 0, 0, Int32s({3}) + "a/b"); }, "file extension"},
        Breach{"FileSerialColon", [] { return Head(49, "WX:1", 0, 7, 0, 0, Int32s({3}) + "vxv"); }, "file serial"},
        Breach{"FileExtensionColon", [] { return Head(49, "W", 0, 9, 0, 0, Int32s({5}) + "vxv:s"); }, "file extension"},
        Breach{"FileLongerThanAnnounced",
               [] {
                   // The first packet carries the extension: 4 bytes of length and 3 of text make
                   // its dataSize 7. The announced 4 bytes then arrive in full, and the next 4
                   // would make the file 8 bytes long.
                   return Head(49, "W", 0, 7, 0, 0, Int32s({3}) + "vxv") + Head(49, "W", 0, 4, 0, 4, "1234")
                          + Head(49, "W", 0, 4, 0, 4, "5678");
               },
               "file size"}),
    [](const ::testing::TestParamInfo<Breach>& info) { return std::string(info.param.name); });

TEST(CommandRead, AFileCutOffLeavesOnlyItsPart)
{
    velmoratest::TempDir folder;
    ReaderRig rig(true, folder.Path());
    FeedDevice feed;
    // Announces 20 bytes, delivers 10 and sends no end packet.
    feed.Feed(Head(49, "N1", 0, 7, 0, 0, Int32s({3}) + "vxv") + Head(49, "N1", 0, 10, 0, 20, "0123456789"));
    rig.reader->ReadFrom(FakeKey(1), feed);
    // Drops what the reader holds for this socket. The unfinished file stays on disk under its
    // ".part" name and is not reported to the receiver.
    rig.reader->ForgetSocket(FakeKey(1));
    const QStringList names = QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("N1_")) && names[0].endsWith(QStringLiteral(".vxv.part")));
    EXPECT_TRUE(rig.receiver->files.empty());
}

TEST(CommandRead, AShortFileIsReportedButNotWhole)
{
    velmoratest::TempDir folder;
    ReaderRig rig(true, folder.Path());
    FeedDevice feed;
    // The same 10 of 20 bytes, but now with the end packet, status 50. That makes the reader
    // report the file, so LastFileWhole is what tells a short file from a complete one.
    feed.Feed(Head(49, "N1", 0, 7, 0, 0, Int32s({3}) + "vxv") + Head(49, "N1", 0, 10, 0, 20, "0123456789")
              + Head(50, "N1", 0, 0, 0, 0));
    rig.reader->ReadFrom(FakeKey(1), feed);
    ASSERT_EQ(rig.receiver->files.size(), 1u);
    EXPECT_FALSE(rig.reader->LastFileWhole(FakeKey(1)));
    EXPECT_EQ(QFileInfo(rig.receiver->files[0]).size(), 10);
    // Under the clip's name it would pass for a whole clip.
    EXPECT_TRUE(rig.receiver->files[0].endsWith(QStringLiteral(".vxv.part"))) << rig.receiver->files[0].toStdString();
    const QStringList names = QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].endsWith(QStringLiteral(".vxv.part")));
}

// Names carry whole seconds: files of one device and kind that would take
// a name already there keep their own. The names of the coming seconds are
// taken in advance, so the clock cannot step past the clash.
TEST(CommandRead, FilesOfOneSecondKeepTheirOwnNames)
{
    velmoratest::TempDir folder;
    const QString root = QString::fromStdString(folder.Path());
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    for (int second = 0; second < 30; ++second) {
        // Must be built in the same way as the reader's own names, serial, underscore and
        // timestamp, or there would be no clash to test.
        const QString path = root + QStringLiteral("/N1_") + TimestampName(QStringLiteral("_"), now.addSecs(second))
                             + QStringLiteral(".vxv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
        earlier << path;
    }
    ReaderRig rig(true, folder.Path());
    FeedDevice feed;
    // Both transfers are queued before the single read below, so they normally fall into the same
    // second and compete with each other as well as with the files made above.
    for (const char* body : {"0123456789", "abcdefghij"})
        feed.Feed(Head(49, "N1", 0, 7, 0, 0, Int32s({3}) + "vxv") + Head(49, "N1", 0, 10, 0, 10, body)
                  + Head(50, "N1", 0, 0, 0, 0));
    rig.reader->ReadFrom(FakeKey(1), feed);
    ASSERT_EQ(rig.receiver->files.size(), 2u);
    EXPECT_TRUE(rig.reader->LastFileWhole(FakeKey(1)));
    EXPECT_NE(rig.receiver->files[0], rig.receiver->files[1]);
    // Equal lengths but different content, so a file that was overwritten or given the other's
    // bytes is noticed.
    const QByteArray expected[] = {"0123456789", "abcdefghij"};
    for (int k = 0; k < 2; ++k) {
        QFile file(rig.receiver->files[k]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected[k]);
        EXPECT_TRUE(rig.receiver->files[k].endsWith(QStringLiteral(".vxv")));
    }
    // The files that were there first must not have been replaced or appended to.
    for (const QString& path : earlier) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("earlier")) << path.toStdString();
    }
}

} // namespace
