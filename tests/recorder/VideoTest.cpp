/*
 * Exercises a recording as a whole: timelines of frame sets with their times, filled from devices,
 * searched by time, trimmed, copied, exported and streamed. Most tests build a video in memory
 * whose samples encode timeline and frame, so a copied or reloaded frame can be recognised by its
 * value. Besides the sets it holds, a timeline keeps a separate count of recorded frames, and
 * several checks depend on the two differing. Failure cases also state what is left in the target,
 * as some refusals change nothing and others keep a partial result.
 */
#include "RecorderTestSupport.h"

#include "recorder/RecVideo.h"

#include "Sources/Utils/PngFiles/PngFile.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/MemoryBiStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

using namespace recordertest;

namespace {

std::vector<std::uint8_t> Bytes16(std::initializer_list<std::uint16_t> samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), std::data(samples), bytes.size());
    return bytes;
}

// A video of one timeline per entry, each with that many frame sets holding
// 2 x 1 depth (and colour when asked), times 0, 33, 66, ...
RecVideo MakeVideo(const std::vector<int>& frames, bool colour)
{
    RecVideo video;
    video.mTimeLines.resize(frames.size());
    for (std::size_t t = 0; t < frames.size(); ++t) {
        video.mDeviceInfos.emplace_back("DEV" + std::to_string(t), RecDeviceInfo::DeviceType::Sensor);
        for (int j = 0; j < frames[t]; ++j) {
            RecTimeline& timeline = video.mTimeLines[t];
            timeline.AddEmptyFrameSet(j * 33);
            RecFrameSet& set = *timeline.mFrameSets.back();
            // The first sample is 100 * timeline + frame, so 104 is frame 4 of timeline 1.
            set.depth = Grey16Part("DEV", 2, 1, {static_cast<std::uint16_t>(100 * t + j), 1000});
            if (colour)
                set.color = Part("DEV", 1, 1, RecFrameInfo::Rgb24,
                                 {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(j), 9});
        }
    }
    return video;
}

} // namespace

TEST(RecVideo, WithoutTimelines)
{
    RecVideo video;
    // With no timeline to limit it the result stays at the largest int, so callers must not take
    // it as a frame count; passing true gives 0 instead.
    EXPECT_EQ(video.GetFrameLimit(false), INT_MAX);
    EXPECT_EQ(video.GetFrameLimit(true), 0);
    EXPECT_TRUE(video.IsLastFrameComplete(0));
    EXPECT_EQ(video.GetFirstDepthFrameSet(), nullptr);
    EXPECT_EQ(video.GetMaxFrameSetCount(), 0);
    // A timeline that doesn't exist gives frame 0, while one that exists without times gives -1 in
    // the next test.
    EXPECT_EQ(video.FindFrameAtTime(10, 0, 0), 0);
}

