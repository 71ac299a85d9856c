/*
 * Runs a Server inside the test process against capture stations started as child processes, each
 * on a loopback address or in a network namespace of its own. The children report events as lines
 * on stdout, which Station and Relay collect and search, while Announcements and FrameCount gather
 * the server's callbacks under a mutex. The tests compare both sides, mostly by SHA-256 of the
 * frame bytes. The server must listen before a station starts, since the station is given its
 * port. Waiting goes through QTest::qWaitFor, which keeps the Qt event loop turning so that server
 * and process events are still handled.
 */
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "recorder/CaptureVideoSettings.h"
#include "recorder/RecVideo.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

// Upper bound of a single wait in milliseconds. The waits end as soon as their condition holds, so
// the full minute is spent only on a failure.
constexpr int kCeilingMs = 60000;

// One capture station process and what it printed.
class Station
{
public:
    Station(const QString& bind, quint16 port, const QString& serial, const QString& folder, int kind)
        : m_serial(serial)
    {
        // Standard error goes straight to the test's own output, which leaves stdout with nothing
        // but the lines that Line() parses.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VELMORA_CAPTURE_STATION),
                        {"--bind", bind, "--port", QString::number(port), "--serial", serial, "--folder", folder,
                         "--kind", QString::number(kind)});
    }
    ~Station() { Kill(); }
    // Ends the process without giving it a chance to close its link, as a crash would. Calling it
    // again is harmless: on a finished process both calls return at once, so a test may kill a
    // station that the destructor kills later.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(kCeilingMs);
    }
    // Also true for a line printed before the call, because old lines are kept. To wait for a
    // second event, its prefix must differ from that of the first.
    bool WaitFor(const QString& prefix)
    {
        return QTest::qWaitFor([&] { return !Line(prefix).isEmpty(); }, kCeilingMs);
    }
    // Moves the complete lines from the pipe into m_lines, then returns the first match, not the
    // newest. A half-received line stays in the process buffer until its end arrives. An empty
    // result means no match so far.
    QString Line(const QString& prefix)
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                return line;
        return QString();
    }
    // The checksums of the frames it recorded, in order.
    QStringList Recorded(int frames)
    {
        // Frames count from 0, so for 10 frames this waits for "recorded STATION1 9 ". The space
        // at the end keeps index 1 from matching 10. On a timeout the list comes back short and
        // the caller's comparison fails.
        WaitFor(QStringLiteral("recorded %1 %2 ").arg(m_serial).arg(frames - 1));
        QStringList shas;
        for (const QString& line : m_lines)
            if (line.startsWith(QStringLiteral("recorded ")))
                shas << line.section(QLatin1Char(' '), 3, 3);
        // Field 3 of "recorded SERIAL INDEX SHA", counted from 0, is the checksum.
        return shas;
    }
    const QString& Serial() const { return m_serial; }

private:
    QString m_serial;
    QProcess m_process;
    QStringList m_lines;
};

// The colour each announced device brought with its first frame.
class Announcements : public INetworkListener
{
public:
    void OnAddNewNetDevice(int, DeviceProperties properties) override
    {
        // The test thread reads the map while the server may call in from another one.
        std::lock_guard<std::mutex> lock(mutex);
        QByteArray colour;
        if (properties.colourData)
            colour = QByteArray(reinterpret_cast<const char*>(properties.colourData->data()),
                                static_cast<int>(properties.colourData->size()));
        // A device without colour data is still entered, with the hash of no bytes, so it counts
        // as announced but fails the checksum comparison. A repeated announcement overwrites its
        // entry, which makes Count() the number of distinct serials.
        shas[properties.serial] = QCryptographicHash::hash(colour, QCryptographicHash::Sha256).toHex();
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return shas.size();
    }
    // Public so that a test can hold it while reading shas. Count() locks it too and must not be
    // called with it held, as std::mutex is not recursive.
    std::mutex mutex;
    std::map<std::string, QString> shas;
};

