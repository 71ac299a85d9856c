/*
 * Drops, merges and renumbers mesh elements. The operations share one pattern: decide what stays,
 * write it to a new array, swap that in, and use a table from old to new index to correct whatever
 * refers to the array. References run from faces to vertex records to attributes, so use is traced
 * downwards from the faces, while merging starts at the attributes and works up. Cleanup does all
 * of this in one call, partly on threads; IsClean tests for the same final state without changing
 * the mesh.
 */
#include "Sources/Mesh/OrbMesh/AdjacencyTables.h"
#include "Sources/Mesh/OrbMesh/IndexSort.h"
#include "Sources/Mesh/OrbMesh/MeshValueOrder.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>

using vmesh::Float2;
using vmesh::Float3;

namespace {

// The value orders as function objects, which the sorts inline (a function
// pointer costs a call per comparison).
const auto kFloat3Less = [](const Float3& a, const Float3& b) { return vmesh::Float3Less(a, b); };
const auto kFloat2Less = [](const Float2& a, const Float2& b) { return vmesh::Float2Less(a, b); };
const auto kVertexLess = [](const OrbMesh::Vertex& a, const OrbMesh::Vertex& b) { return vmesh::VertexLess(a, b); };
const auto kFaceLess = [](const OrbMesh::Face& a, const OrbMesh::Face& b) { return vmesh::FaceLess(a, b); };

// Integer keys in the orders of Float2Less, VertexLess and FaceLess: two
// values packed to a word, the more significant one high, signed indices
// offset so that they compare as unsigned. The sorts then compare words.
uint64_t PackPair(uint32_t high, uint32_t low) { return (uint64_t(high) << 32) | low; }

// Flipping the top bit moves negative values below the others in unsigned order: -1 becomes
// 0x7FFFFFFF and 0 becomes 0x80000000, so a missing index sorts just before index 0.
uint32_t SignedOrderKey(int32_t value) { return uint32_t(value) ^ 0x80000000u; }

// Four 32-bit keys in two words, v[0] the more significant; v[1] decides only when the first words
// are equal.
struct PairKey
{
    uint64_t v[2];
};

// A function object, which the sort inlines.
struct PairKeyLess
{
    bool operator()(const PairKey& a, const PairKey& b) const
    {
        return a.v[0] != b.v[0] ? a.v[0] < b.v[0] : a.v[1] < b.v[1];
    }
};

// The keys Cleanup sorts by. IsClean compares the same keys: an array whose
// keys strictly increase is what the sort and the merge give back.
uint64_t TexCoordKey(const Float2& t) { return PackPair(vmesh::FloatOrderKey(t.u), vmesh::FloatOrderKey(t.v)); }

// Extra fills the lowest bits, so records that differ in nothing else still get different keys,
// and fully equal records end up side by side for the merge. Position 2 with normal -1 gives the
// first word 0x800000027FFFFFFF.
PairKey VertexKey(const OrbMesh::Vertex& v)
{
    return PairKey{{PackPair(SignedOrderKey(v.position), SignedOrderKey(v.normal)),
                    PackPair(SignedOrderKey(v.texCoord), SignedOrderKey(v.extra))}};
}

// Corners enter in stored order, so (0, 1, 2) and (1, 2, 0) have different keys. The tag comes
// last and separates faces that share all three corners.
PairKey FaceKey(const OrbMesh::Face& f)
{
    return PairKey{{PackPair(SignedOrderKey(f.corner[0]), SignedOrderKey(f.corner[1])),
                    PackPair(SignedOrderKey(f.corner[2]), SignedOrderKey(f.tag))}};
}

// SortIndicesByFloat3's order.
bool Float3KeyLess(const Float3& a, const Float3& b)
{
    const uint32_t ka[3] = {vmesh::FloatOrderKey(a.x), vmesh::FloatOrderKey(a.y), vmesh::FloatOrderKey(a.z)};
    const uint32_t kb[3] = {vmesh::FloatOrderKey(b.x), vmesh::FloatOrderKey(b.y), vmesh::FloatOrderKey(b.z)};
    return std::lexicographical_compare(ka, ka + 3, kb, kb + 3);
}

// Reorders the index list and leaves the values where they are. The list may name just some of the
// elements, but each index in it must lie inside the array.
void SortTexCoordIndices(const std::vector<Float2>& values, std::vector<int32_t>& indices)
{
    vmesh::SortIndicesByKey(
        indices, [&values](int32_t i) { return TexCoordKey(values[static_cast<size_t>(i)]); },
        [](uint64_t a, uint64_t b) { return a < b; });
}

void SortVertexIndices(const std::vector<OrbMesh::Vertex>& values, std::vector<int32_t>& indices)
{
    vmesh::SortIndicesByKey(
        indices, [&values](int32_t i) { return VertexKey(values[static_cast<size_t>(i)]); }, PairKeyLess());
}

void SortFaceIndices(const std::vector<OrbMesh::Face>& values, std::vector<int32_t>& indices)
{
    vmesh::SortIndicesByKey(
        indices, [&values](int32_t i) { return FaceKey(values[static_cast<size_t>(i)]); }, PairKeyLess());
}

// Comparing neighbours is enough because the order is transitive. An equal pair fails as well,
// which is how duplicates are found; an empty array or a single element passes.
template <typename T, typename Less>
bool KeysStrictlyIncrease(const std::vector<T>& values, Less less)
{
    for (size_t i = 1; i < values.size(); ++i) {
        if (!less(values[i - 1], values[i]))
            return false;
    }
    return true;
}

// The parts' lists one after another, in part order.
std::vector<int32_t> JoinInOrder(std::vector<std::vector<int32_t>>& parts)
{
    size_t count = 0;
    for (const std::vector<int32_t>& part : parts)
        count += part.size();
    std::vector<int32_t> joined;
    joined.reserve(count);
    for (std::vector<int32_t>& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
        // Swapping with an empty vector frees the part's memory at once, which clear() need not
        // do, so the parts and the joined list are not all held in full until the end.
        std::vector<int32_t>().swap(part);
    }
    return joined;
}

// The indices whose flag is set, ascending; parts are listed on threads.
std::vector<int32_t> ListOfUsed(const std::vector<std::atomic<uint8_t>>& used)
{
    const size_t chunks = vmesh::ChunkCount(used.size(), vmesh::kFineChunkLength);
    std::vector<std::vector<int32_t>> parts(chunks);
    // Each chunk appends to its own list, so the threads need no lock. The flags are only read
    // here, which makes relaxed loads sufficient.
    vmesh::RunChunks(used.size(), chunks, [&](size_t chunk, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            if (used[i].load(std::memory_order_relaxed))
                parts[chunk].push_back(static_cast<int32_t>(i));
        }
    });
    return JoinInOrder(parts);
}

