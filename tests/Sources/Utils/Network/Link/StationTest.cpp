/*
 * These tests run a real client node against a scripted server in a separate process. Test
 * commands go to the script as text lines on its input, and what the script receives from the node
 * comes back as lines on its output. Those lines are read strictly in order, so an unexpected
 * message from the node shows up as a mismatch at the next read, and silence is proved by sending
 * another command and getting its answer first. The node looks up its cameras in the process-wide
 * device manager, which each test therefore clears at its start and end.
 */
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Link/ServerSearch.h"
#include "Sources/Utils/Network/Link/Client.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "recorder/RecVideo.h"
#include "tests/support/calibration/RecordingRig.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <memory>

namespace {

// A closing client's pause with its socket closed, short here: the peers
// are on this machine.
constexpr int kStopPauseMs = 50;

// The upper bound for things that are expected to happen. A wait ends as soon as its condition
// holds, so a passing run does not spend this time.
constexpr int kCeilingMs = 60000;

// The log listener is a plain function without an object, so its lines live in globals. They are
// locked because a line may be logged by another thread while the test counts.
std::mutex g_linesMutex;
QStringList g_lines;

void KeepLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> hold(g_linesMutex);
    g_lines << text;
}

// Counts lines equal to the whole text, not lines containing it. The list is not emptied between
// checks, so counts add up over the run.
int CountLines(const QString& text)
{
    std::lock_guard<std::mutex> hold(g_linesMutex);
    return g_lines.count(text);
}

// The Python stand-in for a server, on one loopback address.
class FakeServer
{
public:
    FakeServer(const QString& address, int port)
    {
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(VELMORA_SOURCE_DIR "/tests/Sources/Utils/Network/Link/fake_server.py"), address,
                         QString::number(port)});
        // The script's first line tells the port it listens on: "port 40123" gives 40123. Any
        // other line, or none, leaves the port at 0, which the tests check before they go on.
        const QString first = Next();
        if (first.startsWith(QStringLiteral("port ")))
            m_port = first.mid(5).toInt();
    }
    ~FakeServer() { Quit(); }

    int Port() const { return m_port; }
    // The next line the server printed; empty when none came in time.
    QString Next()
    {
        (void)QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, kCeilingMs);
        // The wait's result is not needed: after a timeout or the script's end there is no line to
        // read, the text is empty, and the caller's comparison fails instead of hanging.
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    void Send(NetStatus command, const char* serial, int parameter = -1)
    {
        m_process.write(QStringLiteral("send %1 %2 %3\n")
                            .arg(static_cast<int>(command))
                            .arg(QString::fromLatin1(serial))
                            .arg(parameter)
                            .toLatin1());
    }
    // The content travels as hex so that any bytes fit in one text line: the bytes 1 and 2 become
    // "0102".
    void SendBuffer(const char* serial, const char* name, const QByteArray& content)
    {
        m_process.write(QStringLiteral("buffer %1 %2 %3\n")
                            .arg(QString::fromLatin1(serial), QString::fromLatin1(name),
                                 QString::fromLatin1(content.toHex()))
                            .toLatin1());
    }
    // For lines the two typed senders do not build, such as a "file" command.
    void Send(const QString& line) { m_process.write(line.toLatin1() + "\n"); }
    // Does nothing once the script has ended, so a test may quit the server early and the
    // destructor can call this again.
    void Quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(kCeilingMs))
            m_process.kill();
        // After a kill the process still needs a moment to end. Waiting here keeps the QProcess
        // from being destroyed while it runs.
        m_process.waitForFinished(kCeilingMs);
    }

private:
    QProcess m_process;
    int m_port = 0;
};

// Keeps the parameters the server sets.
class ParameterDevice : public velmoratest::FakeDevice
{
public:
    using FakeDevice::FakeDevice;
    bool SetParameter(int id, int value) override
    {
        lastId = id;
        lastValue = value;
        return true;
    }
    // Atomic, since the client's side sets them while the test reads. A value of -1 means that no
    // parameter has arrived.
    std::atomic<int> lastId{-1};
    std::atomic<int> lastValue{-1};
};

