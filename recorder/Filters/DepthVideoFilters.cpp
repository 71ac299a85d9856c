// The depth filters that run as tasks over the timelines of a recording.
#include "recorder/Filters/DepthFrameFilters.h"
#include "recorder/Filters/FilterTasks.h"
#include "recorder/PointConversion.h"
#include "recorder/RecVideo.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <map>

using recfilters::FilterTask;

namespace {

// Gives 0 for a resolution that is not positive, which the callers treat as a part without a
// usable grid. A 640 x 480 part has 307200 cells and so needs 614400 bytes.
std::size_t Cells(const RecFrameData& part)
{
    const int w = GetResolutionX(part.info), h = GetResolutionY(part.info);
    return w > 0 && h > 0 ? static_cast<std::size_t>(w) * h : 0;
}

// The samples of a depth part that covers its grid; false (nothing read)
// for a part too short for its resolution.
bool ReadSamples(const RecFrameData& part, std::vector<std::uint16_t>& samples)
{
    const std::size_t cells = Cells(part);
    if (cells == 0 || part.bytes.size() < cells * 2)
        return false;
    samples.resize(cells);
    std::memcpy(samples.data(), part.bytes.data(), cells * 2);
    return true;
}

// Does not compare sizes itself: callers must have found that the part holds two bytes for each
// sample. Bytes behind the grid keep their content.
void WriteSamples(RecFrameData& part, const std::vector<std::uint16_t>& samples)
{
    std::memcpy(part.bytes.data(), samples.data(), samples.size() * 2);
}

// Visits the task's frames in order with progress; frame sets without depth
// are skipped.
template <typename PerFrame>
void ForEachDepthFrame(RecVideo& video, const FilterTask& task, int first, int last, const char* label,
                       PerFrame perFrame)
{
    RecTimeline& timeline = video.GetTimeline(task.timeline);
    // The frame set is dereferenced without a test, so the range must have passed CheckFilterRange
    // first. Progress is measured against the whole call's range, not the task's share, and is
    // reported for skipped frames too.
    for (int i = task.first; i <= task.last; ++i) {
        recfilters::ReportFilterProgress(i, first, last, label);
        RecFrameSet& set = *timeline.GetFrameSet(i);
        if (set.depth.HasData())
            perFrame(i, set);
    }
}

} // namespace

bool RecVideo::BilateralFilter(int radius, int first, int last)
{
    LogHub::Log(QStringLiteral("Bilateral Depth"), false);
    if (!recfilters::CheckFilterRange(*this, first, last, "Invalid Parameters for Bilateral Filter"))
        return false;
    // Splits from six frames on: 0 to 5 becomes 0 to 2 and 3 to 5. Each frame is filtered from its
    // own data alone, so the halves need nothing from each other.
    const auto tasks = recfilters::MakeFilterTasks(GetTimelineCount(), first, last, last - first > 4);
    recfilters::RunFilterTasks(tasks, [&](const FilterTask& task) {
        // One buffer per task, reused from frame to frame and not shared between threads.
        std::vector<std::uint16_t> samples;
        ForEachDepthFrame(*this, task, first, last, "Bilateral Filter", [&](int, RecFrameSet& set) {
            // Colour must lie on the depth grid at 3 bytes per pixel; other
            // frames are left as they are.
            if (!ReadSamples(set.depth, samples) || set.color.info.PixelType() != RecFrameInfo::Rgb24
                || Cells(set.color) != samples.size() || set.color.bytes.size() < samples.size() * 3)
                return;
            BilateralFilterDepth(samples, set.color.bytes.data(), GetResolutionX(set.depth.info),
                                 GetResolutionY(set.depth.info), radius);
            WriteSamples(set.depth, samples);
        });
    });
    return true;
}

// Needs only the depth part, unlike the bilateral filter. True means that the range was accepted;
// frames whose bytes are too short are still passed over.
bool RecVideo::SpatialMedianFilter(int radius, int first, int last)
{
    LogHub::Log(QStringLiteral("Median Depth Spatial Filter"), false);
    if (!recfilters::CheckFilterRange(*this, first, last, "Invalid Parameters for Median Depth Spatial Filter"))
        return false;
    const auto tasks = recfilters::MakeFilterTasks(GetTimelineCount(), first, last, last - first > 4);
    recfilters::RunFilterTasks(tasks, [&](const FilterTask& task) {
        std::vector<std::uint16_t> samples;
        ForEachDepthFrame(*this, task, first, last, "Median Depth Spatial Filter", [&](int, RecFrameSet& set) {
            if (!ReadSamples(set.depth, samples))
                return;
            SpatialMedianDepth(samples, GetResolutionX(set.depth.info), GetResolutionY(set.depth.info), radius);
            WriteSamples(set.depth, samples);
        });
    });
    return true;
}