// Opens a recording and returns the checksum of each colour frame of one device, in file order,
// with the frame times in `times`. If the file does not open or lacks the serial, the list is
// empty and `times` is left alone.
QStringList FileColours(const QString& path, const std::string& serial, std::vector<std::int32_t>& times)
{
    RecVideo video;
    RecVideoFile file(video);
    QStringList shas;
    if (!file.OpenVideoShot(nullptr, path.toUtf8().constData()))
        return shas;
    const int index = video.FindDeviceIndex(serial);
    if (index < 0)
        return shas;
    RecTimeline& line = video.GetTimeline(index);
    times = line.mTimes;
    for (int i = 0; i < line.mFramesCount; ++i) {
        // A frame that cannot be read ends the loop, so damage shows as a list shorter than the
        // frame count.
        if (!file.ReadDeviceFrame(serial.c_str(), i) || line.FrameSetCount() == 0)
            break;
        // The frame just read is the last set in the timeline, however many earlier ones it still
        // holds.
        const RecFrameData& colour = line.GetFrameSet(line.FrameSetCount() - 1)->color;
        shas << QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(colour.bytes.data()),
                                                    static_cast<int>(colour.Length())),
                                         QCryptographicHash::Sha256)
                    .toHex();
    }
    file.EndVideoShotReading();
    return shas;
}

// The file a station's recording was read back into; empty when it was not.
QString FileOf(const ServerProcessing::RecordingReport& report, const QString& station)
{
    const int at = report.readBack.indexOf(station);
    return at >= 0 && at < report.files.size() ? report.files[at] : QString();
}

// Takes a copy, so the report keeps the order that pairs readBack with files. The tests compare
// sorted lists because they do not depend on which station is read back first.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// A relay in Python between one station and the server that can hold the
// station's packets back.
class Relay
{
public:
    // `bind` is the address under which the server sees the relayed station, not the one the
    // station itself binds to.
    explicit Relay(quint16 serverPort, const QString& bind)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(VELMORA_SOURCE_DIR "/tests/Sources/Utils/Network/Server/relay.py"),
                         QStringLiteral("--bind"), bind, QStringLiteral("--port"), QString::number(serverPort)});
    }
    ~Relay()
    {
        m_process.kill();
        m_process.waitForFinished(kCeilingMs);
    }
    // Blocks until the script prints "port N" and returns N. After a timeout the expectation has
    // failed and the result is 0.
    quint16 Port()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Line(QStringLiteral("port ")).isEmpty(); }, kCeilingMs))
            << "the relay never told its port";
        return static_cast<quint16>(Line(QStringLiteral("port ")).section(QLatin1Char(' '), 1, 1).toUInt());
    }
    // Sends "slow N" to the script and waits for the same text back, so the hold is in force
    // before the test goes on. Since old lines are kept, a new value must not be the beginning of
    // an earlier one: 0 after 6000 is told apart, 600 would match the old line.
    void HoldBack(int ms)
    {
        m_process.write(QStringLiteral("slow %1\n").arg(ms).toLatin1());
        m_process.waitForBytesWritten(kCeilingMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Line(QStringLiteral("slow %1").arg(ms)).isEmpty(); }, kCeilingMs))
            << "the relay never took the hold of " << ms << " ms";
    }
    // Works as Station::Line does; public because a test also watches for the relay's "passed"
    // line.
    QString Line(const QString& prefix)
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                return line;
        return QString();
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

// The frames the server station's network devices are told about.
class FrameCount : public INetDeviceListener
{
public:
    void OnFrameReceived(const std::string& serial) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++frames[serial];
    }
    int Of(const std::string& serial)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // operator[] enters a zero for an unknown serial, so a device without frames reads as 0.
        return frames[serial];
    }
    std::mutex mutex;
    std::map<std::string, int> frames;
};

