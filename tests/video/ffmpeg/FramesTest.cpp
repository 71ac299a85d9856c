#include "imageprocessing/vimage/CvImage.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/PixelFormatConverter.h"
#include "video/ffmpeg/Yuv420Frames.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vvideo;

namespace {

TEST(FrameFormatKinds, MapDecoderFormatsByName)
{
    const struct
    {
        const char* name;
        int kind;
    } cases[] = {
        {"yuv420p", FrameFormatKind::Yuv420},     {"yuvj420p", FrameFormatKind::Yuv420},
        {"yuvj422p", FrameFormatKind::Yuv422},    {"yuv444p", FrameFormatKind::Yuv444},
        {"yuva422p", FrameFormatKind::YuvAlpha},  {"yuva444p12le", FrameFormatKind::YuvAlpha},
        {"yuva420p16be", FrameFormatKind::YuvAlpha}, {"yuva420p", FrameFormatKind::Yuva420},
        {"nv12", FrameFormatKind::Nv12},          {"nv21", FrameFormatKind::Nv21},
        {"yuv420p10le", FrameFormatKind::Unknown}, {"rgb24", FrameFormatKind::Unknown},
        {"bgra", FrameFormatKind::Unknown},
    };
    for (const auto& c : cases) {
        const AVPixelFormat format = av_get_pix_fmt(c.name);
        ASSERT_NE(format, AV_PIX_FMT_NONE) << c.name;
        EXPECT_EQ(FormatKindOf(format), c.kind) << c.name;
    }
    EXPECT_EQ(FormatKindOf(-1), FrameFormatKind::Unknown);
}

TEST(FrameWrap, ReportsPlanesSizeTimeAndIndex)
{
    FrameWrap empty(AVRational{1, 25});
    EXPECT_EQ(empty.GetPlaneCount(), 0);
    EXPECT_EQ(empty.GetIndex(), 0);

    FrameWrap frame(AVRational{1, 90000});
    ASSERT_GE(frame.AllocateBuffer(AV_PIX_FMT_YUV420P, 5, 3), 0);
    frame.Frame()->best_effort_timestamp = 180000;
    frame.SetIndex(7);
    EXPECT_EQ(frame.GetPlaneCount(), 3);
    EXPECT_EQ(frame.GetWidth(), 5);
    EXPECT_EQ(frame.GetHeight(), 3);
    EXPECT_EQ(frame.GetDataSize(), 3 * frame.GetLineSize(0) + 2 * (frame.GetLineSize(1) + frame.GetLineSize(2)));
    EXPECT_EQ(frame.GetTime(), 2000000);
    EXPECT_EQ(frame.GetIndex(), 7);
    EXPECT_EQ(frame.GetFormatKind(), FrameFormatKind::Yuv420);
    EXPECT_EQ(frame.GetPixelFormat(), AV_PIX_FMT_YUV420P);
    EXPECT_EQ(frame.GetPlaneData(8), nullptr);
}

TEST(PixelFormatConverter, ConvertsOnlyItsSourceFormatAndSize)
{
    FrameWrap source(AVRational{1, 1000});
    ASSERT_GE(source.AllocateBuffer(AV_PIX_FMT_YUV420P10LE, 6, 4), 0);
    for (int plane = 0; plane < 3; ++plane)
        std::memset(source.Frame()->data[plane], 0, size_t(source.Frame()->linesize[plane]) * (plane ? 2 : 4));
    // 10-bit 512 everywhere: mid-grey.
    for (int y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(source.Frame()->data[0] + y * source.Frame()->linesize[0]);
        for (int x = 0; x < 6; ++x)
            row[x] = 512;
    }
    source.Frame()->best_effort_timestamp = 40;
    source.Frame()->pts = 40;

    PixelFormatConverter converter(AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_YUV420P, 6, 4, AVRational{1, 1000});
    const SharedVideoFrame converted = converter.Convert(source.Frame(), 3);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetPixelFormat(), AV_PIX_FMT_YUV420P);
    EXPECT_EQ(converted->GetTime(), source.GetTime());
    EXPECT_EQ(converted->GetIndex(), 3);
    EXPECT_EQ(converted->GetPlaneData(0)[0], 128);

