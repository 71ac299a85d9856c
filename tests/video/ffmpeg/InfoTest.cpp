#include "VideoFixtures.h"

#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/DescribeStream.h"
#include "video/ffmpeg/VideoLoading.h"

extern "C" {
#include <libavutil/display.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace vvideo;

namespace {

SharedVideoInfo Describe(const std::string& name, bool expectLoaded = true)
{
    SharedVideo video = CreateVideo();
    EXPECT_EQ(video->Load(nullptr, fixtures::OpenFile(fixtures::Path(name)), 0, false), expectLoaded) << name;
    return video->GetInfo();
}

TEST(VideoInfo, DescribesAnH264Video)
{
    const SharedVideoInfo info = Describe("h264.mp4");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->IsValid());
    EXPECT_EQ(info->GetWidth(), 160);
    EXPECT_EQ(info->GetHeight(), 96);
    EXPECT_FALSE(info->HasNonSquarePixels());
    EXPECT_EQ(info->GetFrameCount(), 50);
    EXPECT_EQ(info->GetDuration(), 2000000);
    EXPECT_EQ(info->GetFrameRateNum() * 1.0 / info->GetFrameRateDen(), 25.0);
    EXPECT_EQ(info->GetCodec(), CodecKind::H264);
    EXPECT_EQ(info->GetCodecName(), "h264");
    EXPECT_FALSE(info->GetProfileName().empty());
    EXPECT_EQ(info->GetPixelFormatName(), "yuv420p");
    EXPECT_EQ(info->GetFormatKind(), FrameFormatKind::Yuv420);
    EXPECT_FALSE(info->NeedsConversion());
    EXPECT_FALSE(info->HasAlpha());
    // No display matrix.
    EXPECT_EQ(info->GetRotationAngle(), 0);
    EXPECT_EQ(info->GetRotation(), 0);
}

TEST(VideoInfo, NonSquarePixelsWidenTheDisplay)
{
    const SharedVideoInfo info = Describe("sar.avi");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetWidth(), 720);
    EXPECT_EQ(info->GetDisplayWidth(), 1047);
    EXPECT_EQ(info->GetDisplayHeight(), 576);
    EXPECT_TRUE(info->HasNonSquarePixels());
}

TEST(VideoInfo, AnUndefinedAspectRatioKeepsTheWidth)
{
    AVFormatContext* format = avformat_alloc_context();
    AVStream* stream = avformat_new_stream(format, nullptr);
    stream->time_base = AVRational{1, 25};
    stream->sample_aspect_ratio = AVRational{0, 1};
    FrameWrap frame(stream->time_base);
    ASSERT_GE(frame.AllocateBuffer(AV_PIX_FMT_YUV420P, 64, 48), 0);
    for (const AVRational sar : {AVRational{0, 1}, AVRational{1, 0}}) {
        frame.Frame()->sample_aspect_ratio = sar;
        const StreamDescription description = DescribeStream(10, format, nullptr, stream, frame);
        EXPECT_EQ(description.info->GetDisplayWidth(), 64);
        EXPECT_FALSE(description.info->HasNonSquarePixels());
        EXPECT_FALSE(description.converter);
    }
    avformat_free_context(format);
}

TEST(VideoInfo, DisplayMatricesGiveAngleAndQuarterTurns)
{
    const struct
    {
        double degrees;
        double angle;
        int rotation;
    } cases[] = {{-90, 270, 3}, {0, 360, 0}, {90, 90, 1}, {180, 180, 2}};
    for (const auto& c : cases) {
        // A matrix "of d degrees" is one the decoder library reads as d.
        int32_t matrix[9];
        av_display_rotation_set(matrix, -c.degrees);
        ASSERT_NEAR(std::fmod(av_display_rotation_get(matrix) + 360, 360), std::fmod(c.degrees + 360, 360), 1e-6);
        double angle = 0;
        int rotation = -1;
        RotationFromMatrix(matrix, angle, rotation);
        EXPECT_NEAR(angle, c.angle, 1e-6) << c.degrees;
        EXPECT_EQ(rotation, c.rotation) << c.degrees;
    }

    const SharedVideoInfo info = Describe("rot90.mp4");
    const double probed = std::stod(fixtures::Run("ffprobe -v error -select_streams v:0 -show_entries "
                                                  "stream_side_data=rotation -of csv=p=0 '"
                                                  + fixtures::Path("rot90.mp4") + "'"));
    double expected = probed + 360;
    if (expected > 360)
        expected -= 360;
    EXPECT_NEAR(info->GetRotationAngle(), expected, 1e-6);
    EXPECT_EQ(info->GetRotation(), expected == 90 ? 1 : 3);
}

