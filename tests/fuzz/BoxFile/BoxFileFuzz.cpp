// The box file of the box self test: any text is read or refused cleanly, and
// the boxes it gives pair the same way by the tree and by the plain scan.
#include "Sources/Mesh/SelfIntersection/BoxesIntersector.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    std::vector<IntersectionBox> boxes;
    if (!ReadBoxFile(text, boxes)) {
        if (!boxes.empty())
            __builtin_trap();
        return 0;
    }
    if (boxes.size() > 3000)
        return 0;
    IntersectionPairs slow, fast;
    BoxesIntersector::AllPairs(boxes.data(), boxes.data() + boxes.size(), slow);
    BoxesIntersector::IntersectAll(5, boxes.data(), boxes.data() + boxes.size(), fast);
    for (auto* pairs : {&slow, &fast}) {
        for (IntersectionPair& pair : *pairs)
            if (pair.second < pair.first)
                std::swap(pair.first, pair.second);
        std::sort(pairs->begin(), pairs->end());
    }
    // NaN coordinates compare false everywhere, so both scans skip them alike.
    if (slow != fast)
        __builtin_trap();
    return 0;
}
