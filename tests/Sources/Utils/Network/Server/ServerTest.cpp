/*
 * Runs a real Server on a loopback port and checks it against fake node processes that connect
 * from 127.0.0.x addresses. What a test does through the server comes back in two ways: the lines
 * each node prints of what it received, read through NodeProcess, and the calls, log lines and
 * dialogs captured on this side. The capturing lists are guarded by mutexes, since callbacks may
 * come from a thread other than the test's. A typical test starts the server, starts nodes, waits
 * until their devices are announced, acts, and then compares both sides. Waits go through
 * QTest::qWaitFor, which keeps this thread's events running while it polls. The recording tests
 * further down also read the received files back and compare them frame by frame with what the
 * nodes printed.
 */
#include "Sources/Utils/Network/Server/Core/PeerAllowList.h"
#include "Sources/Utils/Network/Server/Core/Server.h"
#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "Sources/Utils/Network/Command/Packets/NetStatus.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/Network/Server/ClientRegistry.h"
#include "Sources/Device/RecDeviceManager.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"
#include "tests/Sources/Utils/Network/Server/NodeProcess.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "recorder/CaptureVideoSettings.h"
#include "recorder/RecVideo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Matches a substring of the lines kept since the last LogRecorder::Reset. SetUp resets the
// recorder, so within a ServerTest a hit comes from that test.
bool Logged(const QString& part)
{
    return !velmoratest::LogRecorder::Lines().filter(part).isEmpty();
}

// Guards g_progress, which the progress listener fills and the progress test reads.
std::mutex g_progressMutex;
QStringList g_progress;

// Keeps the label and drops the fraction. A null label is stored as an empty string, because the
// pointer is not known to be set.
void CaptureProgress(float, const char* text)
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    g_progress << QString::fromLatin1(text ? text : "");
}

// What the server's hub listeners hear.
class Recorder : public INetworkListener
{
public:
    // A flat copy of one announcement. It keeps a checksum and three flags in place of the
    // device's buffers, so a test can compare them later without depending on how long those
    // buffers live.
    struct Announced
    {
        int kind;
        std::string serial;
        QByteArray colourSha;
        bool depth, infrared, pointCloud;
    };
    void OnAddNewNetDevice(int kind, DeviceProperties properties) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        QByteArray colour;
        // Takes the first 24 bytes as the sample to hash. The size test comes first so that a null
        // or shorter buffer is not read past its end; the hash is then that of no bytes and will
        // not match a real frame's.
        if (properties.colourData && properties.colourData->size() >= 24)
            colour = QByteArray(reinterpret_cast<const char*>(properties.colourData->data()), 24);
        announced.push_back({kind, properties.serial,
                             QCryptographicHash::hash(colour, QCryptographicHash::Sha256).toHex(),
                             properties.depthData != nullptr, properties.infraredData != nullptr,
                             properties.pointCloudData != nullptr});
    }
    void OnDisconnected(const std::vector<std::string>& serials) override
    {
        // Stores the whole list of serials as one entry, so a test can tell one node leaving with
        // several devices from several nodes leaving.
        std::lock_guard<std::mutex> lock(mutex);
        disconnected.push_back(serials);
    }
    void OnSetSwitchDevice(int type) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        switchTypes.push_back(type);
    }
    void OnFileReceived(const QString& path, const std::string& serial) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        files.emplace_back(path, serial);
    }
    // Locks for itself so that it can be polled from a wait. A caller must not already hold the
    // mutex, which is not recursive and would block for good.
    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return announced.size();
    }

    // Guards the four lists below. Tests that read a list directly lock it first, and do their
    // waiting through Count before that.
    std::mutex mutex;
    std::vector<Announced> announced;
    std::vector<std::vector<std::string>> disconnected;
    std::vector<std::pair<QString, std::string>> files;
    std::vector<int> switchTypes;
};

class ServerTest : public ::testing::Test
{
protected:
    // Runs once for the suite, because a listener added for each test would enter the same
    // progress text several times.
    static void SetUpTestSuite()
    {
        velmoratest::LogRecorder::Reset();
        LogHub::AddProgressListener(&CaptureProgress);
    }

    void SetUp() override
    {
        velmoratest::LogRecorder::Reset();
        // Takes the place of the error box, so a failed start leaves its text in m_box as
        // "title|text". The function holds this fixture's pointer, which is why TearDown has to
        // take it out again.
        Server::SetErrorPresenter([this](const QString& title, const QString& text) { m_box = title + "|" + text; });
    }
    // The presenter is static and outlives the fixture. Left in place, it would write to the m_box
    // of a destroyed object.
    void TearDown() override { Server::SetErrorPresenter(nullptr); }

    // Brings up a listening server with the folder and listener attached. Both are set before a
    // test starts its nodes, so no announcement or file of theirs can come too early to be
    // recorded.
    std::unique_ptr<Server> Start(const QString& allowed = QString())
    {
        // Port 0 lets the system choose a free port, so runs do not collide; tests ask
        // ListeningPort for the number. An empty allow list still admits loopback peers, which is
        // where the nodes come from.
        auto server = std::make_unique<Server>(0, allowed);
        EXPECT_TRUE(server->StartConnection());
        server->SetReceiveFolder(m_folder.path());
        server->AddNetworkListener(m_recorder);
        return server;
    }

    // Waits until the server has `count` nodes registered.
    static bool WaitForNodes(Server& server, std::int64_t count)
    {
        return QTest::qWaitFor([&] { return server.Registry().GetClientCount() == count; }, NodeProcess::kCeilingMs);
    }

    QTemporaryDir m_folder;
    QString m_box;
    std::shared_ptr<Recorder> m_recorder = std::make_shared<Recorder>();
};

