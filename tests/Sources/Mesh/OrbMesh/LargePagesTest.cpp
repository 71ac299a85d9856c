// A large block is advised for 2 MB pages over its whole large pages, and
// small blocks are left as they are: the flag is read back from the
// kernel's own map of the process. The blocks are mappings of their own:
// heap memory may lie where an earlier large block was advised and freed,
// and keeps that flag.
#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mman.h>

namespace {

// The VmFlags of the mapping holding the address, empty when none does.
std::string FlagsAt(const void* address)
{
    std::ifstream maps("/proc/self/smaps");
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

bool AdvisedForLargePages(const void* address)
{
    return (" " + FlagsAt(address) + " ").find(" hg ") != std::string::npos;
}

// Fresh anonymous memory, not advised for anything.
class Mapping
{
public:
    explicit Mapping(size_t bytes) : m_bytes(bytes)
    {
        void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_data = at == MAP_FAILED ? nullptr : static_cast<uint8_t*>(at);
    }
    ~Mapping()
    {
        if (m_data != nullptr)
            ::munmap(m_data, m_bytes);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    uint8_t* get() const { return m_data; }

private:
    uint8_t* m_data = nullptr;
    size_t m_bytes = 0;
};

} // namespace

TEST(LargePages, ALargeBlockIsAdvisedOverItsWholePagesAndASmallOneIsNot)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no large pages to ask for";
    constexpr size_t kLarge = size_t(24) << 20, kSmall = size_t(1) << 20;
    // Not on 2 MB bounds: the first and last large pages are partial.
    const Mapping largeRoom(kLarge + 4096), small(kSmall);
    ASSERT_NE(largeRoom.get(), nullptr);
    ASSERT_NE(small.get(), nullptr);
    uint8_t* const large = largeRoom.get() + 4096;
    ASSERT_FALSE(FlagsAt(large + kLarge / 2).empty()) << "no mapping found in /proc/self/smaps";
    EXPECT_FALSE(AdvisedForLargePages(large + kLarge / 2));

    vmesh::AdviseLargePages(large, kLarge);
    vmesh::AdviseLargePages(small.get(), kSmall);
    // Its first and last whole large pages and its middle; the small block
    // is not advised.
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t start = reinterpret_cast<uintptr_t>(large);
    const uintptr_t firstPage = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t lastPageEnd = (start + kLarge) & ~(kLargePage - 1);
    EXPECT_TRUE(AdvisedForLargePages(reinterpret_cast<const void*>(firstPage)));
    EXPECT_TRUE(AdvisedForLargePages(large + kLarge / 2));
    EXPECT_TRUE(AdvisedForLargePages(reinterpret_cast<const void*>(lastPageEnd - 1)));
    EXPECT_FALSE(AdvisedForLargePages(small.get() + kSmall / 2));

    // Null and empty blocks are left alone.
    vmesh::AdviseLargePages(nullptr, kLarge);
    vmesh::AdviseLargePages(large, 0);
}
