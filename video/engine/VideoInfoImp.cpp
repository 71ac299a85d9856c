/*
 * Derives the answers that depend on several fields of the record, afresh on each call, so they
 * follow the fields while loading fills them.
 */
#include "video/engine/VideoInfoImp.h"

#include "video/engine/IVideoFrame.h"

namespace vvideo {

bool VideoInfoImp::HasNonSquarePixels() const
{
    // Compares sizes only: 720 x 576 shown at 1024 x 576 is true.
    return !(width == displayWidth && height == displayHeight);
}

std::string VideoInfoImp::GetColorDescriptionString() const
{
    // A new record gives "0-0-0-2"; exactTransfer is not part of the string.
    return std::to_string(colorDescription.range) + "-" + std::to_string(colorDescription.primaries) + "-"
        + std::to_string(colorDescription.transfer) + "-" + std::to_string(colorDescription.matrix);
}

bool VideoInfoImp::HasAlpha() const
{
    return formatKind == FrameFormatKind::YuvAlpha || formatKind == FrameFormatKind::Yuva420
        || formatKind == FrameFormatKind::Argb;
}

bool VideoInfoImp::NeedsConversion() const
{
    return formatKind == FrameFormatKind::Unknown || formatKind == FrameFormatKind::YuvAlpha;
}

bool VideoInfoImp::IsValid() const
{
    // A new record fails, since its sizes, frame count and duration are zero.
    return (!NeedsConversion() || conversionAvailable) && frameCount > 0 && durationUs > 0 && width > 0 && height > 0
        && displayWidth > 0 && displayHeight > 0;
}

} // namespace vvideo