// Table test of the list's parsing and matching, without a server. A failing row is named by its
// list and its peer.
TEST(PeerAllowListTest, AdmitsListedAddressesAndRangesOnly)
{
    struct Case
    {
        const char* list;
        const char* peer;
        bool allowed;
    };
    const Case cases[] = {
        {"", "127.0.0.9", true},
        {"", "10.0.0.1", false},
        {"127.0.0.2/31", "127.0.0.2", true},
        {"127.0.0.2/31", "127.0.0.3", true},
        {"127.0.0.2/31", "127.0.0.4", false},
        {"127.0.0.2/31", "::ffff:127.0.0.3", true},
        {"10.1.2.8/29; 192.168.1.5", "10.1.2.14", true},
        {"10.1.2.8/29; 192.168.1.5", "10.1.2.16", false},
        {"10.1.2.8/29, 192.168.1.5", "192.168.1.5", true},
        {"nonsense 192.168.1.5", "192.168.1.6", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeerAllowList(QString::fromLatin1(c.list)).Allows(QHostAddress(QString::fromLatin1(c.peer))),
                  c.allowed)
            << c.list << " / " << c.peer;
    EXPECT_EQ(PeerAllowList(QStringLiteral("nonsense 192.168.1.5")).Rejected(), QStringList{"nonsense"});
    EXPECT_EQ(PeerAllowList::PeerText(QHostAddress(QStringLiteral("::ffff:127.0.0.2"))), QStringLiteral("127.0.0.2"));
}

// One node brings five kinds of device. The number before the colon is the node's own kind; the
// server announces it under another number, for example 6 becomes 4 and 9 becomes 10.
TEST_F(ServerTest, AdmitsANodeAndAnnouncesEachDeviceUnderItsNetworkKind)
{
    auto server = Start();
    NodeProcess node(QStringLiteral("127.0.0.2"), server->ListeningPort(),
                     {"2:CANON1", "9:INTEL1", "7:KINECT1", "1:SENSOR1", "6:WEB1"});
    ASSERT_TRUE(WaitForNodes(*server, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 5; }, NodeProcess::kCeilingMs));
    // The node prints what it sent after sending it: on a busy machine the
    // server may have announced a device before its line is readable here.
    for (const char* serial : {"CANON1", "INTEL1", "KINECT1", "SENSOR1", "WEB1"})
        ASSERT_TRUE(node.WaitFor(QStringLiteral("frame ") + QLatin1String(serial))) << serial;

    // Switch device, device list, then each device's frame infos in order
    // and its frame.
    QStringList order;
    // Follows a single device, since the output holds the lines of five. The first three words of
    // a status or command line are kept, "command 2 WEB1" for example, and two words of a frame
    // line, which drops its checksum.
    for (const QString& line : node.Lines())
        if (line.contains("WEB1") || line.startsWith("status 41") || line.startsWith("command 1 "))
            order << line.section(' ', 0, line.startsWith("frame") ? 1 : 2);
    EXPECT_EQ(order, (QStringList{"status 41 alldevices", "command 1 alldevices", "command 2 WEB1", "command 3 WEB1",
                                  "command 4 WEB1", "command 5 WEB1", "command 6 WEB1", "frame WEB1"}));

    // The expected network kind for each serial. An announced serial that is not listed here makes
    // at() throw, which fails the test as well.
    const std::map<std::string, int> kinds{{"CANON1", 5}, {"INTEL1", 10}, {"KINECT1", 8}, {"SENSOR1", 3}, {"WEB1", 4}};
    // Held to the end of the test, so nothing below may call m_recorder->Count().
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    for (const Recorder::Announced& device : m_recorder->announced) {
        SCOPED_TRACE(device.serial);
        EXPECT_EQ(device.kind, kinds.at(device.serial));
        // The server's colour buffer holds what the node sent.
        EXPECT_EQ(device.colourSha, node.Line("frame " + QString::fromStdString(device.serial)).section(' ', 2).toLatin1());
        // Kinds 10, 8 and 3 are the announced forms of INTEL1, KINECT1 and SENSOR1. These must
        // carry depth and infrared buffers, and the camera and the webcam must carry neither.
        const bool depthKind = device.kind == 10 || device.kind == 8 || device.kind == 3;
        EXPECT_EQ(device.depth, depthKind);
        EXPECT_EQ(device.infrared, depthKind);
        // Only Intel and Kinect devices pass a point cloud.
        if (device.kind != 10 && device.kind != 8) {
            EXPECT_FALSE(device.pointCloud);
        }
    }
    EXPECT_TRUE(Logged(" Add new client - 127.0.0.2"));
}

// What the server's progress dialog shows, in order: "+title" when shown,
// "-" when closed.
std::mutex g_dialogMutex;
// Guarded by g_dialogMutex. It is global because the display objects are made by the factory and a
// test has no hold on them.
QStringList g_dialog;

// Keeps no state of its own, so it does not matter how many displays the factory is asked to make:
// their steps land in one list in the order of the calls.
class DialogRecorder : public vprogress::IProgressDisplay
{
public:
    void Show(const QString& title, const QString& label, bool useDialog, int, int) override
    {
        std::lock_guard<std::mutex> lock(g_dialogMutex);
        // Title and label are filled in by one call, so a percent sign in the title cannot be
        // taken for the label's place. The flag is written as a number, giving for example "+Start
        // connection|Start connection|1".
        g_dialog << QStringLiteral("+%1|%2|%3").arg(title, label).arg(useDialog);
    }
    void Close() override
    {
        std::lock_guard<std::mutex> lock(g_dialogMutex);
        g_dialog << QStringLiteral("-");
    }
};

// Returns a copy taken under the lock, so a caller can compare it while the server goes on adding
// steps.
QStringList DialogSteps()
{
    std::lock_guard<std::mutex> lock(g_dialogMutex);
    return g_dialog;
}

