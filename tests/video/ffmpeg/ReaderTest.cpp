/*
 * Checks that seeking and reading on the loading reader agree on frame index, time and pixels.
 * Loaded opens a generated clip as a stream and loads it, each test takes the reader from that
 * video, and a successful seek decides which frame the next ReadFrame returns. ExactSeek compares
 * pixels with the ffmpeg tool's own output; the other tests cover the index, the end of the
 * stream, extreme times and converted formats.
 */
#include "VideoFixtures.h"

#include "Sources/Utils/vstreams/TempFolder.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/VideoLoading.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <gtest/gtest.h>

#include <limits>

using namespace vvideo;

namespace {

SharedVideo Loaded(const std::string& name)
{
    SharedVideo video = CreateVideo();
    // EXPECT, because ASSERT needs a void function: a failed load is recorded with the clip's name
    // and the caller goes on.
    EXPECT_TRUE(video->Load(nullptr, fixtures::OpenFile(fixtures::Path(name)), 0, false)) << name;
    return video;
}

// The planes of a 4:2:0 frame packed as ffmpeg writes raw video.
std::vector<uint8_t> Packed(const IVideoFrame& frame)
{
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma sizes round up, so an odd size keeps its last column or row. A 160 x 96 frame has
        // 80 x 48 chroma planes and packs into 15360 + 2 x 3840 = 23040 bytes.
        const int w = plane ? (frame.GetWidth() + 1) / 2 : frame.GetWidth();
        const int h = plane ? (frame.GetHeight() + 1) / 2 : frame.GetHeight();
        for (int y = 0; y < h; ++y) {
            // Rows are found by line size but copied by width, so padding after a row stays out of
            // the comparison.
            const uint8_t* row = frame.GetPlaneData(plane) + y * frame.GetLineSize(plane);
            bytes.insert(bytes.end(), row, row + w);
        }
    }
    return bytes;
}

class ExactSeek : public ::testing::TestWithParam<const char*>
{
};

