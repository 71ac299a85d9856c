// The face-face table of a mesh whose positions are unique and in the value
// order (as every cleanup leaves them): an edge's end points then order and
// compare as their position indices do, so the edges are put in order by
// counting them into one bucket per first end, with no coordinate compared.
#include "Sources/Mesh/OrbMesh/IndexSort.h"
#include "Sources/Mesh/OrbMesh/LargePages.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Strictly increasing in Float3Less's order and free of NaN: equal indices
// and equal coordinates are then the same thing, and so are the two orders.
bool StrictlyOrdered(const std::vector<vmesh::Float3>& positions)
{
    using vmesh::FloatOrderKey;
    uint32_t last[3] = {0, 0, 0};
    for (size_t i = 0; i < positions.size(); ++i) {
        const vmesh::Float3& p = positions[i];
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z))
            return false;
        const uint32_t key[3] = {FloatOrderKey(p.x), FloatOrderKey(p.y), FloatOrderKey(p.z)};
        if (i > 0
            && !(last[0] < key[0] || (last[0] == key[0] && (last[1] < key[1] || (last[1] == key[1] && last[2] < key[2])))))
            return false;
        std::copy(key, key + 3, last);
    }
    return true;
}

} // namespace

bool OrbMesh::LinkFacesOfOrderedPositions()
{
    // Edge codes 3 * face + edge must fit the 32 bits kept per edge.
    if (3 * m_faces.size() >= static_cast<size_t>(std::numeric_limits<uint32_t>::max())
        || m_positions.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())
        || !StrictlyOrdered(m_positions))
        return false;

    // The same faces as CollectEdges marks degenerate, found on indices;
    // chunks of faces on threads, the marks set afterwards in face order.
    std::vector<int32_t> ends;
    vmesh::GrowOnLargePages(ends, 3 * m_faces.size());
    const size_t faceChunks = vmesh::ChunkCount(m_faces.size(), vmesh::kFineChunkLength);
    std::vector<std::vector<size_t>> degenerateFaces(faceChunks);
    vmesh::RunChunks(m_faces.size(), faceChunks, [&](size_t chunk, size_t firstFace, size_t endFace) {
        for (size_t f = firstFace; f < endFace; ++f) {
            int32_t* corners = &ends[3 * f];
            corners[0] = corners[1] = corners[2] = -1;
            if (m_deletedFaces[f])
                continue;
            const Face& face = m_faces[f];
            bool degenerate = false;
            for (int k = 0; k < 3 && !degenerate; ++k) {
                // IsUsableVertex, inline.
                const int32_t v = face.corner[k];
                const int32_t p = v >= 0 && static_cast<size_t>(v) < m_vertices.size() && !m_deletedVertices[v]
                                      ? m_vertices[v].position
                                      : -1;
                if (p < 0 || static_cast<size_t>(p) >= m_positions.size())
                    degenerate = true;
                else
                    corners[k] = p;
            }
            for (int k = 0; k < 3 && !degenerate; ++k)
                degenerate = corners[k] == corners[(k + 1) % 3];
            if (degenerate) {
                corners[0] = corners[1] = corners[2] = -1;
                degenerateFaces[chunk].push_back(f);
            }
        }
    });
    for (const std::vector<size_t>& faces : degenerateFaces) {
        for (size_t f : faces)
            MarkFaceDeleted(f);
    }

    // Edges by lower end, in list order within each bucket (a stable
    // counting sort), then by higher end with the list order kept: the
    // order of sorting the listed edges by coordinates, ties by listing.
    // An edge's ends in either direction, the lower first, as Edge keeps
    // its coordinates.
    auto endsOf = [&ends](size_t code) {
        const int32_t p = ends[code];
        const int32_t q = ends[code - code % 3 + (code % 3 + 1) % 3];
        return std::make_pair(std::min(p, q), std::max(p, q));
    };
    std::vector<uint32_t> bucketStart;
    vmesh::GrowOnLargePages(bucketStart, m_positions.size() + 1);
    for (size_t code = 0; code < ends.size(); ++code) {
        if (ends[code] >= 0)
            ++bucketStart[static_cast<size_t>(endsOf(code).first) + 1];
    }
    for (size_t p = 0; p < m_positions.size(); ++p)
        bucketStart[p + 1] += bucketStart[p];
    struct Item
    {
        int32_t second;
        uint32_t code;
    };
    std::vector<Item> items;
    vmesh::GrowOnLargePages(items, bucketStart.back());
    std::vector<uint32_t> fill;
    vmesh::GrowOnLargePages(fill, m_positions.size());
    std::copy(bucketStart.begin(), bucketStart.end() - 1, fill.begin());
    for (size_t code = 0; code < ends.size(); ++code) {
        if (ends[code] < 0)
            continue;
        const std::pair<int32_t, int32_t> edge = endsOf(code);
        items[fill[static_cast<size_t>(edge.first)]++] = Item{edge.second, static_cast<uint32_t>(code)};
    }

    // Buckets are independent and every edge code is written once: ranges
    // of positions on threads.
    const auto linkBuckets = [&](size_t, size_t firstPosition, size_t endPosition) {
        for (size_t p = firstPosition; p < endPosition; ++p) {
            const uint32_t first = bucketStart[p];
            const uint32_t end = bucketStart[p + 1];
            // Buckets hold the few edges leaving one position: an insertion
            // sort, which keeps equal second ends in list order.
            for (uint32_t i = first + 1; i < end; ++i) {
                const Item item = items[i];
                uint32_t j = i;
                while (j > first && items[j - 1].second > item.second) {
                    items[j] = items[j - 1];
                    --j;
                }
                items[j] = item;
            }
            // Each run of equal edges becomes a cycle, as in the general build.
            uint32_t start = first;
            while (start < end) {
                uint32_t stop = start + 1;
                while (stop < end && items[stop].second == items[start].second)
                    ++stop;
                for (uint32_t i = start; i < stop; ++i) {
                    const uint32_t code = items[i].code;
                    const uint32_t next = items[i + 1 < stop ? i + 1 : start].code;
                    m_faceFace[6 * (code / 3) + code % 3] = static_cast<int32_t>(next / 3);
                    m_faceFace[6 * (code / 3) + 3 + code % 3] = static_cast<int32_t>(next % 3);
                }
                start = stop;
            }
        }
    };
    vmesh::RunChunks(m_positions.size(), vmesh::ChunkCount(m_positions.size(), vmesh::kFineChunkLength), linkBuckets);
    return true;
}
