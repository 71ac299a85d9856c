// A capture node's own writers over a real loopback socket, with scripted
// devices in the device manager behind a real devices listener: frame
// infos and frames carry the devices' bytes, recorded videos their frame
// sets and time lines, and a server-side packet reader fed with what
// arrived ends up with the same bytes and stays in step.
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Command/Write/CommandWrite.h"
#include "Sources/Utils/Network/Devices/DevicesListener.h"
#include "Sources/Utils/Network/NetLog.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "recorder/RecVideo.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/Network/Command/ReaderRig.h"
#include "tests/Sources/Utils/Network/Command/Write/WriterLoopback.h"
#include "tests/support/TempDir.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

using nettest::FeedDevice;
using nettest::HubLines;
using nettest::ReaderRig;

namespace {

// A device with every stream of an Intel camera; `started` names the
// streams it runs.
class StationDevice : public velmoratest::FakeDevice
{
public:
    // Only the formats of the two extra frames are set here; their bytes come later through
    // IRFrame and CloudFrame. The set is taken by value and moved, so each device keeps its own
    // list of running streams.
    StationDevice(const std::string& identifier, std::int32_t kind, std::set<int> started)
        : FakeDevice(identifier, kind)
        , m_started(std::move(started))
    {
        RecFrameInfo ir;
        ir.Init(identifier, 4, 2, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream);
        m_ir.SetFormat(this, ir);
        RecFrameInfo cloud;
        cloud.Init(identifier, 4, 2, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream);
        m_cloud.SetFormat(this, cloud);
    }
    // Infrared and point cloud are answered from this class's own frames; colour, depth and any
    // other type fall through to the base class. The pointer refers to a member, so it is valid
    // only as long as the device lives.
    RecFrame* GetFrame(int type) override
    {
        if (type == InfraredStream)
            return &m_ir;
        if (type == PointCloudStream)
            return &m_cloud;
        return FakeDevice::GetFrame(type);
    }
    // The answer comes from the fixed set, not from whether a frame holds data. That is what lets
    // WEB09 count as running colour although no colour ever arrives.
    bool IsStreamStarted(int type) override { return m_started.count(type) > 0; }
    RecFrame* IRFrame() { return &m_ir; }
    RecFrame* CloudFrame() { return &m_cloud; }

private:
    std::set<int> m_started;
    RecFrame m_ir;
    RecFrame m_cloud;
};

// Byte i is seed + 7 * i, cut to eight bits: Pattern(24, 5) starts 5, 12, 19, and in Pattern(128,
// 4) byte 36 is 256, stored as 0. Different seeds give different bytes, so a stream delivered
// under the wrong device or frame fails the comparison.
std::vector<std::uint8_t> Pattern(int count, int seed)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + 7 * i);
    return bytes;
}

