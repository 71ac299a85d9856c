#pragma once

#include <functional>
#include <vector>

class RecVideo;

namespace recfilters {

// The range check every depth filter starts with: the start line is logged
// first; false with "Couldn't find video data" for a video without
// timelines, or with the filter's message when [first, last] does not lie
// inside the smallest frame-set count of the timelines.
bool CheckFilterRange(const RecVideo& video, int first, int last, const char* invalidMessage);

// One task's share of a call: timeline and its part [first, last] of the
// range, and which half it is (0 first or whole, 1 second).
struct FilterTask
{
    int index = 0;
    int timeline = 0;
    int first = 0;
    int last = 0;
    int half = 0;
    bool split = false;
    int mid = 0;
};

// The tasks of a call: one per timeline, or two per timeline (the halves
// [first, mid] and [mid + 1, last]) when split.
std::vector<FilterTask> MakeFilterTasks(int timelines, int first, int last, bool split);

// Runs every task and returns when all are done: a single task on the
// calling thread, more as a parallel loop on the worker pool.
void RunFilterTasks(const std::vector<FilterTask>& tasks, const std::function<void(const FilterTask&)>& run);

// The progress of frame i of [first, last]: (i - first) / (last - first) in
// single precision (not a number for a one-frame range), with the label.
void ReportFilterProgress(int frame, int first, int last, const char* label);

} // namespace recfilters
