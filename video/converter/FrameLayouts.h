#pragma once

#include "video/engine/IVideoFrame.h"

#include <cstdint>

// Per-layout pixel loops of the frame converter. Each writes a whole image
// whose rows lie back to back; the frame's planes have been checked to be
// present for the layout.
namespace vvideo {
namespace layouts {

// True when the frame has positive sides and every plane the layout reads
// (with a line size covering its row) is present. Unknown kinds are false.
bool HasPlanesFor(const IVideoFrame& frame, int kind);

// Which pixel loops convert: the widest the processor runs, or the
// one-cell-at-a-time loops every processor runs. Both give the same bytes.
enum class PixelLoops
{
    Widest,
    OneCellAtATime,
};

// Y'CbCr layouts (Yuv420, Yuv422, Yuv444, Yuva420, Nv12, Nv21) through the
// table into blue, green, red; with alphaOut the alpha plane goes to a
// fourth byte, and with blendOverWhite (Yuva420 only) the colour is laid
// over white by its alpha. Bands of rows go to up to threadLimit threads
// (0: one per core); the output does not depend on their number.
void LookUpYuv(const IVideoFrame& frame, const uint8_t* table, uint8_t* out, bool alphaOut, bool blendOverWhite,
               int threadLimit = 0, PixelLoops loops = PixelLoops::Widest);
// Red, green, blue rows to blue, green, red.
void SwapRgb24(const IVideoFrame& frame, uint8_t* out);
// Alpha, red, green, blue rows to blue, green, red, alpha.
void ReverseArgb(const IVideoFrame& frame, uint8_t* out);

} // namespace layouts
} // namespace vvideo
