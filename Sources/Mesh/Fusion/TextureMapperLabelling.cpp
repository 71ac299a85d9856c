// The texturing run's view labelling: costs and the expansion optimiser.
#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Mesh/Fusion/BilinearRun.h"
#include "Sources/Mesh/Fusion/FusionMeshMath.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/ViewSampling.h"
#include "Sources/Mesh/GraphCut/AlphaExpansion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using vmesh::Float2;

namespace {

constexpr int kModeStages = 2;
constexpr int kCandidates = 9;
constexpr int kUnshiftedCandidate = 4;
constexpr float kNotEvaluated = -100.0f;

// t of sample j of n + 1 along an edge; the last sample sits exactly at 1.
float SampleParameter(int j, int n) { return j == n ? 1.0f : static_cast<float>(j) / static_cast<float>(n); }

Float2 Lerp(const Float2& a, const Float2& b, float t) { return {a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t}; }

} // namespace

bool TextureMapper::UsesTune() const { return m_preset && m_preset->TextureTune != 0 && m_tune; }

TextureMapper::LabellingWeights TextureMapper::Weights() const
{
    return m_labelling ? m_labellingWeights : ComputeWeights();
}

TextureMapper::LabellingWeights TextureMapper::ComputeWeights() const
{
    LabellingWeights w;
    if (UsesTune()) {
        w.data = m_tune->GetDataCost();
        w.smooth = m_tune->GetSmoothCost();
        w.steps = static_cast<int>(m_tune->GetSmoothSteps());
        w.cycles = static_cast<int>(m_tune->GetOptimizationSteps());
    } else {
        int data = 0;
        viewsampling::TruncateToInt(m_dataWeight, data);
        w.data = data;
        w.smooth = 10;
        w.steps = m_smoothSteps;
        w.cycles = m_optimizationSteps;
    }
    return w;
}

int64_t TextureMapper::DataCost(size_t face, int label) const
{
    const int view = m_mode == kModeStages ? label / kCandidates : label;
    if (m_mode == kModeStages) {
        const OrbMesh* mesh = m_fusion.GetMesh();
        if (!mesh || face >= mesh->Faces().size() || mesh->Faces()[face].tag < 0)
            return 0;
    }
    float quality = kNotEvaluated;
    if (view >= 0 && static_cast<size_t>(view) < m_faceViews.size() && face < m_faceViews[static_cast<size_t>(view)].size())
        quality = m_faceViews[static_cast<size_t>(view)][face].quality;
    // Single precision, truncated, as the weights were tuned.
    const float cost = (1.0f - quality) * static_cast<float>(Weights().data);
    // A NaN quality (a collapsed face) costs nothing rather than undefined.
    if (!(std::fabs(cost) < 9e18f))
        return 0;
    return static_cast<int64_t>(cost);
}

bool TextureMapper::SharedEdge(int faceA, int faceB, int32_t& first, int32_t& second) const
{
    const OrbMesh& mesh = *m_fusion.GetMesh();
    const std::vector<int32_t>& adjacency = mesh.FaceFace();
    const size_t row = static_cast<size_t>(faceA) * 6;
    if (row + 3 > adjacency.size())
        return false;
    if (adjacency[row] != faceB && adjacency[row + 1] != faceB && adjacency[row + 2] != faceB)
        return false;
    int32_t b[3];
    for (int c = 0; c < 3; ++c)
        b[c] = fusionmath::CornerPositionIndex(mesh, static_cast<size_t>(faceB), c);
    int32_t found[2];
    int matches = 0;
    const std::vector<vmesh::Float3>& positions = mesh.Positions();
    for (int c = 0; c < 3 && matches < 2; ++c) {
        const int32_t a = fusionmath::CornerPositionIndex(mesh, static_cast<size_t>(faceA), c);
        if (a < 0)
            continue;
        const vmesh::Float3& p = positions[static_cast<size_t>(a)];
        for (int d = 0; d < 3; ++d) {
            if (b[d] < 0)
                continue;
            const vmesh::Float3& q = positions[static_cast<size_t>(b[d])];
            if (p.x == q.x && p.y == q.y && p.z == q.z) {
                found[matches++] = a;
                break;
            }
        }
    }
    if (matches < 2)
        return false;
    first = found[0];
    second = found[1];
    return true;
}

