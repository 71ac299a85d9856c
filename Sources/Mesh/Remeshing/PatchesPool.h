#pragma once
// Recently used parametrized patches of the input mesh, one pool per
// relaxation worker for one iteration. Patches are found through the list of
// their first face; a full pool drops every entry that has gone unused for as
// many uses as its capacity, and grows beyond the capacity when none has.
#include <cstdint>
#include <memory>
#include <vector>

class RoundMeshPatch;

namespace fuhrmann_remeshing_property {

class MeshPatchFuhrmannInputAdapter;

class PatchesPool {
public:
    PatchesPool(std::size_t inputFaceCount, std::uint64_t capacity);

    // The patch of the newest live entry listed for f0 that also holds f1 and
    // f2; empty when there is none. A hit counts as a use.
    std::shared_ptr<RoundMeshPatch> Find(int f0, int f1, int f2);
    void Add(std::shared_ptr<RoundMeshPatch> patch);

    // A patch the pool dropped and nobody else holds, recycled for a new
    // build over the same host (RoundMeshPatch::Recycle); empty when there is none.
    std::shared_ptr<RoundMeshPatch> TakeSpare();
    // Takes back a patch its caller gives up on, as a spare.
    void GiveSpare(std::shared_ptr<RoundMeshPatch> patch);
    // Every patch of the pool that nobody else holds, spares and entries
    // alike (at most twice the capacity), for the next iteration's pool of
    // the same range: a patch's maps span the whole input, and making them
    // anew for every patch of every iteration cost more than the patches'
    // own work on a small mesh. The pool is left without entries.
    std::vector<std::shared_ptr<RoundMeshPatch>> ReleasePatches();
    // Spares handed over from such a pool.
    void AddSpares(std::vector<std::shared_ptr<RoundMeshPatch>> spares);

    std::uint64_t EntryCount() const { return m_entryCount; }
    std::uint64_t UseCounter() const { return m_useCounter; }
    bool Holds(const RoundMeshPatch* patch) const;

private:
    // An entry lives in a slot; a slot freed by eviction is taken again by
    // a later entry with the next generation, so a face's reference to the
    // entry that was there before no longer matches and counts as gone.
    // (The pool belongs to one thread: no reference count is needed to
    // know that an entry went.)
    struct Slot {
        std::shared_ptr<RoundMeshPatch> patch;
        std::uint64_t lastUse = 0;
        std::uint32_t generation = 0;
    };
    struct Reference {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    void Evict();
    bool IsLive(Reference reference) const
    {
        const Slot& slot = m_slots[reference.slot];
        return slot.generation == reference.generation && slot.patch;
    }

    std::uint64_t m_useCounter = 0;
    std::uint64_t m_capacity;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    // The live entries' slots in insertion order.
    std::vector<std::uint32_t> m_order;
    // Each face's references, newest first, as a list through one array of
    // nodes: an iteration lists tens of thousands of faces, and a block of
    // their own for each cost an allocation at the first and a release at
    // the end. References of evicted entries expire in place and are
    // unlinked when a search meets them.
    struct Node {
        Reference reference;
        std::int32_t next;
    };
    std::vector<std::int32_t> m_faceHead; // per input face, -1 for none
    std::vector<Node> m_nodes;
    std::uint64_t m_entryCount = 0;
    // Dropped patches kept for their host-sized maps, at most as many as the capacity.
    std::vector<std::shared_ptr<RoundMeshPatch>> m_spares;
};

// A patch of the input mesh grown around the three faces; emptied when it
// cannot be built. A spare from the pool, when given, is built on instead of
// a new patch.
std::shared_ptr<RoundMeshPatch> CreateInputPatch(const MeshPatchFuhrmannInputAdapter* adapter, int f0, int f1, int f2,
                                                 std::shared_ptr<RoundMeshPatch> spare = {});

} // namespace fuhrmann_remeshing_property
