// The temporal median of the current frame of a recording whose frames stay
// in its file.
#include "recorder/Filters/DepthFrameFilters.h"
#include "recorder/RecVideo.h"

#include "Sources/Utils/FileStream/RecVideoStream.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>
#include <cstring>

bool RecVideo::TemporalMedianFilterFromStream(int window, int frameIndex, RecVideoStream& stream)
{
    LogHub::Log(QStringLiteral("Median Depth Time Filter"), false);
    if (mTimeLines.empty()) {
        LogTranslatedError(QStringLiteral("Couldn't find video data"));
        return false;
    }
    // At least one scratch frame set is needed to read into.
    if (window < 1)
        return false;
    const int half = window / 2;
    for (int b = 0; b < GetTimelineCount(); ++b) {
        RecFrameSet* current = GetFrameSet(b, 0);
        if (!current || !current->depth.HasData())
            return false;
        const int w = GetResolutionX(current->depth.info), h = GetResolutionY(current->depth.info);
        const std::size_t cells = w > 0 && h > 0 ? static_cast<std::size_t>(w) * h : 0;
        if (cells == 0 || current->depth.bytes.size() < cells * 2)
            continue;
        const int last = GetTimeline(b).mFramesCount - 1;
        // The samples of every frame read are kept, also when an even window
        // reuses its last scratch frame set for the final read.
        std::vector<std::vector<std::uint8_t>> read;
        std::vector<RecFrameSet> scratch(static_cast<std::size_t>(window));
        for (int m = 0; m <= 2 * half; ++m) {
            const int index = std::max(0, std::min(frameIndex + m - half, last));
            RecFrameSet& into = scratch[static_cast<std::size_t>(std::min(m, window - 1))];
            into = RecFrameSet();
            if (stream.ReadFrameAt(*this, b, index, into) && into.depth.bytes.size() >= cells * 2)
                read.push_back(into.depth.bytes);
        }
        if (read.empty())
            continue;
        std::vector<const std::uint8_t*> frames;
        for (const auto& bytes : read)
            frames.push_back(bytes.data());
        std::vector<std::uint16_t> medians;
        TemporalMedianDepth(frames, cells, medians);
        std::memcpy(current->depth.bytes.data(), medians.data(), cells * 2);
    }
    return true;
}
