// The per-pixel median composition of timelines and its clean-up and export.
#include "recorder/PointConversion.h"
#include "recorder/RecVideo.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>
#include <cstring>

bool RecTimeline::MakeMedianComposition(RecFrameSet* out) const
{
    if (mFrameSets.empty() || !out)
        return false;
    std::vector<const RecFrameSet*> withDepth, withColour, withPoints;
    for (const auto& set : mFrameSets) {
        if (set->depth.HasData())
            withDepth.push_back(set.get());
        if (set->color.HasData())
            withColour.push_back(set.get());
        if (set->pointCloud.HasData())
            withPoints.push_back(set.get());
    }

    if (!withDepth.empty()) {
        const RecFrameInfo& info = withDepth.front()->depth.info;
        const int width = GetResolutionX(info), height = GetResolutionY(info);
        const std::size_t cells = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
        // Frames too short for the first frame's grid would be read past
        // their end; they take no part in the median.
        std::vector<const std::uint8_t*> sources;
        for (const RecFrameSet* set : withDepth)
            if (set->depth.bytes.size() >= cells * 2)
                sources.push_back(set->depth.bytes.data());
        if (!sources.empty() && cells > 0) {
            std::vector<std::uint16_t> median(cells);
            std::vector<std::uint16_t> samples(sources.size());
            for (std::size_t cell = 0; cell < cells; ++cell) {
                for (std::size_t k = 0; k < sources.size(); ++k)
                    std::memcpy(&samples[k], sources[k] + cell * 2, 2);
                const std::size_t middle = (samples.size() - 1) / 2;
                std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle), samples.end());
                median[cell] = samples[middle];
            }
            out->depth.Assign(median.data(), static_cast<int>(cells * 2), info);
        }
    }
    out->color.ClearData();
    if (!withColour.empty())
        withColour.back()->color.CopyTo(out->color);
    if (!withPoints.empty())
        withPoints.back()->pointCloud.CopyTo(out->pointCloud);
    return true;
}

float RecTimeline::GetInvalidDepthRatio() const
{
    RecFrameSet median;
    if (!MakeMedianComposition(&median) || !median.depth.HasData())
        return 1.0f;
    const int width = GetResolutionX(median.depth.info), height = GetResolutionY(median.depth.info);
    const std::size_t cells = static_cast<std::size_t>(width) * height;
    std::size_t zeros = 0;
    for (std::size_t cell = 0; cell < cells; ++cell)
        if (median.depth.bytes[cell * 2] == 0 && median.depth.bytes[cell * 2 + 1] == 0)
            ++zeros;
    return static_cast<float>(zeros) / static_cast<float>(cells);
}

bool RecVideo::MakeComposition(bool dropFrames)
{
    std::vector<RecFrameSet>().swap(mComposition);
    mComposition.resize(mTimeLines.size());
    int made = 0;
    for (std::size_t i = 0; i < mTimeLines.size(); ++i)
        if (mTimeLines[i].MakeMedianComposition(&mComposition[i]))
            ++made;
    if (made == 0) {
        std::vector<RecFrameSet>().swap(mComposition);
        return false;
    }
    if (dropFrames)
        std::vector<RecTimeline>().swap(mTimeLines);
    return true;
}

bool RecVideo::CleanupComposition(int borderWidth, float density)
{
    LogHub::Log(QString::asprintf("Cleanup composition with border width %d pixels and density %f", borderWidth,
                                  static_cast<double>(density)),
                false);
    if (mComposition.empty()) {
        LogTranslatedError(QStringLiteral("Couldn't find composition"));
        return false;
    }
    for (RecFrameSet& entry : mComposition)
        if (entry.depth.HasData())
            ClearSparseDepth(entry, borderWidth, density);
    return true;
}

void RecVideo::ExportCompositionToPng(const char* prefix) const
{
    const char* base = prefix ? prefix : "";
    LogHub::Log(QString::asprintf("Export composition to PNGs %s", base), false);
    int n = 0;
    for (const RecFrameSet& entry : mComposition) {
        if (!entry.depth.HasData())
            continue;
        entry.depth.SavePng(QString::asprintf("%s_s%d_d.png", base, n).toUtf8().constData());
        entry.color.SavePng(QString::asprintf("%s_s%d_c.png", base, n).toUtf8().constData());
        ++n;
    }
}
