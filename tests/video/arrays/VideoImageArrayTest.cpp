/*
 * Checks the image array over a single video: when it seeks, reads on or answers from its
 * one-image cache, and how its flags shape the pixels. Scripted videos supply the frames and count
 * the reader's calls. The last test instead measures cut durations on a short real video made by
 * ffmpeg, which must be installed with libx264.
 */
#include "video/arrays/VideoCut.h"
#include "video/arrays/VideoImageArray.h"

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/video/arrays/ScriptedVideo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Kind = vvideo::FrameFormatKind;

TEST(VideoImageArray, ReadsOnWithoutSeekingAndSeeksOnJumps)
{
    auto video = std::make_shared<ScriptedVideo>(20);
    const auto array = vvideo::MakeFrameArray(video, PassThroughConverter(), false, false);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 20u);
    ScriptedReader& reader = *video->reader;

    // A new array seeks even for frame 0, then keeps the image.
    const auto first = array->GetImage(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(reader.seeks, 1);
    // The pointers are compared: the cached image itself comes back, not an equal one.
    EXPECT_EQ(array->GetImage(0), first);
    EXPECT_EQ(reader.reads, 1);

    // The seek counts add up over the whole list. From 4 to 7 each request is the next frame and
    // costs no seek. Going back to 3 costs one, and so does a skip forward: 4 to 7, or just 7 to
    // 9.
    struct Step
    {
        size_t index;
        int seeksAfter;
    } steps[] = {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {3, 3}, {4, 3}, {7, 4}, {9, 5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.index);
        const auto image = array->GetImage(step.index);
        ASSERT_TRUE(image);
        EXPECT_EQ(FrameAndTag(image).first, int(step.index));
        EXPECT_EQ(reader.seeks, step.seeksAfter);
    }
    // Past the end: the seek fails, nothing is kept, and the last image is
    // still served from the cache.
    EXPECT_FALSE(array->GetImage(20));
    EXPECT_EQ(reader.seeks, 6);
    // Taken after the failed request, so the check below shows that the cached frame 9 needed no
    // read.
    const int reads = reader.reads;
    EXPECT_EQ(FrameAndTag(array->GetImage(9)).first, 9);
    EXPECT_EQ(reader.reads, reads);
}

TEST(VideoImageArray, ChannelsFollowTheFrameAndTheGreyFlag)
{
    // The first flag asks for grey and the second for dropping alpha; with neither, an alpha plane
    // gives four channels.
    const auto alpha = vvideo::MakeFrameArray(std::make_shared<ScriptedVideo>(3, Kind::Yuva420), PassThroughConverter(),
                                              false, false);
    EXPECT_EQ(alpha->GetImage(1)->BytesPerPixel(), 4);
    const auto flattened = vvideo::MakeFrameArray(std::make_shared<ScriptedVideo>(3, Kind::Yuva420),
                                                  PassThroughConverter(), false, true);
    EXPECT_EQ(flattened->GetImage(1)->BytesPerPixel(), 3);
    // Grey wins over alpha: one channel is left although the video has an alpha plane.
    const auto grey = vvideo::MakeFrameArray(std::make_shared<ScriptedVideo>(3, Kind::Yuva420), PassThroughConverter(),
                                             true, false);
    const auto image = grey->GetImage(2);
    ASSERT_EQ(image->BytesPerPixel(), 1);
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    // The grey value is the luma itself, here the frame number. A weighted mix of the converted
    // colours (2, 0, 128) would give another number.
    EXPECT_EQ(bytes[0], 2);
    const auto plain = vvideo::MakeFrameArray(std::make_shared<ScriptedVideo>(3), PassThroughConverter(), false, false);
    EXPECT_EQ(plain->GetImage(0)->BytesPerPixel(), 3);
}

// Stricter than the multi-video array, which accepts a fragment without converter and then gives
// no images.
TEST(VideoImageArray, NeedsAVideoAndAConverter)
{
    EXPECT_FALSE(vvideo::MakeFrameArray(std::make_shared<ScriptedVideo>(3), nullptr, false, false));
    EXPECT_FALSE(vvideo::MakeFrameArray(nullptr, PassThroughConverter(), false, false));
}

// Duration is the inclusive frame range over the frame rate, however many frames are chosen:
// 10..39 is 30 frames, and at 30 per second that is 1.0. A negative bound, an end before the
// start, an empty choice or a negative chosen frame, even a later one, makes the cut invalid and
// gives 0. An unreadable stream gives -1.
TEST(VideoCut, DurationAtTheVideosFrameRate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/cut.mp4";
    const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=30 -t 2 -pix_fmt yuv420p "
                                "-c:v libx264 '" + path + "'";
    // Makes 60 frames, two seconds at 30 per second. A missing ffmpeg ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    ASSERT_TRUE(stream && stream->IsOpen());

    vvideo::VideoCut cut{10, 39, {10, 20, 30}};
    EXPECT_DOUBLE_EQ(vvideo::GetCutDuration(stream, cut), 1.0);
    // The stream must be left open, as the calls that follow use it again.
    EXPECT_TRUE(stream->IsOpen());
    EXPECT_DOUBLE_EQ(vvideo::GetCutDuration(stream, {0, 0, {0}}), 1.0 / 30.0);

    // Invalid cuts last nothing.
    for (const vvideo::VideoCut& invalid : {vvideo::VideoCut{-1, 39, {1}}, vvideo::VideoCut{10, 9, {10}},
                                            vvideo::VideoCut{10, 39, {}}, vvideo::VideoCut{10, 39, {12, -3}}})
        EXPECT_EQ(vvideo::GetCutDuration(stream, invalid), 0.0);

    // No stream, a closed one, or bytes that are no video: unknown.
    EXPECT_EQ(vvideo::GetCutDuration(nullptr, cut), -1.0);
    const auto junk = vstreams::MakeMemoryStream();
    // The count leaves out the terminating NUL.
    junk->Write("not a video at all", 18);
    EXPECT_EQ(vvideo::GetCutDuration(junk, cut), -1.0);
    stream->Close();
    EXPECT_EQ(vvideo::GetCutDuration(stream, cut), -1.0);
}