// Fills the cache for the scope of one labelling and drops it after.
class TextureMapper::LabellingCache
{
public:
    explicit LabellingCache(TextureMapper& mapper) : m_mapper(mapper)
    {
        m_mapper.m_labellingWeights = m_mapper.ComputeWeights();
        m_mapper.m_sharedEdges.clear();
        const OrbMesh* mesh = m_mapper.m_fusion.GetMesh();
        if (mesh && mesh->FaceFace().size() >= mesh->Faces().size() * 6) {
            const size_t faces = mesh->Faces().size();
            m_mapper.m_sharedEdges.assign(faces, {-1, -1, -1, -1, -1, -1});
            // Each face writes its own row: faces go to the pool's threads.
            constexpr size_t kFacesPerChunk = 2048;
            vexathread::MeshWorkers().ParallelFor(faces, kFacesPerChunk, [&](size_t begin, size_t end) {
                for (size_t f = begin; f < end; ++f)
                    for (size_t e = 0; e < 3; ++e) {
                        const int32_t across = mesh->FaceFace()[f * 6 + e];
                        int32_t first = -1, second = -1;
                        if (across >= 0 && static_cast<size_t>(across) < faces
                            && m_mapper.SharedEdge(static_cast<int>(f), across, first, second)) {
                            m_mapper.m_sharedEdges[f][e * 2] = first;
                            m_mapper.m_sharedEdges[f][e * 2 + 1] = second;
                        }
                    }
            });
        }
        // A few hundred megabytes at most: beyond that (a huge mesh or
        // many steps) the costs sample every call as before.
        constexpr size_t kMaxColourBytes = size_t(256) << 20;
        const int steps = m_mapper.m_labellingWeights.steps;
        if (steps >= 0 && steps < INT32_MAX)
            m_mapper.m_edgeColours.Reset(m_mapper.m_sharedEdges.size() * 3, steps + 1, kMaxColourBytes);
        m_mapper.m_labelling = true;
        m_mapper.FillEdgeTable();
    }
    ~LabellingCache()
    {
        m_mapper.m_labelling = false;
        m_mapper.m_sharedEdges.clear();
        m_mapper.m_sharedEdges.shrink_to_fit();
        m_mapper.m_edgeColours.Clear();
        m_mapper.m_edgeTable.Clear();
    }
    LabellingCache(const LabellingCache&) = delete;
    LabellingCache& operator=(const LabellingCache&) = delete;

private:
    TextureMapper& m_mapper;
};

bool TextureMapper::CachedSharedEdge(int faceA, int faceB, int32_t& first, int32_t& second, int* slot) const
{
    if (slot)
        *slot = -1;
    if (!m_labelling || static_cast<size_t>(faceA) >= m_sharedEdges.size())
        return SharedEdge(faceA, faceB, first, second);
    const std::vector<int32_t>& adjacency = m_fusion.GetMesh()->FaceFace();
    const size_t row = static_cast<size_t>(faceA) * 6;
    // The first slot naming faceB, as the uncached lookup finds it.
    for (size_t e = 0; e < 3; ++e) {
        if (adjacency[row + e] != faceB)
            continue;
        const std::array<int32_t, 6>& edges = m_sharedEdges[static_cast<size_t>(faceA)];
        if (edges[e * 2] < 0)
            return false;
        first = edges[e * 2];
        second = edges[e * 2 + 1];
        if (slot)
            *slot = static_cast<int>(e);
        return true;
    }
    return false;
}

