// Two processes on one channel: this test process and the peer program.
#include "ChannelNames.h"
#include "PeerProtocol.h"

#include "Sources/Utils/SharedMemory/SharedPicture.h"
#include "Sources/Utils/SharedMemory/SharedString.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace sharedmemory;

namespace {

constexpr int kProcessWaitMs = 60000;

class SharedMemoryProcessesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished(kProcessWaitMs);
        }
        RemoveNamedObjects(names);
    }

    void StartPeer(const QStringList& arguments)
    {
        QStringList all = arguments;
        all.insert(1, QString::fromStdString(prefix));
        peer.start(QStringLiteral(SHARED_MEMORY_PEER), all);
        ASSERT_TRUE(peer.waitForStarted(kProcessWaitMs)) << peer.errorString().toStdString();
    }

    // The peer's next line on its standard output.
    std::string PeerLine()
    {
        while (!peer.canReadLine()) {
            if (!peer.waitForReadyRead(kProcessWaitMs))
                break;
        }
        return peer.readLine().trimmed().toStdString();
    }

    // Lets a waiting peer go and returns its exit code.
    int FinishPeer()
    {
        peer.write("go\n");
        peer.closeWriteChannel();
        if (!peer.waitForFinished(kProcessWaitMs))
            return -1;
        return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
    }

    const std::string prefix = velmoratest::UniqueChannelPrefix();
    const SharedMemoryNames names = SharedMemoryNames::ForPrefix(prefix);
    QProcess peer;
};

} // namespace

TEST_F(SharedMemoryProcessesTest, ReaderProcessReadsWhatThisProcessWrote)
{
    SharedPicture writer(names, 2, 5000);
    const auto picture = velmoratest::PatternPicture(4096);
    ASSERT_TRUE(writer.Create(4096));
    ASSERT_TRUE(writer.Write(picture.data(), 4096, 64, 16, 3.5, 1234.25));

    StartPeer({"read-picture"});
    ASSERT_TRUE(peer.waitForFinished(kProcessWaitMs));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    EXPECT_EQ(peer.readLine().trimmed().toStdString(),
              "4096 64 16 3.500 1234.250 " + std::to_string(velmoratest::Fingerprint(picture)));
}

TEST_F(SharedMemoryProcessesTest, ThisProcessReadsWhatAWriterProcessWrote)
{
    StartPeer({"write-picture", "777", "7", "111"});
    ASSERT_EQ(PeerLine(), "ready") << peer.readAllStandardError().toStdString();

    SharedPicture reader(names, 2, 5000);
    ASSERT_TRUE(reader.Open());
    std::vector<unsigned char> bytes;
    unsigned length = 0;
    int width = 0;
    int height = 0;
    double focal = 0.0;
    double focalPx = 0.0;
    ASSERT_TRUE(reader.Read(bytes, length, width, height, focal, focalPx));
    EXPECT_EQ(length, 777u);
    EXPECT_EQ(bytes, velmoratest::PatternPicture(777));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 111);
    EXPECT_EQ(focal, 3.5);
    EXPECT_EQ(focalPx, 1234.25);
    EXPECT_EQ(FinishPeer(), 0);
    // The reader still has the channel: its objects stay until it goes.
    EXPECT_TRUE(velmoratest::AnyNamedObjectExists(names));
}

TEST_F(SharedMemoryProcessesTest, TextTravelsBothWays)
{
    const std::string text = "Hallo \xD0\x9C\xD0\xB8\xD1\x80 1.5";
    StartPeer({"write-text", QString::fromStdString(text)});
    ASSERT_EQ(PeerLine(), "ready");
    {
        SharedString reader(names, 2, 5000);
        ASSERT_TRUE(reader.Open());
        std::string received;
        ASSERT_TRUE(reader.Read(received));
        EXPECT_EQ(received, text);
        EXPECT_EQ(FinishPeer(), 0);
    }
    // The last one out removed the objects; a new writer starts afresh.
    EXPECT_FALSE(velmoratest::AnyNamedObjectExists(names));

    SharedString writer(names, 2, 5000);
    ASSERT_TRUE(writer.Create(5));
    ASSERT_TRUE(writer.Write("reply"));
    StartPeer({"read-text"});
    ASSERT_TRUE(peer.waitForFinished(kProcessWaitMs));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readLine().trimmed().toStdString(), "reply");
}

TEST_F(SharedMemoryProcessesTest, UserMutexAndSemaphoreReachAcrossProcesses)
{
    StartPeer({"hold-user"});
    ASSERT_EQ(PeerLine(), "held") << peer.readAllStandardError().toStdString();

    SharedString channel(names, 2, 200);
    ASSERT_TRUE(channel.Open());
    EXPECT_FALSE(channel.TryLockUser());
    EXPECT_FALSE(channel.UnlockUser()); // the peer's hold is not ours to give
    // The peer made the semaphore and holds one of its two units.
    EXPECT_TRUE(channel.AcquireUser());
    EXPECT_FALSE(channel.AcquireUser());

    // Leaving, the peer gives back exactly what it held.
    EXPECT_EQ(FinishPeer(), 0);
    EXPECT_TRUE(channel.TryLockUser());
    EXPECT_TRUE(channel.AcquireUser());
    EXPECT_FALSE(channel.AcquireUser());
}