// The start, each node's admission until its devices are announced, and
// the close show the server's progress dialog; the awaited nodes are
// counted.
TEST_F(ServerTest, TheProgressDialogFollowsTheStartTheAdmissionsAndTheClose)
{
    // Installed before Start, because starting the connection already shows a dialog, and that is
    // the first step checked.
    vprogress::InstallDisplayFactory([] { return std::make_unique<DialogRecorder>(); });
    {
        std::lock_guard<std::mutex> lock(g_dialogMutex);
        g_dialog.clear();
    }
    auto server = Start();
    EXPECT_EQ(DialogSteps(), (QStringList{"+Start connection|Start connection|1", "-"}));
    EXPECT_EQ(server->PendingClients(), 0);
    NodeProcess node(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:WEBA", "6:WEBB"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    // Waits for the steps separately: the listener hearing both devices does not mean that the
    // dialog's closing has been recorded yet. Four steps are the pair from the start and the pair
    // from the admission.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DialogSteps().size() >= 4; }, NodeProcess::kCeilingMs));
    // One admission, two devices announced: the count goes 1, 0, -1 and the
    // dialog closes at the first announcement.
    EXPECT_EQ(DialogSteps().mid(2), (QStringList{"+Add new client|Add new client|1", "-"}));
    EXPECT_EQ(server->PendingClients(), -1);
    server->CloseConnection();
    EXPECT_EQ(DialogSteps().mid(4), (QStringList{"+Close connection||1", "-"}));
    // Takes the factory out so that servers in later tests do not go on writing to g_dialog.
    vprogress::InstallDisplayFactory(nullptr);
}

TEST_F(ServerTest, AReconnectFromOneAddressEvictsTheOldSocket)
{
    auto server = Start();
    NodeProcess first(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:WEBA"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 1; }, NodeProcess::kCeilingMs));
    NodeProcess second(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:WEBB"});
    ASSERT_TRUE(first.WaitFor("closed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    EXPECT_EQ(server->Registry().GetClientCount(), 1);
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    // Asserted before front() is called, which has no meaning on an empty list. The first
    // disconnection must be that of the evicted node, WEBA, and not of the newcomer.
    ASSERT_GE(m_recorder->disconnected.size(), 1u);
    EXPECT_EQ(m_recorder->disconnected.front(), std::vector<std::string>{"WEBA"});
}

TEST_F(ServerTest, APeerOutsideAllowedPeersIsClosedBeforeAnyByteAndEvictsNoOne)
{
    auto server = Start(QStringLiteral("127.0.0.2/31"));
    NodeProcess allowed(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:WEBA"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 1; }, NodeProcess::kCeilingMs));
    NodeProcess outsider(QStringLiteral("127.0.0.4"), server->ListeningPort(), {"6:WEBX"});
    ASSERT_TRUE(outsider.WaitFor("closed"));
    // Comparing the whole output shows that the outsider received nothing between connecting and
    // being closed; a command or status would add a line.
    EXPECT_EQ(outsider.Lines(), (QStringList{"connected", "closed"}));
    EXPECT_TRUE(Logged("Refused multi-device peer 127.0.0.4"));
    EXPECT_EQ(server->Registry().GetClientCount(), 1);
    // An empty list shows that refusing the outsider did not cost the admitted node its place.
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    EXPECT_TRUE(m_recorder->disconnected.empty());
}

// Peers that connect and reset at once: the server's first write meets the
// reset and ends the connection on the spot, inside the registration.
TEST_F(ServerTest, PeersThatResetAtOnceLeaveNoNodeBehind)
{
    auto server = Start();
    // The reset races with the server's first write, so many rounds are run to meet the different
    // timings.
    for (int i = 0; i < 300; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->ListeningPort());
        ASSERT_TRUE(socket.waitForConnected(NodeProcess::kCeilingMs));
        // Lingering switched on with a time of zero makes the close send a reset in place of the
        // normal shutdown, so the server's end fails at once and does not see an orderly finish.
        const linger reset{1, 0};
        ::setsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket.abort();
    }
    ASSERT_TRUE(WaitForNodes(*server, 0));
    NodeProcess station(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:WEBA"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 1; }, NodeProcess::kCeilingMs));
    EXPECT_EQ(server->Registry().GetClientCount(), 1);
}

// What the user is shown: every error line of the log hub opens a box.
std::mutex g_boxesMutex;
QStringList g_boxes;

// Keeps error lines only, since those are the ones the user would get a box for.
void CaptureBox(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_boxesMutex);
    if (error)
        g_boxes << text;
}

TEST_F(ServerTest, ARefusedAddressIsToldOfOnceHoweverOftenItKnocks)
{
    // The static makes the registration happen once in the process, even if the test is repeated.
    // A second registration would record each text twice and break the exact comparison below.
    static const bool registered = (LogHub::AddLogListener(&CaptureBox), true);
    (void)registered;
    {
        std::lock_guard<std::mutex> lock(g_boxesMutex);
        g_boxes.clear();
    }
    auto server = Start(QStringLiteral("127.0.0.2/31"));
    // Connects from a chosen loopback address by binding to it first, so the server sees a peer of
    // that address. An ASSERT in here leaves the lambda only, and the test goes on.
    auto knock = [&](const char* from) {
        QTcpSocket socket;
        ASSERT_TRUE(socket.bind(QHostAddress(QString::fromLatin1(from))));
        socket.connectToHost(QHostAddress::LocalHost, server->ListeningPort());
        ASSERT_TRUE(socket.waitForConnected(NodeProcess::kCeilingMs));
        // Closed by the server before a byte.
        ASSERT_TRUE(socket.state() == QAbstractSocket::UnconnectedState
                    || socket.waitForDisconnected(NodeProcess::kCeilingMs));
    };
    // A hundred tries from one address, one from another, then the first again. The last shows
    // that a refusal elsewhere does not make the server forget that it has already told of
    // 127.0.0.4.
    for (int i = 0; i < 100; ++i)
        knock("127.0.0.4");
    knock("127.0.0.5");
    knock("127.0.0.4");
    std::lock_guard<std::mutex> lock(g_boxesMutex);
    // Compares text, number and order at once: 102 knocks give exactly two boxes, one for each
    // address.
    EXPECT_EQ(g_boxes, (QStringList{"Refused multi-device peer 127.0.0.4: not in AllowedPeers",
                                    "Refused multi-device peer 127.0.0.5: not in AllowedPeers"}));
    EXPECT_EQ(velmoratest::LogRecorder::Lines().filter("Refused multi-device peer").size(), 2);
}

// Goes through the command interface with two nodes. A waited command returns true when the nodes
// it went to have answered, and false when there was no node to send it to.
TEST_F(ServerTest, WaitedCommandsNeedAnAnswerFromEveryNodeAndSkipsFollowTheLocalDevices)
{
    auto server = Start();
    NodeProcess a(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:WEBA"});
    NodeProcess b(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:WEBB"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));

    EXPECT_TRUE(server->SendCommand(NetStatus::InitRemoteClientFusion, "alldevices", true));
    EXPECT_TRUE(a.WaitFor("command 55 alldevices"));
    EXPECT_TRUE(b.WaitFor("command 55 alldevices"));
    EXPECT_TRUE(Logged("The command \"InitRemoteClientFusion\" sent:"));

    // Without a depth device here, listening is not relayed, yet succeeds.
    EXPECT_TRUE(server->SendCommand(NetStatus::StartListen, "WEBA", true));
    // A serial no node lists is not sent.
    EXPECT_FALSE(server->SendCommand(NetStatus::Test1, "NOSUCH", true));
    // Also serves as a marker. Once this later command has reached the node, an earlier one that
    // had been relayed would already be among its lines, so the loop below can check for absence
    // without a delay.
    EXPECT_TRUE(server->SendCommand(NetStatus::Test2, "WEBA", true));
    ASSERT_TRUE(a.WaitFor("command 62 WEBA"));
    for (const QString& line : a.Lines())
        EXPECT_FALSE(line.startsWith("command 15") || line.startsWith("command 61")) << line.toStdString();

    EXPECT_TRUE(server->RequestNextFrame("WEBA", false));
    EXPECT_TRUE(a.WaitFor("command 10 WEBA"));
    // After the stop a frame request is refused with false, although the same request was relayed
    // as command 10 just before.
    server->StopLiveView("alldevices");
    EXPECT_TRUE(server->IsLiveViewStopped());
    EXPECT_FALSE(server->RequestNextFrame("WEBA", false));

    // The device-type query waits for the node's answer, which the hub
    // hears and which registers the node again.
    EXPECT_TRUE(server->Processing().QueryDeviceType(server->DeviceTable().SocketOfSerial(BiString("WEBB"))));
    {
        // Locked in a block of its own, so that the listener is free again when the next commands
        // bring callbacks.
        std::lock_guard<std::mutex> lock(m_recorder->mutex);
        EXPECT_EQ(m_recorder->switchTypes, std::vector<int>{6});
    }
    // The answer registers the node a second time under the same address, which replaces its
    // entry; the count stays at 2.
    EXPECT_EQ(server->Registry().GetClientCount(), 2);

    // The plain net shot: every node's shot, then every node's frames,
    // asked for through the interface the screens hold.
    Connection& connection = *server;
    // No photo camera is present here, so the shot goes to both nodes as command 7, with none of
    // the depth steps that the photo camera test checks.
    EXPECT_TRUE(connection.MakeNetShot());
    EXPECT_TRUE(a.WaitFor("command 7 alldevices"));
    EXPECT_TRUE(b.WaitFor("command 7 alldevices"));

    // The node's home screen, waited for; the flags the devices poll.
    connection.ReturnToMainWindow("WEBB");
    EXPECT_TRUE(b.WaitFor("command 59 WEBB"));
    // The flag is set through the connection and read back from the registry at the end, which
    // shows that both speak of the same one.
    connection.SetFramesPaused(true);
    EXPECT_TRUE(connection.IsFramesPaused());
    connection.SetFramesPaused(false);
    EXPECT_FALSE(server->Registry().IsFramesPaused());
}

// The calibration's questions through the connection interface: the
// corners request goes only to the station of the device, its answer
// reaches the corners receiver, and live view stops on every station.
TEST_F(ServerTest, TheCornersRequestGoesToTheDevicesStationAndItsAnswerToTheCornersReceiver)
{
    auto server = Start();
    NodeProcess a(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"9:INTELA"});
    NodeProcess b(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"9:INTELB"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    Connection& connection = *server;

    // Guards the two lists the receiver fills. They are declared after the server and so are
    // destroyed before it, which is why the receiver that refers to them must be removed before
    // the test ends.
    std::mutex mutex;
    std::vector<std::pair<std::string, std::vector<float>>> answers;
    std::vector<int> counts;
    connection.SetCornersReceiver([&](const std::string& serial, int count, const std::vector<float>& xyz) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.emplace_back(serial, xyz);
        counts.push_back(count);
    });
    // A buffer filled for the device before the request still goes out
    // whole after it.
    server->GetCustomBuffer("INTELA").assign({7, 7, 7});

    // An unknown serial is asked for first. It must reach neither node, which the loop over both
    // nodes' lines checks later.
    connection.RetrieveChessboard3DCornersFromDevice("NOSUCH", 9, 6);
    connection.RetrieveChessboard3DCornersFromDevice("INTELA", 9, 6);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !answers.empty();
    }, NodeProcess::kCeilingMs));
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, "INTELA");
        // A board of 9 by 6 has 54 corners, and with three coordinates each that makes 162 floats.
        EXPECT_EQ(counts[0], 54);
        ASSERT_EQ(answers[0].second.size(), 162u);
        // The last corner has index 53, so its x, y and z are at 159, 160 and 161. Checking the
        // end of the list catches an answer that was cut short or shifted.
        EXPECT_FLOAT_EQ(answers[0].second[3 * 53], 0.32f);
        EXPECT_FLOAT_EQ(answers[0].second[3 * 53 + 1], 0.2f);
        EXPECT_FLOAT_EQ(answers[0].second[3 * 53 + 2], 0.8f);
    }
    // The last number is the length of the buffer. The request went out with its own 8 bytes, and
    // the buffer sent as "Mine" still has the 3 bytes assigned before it.
    EXPECT_TRUE(a.WaitFor("buffer RequestChessboard3DCorners INTELA 8"));
    connection.WriteCustomBuffer("Mine", "INTELA");
    EXPECT_TRUE(a.WaitFor("buffer Mine INTELA 3"));

    connection.StopLiveView("alldevices");
    EXPECT_TRUE(connection.IsLiveViewStopped());
    EXPECT_TRUE(a.WaitFor("command 52 alldevices"));
    EXPECT_TRUE(b.WaitFor("command 52 alldevices"));
    for (const QString& line : a.Lines() + b.Lines())
        EXPECT_FALSE(line.contains("NOSUCH") || line.startsWith("buffer RequestChessboard3DCorners INTELB"))
            << line.toStdString();

    // Once the receiver is removed, answers are dropped.
    connection.SetCornersReceiver(nullptr);
    // The request still goes out and its answer is still acknowledged with command 40. Waiting for
    // that acknowledgement shows that the answer had reached the server before the list is checked
    // for staying at one entry.
    connection.RetrieveChessboard3DCornersFromDevice("INTELB", 2, 2);
    EXPECT_TRUE(b.WaitFor("buffer RequestChessboard3DCorners INTELB 8"));
    EXPECT_TRUE(b.WaitFor("command 40 INTELB"));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(answers.size(), 1u);
}

// With a local depth device and a photo camera the shot runs in several steps. The test compares
// the exact sequence each node received and counts the observer's calls.
TEST_F(ServerTest, TheNetShotWithAPhotoCameraTakesDepthShotsOneByOneThenTheCameraShots)
{
    // A depth device of this station's own selects the shot with colour
    // shots.
    RecDeviceManager& devices = RecDeviceManager::Instance();
    // RecDeviceManager is a process-wide instance, so devices added here stay visible to later
    // tests until they are removed at the end.
    devices.AddDevice(std::make_shared<velmoratest::FakeDevice>("LOCALDEPTH", 9));
    // The photo camera's network device, as the screen makes it from the
    // announcement.
    devices.AddDevice(std::make_shared<velmoratest::FakeDevice>("CANON1", 5));
    auto server = Start();
    NodeProcess depth(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"9:INTEL1"});
    NodeProcess photo(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"2:CANON1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    // Told of the photo camera's colour shot, once however often it was
    // added.
    struct ColourShots : INetShotObserver
    {
        void OnColorShotCompleted() override { ++count; }
        // Atomic, because the observer may be called from a thread other than the one that reads
        // the count.
        std::atomic<int> count{0};
    } observer, removed;
    Connection& connection = *server;
    connection.AddShotObserver(&observer);
    connection.AddShotObserver(&observer);
    connection.AddShotObserver(&removed);
    // Added and removed again before the shot, so this observer must hear nothing. The other one
    // was added twice and must still be called once.
    connection.RemoveShotObserver(&removed);
    EXPECT_TRUE(connection.MakeNetShot());
    // Checked without waiting: the observer must have been called by the time MakeNetShot returns.
    EXPECT_EQ(observer.count.load(), 1);
    EXPECT_EQ(removed.count.load(), 0);
    connection.RemoveShotObserver(&observer);
    // Command 15 ends the sequence at both nodes. Once its line has been printed the earlier ones
    // are there too, and the lists below can be compared whole.
    EXPECT_TRUE(depth.WaitFor("command 15 alldevices 0"));
    EXPECT_TRUE(photo.WaitFor("command 15 alldevices 0"));
    // Picks out the three commands of the shot, with their arguments. The space after the number
    // keeps command 7 from matching 70 and command 11 from matching 110.
    auto shots = [](NodeProcess& node) {
        QStringList out;
        for (const QString& line : node.Lines())
            if (line.startsWith("command 11 ") || line.startsWith("command 7 ") || line.startsWith("command 15 "))
                out << line;
        return out;
    };
    // The depth node gets command 11 once, with 1, and then 7 and 15. The camera's node gets
    // command 11 a second time, with 0, before the same ending.
    EXPECT_EQ(shots(depth), (QStringList{"command 11 alldevices 1", "command 7 alldevices 0", "command 15 alldevices 0"}));
    EXPECT_EQ(shots(photo), (QStringList{"command 11 alldevices 1", "command 11 alldevices 0", "command 7 alldevices 0",
                                         "command 15 alldevices 0"}));
    // Without this a later server would find a local depth device and a photo camera and choose
    // this longer shot again.
    devices.RemoveDevicesByIdentifier("LOCALDEPTH");
    devices.RemoveDevicesByIdentifier("CANON1");
}

// Three nodes hold one file each. The test checks the order of collection, the bytes received, and
// the confirmation each node gets back.
TEST_F(ServerTest, FilesAreCollectedLastNodeFirstByteEqualAndConfirmed)
{
    auto server = Start();
    std::vector<std::unique_ptr<NodeProcess>> nodes;
    std::vector<QByteArray> contents;
    for (int i = 0; i < 3; ++i) {
        const QString path = m_folder.filePath(QStringLiteral("clip%1.src").arg(i));
        QByteArray content;
        // The files are 5000, 6000 and 7000 bytes long and step by 3, 4 and 5 modulo 251. Length
        // and content both differ, so a file stored under another node's serial is noticed.
        for (int n = 0; n < 5000 + 1000 * i; ++n)
            content.append(static_cast<char>((n * (i + 3)) % 251));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed before the node starts, so the bytes are in the file by the time the node reads
        // it.
        file.close();
        contents.push_back(content);
        nodes.push_back(std::make_unique<NodeProcess>(QStringLiteral("127.0.0.%1").arg(2 + i), server->ListeningPort(),
                                                      QStringList{QStringLiteral("6:NODE%1").arg(i)},
                                                      QStringLiteral("normal"), QStringList{path}));
        // One node after the other, so the transfer list keeps their order.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == static_cast<std::size_t>(i + 1); },
                                    NodeProcess::kCeilingMs));
    }
    server->WriteFile({"NODE0", "NODE1", "NODE2"});
    // The listener's list is the signal that a transfer is complete. Its lock is taken inside the
    // condition, so it is free between polls for the callback that adds the next entry.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::lock_guard<std::mutex> lock(m_recorder->mutex);
            return m_recorder->files.size() == 3;
        },
        NodeProcess::kCeilingMs));
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    const std::vector<std::string> order{m_recorder->files[0].second, m_recorder->files[1].second,
                                         m_recorder->files[2].second};
    // Asked for as NODE0, NODE1, NODE2 and received in reverse, the node that connected last
    // coming first.
    EXPECT_EQ(order, (std::vector<std::string>{"NODE2", "NODE1", "NODE0"}));
    for (const auto& received : m_recorder->files) {
        QFile file(received.first);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Takes the index from the last digit of the serial, so "NODE2" gives 2. This works for up
        // to ten nodes.
        const int index = received.second.back() - '0';
        EXPECT_EQ(file.readAll(), contents[static_cast<std::size_t>(index)]) << received.second;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(nodes[static_cast<std::size_t>(i)]->WaitFor(QStringLiteral("confirmed NODE%1").arg(i)));
}

