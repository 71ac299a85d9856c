#include "video/converter/VideoFrameConverter.h"

#include "imageprocessing/vimage/IImage.h"
#include "tests/video/converter/FrameTable.h"
#include "video/converter/FrameLayouts.h"
#include "video/colormath/VideoColorMath.h"
#include "video/engine/PlaneVideoFrame.h"
#include "video/engine/VideoInfoImp.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace Kind = vvideo::FrameFormatKind;

namespace {

const vvideo::ColorDescription kDescription{1, 1, 1, 1, 0};

const std::vector<uint8_t>& Table()
{
    static const std::vector<uint8_t> table = vvideo_test::MakeFrameTable(kDescription);
    return table;
}

vvideo::SharedVideoFrameConverter MakeConverter(vvideo::SharedVideoInfo info = nullptr)
{
    std::vector<uint8_t> copy = Table();
    return vvideo::CreateFrameConverter(std::move(info), std::move(copy));
}

// With extremes, a third of the bytes are 0 and a third 255, so the
// table's first and last cells (Y', Cb, Cr all 0 or all 255) come up often.
std::vector<uint8_t> Noise(size_t size, unsigned seed, bool extremes = false)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        const uint32_t value = random();
        b = !extremes || value % 3 == 2 ? uint8_t(value >> 8) : value % 3 == 0 ? 0 : 255;
    }
    return bytes;
}

// A frame of the kind with noise in every plane and rows padded by 5 bytes
// of noise, so reading past a row's width or the wrong plane shows.
std::shared_ptr<vvideo::PlaneVideoFrame> NoiseFrame(int kind, int width, int height, unsigned seed = 1,
                                                    bool extremes = false)
{
    auto frame = std::make_shared<vvideo::PlaneVideoFrame>(width, height, kind);
    const int halfWidth = (width + 1) / 2;
    const int halfHeight = (height + 1) / 2;
    auto add = [&](int rowBytes, int rows) {
        const int stride = rowBytes + 5;
        frame->AddPlane(Noise(size_t(stride) * size_t(rows), seed++, extremes), stride);
    };
    switch (kind) {
    case Kind::Yuv420: add(width, height), add(halfWidth, halfHeight), add(halfWidth, halfHeight); break;
    case Kind::Yuva420:
        add(width, height), add(halfWidth, halfHeight), add(halfWidth, halfHeight), add(width, height);
        break;
    case Kind::Yuv422: add(width, height), add(halfWidth, height), add(halfWidth, height); break;
    case Kind::Yuv444:
    case Kind::YuvAlpha:
    case Kind::Unknown: add(width, height), add(width, height), add(width, height); break;
    case Kind::Nv12:
    case Kind::Nv21:
        add(width, height);
        // Semi-planar chroma rows hold whole pairs.
        frame->AddPlane(Noise(size_t(halfWidth * 2 + 6) * size_t(halfHeight), seed++, extremes), halfWidth * 2 + 6);
        break;
    case Kind::Rgb24: add(width * 3, height); break;
    case Kind::Argb: add(width * 4, height); break;
    }
    return frame;
}

// Y', Cb, Cr of an output pixel, addressed as the layout lays them out.
vvideo::Byte3 Samples(const vvideo::IVideoFrame& f, int r, int c)
{
    const uint8_t y = f.GetPlaneData(0)[r * f.GetLineSize(0) + c];
    switch (f.GetFormatKind()) {
    case Kind::Yuv420:
    case Kind::Yuva420:
        return {{y, f.GetPlaneData(1)[(r / 2) * f.GetLineSize(1) + c / 2],
                 f.GetPlaneData(2)[(r / 2) * f.GetLineSize(2) + c / 2]}};
    case Kind::Yuv422:
        return {{y, f.GetPlaneData(1)[r * f.GetLineSize(1) + c / 2], f.GetPlaneData(2)[r * f.GetLineSize(2) + c / 2]}};
    case Kind::Yuv444:
        return {{y, f.GetPlaneData(1)[r * f.GetLineSize(1) + c], f.GetPlaneData(2)[r * f.GetLineSize(2) + c]}};
    default: {
        const uint8_t* pair = f.GetPlaneData(1) + ((r / 2) * (f.GetLineSize(1) / 2) + c / 2) * 2;
        return f.GetFormatKind() == Kind::Nv12 ? vvideo::Byte3{{y, pair[0], pair[1]}}
                                               : vvideo::Byte3{{y, pair[1], pair[0]}};
    }
    }
}

