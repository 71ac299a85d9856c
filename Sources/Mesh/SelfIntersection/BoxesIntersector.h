#pragma once

#include <QString>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// A closed axis-aligned box with the id of what it wraps (a face index).
struct IntersectionBox
{
    float lo[3] = {0.0f, 0.0f, 0.0f};
    float hi[3] = {0.0f, 0.0f, 0.0f};
    int32_t id = 0;
};

using IntersectionPair = std::pair<int32_t, int32_t>;
using IntersectionPairs = std::vector<IntersectionPair>;

// All pairs of intersecting boxes by the streamed segment tree of
// Zomorodian and Edelsbrunner: a one-way scan at the last dimension, a
// modified two-way scan below the cutoff, split values from an approximate
// median of random picks. Boxes that only touch intersect; two boxes with
// the same id are never paired. The order of the two ids in a pair carries
// no meaning. The ranges handed in are reordered in place.
class BoxesIntersector
{
public:
    using Random = std::mt19937;

    // Every intersecting pair of one set, once.
    static void IntersectAll(int cutoff, IntersectionBox* begin, IntersectionBox* end, IntersectionPairs& pairs);
    // Every intersecting pair of a box of `a` and a box of `b`, once.
    static void IntersectSets(int cutoff, IntersectionBox* aBegin, IntersectionBox* aEnd, IntersectionBox* bBegin,
                              IntersectionBox* bEnd, IntersectionPairs& pairs);
    // The quadratic reference: (id i, id j) for every i < j whose boxes
    // overlap; equal ids are not excluded.
    static void AllPairs(const IntersectionBox* begin, const IntersectionBox* end, IntersectionPairs& pairs);

    // The steps. P plays the points (its low corner at this level), I the
    // intervals; with flag 0 a pair is (point id, interval id), with 1 the
    // other way round.
    static void SegmentTree(int cutoff, IntersectionBox* pBegin, IntersectionBox* pEnd, IntersectionBox* iBegin,
                            IntersectionBox* iEnd, float lo, float hi, int d, int flag, Random& random,
                            IntersectionPairs& pairs);
    static void OneWayScan(IntersectionBox* pBegin, IntersectionBox* pEnd, IntersectionBox* iBegin,
                           IntersectionBox* iEnd, int flag, IntersectionPairs& pairs);
    static void TwoWayScan(IntersectionBox* pBegin, IntersectionBox* pEnd, IntersectionBox* iBegin,
                           IntersectionBox* iEnd, int d, int flag, IntersectionPairs& pairs);
    // Partitions P by lo[d] < m; returns the start of the right part and m.
    static std::pair<IntersectionBox*, float> SplitPoints(IntersectionBox* begin, IntersectionBox* end, int d,
                                                          Random& random);
    static const IntersectionBox& ApproximateMedian(const IntersectionBox* begin, const IntersectionBox* end, int d,
                                                    int level, Random& random);
    // Moves boxes with a NaN coordinate behind the others and returns where
    // they start. Such a box overlaps nothing, and it has no place in the box
    // order the sorts need.
    static IntersectionBox* SetAsideUnorderedBoxes(IntersectionBox* begin, IntersectionBox* end);
    // Median levels for a set of n boxes: 1 up to 411, 2 from 412, ...
    static int SplitLevels(int64_t count);

    // a before b in dimension d: lower lo, then lower id.
    static bool Before(const IntersectionBox& a, const IntersectionBox& b, int d)
    {
        return a.lo[d] < b.lo[d] || (a.lo[d] == b.lo[d] && a.id < b.id);
    }
    static bool Overlap(const IntersectionBox& a, const IntersectionBox& b, int d)
    {
        return a.lo[d] <= b.hi[d] && b.lo[d] <= a.hi[d];
    }
};

// The developer self test: the fast pass next to the quadratic one, both
// lists normalised, sorted and written to "fast_boxes.txt" and
// "slow_boxes.txt" in `folder` (empty: "TempMeshes" under the documents
// folder), the verdict logged. True when the lists agree.
bool RunBoxIntersectionTest(int cutoff, std::vector<IntersectionBox> boxes, const QString& folder = QString());
// Reads a box file (n, then per box x lo hi, y lo hi, z lo hi) and runs the
// self test on it. A missing or short file gives an error line and no test.
bool RunBoxIntersectionTestFromFile(int cutoff, const QString& path, const QString& folder = QString());
// The reader on its own: false (boxes empty) unless the text announces a
// count it can hold and gives every number, and no box's low corner lies
// above its high one.
bool ReadBoxFile(const std::vector<char>& text, std::vector<IntersectionBox>& boxes);