// Collects the log for as long as it lives. The sink captures this, so the destructor has to take
// it out again before the lines go away, and only one instance can listen at a time. The mutex is
// there because a line may be logged on another thread than the one that calls Has.
class NetLogLines
{
public:
    NetLogLines()
    {
        NetLog::Instance().SetSink([this](const QString& line) {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_lines << line;
        });
    }
    ~NetLogLines() { NetLog::Instance().SetSink(nullptr); }
    bool Has(const QString& text)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        for (const QString& line : m_lines)
            if (line.contains(text))
                return true;
        return false;
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

// The node: an Intel camera running every stream, a webcam running colour,
// a webcam whose colour never arrives and a closed camera.
struct Node
{
    Node()
    {
        // The manager is a process-wide instance, so devices left by an earlier test are dropped
        // before new ones are added.
        RecDeviceManager::DestroyInstance();
        intel = std::make_shared<StationDevice>("INTEL01", 9, std::set<int>{1, 2, 3, 5});
        web = std::make_shared<StationDevice>("WEB02", 6, std::set<int>{2});
        silent = std::make_shared<StationDevice>("WEB09", 6, std::set<int>{2});
        closed = std::make_shared<StationDevice>("SHUT04", 6, std::set<int>{2});
        // SHUT04 is left out of this loop and so stays closed, yet it is registered and listed in
        // the table below like the others.
        for (auto* device : {intel.get(), web.get(), silent.get()})
            EXPECT_TRUE(device->Open(false, false, 0));
        // The sizes follow from 4 x 2 pixels: 24 bytes of colour at three per pixel, 16 of depth
        // at two, 8 of infrared at one and 128 of point cloud at sixteen. WEB09 gets no data at
        // all.
        intel->GetColorFrame()->SetData(Pattern(24, 1).data(), 24);
        intel->GetDepthFrame()->SetData(Pattern(16, 2).data(), 16);
        intel->IRFrame()->SetData(Pattern(8, 3).data(), 8);
        intel->CloudFrame()->SetData(Pattern(128, 4).data(), 128);
        web->GetColorFrame()->SetData(Pattern(24, 5).data(), 24);
        for (const auto& device : {intel, web, silent, closed})
            RecDeviceManager::Instance().AddDevice(device);
        // Serials and kinds are matched by position, so both are filled in the same pass over the
        // devices, and the count given to SetDevices has to equal their length.
        BiVector<BiString> serials;
        BiVector<std::int32_t> kinds;
        for (const auto& device : {intel, web, silent, closed}) {
            serials.PushBack(BiString(device->GetDeviceInfo()->Identifier().c_str()));
            kinds.PushBack(device->GetDeviceInfo()->Kind());
        }
        table.SetDevices(4, serials, kinds);
        // The connection check is fixed to true, so the listener's passes are never put off for
        // want of a connection.
        listener = new DevicesListener([] { return true; }, &table, &RecDeviceManager::Instance());
        writer = std::make_unique<CommandWrite>(&table, listener, &RecDeviceManager::Instance());
        writer->SetWaits(10, 1000);
        writer->SetStreamWaits(500, 500);
    }
    ~Node()
    {
        // The order matters: the writer holds the listener, the table and the manager, so it goes
        // first. The listener works on the manager's devices and is deleted before the manager is
        // destroyed. The table is a member and outlives this whole body.
        writer.reset();
        delete listener;
        RecDeviceManager::DestroyInstance();
    }

    // What `write` sends, up to a sentinel.
    QByteArray Capture(const std::function<void(CommandWrite&, QTcpSocket*)>& write)
    {
        // Each capture has its own connection, so bytes of one call can't run into the next.
        nettest::WriterLoopback link;
        EXPECT_NE(link.received, nullptr);
        write(*writer, &link.sender);
        // The sentinel goes through the same socket after the writer has returned, and TCP keeps
        // the order, so everything the writer sent lies before it. It also lets a writer that
        // sends nothing be seen as an empty result instead of a time-out.
        const QByteArray sentinel = PacketBuilder::MakeCommand("END", NetStatus::EndListen, 0);
        link.sender.write(sentinel);
        return link.ReceiveUntil(sentinel);
    }
    void Status(QTcpSocket* socket, NetStatus status, const char* serial)
    {
        // Only the status and the serial are set; the rest of the head keeps its defaults. The two
        // -1 arguments are placeholders for records that carry no command; the in-memory video
        // test passes a command status in the first of them.
        PacketHead head;
        head.netStatus = status;
        head.serialNumber = serial;
        writer->WriteStatusPacket(socket, head, -1, -1);
    }
    // The announcement and the frame infos of the Intel camera and the
    // webcam, as a server receives them before any frame.
    QByteArray Introduction()
    {
        // Tests that feed a reader put these bytes in front of the frames. WEB02 gets a colour
        // info only, since colour is the one stream it runs.
        return Capture([this](CommandWrite&, QTcpSocket* s) {
            Status(s, NetStatus::DeviceInfo, "");
            for (NetStatus status : {NetStatus::FrameColorInfo, NetStatus::FrameDepthInfo, NetStatus::FrameIRInfo,
                                     NetStatus::FramePointCloudInfo})
                Status(s, status, "INTEL01");
            Status(s, NetStatus::FrameColorInfo, "WEB02");
        });
    }

