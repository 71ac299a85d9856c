/*
 * Checks a frame range against a recording, cuts it into tasks by timeline and, on request, by
 * half, and runs a callable on each task until all are done. Tasks may run at the same time, so
 * the callable must not write what another task reads or writes.
 */
#include "recorder/Filters/FilterTasks.h"

#include "recorder/RecVideo.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <limits>
#include <vector>

namespace recfilters {

bool CheckFilterRange(const RecVideo& video, int first, int last, const char* invalidMessage)
{
    if (video.GetTimelineCount() == 0) {
        LogTranslatedError(QStringLiteral("Couldn't find video data"));
        return false;
    }
    int smallest = std::numeric_limits<int>::max();
    // The shortest timeline sets the limit, since one range is applied to all of them. An empty
    // timeline makes every range fail.
    for (const RecTimeline& timeline : video.mTimeLines)
        smallest = std::min(smallest, timeline.FrameSetCount());
    if (first < 0 || first >= smallest || last < first || last >= smallest) {
        LogTranslatedError(QString::fromUtf8(invalidMessage));
        return false;
    }
    return true;
}

std::vector<FilterTask> MakeFilterTasks(int timelines, int first, int last, bool split)
{
    std::vector<FilterTask> tasks;
    // The range 10 to 20 gives mid 15 and the halves 10 to 15 and 16 to 20.
    const int mid = first + (last - first) / 2;
    for (int t = 0; t < timelines * (split ? 2 : 1); ++t) {
        FilterTask task;
        task.index = t;
        task.split = split;
        task.mid = mid;
        // When split, task 3 is the second half of timeline 1.
        task.timeline = split ? t / 2 : t;
        task.half = split ? t % 2 : 0;
        task.first = split && task.half == 1 ? mid + 1 : first;
        task.last = split && task.half == 0 ? mid : last;
        tasks.push_back(task);
    }
    return tasks;
}

void RunFilterTasks(const std::vector<FilterTask>& tasks, const std::function<void(const FilterTask&)>& run)
{
    if (tasks.size() == 1) {
        run(tasks.front());
        return;
    }
    // The loop maps a sequence in place; the tasks themselves stay as given.
    std::vector<FilterTask> sequence = tasks;
    // Blocks until the last task ends, so capturing run by reference is enough.
    QtConcurrent::blockingMap(sequence, [&run](FilterTask& task) { run(task); });
}

void ReportFilterProgress(int frame, int first, int last, const char* label)
{
    const float done = static_cast<float>(frame - first);
    const float range = static_cast<float>(last - first);
    LogHub::Progress(done / range, label);
}

} // namespace recfilters