// table[index], or -1 with inRange cleared when the index lies outside.
int32_t Lookup(const std::vector<int32_t>& table, int32_t index, bool& inRange)
{
    // The flag is only ever cleared, so one variable can gather the result of many lookups if the
    // caller starts it at true. A -1 stored in the table means a dropped element and does not
    // clear it.
    if (index < 0 || static_cast<size_t>(index) >= table.size()) {
        inRange = false;
        return -1;
    }
    return table[index];
}

bool IsIndexIn(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// 1 for every entry of an attribute array (count long) that a live vertex
// record refers to through the given field, 0 for the others.
std::vector<int32_t> KeepListOfUse(const std::vector<OrbMesh::Vertex>& vertices, const std::vector<bool>& deleted,
                                   int32_t OrbMesh::Vertex::*field, size_t count)
{
    std::vector<int32_t> keep(count, 0);
    for (size_t v = 0; v < vertices.size(); ++v) {
        // The member pointer selects position, normal or texCoord, so one loop serves all three
        // arrays. An index outside the array keeps nothing, and a later remap turns it into -1.
        const int32_t index = vertices[v].*field;
        if (!deleted[v] && IsIndexIn(index, count))
            keep[index] = 1;
    }
    return keep;
}

bool Keeps(const std::vector<int32_t>& keep, size_t index)
{
    return index < keep.size() && keep[index] != 0;
}

// Returns the permutation that sorts the values, which themselves stay in place: {5, 2, 7} gives
// {1, 0, 2}.
template <typename T, typename Less>
std::vector<int32_t> SortedOrder(const std::vector<T>& values, Less less)
{
    std::vector<int32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    vmesh::SortIndicesByValue(values, order, less);
    return order;
}

// Appends the elements named by the sorted indices to a new array, skipping
// one equal to the element appended last, and maps each index to its new
// place; the new array replaces the old one. Returns the map (-1 for
// indices not listed).
template <typename T>
std::vector<int32_t> MergeSorted(std::vector<T>& values, const std::vector<int32_t>& sortedIndices)
{
    // For values {b, a, b} and sorted indices {1, 0, 2}, the new array is {a, b} and the map is
    // {1, 0, 1}.
    std::vector<int32_t> map(values.size(), -1);
    std::vector<T> merged;
    merged.reserve(sortedIndices.size());
    for (int32_t index : sortedIndices) {
        // Looking at the last element alone finds every duplicate only because the indices are
        // sorted and equal values are adjacent.
        if (merged.empty() || !(values[index] == merged.back()))
            merged.push_back(values[index]);
        map[index] = static_cast<int32_t>(merged.size() - 1);
    }
    // From here on, references into this array are out of date until the caller applies the
    // returned map.
    values.swap(merged);
    return map;
}

// Keeps the listed elements in index order; returns the remap table and
// whether any element was dropped.
template <typename T>
std::vector<int32_t> CompactByKeepList(std::vector<T>& values, const std::vector<int32_t>& keep, bool& dropped)
{
    // Four values with the keep list {1, 0, 1} give the map {0, -1, 1, -1}; the fourth has no
    // entry and is dropped too.
    std::vector<int32_t> map(values.size(), -1);
    std::vector<T> kept;
    kept.reserve(values.size());
    // Reset on each call, so a caller that compacts several arrays with one variable has to read
    // it in between.
    dropped = false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (Keeps(keep, i)) {
            map[i] = static_cast<int32_t>(kept.size());
            kept.push_back(values[i]);
        } else {
            dropped = true;
        }
    }
    values.swap(kept);
    return map;
}

} // namespace