// A listening server, its receive folder and the stations of one test. The network devices also
// live in the process-wide RecDeviceManager, so TearDown has to take them out again.
class Stations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first: StartStations asks for ListeningPort(), which needs a listening server.
        ASSERT_TRUE(m_server.StartConnection());
        m_server.SetReceiveFolder(m_received.path());
        m_server.AddNetworkListener(m_announced);
        m_target.SetFilePath(QDir(m_received.path()).filePath(QStringLiteral("take.3dvideo")).toUtf8().constData());
        m_server.SetRecVideo(&m_target);
    }
    void TearDown() override
    {
        // The stations end before the server closes. Devices left in the manager would leak into
        // the next test, where a depth device such as SERVERDEPTH would change which shot the
        // server takes.
        m_stations.clear();
        m_server.CloseConnection();
        for (const auto& device : m_devices)
            RecDeviceManager::Instance().RemoveDevicesByIdentifier(device->GetDeviceInfo()->Identifier());
    }
    // Webcam stations; with `photoCamera` the last has a Canon camera.
    void StartStations(int count, bool photoCamera = false)
    {
        for (int i = 0; i < count; ++i) {
            const QString serial = QStringLiteral("STATION%1").arg(i + 1);
            const int kind = photoCamera && i == count - 1 ? 2 : 6;
            m_stations.push_back(std::make_unique<Station>(QStringLiteral("127.0.0.%1").arg(i + 2),
                                                           m_server.ListeningPort(), serial, m_folder.path(), kind));
            // The server station's network device of it, as its screen
            // creates one when the device is announced.
            auto device = std::make_shared<velmoratest::FakeDevice>(serial.toStdString(), 4);
            RecDeviceManager::Instance().AddDevice(device);
            m_devices.push_back(device);
            // Plain pointers; m_devices holds the shared ownership and is declared before
            // m_settings, so it is destroyed after it.
            m_settings.devices.push_back(device.get());
        }
    }

    // Working folder shared by the stations. It is separate from m_received, where the server puts
    // what it fetches, so the two sides do not write to the same place.
    QTemporaryDir m_folder;
    QTemporaryDir m_received;
    // Port 0 lets the system pick a free port, so runs side by side do not collide.
    Server m_server{0, QString()};
    RecVideo m_target;
    std::shared_ptr<Announcements> m_announced = std::make_shared<Announcements>();
    std::vector<std::unique_ptr<Station>> m_stations;
    std::vector<std::shared_ptr<velmoratest::FakeDevice>> m_devices;
    CaptureVideoSettings m_settings;
};

TEST_F(Stations, EachStationsLiveFrameAndRecordingReachTheServerWhole)
{
    StartStations(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_announced->Count() == 3; }, kCeilingMs));
    for (auto& station : m_stations) {
        ASSERT_TRUE(station->WaitFor(QStringLiteral("live ")));
        // Held for one pass of the loop, as shas is read directly here.
        std::lock_guard<std::mutex> lock(m_announced->mutex);
        EXPECT_EQ(m_announced->shas[station->Serial().toStdString()], station->Line("live ").section(' ', 2, 2))
            << station->Serial().toStdString();
    }

    // The recorder's own default of 10 frames a device.
    m_server.StartRecordVideo(m_settings);
    // LastRecording() is read only after this wait has succeeded, when the report belongs to the
    // recording just started.
    ASSERT_TRUE(m_server.WaitForRecording(kCeilingMs));
    const ServerProcessing::RecordingReport report = m_server.LastRecording();
    EXPECT_TRUE(report.complete);
    ASSERT_EQ(Sorted(report.readBack), QStringList({"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    for (int i = 0; i < 3; ++i) {
        Station& station = *m_stations[static_cast<std::size_t>(i)];
        std::vector<std::int32_t> times;
        const QString file = FileOf(report, QStringLiteral("127.0.0.%1").arg(i + 2));
        const QStringList colours = FileColours(file, station.Serial().toStdString(), times);
        // Checked apart from the checksums, because two lists that are equally short, or both
        // empty, would compare equal.
        EXPECT_EQ(colours.size(), 10);
        EXPECT_EQ(colours, station.Recorded(10)) << station.Serial().toStdString();
        std::vector<std::int32_t> expected;
        // The station stamps frame f with 40 * f + 7, so the times must come back as 7, 47 and so
        // on up to 367.
        for (int f = 0; f < 10; ++f)
            expected.push_back(40 * f + 7);
        EXPECT_EQ(times, expected);
    }
}

TEST_F(Stations, AStationKilledDuringTheRecordingIsNamedAndTheOthersAreReadBack)
{
    // Two seconds for an answer, far below kCeilingMs, so the server gives up on the dead station
    // well before the test's own wait runs out.
    m_server.SetAnswerLimit(2000);
    StartStations(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_announced->Count() == 3; }, kCeilingMs));
    // Once every station has started, the second dies before its
    // recording is read back.
    m_server.StartRecordVideo(m_settings);
    m_stations[1]->Kill();
    ASSERT_TRUE(m_server.WaitForRecording(kCeilingMs));
    const ServerProcessing::RecordingReport report = m_server.LastRecording();
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.lost, QStringList{"127.0.0.3"});
    EXPECT_EQ(report.lostSerials, std::vector<std::string>{"STATION2"});
    ASSERT_EQ(Sorted(report.readBack), QStringList({"127.0.0.2", "127.0.0.4"}));
    std::vector<std::int32_t> times;
    const QStringList colours = FileColours(FileOf(report, QStringLiteral("127.0.0.4")), "STATION3", times);
    EXPECT_EQ(colours.size(), 10);
    EXPECT_EQ(colours, m_stations[2]->Recorded(10));
}

