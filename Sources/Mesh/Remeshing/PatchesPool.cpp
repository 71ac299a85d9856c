/*
 * Stores patches in reusable slots and finds them by face through linked lists that share one node
 * array. Add puts a patch in a slot and a node at the head of the list of each of its faces; Find
 * walks the list of f0, unlinks expired nodes and stamps a hit with the use counter. Evict, called
 * by Add at capacity, compares those stamps with the counter and raises the slot's generation,
 * which expires its nodes without visiting them. Dropped patches can become spares, which
 * CreateInputPatch can build on again.
 */
#include "Sources/Mesh/Remeshing/PatchesPool.h"

#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "Sources/Mesh/Remeshing/MeshPatchFuhrmannInputAdapter.h"

#include <algorithm>

namespace fuhrmann_remeshing_property {

namespace {

bool PatchHoldsFace(const RoundMeshPatch& patch, int face)
{
    // A face that is negative, beyond the map or mapped to a negative local index counts as not
    // held, so Find may be asked about any f1 and f2.
    const auto& map = patch.FaceLocal();
    return face >= 0 && static_cast<std::size_t>(face) < map.size() && map[static_cast<std::size_t>(face)] >= 0;
}

} // namespace

PatchesPool::PatchesPool(std::size_t inputFaceCount, std::uint64_t capacity)
    : m_capacity(capacity), m_faceHead(inputFaceCount, -1)
{
}

std::shared_ptr<RoundMeshPatch> PatchesPool::Find(int f0, int f1, int f2)
{
    if (f0 < 0 || static_cast<std::size_t>(f0) >= m_faceHead.size())
        return {};
    // The pointer addresses the index that led here, either the list head or a node's next, so an
    // expired node is unlinked by one write without tracking its predecessor.
    for (std::int32_t* link = &m_faceHead[static_cast<std::size_t>(f0)]; *link >= 0;) {
        Node& node = m_nodes[static_cast<std::size_t>(*link)];
        if (!IsLive(node.reference)) {
            *link = node.next;
            continue;
        }
        Slot& slot = m_slots[node.reference.slot];
        // f0 needs no test, since Add lists a patch only under faces it contains.
        if (PatchHoldsFace(*slot.patch, f1) && PatchHoldsFace(*slot.patch, f2)) {
            slot.lastUse = ++m_useCounter;
            return slot.patch;
        }
        link = &node.next;
    }
    return {};
}

void PatchesPool::Evict()
{
    std::size_t kept = 0;
    for (const std::uint32_t index : m_order) {
        Slot& slot = m_slots[index];
        // With capacity 4 and the counter at 10, an entry last used at 6 goes and one used at 7
        // stays. Stamps come from the same counter, so the difference cannot wrap below zero.
        if (m_useCounter - slot.lastUse >= m_capacity) {
            // The move matters: GiveSpare keeps only a patch with a single owner, and a copy left
            // in the slot would be a second one.
            GiveSpare(std::move(slot.patch));
            slot.patch.reset();
            ++slot.generation;
            m_freeSlots.push_back(index);
            --m_entryCount;
        } else {
            // Survivors are packed towards the front in place, which keeps their insertion order.
            m_order[kept++] = index;
        }
    }
    m_order.resize(kept);
}

void PatchesPool::Add(std::shared_ptr<RoundMeshPatch> patch)
{
    if (!patch)
        return;
    if (m_entryCount >= m_capacity)
        Evict();
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    // The reference is taken after emplace_back, which may move the slots. A reused slot keeps its
    // raised generation, so nodes of its former entry stay expired.
    Slot& slot = m_slots[index];
    slot.patch = std::move(patch);
    slot.lastUse = ++m_useCounter;
    m_order.push_back(index);
    ++m_entryCount;
    const Reference reference{index, slot.generation};
    for (std::uint64_t face : slot.patch->Faces())
        if (face < m_faceHead.size()) {
            std::int32_t& head = m_faceHead[face];
            // The new node takes the old head as its next before the head changes: with head 3 and
            // 8 nodes stored, node 8 links to 3 and the head becomes 8.
            m_nodes.push_back(Node{reference, head});
            head = static_cast<std::int32_t>(m_nodes.size() - 1);
        }
}

std::shared_ptr<RoundMeshPatch> PatchesPool::TakeSpare()
{
    if (m_spares.empty())
        return {};
    std::shared_ptr<RoundMeshPatch> spare = std::move(m_spares.back());
    m_spares.pop_back();
    spare->Recycle();
    return spare;
}

void PatchesPool::GiveSpare(std::shared_ptr<RoundMeshPatch> patch)
{
    // A patch someone still reads is theirs; it goes when they let go.
    if (patch && patch.use_count() == 1 && m_spares.size() < m_capacity)
        m_spares.push_back(std::move(patch));
}

std::vector<std::shared_ptr<RoundMeshPatch>> PatchesPool::ReleasePatches()
{
    std::vector<std::shared_ptr<RoundMeshPatch>> patches = std::move(m_spares);
    m_spares.clear();
    // The capacity is clamped before doubling, so even a huge one cannot overflow; the limit is at
    // most 2097152.
    const std::size_t most = static_cast<std::size_t>(2 * std::min<std::uint64_t>(m_capacity, 1u << 20));
    for (const std::uint32_t index : m_order) {
        Slot& slot = m_slots[index];
        if (slot.patch.use_count() == 1 && patches.size() < most)
            patches.push_back(std::move(slot.patch));
        slot.patch.reset();
        ++slot.generation;
    }
    m_order.clear();
    m_freeSlots.clear();
    // Slots, heads and nodes have to be emptied together: heads index the nodes and nodes index
    // the slots, so one kept alone would point past the end.
    m_slots.clear();
    std::fill(m_faceHead.begin(), m_faceHead.end(), -1);
    m_nodes.clear();
    m_entryCount = 0;
    return patches;
}

void PatchesPool::AddSpares(std::vector<std::shared_ptr<RoundMeshPatch>> spares)
{
    // Single ownership is required here too, so a caller must move its vector in; patches still
    // shared with a copy of it are not taken.
    for (auto& spare : spares)
        if (spare && spare.use_count() == 1)
            m_spares.push_back(std::move(spare));
}

bool PatchesPool::Holds(const RoundMeshPatch* patch) const
{
    for (const std::uint32_t index : m_order)
        if (m_slots[index].patch.get() == patch)
            return true;
    return false;
}

std::shared_ptr<RoundMeshPatch> CreateInputPatch(const MeshPatchFuhrmannInputAdapter* adapter, int f0, int f1, int f2,
                                                 std::shared_ptr<RoundMeshPatch> spare)
{
    // A spare built over another adapter is not used, as its patch refers to that other mesh.
    auto patch = spare && spare->Mesh() == adapter ? std::move(spare) : std::make_shared<RoundMeshPatch>(adapter);
    // A failed build still returns a patch object, only a cleared one, so callers must look at its
    // contents rather than test for null.
    if (!patch->BuildAroundFaces(static_cast<uint64_t>(f0), static_cast<uint64_t>(f1), static_cast<uint64_t>(f2)))
        patch->Clear();
    return patch;
}

} // namespace fuhrmann_remeshing_property