// Three nodes break the protocol in different ways beside one that keeps to it. Each has its own
// address, so the log lines can be told apart.
TEST_F(ServerTest, MalformedNodesAreDroppedWhileTheOthersStreamOn)
{
    auto server = Start();
    NodeProcess good(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:GOOD"});
    NodeProcess huge(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:HUGE"}, QStringLiteral("hugesize"));
    NodeProcess serial(QStringLiteral("127.0.0.4"), server->ListeningPort(), {"6:LONG"}, QStringLiteral("longserial"));
    NodeProcess stray(QStringLiteral("127.0.0.5"), server->ListeningPort(), {"6:STRAY"}, QStringLiteral("stray-file"));
    EXPECT_TRUE(huge.WaitFor("closed"));
    EXPECT_TRUE(serial.WaitFor("closed"));
    EXPECT_TRUE(stray.WaitFor("closed"));
    // One line for each, naming the node and what was wrong.
    EXPECT_TRUE(Logged("Multi-device peer 127.0.0.3:"));
    EXPECT_TRUE(Logged("Multi-device peer 127.0.0.4:"));
    EXPECT_TRUE(Logged("Multi-device peer 127.0.0.5:"));
    EXPECT_TRUE(Logged("unrequested file"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() >= 1; }, NodeProcess::kCeilingMs));
    // Waits for the count to fall to 1, which leaves GOOD as the one registered node. The frame
    // request after it shows that its connection still works.
    EXPECT_TRUE(WaitForNodes(*server, 1));
    EXPECT_TRUE(server->RequestNextFrame("GOOD", false));
    EXPECT_TRUE(good.WaitFor("command 10 GOOD"));
    {
        std::lock_guard<std::mutex> lock(m_recorder->mutex);
        // The file sent without a request must not be reported to the listeners as received.
        EXPECT_TRUE(m_recorder->files.empty());
    }
}

// Stations announcing the largest sizes they may name are dropped with a
// line each once their announcements pass what their kind of device makes
// or what one connection may hold, while an honest station streams on (the
// server's memory meanwhile: bench_Utils_Network_Server).
TEST_F(ServerTest, StationsAnnouncingTheLargestSizesAreDroppedAndTheServerStaysSmall)
{
    auto server = Start();
    NodeProcess good(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:GOOD", "7:KINECT"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));

    QStringList manyClouds;
    // Twelve devices on a single connection, so the sizes add up against what that connection may
    // hold and not just against the limit of one device.
    for (int i = 0; i < 12; ++i)
        manyClouds << QStringLiteral("7:CLOUD%1").arg(i);
    NodeProcess frame(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:HUGEFRAME"}, QStringLiteral("hugeframe"));
    NodeProcess parts(QStringLiteral("127.0.0.4"), server->ListeningPort(), manyClouds, QStringLiteral("hugeparts"));
    // Three devices, because this case concerns custom buffers, which count against the same
    // connection budget as frame infos.
    NodeProcess buffers(QStringLiteral("127.0.0.5"), server->ListeningPort(), {"6:BUFA", "6:BUFB", "6:BUFC"},
                        QStringLiteral("hugebuffers"));
    EXPECT_TRUE(frame.WaitFor("closed"));
    EXPECT_TRUE(parts.WaitFor("closed"));
    EXPECT_TRUE(buffers.WaitFor("closed"));
    // Exactly one line for each peer: a dropped node must not fill the log with the packets that
    // were still on their way.
    for (const char* peer : {"127.0.0.3", "127.0.0.4", "127.0.0.5"})
        EXPECT_EQ(velmoratest::LogRecorder::Lines().filter(QStringLiteral("Multi-device peer %1:").arg(peer)).size(), 1)
            << peer;
    // Two limits are told apart by their text: the largest frame a kind of device may have, and
    // the sum of what one connection may hold.
    EXPECT_TRUE(Logged("frame info beyond the device's largest frame"));
    EXPECT_TRUE(Logged("frame info beyond the connection's buffer budget"));
    EXPECT_TRUE(Logged("custom buffer beyond the connection's buffer budget"));

    EXPECT_TRUE(WaitForNodes(*server, 1));
    EXPECT_TRUE(server->RequestNextFrame("GOOD", false));
    EXPECT_TRUE(good.WaitFor("command 10 GOOD"));
    // The well-behaved station also has a Kinect, whose frames have more parts than a webcam's.
    // The limits must leave room for it.
    EXPECT_TRUE(server->RequestNextFrame("KINECT", false));
    EXPECT_TRUE(good.WaitFor("command 10 KINECT"));
}

TEST_F(ServerTest, ASilentNodeFailsTheWaitByNameAndItsLateAnswerIsIgnored)
{
    auto server = Start();
    // 1500 ms is well below the 4000 the slow node takes to answer, so the wait fails by its
    // limit, while the good node has time to answer.
    server->SetAnswerLimit(1500);
    NodeProcess good(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:GOOD"});
    NodeProcess slow(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:SLOW"}, QStringLiteral("slow=4000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));

    // One silent node is enough to fail a command sent to both. LastSilent then holds the address
    // of that node alone.
    EXPECT_FALSE(server->SendCommand(NetStatus::Test1, "alldevices", true));
    EXPECT_EQ(server->Processing().LastSilent(), QStringList{"127.0.0.3"});
    EXPECT_TRUE(Logged("Can't send command \"Test1\": no answer from 127.0.0.3"));
    // The good node alone still answers in time.
    EXPECT_TRUE(server->SendCommand(NetStatus::Test2, "GOOD", true));
    // Its late answer to the first command does not count for the next one.
    EXPECT_TRUE(slow.WaitFor("command 61"));
    // Must fail by its own limit. If an answer were counted without regard to the command it
    // belongs to, the late one to Test1 could make this true.
    EXPECT_FALSE(server->SendCommand(NetStatus::Test2, "SLOW", true));
}

// The test commands are waited for, so a slow answer to one cannot end the
// wait of the next command, which nobody answers.
TEST_F(ServerTest, TestCommandsWaitForTheirAnswers)
{
    auto server = Start();
    // A quarter of the ceiling, 15 seconds, leaves room for two answers that take 1500 ms each.
    server->SetAnswerLimit(NodeProcess::kCeilingMs / 4);
    NodeProcess slow(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:SLOW"}, QStringLiteral("slow=1500"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 1; }, NodeProcess::kCeilingMs));
    Connection& connection = *server;
    // If these two calls returned without waiting, their answers would arrive while NoDevices is
    // awaited below and could be taken for its answer. The 4000 ms limit set for that wait is
    // longer than the node's 1500 ms delay for this reason.
    connection.SendTest1("alldevices");
    connection.SendTest2("alldevices");
    server->SetAnswerLimit(4000);
    // NoDevices is a station's word: the node does not answer it.
    EXPECT_FALSE(server->SendCommand(NetStatus::NoDevices, "alldevices", true));
}

// A buffer for a serial no station lists is acknowledged to none.
TEST_F(ServerTest, ABufferForAnUnlistedSerialIsAcknowledgedToNone)
{
    auto server = Start();
    // Atomic, since the receiver may run on another thread. It is declared after the server and so
    // dies before it, hence the receiver is removed on the last line.
    std::atomic<int> corners{0};
    Connection& connection = *server;
    connection.SetCornersReceiver([&](const std::string&, int, const std::vector<float>&) { ++corners; });
    NodeProcess other(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:OTHER"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 1; }, NodeProcess::kCeilingMs));
    NodeProcess stray(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:STRAY"}, QStringLiteral("stray-buffer"));
    // The receiver hears the buffer even though no station lists its serial; what must be left out
    // is the acknowledgement. Waiting for this call makes sure the buffer has been taken in before
    // the nodes' lines are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return corners.load() == 1; }, NodeProcess::kCeilingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    // Commands reach each node in order: an acknowledgement would come
    // before this one.
    EXPECT_TRUE(server->SendCommand(NetStatus::Test2, "alldevices", true));
    ASSERT_TRUE(other.WaitFor("command 62"));
    ASSERT_TRUE(stray.WaitFor("command 62"));
    for (const QString& line : other.Lines() + stray.Lines())
        EXPECT_FALSE(line.startsWith("command 40")) << line.toStdString();
    connection.SetCornersReceiver(nullptr);
}

// A node that goes away during a wait must not hold it up until the limit. The wait then ends on
// the answers of the nodes that remain.
TEST_F(ServerTest, ALostNodeIsDiscountedFromAWait)
{
    auto server = Start();
    server->SetAnswerLimit(NodeProcess::kCeilingMs);
    NodeProcess good(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:GOOD"});
    auto lost = std::make_unique<NodeProcess>(QStringLiteral("127.0.0.3"), server->ListeningPort(),
                                              QStringList{"6:LOST"}, QStringLiteral("slow=120000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    // Sent from another thread because the call blocks until the answers are in, and this thread
    // has to kill the node and keep events running meanwhile.
    auto waited = std::async(std::launch::async, [&] { return server->SendCommand(NetStatus::Test1, "alldevices", true); });
    // The node is killed only after the command has reached it, so the server is already counting
    // on its answer. Killed sooner, it might not have been included in the wait at all.
    ASSERT_TRUE(lost->WaitFor("command 61"));
    lost->Kill();
    // A wait of zero only asks whether the result is there, so the event loop is not blocked
    // between polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waited.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                                NodeProcess::kCeilingMs));
    // True, because GOOD answered and LOST was taken out of the count. Had the wait run into its
    // limit, the result would have been false.
    EXPECT_TRUE(waited.get());
    std::lock_guard<std::mutex> lock(m_recorder->mutex);
    EXPECT_EQ(m_recorder->disconnected.back(), std::vector<std::string>{"LOST"});
}

TEST_F(ServerTest, APortAlreadyHeldShowsTheBoxAndFails)
{
    // Holds a port chosen by the system, and the server is then told to use that very port, so its
    // start has to fail.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    Server server(holder.serverPort(), QString());
    EXPECT_FALSE(server.StartConnection());
    // Compares only the beginning, since the reason after the colon comes from the system and
    // differs between platforms.
    EXPECT_TRUE(m_box.startsWith(QStringLiteral("Server Error|Unable to start the server:"))) << m_box.toStdString();
    EXPECT_FALSE(server.IsConnected());
}

TEST(ServerProgressTest, FrameProgressIsLabelledWithCurrentAndTotal)
{
    // Registers the listener itself, because this test does not use the fixture and may run
    // without its suite setup. The text may then be recorded twice, so the check asks whether it
    // is contained and not how often.
    LogHub::AddProgressListener(&CaptureProgress);
    Server::ReportFrameProgress(3, 12);
    std::lock_guard<std::mutex> lock(g_progressMutex);
    EXPECT_TRUE(g_progress.contains(QStringLiteral("Current frame 3 - Total frame 12")));
}

// The server's network devices of the recording stations, as the screens
// register them, and the recording target the stations are read back into.
class RecordingRig
{
public:
    // Registers a fake device for each serial under kind 4, the kind a node's webcam is announced
    // as. The settings hold plain pointers while the devices list owns the objects, so the rig
    // must live until the recording has ended, as must the target handed to the server.
    RecordingRig(Server& server, const QString& folder, const std::vector<std::string>& serials)
    {
        for (const std::string& serial : serials) {
            auto device = std::make_shared<velmoratest::FakeDevice>(serial, 4);
            RecDeviceManager::Instance().AddDevice(device);
            devices.push_back(device);
            settings.devices.push_back(device.get());
        }
        target.SetFilePath(QDir(folder).filePath(QStringLiteral("take.3dvideo")).toUtf8().constData());
        server.SetRecVideo(&target);
    }
    // Undoes the registration in the process-wide manager, so the serials of one recording test
    // are not found by the next.
    ~RecordingRig()
    {
        for (const auto& device : devices)
            RecDeviceManager::Instance().RemoveDevicesByIdentifier(device->GetDeviceInfo()->Identifier());
    }

    // The colour checksums and the time line of the serial's recording in
    // the file.
    static bool ReadBack(const QString& path, const std::string& serial, QStringList& colours,
                         std::vector<std::int32_t>& times)
    {
        // The file object works on this fresh recording, so what is found in it comes from the
        // file and not from the server's own target.
        RecVideo video;
        RecVideoFile file(video);
        if (!file.OpenVideoShot(nullptr, path.toUtf8().constData()))
            return Fail("open");
        const int index = video.FindDeviceIndex(serial);
        // A negative index means that the file has no device of this serial; it must not be used
        // to fetch a time line.
        if (index < 0)
            return Fail("device");
        RecTimeline& line = video.GetTimeline(index);
        times = line.mTimes;
        for (int i = 0; i < line.mFramesCount; ++i) {
            // Loads one frame and requires that a frame set is there afterwards. Without the
            // second condition, the last set's index would be -1 for an empty time line.
            if (!file.ReadDeviceFrame(serial.c_str(), i) || line.FrameSetCount() == 0)
                return Fail("frame " + std::to_string(i));
            // Takes the newest set, so the checksum belongs to the frame just read even if earlier
            // sets are still held.
            const RecFrameData& colour = line.GetFrameSet(line.FrameSetCount() - 1)->color;
            colours << QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(colour.bytes.data()),
                                                           static_cast<int>(colour.Length())),
                                                QCryptographicHash::Sha256)
                           .toHex();
        }
        file.EndVideoShotReading();
        return true;
    }

    // Returns false so that a failing step can be reported and left in one statement. The message
    // names the step, and the caller's assertion adds the serial.
    static bool Fail(const std::string& what)
    {
        ADD_FAILURE() << "read back: " << what;
        return false;
    }

    // What the node printed for each frame it recorded of the serial.
    static QStringList NodeColours(NodeProcess& node, const QString& serial)
    {
        QStringList colours;
        // Waits for the first such line only, so it is called once the recording is over. The
        // space after the serial keeps RA from also matching a longer serial that begins with it.
        node.WaitFor(QStringLiteral("recorded ") + serial + QLatin1Char(' '));
        // The checksum is the fourth word of the line, in the same hex form as ReadBack produces,
        // so the two lists can be compared directly.
        for (const QString& line : node.Lines())
            if (line.startsWith(QStringLiteral("recorded ") + serial + QLatin1Char(' ')))
                colours << line.section(QLatin1Char(' '), 3, 3);
        return colours;
    }

    std::vector<std::shared_ptr<velmoratest::FakeDevice>> devices;
    CaptureVideoSettings settings;
    RecVideo target;
};

// The times a node gives its frames, 40 apart and starting at 7: three frames give 7, 47 and 87.
// The start other than zero shows up a time line that was counted anew and not read back.
std::vector<std::int32_t> NodeTimeLine(int frames)
{
    std::vector<std::int32_t> times;
    for (int i = 0; i < frames; ++i)
        times.push_back(40 * i + 7);
    return times;
}

// The full path of a recording: two nodes take part, a third stays out, and the files read back
// must equal what each node printed, frame by frame.
TEST_F(ServerTest, ARecordingStartsEachNodeInTurnAndReadsEveryFrameAndTimeLineBack)
{
    auto server = Start();
    // The recorder's own defaults: 10 frames a device, colour and depth.
    RecordingRig rig(*server, m_folder.path(), {"RA", "RB", "RC"});
    NodeProcess first(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:RA", "6:RB"}, QStringLiteral("normal"),
                      {}, {"--frames", "10"});
    NodeProcess second(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:RC"}, QStringLiteral("normal"), {},
                       {"--frames", "10"});
    // A node whose devices the settings do not name takes no part.
    NodeProcess idle(QStringLiteral("127.0.0.4"), server->ListeningPort(), {"6:RZ"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 4; }, NodeProcess::kCeilingMs));

    server->StartRecordVideo(rig.settings);
    // The start returns while the nodes are still recording, so the flag must be up here and down
    // after WaitForRecording.
    EXPECT_TRUE(server->IsRecordingVideo());
    ASSERT_TRUE(server->WaitForRecording(NodeProcess::kCeilingMs));
    EXPECT_FALSE(server->IsRecordingVideo());

    // Line looks only at what has been printed so far, so the lines are waited for first.
    ASSERT_TRUE(first.WaitFor(QStringLiteral("record ")));
    ASSERT_TRUE(second.WaitFor(QStringLiteral("record ")));
    // Each node is sent only its own devices, RA and RB here and RC for the other, followed by the
    // same settings. The last value is the step mode, which is 1 in the device by device test.
    EXPECT_EQ(first.Line(QStringLiteral("record ")), QStringLiteral("record RA,RB 1 1 2 10 10.0 0 0"));
    EXPECT_EQ(second.Line(QStringLiteral("record ")), QStringLiteral("record RC 1 1 2 10 10.0 0 0"));
    EXPECT_TRUE(first.WaitFor(QStringLiteral("command 33")));
    // By now the recording is over, so a start sent to the idle node would have been seen.
    EXPECT_TRUE(idle.Line(QStringLiteral("status 31")).isEmpty());
    EXPECT_TRUE(idle.Line(QStringLiteral("command 33")).isEmpty());

    const ServerProcessing::RecordingReport report = server->LastRecording();
    EXPECT_TRUE(report.complete);
    EXPECT_EQ(report.stations, 2);
    // Sorted in a copy, because the order depends on the registry. The report itself stays as it
    // is: its files are matched to stations by their place in readBack.
    QStringList stations = report.readBack;
    stations.sort();
    EXPECT_EQ(stations, QStringList({"127.0.0.2", "127.0.0.3"}));
    EXPECT_TRUE(report.lost.isEmpty());
    ASSERT_EQ(report.files.size(), 2);
    // The stations are read back in the registry's order, each into its
    // own file.
    const auto fileOf = [&](const QString& station) { return report.files.value(report.readBack.indexOf(station)); };
    // The station's address is put before the extension, so take.3dvideo becomes
    // take-127.0.0.2.3dvideo and the stations do not overwrite each other's file.
    EXPECT_EQ(fileOf(QStringLiteral("127.0.0.2")), QDir(m_folder.path()).filePath(QStringLiteral("take-127.0.0.2.3dvideo")));

    // One row for each recorded device. RA and RB are looked up in the same file, since they
    // belong to one station.
    const struct
    {
        QString station;
        NodeProcess* node;
        std::string serial;
    } kRecorded[] = {{"127.0.0.2", &first, "RA"}, {"127.0.0.2", &first, "RB"}, {"127.0.0.3", &second, "RC"}};
    for (const auto& row : kRecorded) {
        QStringList colours;
        std::vector<std::int32_t> times;
        ASSERT_TRUE(RecordingRig::ReadBack(fileOf(row.station), row.serial, colours, times)) << row.serial;
        EXPECT_EQ(colours.size(), 10) << row.serial;
        EXPECT_EQ(colours, RecordingRig::NodeColours(*row.node, QString::fromStdString(row.serial))) << row.serial;
        EXPECT_EQ(times, NodeTimeLine(10)) << row.serial;
    }
    // Each node is told to listen again once its recording is back.
    EXPECT_TRUE(first.WaitFor(QStringLiteral("command 15 alldevices")));
    // The target keeps its own name for the next recording.
    EXPECT_EQ(rig.target.mFilePath, QDir(m_folder.path()).filePath(QStringLiteral("take.3dvideo")).toStdString());
}

// Two ways of having nothing to record: settings without devices, which do not begin a recording
// at all, and settings whose one device no node lists.
TEST_F(ServerTest, ARecordingWithNoNamedDeviceDoesNothing)
{
    auto server = Start();
    NodeProcess node(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:RA"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 1; }, NodeProcess::kCeilingMs));
    server->StartRecordVideo(CaptureVideoSettings());
    EXPECT_FALSE(server->IsRecordingVideo());
    // Devices no node lists: nobody starts, the recording ends at once.
    RecordingRig rig(*server, m_folder.path(), {"ELSEWHERE"});
    server->StartRecordVideo(rig.settings);
    // A wait of zero must already succeed, as the recording ended when nobody could be started.
    EXPECT_TRUE(server->WaitForRecording(0));
    EXPECT_FALSE(server->IsRecordingVideo());
    EXPECT_TRUE(Logged("No station started recording"));
    EXPECT_TRUE(node.Line(QStringLiteral("status 31")).isEmpty());
}

// Four stations, of which three fail in different ways: one never reports its end, one is killed
// while recording, and one never acknowledges its start. The fourth must still be read back whole.
TEST_F(ServerTest, LostAndSilentStationsLeaveTheOthersRecordingWholeAndAreNamed)
{
    auto server = Start();
    server->SetAnswerLimit(1500);
    RecordingRig rig(*server, m_folder.path(), {"GA", "SB", "KC", "ND"});
    NodeProcess good(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:GA"});
    NodeProcess silent(QStringLiteral("127.0.0.3"), server->ListeningPort(), {"6:SB"}, QStringLiteral("record-silent"));
    // Told to record for 60 seconds, so it is still at work when it is killed and cannot have
    // ended by itself.
    auto killed = std::make_unique<NodeProcess>(QStringLiteral("127.0.0.4"), server->ListeningPort(),
                                                QStringList{"6:KC"}, QStringLiteral("normal"), QStringList{},
                                                QStringList{"--record-ms", "60000"});
    NodeProcess nostep(QStringLiteral("127.0.0.5"), server->ListeningPort(), {"6:ND"}, QStringLiteral("record-nostep"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 4; }, NodeProcess::kCeilingMs));

    server->StartRecordVideo(rig.settings);
    // Seeing command 33 shows that this station has reached the recording; killed sooner, it would
    // count as one that never started.
    ASSERT_TRUE(killed->WaitFor(QStringLiteral("command 33")));
    killed->Kill();
    ASSERT_TRUE(server->WaitForRecording(NodeProcess::kCeilingMs));

    const ServerProcessing::RecordingReport report = server->LastRecording();
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.readBack, QStringList{"127.0.0.2"});
    // The three are lost at different moments, so the order is not fixed and a sorted copy is
    // compared.
    QStringList lost = report.lost;
    lost.sort();
    EXPECT_EQ(lost, QStringList({"127.0.0.3", "127.0.0.4", "127.0.0.5"}));
    std::vector<std::string> serials = report.lostSerials;
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, std::vector<std::string>({"KC", "ND", "SB"}));
    // The command named in the line tells where a station fell silent: .5 did not acknowledge the
    // start, while .3 started and then gave no answer to the stop.
    EXPECT_TRUE(Logged("Can't send command \"StartRecordVideo\": no answer from 127.0.0.5"));
    EXPECT_TRUE(Logged("Can't send command \"StopRecordVideo\": no answer from 127.0.0.3"));
    EXPECT_TRUE(Logged("Recording incomplete: lost"));
    EXPECT_FALSE(server->IsRecordingVideo());

    ASSERT_EQ(report.files.size(), 1);
    QStringList colours;
    std::vector<std::int32_t> times;
    ASSERT_TRUE(RecordingRig::ReadBack(report.files[0], "GA", colours, times));
    EXPECT_EQ(colours, RecordingRig::NodeColours(good, QStringLiteral("GA")));
    // Checked beside the comparison above, because two lists that were both empty would also be
    // equal. This node was given no frame count and records 3.
    EXPECT_EQ(colours.size(), 3);
    EXPECT_EQ(times, NodeTimeLine(3));
    // The silent station was never asked for its recording.
    EXPECT_TRUE(silent.Line(QStringLiteral("command 7")).isEmpty());
}

// In step mode the server lets one device at a time listen, so the order of its commands is what
// this test compares.
TEST_F(ServerTest, DeviceByDeviceEachRecordedDeviceListensInTurnForEveryShot)
{
    auto server = Start();
    RecordingRig rig(*server, m_folder.path(), {"RA", "RB"});
    // The recorder's 10 shots, the two devices in turn.
    NodeProcess node(QStringLiteral("127.0.0.2"), server->ListeningPort(), {"6:RA", "6:RB"},
                     QStringLiteral("record-steps"), {}, {"--steps", "20"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder->Count() == 2; }, NodeProcess::kCeilingMs));
    // Off by default; the other recording tests leave it so and see 0 as the last value of the
    // record line.
    rig.settings.stepMode = true;
    server->StartRecordVideo(rig.settings);
    ASSERT_TRUE(server->WaitForRecording(NodeProcess::kCeilingMs));
    EXPECT_TRUE(server->LastRecording().complete);
    // The command to all devices comes after the recording has been read back, so the step
    // commands have been printed by then.
    ASSERT_TRUE(node.WaitFor(QStringLiteral("command 15 alldevices")));
    // Collects the serials from "command 15 R...", which takes in RA and RB and leaves out the
    // closing command to alldevices.
    QStringList listened;
    for (const QString& line : node.Lines())
        if (line.startsWith(QStringLiteral("command 15 R")))
            listened << line.section(QLatin1Char(' '), 2, 2);
    QStringList expected;
    // Ten shots with two devices in turn give 20 entries, RA, RB, RA, RB and so on, matching the
    // 20 steps the node was started with.
    for (int shot = 0; shot < 10; ++shot)
        expected << QStringLiteral("RA") << QStringLiteral("RB");
    EXPECT_EQ(listened, expected);
    EXPECT_EQ(node.Line(QStringLiteral("record ")), QStringLiteral("record RA,RB 1 1 2 10 10.0 0 1"));
}

} // namespace