std::vector<uint8_t> Pixels(const std::shared_ptr<vimage::IImage>& image)
{
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    return bytes;
}

} // namespace

TEST(VideoFrameConverter, TakesOnlyAWholeTableAndKeepsIt)
{
    for (size_t size : {Table().size() - 1, Table().size() + 1, size_t(0)}) {
        std::vector<uint8_t> table(size);
        EXPECT_FALSE(vvideo::CreateFrameConverter(nullptr, std::move(table))) << size;
    }
    std::vector<uint8_t> table = Table();
    const uint8_t* bytes = table.data();
    const auto converter = vvideo::CreateFrameConverter(nullptr, std::move(table));
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->GetLutSize(), 50331648u);
    EXPECT_EQ(converter->GetLutData(), bytes); // moved in, not copied
}

TEST(VideoFrameConverter, YCbCrLayoutsMatchTheColourMathPixelByPixel)
{
    const auto converter = MakeConverter();
    ASSERT_TRUE(converter);
    // Odd sides: the last row and column read chroma r / 2, c / 2.
    for (int kind : {Kind::Yuv420, Kind::Yuv422, Kind::Yuv444, Kind::Nv12, Kind::Nv21}) {
        SCOPED_TRACE(kind);
        const auto frame = NoiseFrame(kind, 9, 7);
        const auto image = converter->ConvertYuv(frame);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->Format(), vimage::PixelFormat::BGR);
        ASSERT_EQ(image->Width(), 9);
        ASSERT_EQ(image->Height(), 7);
        const std::vector<uint8_t> out = Pixels(image);
        int wrong = 0;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 9; ++c) {
                const vvideo::Byte3 rgb = vvideo::YCbCrToRgb(Samples(*frame, r, c), kDescription);
                const uint8_t* px = &out[size_t(r * 9 + c) * 3];
                wrong += px[0] != rgb[2] || px[1] != rgb[1] || px[2] != rgb[0];
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Frames tall enough to be cut into bands of rows for several threads, with
// odd sides and the table's last cell at row ends: every pixel is the
// colour math's, whatever the number of threads.
TEST(VideoFrameConverter, LargeFramesMatchTheColourMathOnAnyNumberOfThreads)
{
    const auto converter = MakeConverter();
    ASSERT_TRUE(converter);
    const int width = 37;
    const int height = 601;
    for (int kind : {Kind::Yuv420, Kind::Yuv422, Kind::Yuv444, Kind::Nv12, Kind::Nv21, Kind::Yuva420}) {
        SCOPED_TRACE(kind);
        const auto frame = NoiseFrame(kind, width, height, 11, true);
        const std::vector<uint8_t> out = Pixels(converter->ConvertYuv(frame));
        ASSERT_EQ(out.size(), size_t(width) * height * 3);
        int wrong = 0;
        int lastCells = 0;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const vvideo::Byte3 samples = Samples(*frame, r, c);
                const vvideo::Byte3 rgb = vvideo::YCbCrToRgb(samples, kDescription);
                const uint8_t* px = &out[size_t(r * width + c) * 3];
                lastCells += samples[0] == 255 && samples[1] == 255 && samples[2] == 255;
                if (kind == Kind::Yuva420) {
                    // Laid over white by alpha; only where it is opaque is
                    // the colour the table's.
                    const uint8_t alpha = frame->GetPlaneData(3)[r * frame->GetLineSize(3) + c];
                    if (alpha != 255)
                        continue;
                }
                wrong += px[0] != rgb[2] || px[1] != rgb[1] || px[2] != rgb[0];
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(lastCells, 0);
        for (int threads : {1, 2, 3, 7}) {
            std::vector<uint8_t> banded(out.size());
            vvideo::layouts::LookUpYuv(*frame, converter->GetLutData(), banded.data(), false, true, threads);
            EXPECT_EQ(banded, out) << threads << " threads";
        }
    }
}

// 4:2:0 frames whose widths put the last eight-pixel step at the row's end
// and heights that leave two rows over after groups of four: every pixel is
// the colour math's and nothing is written past the last row's end.
TEST(VideoFrameConverter, PlanarRowsEndExactlyAtTheirWidth)
{
    const auto converter = MakeConverter();
    ASSERT_TRUE(converter);
    constexpr size_t kGuard = 64;
    for (int width : {8, 10, 11, 17, 18, 19, 26, 37}) {
        for (int height : {2, 3, 4, 6, 9}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            const auto frame = NoiseFrame(Kind::Yuv420, width, height, unsigned(width * 16 + height), true);
            std::vector<uint8_t> out(size_t(width) * height * 3 + kGuard, 0xA5);
            vvideo::layouts::LookUpYuv(*frame, converter->GetLutData(), out.data(), false, true, 1);
            int wrong = 0;
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c) {
                    const vvideo::Byte3 rgb = vvideo::YCbCrToRgb(Samples(*frame, r, c), kDescription);
                    const uint8_t* px = &out[size_t(r * width + c) * 3];
                    wrong += px[0] != rgb[2] || px[1] != rgb[1] || px[2] != rgb[0];
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(std::count(out.end() - kGuard, out.end(), uint8_t(0xA5)), ptrdiff_t(kGuard));
        }
    }
}

// Converters made and dropped while their tables are still being moved to
// large pages, and callers on several threads sharing the band threads at
// once: every caller gets the one-thread answer, and the table its bytes.
TEST(VideoFrameConverter, CallersOnManyThreadsShareTheBandThreads)
{
    for (int dropped = 0; dropped < 3; ++dropped)
        EXPECT_TRUE(MakeConverter());
    const auto converter = MakeConverter();
    ASSERT_TRUE(converter);
    const int width = 1283;
    const int height = 517;
    const auto frame = NoiseFrame(Kind::Yuv420, width, height, 5, true);
    std::vector<uint8_t> single(size_t(width) * height * 3);
    vvideo::layouts::LookUpYuv(*frame, converter->GetLutData(), single.data(), false, true, 1);
    std::vector<std::vector<uint8_t>> outs(6, std::vector<uint8_t>(single.size()));
    std::vector<std::thread> callers;
    for (size_t caller = 0; caller < outs.size(); ++caller)
        callers.emplace_back([&, caller] {
            for (int round = 0; round < 5; ++round)
                vvideo::layouts::LookUpYuv(*frame, converter->GetLutData(), outs[caller].data(), false, true,
                                           int(caller) + 2);
        });
    for (std::thread& caller : callers)
        caller.join();
    for (size_t caller = 0; caller < outs.size(); ++caller)
        EXPECT_EQ(outs[caller], single) << caller;
    EXPECT_EQ(Pixels(converter->ConvertYuv(frame)), single);
    EXPECT_TRUE(std::equal(Table().begin(), Table().end(), converter->GetLutData()));
}

TEST(VideoFrameConverter, Nv12AndNv21ReadTheirPairsInOppositeOrder)
{
    const auto converter = MakeConverter();
    auto nv12 = std::make_shared<vvideo::PlaneVideoFrame>(2, 2, Kind::Nv12);
    nv12->AddPlane(std::vector<uint8_t>(4, 120), 2);
    nv12->AddPlane({60, 200}, 2); // Cb low, Cr high: a red
    auto nv21 = std::make_shared<vvideo::PlaneVideoFrame>(2, 2, Kind::Nv21);
    nv21->AddPlane(std::vector<uint8_t>(4, 120), 2);
    nv21->AddPlane({60, 200}, 2); // Cr low, Cb high: a blue
    const std::vector<uint8_t> red = Pixels(converter->ConvertYuv(nv12));
    const std::vector<uint8_t> blue = Pixels(converter->ConvertYuv(nv21));
    EXPECT_GT(red[2], red[0]);
    EXPECT_GT(blue[0], blue[2]);
}

TEST(VideoFrameConverter, AlphaIsKeptOrLaidOverWhite)
{
    const auto converter = MakeConverter();
    auto frame = NoiseFrame(Kind::Yuva420, 6, 4);
    // Alpha 0 everywhere.
    auto transparent = std::make_shared<vvideo::PlaneVideoFrame>(6, 4, Kind::Yuva420);
    for (int p = 0; p < 3; ++p) {
        const int rows = p == 0 ? 4 : 2;
        transparent->AddPlane(std::vector<uint8_t>(frame->GetPlaneData(p),
                                                   frame->GetPlaneData(p) + frame->GetLineSize(p) * rows),
                              frame->GetLineSize(p));
    }
    transparent->AddPlane(std::vector<uint8_t>(24, 0), 6);

    const auto flat = converter->ConvertYuv(transparent);
    ASSERT_TRUE(flat);
    for (uint8_t v : Pixels(flat))
        ASSERT_EQ(v, 255);

    const auto kept = converter->ConvertYuva(transparent);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->Format(), vimage::PixelFormat::BGRA);
    const std::vector<uint8_t> out = Pixels(kept);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            const vvideo::Byte3 rgb = vvideo::YCbCrToRgb(Samples(*transparent, r, c), kDescription);
            const uint8_t* px = &out[size_t(r * 6 + c) * 4];
            ASSERT_EQ(px[0], rgb[2]);
            ASSERT_EQ(px[1], rgb[1]);
            ASSERT_EQ(px[2], rgb[0]);
            ASSERT_EQ(px[3], 0);
        }

    // Partial alpha: v + trunc((255 - v) * (1 - A / 255)).
    const std::vector<uint8_t> blended = Pixels(converter->ConvertYuv(frame));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            const vvideo::Byte3 rgb = vvideo::YCbCrToRgb(Samples(*frame, r, c), kDescription);
            const uint8_t alpha = frame->GetPlaneData(3)[r * frame->GetLineSize(3) + c];
            const float f = 1.0f - alpha / 255.0f;
            for (int i = 0; i < 3; ++i) {
                const uint8_t v = rgb[size_t(2 - i)];
                ASSERT_EQ(blended[size_t(r * 6 + c) * 3 + size_t(i)], uint8_t(v + int((255 - v) * f)));
            }
        }
}