bool TextureMapper::TabledPair(int faceA, int faceB, int labelA, int labelB, const uint8_t* pair[2]) const
{
    const int32_t edge = TableKeyOf(faceA, faceB);
    return edge >= 0 && m_edgeTable.FindBoth(static_cast<size_t>(edge), labelA, labelB, pair[0], pair[1]);
}

int64_t TextureMapper::TabledCost(const uint8_t* const pair[2]) const
{
    const LabellingWeights& w = m_labellingWeights;
    int64_t sum = 0;
    for (int j = 0; j <= w.steps; ++j)
        sum += viewsampling::ByteJump(pair[0] + j * 3, pair[1] + j * 3);
    return sum * w.smooth;
}

int32_t TextureMapper::TableKeyOf(int faceA, int faceB) const
{
    const int steps = m_labellingWeights.steps;
    const OrbMesh* mesh = m_fusion.GetMesh();
    if (faceA == faceB || faceA < 0 || faceB < 0 || !mesh || static_cast<size_t>(faceA) >= mesh->Faces().size()
        || static_cast<size_t>(faceB) >= mesh->Faces().size() || steps < 0 || !m_edgeTable.Enabled()
        || m_edgeTable.Samples() != steps + 1 || static_cast<size_t>(faceA) >= m_sharedEdges.size())
        return -1;
    const std::vector<int32_t>& adjacency = mesh->FaceFace();
    const size_t row = static_cast<size_t>(faceA) * 6;
    // The first slot naming faceB, as CachedSharedEdge takes it.
    for (size_t e = 0; e < 3; ++e) {
        if (adjacency[row + e] != faceB)
            continue;
        const size_t edge = static_cast<size_t>(faceA) * 3 + e;
        const bool kept = m_sharedEdges[static_cast<size_t>(faceA)][e * 2] >= 0 && edge < m_edgeTable.EdgeCount();
        return kept && edge <= size_t(INT32_MAX) ? static_cast<int32_t>(edge) : -1;
    }
    return -1;
}

int64_t TextureMapper::KeyedSmoothCost(int32_t edge, int faceA, int faceB, int labelA, int labelB) const
{
    // SmoothCost's first path, its checks passed when the key was found.
    const uint8_t* pair[2];
    if (edge >= 0 && labelA != labelB && m_labelling
        && m_edgeTable.FindBoth(static_cast<size_t>(edge), labelA, labelB, pair[0], pair[1]))
        return TabledCost(pair);
    return SmoothCost(faceA, faceB, labelA, labelB);
}

int64_t TextureMapper::KeyedSmoothCostCallback(int32_t edge, int faceA, int faceB, int labelA, int labelB, void* mapper)
{
    return static_cast<const TextureMapper*>(mapper)->KeyedSmoothCost(edge, faceA, faceB, labelA, labelB);
}

