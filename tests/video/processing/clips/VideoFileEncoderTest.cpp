// Clips written by the encoder and read back with ffprobe: container,
// codec, key frames, packet times, frame count and the failure paths.
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "video/processing/clips/VideoFileEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using velmora_test::RunCommand;
using vvideo::VideoFileEncoder;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A diagonal ramp moving two pixels a frame: motion an encoder predicts
// rather than a cut it must start afresh at.
std::vector<std::vector<uint8_t>> Pictures(int count)
{
    // Each picture is tightly packed, three bytes a pixel without row padding: 64 * 48 * 3 = 9216
    // bytes. The sum wraps at 256, so the ramp repeats after 64 pixels. Picture 32 would equal
    // picture 0, since 2 * 32 * 4 = 256; the tests stay at 20 pictures or fewer, which all differ.
    std::vector<std::vector<uint8_t>> pictures;
    for (int k = 0; k < count; ++k) {
        std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    picture[(size_t(y) * kWidth + x) * 3 + c] = uint8_t((x + y + 2 * k) * 4 + c * 40);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// The pointers borrow the pixels, so pictures must outlive every use of the result.
std::vector<const uint8_t*> Pointers(const std::vector<std::vector<uint8_t>>& pictures)
{
    std::vector<const uint8_t*> pointers;
    for (const auto& picture : pictures)
        pointers.push_back(picture.data());
    return pointers;
}

// Empty lines are dropped, so the size of the result is the number of values ffprobe printed.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The output options strip section wrappers and key names, leaving bare values one per line; this
// is why expected texts look like "h264\n".
std::string Probe(const std::string& path, const std::string& what)
{
    return RunCommand("ffprobe -v error " + what + " -of default=nw=1:nk=1 '" + path + "'");
}

// Keeps the order the encoder is used in: open, initialise, check readiness, write, finish. The
// first step that fails ends the run with false, so Finish is called only after all frames were
// accepted.
bool Encode(const std::string& path, int codec, int frames, const std::vector<std::pair<std::string, std::string>>& options = {})
{
    VideoFileEncoder encoder(path);
    if (!encoder.IsOpen() || !encoder.InitVideo(codec, kWidth, kHeight, 30, 0, options) || !encoder.IsReady())
        return false;
    const auto pictures = Pictures(frames);
    return encoder.WriteFrames(Pointers(pictures)) && encoder.Finish();
}

TEST(VideoFileEncoder, ContainerAndCodecFollowTheNameAndChoice)
{
    velmoratest::TempDir dir;
    const std::string mp4 = dir.File("clip.mp4");
    ASSERT_TRUE(Encode(mp4, VideoFileEncoder::H264, 5));
    // ffprobe lists a family of names for one container, so the test searches the text instead of
    // comparing all of it.
    EXPECT_NE(Probe(mp4, "-show_entries format=format_name").find("mp4"), std::string::npos);
    EXPECT_EQ(Probe(mp4, "-select_streams v:0 -show_entries stream=codec_name"), "h264\n");
    // -count_frames makes ffprobe decode the stream, so this counts frames that can be read back,
    // not a number stored in the container.
    EXPECT_EQ(Probe(mp4, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames"), "5\n");

    const std::string webm = dir.File("clip.webm");
    ASSERT_TRUE(Encode(webm, VideoFileEncoder::Vp8, 4));
    EXPECT_NE(Probe(webm, "-show_entries format=format_name").find("webm"), std::string::npos);
    EXPECT_EQ(Probe(webm, "-select_streams v:0 -show_entries stream=codec_name"), "vp8\n");
    EXPECT_EQ(Probe(webm, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames"), "4\n");

    // An unknown extension fails at construction without an error text, so IsOpen is the sign to
    // look at, and InitVideo must then refuse too.
    VideoFileEncoder unknown(dir.File("clip.xyz"));
    EXPECT_FALSE(unknown.IsOpen());
    EXPECT_EQ(unknown.ErrorText(), "");
    EXPECT_FALSE(unknown.InitVideo(VideoFileEncoder::H264, kWidth, kHeight, 30, 0, {}));
}

TEST(VideoFileEncoder, OnlyH264TakesTheOptionsAndMakesEveryFrameAKeyFrame)
{
    velmoratest::TempDir dir;
    const std::vector<std::pair<std::string, std::string>> options = {{"preset", "ultrafast"}, {"crf", "30"}};
    const int frames = 20;
    const std::string h264 = dir.File("h264.mp4");
    const std::string mpeg4 = dir.File("mpeg4.mp4");
    ASSERT_TRUE(Encode(h264, VideoFileEncoder::H264, frames, options));
    // The same options go to both codecs; MPEG-4 must still encode although it does not take them.
    ASSERT_TRUE(Encode(mpeg4, VideoFileEncoder::Mpeg4, frames, options));
    EXPECT_EQ(Probe(mpeg4, "-select_streams v:0 -show_entries stream=codec_name"), "mpeg4\n");

    const auto h264Keys = Lines(Probe(h264, "-select_streams v:0 -show_entries frame=key_frame"));
    // The count is asserted first, since an empty list would pass the loop below without checking
    // anything.
    ASSERT_EQ(h264Keys.size(), size_t(frames));
    for (const std::string& key : h264Keys)
        EXPECT_EQ(key, "1");
    // MPEG-4 keeps its own group of pictures: some frames are not key frames.
    const auto mpeg4Keys = Lines(Probe(mpeg4, "-select_streams v:0 -show_entries frame=key_frame"));
    ASSERT_EQ(mpeg4Keys.size(), size_t(frames));
    EXPECT_NE(std::count(mpeg4Keys.begin(), mpeg4Keys.end(), "0"), 0);
}

TEST(VideoFileEncoder, PacketTimesFollowTheFrameIndices)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("times.mp4");
    ASSERT_TRUE(Encode(path, VideoFileEncoder::H264, 3, {{"preset", "ultrafast"}}));
    // Packets are listed in stored order. With every H.264 frame a key frame none is reordered, so
    // this is also display order.
    const auto times = Lines(Probe(path, "-select_streams v:0 -show_entries packet=pts_time"));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(std::stod(times[0]), 0.0, 1e-4);
    EXPECT_NEAR(std::stod(times[1]), 1.0 / 30, 1e-4);
    EXPECT_NEAR(std::stod(times[2]), 2.0 / 30, 1e-4);
}

TEST(VideoFileEncoder, FailuresStopWritingAndFinishingTwiceIsHarmless)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("broken.mp4");
    {
        VideoFileEncoder encoder(path);
        ASSERT_TRUE(encoder.InitVideo(VideoFileEncoder::H264, kWidth, kHeight, 30, 0, {{"preset", "ultrafast"}}));
        // Owns the pixels that the pointer list refers to, and is used again after Finish.
        const auto keep = Pictures(3);
        auto pictures = Pointers(keep);
        // The gap sits in the middle: picture 0 is written, the null stops the run, and picture 2
        // is not reached. Hence the single frame ffprobe counts below.
        pictures[1] = nullptr;
        EXPECT_FALSE(encoder.WriteFrames(pictures));
        // Finishing must still succeed after a failed write, so that the frame already written
        // ends up in a readable file.
        EXPECT_TRUE(encoder.Finish());
        EXPECT_TRUE(encoder.Finish());
        // A valid picture is refused here purely because the encoder has finished.
        EXPECT_FALSE(encoder.WriteFrame(keep[0].data(), 5));
    }
    // Probed after the scope ends, when the encoder is destroyed and no longer holds the file.
    EXPECT_EQ(Probe(path, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames"), "1\n");

    // MPEG-4 refuses a width beyond its limit: the file is closed without
    // a header.
    VideoFileEncoder refused(dir.File("refused.mp4"));
    // Opening depends on the name alone; the codec's limits come into play only in InitVideo.
    ASSERT_TRUE(refused.IsOpen());
    EXPECT_FALSE(refused.InitVideo(VideoFileEncoder::Mpeg4, 8200, 16, 30, 0, {}));
    EXPECT_FALSE(refused.IsReady());
    // Unlike the unknown extension, a refusal by the codec leaves an error text.
    EXPECT_NE(refused.ErrorText(), "");
    // Closing the header-less file itself succeeds.
    EXPECT_TRUE(refused.Finish());
}

} // namespace