TEST_F(Stations, BothNetShotsFinishWithAPhotoCameraStation)
{
    StartStations(3, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_announced->Count() == 3; }, kCeilingMs));
    // Without a depth device of its own the server takes the plain shot.
    ASSERT_FALSE(RecDeviceManager::Instance().HasDepthDevice());
    // A station prints "shot colour" for colour without depth and "shot depth" for anything else,
    // so the plain shot also shows up as "shot depth".
    EXPECT_TRUE(m_server.MakeNetShot());
    for (auto& station : m_stations)
        EXPECT_TRUE(station->WaitFor(QStringLiteral("shot depth"))) << station->Serial().toStdString();

    // With one, depth shots one station after another, then the colour
    // shots of the stations without depth cameras, the photo camera's too.
    auto depth = std::make_shared<velmoratest::FakeDevice>("SERVERDEPTH", 9);
    RecDeviceManager::Instance().AddDevice(depth);
    // Listed here so that TearDown removes it from the manager with the others.
    m_devices.push_back(depth);
    // Only "shot colour" is awaited afterwards: the "shot depth" lines of the first shot are still
    // stored and would match at once.
    EXPECT_TRUE(m_server.MakeNetShot());
    for (auto& station : m_stations)
        EXPECT_TRUE(station->WaitFor(QStringLiteral("shot colour"))) << station->Serial().toStdString();
}

TEST_F(Stations, ASlowStationFailsItsWaitsByNameWhileTheOthersFramesKeepComing)
{
    m_server.SetAnswerLimit(1500);
    FrameCount frames;
    // The server gets a plain pointer to a local object, so RemoveNetDevice has to run before the
    // test returns.
    m_server.AddNetDevice(&frames);
    m_stations.push_back(
        std::make_unique<Station>(QStringLiteral("127.0.0.2"), m_server.ListeningPort(), "FAST1", m_folder.path(), 6));
    Relay relay(m_server.ListeningPort(), QStringLiteral("127.0.0.6"));
    m_stations.push_back(std::make_unique<Station>(QStringLiteral("127.0.0.5"), relay.Port(), "SLOW2", m_folder.path(), 6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_announced->Count() == 2; }, kCeilingMs));

    // Held back past the limit: the waited command fails naming it.
    relay.HoldBack(6000);
    // The hold of 6000 ms is four times the answer limit of 1500 ms, so the wait ends without
    // SLOW2's answer.
    EXPECT_FALSE(m_server.SendCommand(NetStatus::Test1, "alldevices", true));
    EXPECT_EQ(m_server.Processing().LastSilent(), QStringList{"127.0.0.6"});
    // The other station answers and streams on.
    EXPECT_TRUE(m_server.SendCommand(NetStatus::Test2, "FAST1", true));
    // Taken before the request, so that a frame received earlier cannot satisfy the wait.
    const int before = frames.Of("FAST1");
    EXPECT_TRUE(m_server.RequestNextFrame("FAST1", false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.Of("FAST1") > before; }, kCeilingMs));
    // Once its late answer has gone on, the slow station answers in time
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.Line(QStringLiteral("passed")).isEmpty(); }, kCeilingMs));
    relay.HoldBack(0);
    EXPECT_TRUE(m_server.SendCommand(NetStatus::Test2, "alldevices", true));
    m_server.RemoveNetDevice(&frames);
}