// ---- Renumbering ----

bool OrbMesh::RemapFaceVertices(const std::vector<int32_t>& table)
{
    bool inRange = true;
    for (size_t f = 0; f < m_faces.size(); ++f) {
        Face& face = m_faces[f];
        for (int k = 0; k < 3; ++k) {
            // A corner that is already -1 skips the lookup, so it does not count as out of range
            // in the result.
            if (face.corner[k] != -1)
                face.corner[k] = Lookup(table, face.corner[k], inRange);
            if (face.corner[k] == -1) {
                // Marking also clears the table and box flags, so a face that already carries the
                // mark is left alone.
                if (!m_deletedFaces[f])
                    MarkFaceDeleted(f);
                // The remaining corners are not renumbered, so a face deleted here can still hold
                // old record indices. They must not be followed.
                break;
            }
        }
    }
    return inRange;
}

bool OrbMesh::RemapPositionIndices(const std::vector<int32_t>& table)
{
    bool inRange = true;
    for (size_t v = 0; v < m_vertices.size(); ++v) {
        Vertex& vertex = m_vertices[v];
        if (vertex.position >= 0)
            vertex.position = Lookup(table, vertex.position, inRange);
        // This also catches a live record that had no position before the call. Faces using the
        // record are not touched here; they are dropped later because their corner is deleted.
        if (vertex.position < 0 && !m_deletedVertices[v])
            MarkVertexDeleted(v);
    }
    return inRange;
}

bool OrbMesh::RemapNormalIndices(const std::vector<int32_t>& table)
{
    bool inRange = true;
    // Losing a normal does not delete the record; it lives on with -1. Deleted records are
    // renumbered as well, so a bad index in one of them also makes the result false.
    for (Vertex& vertex : m_vertices) {
        if (vertex.normal >= 0)
            vertex.normal = Lookup(table, vertex.normal, inRange);
    }
    return inRange;
}

bool OrbMesh::RemapTexCoordIndices(const std::vector<int32_t>& table)
{
    bool inRange = true;
    for (Vertex& vertex : m_vertices) {
        if (vertex.texCoord >= 0)
            vertex.texCoord = Lookup(table, vertex.texCoord, inRange);
    }
    return inRange;
}

bool OrbMesh::RemapVertexAttributes(const std::vector<int32_t>& positionTable, const std::vector<int32_t>& normalTable,
                                    const std::vector<int32_t>& texCoordTable)
{
    bool inRange = true;
    for (size_t v = 0; v < m_vertices.size(); ++v) {
        // Deleted records keep their old indices, unlike in the remaps of a single array, so their
        // attributes must not be read after this call.
        if (m_deletedVertices[v])
            continue;
        Vertex& vertex = m_vertices[v];
        if (vertex.position >= 0) {
            vertex.position = Lookup(positionTable, vertex.position, inRange);
            if (vertex.normal >= 0)
                vertex.normal = Lookup(normalTable, vertex.normal, inRange);
            if (vertex.texCoord >= 0)
                vertex.texCoord = Lookup(texCoordTable, vertex.texCoord, inRange);
        }
        // Also a record whose position was just dropped: it names nothing.
        if (vertex.position < 0)
            MarkVertexDeleted(v);
    }
    return inRange;
}

// ---- Merging equal elements ----

void OrbMesh::MergeDuplicatePositions()
{
    if (m_positions.empty())
        return;
    // Every position is listed, so no entry of the map is -1. A record can lose its position here
    // only if its index was already outside the array.
    const std::vector<int32_t> map = MergeSorted(m_positions, SortedOrder(m_positions, kFloat3Less));
    RemapPositionIndices(map);
    // Sorting may move positions even when none are merged, so the table, which is indexed by
    // position, is dropped in either case.
    m_positionFaceValid = false;
}

void OrbMesh::MergeDuplicateNormals()
{
    if (m_normals.empty())
        return;
    RemapNormalIndices(MergeSorted(m_normals, SortedOrder(m_normals, kFloat3Less)));
}

