/*
 * Finds the pairs of boxes that overlap in all three dimensions and appends their ids. One set
 * acts as points, represented by their low ends, the other as intervals, and a pair is found where
 * an interval contains a point. SegmentTree starts in dimension 2, halves the points around an
 * approximate median and hands intervals that span a segment down to the next dimension. Small
 * ranges and dimension 0 are finished by sorted scans. The work is done in place, so the callers'
 * arrays come back reordered, and a set paired with itself needs a second copy.
 */
#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

namespace {

void SortByLow(IntersectionBox* begin, IntersectionBox* end, int d)
{
    std::sort(begin, end, [d](const IntersectionBox& a, const IntersectionBox& b) {
        return BoxesIntersector::Before(a, b, d);
    });
}

// a before b in dimension d, and b's low point lies inside a there.
bool ContainsLowPoint(const IntersectionBox& a, const IntersectionBox& b, int d)
{
    // Before is a strict order, as std::sort requires, so of two boxes at most one counts as
    // containing the other's low point. That keeps an overlap from being found from both sides.
    return BoxesIntersector::Before(a, b, d) && b.lo[d] <= a.hi[d];
}

// The flag chooses which id is written first: point 8 and interval 3 give (8, 3) with flag 0 and
// (3, 8) otherwise.
void Report(const IntersectionBox& point, const IntersectionBox& interval, int flag, IntersectionPairs& pairs)
{
    if (flag == 0)
        pairs.emplace_back(point.id, interval.id);
    else
        pairs.emplace_back(interval.id, point.id);
}

// Each call has its own generator: the split values only steer the work, so
// a clock seed is enough, and no other user of a shared generator is
// disturbed.
BoxesIntersector::Random ClockSeededRandom()
{
    return BoxesIntersector::Random(
        static_cast<BoxesIntersector::Random::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

} // namespace

// A NaN breaks the ordering that std::sort relies on, so boxes holding one are moved to the back.
// The returned pointer is the new end; the boxes behind it remain in the array but take no part.
IntersectionBox* BoxesIntersector::SetAsideUnorderedBoxes(IntersectionBox* begin, IntersectionBox* end)
{
    return std::partition(begin, end, [](const IntersectionBox& box) {
        for (int d = 0; d < 3; ++d)
            if (std::isnan(box.lo[d]) || std::isnan(box.hi[d]))
                return false;
        return true;
    });
}

void BoxesIntersector::IntersectAll(int cutoff, IntersectionBox* begin, IntersectionBox* end, IntersectionPairs& pairs)
{
    end = SetAsideUnorderedBoxes(begin, end);
    // Copied after the NaN boxes are set aside. One pass is enough here, since each box occurs
    // both as a point and as an interval.
    std::vector<IntersectionBox> copy(begin, end);
    Random random = ClockSeededRandom();
    SegmentTree(cutoff, begin, end, copy.data(), copy.data() + copy.size(), -FLT_MAX, FLT_MAX, 2, 0, random, pairs);
}

// Either box of a pair may start first, so two passes are made with the roles exchanged. The scans
// skip equal ids, which means that ids must not be shared between the two sets: an overlap between
// two boxes with the same id would be dropped.
void BoxesIntersector::IntersectSets(int cutoff, IntersectionBox* aBegin, IntersectionBox* aEnd,
                                     IntersectionBox* bBegin, IntersectionBox* bEnd, IntersectionPairs& pairs)
{
    aEnd = SetAsideUnorderedBoxes(aBegin, aEnd);
    bEnd = SetAsideUnorderedBoxes(bBegin, bEnd);
    Random random = ClockSeededRandom();
    SegmentTree(cutoff, aBegin, aEnd, bBegin, bEnd, -FLT_MAX, FLT_MAX, 2, 0, random, pairs);
    SegmentTree(cutoff, bBegin, bEnd, aBegin, aEnd, -FLT_MAX, FLT_MAX, 2, 1, random, pairs);
}

// Compares by position and not by id, in quadratic time.
void BoxesIntersector::AllPairs(const IntersectionBox* begin, const IntersectionBox* end, IntersectionPairs& pairs)
{
    for (const IntersectionBox* i = begin; i != end; ++i)
        for (const IntersectionBox* j = i + 1; j != end; ++j)
            if (Overlap(*i, *j, 0) && Overlap(*i, *j, 1) && Overlap(*i, *j, 2))
                pairs.emplace_back(i->id, j->id);
}

// The points given have their low ends within lo to hi in dimension d, and the intervals are those
// that may reach into that segment. The left half is handled by recursion and the right half by
// going round the loop with narrowed bounds.
void BoxesIntersector::SegmentTree(int cutoff, IntersectionBox* pBegin, IntersectionBox* pEnd,
                                   IntersectionBox* iBegin, IntersectionBox* iEnd, float lo, float hi, int d,
                                   int flag, Random& random, IntersectionPairs& pairs)
{
    if (pBegin == pEnd)
        return;
    while (iBegin != iEnd && lo < hi) {
        // Down here the intervals have already spanned the points' segments in dimensions 1 and 2,
        // so dimension 0 alone decides.
        if (d == 0) {
            OneWayScan(pBegin, pEnd, iBegin, iEnd, flag, pairs);
            return;
        }
        // When either side is small, further splitting costs more than it saves and a scan
        // finishes the range.
        if (pEnd - pBegin < cutoff || iEnd - iBegin < cutoff) {
            TwoWayScan(pBegin, pEnd, iBegin, iEnd, d, flag, pairs);
            return;
        }
        // No finite box reaches beyond an outermost segment, so the search for spanning intervals
        // is made only when both bounds are real split values.
        if (lo > -FLT_MAX && hi < FLT_MAX) {
            // Intervals spanning the whole segment go one dimension down.
            IntersectionBox* spanEnd = std::partition(
                iBegin, iEnd, [lo, hi, d](const IntersectionBox& box) { return box.lo[d] < lo && box.hi[d] > hi; });
            if (spanEnd != iBegin) {
                // A spanning interval contains the low end of every point here, which settles
                // dimension d. In the dimension below either box may start first, hence two calls
                // with the roles exchanged.
                SegmentTree(cutoff, pBegin, pEnd, iBegin, spanEnd, -FLT_MAX, FLT_MAX, d - 1, flag, random, pairs);
                SegmentTree(cutoff, iBegin, spanEnd, pBegin, pEnd, -FLT_MAX, FLT_MAX, d - 1, flag, random, pairs);
            }
            // The spanning intervals are done with and must not go on into the halves, where they
            // would be found again.
            iBegin = spanEnd;
        }
        const std::pair<IntersectionBox*, float> split = SplitPoints(pBegin, pEnd, d, random);
        IntersectionBox* pMid = split.first;
        const float m = split.second;
        // An empty half means no progress, for example when all low ends are equal. Without this
        // exit the loop could go on with the same points.
        if (pMid == pBegin || pMid == pEnd) {
            TwoWayScan(pBegin, pEnd, iBegin, iEnd, d, flag, pairs);
            return;
        }
        // An interval may belong to both halves: with m = 4, one from 3 to 6 goes left for its low
        // end and right for its high end. Each point lies in one half only, so nothing is found
        // twice.
        IntersectionBox* iLow =
            std::partition(iBegin, iEnd, [m, d](const IntersectionBox& box) { return box.lo[d] < m; });
        SegmentTree(cutoff, pBegin, pMid, iBegin, iLow, lo, m, d, flag, random, pairs);
        // Partitions the full range again, since the recursion has reordered its part. An interval
        // ending exactly at m is kept because it touches a point that starts there.
        IntersectionBox* iHigh =
            std::partition(iBegin, iEnd, [m, d](const IntersectionBox& box) { return box.hi[d] >= m; });
        pBegin = pMid;
        iEnd = iHigh;
        lo = m;
    }
}

void BoxesIntersector::OneWayScan(IntersectionBox* pBegin, IntersectionBox* pEnd, IntersectionBox* iBegin,
                                  IntersectionBox* iEnd, int flag, IntersectionPairs& pairs)
{
    SortByLow(pBegin, pEnd, 0);
    SortByLow(iBegin, iEnd, 0);
    IntersectionBox* start = pBegin;
    for (IntersectionBox* i = iBegin; i != iEnd; ++i) {
        // Intervals come in order of their low ends, so a point that starts before this one starts
        // before the later ones too, and start never moves back.
        while (start != pEnd && Before(*start, *i, 0))
            ++start;
        // Runs on its own cursor because the next interval may cover the same points. For an
        // interval from 2 to 5 and points at 1, 3 and 6, it skips 1, reports 3 and stops at 6.
        for (IntersectionBox* p = start; p != pEnd && p->lo[0] <= i->hi[0]; ++p)
            if (p->id != i->id)
                Report(*p, *i, flag, pairs);
    }
}

void BoxesIntersector::TwoWayScan(IntersectionBox* pBegin, IntersectionBox* pEnd, IntersectionBox* iBegin,
                                  IntersectionBox* iEnd, int d, int flag, IntersectionPairs& pairs)
{
    SortByLow(pBegin, pEnd, 0);
    SortByLow(iBegin, iEnd, 0);
    // Dimension 0 is settled by the sweep and those above d by the tree, which leaves 1 to d to
    // test.
    auto overlapAbove = [d](const IntersectionBox& a, const IntersectionBox& b) {
        for (int k = 1; k <= d; ++k)
            if (!Overlap(a, b, k))
                return false;
        return true;
    };
    while (pBegin != pEnd && iBegin != iEnd) {
        // Whichever box starts first is compared with those of the other list that start within
        // it, then dropped. Any partner still to come starts later, so no pair is lost.
        if (Before(*iBegin, *pBegin, 0)) {
            const IntersectionBox& interval = *iBegin;
            for (IntersectionBox* p = pBegin; p != pEnd && p->lo[0] <= interval.hi[0]; ++p)
                if (p->id != interval.id && overlapAbove(*p, interval) && ContainsLowPoint(interval, *p, d))
                    Report(*p, interval, flag, pairs);
            ++iBegin;
        } else {
            const IntersectionBox& point = *pBegin;
            for (IntersectionBox* i = iBegin; i != iEnd && i->lo[0] <= point.hi[0]; ++i)
                if (i->id != point.id && overlapAbove(point, *i) && ContainsLowPoint(*i, point, d))
                    Report(point, *i, flag, pairs);
            ++pBegin;
        }
    }
}

// The depth grows with the logarithm of the count: 1000 boxes give 0.91 * ln(7.3) + 1 = 2.8, cut
// to 2. Small counts come out at 0 or below and are raised to 1.
int BoxesIntersector::SplitLevels(int64_t count)
{
    const int levels = static_cast<int>(0.91 * std::log(static_cast<double>(count) / 137.0) + 1.0);
    return levels <= 0 ? 1 : levels;
}

std::pair<IntersectionBox*, float> BoxesIntersector::SplitPoints(IntersectionBox* begin, IntersectionBox* end, int d,
                                                                 Random& random)
{
    // The value is taken out before the partition, which moves the boxes that the returned
    // reference points into.
    const float m = ApproximateMedian(begin, end, d, SplitLevels(end - begin), random).lo[d];
    IntersectionBox* mid = std::partition(begin, end, [m, d](const IntersectionBox& box) { return box.lo[d] < m; });
    return {mid, m};
}

// Takes the median of three medians from the level below, down to random picks below level 0, so
// level 2 draws 27 samples. The range must not be empty, or the pick has no valid bounds.
const IntersectionBox& BoxesIntersector::ApproximateMedian(const IntersectionBox* begin, const IntersectionBox* end,
                                                           int d, int level, Random& random)
{
    if (level < 0) {
        std::uniform_int_distribution<int64_t> pick(0, (end - begin) - 1);
        return begin[pick(random)];
    }
    const IntersectionBox* p = &ApproximateMedian(begin, end, d, level - 1, random);
    const IntersectionBox* q = &ApproximateMedian(begin, end, d, level - 1, random);
    const IntersectionBox* r = &ApproximateMedian(begin, end, d, level - 1, random);
    // After the swap q is not above r, and two comparisons place p. For 5, 9 and 2, q and r become
    // 2 and 9, 9 is not before 5, 2 is, so p with 5 is returned.
    if (Before(*r, *q, d))
        std::swap(q, r);
    if (Before(*r, *p, d))
        return *r;
    return Before(*q, *p, d) ? *p : *q;
}