TEST(VideoFrameConverter, PackedRgbIsReorderedWithinEachRowsWidth)
{
    const auto converter = MakeConverter();
    const auto rgb = NoiseFrame(Kind::Rgb24, 5, 3); // stride 20 > 15
    const std::vector<uint8_t> bgr = Pixels(converter->ConvertRgb24(rgb));
    ASSERT_EQ(bgr.size(), 45u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(bgr[size_t((r * 5 + c) * 3 + i)], rgb->GetPlaneData(0)[r * 20 + c * 3 + 2 - i]);

    const auto argb = NoiseFrame(Kind::Argb, 5, 3);
    const std::vector<uint8_t> bgra = Pixels(converter->ConvertArgb(argb));
    ASSERT_EQ(bgra.size(), 60u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(bgra[size_t((r * 5 + c) * 4 + i)], argb->GetPlaneData(0)[r * 25 + c * 4 + 3 - i]);

    // Grey of packed frames uses the RGB weights, alpha ignored.
    for (const auto& frame : {rgb, argb}) {
        const auto gray = converter->ConvertGray(frame);
        ASSERT_TRUE(gray);
        ASSERT_EQ(gray->Format(), vimage::PixelFormat::Gray);
        const std::vector<uint8_t> g = Pixels(gray);
        const int bytes = frame == rgb ? 3 : 4;
        const int skip = bytes - 3;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                const uint8_t* px = frame->GetPlaneData(0) + r * frame->GetLineSize(0) + c * bytes + skip;
                const double expected = 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
                EXPECT_NEAR(g[size_t(r * 5 + c)], expected, 1.0);
            }
    }
}

TEST(VideoFrameConverter, EachConversionRejectsOtherLayouts)
{
    const auto converter = MakeConverter();
    for (int kind : {Kind::Unknown, Kind::YuvAlpha}) {
        const auto frame = NoiseFrame(kind, 4, 4);
        EXPECT_FALSE(converter->ConvertYuv(frame)) << kind;
        EXPECT_FALSE(converter->ConvertYuva(frame)) << kind;
        EXPECT_FALSE(converter->ConvertGray(frame)) << kind;
        EXPECT_FALSE(converter->ConvertRgb24(frame)) << kind;
        EXPECT_FALSE(converter->ConvertArgb(frame)) << kind;
    }
    EXPECT_FALSE(converter->ConvertRgb24(NoiseFrame(Kind::Argb, 4, 4)));
    EXPECT_FALSE(converter->ConvertArgb(NoiseFrame(Kind::Rgb24, 4, 4)));
    EXPECT_FALSE(converter->ConvertRgb24(NoiseFrame(Kind::Yuv420, 4, 4)));
    EXPECT_FALSE(converter->ConvertYuv(nullptr));
    // Packed frames through the Y'CbCr conversion: black of the frame's size.
    const auto black = converter->ConvertYuv(NoiseFrame(Kind::Rgb24, 4, 3));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->Width(), 4);
    for (uint8_t v : Pixels(black))
        EXPECT_EQ(v, 0);
    // No sides, or a plane missing or narrower than its row.
    EXPECT_FALSE(converter->ConvertYuv(std::make_shared<vvideo::PlaneVideoFrame>(0, 4, Kind::Yuv420)));
    auto missing = std::make_shared<vvideo::PlaneVideoFrame>(4, 4, Kind::Yuv420);
    missing->AddPlane(std::vector<uint8_t>(16), 4);
    EXPECT_FALSE(converter->ConvertYuv(missing));
    EXPECT_FALSE(converter->ConvertGray(std::make_shared<vvideo::PlaneVideoFrame>(4, 4, Kind::Yuv420)));
}