// First, last, key frames (every 12th) and B-frames land exactly on the
// frame ffmpeg itself decodes at that position.
TEST_P(ExactSeek, LandsOnTheFrameFfmpegDecodes)
{
    const std::string name = GetParam();
    const SharedVideo video = Loaded(name);
    const SharedVideoReader reader = video->GetReader();
    ASSERT_TRUE(reader);
    const int64_t count = reader->GetFrameCount();
    ASSERT_GT(count, 13);
    // No target follows directly on the one before, so reading on cannot pass for a seek. For the
    // 50 frames of h264.mp4 the first target is 49; of the three clips only that one has its key
    // interval set to 12.
    for (const int64_t i : {count - 1, int64_t(12), int64_t(0), int64_t(13), int64_t(2), int64_t(7)}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(reader->SeekToFrame(i));
        const SharedVideoFrame frame = reader->ReadFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetIndex(), i);
        EXPECT_EQ(frame->GetTime(), reader->GetFrameTime(i));
        EXPECT_EQ(Packed(*frame), fixtures::RawFrame(fixtures::Path(name), int(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, ExactSeek, ::testing::Values("h264.mp4", "hevc.mp4", "vp9.webm"));

TEST(VideoReader, RefusesPositionsOutsideTheIndexAndChangesNothing)
{
    const SharedVideo video = Loaded("h264.mp4");
    const SharedVideoReader reader = video->GetReader();
    // The first read gives the picture decoded when the reader was made.
    SharedVideoFrame first = reader->ReadFrame();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetIndex(), 0);
    ASSERT_TRUE(reader->SeekToFrame(5));
    EXPECT_FALSE(reader->SeekToFrame(-1));
    EXPECT_FALSE(reader->SeekToFrame(reader->GetFrameCount()));
    // Frame 5 is still the next one after both refusals, and reading goes on from there to 6.
    EXPECT_EQ(reader->ReadFrame()->GetIndex(), 5);
    EXPECT_EQ(reader->ReadFrame()->GetIndex(), 6);
    EXPECT_EQ(reader->GetFrameTime(-1), -1);
    EXPECT_EQ(reader->GetFrameTime(reader->GetFrameCount()), -1);
}

TEST(VideoReader, TheEndStopsReadingUntilASeek)
{
    const SharedVideo video = Loaded("h264.mp4");
    const SharedVideoReader reader = video->GetReader();
    const int64_t count = reader->GetFrameCount();
    ASSERT_TRUE(reader->SeekToFrame(count - 3));
    int read = 0;
    // From frame 47 of 50 this reads 47, 48 and 49; the fourth call returns null and ends the
    // loop.
    while (reader->ReadFrame())
        ++read;
    EXPECT_EQ(read, 3);
    EXPECT_EQ(reader->GetState(), ReaderState::EndOfStream);
    EXPECT_FALSE(reader->ReadFrame());

    ASSERT_TRUE(reader->SeekToStart());
    EXPECT_EQ(reader->GetState(), ReaderState::Reading);
    EXPECT_EQ(reader->ReadFrame()->GetIndex(), 0);
}

TEST(VideoReader, TimesMapToIndexPositions)
{
    const SharedVideo video = Loaded("h264.mp4");
    const SharedVideoReader reader = video->GetReader();
    const int64_t last = reader->GetFrameCount() - 1;
    // A time maps to the first frame at or after it. At 25 fps frame 3 is at 120000 us, so 120001
    // gives 4. A time before the first frame gives 0, one past the last gives -1.
    EXPECT_EQ(reader->GetFrameIndex(-1000000), 0);
    EXPECT_EQ(reader->GetFrameIndex(reader->GetFrameTime(3)), 3);
    EXPECT_EQ(reader->GetFrameIndex(reader->GetFrameTime(3) + 1), 4);
    EXPECT_EQ(reader->GetFrameIndex(reader->GetFrameTime(last) + 1), -1);

    ASSERT_TRUE(reader->SeekToTime(reader->GetFrameTime(20)));
    EXPECT_EQ(reader->ReadFrame()->GetIndex(), 20);
    ASSERT_TRUE(reader->SeekToSeconds(1.0));
    EXPECT_EQ(reader->ReadFrame()->GetIndex(), reader->GetFrameIndex(1000000));
}

TEST(VideoReader, FarSeeksSaturateAndTheReaderRecovers)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // 90000 ticks of 1/90000 s are one second. The same factor, about 11.1, takes kMax out of the
    // range of int64_t, so the result stays at the limit; a zero denominator gives 0 instead of a
    // division.
    EXPECT_EQ(TimestampToMicroseconds({1, 90000}, 90000), 1000000);
    EXPECT_EQ(TimestampToMicroseconds({1, 3}, -1), -333333);
    EXPECT_EQ(TimestampToMicroseconds({1, 90000}, kMax), kMax);
    EXPECT_EQ(TimestampToMicroseconds({1001, 30000}, kMin), kMin);
    EXPECT_EQ(TimestampToMicroseconds({1, 0}, 5), 0);

    for (const char* name : {"h264.mp4", "hevc.mp4"}) {
        const SharedVideo video = Loaded(name);
        const SharedVideoReader reader = video->GetReader();
        EXPECT_FALSE(reader->SeekToTime(kMax)) << name;
        // The result is not checked: what matters is that SeekToStart works after seeks to both
        // extremes.
        reader->SeekToTime(kMin);
        ASSERT_TRUE(reader->SeekToStart()) << name;
        EXPECT_EQ(reader->ReadFrame()->GetIndex(), 0) << name;
    }
}

TEST(VideoReader, FramesWithoutAKindComeBackConverted)
{
    const SharedVideo video = Loaded("yuv420p10.mkv");
    const SharedVideoReader reader = video->GetReader();
    ASSERT_TRUE(reader->SeekToFrame(4));
    const SharedVideoFrame frame = reader->ReadFrame();
    ASSERT_TRUE(frame);
    // The clip is stored as yuv420p10le, so an 8-bit format here shows the conversion took place;
    // index and time must come through it unchanged.
    EXPECT_EQ(frame->GetPixelFormat(), AV_PIX_FMT_YUV420P);
    EXPECT_EQ(frame->GetFormatKind(), FrameFormatKind::Yuv420);
    EXPECT_EQ(frame->GetIndex(), 4);
    EXPECT_EQ(frame->GetTime(), reader->GetFrameTime(4));
}

} // namespace