// The node's events arrive on its listener thread; the test reads them on
// its own.
class HubEvents : public INetworkListener
{
public:
    void OnDisconnected() override { Note(QStringLiteral("disconnected")); }
    void OnStopAll() override { Note(QStringLiteral("stop all")); }
    void OnStartLiveView() override { Note(QStringLiteral("start live view")); }
    // As the screens do: the station's devices announced again.
    void OnInitDevices() override
    {
        Note(QStringLiteral("init devices"));
        // An empty std::function throws when called, and a test need not set one.
        if (announce)
            announce();
    }
    // Returns a copy made under the lock, so the caller can search it while further events arrive.
    QStringList Events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::function<void()> announce;

private:
    void Note(const QString& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << event;
    }
    mutable std::mutex m_mutex;
    QStringList m_events;
};

// One client lives through the whole scenario, and later steps build on earlier ones: the
// announced device, the log count and the search that resumes after the first server is gone.
TEST(Station, ANodeAnswersItsServerSendsItsRecordingAndFindsTheNextServer)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    LogHub::AddLogListener(&KeepLine);
    Settings::General().SaveFusionFilesOnClient = false;
    RecDeviceManager::Instance().ClearDevices();
    auto depth = std::make_shared<ParameterDevice>("INTEL1", 9);
    RecDeviceManager::Instance().AddDevice(depth);
    // Another station's camera, as a server role would have left it.
    auto remote = std::make_shared<velmoratest::FakeDevice>("REMOTE1", RecDeviceInfo::DeviceType::NetIntel);
    // Opened so that the loss of the server has something to close. The check on closeCalls
    // further down depends on it.
    ASSERT_TRUE(remote->Open(true, true, 0));
    RecDeviceManager::Instance().AddDevice(remote);

    auto first = std::make_unique<FakeServer>(QStringLiteral("127.0.0.1"), 0);
    ASSERT_GT(first->Port(), 0);
    // Kept for the second server: the client tries one port on every address, so the next server
    // must listen on the same one.
    const int port = first->Port();
    // The search walks 127.0.0.1 to .3; the first server is at its start.
    std::shared_ptr<Client> client = Client::MakeClient(
        ServerSearch(QStringLiteral("127.0.0.1"), QStringLiteral("255.255.255.252")), static_cast<quint16>(port),
        Client::kAttemptMs, kStopPauseMs);
    auto hub = std::make_shared<HubEvents>();
    client->AddNetworkListener(hub);
    // Set before the connection starts, because from then on the listener thread may call it. It
    // refers to the local client, which has to outlive its use.
    hub->announce = [&client] { client->SetDeviceInfo(1, {"INTEL1"}, {9}); };
    ASSERT_TRUE(client->StartConnection());
    ASSERT_EQ(first->Next(), QStringLiteral("connected"));
    // The script's "connected" is the server's view. The client's own state may follow a little
    // later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));

    client->SetDeviceInfo(1, {"INTEL1"}, {9});
    EXPECT_EQ(first->Next(), QStringLiteral("devices 9:INTEL1"));
    // Nothing to announce: NoDevices, and the table keeps its list.
    client->SetDeviceInfo(0, {}, {});
    EXPECT_EQ(first->Next(), QStringLiteral("command 17 alldevices -1"));
    // The start value -1 would show that the reader never ran, and 0 that the list was lost. The
    // expected 1 is the count from the first announcement.
    int announced = -1;
    client->ReadTable([&announced](const NetDeviceTable& table) {
        announced = table.Announced() ? table.Announced()->count : 0;
    });
    EXPECT_EQ(announced, 1);
    // The server asks for frames itself, whatever the serial.
    Connection& connection = *client;
    EXPECT_FALSE(connection.IsServer());
    // Both requests succeed without sending anything. A message from either would arrive ahead of
    // the first answer in the exchanges below.
    EXPECT_TRUE(connection.RequestNextFrame("INTEL1", false));
    EXPECT_TRUE(connection.RequestNextFrame("NOSUCH", true));

    struct Exchange
    {
        NetStatus command;
        const char* serial;
        int parameter;
        QString answer;
    };
    const QString ack = QStringLiteral("command 14 alldevices -1");
    const std::vector<Exchange> exchanges = {
        {NetStatus::StartListen, "INTEL1", -1, ack},
        {NetStatus::EndListen, "INTEL1", -1, ack},
        {NetStatus::SetEmitterEnable, "INTEL1", -1, ack},
        {NetStatus::StartDepthStream, "INTEL1", -1, ack},
        {NetStatus::StopLiveView, "alldevices", -1, ack},
        {NetStatus::DeviceType, "alldevices", -1, QStringLiteral("command 42 alldevices 9")},
        // Only a depth sensor: the colour shot is over at once.
        {NetStatus::StartShot, "alldevices", 0, QStringLiteral("command 13 alldevices -1")},
        {NetStatus::Test1, "alldevices", -1, ack},
    };
    // One command, one answer: each answer is read before the next command goes out, so a missing
    // or doubled one is caught at the entry that caused it.
    for (const Exchange& e : exchanges) {
        SCOPED_TRACE(static_cast<int>(e.command));
        first->Send(e.command, e.serial, e.parameter);
        EXPECT_EQ(first->Next(), e.answer);
    }
    // Exactly one call each: the commands reached the device, and no other exchange started or
    // ended listening again.
    EXPECT_EQ(depth->startListenCalls.load(), 1);
    EXPECT_EQ(depth->endListenCalls.load(), 1);
    // StartLiveView is not acknowledged: the next answer is DeviceType's.
    first->Send(NetStatus::StartLiveView, "alldevices");
    first->Send(NetStatus::DeviceType, "alldevices");
    EXPECT_EQ(first->Next(), QStringLiteral("command 42 alldevices 9"));
    // No wait is needed: commands are handled in order, and the answer to the later DeviceType has
    // already come.
    EXPECT_TRUE(hub->Events().contains(QStringLiteral("start live view")));

    // The node's own requests, one command per serial.
    client->WriteFile(std::vector<std::string>{"INTEL1", "WEB1"});
    EXPECT_EQ(first->Next(), QStringLiteral("command 44 INTEL1 -1"));
    EXPECT_EQ(first->Next(), QStringLiteral("command 44 WEB1 -1"));
    client->StopWriteFile(std::vector<std::string>{"INTEL1"});
    EXPECT_EQ(first->Next(), QStringLiteral("command 45 INTEL1 -1"));
    client->StopWriteFileMode("alldevices");
    EXPECT_EQ(first->Next(), QStringLiteral("command 46 alldevices -1"));
    client->SendNextStep();
    EXPECT_EQ(first->Next(), QStringLiteral("command 30 alldevices -1"));
    client->StartLiveView("alldevices");
    EXPECT_EQ(first->Next(), QStringLiteral("command 53 alldevices -1"));

    // A device parameter set by the server reaches the device and is
    // acknowledged.
    QByteArray parameter;
    // Two 32-bit numbers, lowest byte first: the parameter's id 17 as 11 00 00 00, then its value
    // 42 as 2a 00 00 00.
    for (qint32 v : {17, 42})
        for (int b = 0; b < 4; ++b)
            parameter.append(static_cast<char>((v >> (8 * b)) & 0xff));
    first->SendBuffer("INTEL1", "SensorSpecificParameter", parameter);
    EXPECT_EQ(first->Next(), QStringLiteral("command 40 alldevices -1"));
    // Read without a wait, which relies on the node acknowledging only after the device has taken
    // the parameter.
    EXPECT_EQ(depth->lastId.load(), 17);
    EXPECT_EQ(depth->lastValue.load(), 42);

    // A buffer of this node's own: sent, then waited for until the server
    // acknowledges it.
    client->SetCustomBufferWait(kCeilingMs);
    // The content is stored under the serial first. WriteCustomBuffer then gets only a name and
    // that serial.
    client->GetCustomBuffer("INTEL1") = std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    std::atomic<bool> written{false};
    // The write blocks until the server acknowledges, and it is this test that makes the server do
    // so, hence a thread of its own. The flag lets the test wait with a bound before it joins.
    std::thread writer([&] {
        client->WriteCustomBuffer("UVFrom3DPoints", "INTEL1");
        written = true;
    });
    EXPECT_EQ(first->Next(), QStringLiteral("buffer INTEL1 UVFrom3DPoints 0102030405060708"));
    first->Send(NetStatus::CustomBufferReceived, "alldevices");
    EXPECT_TRUE(QTest::qWaitFor([&] { return written.load(); }, kCeilingMs));
    writer.join();
    EXPECT_EQ(CountLines(QStringLiteral("Can't write custom buffer")), 0);
    // An acknowledgement nobody waits for does not end the next wait,
    // which gives up at its bound.
    first->Send(NetStatus::CustomBufferReceived, "alldevices");
    // Test2 is sent only for its answer. Once that is back, the stray acknowledgement before it
    // has been handled too, and it cannot fall into the wait that starts next.
    first->Send(NetStatus::Test2, "alldevices");
    EXPECT_EQ(first->Next(), QStringLiteral("command 14 alldevices -1"));
    // Short, because this wait is meant to run out.
    client->SetCustomBufferWait(300);
    written = false;
    writer = std::thread([&] {
        client->WriteCustomBuffer("UVFrom3DPoints", "INTEL1");
        written = true;
    });
    EXPECT_EQ(first->Next(), QStringLiteral("buffer INTEL1 UVFrom3DPoints 0102030405060708"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return written.load(); }, kCeilingMs));
    writer.join();
    // The count was 0 after the acknowledged write, so this one line comes from the write that
    // gave up.
    EXPECT_EQ(CountLines(QStringLiteral("Can't write custom buffer")), 1);

    // The recording: offered, sent on request, deleted on confirmation.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString clip = folder.filePath(QStringLiteral("take.vxv"));
    QByteArray bytes;
    // The low byte of i * 7 takes all 256 values before it repeats, so lost or swapped pieces are
    // likely to change the digest.
    for (int i = 0; i < 300000; ++i)
        bytes.append(static_cast<char>(i * 7));
    {
        // The inner scope closes the file, and so flushes it, before the client is told that it is
        // ready.
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    client->NotifyFileReady(clip);
    EXPECT_EQ(first->Next(), QStringLiteral("command 47 alldevices -1"));
    first->Send(NetStatus::StartSendFile, "alldevices");
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(first->Next(), QStringLiteral("file INTEL1 ") + digest);
    // Sending alone must not delete the recording. It stays until the server confirms with the
    // file's serial, or a failed transfer would lose it.
    EXPECT_TRUE(QFile::exists(clip));
    first->Send(NetStatus::CommandIsReceived, "INTEL1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(clip); }, kCeilingMs));

    // The server goes away: the node tells its listeners and searches on.
    first->Quit();
    first.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->IsConnected(); }, kCeilingMs));
    // "stop all" is the later of the two events, so once it is there the list can be checked for
    // both. They must be neighbours, with "disconnected" first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->Events().contains(QStringLiteral("stop all")); }, kCeilingMs));
    const int lost = hub->Events().indexOf(QStringLiteral("disconnected"));
    EXPECT_GE(lost, 0);
    EXPECT_EQ(hub->Events().indexOf(QStringLiteral("stop all")), lost + 1);
    // Starts as true, so false proves both that the reader ran and that the table no longer holds
    // an announcement.
    bool anyAnnounced = true;
    client->ReadTable([&anyAnnounced](const NetDeviceTable& table) { anyAnnounced = table.Announced() != nullptr; });
    EXPECT_FALSE(anyAnnounced);
    // Losing the server closes the other station's camera, once.
    EXPECT_EQ(remote->closeCalls.load(), 1);

    // The client is already searching when this server appears. It has to pass over the addresses
    // where nobody listens and keep going until .3 answers.
    FakeServer second(QStringLiteral("127.0.0.3"), port);
    ASSERT_EQ(second.Port(), port);
    EXPECT_EQ(second.Next(), QStringLiteral("connected"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));
    // The new server asks for the devices; the screens announce them.
    second.Send(NetStatus::DeviceInfo, "alldevices");
    // The request travels through the whole chain: the client calls OnInitDevices, the hub runs
    // its announce function, and that calls SetDeviceInfo, which sends this line.
    EXPECT_EQ(second.Next(), QStringLiteral("devices 9:INTEL1"));

    // Closing lets go of the listeners first: they hear nothing of it.
    const int heardBeforeClose = hub->Events().size();
    // The script's "disconnected" confirms that the link is really down before the event count is
    // compared, so a late event would have had time to show.
    client->CloseConnection();
    EXPECT_EQ(second.Next(), QStringLiteral("disconnected"));
    EXPECT_EQ(hub->Events().size(), heardBeforeClose);
    EXPECT_TRUE(client->NetworkListeners().empty());
    RecDeviceManager::Instance().ClearDevices();
}