TEST(VideoFrameConverter, GreyCopiesTheLumaPlane)
{
    const auto converter = MakeConverter();
    const auto frame = NoiseFrame(Kind::Nv12, 7, 5);
    const std::vector<uint8_t> g = Pixels(converter->ConvertGray(frame));
    ASSERT_EQ(g.size(), 35u);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            ASSERT_EQ(g[size_t(r * 7 + c)], frame->GetPlaneData(0)[r * frame->GetLineSize(0) + c]);
}

TEST(VideoFrameConverter, NonSquarePixelsGiveDisplaySizedImages)
{
    auto info = std::make_shared<vvideo::VideoInfoImp>();
    info->width = 8;
    info->height = 6;
    info->displayWidth = 16;
    info->displayHeight = 6;
    const auto stretched = MakeConverter(info);
    const auto frame = NoiseFrame(Kind::Yuv420, 8, 6);
    for (const auto& image : {stretched->ConvertYuv(frame), stretched->ConvertGray(frame),
                              stretched->ConvertRgb24(NoiseFrame(Kind::Rgb24, 8, 6))}) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), 16);
        EXPECT_EQ(image->Height(), 6);
    }
    info->displayWidth = 8;
    const auto square = MakeConverter(info)->ConvertYuv(frame);
    EXPECT_EQ(square->Width(), 8);
}

