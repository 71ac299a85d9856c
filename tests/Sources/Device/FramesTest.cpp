#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecFrame.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/MemoryBiStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

namespace {

using velmoratest::MemoryBiStream;

class CountingListener : public RecFrame::INewDataListener
{
public:
    void OnNewData(RecFrame* frame) override
    {
        ++calls;
        lastSize = frame->Data().size();
    }
    void OnPictureTaken() override { ++pictures; }
    std::atomic<int> calls{0};
    std::atomic<int> pictures{0};
    std::size_t lastSize = 0;
};

// Holds the producer inside OnNewData until released.
class BlockingListener : public RecFrame::INewDataListener
{
public:
    void OnNewData(RecFrame*) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
};

TEST(Frame, BusyFrameDropsThePictureAtOnce)
{
    RecFrame frame;
    BlockingListener blocker;
    CountingListener counter;
    frame.AddListener(&blocker);
    frame.AddListener(&counter);

    const char first[] = "first";
    std::thread producer([&] { frame.SetData(first, 5); });
    blocker.WaitUntilEntered();

    // The frame is held by a slow listener: a second picture is dropped
    // without waiting, and nobody hears of it.
    const char second[] = "second!";
    auto dropped = std::async(std::launch::async, [&] { return frame.SetData(second, 7); });
    EXPECT_EQ(dropped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(dropped.get());
    EXPECT_FALSE(frame.NotifyPictureTaken());
    EXPECT_EQ(counter.pictures, 0);

    blocker.Release();
    producer.join();
    EXPECT_EQ(counter.calls, 1);
    std::vector<std::uint8_t> copy;
    frame.CopyData(copy);
    EXPECT_EQ(std::string(copy.begin(), copy.end()), "first");
}

TEST(Frame, ListenerAddedTwiceIsCalledTwiceAndRemovedOnce)
{
    RecFrame frame;
    CountingListener listener;
    frame.AddListener(&listener);
    frame.AddListener(&listener);
    EXPECT_TRUE(frame.SetData("ab", 2));
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(listener.lastSize, 2u);
    EXPECT_TRUE(frame.NotifyPictureTaken());
    EXPECT_EQ(listener.pictures, 2);

    frame.RemoveListener(&listener);
    EXPECT_EQ(frame.ListenerCount(), 0u);
    frame.SetData("abc", 3);
    EXPECT_EQ(listener.calls, 2);
}

TEST(Frame, SetFormatEmptiesTheBufferAndSetsTheOwner)
{
    RecFrame frame;
    frame.SetData("abc", 3);
    RecFrameInfo info;
    info.Init("S", 2, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    frame.SetFormat(nullptr, info);
    EXPECT_TRUE(frame.Data().empty());
    EXPECT_EQ(frame.Info().PixelType(), RecFrameInfo::Depth16);
}

TEST(FrameInfo, AttributesDefaultsAndRowBytes)
{
    RecFrameInfo empty;
    EXPECT_EQ(GetResolutionX(empty), 640);
    EXPECT_EQ(GetResolutionY(empty), 480);
    double missing = 7.0;
    EXPECT_FALSE(empty.GetAttribute("DEPTH_SCALE", &missing));
    EXPECT_EQ(missing, 7.0);

    RecFrameInfo info;
    info.SetIntAttribute("MAX_DEPTH", 10000);
    double value = 0;
    ASSERT_TRUE(info.GetAttribute("MAX_DEPTH", &value));
    EXPECT_EQ(value, 10000.0);
    const std::pair<double, int> truncations[] = {{2.9, 2}, {-2.9, -2}, {0.5, 0}, {1e12, 2147483647}};
    for (const auto& t : truncations) {
        info.SetAttribute("X", t.first);
        int truncated = 0;
        ASSERT_TRUE(info.GetIntAttribute("X", &truncated));
        EXPECT_EQ(truncated, t.second) << t.first;
    }

    const std::pair<int, int> rows[] = {{1, 30}, {2, 20}, {3, 0}, {4, 10}, {5, 160}, {6, 40}, {7, 40}, {8, 0}};
    for (const auto& row : rows) {
        RecFrameInfo sized;
        sized.Init("S", 10, 3, row.first, 1);
        EXPECT_EQ(GetFrameRowBytes(sized), row.second) << row.first;
        EXPECT_EQ(IsDepthFormat(sized), row.first == 2);
    }
}

TEST(FrameInfo, FieldsOfView)
{
    RecFrameInfo info;
    info.Init("S", 640, 480, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    info.SetDefaultFov();
    double f = 0, h = 0, v = 0;
    ASSERT_TRUE(info.GetAttribute("PROP_FOCAL_LENGTH_PX", &f));
    ASSERT_TRUE(info.GetAttribute("DEPTH_HORIZONTAL_FOV", &h));
    ASSERT_TRUE(info.GetAttribute("DEPTH_VERTICAL_FOV", &v));
    EXPECT_NEAR(f, 400.0, 1e-3);
    EXPECT_NEAR(h, 1.3495, 1e-4);
    EXPECT_NEAR(v, 1.0808, 1e-4);

    info.SetFovFromFocalLength(320.0f, 240.0f);
    info.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);
    info.GetAttribute("DEPTH_VERTICAL_FOV", &v);
    EXPECT_NEAR(h, 2 * std::atan(1.0), 1e-6);
    EXPECT_NEAR(v, 2 * std::atan(1.0), 1e-6);

    info.SetFovFromAngles(90.0f, 60.0f, 90.0f);
    info.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);
    info.GetAttribute("PROP_FOCAL_LENGTH_PX", &f);
    EXPECT_NEAR(h, M_PI / 2, 1e-6);
    EXPECT_NEAR(f, 400.0, 1e-3);
}

RecFrameInfo SampleInfo(const std::string& identifier)
{
    RecFrameInfo info;
    info.Init(identifier, 640, 480, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("MAX_DEPTH", 10000.0);
    return info;
}

TEST(FrameInfo, RecordRoundTrips)
{
    const RecFrameInfo info = SampleInfo("plain-serial");
    MemoryBiStream stream;
    ASSERT_TRUE(info.Write(stream));
    MemoryBiStream reader(stream.Bytes().data(), stream.Bytes().size());
    RecFrameInfo read;
    ASSERT_TRUE(read.Read(reader));
    EXPECT_EQ(read.Identifier(), "plain-serial");
    EXPECT_EQ(read.PixelType(), RecFrameInfo::Depth16);
    EXPECT_EQ(read.StreamType(), RecFrameInfo::DepthStream);
    EXPECT_EQ(read.Attributes(), info.Attributes());
    EXPECT_EQ(reader.RemainingBytes64(), 0);
}

TEST(FrameInfo, TruncatedRecordsAndHugeCountsFail)
{
    MemoryBiStream stream;
    ASSERT_TRUE(SampleInfo("S").Write(stream));
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        MemoryBiStream cut(bytes.data(), size);
        RecFrameInfo read;
        EXPECT_FALSE(read.Read(cut)) << size;
    }
    // identifier "S", pixel type, then counts no file of this size can hold.
    for (std::uint64_t count : {std::uint64_t(4), std::uint64_t(1) << 40, ~std::uint64_t(0)}) {
        std::vector<std::uint8_t> record(bytes.begin(), bytes.begin() + 4 + 1 + 4);
        for (int i = 0; i < 8; ++i)
            record.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
        record.resize(record.size() + 30, 0);
        MemoryBiStream reader(record.data(), record.size());
        RecFrameInfo read;
        EXPECT_FALSE(read.Read(reader)) << count;
    }
}

TEST(FrameInfo, ForcedConfigurationOverridesTheRecord)
{
    // "forced" has forceValues set, "loose" has the same values without it.
    const velmoratest::ConfigFolder folder(
        "<main>\n"
        " <device><serial value=\"forced\"/><attributes forceValues=\"1\" MAX_DEPTH=\"4000\" "
        "RESOLUTION_X=\"abc\" DEPTH_CALIB_A0=\"0.5\" DEPTH_CALIB_A1=\"-2\" DEPTH_CALIB_TYPE=\"2\"/></device>\n"
        " <device><serial value=\"loose\"/><attributes forceValues=\"0\" MAX_DEPTH=\"4000\"/></device>\n"
        "</main>\n");

    for (const char* serial : {"forced", "loose"}) {
        MemoryBiStream stream;
        ASSERT_TRUE(SampleInfo(serial).Write(stream));
        MemoryBiStream reader(stream.Bytes().data(), stream.Bytes().size());
        RecFrameInfo read;
        ASSERT_TRUE(read.Read(reader));
        double maxDepth = 0, a0 = 0;
        int width = 0, type = 0;
        read.GetAttribute("MAX_DEPTH", &maxDepth);
        read.GetIntAttribute("RESOLUTION_X", &width);
        EXPECT_EQ(width, 640); // "abc" is no number: the recorded value stays
        if (std::string(serial) == "forced") {
            EXPECT_EQ(maxDepth, 4000.0);
            ASSERT_TRUE(read.GetAttribute("DEPTH_CALIB_A0", &a0));
            EXPECT_EQ(a0, 0.5);
            ASSERT_TRUE(read.GetIntAttribute("DEPTH_CALIB_TYPE", &type));
            EXPECT_EQ(type, 2);
        } else {
            EXPECT_EQ(maxDepth, 10000.0);
            EXPECT_FALSE(read.GetAttribute("DEPTH_CALIB_A0", &a0));
        }
    }
}

} // namespace