TEST(RecVideo, FindFrameAtTime)
{
    RecVideo video;
    video.mTimeLines.resize(2);
    // A frame lasts until the next one's time. The last has no successor: 70 still belongs to
    // frame 2, but 99, which is 66 + 33, is past the end.
    video.mTimeLines[0].mTimes = {0, 33, 66};
    const struct
    {
        // The search runs forward from start, so time 10 is not found from frame 2. A negative
        // start counts as 0, which is why 40 from -5 gives frame 1, and a start past the end gives
        // -1.
        int time, timeline, start, expected;
    } cases[] = {
        {70, 0, 0, 2}, {99, 0, 0, -1}, {10, 0, 2, -1}, {66, 0, 0, 2}, {40, 0, -5, 1},
        {0, 0, 9, -1}, {20, 0, 0, 0},  {5, 1, 0, -1},  {5, 2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(video.FindFrameAtTime(c.time, c.timeline, c.start), c.expected)
            << c.time << " " << c.timeline << " " << c.start;
}

TEST(RecVideo, RecordingFromDevices)
{
    auto& log = velmoratest::LogLines::Instance();
    StreamDevice first("A"), second("B"), stranger("C");
    RecVideo video;
    // Makes one timeline per device, in the order given; recording later finds the timeline
    // through the device's identifier.
    video.SetDevices({&first, &second});
    ASSERT_EQ(video.GetTimelineCount(), 2);
    EXPECT_EQ(video.FindDeviceIndex("B"), 1);
    EXPECT_EQ(video.FindDeviceIndex("C"), -1);

    first.Put(IRecDevice::DepthStream, Bytes16({1, 2}));
    first.Put(IRecDevice::ColorStream, {1, 2, 3, 4, 5, 6});
    second.Put(IRecDevice::DepthStream, Bytes16({3, 4}));
    log.Clear();
    EXPECT_TRUE(video.AddFrameFromDevice(first, 0));
    EXPECT_FALSE(log.Contains(QStringLiteral("Recording empty ColorFrame")));
    // Missing colour is logged but does not stop the recording, so the frame set is added with
    // depth alone.
    EXPECT_TRUE(video.AddFrameFromDevice(second, 0));
    EXPECT_TRUE(log.Contains(QStringLiteral("Recording empty ColorFrame")));
    // A device that was not in SetDevices has no timeline to record into.
    EXPECT_FALSE(video.AddFrameFromDevice(stranger, 0));
    EXPECT_EQ(first.nextFrameRequests, 1);

    // A reference, so the checks further down see each change to the timeline.
    const RecTimeline& b = video.GetTimeline(1);
    EXPECT_EQ(b.FrameSetCount(), 1);
    EXPECT_EQ(b.mFramesCount, 1);
    EXPECT_EQ(b.mTimes, std::vector<std::int32_t>{0});
    EXPECT_FALSE(video.IsLastFrameComplete(0));
    EXPECT_TRUE(video.IsLastFrameComplete(2));
    // Depth and colour of A, then the depth of B.
    EXPECT_EQ(video.GetTotalBytes(), 4 + 6 + 4);

    // Infrared, when streaming, is the colour part; a point image is taken
    // only from a started point stream.
    second.started = {IRecDevice::InfraredStream};
    second.Put(IRecDevice::InfraredStream, {7, 7});
    second.Put(IRecDevice::PointCloudStream, {1});
    EXPECT_TRUE(video.AddFrameFromDevice(second, 33));
    EXPECT_EQ(b.GetFrameSet(1)->color.bytes, (std::vector<std::uint8_t>{7, 7}));
    EXPECT_FALSE(b.GetFrameSet(1)->HasPointCloud());

    // The colour update puts depth in first; a started infrared or colour
    // stream then replaces it.
    second.started = {};
    EXPECT_TRUE(video.UpdateLastColorFromDevice(second));
    EXPECT_EQ(b.GetFrameSet(1)->color.bytes, Bytes16({3, 4}));
    second.started = {IRecDevice::ColorStream};
    second.Put(IRecDevice::ColorStream, {5, 5, 5});
    EXPECT_TRUE(video.UpdateLastColorFromDevice(second));
    EXPECT_EQ(b.GetFrameSet(1)->color.bytes, (std::vector<std::uint8_t>{5, 5, 5}));
    EXPECT_FALSE(video.UpdateLastDepthFromDevice(stranger));

    video.ClearLastFrameParts(1);
    EXPECT_FALSE(b.GetFrameSet(1)->HasColor());
    EXPECT_TRUE(b.GetFrameSet(1)->depth.HasData());

    // Works on the video as a whole, not on the device recorded last: A loses its only frame and B
    // its second.
    ASSERT_TRUE(video.RemoveLastFrame());
    EXPECT_EQ(b.FrameSetCount(), 1);
    EXPECT_EQ(b.mTimes.size(), 1u);
    EXPECT_EQ(b.mFramesCount, 2); // kept until the video is saved
    // Taken from the recorded counts, 1 for A and 2 for B, so the smaller is 1. GetFrameLimit
    // below looks at the sets still held and gives 0 because A has none.
    EXPECT_EQ(video.GetRecordedFrameLimit(false), 1);
    EXPECT_EQ(video.GetTimeline(0).FrameSetCount(), 0); // every timeline loses its last frame
    EXPECT_EQ(video.GetFrameLimit(false), 0);
}

TEST(RecVideo, ExportToPngWritesEveryPartWithData)
{
    velmoratest::TempDir dir;
    RecVideo video = MakeVideo({3, 3}, true);
    // Only the data goes, the frame set stays, so frame 2 of this timeline keeps its number in the
    // file names.
    video.GetTimeline(1).GetFrameSet(1)->color.ClearData();
    const std::string prefix = dir.File("x");
    video.ExportToPng(prefix.c_str());

    for (int t = 0; t < 2; ++t)
        for (int j = 0; j < 3; ++j) {
            const std::string base = prefix + "_s" + std::to_string(t);
            BiBuffer<unsigned char> pixels;
            std::int32_t w, h, bytes, perComponent, channels;
            ASSERT_TRUE(PngFile::Load((base + "_d_" + std::to_string(j) + ".png").c_str(), w, h, bytes,
                                      perComponent, channels, pixels));
            // Depth must stay at 16 bits per sample; an 8-bit image would lose the low part.
            EXPECT_EQ(perComponent, 2);
            EXPECT_EQ(std::memcmp(pixels.Data(), video.GetFrameSet(t, j)->depth.bytes.data(), 4), 0);
            const std::string colourFile = base + "_c_" + std::to_string(j) + ".png";
            if (t == 1 && j == 1) {
                EXPECT_FALSE(std::ifstream(colourFile).good());
                continue;
            }
            ASSERT_TRUE(PngFile::Load(colourFile.c_str(), w, h, bytes, perComponent, channels, pixels));
            EXPECT_EQ(channels, 3);
            EXPECT_EQ(std::memcmp(pixels.Data(), video.GetFrameSet(t, j)->color.bytes.data(), 3), 0);
        }
}

TEST(RecVideo, CopyFramesTo)
{
    const RecVideo source = MakeVideo({10, 10}, false);
    RecVideo target = MakeVideo({1}, false);
    // The range is checked before the target is touched, so its old timeline and device are still
    // there.
    EXPECT_FALSE(source.CopyFramesTo(5, 5, target)); // 5 + 5 is not below 10
    EXPECT_EQ(target.GetTimelineCount(), 1);
    EXPECT_EQ(target.mDeviceInfos.size(), 1u);

    // Takes frames 4 to 8, as 4 + 5 = 9 is below 10. The target's content is replaced, not added
    // to.
    ASSERT_TRUE(source.CopyFramesTo(4, 5, target));
    ASSERT_EQ(target.GetTimelineCount(), 2);
    EXPECT_EQ(target.mDeviceInfos.size(), 2u);
    const RecTimeline& copied = target.GetTimeline(1);
    ASSERT_EQ(copied.FrameSetCount(), 5);
    // The times are not carried over: the source has 132, 165 and so on, the copy has zeros.
    EXPECT_EQ(copied.mTimes, std::vector<std::int32_t>(5, 0));
    EXPECT_EQ(SampleAt(copied.GetFrameSet(0)->depth, 0), 104);
    EXPECT_EQ(SampleAt(copied.GetFrameSet(4)->depth, 0), 108);

    RecVideo noDepth = MakeVideo({10}, false);
    noDepth.GetTimeline(0).GetFrameSet(2)->depth.ClearData();
    // The range is fine here, but its first frame has no depth. By then the target has already
    // lost its timelines and taken over the source's device list, so a caller can't count on its
    // old content after this failure.
    EXPECT_FALSE(noDepth.CopyFramesTo(2, 3, target));
    EXPECT_EQ(target.GetTimelineCount(), 0);
    EXPECT_EQ(target.mDeviceInfos.size(), 1u);
}

TEST(RecTimeline, StreamRecords)
{
    RecVideo video = MakeVideo({3}, true);
    const RecTimeline& timeline = video.GetTimeline(0);
    velmoratest::MemoryBiStream stream;
    ASSERT_TRUE(timeline.Write(stream));
    const std::vector<std::uint8_t> bytes = stream.Bytes();

    velmoratest::MemoryBiStream reader(bytes.data(), bytes.size());
    RecTimeline back;
    ASSERT_TRUE(back.Read(reader));
    ASSERT_EQ(back.FrameSetCount(), 3);
    EXPECT_EQ(back.mTimes, timeline.mTimes);
    EXPECT_EQ(back.GetFrameSet(2)->color.bytes, timeline.GetFrameSet(2)->color.bytes);

    velmoratest::MemoryBiStream truncated(bytes.data(), bytes.size() - 1);
    RecTimeline partial;
    // The missing byte belongs to the third frame set, so the two complete ones before it are
    // kept.
    EXPECT_FALSE(partial.Read(truncated));
    EXPECT_EQ(partial.FrameSetCount(), 2); // what was read stays

    // A count the stream cannot hold is refused before anything is taken.
    const std::int32_t huge = 0x10000000;
    velmoratest::MemoryBiStream hugeCount(&huge, 4);
    RecTimeline refused;
    EXPECT_FALSE(refused.Read(hugeCount));
    // ReadTimes takes the number of times from this field, not from the stream, so it must be
    // checked against what the stream holds.
    refused.mFramesCount = huge;
    velmoratest::MemoryBiStream times(bytes.data(), bytes.size());
    EXPECT_FALSE(refused.ReadTimes(times));
    EXPECT_TRUE(refused.mTimes.empty());

    velmoratest::MemoryBiStream out;
    EXPECT_FALSE(timeline.WriteFrameSet(out, 3));
    EXPECT_TRUE(timeline.WriteTimesRange(out, 1, 2));
    // Two times of 4 bytes. The refused frame set, index 3 of 3, must have written nothing.
    EXPECT_EQ(out.Bytes().size(), 8u);
}

TEST(RecVideo, ReadTimesFromEnd)
{
    // Two timelines of two recorded frames: the index's times sit
    // (n (timelines + 1) + 2) x 4 bytes before the end.
    RecVideo video;
    video.mTimeLines.resize(2);
    // Needed first, as it tells how many times to read for each timeline.
    video.SetFramesCount(2);
    // For n = 2 and two timelines the distance is (2 * 3 + 2) * 4 = 32 bytes, the whole array. The
    // first four numbers are the times, one timeline after the other; the zeros only fill the rest
    // of the index.
    const std::int32_t tail[] = {0, 33, 1, 34, 0, 0, 0, 0};
    velmoratest::MemoryBiStream stream(tail, sizeof tail);
    ASSERT_TRUE(video.ReadTimesFromEnd(&stream, 2));
    EXPECT_EQ(video.GetTimeline(0).mTimes, (std::vector<std::int32_t>{0, 33}));
    EXPECT_EQ(video.GetTimeline(1).mTimes, (std::vector<std::int32_t>{1, 34}));
    EXPECT_FALSE(video.ReadAllTimes(nullptr));
}
