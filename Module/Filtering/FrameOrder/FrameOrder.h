#pragma once

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <cstdint>
#include <vector>

// What the 3D View tools read of the engine's frame order.

// True when the order runs backwards: with d1 = o[1] - o[0] and
// d2 = o[2] - o[1], d1 = -1 and (d2 = -1 or d2 > 1), or d1 > 1 and d2 = -1.
// False with fewer than three entries.
bool IsOrderReversed(const std::vector<int32_t>& order);

// The capture index the 3D View starts on: the first entry of the preview
// cache's display order, the last one when the order runs backwards; -1
// without an open cache or frames.
int GetStartFrameIndex(VexaImgProc::ImgProcLib& engine);

// The number of frames of the decoded cache; 0 without one.
int GetCacheFrameCount(VexaImgProc::ImgProcLib& engine);

// The engine's rotation turns the picture on its side (90, 270, -90, -270).
bool IsSavedRotationQuarterTurn(VexaImgProc::ImgProcLib& engine);