// A webcam that streams its colour.
class StreamingWebcam : public velmoratest::FakeDevice
{
public:
    using FakeDevice::FakeDevice;
    // Reporting colour as the only running stream is why the frame answers below carry ColorData
    // and nothing else.
    bool IsStreamStarted(int type) override { return type == ColorStream; }
};

class ShotEvents : public INetworkListener
{
public:
    void OnMakeShot(bool, bool, bool, bool) override { ++shots; }
    std::atomic<int> shots{0};
};

// Bytes that climb by 7 from the seed and wrap at 256: Pattern(24, 3) begins 3, 10, 17. Different
// seeds give different digests, so a mixed-up frame is noticed.
QByteArray Pattern(int count, int seed)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(seed + 7 * i));
    return bytes;
}

// The same lower-case hex form in which the script reports what it received.
QString Sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A station takes files and custom buffers only from a server in its own
// "AllowedPeers": from any other, the first of them ends the link.
TEST(Station, AServerOutsideAllowedPeersCanSendNeitherBuffersNorFiles)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    RecDeviceManager::Instance().ClearDevices();
    auto device = std::make_shared<ParameterDevice>("INTEL7", 9);
    RecDeviceManager::Instance().AddDevice(device);
    // Lowest byte first again: id 17 (hex 11), then value 7.
    QByteArray parameter = QByteArray::fromHex("1100000007000000");
    // A refused message ends the link, so each kind needs a new server and a new client.
    for (const char* what : {"buffer", "file"}) {
        SCOPED_TRACE(what);
        FakeServer server(QStringLiteral("127.0.0.1"), 0);
        ASSERT_GT(server.Port(), 0);
        std::shared_ptr<Client> client =
            Client::MakeClient(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.Port()), kStopPauseMs);
        client->SetAllowedPeers(QStringLiteral("127.0.0.9"));
        ASSERT_TRUE(client->StartConnection());
        ASSERT_EQ(server.Next(), QStringLiteral("connected"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));
        if (std::string(what) == "buffer")
            server.SendBuffer("INTEL7", "SensorSpecificParameter", parameter);
        else
            server.Send(QStringLiteral("file INTEL7 vxv 00112233"));
        // As the very next line this also shows that the node did not acknowledge the message
        // before it hung up.
        EXPECT_EQ(server.Next(), QStringLiteral("disconnected"));
        // The device is shared by both rounds, so -1 means that neither has reached it.
        EXPECT_EQ(device->lastId.load(), -1);
        client->CloseConnection();
    }
    // The same server in the list is taken from.
    FakeServer server(QStringLiteral("127.0.0.1"), 0);
    std::shared_ptr<Client> client =
        Client::MakeClient(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.Port()), kStopPauseMs);
    client->SetAllowedPeers(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(client->StartConnection());
    ASSERT_EQ(server.Next(), QStringLiteral("connected"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));
    server.SendBuffer("INTEL7", "SensorSpecificParameter", parameter);
    EXPECT_EQ(server.Next(), QStringLiteral("command 40 alldevices -1"));
    EXPECT_EQ(device->lastId.load(), 17);
    EXPECT_EQ(device->lastValue.load(), 7);
    client->CloseConnection();
    RecDeviceManager::Instance().ClearDevices();
}