int64_t TextureMapper::SmoothCost(int faceA, int faceB, int labelA, int labelB) const
{
    if (faceA == faceB || labelA == labelB)
        return 0;
    const OrbMesh* mesh = m_fusion.GetMesh();
    if (!mesh || faceA < 0 || faceB < 0 || static_cast<size_t>(faceA) >= mesh->Faces().size()
        || static_cast<size_t>(faceB) >= mesh->Faces().size())
        return 0;
    // Most calls of a labelling find both labels in the table: only edges
    // whose faces both have a view and share a corner pair have entries
    // there, so the checks below would pass, and are skipped, each a read
    // from another of the mesh's arrays.
    if (const uint8_t* pair[2]; m_labelling && TabledPair(faceA, faceB, labelA, labelB, pair))
        return TabledCost(pair);
    const bool staged = m_mode == kModeStages;
    if (staged && (mesh->Faces()[static_cast<size_t>(faceA)].tag < 0 || mesh->Faces()[static_cast<size_t>(faceB)].tag < 0))
        return 0;
    int32_t e0 = 0, e1 = 0;
    int slot = -1;
    if (!CachedSharedEdge(faceA, faceB, e0, e1, &slot))
        return 0;
    const LabellingWeights w = Weights();
    if (w.steps < 0)
        return 0;

    const size_t edge = static_cast<size_t>(faceA) * 3 + static_cast<size_t>(slot);
    int64_t sum = 0;
    constexpr int kMaxCachedSamples = 64;
    const bool tabled = slot >= 0 && m_edgeTable.Enabled() && m_edgeTable.Samples() == w.steps + 1
                     && edge < m_edgeTable.EdgeCount();
    const uint8_t* kept[2] = {tabled ? m_edgeTable.Find(edge, labelA) : nullptr,
                              tabled ? m_edgeTable.Find(edge, labelB) : nullptr};
    // A kept label's side was valid when it was sampled; the others are
    // worked out (and may make the cost 0) only now.
    EdgeSide sides[2];
    const int labels[2] = {labelA, labelB};
    for (int k = 0; k < 2; ++k)
        if (!kept[k] && !EdgeSideOf(e0, e1, labels[k], sides[k]))
            return 0;
    const auto jumps = [&](const uint8_t* a, const uint8_t* b) {
        for (int j = 0; j <= w.steps; ++j)
            sum += viewsampling::ByteJump(a + j * 3, b + j * 3);
        return sum * w.smooth;
    };
    if (kept[0] && kept[1])
        return jumps(kept[0], kept[1]); // read only: no lock
    if (slot >= 0 && m_edgeColours.Enabled() && m_edgeColours.Samples() == w.steps + 1
        && w.steps < kMaxCachedSamples && edge < m_edgeColours.EdgeCount()) {
        // Each label's samples along this edge, from the table, the cache
        // or sampled into the cache once.
        const EdgeColourCache::Lock lock(m_edgeColours, edge);
        // A copy of each, as the other label's insert may move an entry.
        uint8_t colours[2][3 * kMaxCachedSamples];
        for (int k = 0; k < 2; ++k) {
            const uint8_t* found = kept[k] ? kept[k] : m_edgeColours.Find(edge, labels[k]);
            if (!found) {
                uint8_t* fill = m_edgeColours.Insert(edge, labels[k]);
                for (int j = 0; j <= w.steps; ++j) {
                    const viewsampling::Colour c = SampleEdge(sides[k], j, w.steps);
                    for (int ch = 0; ch < 3; ++ch)
                        fill[j * 3 + ch] = static_cast<uint8_t>(c[static_cast<size_t>(ch)]);
                }
                found = fill;
            }
            std::copy_n(found, static_cast<size_t>(w.steps + 1) * 3, colours[k]);
        }
        return jumps(colours[0], colours[1]);
    }
    for (int j = 0; j <= w.steps; ++j)
        sum += viewsampling::Jump(SampleEdge(sides[0], j, w.steps), SampleEdge(sides[1], j, w.steps));
    return sum * w.smooth;
}

bool TextureMapper::EdgeSideOf(int32_t e0, int32_t e1, int label, EdgeSide& side) const
{
    const bool staged = m_mode == kModeStages;
    const int view = staged ? label / kCandidates : label;
    const int candidate = staged ? label % kCandidates : kUnshiftedCandidate;
    if (view < 0 || static_cast<size_t>(view) >= m_vertexProjections.size() || e0 < 0 || e1 < 0)
        return false;
    const std::vector<VertexProjection>& records = m_vertexProjections[static_cast<size_t>(view)];
    if (static_cast<size_t>(std::max(e0, e1)) >= records.size())
        return false;
    const VertexProjection& r0 = records[static_cast<size_t>(e0)];
    const VertexProjection& r1 = records[static_cast<size_t>(e1)];
    side = EdgeSide();
    side.start = staged ? r0.shiftedUV[candidate] : r0.uv;
    side.end = staged ? r1.shiftedUV[candidate] : r1.uv;
    const vmesh::ShotImage* shot = m_fusion.GetShot(view + 1);
    if (!shot || !shot->pixels)
        return true; // no image reads as black
    int width = static_cast<int>(shot->width), height = static_cast<int>(shot->height);
    const uint8_t* pixels = shot->pixels;
    if (staged && m_stageLevel > 0) {
        const size_t level = static_cast<size_t>(std::min(m_stageLevel, 3) - 1);
        const size_t shotIndex = static_cast<size_t>(view + 1);
        width >>= (level + 1);
        height >>= (level + 1);
        const bool built = shotIndex < m_pyramids.size()
                        && m_pyramids[shotIndex][level].size()
                               >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        pixels = built ? m_pyramids[shotIndex][level].data() : nullptr;
    }
    side.pixels = pixels;
    side.width = width;
    side.height = height;
    return true;
}