    std::shared_ptr<StationDevice> intel;
    std::shared_ptr<StationDevice> web;
    std::shared_ptr<StationDevice> silent;
    std::shared_ptr<StationDevice> closed;
    NetDeviceTable table;
    DevicesListener* listener = nullptr;
    std::unique_ptr<CommandWrite> writer;
};

QTcpSocket* Key()
{
    // Serves purely as a lookup key: ReadFrom and the server table's buffer getters are given the
    // same value, so what was stored for this client is found again. No socket exists at the
    // address, so nothing may dereference it.
    return reinterpret_cast<QTcpSocket*>(std::uintptr_t(0x100));
}

std::vector<std::uint8_t> Bytes(const PartBuffer& buffer)
{
    // A missing buffer becomes an empty vector, so the comparison with a pattern fails cleanly
    // instead of reading through null.
    return buffer ? *buffer : std::vector<std::uint8_t>();
}

TEST(NodeWriters, FrameInfosAreTheEncodersRecordsOfTheServedStreams)
{
    Node node;
    const QByteArray bytes = node.Introduction();
    // The expected bytes come from the separate Python encoder, so a layout error that writer and
    // reader had in common would still show. SHUT04 is announced although it was never opened.
    EXPECT_EQ(bytes, nettest::Python(QStringLiteral(
                         "device_info([(9, b'INTEL01'), (6, b'WEB02'), (6, b'WEB09'), (6, b'SHUT04')])"
                         " + frame_info(2, b'INTEL01', 4, 2, 1, 1, [-1.0] * 10)"
                         " + frame_info(3, b'INTEL01', 4, 2, 2, 2, [-1.0] * 10)"
                         " + frame_info(4, b'INTEL01', 4, 2, 4, 3, [-1.0] * 10)"
                         " + frame_info(5, b'INTEL01', 4, 2, 5, 4, [-1.0] * 10)"
                         " + frame_info(2, b'WEB02', 4, 2, 1, 1, [-1.0] * 10)")));
    velmoratest::TempDir folder;
    ReaderRig rig(true, folder.Path());
    FeedDevice feed;
    feed.Feed(bytes);
    // The same bytes now go through the reader, which has to report one event per record, in the
    // order they were sent.
    rig.reader->ReadFrom(Key(), feed);
    EXPECT_EQ(rig.receiver->events,
              (QStringList{QStringLiteral("devices INTEL01:9 WEB02:6 WEB09:6 SHUT04:6"),
                           QStringLiteral("frame info 2 INTEL01"), QStringLiteral("frame info 3 INTEL01"),
                           QStringLiteral("frame info 4 INTEL01"), QStringLiteral("frame info 5 INTEL01"),
                           QStringLiteral("frame info 2 WEB02")}));
}

TEST(NodeWriters, StreamsNotServedInTimeWriteNoRecord)
{
    Node node;
    HubLines::Instance().Take();
    // The silent webcam never has a colour frame; a webcam has no IR.
    const QByteArray bytes = node.Capture([&](CommandWrite&, QTcpSocket* s) {
        // The two requests fail for different reasons: WEB09 is a known, open device whose colour
        // has no data, while NOSUCH is in neither the manager nor the table. Each has its own log
        // text, checked below.
        node.Status(s, NetStatus::FrameColorInfo, "WEB09");
        node.Status(s, NetStatus::FrameIRInfo, "NOSUCH");
    });
    EXPECT_TRUE(bytes.isEmpty());
    const QStringList lines = HubLines::Instance().Take();
    EXPECT_TRUE(lines.contains(QStringLiteral("Can't read color stream WEB09"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("ERROR: Can't read ir stream NOSUCH"))) << lines.join('|').toStdString();
}

TEST(NodeWriters, FramesCarryTheDevicesBytesToTheServer)
{
    Node node;
    NetLogLines log;
    const QByteArray introduction = node.Introduction();
    const QByteArray intel = node.Capture([](CommandWrite& w, QTcpSocket* s) { w.WriteFrame(s, "INTEL01"); });
    const QByteArray web = node.Capture([](CommandWrite& w, QTcpSocket* s) { w.WriteFrame(s, "WEB02"); });
    const QByteArray closed = node.Capture([](CommandWrite& w, QTcpSocket* s) { w.WriteFrame(s, "SHUT04"); });
    const QByteArray silent = node.Capture([](CommandWrite& w, QTcpSocket* s) { w.WriteFrame(s, "WEB09"); });

    // Four pairs of marker and data, then a closing marker. A marker has size 24 and total 0; a
    // data packet repeats its size as the total. That is how 6:0:24:24, the colour bytes, differs
    // from the markers around it.
    EXPECT_EQ(nettest::Heads(intel), QStringLiteral("6:0:24:0 6:0:24:24 6:0:24:0 6:0:16:16 6:0:24:0 6:0:8:8 "
                                                    "6:0:24:0 6:0:128:128 6:0:24:0"));
    // A webcam: "ColorData", its bytes, "EndFrame".
    EXPECT_EQ(web, nettest::Python(QStringLiteral("marker(6, b'WEB02', b'ColorData') + packet(6, b'WEB02', bytes((5 + 7 "
                                                  "* i) % 256 for i in range(24)), total=24) + marker(6, b'WEB02', "
                                                  "b'EndFrame')")));
    // A closed device is answered with a command packet, so the other side hears about it. An open
    // device whose frame never comes sends nothing and leaves only a log line.
    EXPECT_EQ(closed, nettest::Python(QStringLiteral("command(b'SHUT04', 54, -1)")));
    EXPECT_TRUE(silent.isEmpty());
    EXPECT_TRUE(log.Has(QStringLiteral("Can't send frame WEB09")));

    velmoratest::TempDir folder;
    ReaderRig rig(true, folder.Path());
    FeedDevice feed;
    // The three captures are joined into one stream, so the reader has to find every packet
    // boundary by itself. The introduction goes first because it announces the devices and their
    // formats.
    feed.Feed(introduction + intel + web);
    rig.reader->ReadFrom(Key(), feed);
    EXPECT_TRUE(rig.receiver->events.contains(QStringLiteral("announce 9 INTEL01 colour 24")));
    EXPECT_TRUE(rig.receiver->events.contains(QStringLiteral("frame WEB02")));
    const BiString intelKey("INTEL01");
    // Buffers are looked up by client and serial. The colour of both cameras is the same size, so
    // only their seeds, 1 and 5, show that they were not mixed up.
    EXPECT_EQ(Bytes(rig.serverTable.ColourBuffer(Key(), intelKey)), Pattern(24, 1));
    EXPECT_EQ(Bytes(rig.serverTable.DepthBuffer(Key(), intelKey)), Pattern(16, 2));
    EXPECT_EQ(Bytes(rig.serverTable.IRBuffer(Key(), intelKey)), Pattern(8, 3));
    EXPECT_EQ(Bytes(rig.serverTable.PointCloudBuffer(Key(), intelKey)), Pattern(128, 4));
    EXPECT_EQ(Bytes(rig.serverTable.ColourBuffer(Key(), BiString("WEB02"))), Pattern(24, 5));
}

RecFrameInfo Info(const char* serial, std::int32_t pixel, std::int32_t stream)
{
    RecFrameInfo info;
    // The size is always 4 x 2, so the data assigned with this info must be 24 bytes for Rgb24 and
    // 16 for Depth16.
    info.Init(serial, 4, 2, pixel, stream);
    return info;
}

// INTEL01: three frames with depth, colour in frames 0 and 1 only; WEB02:
// nothing recorded (an empty time line).
void FillRecording(RecVideo& video)
{
    // Device infos and time lines belong together by index: 0 is INTEL01 and 1 is WEB02, so the
    // second list is resized to the length of the first.
    video.mDeviceInfos = {RecDeviceInfo("INTEL01", 9), RecDeviceInfo("WEB02", 6)};
    video.mTimeLines.resize(2);
    for (int v = 0; v < 3; ++v) {
        RecFrameSet frames;
        // Depth uses seeds 40 to 42 and colour 80 and 81, so every recorded frame can be told from
        // the others by its bytes.
        frames.depth.Assign(Pattern(16, 40 + v).data(), 16, Info("INTEL01", RecFrameInfo::Depth16, RecFrameInfo::DepthStream));
        if (v < 2)
            frames.color.Assign(Pattern(24, 80 + v).data(), 24, Info("INTEL01", RecFrameInfo::Rgb24, RecFrameInfo::ColorStream));
        // The frames are stamped 0, 33 and 66, the values the server's time line is later checked
        // against.
        video.mTimeLines[0].AddCopy(frames, 33 * v);
    }
}

// A server's recording of the same devices, empty.
void FillServerRecording(RecVideo& video)
{
    video.mDeviceInfos = {RecDeviceInfo("INTEL01", 9), RecDeviceInfo("WEB02", 6)};
    // The time lines exist but hold no frames, which gives the reader a place under each device
    // index for the times it receives.
    video.mTimeLines.resize(2);
}

TEST(NodeWriters, HeadVideoListsEveryRecordedDevice)
{
    Node node;
    RecVideo video;
    FillRecording(video);
    node.table.SetRecVideo(&video);
    const QByteArray bytes = node.Capture(
        [&](CommandWrite&, QTcpSocket* s) { node.Status(s, NetStatus::SendTimeLineInfo, "alldevices"); });
    // The payload is the device count, then for each device its frame count, serial length and
    // serial: 2, then 3, 7, INTEL01, then 0, 5, WEB02. These are 32 bytes, yet the data size field
    // stays 0; only the block size covers them.
    EXPECT_EQ(bytes, nettest::Python(QStringLiteral(
                         "packet(35, b'alldevices', struct.pack('>iii', 2, 3, 7) + b'INTEL01' + struct.pack('>ii', 0, "
                         "5) + b'WEB02', data_size=0)")));
    // Without a recording the record says so, and the reader stays in step.
    node.table.SetRecVideo(nullptr);
    // With no recording a packet still goes out, holding a device count of 0.
    EXPECT_EQ(node.Capture([&](CommandWrite&, QTcpSocket* s) { node.Status(s, NetStatus::SendTimeLineInfo, "alldevices"); }),
              nettest::Python(QStringLiteral("packet(35, b'alldevices', struct.pack('>i', 0), data_size=0)")));
}

TEST(NodeWriters, AnInMemoryVideoReachesTheServerWithItsColourOnceAndItsTimeLines)
{
    Node node;
    RecVideo video;
    FillRecording(video);
    node.table.SetRecVideo(&video);
    const QByteArray introduction = node.Introduction();
    HubLines::Instance().Take();
    const QByteArray bytes = node.Capture([](CommandWrite& w, QTcpSocket* s) {
        w.SendRecordedVideo(s);
        // The head is built by a lambda called on the spot. This command follows the video
        // directly, so it is decoded correctly only if the reader consumed exactly the video's
        // bytes.
        w.WriteStatusPacket(s, [] {
            PacketHead head;
            head.netStatus = NetStatus::Command;
            head.serialNumber = "alldevices";
            return head;
        }(), static_cast<int>(NetStatus::CommandIsReceived), -1);
    });
    // Colour only with frame 1, the last that holds it; the webcam's empty
    // time line has no "TimeLine" marker.
    EXPECT_EQ(nettest::Heads(bytes),
              QStringLiteral("7:0:24:0 7:0:16:16 "
                             "7:0:24:0 7:0:24:24 7:0:24:0 7:0:16:16 "
                             "7:0:24:0 7:0:16:16 "
                             "7:0:24:0 7:0:3:3 7:0:24:0 "
                             "7:0:24:0 "
                             "8:0:0:0"));
    // Frame 2 was recorded without colour, which is logged and does not stop the sending: its
    // depth is still in the stream above.
    EXPECT_TRUE(HubLines::Instance().Take().contains(QStringLiteral("Color 2 of device INTEL01 is empty")));

    // Each data packet's bytes under the marker before it.
    std::map<QString, std::vector<std::uint8_t>> parts;
    // Kept across the loop, because a data packet is filed under the most recent marker, for
    // example "INTEL01 DepthData 2".
    QString marker;
    for (const nettest::WirePacket& p : nettest::Packets(bytes)) {
        if (p.status != 7)
            continue;
        // Size alone would not do, since colour data is also 24 bytes long; the total of 0 is what
        // identifies a marker. Its payload is read as a C string, so the text ends at the first
        // zero byte.
        if (p.dataSize == 24 && p.total == 0) {
            marker = QStringLiteral("%1 %2 %3")
                         .arg(QString::fromStdString(p.serial))
                         .arg(QString::fromLatin1(p.payload.constData()))
                         .arg(p.frame);
            continue;
        }
        parts[marker] = std::vector<std::uint8_t>(p.payload.begin(), p.payload.end());
    }
    // A part that never arrived is created empty by the lookup and so fails the comparison.
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(parts[QStringLiteral("INTEL01 DepthData %1").arg(v)], Pattern(16, 40 + v)) << v;
    EXPECT_EQ(parts[QStringLiteral("INTEL01 ColorData 1")], Pattern(24, 81));

    // The server's reader takes the whole stream and stays in step: the
    // time line lands in its recording and the closing command is read as
    // a command.
    velmoratest::TempDir folder;
    ReaderRig rig(true, folder.Path());
    RecVideo received;
    FillServerRecording(received);
    // The recording has to be in place before ReadFrom, since the received times are written into
    // it.
    rig.serverTable.SetRecording(&received);
    FeedDevice feed;
    feed.Feed(introduction + bytes);
    rig.reader->ReadFrom(Key(), feed);
    EXPECT_EQ(received.GetTimeline(0).mTimes, (std::vector<std::int32_t>{0, 33, 66}));
    // Stops the test here on an empty list, because back() needs at least one element.
    ASSERT_FALSE(rig.receiver->events.isEmpty());
    EXPECT_EQ(rig.receiver->events.back(), QStringLiteral("command CommandIsReceived alldevices -1"));
}

TEST(NodeWriters, AVideoFromItsFileSendsEveryFrameWithColourAndSkipsOneItCannotRead)
{
    Node node;
    velmoratest::TempDir folder;
    // Written as the recorder writes a video shot, frame by frame: the
    // webcam's one frame first, then the camera's three.
    RecVideo recorded;
    FillRecording(recorded);
    RecVideo video;
    video.mDeviceInfos = recorded.mDeviceInfos;
    video.mTimeLines.resize(2);
    // Video shots are named relative to the working folder.
    struct WorkingFolder
    {
        // The member initialiser of previous runs before this body, so it still sees the old
        // folder. The object is declared after the temporary folder and is therefore destroyed
        // first, which moves the process out of that folder before it goes.
        explicit WorkingFolder(const QString& folder) { entered = QDir::setCurrent(folder); }
        ~WorkingFolder() { QDir::setCurrent(previous); }
        QString previous = QDir::currentPath();
        bool entered = false;
    } working(QString::fromStdString(folder.Path()));
    ASSERT_TRUE(working.entered);
    RecVideoFile file(video);
    ASSERT_TRUE(file.BeginVideoShot(nullptr));
    RecFrameSet webFrames;
    webFrames.color.Assign(Pattern(24, 90).data(), 24, Info("WEB02", RecFrameInfo::Rgb24, RecFrameInfo::ColorStream));
    // The frame set is added to the time line before AppendDeviceFrame is called. What ends up in
    // the file is that frame and not the device's current data: the colour read back below has
    // seed 80, while the camera itself holds seed 1.
    video.GetTimeline(1).AddCopy(webFrames, 0);
    ASSERT_TRUE(file.AppendDeviceFrame(*node.web));
    for (int v = 0; v < 3; ++v) {
        video.GetTimeline(0).AddCopy(*recorded.GetTimeline(0).GetFrameSet(v), recorded.GetTimeline(0).mTimes[v]);
        ASSERT_TRUE(file.AppendDeviceFrame(*node.intel));
    }
    // The counts are set to the number of frames appended for each device before the shot is
    // finished.
    video.GetTimeline(0).mFramesCount = 3;
    video.GetTimeline(1).mFramesCount = 1;
    ASSERT_TRUE(file.FinishVideoShot());
    const std::string path = video.mFilePath;
    // The webcam's record, the first after the header (which ends with the
    // records' start), names a device the file does not have.
    {
        // The stored path may contain backslashes, which are ordinary characters in a file name
        // outside Windows, so they are turned round for QFile only. The log check below uses the
        // path as stored.
        QFile shot(QString::fromStdString(path).replace('\\', '/'));
        ASSERT_TRUE(shot.open(QIODevice::ReadWrite));
        const QByteArray bytes = shot.readAll();
        qint64 start = -1;
        // Looks for the header field that holds the records' start: an eight-byte value at offset
        // at that equals at + 16. A field at offset 100 would have to hold 116. The value is
        // copied out with memcpy because the offset need not be aligned, and the first match ends
        // the search.
        for (qint64 at = 0; start < 0 && at + 8 <= bytes.size(); ++at) {
            qint64 value = 0;
            std::memcpy(&value, bytes.constData() + at, 8);
            if (value == at + 16 && value + 8 <= bytes.size())
                start = value;
        }
        ASSERT_GT(start, 0);
        // The file has devices 0 and 1 only. Overwriting four bytes in place leaves the length of
        // the file and the position of all later records unchanged.
        const qint32 foreign = 99;
        shot.seek(start);
        // QFile may buffer this write; it is flushed when shot leaves the block, before the writer
        // reads the file.
        shot.write(reinterpret_cast<const char*>(&foreign), 4);
    }
    node.table.SetRecVideo(&video);
    HubLines::Instance().Take();
    const QByteArray bytes = node.Capture([&](CommandWrite& w, QTcpSocket* s) {
        node.Status(s, NetStatus::SendTimeLineInfo, "alldevices");
        w.SendRecordedVideoFromFile(s);
    });
    // Unlike the in-memory video, colour goes out with both frame 0 and frame 1, and every frame
    // ends with a closing marker. Frame 2 has depth only, hence three packets instead of five. The
    // two time lines follow, with sizes 3 and 1 for their numbers of entries.
    EXPECT_EQ(nettest::Heads(bytes).toStdString(),
              QStringLiteral("35:0:0:0 "
                             "7:0:24:0 7:0:24:24 7:0:24:0 7:0:16:16 7:0:24:0 "
                             "7:0:24:0 7:0:24:24 7:0:24:0 7:0:16:16 7:0:24:0 "
                             "7:0:24:0 7:0:16:16 7:0:24:0 "
                             "7:0:24:0 7:0:3:3 7:0:24:0 "
                             // The webcam: its unreadable frame left out,
                             // its time line kept.
                             "7:0:24:0 7:0:1:1 7:0:24:0")
                  .toStdString());
    const QStringList lines = HubLines::Instance().Take();
    EXPECT_TRUE(lines.contains(QStringLiteral("Can't read 0 frame in file %1").arg(QString::fromStdString(path))))
        << lines.join('|').toStdString();
    std::map<QString, std::vector<std::uint8_t>> parts;
    QString marker;
    for (const nettest::WirePacket& p : nettest::Packets(bytes)) {
        if (p.status != 7)
            continue;
        if (p.dataSize == 24 && p.total == 0) {
            // The serial can be left out of the key because the webcam's only frame was skipped,
            // so all frame data here belongs to INTEL01.
            marker = QStringLiteral("%1 %2").arg(QString::fromLatin1(p.payload.constData())).arg(p.frame);
            continue;
        }
        parts[marker] = std::vector<std::uint8_t>(p.payload.begin(), p.payload.end());
    }
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(parts[QStringLiteral("DepthData %1").arg(v)], Pattern(16, 40 + v)) << v;
    EXPECT_EQ(parts[QStringLiteral("ColorData 0")], Pattern(24, 80));
    EXPECT_EQ(parts[QStringLiteral("ColorData 1")], Pattern(24, 81));
}

} // namespace