void OrbMesh::MergeDuplicateTexCoords()
{
    if (m_texCoords.empty())
        return;
    RemapTexCoordIndices(MergeSorted(m_texCoords, SortedOrder(m_texCoords, kFloat2Less)));
}

void OrbMesh::MergeDuplicateVertices()
{
    if (m_vertices.empty())
        return;
    m_vertexFaceValid = false;
    const std::vector<int32_t> order = SortedOrder(m_vertices, kVertexLess);
    std::vector<int32_t> map(m_vertices.size(), -1);
    std::vector<Vertex> merged;
    merged.reserve(m_vertices.size());
    for (int32_t v : order) {
        // Skipped records keep -1 in the map, so the remap at the end marks any face that still
        // names one as deleted.
        if (m_deletedVertices[v])
            continue;
        if (merged.empty() || !vmesh::SameVertex(m_vertices[v], merged.back()))
            merged.push_back(m_vertices[v]);
        // Right for a new and for a repeated record alike: in both cases the last merged element
        // is the one that v now stands for.
        map[v] = static_cast<int32_t>(merged.size() - 1);
    }
    m_vertices.swap(merged);
    m_deletedVertices.assign(m_vertices.size(), false);
    RemapFaceVertices(map);
}

void OrbMesh::RemoveDuplicateFaces()
{
    if (m_faces.empty())
        return;
    // No remap table is needed for faces, because only the adjacency tables refer to them by
    // index, and these are invalidated here.
    InvalidateAdjacency();
    const std::vector<int32_t> order = SortedOrder(m_faces, kFaceLess);
    std::vector<Face> kept;
    kept.reserve(m_faces.size());
    for (int32_t f : order) {
        if (m_deletedFaces[f])
            continue;
        if (!kept.empty() && vmesh::SameFace(m_faces[f], kept.back()))
            continue;
        kept.push_back(m_faces[f]);
    }
    m_faces.swap(kept);
    m_deletedFaces.assign(m_faces.size(), false);
}

void OrbMesh::MergeDuplicates()
{
    // Attributes have to come before records, and records before faces, since those are compared
    // by index. Two records naming positions 4 and 9 with the same coordinates can match only once
    // both name one merged position, and their faces only once both name one merged record.
    MergeDuplicatePositions();
    MergeDuplicateTexCoords();
    MergeDuplicateVertices();
    RemoveDuplicateFaces();
}

// ---- Dropping deleted elements ----

void OrbMesh::RemoveDeletedFaces()
{
    std::vector<Face> kept;
    kept.reserve(m_faces.size());
    for (size_t f = 0; f < m_faces.size(); ++f) {
        const Face& face = m_faces[f];
        bool keep = !m_deletedFaces[f];
        for (int k = 0; k < 3 && keep; ++k) {
            const int32_t v = face.corner[k];
            // A live face is dropped as well when a corner is outside the record array or names a
            // deleted record.
            keep = IsIndexIn(v, m_vertices.size()) && !m_deletedVertices[v];
        }
        if (keep) {
            kept.push_back(face);
            continue;
        }
        // Reached only when a face is dropped. If none is, the order is unchanged and the tables
        // stay current.
        InvalidateAdjacency();
        // A face that already had its mark cleared the box flag when it was marked. One dropped
        // here for a bad corner has not done so yet.
        if (!m_deletedFaces[f])
            m_boundingBoxValid = false;
    }
    m_faces.swap(kept);
    m_deletedFaces.assign(m_faces.size(), false);
}

void OrbMesh::RemoveDeletedVertices()
{
    m_vertexFaceValid = false;
    std::vector<int32_t> keep(m_vertices.size(), 0);
    // A record whose position is -1 goes too, even when it has no deleted mark.
    for (size_t v = 0; v < m_vertices.size(); ++v)
        keep[v] = !m_deletedVertices[v] && m_vertices[v].position != -1;
    bool dropped = false;
    const std::vector<int32_t> map = CompactByKeepList(m_vertices, keep, dropped);
    m_deletedVertices.assign(m_vertices.size(), false);
    RemapFaceVertices(map);
}

void OrbMesh::RemoveDeleted()
{
    // Records go first: dropping one marks its faces deleted, and the second call removes them. In
    // the other order, a face using an unmarked record with position -1 would pass the face check,
    // then be marked and stay in the array.
    RemoveDeletedVertices();
    RemoveDeletedFaces();
}

// ---- Compaction by keep lists ----

void OrbMesh::CompactVertices(const std::vector<int32_t>& keep)
{
    if (m_vertices.empty())
        return;
    m_vertexFaceValid = false;
    bool dropped = false;
    const std::vector<int32_t> map = CompactByKeepList(m_vertices, keep, dropped);
    m_deletedVertices.assign(m_vertices.size(), false);
    // Faces that named a dropped record are only marked here; RemoveDeletedFaces takes them out of
    // the array.
    RemapFaceVertices(map);
}