// Replaces each frame by the median over the frames from i - half to i + half. Results go back in
// place, so earlier frames of the same task are read in their filtered state.
bool RecVideo::TemporalMedianFilter(int window, int first, int last)
{
    LogHub::Log(QStringLiteral("Median Depth Time Filter"), false);
    if (!recfilters::CheckFilterRange(*this, first, last, "Invalid Parameters for Median Depth Time Filter"))
        return false;
    // An even window acts like the next odd one: 4 and 5 both give half 2 and five frames.
    const int half = window / 2;
    // Computed in 64 bits so that neither side overflows. A window of 5 splits once last - first
    // reaches 11, that is from twelve frames on.
    const bool split = static_cast<long long>(last) - first > 2LL * window;
    const auto tasks = recfilters::MakeFilterTasks(GetTimelineCount(), first, last, split);

    // Each half of a split timeline reads the other half's frames near mid
    // as they were before the call, from copies taken here, so no frame is
    // read while the other task rewrites it.
    std::vector<std::map<int, std::vector<std::uint8_t>>> frozen(tasks.size());
    // Must finish before the tasks start, as they rewrite the frames copied here. With half 0 a
    // frame reads only itself and no copies are needed.
    for (std::size_t t = 0; t < tasks.size() && half > 0; ++t) {
        const FilterTask& task = tasks[t];
        if (!task.split)
            continue;
        const RecTimeline& timeline = GetTimeline(task.timeline);
        // With mid 50 and half 2, the second half gets copies of frames 49 and 50, the first half
        // of 51 and 52.
        const int from = task.half == 1 ? std::max(0, task.mid + 1 - half) : task.mid + 1;
        const int to = task.half == 1 ? task.mid : std::min(timeline.FrameSetCount() - 1, task.mid + half);
        for (int i = from; i <= to; ++i)
            frozen[t][i] = timeline.GetFrameSet(i)->depth.bytes;
    }

    recfilters::RunFilterTasks(tasks, [&](const FilterTask& task) {
        const RecTimeline& timeline = GetTimeline(task.timeline);
        const int n = timeline.FrameSetCount();
        const auto& copies = frozen[static_cast<std::size_t>(task.index)];
        // This list of pointers hides the window parameter inside the task; the size is carried by
        // half from here on.
        std::vector<const std::uint8_t*> window;
        std::vector<std::uint16_t> medians;
        ForEachDepthFrame(*this, task, first, last, "Median Depth Time Filter", [&](int i, RecFrameSet& set) {
            const std::size_t cells = Cells(set.depth);
            if (cells == 0 || set.depth.bytes.size() < cells * 2)
                return;
            window.clear();
            for (int k = -half; k <= half; ++k) {
                // Clamps to the timeline, not to [first, last], so frames outside the range still
                // serve as neighbours. At frame 0 with half 2 the indices are 0, 0, 0, 1, 2, which
                // counts the edge frame three times.
                const int at = std::min(std::max(i + k, 0), n - 1);
                const auto copy = copies.find(at);
                const std::vector<std::uint8_t>& bytes =
                    copy != copies.end() ? copy->second : timeline.GetFrameSet(at)->depth.bytes;
                // Frames without depth, or too short for this grid, are left out.
                if (!bytes.empty() && bytes.size() >= cells * 2)
                    window.push_back(bytes.data());
            }
            // The frame itself has passed the length test, so the list is empty only if a negative
            // half kept the loop from running.
            if (window.empty())
                return;
            // The medians go to a buffer of their own because the window points into this frame's
            // bytes as well.
            TemporalMedianDepth(window, cells, medians);
            WriteSamples(set.depth, medians);
        });
    });
    return true;
}

bool RecVideo::OutlineDepthFilter(int borderWidth, float density, int first, int last)
{
    LogHub::Log(QString::asprintf("Outline filter video with border width %d pixels and density %f", borderWidth,
                                  static_cast<double>(density)),
                false);
    if (!recfilters::CheckFilterRange(*this, first, last, "Invalid Parameters for Outline Filter"))
        return false;
    const auto tasks = recfilters::MakeFilterTasks(GetTimelineCount(), first, last, last - first > 4);
    recfilters::RunFilterTasks(tasks, [&](const FilterTask& task) {
        // Hands over the whole frame set without checking its byte lengths here, and keeps no
        // sample buffer.
        ForEachDepthFrame(*this, task, first, last, "Outline Filter",
                          [&](int, RecFrameSet& set) { ClearSparseDepth(set, borderWidth, density); });
    });
    return true;
}