    PixelFormatConverter other(AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUV420P, 6, 4, AVRational{1, 1000});
    EXPECT_FALSE(other.Convert(source.Frame(), 0));
    PixelFormatConverter smaller(AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_YUV420P, 4, 4, AVRational{1, 1000});
    EXPECT_FALSE(smaller.Convert(source.Frame(), 0));
    EXPECT_FALSE(converter.Convert(nullptr, 0));
}

// A table that writes the pixel's bytes back as Y, U, V.
const std::vector<uint8_t>& IdentityTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> bytes(kYuvTableBytes);
        size_t at = 0;
        for (int b0 = 0; b0 < 256; ++b0)
            for (int b1 = 0; b1 < 256; ++b1)
                for (int b2 = 0; b2 < 256; ++b2) {
                    bytes[at++] = uint8_t(b0);
                    bytes[at++] = uint8_t(b1);
                    bytes[at++] = uint8_t(b2);
                }
        return bytes;
    }();
    return table;
}

std::vector<uint8_t> PlaneBytes(const AVFrame* frame)
{
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane ? (frame->height + 1) / 2 : frame->height;
        bytes.insert(bytes.end(), frame->data[plane], frame->data[plane] + size_t(frame->linesize[plane]) * rows);
    }
    return bytes;
}

TEST(FillYuv420FromTable, RefusesMismatchesAndLeavesTheFrameAlone)
{
    const AVFramePtr frame = AllocateYuv420Frame(6, 4);
    ASSERT_TRUE(frame);
    for (int plane = 0; plane < 3; ++plane)
        std::memset(frame->data[plane], 0x5A, size_t(frame->linesize[plane]) * (plane ? 2 : 4));
    const std::vector<uint8_t> before = PlaneBytes(frame.get());

    const auto image = vimage::opencv::CreateImage(6, 4, vimage::PixelFormat::BGR);
    std::vector<uint8_t> shortTable(IdentityTable().begin(), IdentityTable().end() - 1);
    EXPECT_FALSE(FillYuv420FromTable(frame.get(), image, shortTable));
    EXPECT_FALSE(FillYuv420FromTable(frame.get(), vimage::opencv::CreateImage(6, 4, vimage::PixelFormat::BGRA),
                                     IdentityTable()));
    EXPECT_FALSE(FillYuv420FromTable(frame.get(), vimage::opencv::CreateImage(6, 5, vimage::PixelFormat::BGR),
                                     IdentityTable()));
    EXPECT_FALSE(FillYuv420FromTable(frame.get(), nullptr, IdentityTable()));
    EXPECT_EQ(PlaneBytes(frame.get()), before);
    // The image's lock was given back every time.
    image->LockData();
    image->UnlockData();
}

TEST(FillYuv420FromTable, OddSizesTakeTheLastRowAndColumnChroma)
{
    constexpr int W = 5, H = 3;
    AVFrame* raw = nullptr;
    ASSERT_TRUE(AllocateYuv420Frame(&raw, W, H));
    AVFramePtr frame(raw);
    const auto image = vimage::opencv::CreateImage(W, H, vimage::PixelFormat::BGR);
    uint8_t* pixels = image->LockData();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = pixels + (y * W + x) * 3;
            p[0] = uint8_t(10 * y + x);
            p[1] = uint8_t(100 + 10 * y + x);
            p[2] = uint8_t(200 + 10 * y + x);
        }
    image->UnlockData();
    ASSERT_TRUE(FillYuv420FromTable(frame.get(), image, IdentityTable()));

    EXPECT_EQ(frame->data[0][2 * frame->linesize[0] + 4], 24);
    // Chroma of each 2 x 2 block from its last pixel in scan order.
    EXPECT_EQ(frame->data[1][0], 100 + 10 * 1 + 1);
    EXPECT_EQ(frame->data[2][1], 200 + 10 * 1 + 3);
    // The last column (x = 4) and the last row (y = 2) stand alone.
    EXPECT_EQ(frame->data[1][2], 100 + 10 * 1 + 4);
    EXPECT_EQ(frame->data[1][frame->linesize[1] + 0], 100 + 10 * 2 + 1);
    EXPECT_EQ(frame->data[2][frame->linesize[2] + 2], 200 + 10 * 2 + 4);
}

} // namespace
