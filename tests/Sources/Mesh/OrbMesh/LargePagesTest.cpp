// A large block is advised for 2 MB pages over its whole large pages, and
// small blocks are left as they are: the flag is read back from the
// kernel's own map of the process.
#include "Sources/Mesh/OrbMesh/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

} // namespace

TEST(LargePages, ALargeBlockIsAdvisedOverItsWholePagesAndASmallOneIsNot)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no large pages to ask for";
    constexpr size_t kLarge = size_t(24) << 20, kSmall = size_t(1) << 20;
    const std::unique_ptr<uint8_t[]> large(new uint8_t[kLarge]);
    const std::unique_ptr<uint8_t[]> small(new uint8_t[kSmall]);
    ASSERT_FALSE(FlagsAt(large.get() + kLarge / 2).empty()) << "no mapping found in /proc/self/smaps";
    EXPECT_FALSE(AdvisedForLargePages(large.get() + kLarge / 2));

    vmesh::AdviseLargePages(large.get(), kLarge);
    vmesh::AdviseLargePages(small.get(), kSmall);
    // Its first and last whole large pages and its middle; the small block
    // keeps what it had (the heap's pages are not advised on their own).
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    const uintptr_t start = reinterpret_cast<uintptr_t>(large.get());
    const uintptr_t firstPage = (start + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t lastPageEnd = (start + kLarge) & ~(kLargePage - 1);
    EXPECT_TRUE(AdvisedForLargePages(reinterpret_cast<const void*>(firstPage)));
    EXPECT_TRUE(AdvisedForLargePages(large.get() + kLarge / 2));
    EXPECT_TRUE(AdvisedForLargePages(reinterpret_cast<const void*>(lastPageEnd - 1)));
    EXPECT_FALSE(AdvisedForLargePages(small.get() + kSmall / 2));

    // Null and empty blocks are left alone.
    vmesh::AdviseLargePages(nullptr, kLarge);
    vmesh::AdviseLargePages(large.get(), 0);
}