viewsampling::Colour TextureMapper::SampleEdge(const EdgeSide& side, int j, int steps) const
{
    const Float2 uv = Lerp(side.start, side.end, SampleParameter(j, steps));
    return m_mode == kModeStages ? viewsampling::Bilinear(side.pixels, side.width, side.height, uv.u, uv.v)
                                 : viewsampling::Nearest(side.pixels, side.width, side.height, uv.u, uv.v);
}

void TextureMapper::FillEdgeTable()
{
    m_edgeTable.Clear();
    const OrbMesh* mesh = m_fusion.GetMesh();
    const int steps = m_labellingWeights.steps;
    constexpr int kMaxCachedSamples = 64;
    if (!mesh || m_sharedEdges.empty() || steps < 0 || steps >= kMaxCachedSamples)
        return;
    const bool staged = m_mode == kModeStages;
    const size_t faces = m_sharedEdges.size();
    const std::vector<int32_t>& adjacency = mesh->FaceFace();
    const auto sees = [&](size_t view, int32_t face) {
        return face >= 0 && static_cast<size_t>(face) < m_faceViews[view].size()
            && m_faceViews[view][static_cast<size_t>(face)].quality != kNotEvaluated;
    };
    // An edge's pair costs are asked for from the face with the higher
    // index, through the first slot naming the other face.
    std::vector<std::vector<int32_t>> groupsOf(faces * 3);
    const size_t views = std::min(m_vertexProjections.size(), m_faceViews.size());
    // Each face fills its own three edges' lists.
    constexpr size_t kFacesPerChunk = 1024;
    vexathread::MeshWorkers().ParallelFor(faces, kFacesPerChunk, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            for (size_t e = 0; e < 3; ++e) {
                const int32_t across = adjacency[f * 6 + e];
                if (across < 0 || static_cast<size_t>(across) >= f || m_sharedEdges[f][e * 2] < 0)
                    continue;
                if (e > 0 && adjacency[f * 6] == across)
                    continue;
                if (e > 1 && adjacency[f * 6 + 1] == across)
                    continue;
                if (staged && (mesh->Faces()[f].tag < 0 || mesh->Faces()[static_cast<size_t>(across)].tag < 0))
                    continue;
                for (size_t v = 0; v < views; ++v)
                    if (sees(v, static_cast<int32_t>(f)) || sees(v, across))
                        groupsOf[f * 3 + e].push_back(static_cast<int32_t>(v));
            }
    });
    constexpr size_t kMaxTableBytes = size_t(512) << 20;
    const int groupSize = staged ? kCandidates : 1;
    // The room is cleared on the pool: a fresh table's pages are handed
    // out as they are first written.
    const auto clearOnPool = [](uint8_t* bytes, size_t count) {
        constexpr size_t kBytesPerChunk = size_t(1) << 20;
        const auto clear = [&](size_t begin, size_t end) {
            const size_t from = begin * kBytesPerChunk;
            std::fill_n(bytes + from, std::min(count, end * kBytesPerChunk) - from, uint8_t(0));
        };
        vexathread::MeshWorkers().ParallelFor((count + kBytesPerChunk - 1) / kBytesPerChunk, 1, clear);
    };
    m_edgeTable.Reset(groupsOf, groupSize, steps + 1, kMaxTableBytes, clearOnPool);
    if (!m_edgeTable.Enabled())
        return;
    groupsOf = {};
    // Each group's entries edge after edge, as the table keeps a label's
    // samples: a label's fill then writes its samples in order and reads
    // one view's pixels at a time, where edge after edge it went through
    // every view's image for each edge.
    size_t groups = 0;
    for (size_t entry = 0; entry < m_edgeTable.First(faces * 3); ++entry)
        groups = std::max(groups, static_cast<size_t>(m_edgeTable.GroupOf(entry)) + 1);
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> entriesOf(groups);
    for (size_t edge = 0; edge < faces * 3; ++edge)
        for (size_t entry = m_edgeTable.First(edge); entry < m_edgeTable.First(edge + 1); ++entry)
            entriesOf[static_cast<size_t>(m_edgeTable.GroupOf(entry))].emplace_back(static_cast<uint32_t>(edge),
                                                                                   static_cast<uint32_t>(entry));
    // A unit of work is a run of one group's edges with all of its members:
    // a view's candidates are its samples shifted by a few pixels, so the
    // members after the first read pixels the first brought into the cache,
    // where a unit per label read each view's image once per candidate.
    // Runs rather than whole groups, handed out one at a time as the
    // threads come free: a few dozen views of unequal cost over the cores
    // left some threads twice the work of others.
    constexpr size_t kEdgesPerUnit = 256;
    std::vector<std::pair<uint32_t, uint32_t>> units; // group, first of its entries
    for (size_t group = 0; group < groups; ++group)
        for (size_t first = 0; first < entriesOf[group].size(); first += kEdgesPerUnit)
            units.emplace_back(static_cast<uint32_t>(group), static_cast<uint32_t>(first));
    const size_t samples = static_cast<size_t>(steps) + 1;
    const auto fill = [&](size_t begin, size_t end) {
        std::vector<float> us(samples * static_cast<size_t>(groupSize)), vs(us.size());
        std::vector<uint8_t> colours(us.size() * 3);
        EdgeSide sides[kCandidates]; // groupSize of them
        for (size_t unit = begin; unit < end; ++unit) {
            const size_t group = units[unit].first;
            const std::vector<std::pair<uint32_t, uint32_t>>& entries = entriesOf[group];
            const size_t first = units[unit].second, last = std::min(entries.size(), first + kEdgesPerUnit);
            for (size_t k = first; k < last; ++k) {
                const auto& [edge, entry] = entries[k];
                const int32_t e0 = m_sharedEdges[edge / 3][(edge % 3) * 2];
                const int32_t e1 = m_sharedEdges[edge / 3][(edge % 3) * 2 + 1];
                // Every listed view is in range, so the sides exist. A
                // staged group's members differ only in their shifted ends:
                // the view's records and image are looked up once.
                bool oneImage = false;
                for (int member = 0; member < groupSize; ++member) {
                    EdgeSide& side = sides[member];
                    if (oneImage) {
                        side = sides[0];
                        const std::vector<VertexProjection>& records = m_vertexProjections[group];
                        side.start = records[static_cast<size_t>(e0)].shiftedUV[member];
                        side.end = records[static_cast<size_t>(e1)].shiftedUV[member];
                        continue;
                    }
                    side = EdgeSide();
                    const bool found = EdgeSideOf(e0, e1, static_cast<int>(group) * groupSize + member, side);
                    oneImage = member == 0 && found && staged && groupSize == kCandidates;
                }
                if (!oneImage) {
                    for (int member = 0; member < groupSize; ++member) {
                        uint8_t* out = m_edgeTable.Colours(entry, member);
                        for (int j = 0; j <= steps; ++j) {
                            const viewsampling::Colour c = SampleEdge(sides[member], j, steps);
                            for (int ch = 0; ch < 3; ++ch)
                                out[j * 3 + ch] = static_cast<uint8_t>(c[static_cast<size_t>(ch)]);
                        }
                    }
                    continue;
                }
                // A staged group's members are one view's image, shifted:
                // all of the entry's samples go through the sampler at once.
                for (int member = 0; member < groupSize; ++member)
                    for (size_t j = 0; j < samples; ++j) {
                        const Float2 uv = Lerp(sides[member].start, sides[member].end,
                                               SampleParameter(static_cast<int>(j), steps));
                        us[static_cast<size_t>(member) * samples + j] = uv.u;
                        vs[static_cast<size_t>(member) * samples + j] = uv.v;
                    }
                viewsampling::BilinearRun(sides[0].pixels, sides[0].width, sides[0].height, us.data(), vs.data(),
                                          us.size(), colours.data());
                for (int member = 0; member < groupSize; ++member)
                    std::memcpy(m_edgeTable.Colours(entry, member), &colours[static_cast<size_t>(member) * samples * 3],
                                samples * 3);
            }
        }
    };
    vexathread::MeshWorkers().ParallelFor(units.size(), 1, fill);
}

