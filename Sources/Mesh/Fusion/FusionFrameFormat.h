#pragma once

#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <cstdint>

// The frame format a session captures with, from its device's colour and
// depth frames. Header only: the sessions that call it link the device layer.
inline void FillFrameFormat(FusionHeader& header, const RecFrameInfo& colour, const RecFrameInfo& depth)
{
    header.colorWidth = GetResolutionX(colour);
    header.colorHeight = GetResolutionY(colour);
    header.colorBytesPerRow = GetFrameRowBytes(colour);
    header.colorBytesPerFrame = header.colorBytesPerRow * header.colorHeight;
    header.colorPixelType = colour.PixelType();
    header.depthWidth = GetResolutionX(depth);
    header.depthHeight = GetResolutionY(depth);
    header.depthBytesPerRow = GetFrameRowBytes(depth);
    header.depthBytesPerFrame = header.depthBytesPerRow * header.depthHeight;
}
