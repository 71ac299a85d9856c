// The input-vertex copies removed on the pool, leaving the mesh the one by
// one removal in index order leaves.
//
// Removing a copy reads and writes only its neighbourhood: the copy, the
// vertices it has edges to, and the faces and edges among them. A copy whose
// neighbourhood meets that of no lower copy still waiting sees, whenever it
// is taken, what it would see at its turn: every lower copy changes only
// what lies in the neighbourhoods of the lower copies waiting (its own grows
// only into theirs as they go), and no higher copy goes before a lower one
// whose neighbourhood it meets. So each round takes the lowest copies left,
// each claims its neighbourhood's vertices for the lowest claimant, and those
// holding every claim are removed at once, their neighbourhoods being apart;
// the rest wait for a later round. The lowest copy always holds its claims,
// so every round removes at least one.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace fuhrmann_remeshing_property {

namespace {

// Below this many copies a round costs more than it saves.
constexpr int kFewestInRounds = 2048;
// The copies a round looks at: the first round this many, each later one
// twice the one before up to the most, so that a mesh whose copies must go
// one after the other (each neighbourhood meeting the next) finds out
// cheaply. The copies a round leaves come first in the next.
constexpr std::size_t kFirstWindow = 1024;
constexpr std::size_t kMostWindow = 8192;
// A round that removes fewer than this hands the rest to the removal in
// order, which takes a copy in less time than a round takes to start.
constexpr std::size_t kFewestRemoved = 32;
constexpr std::size_t kGrain = 64;

// A claim: the round in the high half, counted down, so that a claim left
// from an earlier round is larger than any of this round's and loses to it;
// the claimant's place in the round in the low half.
std::uint64_t ClaimOf(std::uint32_t round, std::size_t place)
{
    return (static_cast<std::uint64_t>(UINT32_MAX - round) << 32) | static_cast<std::uint64_t>(place);
}

void ClaimFor(std::atomic<std::uint64_t>& slot, std::uint64_t claim)
{
    std::uint64_t held = slot.load(std::memory_order_relaxed);
    while (claim < held && !slot.compare_exchange_weak(held, claim, std::memory_order_relaxed))
        ;
}

// The new edges a filling needs: its sides that are no edge yet.
std::size_t NewEdgesOf(const RemeshingWorkingMesh& mesh, const std::vector<std::array<int, 3>>& newFaces)
{
    std::vector<std::pair<int, int>> sides;
    for (const auto& t : newFaces)
        for (std::size_t j = 0; j < 3; ++j) {
            const std::pair<int, int> side = std::minmax(t[j], t[(j + 1) % 3]);
            if (!mesh.HasLiveEdge(side.first, side.second)
                && std::find(sides.begin(), sides.end(), side) == sides.end())
                sides.push_back(side);
        }
    return sides.size();
}

enum class Turn : std::uint8_t { Waits, Done, Deferred };

} // namespace

void FuhrmannRemeshing::RemoveInputVerticesInRounds(float from, float to, std::vector<int>& left, int& next)
{
    vexathread::WorkerPool& pool = vexathread::MeshWorkers();
    const int offset = InputVertexOffset();
    const int count = static_cast<int>(inputMesh.Vertices.size());
    const std::size_t vertexCount = workingMesh.Vertices.size();
    left.clear();
    next = offset;
    if (count < kFewestInRounds || pool.ThreadsFor() <= 1 || workingMesh.VertexLinksTable.size() < vertexCount)
        return;
    const int end = static_cast<int>(std::min<std::size_t>(vertexCount, static_cast<std::size_t>(offset + count)));
    std::unique_ptr<std::atomic<std::uint64_t>[]> claims(new std::atomic<std::uint64_t>[vertexCount]);
    for (std::size_t v = 0; v < vertexCount; ++v)
        claims[v].store(UINT64_MAX, std::memory_order_relaxed);

    std::vector<int> window;
    window.reserve(kMostWindow);
    std::vector<Turn> turns(kMostWindow);
    // A removal that would need slots its fan does not free is committed at
    // its round's end on this thread; its lists wait here.
    std::vector<std::vector<int>> fans(kMostWindow);
    std::vector<std::vector<std::array<int, 3>>> fillings(kMostWindow);
    std::size_t windowSize = kFirstWindow;
    int passed = 0;
    const float span = to - from;
    for (std::uint32_t round = 1; !cancelled; ++round, windowSize = std::min(kMostWindow, 2 * windowSize)) {
        while (window.size() < windowSize && next < end) {
            // A copy already gone never comes back, and is passed over as the
            // removal in order passes over it.
            if (!workingMesh.Vertices[static_cast<std::size_t>(next)].deleted)
                window.push_back(next);
            ++next;
        }
        if (window.empty())
            break;
        const std::size_t size = window.size();
        pool.ParallelFor(size, kGrain, [&](std::size_t first, std::size_t last) {
            for (std::size_t place = first; place < last; ++place) {
                const std::size_t g = static_cast<std::size_t>(window[place]);
                const std::uint64_t claim = ClaimOf(round, place);
                ClaimFor(claims[g], claim);
                for (const auto& entry : workingMesh.VertexLinksTable[g].neighbours)
                    ClaimFor(claims[static_cast<std::size_t>(entry.first)], claim);
            }
        });
        pool.ParallelFor(size, kGrain, [&](std::size_t first, std::size_t last) {
            std::vector<int> ring;
            std::vector<int> fan;
            std::vector<std::array<int, 3>> newFaces;
            for (std::size_t place = first; place < last; ++place) {
                const int g = window[place];
                const std::uint64_t claim = ClaimOf(round, place);
                const auto& links = workingMesh.VertexLinksTable[static_cast<std::size_t>(g)];
                // The copy's own claim first: when a lower copy holds it, that
                // copy may be changing this one's edges.
                bool holds = claims[static_cast<std::size_t>(g)].load(std::memory_order_relaxed) == claim;
                for (auto it = links.neighbours.begin(); holds && it != links.neighbours.end(); ++it)
                    holds = claims[static_cast<std::size_t>(it->first)].load(std::memory_order_relaxed) == claim;
                if (!holds) {
                    turns[place] = Turn::Waits;
                    continue;
                }
                turns[place] = Turn::Done;
                workingMesh.OneRing(g, ring);
                if (ring.empty() || !WorkOutFilling(g, ring, fan, newFaces))
                    continue;
                if (newFaces.size() > fan.size() || NewEdgesOf(workingMesh, newFaces) > links.neighbours.size()) {
                    turns[place] = Turn::Deferred;
                    fans[place] = fan;
                    fillings[place] = newFaces;
                    continue;
                }
                ReplaceVertexByFaces(g, fan, newFaces);
            }
        });
        std::size_t kept = 0;
        for (std::size_t place = 0; place < size; ++place) {
            if (turns[place] == Turn::Waits) {
                window[kept++] = window[place];
                continue;
            }
            if (turns[place] == Turn::Deferred)
                ReplaceVertexByFaces(window[place], fans[place], fillings[place]);
        }
        window.resize(kept);
        passed = next - offset - static_cast<int>(kept);
        stepProgress = from + span * static_cast<float>(passed) / static_cast<float>(count);
        if (size - kept < kFewestRemoved)
            break;
    }
    left = std::move(window);
}

} // namespace fuhrmann_remeshing_property
