#include "Sources/Utils/Network/Link/NetworkObserver.h"
#include "Sources/Utils/Network/NetworkListenerList.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CountingListener : public INetworkListener
{
public:
    void OnWriteFile() override { ++writes; }
    void OnFileReceived(const QString& path, const std::string& serial) override
    {
        files.push_back(path.toStdString() + "|" + serial);
    }
    int writes = 0;
    std::vector<std::string> files;
};

int Raise(const NetworkListenerList& list)
{
    int called = 0;
    list.ForEach([&](INetworkListener& l) {
        l.OnWriteFile();
        ++called;
    });
    return called;
}

TEST(NetworkListenerList, ExpiredListenersAreSkippedButKeptUntilCleared)
{
    NetworkListenerList list;
    auto kept = std::make_shared<CountingListener>();
    auto dropped = std::make_shared<CountingListener>();
    list.Add(kept);
    list.Add(dropped);
    list.Add(nullptr);
    dropped.reset();

    EXPECT_EQ(Raise(list), 1);
    EXPECT_EQ(kept->writes, 1);
    EXPECT_EQ(list.EntryCount(), 2u);
    EXPECT_EQ(list.Alive().size(), 1u);

    list.Clear();
    EXPECT_EQ(list.EntryCount(), 0u);
    EXPECT_EQ(Raise(list), 0);
}

TEST(NetworkListenerList, TwiceRegisteredHearsTwiceAndOneRemovalLeavesOne)
{
    NetworkListenerList list;
    auto first = std::make_shared<CountingListener>();
    auto other = std::make_shared<CountingListener>();
    list.Add(first);
    list.Add(other);
    list.Add(first);
    list.ForEach([](INetworkListener& l) { l.OnFileReceived(QStringLiteral("/tmp/a.vxv"), "S1"); });
    EXPECT_EQ(first->files, (std::vector<std::string>{"/tmp/a.vxv|S1", "/tmp/a.vxv|S1"}));
    EXPECT_EQ(other->files.size(), 1u);

    list.Remove(first);
    Raise(list);
    EXPECT_EQ(first->writes, 1);
    EXPECT_EQ(other->writes, 1);
    // Order of the rest is kept: the other listener now comes first.
    ASSERT_EQ(list.Alive().size(), 2u);
    EXPECT_EQ(list.Alive().front().get(), other.get());

    // Removing what was never added changes nothing.
    list.Remove(std::make_shared<CountingListener>());
    EXPECT_EQ(list.EntryCount(), 2u);
}

class Owner : public QObject, public std::enable_shared_from_this<Owner>
{
public:
    void StartDevices() {}
    void StopDevices() {}
    void OnNetworkRestartDevices() {}
    void OnNetworkInitDevices() {}
    void AddNetworkDevice(int, INetworkListener::DeviceProperties properties) { received.push_back(properties); }
    void OnNetworkShowMainWindow() {}
    std::vector<INetworkListener::DeviceProperties> received;
};

TEST(NetworkListenerList, ObserverHandsEachListenerItsOwnCopyOfTheFrameInfos)
{
    auto owner = std::make_shared<Owner>();
    auto observer = std::make_shared<NetworkObserver<Owner>>(owner);
    NetworkListenerList list;
    list.Add(observer);
    list.Add(observer);

    std::vector<std::uint8_t> depth(8, 3);
    INetworkListener::DeviceProperties properties;
    properties.serial = "R200";
    properties.depthData = &depth;
    properties.byteCount = 0;
    properties.depthInfo.Init("R200", 2, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    list.ForEach([&](INetworkListener& l) { l.OnAddNewNetDevice(10, properties); });
    // The sender's infos change after the call; the owner's copies do not.
    properties.depthInfo.Init("R200", 4, 4, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    QCoreApplication::processEvents();

    ASSERT_EQ(owner->received.size(), 2u);
    for (const INetworkListener::DeviceProperties& got : owner->received) {
        EXPECT_EQ(got.serial, "R200");
        EXPECT_EQ(got.depthData, &depth);
        EXPECT_EQ(got.colourData, nullptr);
        EXPECT_EQ(GetResolutionX(got.depthInfo), 2);
    }
}

} // namespace
