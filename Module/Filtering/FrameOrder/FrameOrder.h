#pragma once

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the export, upload, session and 3D View code reads of the engine's
// frame order and saved turn. Every call reads the engine afresh and
// changes nothing.

// True when the order runs backwards: with d1 = o[1] - o[0] and
// d2 = o[2] - o[1], d1 = -1 and (d2 = -1 or d2 > 1), or d1 > 1 and d2 = -1
// (a step across the end of a turntable counts as a wrap). Only the first
// three entries count; fewer than three run forward.
bool IsOrderReversed(const std::vector<int32_t>& order);
// The same test on the engine's display order.
bool IsFramesOrderReversed(VexaImgProc::ImgProcLib& engine);

// The frame to start from, as a position of the reversible capture-index
// array: the first displayed capture index, counted from the other end
// (count - first - 1) when the order runs backwards; -1 without an order.
int GetStartFrameIndex(VexaImgProc::ImgProcLib& engine);

// The number of full-size photos (cache 2).
size_t GetCacheFrameCount(VexaImgProc::ImgProcLib& engine);

// The applied rotation turns the picture on its side (90, 270, -90, -270).
bool IsSavedRotationQuarterTurn(VexaImgProc::ImgProcLib& engine);