TEST(Station, ANodeSendsItsFrameInfosFramesAndRecordingOnRequest)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    RecDeviceManager::Instance().ClearDevices();
    auto web = std::make_shared<StreamingWebcam>("WEB1", 6);
    ASSERT_TRUE(web->Open(false, false, 0));
    // Twenty-four bytes fill a 4x2 picture at three bytes a pixel, the size the frame info reports
    // below.
    const QByteArray colour = Pattern(24, 3);
    web->GetColorFrame()->SetData(reinterpret_cast<const std::uint8_t*>(colour.constData()), colour.size());
    RecDeviceManager::Instance().AddDevice(web);
    auto canon = std::make_shared<StreamingWebcam>("CANON3", 2);
    ASSERT_TRUE(canon->Open(false, false, 0));
    const QByteArray picture = Pattern(24, 9);
    canon->GetColorFrame()->SetData(reinterpret_cast<const std::uint8_t*>(picture.constData()), picture.size());
    RecDeviceManager::Instance().AddDevice(canon);
    // A depth camera before a chessboard half a metre away.
    calibrig::RecordingSetup setup;
    const calibrig::BoardTexture texture = calibrig::ChessboardTexture(cv::Size(9, 6), 0.025, 100, 40);
    calibrig::Pose pose;
    pose.rvec = cv::Vec3d(0.06, -0.05, 0.02);
    // Shifting by half the width and height puts the middle of the board on the camera's axis, 0.5
    // in front of it.
    pose.tvec = cv::Vec3d(-texture.Width() / 2, -texture.Height() / 2, 0.5);
    const RecFrameSet seen =
        calibrig::BoardFrameSet(setup, calibrig::MakeRayField(calibrig::RegisteredImageCamera(setup)), texture, pose, 2);
    auto board = std::make_shared<velmoratest::FakeDevice>(setup.serial, 9);
    ASSERT_TRUE(board->Open(false, false, 0));
    board->GetColorFrame()->SetFormat(board.get(), seen.color.info);
    board->GetColorFrame()->SetData(seen.color.bytes.data(), seen.color.Length());
    board->GetDepthFrame()->SetFormat(board.get(), seen.depth.info);
    board->GetDepthFrame()->SetData(seen.depth.bytes.data(), seen.depth.Length());
    RecDeviceManager::Instance().AddDevice(board);

    FakeServer server(QStringLiteral("127.0.0.1"), 0);
    ASSERT_GT(server.Port(), 0);
    std::shared_ptr<Client> client =
        Client::MakeClient(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.Port()), kStopPauseMs);
    client->SetStreamWaits(3000, 3000);
    // The corners collector has its own tests: here only what the node sends
    // of its answer counts, so the board's corners are a fixed list.
    std::vector<float> corners;
    // Three coordinates for each of the 9 * 6 = 54 corners, 162 floats in all. Corner 1 is (0.001,
    // -0.002, 0.05).
    for (int i = 0; i < 54; ++i)
        for (float v : {0.001f * float(i), -0.002f * float(i), 0.05f})
            corners.push_back(v);
    // Only the board's camera asked for 54 corners gets the list; anything else gets an empty one.
    // The function refers to locals of this test, so the client must not use it after they are
    // gone.
    client->SetCornersCollector([&corners, &setup](IRecDevice& device, int columns, int rows) {
        const bool board = device.GetDeviceInfo()->Identifier() == setup.serial && columns * rows == 54;
        return board ? corners : std::vector<float>();
    });
    auto hub = std::make_shared<ShotEvents>();
    client->AddNetworkListener(hub);
    ASSERT_TRUE(client->StartConnection());
    ASSERT_EQ(server.Next(), QStringLiteral("connected"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->IsConnected(); }, kCeilingMs));
    // The announcement is sent as given: INTEL1 is not among the devices added to the manager
    // above.
    client->SetDeviceInfo(3, {"WEB1", "INTEL1", "CANON3"}, {6, 9, 2});
    EXPECT_EQ(server.Next(), QStringLiteral("devices 6:WEB1 9:INTEL1 2:CANON3"));

    server.Send(NetStatus::FrameColorInfo, "WEB1");
    EXPECT_EQ(server.Next(), QStringLiteral("frameinfo 2 WEB1 4x2 1 1"));
    // A stream type the webcam lacks: nothing, so the next answer is the
    // frame's.
    server.Send(NetStatus::FrameIRInfo, "NOSUCH");
    server.Send(NetStatus::FrameData, "WEB1");
    EXPECT_EQ(server.Next(), QStringLiteral("frame WEB1 ColorData@0:") + Sha(colour));
    // Not a device of this station: closed.
    server.Send(NetStatus::FrameData, "GONE7");
    EXPECT_EQ(server.Next(), QStringLiteral("command 54 GONE7 -1"));

    // The recording in memory: the webcam's colour once, with its last
    // frame; the depth camera's depth with every frame.
    RecVideo video;
    video.mDeviceInfos = {RecDeviceInfo("WEB1", 6), RecDeviceInfo("INTEL1", 9)};
    // Device infos and time lines belong together by position: 0 is the webcam, 1 the depth
    // camera.
    video.mTimeLines.resize(2);
    RecFrameInfo colourInfo;
    colourInfo.Init("WEB1", 4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    RecFrameInfo depthInfo;
    depthInfo.Init("INTEL1", 4, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    // Each device gets two frames with seeds of their own. A colour frame has 4 * 2 * 3 = 24
    // bytes, a depth frame 4 * 2 * 2 = 16.
    for (int v = 0; v < 2; ++v) {
        RecFrameSet webFrames;
        webFrames.color.Assign(Pattern(24, 10 + v).constData(), 24, colourInfo);
        video.mTimeLines[0].AddCopy(webFrames, 33 * v);
        RecFrameSet depthFrames;
        depthFrames.depth.Assign(Pattern(16, 20 + v).constData(), 16, depthInfo);
        video.mTimeLines[1].AddCopy(depthFrames, 40 * v);
    }
    client->SetRecVideo(&video);
    server.Send(NetStatus::VideoData, "alldevices");
    // Seed 11 is the webcam's second frame. Its first picture is left out, yet the time line still
    // lists both times, 0 and 33.
    EXPECT_EQ(server.Next(), QStringLiteral("video WEB1 ColorData@1:%1 TimeLine:0,33").arg(Sha(Pattern(24, 11))));
    EXPECT_EQ(server.Next(), QStringLiteral("video INTEL1 DepthData@0:%1 DepthData@1:%2 TimeLine:0,40")
                                 .arg(Sha(Pattern(16, 20)), Sha(Pattern(16, 21))));
    EXPECT_EQ(server.Next(), QStringLiteral("command 14 alldevices -1"));

    // Camera points to colour coordinates: a webcam projects neutrally
    // (zeros for its two points), a serial without a device answers none.
    QByteArray points;
    // Copies a number's four bytes as they lie in memory, which matches the lowest-byte-first
    // format on a little-endian machine.
    const auto little = [&points](const void* value) {
        points.append(static_cast<const char*>(value), 4);
    };
    // The message is the number of points, then x, y and z for each: 4 + 2 * 12 = 28 bytes.
    const qint32 two = 2;
    little(&two);
    for (float v : {0.1f, 0.2f, 1.0f, -0.1f, 0.0f, 2.0f})
        little(&v);
    server.SendBuffer("WEB1", "3DPointsToUV", points);
    // Forty hex digits are 20 bytes: the count 2 in four bytes, then two coordinates of four bytes
    // for each of the two points, all zero.
    EXPECT_EQ(server.Next(), QStringLiteral("buffer WEB1 UVFrom3DPoints 02") + QString(38, '0'));
    EXPECT_EQ(server.Next(), QStringLiteral("command 40 alldevices -1"));
    server.SendBuffer("GONE7", "3DPointsToUV", points);
    // The same 20 bytes, but the count is 0 too. The answer keeps its length even though no point
    // was projected.
    EXPECT_EQ(server.Next(), QStringLiteral("buffer GONE7 UVFrom3DPoints ") + QString(40, '0'));
    EXPECT_EQ(server.Next(), QStringLiteral("command 40 alldevices -1"));

    // The chessboard the server asks a depth camera for: its 3D corners as
    // the board finder gives them; a device that sees no board sends none.
    server.SendBuffer("RIG-D1", "RequestChessboard3DCorners", QByteArray::fromHex("0900000006000000"));
    // Hex 36 is 54, the number of corners. Their 162 floats follow as 648 bytes.
    QByteArray expected = QByteArray::fromHex("36000000");
    expected.append(reinterpret_cast<const char*>(corners.data()), static_cast<int>(corners.size() * sizeof(float)));
    EXPECT_EQ(server.Next(), QStringLiteral("buffer RIG-D1 TransferChessboard3DCorners ") + QString::fromLatin1(expected.toHex()));
    EXPECT_EQ(server.Next(), QStringLiteral("command 40 alldevices -1"));
    server.SendBuffer("WEB1", "RequestChessboard3DCorners", QByteArray::fromHex("0900000006000000"));
    // Without corners the answer is the bare count 0, four bytes, so the server still gets a
    // reply.
    EXPECT_EQ(server.Next(), QStringLiteral("buffer WEB1 TransferChessboard3DCorners 00000000"));
    EXPECT_EQ(server.Next(), QStringLiteral("command 40 alldevices -1"));

    // A shot the server started: ShotCompleted once the screen ends it.
    server.Send(NetStatus::StartShot, "alldevices", 0);
    // With colour cameras present the listener is asked for a real shot. The test then plays the
    // screen's part, and the change from true back to false is what sends the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->shots.load() == 1; }, kCeilingMs));
    client->SetShotInProgress(true);
    EXPECT_TRUE(client->IsShotInProgress());
    client->SetShotInProgress(false);
    EXPECT_FALSE(client->IsShotInProgress());
    EXPECT_EQ(server.Next(), QStringLiteral("command 12 alldevices -1"));
    // A photo camera's frame asked for during its shot goes out when the
    // shot ends, followed by CommandIsReceived.
    server.Send(NetStatus::NextFrame, "CANON3");
    // The request alone makes the node ask for a second shot. The picture is not sent until that
    // shot has been ended below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->shots.load() == 2; }, kCeilingMs));
    client->SetShotInProgress(true);
    client->SetShotInProgress(false);
    EXPECT_EQ(server.Next(), QStringLiteral("frame CANON3 ColorData@0:") + Sha(picture));
    EXPECT_EQ(server.Next(), QStringLiteral("command 14 alldevices -1"));

    client->CloseConnection();
    EXPECT_EQ(server.Next(), QStringLiteral("disconnected"));
    // The client was declared before the corner list, the video and the hub, so it would otherwise
    // be destroyed after them. Releasing it here drops its corner function while the locals it
    // refers to still exist.
    client.reset();
    RecDeviceManager::Instance().ClearDevices();
}

} // namespace