TEST(VideoInfo, CodecKinds)
{
    const SharedVideoInfo hevc = Describe("hevc.mp4");
    EXPECT_EQ(hevc->GetCodec(), CodecKind::Hevc);
    EXPECT_EQ(hevc->GetCodecName(), "hevc");
    const SharedVideoInfo vp9 = Describe("vp9.webm");
    EXPECT_EQ(vp9->GetCodec(), CodecKind::Other);
    EXPECT_EQ(vp9->GetCodecName(), "vp9");
}

TEST(VideoInfo, LayoutsWithoutAKindGetAConverter)
{
    const SharedVideoInfo deep = Describe("yuv420p10.mkv");
    EXPECT_EQ(deep->GetFormatKind(), FrameFormatKind::Unknown);
    EXPECT_EQ(deep->GetPixelFormatName(), "yuv420p10le");
    EXPECT_TRUE(deep->NeedsConversion());
    EXPECT_TRUE(deep->IsConversionAvailable());
    EXPECT_TRUE(deep->IsValid());
    EXPECT_FALSE(deep->HasAlpha());

    SharedVideo video = CreateVideo();
    ASSERT_TRUE(video->Load(nullptr, fixtures::OpenFile(fixtures::Path("yuva444p.mkv")), 0, false));
    const SharedVideoInfo alpha = video->GetInfo();
    EXPECT_EQ(alpha->GetFormatKind(), FrameFormatKind::YuvAlpha);
    EXPECT_TRUE(alpha->HasAlpha());
    EXPECT_TRUE(alpha->IsConversionAvailable());
    const SharedVideoFrame frame = video->GetReader()->ReadFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetFormatKind(), FrameFormatKind::Yuva420);
    EXPECT_EQ(frame->GetPlaneCount(), 4);
}

TEST(VideoInfo, NoDurationMakesItInvalid)
{
    const SharedVideoInfo info = Describe("nodur.mkv", false);
    ASSERT_TRUE(info);
    EXPECT_LE(info->GetDuration(), 0);
    EXPECT_GT(info->GetFrameCount(), 0);
    EXPECT_FALSE(info->IsValid());
}

TEST(VideoInfo, ColourDescriptionString)
{
    EXPECT_EQ(Describe("bt709.mp4")->GetColorDescriptionString(), "1-1-1-1");
    EXPECT_EQ(Describe("fullrange.mp4")->GetColorDescriptionString().substr(0, 2), "2-");
}

TEST(VideoInfo, TagsEqualFfprobes)
{
    const std::string path = fixtures::Path("tagged.mp4");
    std::unordered_map<std::string, std::string> expected;
    for (const auto& [section, prefix] : {std::pair<std::string, std::string>{"format_tags", "format_"},
                                          {"stream_tags", "video_"}}) {
        std::istringstream lines(fixtures::Run("ffprobe -v error -select_streams v:0 -show_entries " + section
                                               + " -of default=nw=1 '" + path + "'"));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t eq = line.find('=');
            ASSERT_EQ(line.rfind("TAG:", 0), 0u) << line;
            expected[prefix + line.substr(4, eq - 4)] = line.substr(eq + 1);
        }
    }
    const SharedVideoInfo info = Describe("tagged.mp4");
    EXPECT_EQ(info->GetMetadata(), expected);
    EXPECT_EQ(info->GetMetadata().at("format_title"), "Turntable");
}

} // namespace
