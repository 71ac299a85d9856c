/*
 * Plays a server's record and stop requests to a RecFileListener and checks the files it writes
 * and the announcements it sends back. The fixture puts a ClientConnection into the shared
 * MultiDeviceConnection and installs one simulated camera; the writer registers itself there, and
 * the tests call its listener directly. Requests take effect asynchronously, so the tests poll
 * with WaitFor before they look at a result.
 */
#include "recorder/FileListener/RecFileListener.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/support/TempDir.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Polls every 5 ms and returns false once the deadline has passed, leaving the failure to the
// caller's ASSERT. The condition is tested before the clock, so it is evaluated at least once even
// with zero seconds.
bool WaitFor(const std::function<bool()>& done, int seconds = 180)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A client connection that keeps the registered listeners so the test can
// play the server's requests through them.
class ClientConnection : public velmoratest::FakeConnection
{
public:
    ClientConnection()
        : FakeConnection(false)
    {
    }
    void AddNetworkListener(const std::shared_ptr<INetworkListener>& l) override
    {
        // Duplicates are kept on purpose of the count: a writer that registered twice would show
        // up as a list of two.
        listeners.push_back(l);
        FakeConnection::AddNetworkListener(l);
    }
    void RemoveNetworkListener(const std::shared_ptr<INetworkListener>& l) override
    {
        // Erases every entry equal to the listener; one that is not in the list changes nothing.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    std::vector<std::shared_ptr<INetworkListener>> listeners;

    // Counts the sent commands that start with the prefix; rfind with position 0 can match only at
    // the very beginning. The count grows over a whole test, which is why successive stops are
    // awaited as 1, 2 and 3.
    int Announcements() const
    {
        int n = 0;
        for (const Sent& s : SentCommands())
            n += s.first.rfind("NotifyFileReady:", 0) == 0;
        return n;
    }
};

class RecFileListenerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The video folder lies under the documents folder of this home.
        static velmoratest::TempDir home;
        // The environment is set before the defaults are loaded, and the static folder outlives
        // the tests of this suite.
        qputenv("HOME", QByteArray::fromStdString(home.Path()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.File("config")));
        ASSERT_TRUE(LoadBuiltInDefaults());
    }

    void SetUp() override
    {
        SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) { p.CurrentModel = "R200"; });
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        // The built-in cameras are removed so that the one R200 added below, matching the current
        // model set above, is the sole camera.
        hw.cameras.clear();
        hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R1"));
        simrs::SimulatedHardware::Instance().Install(hw);
        // Far above the 300 used for the timeout case, so other recordings end by request. Setting
        // it for each test also undoes that short value.
        Settings::General().TimeRecording = 60000;
        m_connection = std::make_shared<ClientConnection>();
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(m_connection);
    }

    void TearDown() override
    {
        {
            // The inner scope releases the connection lock before the hardware is installed again.
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(nullptr);
        }
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }

    // Needs an attached writer: at(0) throws when no listener is registered, instead of giving an
    // invalid reference.
    INetworkListener& Server() { return *m_connection->listeners.at(0); }

    std::shared_ptr<ClientConnection> m_connection;
};

TEST_F(RecFileListenerTest, AttachTwiceRegistersOnceAndDetachUnregisters)
{
    RecFileListener writer;
    writer.AttachToConnection();
    writer.AttachToConnection();
    EXPECT_EQ(m_connection->listeners.size(), 1u);
    EXPECT_TRUE(writer.IsAttached());
    writer.DetachFromConnection();
    writer.DetachFromConnection();
    EXPECT_TRUE(m_connection->listeners.empty());
    EXPECT_FALSE(writer.IsAttached());
}

