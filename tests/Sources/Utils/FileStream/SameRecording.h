/*
 * Compares two RecVideo objects field by field and stops at the first difference. SameRecording
 * walks the devices, then the timelines, then the frame sets, and hands the depth, color and
 * pointCloud parts of each set to SamePart. Sizes are compared before each walk, so an index that
 * is valid in one recording is valid in the other.
 */
#pragma once

// Whether two recordings hold the same devices, counts, times and frame
// parts. Attribute order is free in the file; values compare bit for bit,
// so that a NaN read back equals itself.
#include "recorder/RecVideo.h"

#include <cstring>

namespace filestreamtest {

inline bool SamePart(const RecFrameData& a, const RecFrameData& b)
{
    if (a.info.Identifier() != b.info.Identifier() || a.info.PixelType() != b.info.PixelType()
        || a.info.StreamType() != b.info.StreamType() || a.bytes != b.bytes
        || a.info.Attributes().size() != b.info.Attributes().size())
        return false;
    // The attribute counts already match, so finding each key of a in b is enough: b can't hold an
    // extra one.
    for (const auto& attribute : a.info.Attributes()) {
        const auto other = b.info.Attributes().find(attribute.first);
        // Comparing the bytes also tells 0.0 from -0.0, which == would call equal.
        if (other == b.info.Attributes().end()
            || std::memcmp(&attribute.second, &other->second, sizeof(double)) != 0)
            return false;
    }
    return true;
}

inline bool SameRecording(const RecVideo& a, const RecVideo& b)
{
    if (a.mDeviceInfos.size() != b.mDeviceInfos.size() || a.GetTimelineCount() != b.GetTimelineCount())
        return false;
    for (std::size_t d = 0; d < a.mDeviceInfos.size(); ++d)
        if (a.mDeviceInfos[d].Identifier() != b.mDeviceInfos[d].Identifier()
            || a.mDeviceInfos[d].Kind() != b.mDeviceInfos[d].Kind())
            return false;
    for (int t = 0; t < a.GetTimelineCount(); ++t) {
        const RecTimeline& x = a.GetTimeline(t);
        const RecTimeline& y = b.GetTimeline(t);
        if (x.mFramesCount != y.mFramesCount || x.mTimes != y.mTimes || x.FrameSetCount() != y.FrameSetCount())
            return false;
        for (int f = 0; f < x.FrameSetCount(); ++f) {
            const RecFrameSet& p = *x.GetFrameSet(f);
            const RecFrameSet& q = *y.GetFrameSet(f);
            if (!SamePart(p.depth, q.depth) || !SamePart(p.color, q.color) || !SamePart(p.pointCloud, q.pointCloud))
                return false;
        }
    }
    return true;
}

} // namespace filestreamtest
