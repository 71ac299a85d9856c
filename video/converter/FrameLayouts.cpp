#include "video/converter/FrameLayouts.h"

#include <cstddef>
#include <cstring>

namespace vvideo {
namespace layouts {

namespace {

bool PlaneCovers(const IVideoFrame& frame, int plane, int64_t rowBytes)
{
    return frame.GetPlaneData(plane) != nullptr && frame.GetLineSize(plane) >= rowBytes;
}

// Where the chroma samples of one output row come from.
struct ChromaRow
{
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int step = 1;  // bytes between samples
    int shift = 0; // column shift: 1 for half-width chroma
};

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

void LookUpYuv(const IVideoFrame& frame, const uint8_t* table, uint8_t* out, bool alphaOut, bool blendOverWhite)
{
    const int kind = frame.GetFormatKind();
    const int width = frame.GetWidth();
    const int height = frame.GetHeight();
    const bool hasAlpha = kind == FrameFormatKind::Yuva420;
    const int pixelBytes = alphaOut ? 4 : 3;
    for (int row = 0; row < height; ++row) {
        const uint8_t* luma = frame.GetPlaneData(0) + ptrdiff_t(row) * frame.GetLineSize(0);
        const uint8_t* alpha = hasAlpha ? frame.GetPlaneData(3) + ptrdiff_t(row) * frame.GetLineSize(3) : nullptr;
        const ChromaRow chroma = ChromaOf(frame, kind, row);
        uint8_t* dst = out + ptrdiff_t(row) * width * pixelBytes;
        for (int c = 0; c < width; ++c, dst += pixelBytes) {
            const ptrdiff_t sample = ptrdiff_t(c >> chroma.shift) * chroma.step;
            const size_t cell = ((size_t(chroma.cr[sample]) << 16) | (size_t(chroma.cb[sample]) << 8) | luma[c]) * 3;
            dst[0] = table[cell + 2];
            dst[1] = table[cell + 1];
            dst[2] = table[cell];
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