// Whether network namespaces can be made here (root, iproute2).
bool NamespacesAvailable()
{
    if (::geteuid() != 0)
        return false;
    // Tries it for real by adding a namespace and deleting it again. The process id in the name
    // keeps parallel runs apart, and a missing `ip` tool also gives a non-zero result.
    const QString probe = QStringLiteral("vzprobe%1").arg(QCoreApplication::applicationPid());
    if (QProcess::execute(QStringLiteral("ip"), {"netns", "add", probe}) != 0)
        return false;
    QProcess::execute(QStringLiteral("ip"), {"netns", "del", probe});
    return true;
}

// A station in a namespace of its own; ended politely so its script
// removes the namespace.
class NamespaceStation
{
public:
    // The script's first argument is a tag made of the last five digits of the process id, "s" and
    // the index: process 1234567 with index 2 gives "34567s2". The check at the end of the test
    // looks for this tag behind "vz", so the two must change together.
    NamespaceStation(int index, quint16 port, const QString& serial, const QString& folder)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("sh"),
                        {QStringLiteral(VELMORA_SOURCE_DIR "/tests/Sources/Utils/Network/Server/netns_station.sh"),
                         QStringLiteral("%1s%2").arg(QCoreApplication::applicationPid() % 100000).arg(index),
                         Subnet(index), QStringLiteral(VELMORA_CAPTURE_STATION), "--port", QString::number(port),
                         "--serial", serial, "--folder", folder});
    }
    ~NamespaceStation()
    {
        // SIGTERM can be trapped by the script, which then cleans up; SIGKILL cannot and would
        // leave the namespace behind. It is therefore the last resort after the full wait.
        m_process.terminate();
        if (!m_process.waitForFinished(kCeilingMs))
            m_process.kill();
    }
    // The first three octets; callers append the rest, as in "10.231.2" with ".0/29" for the
    // network or ".2" for the station.
    static QString Subnet(int index) { return QStringLiteral("10.231.%1").arg(index); }

private:
    QProcess m_process;
};

TEST(StationNamespaces, StationsInTheirOwnNamespacesFindTheServerBySearch)
{
    if (!NamespacesAvailable())
        GTEST_SKIP() << "network namespaces need root and iproute2";
    QStringList allowed;
    for (int i = 1; i <= 3; ++i)
        allowed << NamespaceStation::Subnet(i) + QStringLiteral(".0/29");
    Server server(0, allowed.join(QLatin1Char(',')));
    ASSERT_TRUE(server.StartConnection());
    auto announced = std::make_shared<Announcements>();
    server.AddNetworkListener(announced);
    QTemporaryDir folder;
    {
        // The inner block destroys the stations, and so waits for their scripts, before the server
        // closes and the namespaces are listed.
        std::vector<std::unique_ptr<NamespaceStation>> stations;
        for (int i = 1; i <= 3; ++i)
            stations.push_back(std::make_unique<NamespaceStation>(i, server.ListeningPort(),
                                                                  QStringLiteral("NS%1").arg(i), folder.path()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return announced->Count() == 3; }, kCeilingMs));
        for (int i = 1; i <= 3; ++i)
            EXPECT_NE(server.Registry().FindSocketByAddress(NamespaceStation::Subnet(i) + QStringLiteral(".2")), nullptr);
    }
    server.CloseConnection();
    // Each station's script took its namespace with it.
    QProcess list;
    list.start(QStringLiteral("ip"), {"netns", "list"});
    list.waitForFinished(kCeilingMs);
    // Matches the tag without its index, so one leftover namespace of any of the three stations
    // fails the test, while those of other runs normally do not.
    EXPECT_FALSE(QString::fromUtf8(list.readAll()).contains(
        QStringLiteral("vz%1s").arg(QCoreApplication::applicationPid() % 100000)));
}

} // namespace