void OrbMesh::CompactPositions(const std::vector<int32_t>& keep)
{
    if (m_positions.empty())
        return;
    bool dropped = false;
    const std::vector<int32_t> map = CompactByKeepList(m_positions, keep, dropped);
    // Compaction keeps the order, so when nothing is dropped each position keeps its index and the
    // table still fits.
    if (dropped)
        m_positionFaceValid = false;
    // Records that referred to a dropped position become deleted.
    RemapPositionIndices(map);
}

void OrbMesh::CompactNormals(const std::vector<int32_t>& keep)
{
    if (m_normals.empty())
        return;
    // The result of the drop test is not needed, as no adjacency table depends on normals.
    bool dropped = false;
    RemapNormalIndices(CompactByKeepList(m_normals, keep, dropped));
}

void OrbMesh::CompactTexCoords(const std::vector<int32_t>& keep)
{
    if (m_texCoords.empty())
        return;
    bool dropped = false;
    RemapTexCoordIndices(CompactByKeepList(m_texCoords, keep, dropped));
}

void OrbMesh::CompactAttributes(const std::vector<int32_t>& keepPositions, const std::vector<int32_t>& keepNormals,
                                const std::vector<int32_t>& keepTexCoords)
{
    // Without positions the call ends here, and the normals and texture coordinates stay as they
    // are too.
    if (m_positions.empty())
        return;
    bool dropped = false;
    const std::vector<int32_t> positionMap = CompactByKeepList(m_positions, keepPositions, dropped);
    // Has to be read before the next two calls, which overwrite it. Only a lost position affects
    // the table.
    if (dropped)
        m_positionFaceValid = false;
    const std::vector<int32_t> normalMap = CompactByKeepList(m_normals, keepNormals, dropped);
    const std::vector<int32_t> texCoordMap = CompactByKeepList(m_texCoords, keepTexCoords, dropped);
    RemapVertexAttributes(positionMap, normalMap, texCoordMap);
}

// ---- Keep lists from use ----

void OrbMesh::RemoveUnreferencedVertices()
{
    if (m_vertices.empty())
        return;
    std::vector<int32_t> keep(m_vertices.size(), 0);
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            continue;
        for (int32_t v : m_faces[f].corner) {
            // A live face that names an unusable record does not keep that record, so the
            // compaction marks the face deleted.
            if (IsIndexIn(v, m_vertices.size()) && !m_deletedVertices[v] && m_vertices[v].position >= 0)
                keep[v] = 1;
        }
    }
    CompactVertices(keep);
}

void OrbMesh::RemoveUnreferencedPositions()
{
    if (m_positions.empty())
        return;
    std::vector<int32_t> keep(m_positions.size(), 0);
    for (size_t v = 0; v < m_vertices.size(); ++v) {
        if (m_deletedVertices[v])
            continue;
        // A live record without a position is marked deleted on the way. One whose index lies past
        // the array keeps nothing, and the remap in CompactPositions then deletes it.
        const int32_t position = m_vertices[v].position;
        if (position < 0)
            MarkVertexDeleted(v);
        else if (IsIndexIn(position, m_positions.size()))
            keep[position] = 1;
    }
    CompactPositions(keep);
}

void OrbMesh::RemoveUnreferencedNormals()
{
    if (m_normals.empty())
        return;
    CompactNormals(KeepListOfUse(m_vertices, m_deletedVertices, &Vertex::normal, m_normals.size()));
}

void OrbMesh::RemoveUnreferencedTexCoords()
{
    if (m_texCoords.empty())
        return;
    CompactTexCoords(KeepListOfUse(m_vertices, m_deletedVertices, &Vertex::texCoord, m_texCoords.size()));
}

void OrbMesh::RemoveUnreferencedAttributes()
{
    if (m_positions.empty())
        return;
    // All three lists are built from the records as they stand before any renumbering, so the
    // arrays can be compacted together and the records corrected in one pass.
    CompactAttributes(KeepListOfUse(m_vertices, m_deletedVertices, &Vertex::position, m_positions.size()),
                      KeepListOfUse(m_vertices, m_deletedVertices, &Vertex::normal, m_normals.size()),
                      KeepListOfUse(m_vertices, m_deletedVertices, &Vertex::texCoord, m_texCoords.size()));
}