TEST_F(RecFileListenerTest, ServerRequestsRecordAndAnnounceTheFile)
{
    RecFileListener writer;
    writer.AttachToConnection();
    ASSERT_EQ(m_connection->listeners.size(), 1u);

    // Stopping before any recording announces the empty path.
    Server().OnStopWriteFile();
    ASSERT_TRUE(WaitFor([&] { return m_connection->Announcements() == 1; }));
    EXPECT_EQ(m_connection->SentCommands().back(), (velmoratest::FakeConnection::Sent{"NotifyFileReady:", "alldevices"}));

    Server().OnWriteFile();
    // The path is read only after the recording is seen running, because the request returns
    // before that is certain.
    ASSERT_TRUE(WaitFor([&] { return writer.IsRecording(); }));
    const QString path = writer.FilePath();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(DataPaths::Video()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}_\\d{6}(_\\d+)?\\.vxv$")).match(QFileInfo(path).fileName()).hasMatch())
        << path.toStdString();
    // Leaves the simulated camera time to deliver the frame that the reader check below asks for.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Server().OnStopWriteFile();
    // Waiting for the announcement and then testing IsRecording() once, without polling, demands
    // that the recording has ended by the time the file is announced.
    ASSERT_TRUE(WaitFor([&] { return m_connection->Announcements() == 2; }));
    EXPECT_FALSE(writer.IsRecording());
    EXPECT_EQ(m_connection->SentCommands().back().first, "NotifyFileReady:" + path.toStdString());

    vxv::Reader reader;
    QString error;
    ASSERT_TRUE(reader.Open(path, error)) << error.toStdString();
    EXPECT_FALSE(reader.WasRecovered());
    EXPECT_GE(reader.FrameCount(), 1);

    // A second stop announces the same file again.
    Server().OnStopWriteFile();
    ASSERT_TRUE(WaitFor([&] { return m_connection->Announcements() == 3; }));
    EXPECT_EQ(m_connection->SentCommands().back().first, "NotifyFileReady:" + path.toStdString());
}

TEST_F(RecFileListenerTest, StopWithoutSendDisconnectAndTimeoutStaySilent)
{
    RecFileListener writer;
    writer.AttachToConnection();
    struct Stop
    {
        const char* name;
        std::function<void(INetworkListener&)> request;
    };
    // Both ways of stopping must end the recording without announcing it; the name tells in a
    // failure message which one ran.
    const Stop stops[] = {
        {"stop without send", [](INetworkListener& l) { l.OnStopWriteFileMode(); }},
        {"connection lost", [](INetworkListener& l) { l.OnDisconnected(); }},
    };
    QStringList paths;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        Server().OnWriteFile();
        ASSERT_TRUE(WaitFor([&] { return writer.IsRecording(); }));
        paths << writer.FilePath();
        stop.request(Server());
        // The next round may start only when this recording is over, or its request would meet one
        // still running.
        ASSERT_TRUE(WaitFor([&] { return !writer.IsRecording(); }));
    }
    // A short maximum time ends the recording by itself.
    Settings::General().TimeRecording = 300;
    Server().OnWriteFile();
    // The start has to be seen first: "not recording" is also true before the recording begins, so
    // the later wait alone would pass at once.
    ASSERT_TRUE(WaitFor([&] { return writer.IsRecording(); }));
    paths << writer.FilePath();
    ASSERT_TRUE(WaitFor([&] { return !writer.IsRecording(); }));
    EXPECT_EQ(m_connection->Announcements(), 0);

    // Each recording got its own complete file, none replaced another.
    EXPECT_EQ(paths.removeDuplicates(), 0);
    for (const QString& path : paths) {
        vxv::Reader reader;
        QString error;
        EXPECT_TRUE(reader.Open(path, error)) << path.toStdString() << ": " << error.toStdString();
    }
}

TEST_F(RecFileListenerTest, StopWithoutConnectionSendsNothing)
{
    RecFileListener writer;
    writer.AttachToConnection();
    // Held separately so that the requests can still be played after the connection has been taken
    // out of the shared holder.
    std::shared_ptr<INetworkListener> listener = m_connection->listeners.at(0);
    listener->OnWriteFile();
    ASSERT_TRUE(WaitFor([&] { return writer.IsRecording(); }));
    {
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }
    listener->OnStopWriteFile();
    ASSERT_TRUE(WaitFor([&] { return !writer.IsRecording(); }));
    // The connection object is still owned by the fixture, so its list of sent commands can be
    // read although it is no longer installed.
    EXPECT_EQ(m_connection->Announcements(), 0);
    EXPECT_TRUE(QFileInfo::exists(writer.FilePath()));
}

} // namespace
