#include "Sources/Mesh/Remeshing/PatchesPool.h"

#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"
#include "Sources/Mesh/Remeshing/MeshPatchFuhrmannInputAdapter.h"

namespace fuhrmann_remeshing_property {

namespace {

bool PatchHoldsFace(const RoundMeshPatch& patch, int face)
{
    const auto& map = patch.FaceLocal();
    return face >= 0 && static_cast<std::size_t>(face) < map.size() && map[static_cast<std::size_t>(face)] >= 0;
}

} // namespace

PatchesPool::PatchesPool(std::size_t inputFaceCount, std::uint64_t capacity)
    : m_capacity(capacity), m_faceIndex(inputFaceCount)
{
}

std::shared_ptr<RoundMeshPatch> PatchesPool::Find(int f0, int f1, int f2)
{
    if (f0 < 0 || static_cast<std::size_t>(f0) >= m_faceIndex.size())
        return {};
    auto& list = m_faceIndex[static_cast<std::size_t>(f0)];
    for (std::size_t i = list.size(); i-- > 0;) {
        const std::shared_ptr<Entry> entry = list[i].lock();
        if (!entry) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (PatchHoldsFace(*entry->patch, f1) && PatchHoldsFace(*entry->patch, f2)) {
            entry->lastUse = ++m_useCounter;
            return entry->patch;
        }
    }
    return {};
}

void PatchesPool::Evict()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_useCounter - (*it)->lastUse >= m_capacity) {
            GiveSpare(std::move((*it)->patch));
            it = m_entries.erase(it);
            --m_entryCount;
        } else {
            ++it;
        }
    }
}

void PatchesPool::Add(std::shared_ptr<RoundMeshPatch> patch)
{
    if (!patch)
        return;
    if (m_entryCount >= m_capacity)
        Evict();
    auto entry = std::make_shared<Entry>();
    entry->patch = std::move(patch);
    entry->lastUse = ++m_useCounter;
    m_entries.push_back(entry);
    ++m_entryCount;
    for (std::uint64_t face : entry->patch->Faces())
        if (face < m_faceIndex.size()) {
            auto& list = m_faceIndex[face];
            // A face lies in a few patches of an iteration: one block for them, not three.
            if (list.capacity() == 0)
                list.reserve(4);
            list.push_back(entry);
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

bool PatchesPool::Holds(const RoundMeshPatch* patch) const
{
    for (const auto& entry : m_entries)
        if (entry->patch.get() == patch)
            return true;
    return false;
}

std::shared_ptr<RoundMeshPatch> CreateInputPatch(const MeshPatchFuhrmannInputAdapter* adapter, int f0, int f1, int f2,
                                                 std::shared_ptr<RoundMeshPatch> spare)
{
    auto patch = spare && spare->Mesh() == adapter ? std::move(spare) : std::make_shared<RoundMeshPatch>(adapter);
    if (!patch->BuildAroundFaces(static_cast<uint64_t>(f0), static_cast<uint64_t>(f1), static_cast<uint64_t>(f2)))
        patch->Clear();
    return patch;
}

} // namespace fuhrmann_remeshing_property