int64_t TextureMapper::SmoothCostCallback(int faceA, int faceB, int labelA, int labelB, void* mapper)
{
    return static_cast<const TextureMapper*>(mapper)->SmoothCost(faceA, faceB, labelA, labelB);
}

namespace {

// The optimiser over the mesh's faces: three neighbours each (the face
// across each edge, itself across a border), unit weights, the mapper's
// costs, in the tables of spent when given. Empty when there is nothing to
// label.
std::unique_ptr<graphcut::AlphaExpansion> BuildOptimiser(const OrbMesh& mesh, int labels,
                                                         graphcut::AlphaExpansion::SmoothCostFn smooth,
                                                         TextureMapper& mapper, graphcut::AlphaExpansion* spent = nullptr,
                                                         int labelsPerView = 1)
{
    const size_t faces = mesh.Faces().size();
    if (!mesh.IsFaceFaceValid() || mesh.FaceFace().size() < faces * 6 || faces > size_t(INT32_MAX / 3))
        return {};
    auto optimiser = graphcut::AlphaExpansion::Create(static_cast<int>(faces), labels);
    if (!optimiser)
        return {};
    std::vector<int> counts(faces, 3), neighbours(faces * 3);
    for (size_t f = 0; f < faces; ++f)
        for (size_t e = 0; e < 3; ++e) {
            const int32_t across = mesh.FaceFace()[f * 6 + e];
            // A degenerate face has no neighbours; it stands for itself.
            neighbours[f * 3 + e] = across >= 0 && static_cast<size_t>(across) < faces ? across : static_cast<int>(f);
        }
    if (!optimiser->SetAllNeighbours(counts, neighbours, std::vector<int64_t>(faces * 3, 1)))
        return {};
    optimiser->SetSmoothCost(smooth, &mapper);
    // Both labels' colours along the edge are sampled alike and compared
    // by their distance: swapping the labels keeps the cost.
    optimiser->SetSmoothSymmetric(true);
    // A pair's cost is its samples' jumps, each at most the distance
    // across the colour cube plus one, times the smooth weight: the bound
    // lets a move leave out the faces the expanded view cannot win.
    const TextureMapper::LabellingWeights weights = mapper.Weights();
    if (weights.steps >= 0 && weights.smooth >= 0) {
        const double largestJump = std::floor(std::sqrt(3.0) * 255.0 + 1.0);
        const double high = (double(weights.steps) + 1.0) * largestJump * double(weights.smooth);
        if (high < 9e15)
            optimiser->SetSmoothRange(0, static_cast<int64_t>(high));
    }
    // The moves to come are built and kept up to date on every core the
    // pool allows while one lane decides the moves in order: a move's cut
    // and terms, one after another on one core, were most of the run.
    optimiser->SetThreads(0);
    if (spent)
        optimiser->TakeTablesOf(*spent);
    // Filled in place on all cores: the table (faces x labels) is tens of
    // megabytes in the staged mode. A view's labels (its shifted candidates
    // there) share its data cost: it is worked out once for all of them.
    optimiser->FillDataCost([&](size_t begin, size_t end, int64_t* rows) {
        for (size_t f = begin; f < end; ++f)
            for (int l = 0; l < labels; l += labelsPerView) {
                const int64_t cost = mapper.DataCost(f, l);
                for (int k = 0; k < labelsPerView && l + k < labels; ++k)
                    *rows++ = cost;
            }
    });
    return optimiser;
}

void LogEnergy(const char* format, int64_t energy)
{
    LogHub::Log(QString::asprintf(format, static_cast<long long>(energy)), false);
}

} // namespace

