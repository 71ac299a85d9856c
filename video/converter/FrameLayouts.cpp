#include "video/converter/FrameLayouts.h"

#include "video/converter/BandPool.h"
#include "video/converter/ShuffledRows.h"

#include "Sources/Utils/Threads/AllowedCores.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace vvideo {
namespace layouts {

namespace {

bool PlaneCovers(const IVideoFrame& frame, int plane, int64_t rowBytes)
{
    return frame.GetPlaneData(plane) != nullptr && frame.GetLineSize(plane) >= rowBytes;
}

ChromaRow ChromaOf(const IVideoFrame& frame, int kind, int row)
{
    ChromaRow chroma;
    switch (kind) {
    case FrameFormatKind::Yuv420:
    case FrameFormatKind::Yuva420:
        chroma.cb = frame.GetPlaneData(1) + ptrdiff_t(row / 2) * frame.GetLineSize(1);
        chroma.cr = frame.GetPlaneData(2) + ptrdiff_t(row / 2) * frame.GetLineSize(2);
        chroma.shift = 1;
        break;
    case FrameFormatKind::Yuv422:
        chroma.cb = frame.GetPlaneData(1) + ptrdiff_t(row) * frame.GetLineSize(1);
        chroma.cr = frame.GetPlaneData(2) + ptrdiff_t(row) * frame.GetLineSize(2);
        chroma.shift = 1;
        break;
    case FrameFormatKind::Yuv444:
        chroma.cb = frame.GetPlaneData(1) + ptrdiff_t(row) * frame.GetLineSize(1);
        chroma.cr = frame.GetPlaneData(2) + ptrdiff_t(row) * frame.GetLineSize(2);
        break;
    case FrameFormatKind::Nv12:
    case FrameFormatKind::Nv21: {
        // Pairs of samples, S1 / 2 pairs to a row.
        const uint8_t* pairs = frame.GetPlaneData(1) + ptrdiff_t(row / 2) * (frame.GetLineSize(1) / 2) * 2;
        chroma.cb = kind == FrameFormatKind::Nv12 ? pairs : pairs + 1;
        chroma.cr = kind == FrameFormatKind::Nv12 ? pairs + 1 : pairs;
        chroma.step = 2;
        chroma.shift = 1;
        break;
    }
    default: break;
    }
    return chroma;
}

inline uint8_t OverWhite(uint8_t v, float transparency)
{
    return uint8_t(v + int((255 - v) * transparency));
}

} // namespace

bool HasPlanesFor(const IVideoFrame& frame, int kind)
{
    const int64_t width = frame.GetWidth();
    if (width <= 0 || frame.GetHeight() <= 0)
        return false;
    const int64_t halfWidth = (width + 1) / 2;
    switch (kind) {
    case FrameFormatKind::Yuv420:
    case FrameFormatKind::Yuv422:
        return PlaneCovers(frame, 0, width) && PlaneCovers(frame, 1, halfWidth) && PlaneCovers(frame, 2, halfWidth);
    case FrameFormatKind::Yuva420:
        return PlaneCovers(frame, 0, width) && PlaneCovers(frame, 1, halfWidth) && PlaneCovers(frame, 2, halfWidth)
            && PlaneCovers(frame, 3, width);
    case FrameFormatKind::Yuv444:
        return PlaneCovers(frame, 0, width) && PlaneCovers(frame, 1, width) && PlaneCovers(frame, 2, width);
    case FrameFormatKind::Nv12:
    case FrameFormatKind::Nv21:
        return PlaneCovers(frame, 0, width) && PlaneCovers(frame, 1, halfWidth * 2);
    case FrameFormatKind::Rgb24: return PlaneCovers(frame, 0, width * 3);
    case FrameFormatKind::Argb: return PlaneCovers(frame, 0, width * 4);
    default: return false;
    }
}

namespace {

// Last cell of the table: a four-byte load there would read past its end.
constexpr uint32_t kLastCell = 0xFFFFFF;

// Blue, green, red of one cell as the low three bytes of a word (the fourth
// byte is the next cell's red, overwritten by the next pixel's store).
inline void PutBgr4(uint8_t* dst, const uint8_t* table, uint32_t index)
{
    const uint8_t* cell = table + size_t(index) * 3;
    if (index != kLastCell) {
        uint32_t rgbx;
        std::memcpy(&rgbx, cell, 4);
        const uint32_t bgr = __builtin_bswap32(rgbx) >> 8;
        std::memcpy(dst, &bgr, 4);
    } else {
        dst[0] = cell[2];
        dst[1] = cell[1];
        dst[2] = cell[0];
    }
}

inline void PutBgr3(uint8_t* dst, const uint8_t* table, uint32_t index)
{
    const uint8_t* cell = table + size_t(index) * 3;
    dst[0] = cell[2];
    dst[1] = cell[1];
    dst[2] = cell[0];
}

// One row to three bytes a pixel, from column `first` (even) on. Whole
// words are stored for every pixel but the row's last, so no store reaches
// past the row: bands of rows are written by different threads.
void LookUpBgrRow(const uint8_t* luma, const ChromaRow& chroma, const uint8_t* table, uint8_t* dst, int width,
                  int first)
{
    int c = first;
    if (chroma.shift == 1) {
        // A chroma pair serves two pixels: read and place it once.
        for (; c + 2 < width; c += 2) {
            const ptrdiff_t sample = ptrdiff_t(c >> 1) * chroma.step;
            const uint32_t base = uint32_t(chroma.cr[sample]) << 16 | uint32_t(chroma.cb[sample]) << 8;
            PutBgr4(dst + ptrdiff_t(c) * 3, table, base | luma[c]);
            PutBgr4(dst + ptrdiff_t(c) * 3 + 3, table, base | luma[c + 1]);
        }
    } else {
        for (; c + 1 < width; ++c) {
            const ptrdiff_t sample = ptrdiff_t(c) * chroma.step;
            PutBgr4(dst + ptrdiff_t(c) * 3, table,
                    uint32_t(chroma.cr[sample]) << 16 | uint32_t(chroma.cb[sample]) << 8 | luma[c]);
        }
    }
    for (; c < width; ++c) {
        const ptrdiff_t sample = ptrdiff_t(c >> chroma.shift) * chroma.step;
        PutBgr3(dst + ptrdiff_t(c) * 3, table,
                uint32_t(chroma.cr[sample]) << 16 | uint32_t(chroma.cb[sample]) << 8 | luma[c]);
    }
}

// Pixels ahead whose cells are asked for early: the table is far larger
// than the caches, and the look-ups of one row hop between its rows. Cells
// of neighbouring pixels mostly share a cache line, so one request every
// kPrefetchEvery pixels covers them at a fraction of the work.
constexpr int kPrefetchPixels = 192;
constexpr int kPrefetchEvery = 8;

// Only the chroma pair of this base reaches the table's last cell; every
// other pair can load whole words from its cells.
constexpr uint32_t kLastBase = kLastCell & ~uint32_t(0xFF);

inline void PutBgr4Inside(uint8_t* dst, const uint8_t* table, uint32_t index)
{
    uint32_t rgbx;
    std::memcpy(&rgbx, table + size_t(index) * 3, 4);
    const uint32_t bgr = __builtin_bswap32(rgbx) >> 8;
    std::memcpy(dst, &bgr, 4);
}

// Two rows that share their chroma row (4:2:0), from column `first` (even)
// on: each chroma pair places one cell row of the table for four pixels.
// Stores as in LookUpBgrRow.
void LookUpBgrRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRow& chroma, const uint8_t* table,
                      uint8_t* dst0, uint8_t* dst1, int width, int first)
{
    int c = first;
    for (; c + 2 < width; c += 2) {
        const int ahead = c + kPrefetchPixels;
        if (c % kPrefetchEvery == 0 && ahead < width) {
            const ptrdiff_t far = ptrdiff_t(ahead >> 1) * chroma.step;
            const uint32_t farBase = uint32_t(chroma.cr[far]) << 16 | uint32_t(chroma.cb[far]) << 8;
            __builtin_prefetch(table + size_t(farBase | luma0[ahead]) * 3);
            __builtin_prefetch(table + size_t(farBase | luma1[ahead]) * 3);
        }
        const ptrdiff_t sample = ptrdiff_t(c >> 1) * chroma.step;
        const uint32_t base = uint32_t(chroma.cr[sample]) << 16 | uint32_t(chroma.cb[sample]) << 8;
        uint8_t* out0 = dst0 + ptrdiff_t(c) * 3;
        uint8_t* out1 = dst1 + ptrdiff_t(c) * 3;
        if (base != kLastBase) {
            PutBgr4Inside(out0, table, base | luma0[c]);
            PutBgr4Inside(out0 + 3, table, base | luma0[c + 1]);
            PutBgr4Inside(out1, table, base | luma1[c]);
            PutBgr4Inside(out1 + 3, table, base | luma1[c + 1]);
        } else {
            PutBgr4(out0, table, base | luma0[c]);
            PutBgr4(out0 + 3, table, base | luma0[c + 1]);
            PutBgr4(out1, table, base | luma1[c]);
            PutBgr4(out1 + 3, table, base | luma1[c + 1]);
        }
    }
    for (; c < width; ++c) {
        const ptrdiff_t sample = ptrdiff_t(c >> 1) * chroma.step;
        const uint32_t base = uint32_t(chroma.cr[sample]) << 16 | uint32_t(chroma.cb[sample]) << 8;
        PutBgr3(dst0 + ptrdiff_t(c) * 3, table, base | luma0[c]);
        PutBgr3(dst1 + ptrdiff_t(c) * 3, table, base | luma1[c]);
    }
}

bool SharesChromaRows(int kind)
{
    return kind == FrameFormatKind::Yuv420 || kind == FrameFormatKind::Yuva420 || kind == FrameFormatKind::Nv12
        || kind == FrameFormatKind::Nv21;
}

void LookUpRows(const IVideoFrame& frame, const uint8_t* table, uint8_t* out, bool alphaOut, bool blendOverWhite,
                bool shuffle, int firstRow, int endRow)
{
    const int kind = frame.GetFormatKind();
    const int width = frame.GetWidth();
    const bool hasAlpha = kind == FrameFormatKind::Yuva420;
    const int pixelBytes = alphaOut ? 4 : 3;
    const bool plain = !alphaOut && !(blendOverWhite && hasAlpha);
    for (int row = firstRow; row < endRow; ++row) {
        const uint8_t* luma = frame.GetPlaneData(0) + ptrdiff_t(row) * frame.GetLineSize(0);
        const ChromaRow chroma = ChromaOf(frame, kind, row);
        uint8_t* dst = out + ptrdiff_t(row) * width * pixelBytes;
        if (plain) {
            if (SharesChromaRows(kind) && row % 2 == 0 && row + 1 < endRow) {
                const uint8_t* luma1 = luma + frame.GetLineSize(0);
                uint8_t* dst1 = dst + ptrdiff_t(width) * 3;
                const int done = shuffle ? ShuffleBgrRowPair(luma, luma1, chroma, table, dst, dst1, width) : 0;
                LookUpBgrRowPair(luma, luma1, chroma, table, dst, dst1, width, done);
                ++row;
            } else {
                const int done = shuffle ? ShuffleBgrRow(luma, chroma, table, dst, width) : 0;
                LookUpBgrRow(luma, chroma, table, dst, width, done);
            }
            continue;
        }
        const uint8_t* alpha = hasAlpha ? frame.GetPlaneData(3) + ptrdiff_t(row) * frame.GetLineSize(3) : nullptr;
        for (int c = 0; c < width; ++c, dst += pixelBytes) {
            const ptrdiff_t sample = ptrdiff_t(c >> chroma.shift) * chroma.step;
            PutBgr3(dst, table, uint32_t(chroma.cr[sample]) << 16 | uint32_t(chroma.cb[sample]) << 8 | luma[c]);
            if (alphaOut)
                dst[3] = alpha ? alpha[c] : 255;
            else if (blendOverWhite && alpha) {
                const float transparency = 1.0f - alpha[c] / 255.0f;
                dst[0] = OverWhite(dst[0], transparency);
                dst[1] = OverWhite(dst[1], transparency);
                dst[2] = OverWhite(dst[2], transparency);
            }
        }
    }
}

// Rows a thread takes at least: below this handing a band over costs more
// than its share of the look-ups.
constexpr int kRowsPerThread = 64;
// Past this the look-ups wait on memory more than on cores, and a frame
// should not take every core from the decoder and the screen.
constexpr int kMaxThreads = 8;

} // namespace