namespace {

// A table of noise: any cell placed at the wrong pixel, or any byte of a
// cell in the wrong place, shows. It ends where an unreadable page begins,
// so a load reaching past its last cell stops the test.
const uint8_t* NoiseTable()
{
    static const uint8_t* table = []() -> const uint8_t* {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        const size_t bytes = (size_t(vvideo::kFrameTableBytes) + page - 1) / page * page;
        void* map = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            return nullptr;
        uint8_t* begin = static_cast<uint8_t*>(map);
        if (mprotect(begin + bytes, page, PROT_NONE) != 0)
            return nullptr;
        uint8_t* cells = begin + bytes - vvideo::kFrameTableBytes;
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (uint8_t* b = cells; b != begin + bytes; ++b) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            *b = uint8_t(state >> 24);
        }
        return cells;
    }();
    return table;
}

// A 4096 x 4096 frame of half-width chroma in which every Y', Cb, Cr triple
// occurs: chroma sample s holds one of the 65536 chroma pairs, and its
// pixels the lumas from 4 * (s >> 16) on (two rows of two for 4:2:0, one
// row of two for 4:2:2, whose frame has twice the chroma rows).
std::shared_ptr<vvideo::PlaneVideoFrame> EveryTripleFrame(int kind)
{
    const int side = 4096;
    const int half = side / 2;
    const bool fullHeightChroma = kind == Kind::Yuv422;
    const int chromaRows = fullHeightChroma ? side : half;
    std::vector<uint8_t> luma(size_t(side) * side);
    std::vector<uint8_t> cb(size_t(half) * chromaRows);
    std::vector<uint8_t> cr(cb.size());
    for (int r = 0; r < chromaRows; ++r)
        for (int c = 0; c < half; ++c) {
            const uint32_t s = uint32_t(r) * uint32_t(half) + uint32_t(c);
            // An odd factor shuffles the chroma pairs (a bijection), so Cb
            // 255 with Cr 255 does not fall at the rows' ends only.
            const uint32_t pair = (s * 40503u) & 0xFFFFu;
            cb[size_t(s)] = uint8_t(pair);
            cr[size_t(s)] = uint8_t(pair >> 8);
            const int pixelsPerSample = fullHeightChroma ? 2 : 4;
            const uint32_t firstLuma = (s >> 16) * uint32_t(pixelsPerSample);
            for (int p = 0; p < pixelsPerSample; ++p) {
                const int row = fullHeightChroma ? r : 2 * r + p / 2;
                luma[size_t(row) * side + size_t(2 * c + p % 2)] = uint8_t(firstLuma + uint32_t(p));
            }
        }
    auto frame = std::make_shared<vvideo::PlaneVideoFrame>(side, side, kind);
    frame->AddPlane(luma, side);
    if (kind == Kind::Nv12 || kind == Kind::Nv21) {
        std::vector<uint8_t> pairs(cb.size() * 2);
        for (size_t s = 0; s < cb.size(); ++s) {
            pairs[2 * s] = kind == Kind::Nv12 ? cb[s] : cr[s];
            pairs[2 * s + 1] = kind == Kind::Nv12 ? cr[s] : cb[s];
        }
        frame->AddPlane(pairs, side);
    } else {
        frame->AddPlane(cb, half);
        frame->AddPlane(cr, half);
    }
    return frame;
}

} // namespace