void OrbMesh::RemoveUnreferenced()
{
    std::vector<int32_t> keepVertices(m_vertices.size(), 0);
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            continue;
        for (int32_t v : m_faces[f].corner) {
            if (IsIndexIn(v, m_vertices.size()) && !m_deletedVertices[v] && m_vertices[v].position >= 0)
                keepVertices[v] = 1;
        }
    }
    std::vector<int32_t> keepPositions(m_positions.size(), 0);
    std::vector<int32_t> keepNormals(m_normals.size(), 0);
    std::vector<int32_t> keepTexCoords(m_texCoords.size(), 0);
    // Only records that a live face uses pass their attributes on, so what hangs on an unused
    // record alone goes in the same call. This must run before CompactVertices, because
    // keepVertices is indexed by the old record numbers.
    for (size_t v = 0; v < m_vertices.size(); ++v) {
        if (!keepVertices[v])
            continue;
        const Vertex& vertex = m_vertices[v];
        if (IsIndexIn(vertex.position, m_positions.size()))
            keepPositions[vertex.position] = 1;
        if (IsIndexIn(vertex.normal, m_normals.size()))
            keepNormals[vertex.normal] = 1;
        if (IsIndexIn(vertex.texCoord, m_texCoords.size()))
            keepTexCoords[vertex.texCoord] = 1;
    }
    CompactVertices(keepVertices);
    CompactAttributes(keepPositions, keepNormals, keepTexCoords);
}

// ---- Full cleanup ----