void LookUpYuv(const IVideoFrame& frame, const uint8_t* table, uint8_t* out, bool alphaOut, bool blendOverWhite,
               int threadLimit, PixelLoops loops)
{
    const bool shuffle = loops == PixelLoops::Widest && CanShuffleCells();
    const int height = frame.GetHeight();
    const int cores = threadLimit > 0
        ? threadLimit
        : std::min(kMaxThreads, vexathread::AllowedCores());
    const int threads = std::max(1, std::min(cores, height / kRowsPerThread));
    if (threads == 1) {
        LookUpRows(frame, table, out, alphaOut, blendOverWhite, shuffle, 0, height);
        return;
    }
    // Each band is one run of rows; the pixels do not depend on each other.
    // Even starts keep the rows that share a chroma row in one band.
    auto bandStart = [&](int band) {
        return band == threads ? height : int(int64_t(height / 2) * band / threads) * 2;
    };
    BandPool::Shared().Run(threads, threads - 1, [&](int band) {
        LookUpRows(frame, table, out, alphaOut, blendOverWhite, shuffle, bandStart(band), bandStart(band + 1));
    });
}

void SwapRgb24(const IVideoFrame& frame, uint8_t* out)
{
    const int width = frame.GetWidth();
    for (int row = 0; row < frame.GetHeight(); ++row) {
        const uint8_t* src = frame.GetPlaneData(0) + ptrdiff_t(row) * frame.GetLineSize(0);
        uint8_t* dst = out + ptrdiff_t(row) * width * 3;
        for (int c = 0; c < width; ++c, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
}

void ReverseArgb(const IVideoFrame& frame, uint8_t* out)
{
    const int width = frame.GetWidth();
    for (int row = 0; row < frame.GetHeight(); ++row) {
        const uint8_t* src = frame.GetPlaneData(0) + ptrdiff_t(row) * frame.GetLineSize(0);
        uint8_t* dst = out + ptrdiff_t(row) * width * 4;
        for (int c = 0; c < width; ++c, src += 4, dst += 4) {
            dst[0] = src[3];
            dst[1] = src[2];
            dst[2] = src[1];
            dst[3] = src[0];
        }
    }
}

} // namespace layouts
} // namespace vvideo