void TextureMapper::LabelViews()
{
    OrbMesh* mesh = m_fusion.GetMesh();
    if (!mesh)
        return;
    const int views = static_cast<int>(m_vertexProjections.size());
    const LabellingCache cache(*this);
    auto optimiser = BuildOptimiser(*mesh, views, &TextureMapper::SmoothCostCallback, *this);
    if (!optimiser)
        return;
    LogEnergy("Before %lld", optimiser->TotalEnergy());
    const int64_t after = optimiser->Expand(Weights().cycles);
    LogEnergy("After %lld", after);
    for (size_t f = 0; f < mesh->Faces().size(); ++f)
        if (mesh->Faces()[f].tag >= 0)
            mesh->SetFaceTag(f, optimiser->Label(static_cast<int>(f)));
}

void TextureMapper::LabelStage(size_t stage)
{
    OrbMesh* mesh = m_fusion.GetMesh();
    if (!mesh)
        return;
    const int views = static_cast<int>(m_vertexProjections.size());
    const LabellingCache cache(*this);
    // The stages label one mesh alike: each takes the last one's tables,
    // over a hundred megabytes that were paged in and given back again at
    // every stage (giving them back alone took about 15 ms on this thread),
    // and they go only after the last stage.
    const std::shared_ptr<graphcut::AlphaExpansion> spent = std::move(m_spentOptimiser);
    std::shared_ptr<graphcut::AlphaExpansion> optimiser =
        BuildOptimiser(*mesh, kCandidates * views, &TextureMapper::SmoothCostCallback, *this, spent.get(), kCandidates);
    if (!optimiser)
        return;
    // A face without a view costs nothing under any label, and so do its
    // pairs: the moves need not look at it.
    std::vector<uint8_t> inert(mesh->Faces().size(), 0);
    for (size_t f = 0; f < mesh->Faces().size(); ++f) {
        const int32_t tag = mesh->Faces()[f].tag;
        inert[f] = tag < 0 ? 1 : 0;
        if (tag >= 0 && tag < views)
            optimiser->SetLabel(static_cast<int>(f), kCandidates * tag + kUnshiftedCandidate);
    }
    optimiser->SetInertSites(std::move(inert));
    optimiser->SetKeyedSmoothCost(&TextureMapper::KeyedSmoothCostCallback,
                                  [this](int faceA, int faceB) { return TableKeyOf(faceA, faceB); });
    LogEnergy("Before total Energy %lld", optimiser->TotalEnergy());
    LogEnergy("Before Smooth Energy %lld", optimiser->SmoothEnergy());
    optimiser->Expand(Weights().cycles);
    LogEnergy("After total Energy %lld", optimiser->TotalEnergy());
    LogEnergy("After Smooth Energy %lld", optimiser->SmoothEnergy());
    if (stage >= m_stageLabels.size())
        m_stageLabels.resize(stage + 1);
    std::vector<int32_t>& labels = m_stageLabels[stage];
    labels.resize(mesh->Faces().size(), 0);
    for (size_t f = 0; f < mesh->Faces().size(); ++f) {
        if (mesh->Faces()[f].tag < 0)
            continue;
        const int label = optimiser->Label(static_cast<int>(f));
        mesh->SetFaceTag(f, label / kCandidates);
        labels[f] = label;
    }
    if (stage + 1 < m_stageLabels.size())
        m_spentOptimiser = std::move(optimiser);
}
