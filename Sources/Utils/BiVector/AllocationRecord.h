#pragma once

#include <cstdint>

// The bookkeeping of one block while the allocator tracks its blocks. Two
// guard words frame the fields so that a record overwritten by a stray write
// can be recognised; they are compared as 16-bit values.
struct AllocationRecord
{
    static constexpr std::uint16_t kFrontGuard = 1234;
    static constexpr std::uint16_t kBackGuard = 4321;

    std::uint16_t frontGuard = kFrontGuard;
    // The user block: the key of the tracking tree.
    void* address = nullptr;
    std::int32_t id = 0;
    std::int32_t size = 0;
    // The requester's text, not copied; may be null.
    const char* file = nullptr;
    std::int32_t line = 0;
    std::uint16_t backGuard = kBackGuard;

    bool IsValid() const { return frontGuard == kFrontGuard && backGuard == kBackGuard; }
};

// A node of the red-black tracking tree, ordered by block address. Every
// missing child is the one process-wide nil node.
struct AllocationNode
{
    static constexpr std::int32_t kBlack = 0;
    static constexpr std::int32_t kRed = 1;

    AllocationNode* left = nullptr;
    AllocationNode* right = nullptr;
    AllocationNode* parent = nullptr;
    std::int32_t colour = kBlack;
    AllocationRecord record;

    // The form of the nil node: every link null.
    constexpr AllocationNode() = default;
    // The form of a new leaf: both children the nil node, no parent.
    explicit constexpr AllocationNode(AllocationNode* nil) : left(nil), right(nil) {}

    static bool IsValid(const AllocationNode* node) { return node != nullptr && node->record.IsValid(); }

    // Constant-initialised, so it exists before any code of the process runs.
    static AllocationNode* Nil();
};
