// The labelling's large tables ask the kernel for 2 MB pages over their
// whole pages, and small blocks are left as they are: the flag is read
// back from the kernel's own map of the process.
#include "Sources/Mesh/GraphCut/LargePages.h"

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

    graphcut::AskForLargePages(large.get(), kLarge);
    graphcut::AskForLargePages(small.get(), kSmall);
    // Its first and last whole pages and its middle; the small block keeps
    // what it had (the heap's pages are not advised on their own).
    const uintptr_t firstPage = (reinterpret_cast<uintptr_t>(large.get()) + 4095) & ~uintptr_t(4095);
    EXPECT_TRUE(AdvisedForLargePages(reinterpret_cast<const void*>(firstPage)));
    EXPECT_TRUE(AdvisedForLargePages(large.get() + kLarge / 2));
    EXPECT_TRUE(AdvisedForLargePages(large.get() + kLarge - 4097));
    EXPECT_FALSE(AdvisedForLargePages(small.get() + kSmall / 2));

    // Null and empty blocks are left alone.
    graphcut::AskForLargePages(nullptr, kLarge);
    graphcut::AskForLargePages(large.get(), 0);
}
