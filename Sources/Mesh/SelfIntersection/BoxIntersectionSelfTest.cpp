/*
 * Checks the segment tree intersector against a plain comparison of all box pairs. Both run on the
 * same boxes, their pair lists are brought into one canonical form, written to two text files and
 * compared. The boxes come from the caller or from a text file holding a count followed by six
 * numbers per box. The files are written before the comparison, so they are there to inspect when
 * it fails.
 */
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"
#include "Sources/Mesh/SelfIntersection/TextFiles.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QDir>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>

namespace {

// The two methods find pairs in different orders, so the smaller id goes first, (7, 3) becoming
// (3, 7), and the list is sorted. Duplicates stay in, so a pair reported twice by one method still
// shows up as a difference.
void Normalise(IntersectionPairs& pairs)
{
    for (IntersectionPair& pair : pairs)
        if (pair.second < pair.first)
            std::swap(pair.first, pair.second);
    std::sort(pairs.begin(), pairs.end());
}

bool WritePairs(const QString& path, const IntersectionPairs& pairs)
{
    std::string text;
    for (const IntersectionPair& pair : pairs)
        text += std::to_string(pair.first) + ' ' + std::to_string(pair.second) + '\n';
    return selfx::WriteTextFile(path, text);
}

// scanf-like readers over the file's text: skip white space, then one
// number; false when none is there.
bool SkipSpace(const char*& at, const char* end)
{
    while (at != end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\f' || *at == '\v'))
        ++at;
    return at != end;
}

bool ReadInt(const char*& at, const char* end, int64_t& value)
{
    if (!SkipSpace(at, end))
        return false;
    // std::from_chars takes neither leading white space nor a plus sign, so both are consumed
    // beforehand.
    if (*at == '+')
        ++at;
    // A number too large for the type is an error too, not clamped; value then keeps what it held.
    const std::from_chars_result result = std::from_chars(at, end, value);
    if (result.ec != std::errc())
        return false;
    at = result.ptr;
    return true;
}

bool ReadFloat(const char*& at, const char* end, float& value)
{
    if (!SkipSpace(at, end))
        return false;
    if (*at == '+')
        ++at;
    const std::from_chars_result result = std::from_chars(at, end, value);
    if (result.ec != std::errc())
        return false;
    at = result.ptr;
    return true;
}

} // namespace

// Boxes is filled only on success and left empty on failure. A count of 0 succeeds with no boxes,
// and text after the last box is not looked at.
bool ReadBoxFile(const std::vector<char>& text, std::vector<IntersectionBox>& boxes)
{
    boxes.clear();
    const char* at = text.data();
    const char* end = text.data() + text.size();
    int64_t count = 0;
    // Every box takes six numbers, each at least one character and a
    // separator: a count beyond that cannot be met and is refused before
    // anything is allocated.
    if (!ReadInt(at, end, count) || count < 0 || count > static_cast<int64_t>(text.size() / 12) + 1)
        return false;
    boxes.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        IntersectionBox& box = boxes[static_cast<size_t>(i)];
        // The id is the position in the file, so the pairs written out can be traced back to their
        // boxes after the tree has reordered the array.
        box.id = static_cast<int32_t>(i);
        // A box whose low corner lies above its high one is no box: the
        // tree and the plain scan would pair it differently.
        for (int d = 0; d < 3; ++d)
            if (!ReadFloat(at, end, box.lo[d]) || !ReadFloat(at, end, box.hi[d]) || box.lo[d] > box.hi[d]) {
                boxes.clear();
                return false;
            }
    }
    return true;
}

// Takes the boxes by value because the tree reorders them. The result tells only whether the two
// pair lists agree.
bool RunBoxIntersectionTest(int cutoff, std::vector<IntersectionBox> boxes, const QString& folder)
{
    LogHub::LogCString("Box intersection test started", false);
    LogHub::LogCString("Fast intersection started", false);
    IntersectionPairs fast;
    {
        // The reader accepts "nan", which passes its low above high test, so such boxes are moved
        // behind ordered and kept from the tree.
        IntersectionBox* ordered = BoxesIntersector::SetAsideUnorderedBoxes(boxes.data(), boxes.data() + boxes.size());
        // The tree partitions and sorts points and intervals independently, so the same boxes have
        // to be given as two separate arrays.
        std::vector<IntersectionBox> copy(boxes.data(), ordered);
        // A fresh seed varies the split points from run to run; the pairs found must not depend on
        // them.
        BoxesIntersector::Random random(std::random_device{}());
        BoxesIntersector::SegmentTree(cutoff, boxes.data(), ordered, copy.data(), copy.data() + copy.size(), -FLT_MAX,
                                      FLT_MAX, 2, 0, random, fast);
    }
    LogHub::LogCString("Fast intersection finished", false);
    LogHub::LogCString("Slow intersection started", false);
    IntersectionPairs slow;
    // The array has been reordered by now, which does not matter as pairs carry ids and are
    // normalised below.
    BoxesIntersector::AllPairs(boxes.data(), boxes.data() + boxes.size(), slow);
    LogHub::LogCString("Slow intersection finished", false);
    Normalise(fast);
    Normalise(slow);

    const QString target = folder.isEmpty() ? FixedDataPaths::DocumentsRoot(QStringLiteral("TempMeshes")) : folder;
    QDir().mkpath(target);
    for (const auto& [name, pairs] : {std::make_pair("fast_boxes.txt", &fast), std::make_pair("slow_boxes.txt", &slow)}) {
        const QString path = QDir(target).filePath(QString::fromLatin1(name));
        // A file that cannot be written is logged but does not fail the test.
        if (!WritePairs(path, *pairs))
            vmesh::LogMeshErrorWithArg("Boxes intersector error: can't write %s", path.toStdString());
    }

    // Sizes are compared first so that the log can give both counts; equal counts can still hide
    // different pairs, which the next test catches.
    if (fast.size() != slow.size()) {
        vmesh::LogMeshErrorWithArg("Boxes intersector error: different intersections quantity (slow: %d, fast: %d)",
                                   static_cast<int>(slow.size()), static_cast<int>(fast.size()));
        return false;
    }
    if (fast != slow) {
        vmesh::LogMeshError("Boxes intersector error: false pair identified");
        return false;
    }
    LogHub::Log(QStringLiteral("Box intersector test passed successfully: found %1 intersections").arg(fast.size()),
                false);
    return true;
}

bool RunBoxIntersectionTestFromFile(int cutoff, const QString& path, const QString& folder)
{
    std::vector<char> text;
    std::vector<IntersectionBox> boxes;
    // An unreadable file and a refused content end alike: one logged error and false, before any
    // test runs or output is written.
    if (!selfx::ReadWholeFile(path, text) || !ReadBoxFile(text, boxes)) {
        vmesh::LogMeshErrorWithArg("Boxes intersector error: can't read box file %s", path.toStdString());
        return false;
    }
    return RunBoxIntersectionTest(cutoff, std::move(boxes), folder);
}