// Every cell of the table, the last one included (nothing is read past
// it), through each layout the vector loops take: the same bytes as the
// one-cell loops, and those are the table's cells in blue, green, red order.
TEST(VideoFrameConverter, VectorLoopsGiveTheOneCellLoopsBytesForEveryTriple)
{
    const uint8_t* table = NoiseTable();
    ASSERT_TRUE(table);
    for (int kind : {Kind::Yuv420, Kind::Nv12, Kind::Nv21, Kind::Yuv422}) {
        SCOPED_TRACE(kind);
        const auto frame = EveryTripleFrame(kind);
        const size_t pixels = size_t(frame->GetWidth()) * size_t(frame->GetHeight());
        std::vector<uint8_t> wide(pixels * 3);
        std::vector<uint8_t> oneCell(pixels * 3);
        vvideo::layouts::LookUpYuv(*frame, table, wide.data(), false, true, 1, vvideo::layouts::PixelLoops::Widest);
        vvideo::layouts::LookUpYuv(*frame, table, oneCell.data(), false, true, 1,
                                   vvideo::layouts::PixelLoops::OneCellAtATime);
        EXPECT_TRUE(wide == oneCell);
        std::vector<bool> seen(size_t(1) << 24);
        size_t wrong = 0;
        for (int r = 0; r < frame->GetHeight(); ++r)
            for (int c = 0; c < frame->GetWidth(); ++c) {
                const vvideo::Byte3 samples = Samples(*frame, r, c);
                const uint32_t index = uint32_t(samples[2]) << 16 | uint32_t(samples[1]) << 8 | samples[0];
                seen[index] = true;
                const uint8_t* cell = table + size_t(index) * 3;
                const uint8_t* px = &wide[(size_t(r) * size_t(frame->GetWidth()) + size_t(c)) * 3];
                wrong += px[0] != cell[2] || px[1] != cell[1] || px[2] != cell[0];
            }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), ptrdiff_t(1) << 24);
    }
}

// Every width from 1 to 41 and odd and even heights, in each layout: the
// vector loops' steps end before each row's last bytes, so the output is
// the one-cell loops' and nothing lands past the last row.
TEST(VideoFrameConverter, VectorLoopsStopAtEachRowsEnd)
{
    const uint8_t* table = NoiseTable();
    ASSERT_TRUE(table);
    constexpr size_t kGuard = 64;
    for (int kind : {Kind::Yuv420, Kind::Nv12, Kind::Nv21, Kind::Yuv422, Kind::Yuv444}) {
        for (int width = 1; width <= 41; ++width) {
            for (int height : {1, 2, 5}) {
                SCOPED_TRACE(testing::Message() << kind << ": " << width << " x " << height);
                const auto frame = NoiseFrame(kind, width, height, unsigned(width * 8 + height), true);
                const size_t bytes = size_t(width) * size_t(height) * 3;
                std::vector<uint8_t> wide(bytes + kGuard, 0xA5);
                std::vector<uint8_t> oneCell(bytes + kGuard, 0xA5);
                vvideo::layouts::LookUpYuv(*frame, table, wide.data(), false, true, 1,
                                           vvideo::layouts::PixelLoops::Widest);
                vvideo::layouts::LookUpYuv(*frame, table, oneCell.data(), false, true, 1,
                                           vvideo::layouts::PixelLoops::OneCellAtATime);
                ASSERT_EQ(wide, oneCell);
                EXPECT_EQ(std::count(wide.end() - kGuard, wide.end(), uint8_t(0xA5)), ptrdiff_t(kGuard));
            }
        }
    }
}