void OrbMesh::Cleanup(const ProgressCallback& progress)
{
    const auto report = [&progress](float fraction) {
        // Calling an empty std::function throws, so a caller without a callback depends on this
        // test.
        if (progress)
            progress(fraction);
    };

    // Faces: drop those with two corners at equal coordinates; keep the
    // others whose vertex records are all usable.
    report(0.0f);
    // Parts of the faces are tested on threads and their lists joined in
    // face order; the marks are set here afterwards.
    const size_t faceChunks = vmesh::ChunkCount(m_faces.size(), vmesh::kFineChunkLength);
    // Threads must not set the deleted marks themselves: std::vector<bool> packs many flags into
    // one word, so writing neighbouring flags at the same time would be a data race. Each chunk
    // fills its own lists instead.
    std::vector<std::vector<int32_t>> chunkKept(faceChunks);
    std::vector<std::vector<int32_t>> chunkDegenerate(faceChunks);
    std::vector<uint8_t> chunkDroppedUnusable(faceChunks, 0);
    // Faces in different chunks can share a record, so two threads may store to the same flag;
    // atomics make that well defined. Every flag starts at 0.
    std::vector<std::atomic<uint8_t>> vertexUsed(m_vertices.size());
    vmesh::RunChunks(m_faces.size(), faceChunks, [&](size_t chunk, size_t first, size_t end) {
        std::vector<int32_t>& kept = chunkKept[chunk];
        kept.reserve(end - first);
        for (size_t f = first; f < end; ++f) {
            if (m_deletedFaces[f])
                continue;
            const Face& face = m_faces[f];
            // IsUsableVertex and CornerPosition, inline.
            int32_t position[3];
            bool usable = true;
            for (int k = 0; k < 3 && usable; ++k) {
                const int32_t v = face.corner[k];
                position[k] = v >= 0 && static_cast<size_t>(v) < m_vertices.size() && !m_deletedVertices[v]
                                  ? m_vertices[v].position
                                  : -1;
                usable = position[k] >= 0 && static_cast<size_t>(position[k]) < m_positions.size();
            }
            if (!usable) {
                // The face is simply left off the kept list. The byte records that the box has to
                // be invalidated after the threads are done.
                chunkDroppedUnusable[chunk] = 1;
                continue;
            }
            const Float3 p0 = m_positions[position[0]];
            const Float3 p1 = m_positions[position[1]];
            const Float3 p2 = m_positions[position[2]];
            // Compares coordinates, not indices: corners naming positions 3 and 8 that both lie at
            // (1, 0, 0) make the face degenerate. Three different points on one line pass, so a
            // face without area can remain.
            if (p0 == p1 || p1 == p2 || p2 == p0) {
                chunkDegenerate[chunk].push_back(static_cast<int32_t>(f));
                continue;
            }
            kept.push_back(static_cast<int32_t>(f));
            // Only kept faces set these flags, so a record used by dropped faces alone counts as
            // unused below.
            for (int32_t v : face.corner)
                vertexUsed[static_cast<size_t>(v)].store(1, std::memory_order_relaxed);
        }
    });
    std::vector<int32_t> keptFaces = JoinInOrder(chunkKept);
    for (size_t chunk = 0; chunk < faceChunks; ++chunk) {
        // Dropped with the box it spanned.
        if (chunkDroppedUnusable[chunk])
            m_boundingBoxValid = false;
        // The marks are replaced with the face array further down; what lasts from this call is
        // the cleared box flag.
        for (int32_t f : chunkDegenerate[chunk])
            MarkFaceDeleted(static_cast<size_t>(f));
    }

    // Vertex records: used ones keep their attributes, the rest are deleted.
    report(0.07f);
    std::vector<std::atomic<uint8_t>> positionUsed(m_positions.size());
    std::vector<std::atomic<uint8_t>> normalUsed(m_normals.size());
    std::vector<std::atomic<uint8_t>> texCoordUsed(m_texCoords.size());
    std::vector<uint8_t> unused(m_vertices.size());
    const size_t vertexChunks = vmesh::ChunkCount(m_vertices.size(), vmesh::kFineChunkLength);
    std::vector<std::vector<int32_t>> chunkVertices(vertexChunks);
    vmesh::RunChunks(m_vertices.size(), vertexChunks, [&](size_t chunk, size_t first, size_t end) {
        std::vector<int32_t>& kept = chunkVertices[chunk];
        for (size_t v = first; v < end; ++v) {
            if (!vertexUsed[v].load(std::memory_order_relaxed)) {
                unused[v] = 1;
                continue;
            }
            kept.push_back(static_cast<int32_t>(v));
            const Vertex& vertex = m_vertices[v];
            // Needs no range check, because a record is flagged as used only after its position
            // passed the face test. The normal and texture coordinate were not tested there, hence
            // the checks below.
            positionUsed[static_cast<size_t>(vertex.position)].store(1, std::memory_order_relaxed);
            if (IsIndexIn(vertex.normal, m_normals.size()))
                normalUsed[static_cast<size_t>(vertex.normal)].store(1, std::memory_order_relaxed);
            if (IsIndexIn(vertex.texCoord, m_texCoords.size()))
                texCoordUsed[static_cast<size_t>(vertex.texCoord)].store(1, std::memory_order_relaxed);
        }
    });
    // The threads wrote bytes, and the packed marks are set from them here on one thread. This
    // also clears the box flag when any record is unused.
    MarkVerticesDeleted(unused);
    std::vector<int32_t> keptVertices = JoinInOrder(chunkVertices);

    report(0.15f);
    std::vector<int32_t> usedPositions = ListOfUsed(positionUsed);
    std::vector<int32_t> usedNormals = ListOfUsed(normalUsed);
    std::vector<int32_t> usedTexCoords = ListOfUsed(texCoordUsed);

    report(0.23f);
    vmesh::SortIndicesByFloat3(m_positions, usedPositions);
    report(0.31f);
    vmesh::SortIndicesByFloat3(m_normals, usedNormals);
    report(0.36f);
    SortTexCoordIndices(m_texCoords, usedTexCoords);

    report(0.46f);
    // From here until the records are renumbered below, they hold old indices into arrays that
    // have already been replaced, so nothing may read an attribute through a record in between.
    const std::vector<int32_t> positionMap = MergeSorted(m_positions, usedPositions);
    report(0.54f);
    const std::vector<int32_t> normalMap = MergeSorted(m_normals, usedNormals);
    report(0.62f);
    const std::vector<int32_t> texCoordMap = MergeSorted(m_texCoords, usedTexCoords);

    report(0.69f);
    // Only the kept records and faces are renumbered: the others are
    // dropped below, and a kept one names only kept elements.
    // Each kept record and face is listed once: parts of the lists are
    // renumbered on threads.
    vmesh::ForChunks(keptVertices.size(), vmesh::kFineChunkLength, [&](size_t first, size_t end) {
        // Not evaluated afterwards: a normal or texture coordinate index past its array just
        // becomes -1. The position lookup cannot fail, since every kept record's position was
        // listed as used.
        bool inRange = true;
        for (size_t i = first; i < end; ++i) {
            Vertex& vertex = m_vertices[static_cast<size_t>(keptVertices[i])];
            vertex.position = Lookup(positionMap, vertex.position, inRange);
            if (vertex.normal >= 0)
                vertex.normal = Lookup(normalMap, vertex.normal, inRange);
            if (vertex.texCoord >= 0)
                vertex.texCoord = Lookup(texCoordMap, vertex.texCoord, inRange);
        }
    });
    // Sorting has to wait for the new indices. They are what the keys are built from, and records
    // become equal only after their attributes have been merged.
    SortVertexIndices(m_vertices, keptVertices);

    report(0.77f);
    // If the sorted list is {4, 7, 2} and records 4 and 7 are equal, two records remain and the
    // map gets 0 for 4 and 7 and 1 for 2. Records that were not kept stay at -1.
    std::vector<int32_t> vertexMap(m_vertices.size(), -1);
    std::vector<Vertex> mergedVertices;
    mergedVertices.reserve(keptVertices.size());
    for (int32_t v : keptVertices) {
        if (mergedVertices.empty() || !vmesh::SameVertex(m_vertices[v], mergedVertices.back()))
            mergedVertices.push_back(m_vertices[v]);
        vertexMap[v] = static_cast<int32_t>(mergedVertices.size() - 1);
    }
    m_vertices.swap(mergedVertices);
    m_deletedVertices.assign(m_vertices.size(), false);

    report(0.85f);
    // The corners index the map unchecked: each corner of a kept face flagged its record as used,
    // so that record has a valid new index.
    vmesh::ForChunks(keptFaces.size(), vmesh::kFineChunkLength, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            for (int32_t& corner : m_faces[static_cast<size_t>(keptFaces[i])].corner)
                corner = vertexMap[static_cast<size_t>(corner)];
        }
    });
    // As with the records, the faces are sorted by their new corner indices, which puts equal
    // faces next to each other for the merge below.
    SortFaceIndices(m_faces, keptFaces);

    report(0.92f);
    std::vector<Face> mergedFaces;
    mergedFaces.reserve(keptFaces.size());
    for (int32_t f : keptFaces) {
        if (mergedFaces.empty() || !vmesh::SameFace(m_faces[f], mergedFaces.back()))
            mergedFaces.push_back(m_faces[f]);
    }
    m_faces.swap(mergedFaces);
    m_deletedFaces.assign(m_faces.size(), false);

    // Every index changed: no table survives, whatever is left.
    InvalidateAdjacency();
    m_faceFace.clear();
    vmesh::ReleaseAdjacency(m_vertexFaces);
    vmesh::ReleaseAdjacency(m_positionFaces);
    report(1.0f);
}

