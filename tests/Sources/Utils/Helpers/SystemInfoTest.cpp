/*
 * Checks the memory report twice, once on the running machine and once on fixed meminfo text, then
 * the operating system name and version. Live figures differ between machines, so that test checks
 * only types, bounds and the shape of the JSON; exact arithmetic and refused input are left to the
 * text form.
 */
#include "Sources/Utils/Helpers/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(SystemInfoTest, MemoryOfThisMachine)
{
    const nlohmann::json info = SystemMemoryInfo();
    ASSERT_TRUE(info.is_object()) << info.dump();
    const uint64_t total = info.at("totalPhysicalMemory").get<uint64_t>();
    const uint64_t available = info.at("freePhysicalMemory").get<uint64_t>();
    const uint64_t used = info.at("usedPhysicalMemory").get<uint64_t>();
    EXPECT_TRUE(info.at("totalPhysicalMemory").is_number_unsigned());
    // The shift makes 64 MiB, a floor that would expose a total given in kB or MB on an ordinary
    // machine.
    EXPECT_GT(total, 64ull << 20);
    EXPECT_LE(available, total);
    EXPECT_LE(used, total);
    EXPECT_EQ(info.at("unit"), "byte");
    // Three amounts and the unit, with no further keys.
    EXPECT_EQ(info.size(), 4u);
}

TEST(SystemInfoTest, MemoryFromMeminfoText)
{
    const std::string text = "MemTotal:       16000000 kB\n"
                             "MemFree:         1000000 kB\n"
                             "MemAvailable:    4000000 kB\n"
                             "Buffers:          200000 kB\n";
    const nlohmann::json info = SystemMemoryInfoFromMeminfo(text);
    ASSERT_TRUE(info.is_object());
    // Amounts in kB are multiplied by 1024. The free figure comes from MemAvailable, not from the
    // smaller MemFree line, and used is 1 - 4000000/16000000 = 75 % of the total.
    EXPECT_EQ(info["totalPhysicalMemory"].get<uint64_t>(), 16000000ull * 1024);
    EXPECT_EQ(info["freePhysicalMemory"].get<uint64_t>(), 4000000ull * 1024);
    // Load 75 %: 75 x total / 100.
    EXPECT_EQ(info["usedPhysicalMemory"].get<uint64_t>(), 12000000ull * 1024);

    // The percent is an integer first: 1 - 333/1000 = 66.7 % counts as 66 %.
    const nlohmann::json rounded = SystemMemoryInfoFromMeminfo("MemTotal: 1000 kB\nMemAvailable: 333 kB\n");
    // That makes 675840 bytes, where a plain total minus available would give 667 * 1024 = 683008.
    EXPECT_EQ(rounded["usedPhysicalMemory"].get<uint64_t>(), 66ull * 1000 * 1024 / 100);

    // Text without both usable numbers gives a JSON null instead of a partial object: no lines, no
    // MemAvailable, a total of 0 that cannot be divided by, a word in place of a number, and a
    // number too large for 64 bits.
    EXPECT_TRUE(SystemMemoryInfoFromMeminfo("").is_null());
    EXPECT_TRUE(SystemMemoryInfoFromMeminfo("MemTotal: 1000 kB\n").is_null());
    EXPECT_TRUE(SystemMemoryInfoFromMeminfo("MemTotal: 0 kB\nMemAvailable: 0 kB\n").is_null());
    EXPECT_TRUE(SystemMemoryInfoFromMeminfo("MemTotal: lots\nMemAvailable: 1 kB\n").is_null());
    EXPECT_TRUE(SystemMemoryInfoFromMeminfo("MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n").is_null());
}

TEST(SystemInfoTest, OsFacts)
{
    EXPECT_EQ(SystemInfo::OsName(), "linux");
    EXPECT_FALSE(SystemInfo::OsVersion().empty());
}

} // namespace