// Returns at the first thing Cleanup would change. The tests on faces come first because they
// establish which records are used and that their positions are valid, which the later steps rely
// on.
bool OrbMesh::IsClean() const
{
    // Cleanup keeps a face whose corners name live records with positions
    // at three distinct points, and a record that such a face uses.
    std::vector<uint8_t> vertexUsed(m_vertices.size(), 0);
    for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_deletedFaces[f])
            return false;
        Float3 corner[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t v = m_faces[f].corner[k];
            // The order matters: the index is checked before the mark and the record are read, and
            // the position index before the coordinates are fetched.
            if (!IsIndexIn(v, m_vertices.size()) || m_deletedVertices[static_cast<size_t>(v)]
                || !IsIndexIn(m_vertices[static_cast<size_t>(v)].position, m_positions.size()))
                return false;
            corner[k] = m_positions[static_cast<size_t>(m_vertices[static_cast<size_t>(v)].position)];
            vertexUsed[static_cast<size_t>(v)] = 1;
        }
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0])
            return false;
    }
    // Every attribute is used, and no record names one past its array:
    // the renumbering would turn such an index into -1.
    std::vector<uint8_t> positionUsed(m_positions.size(), 0), normalUsed(m_normals.size(), 0),
        texCoordUsed(m_texCoords.size(), 0);
    for (size_t v = 0; v < m_vertices.size(); ++v) {
        const Vertex& vertex = m_vertices[v];
        // A record that passes was used by a face above, so its position is known to be in range
        // and can be used as an index without another check.
        if (!vertexUsed[v] || m_deletedVertices[v])
            return false;
        positionUsed[static_cast<size_t>(vertex.position)] = 1;
        // A negative index is accepted as no normal, since Cleanup leaves such a value unchanged.
        if (vertex.normal >= 0) {
            if (!IsIndexIn(vertex.normal, m_normals.size()))
                return false;
            normalUsed[static_cast<size_t>(vertex.normal)] = 1;
        }
        if (vertex.texCoord >= 0) {
            if (!IsIndexIn(vertex.texCoord, m_texCoords.size()))
                return false;
            texCoordUsed[static_cast<size_t>(vertex.texCoord)] = 1;
        }
    }
    const auto allUsed = [](const std::vector<uint8_t>& used) {
        // An empty array passes, so a mesh without normals or texture coordinates can still be
        // clean.
        return std::find(used.begin(), used.end(), uint8_t(0)) == used.end();
    };
    if (!allUsed(positionUsed) || !allUsed(normalUsed) || !allUsed(texCoordUsed))
        return false;
    // Keys that strictly increase sort to where they stand, and no two
    // elements of one array are equal, so nothing merges.
    const PairKeyLess pairLess;
    // Texture coordinates (0, 0), (0, 1), (0, 1) fail at the second pair, where the keys are
    // equal. The indices can be compared as stored, because a clean mesh is one whose renumbering
    // changes nothing.
    return KeysStrictlyIncrease(m_positions, Float3KeyLess) && KeysStrictlyIncrease(m_normals, Float3KeyLess)
        && KeysStrictlyIncrease(m_texCoords,
                                [](const Float2& a, const Float2& b) { return TexCoordKey(a) < TexCoordKey(b); })
        && KeysStrictlyIncrease(m_vertices,
                                [&](const Vertex& a, const Vertex& b) { return pairLess(VertexKey(a), VertexKey(b)); })
        && KeysStrictlyIncrease(m_faces,
                                [&](const Face& a, const Face& b) { return pairLess(FaceKey(a), FaceKey(b)); });
}
