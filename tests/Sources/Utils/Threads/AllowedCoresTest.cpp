/*
 * Checks how the usable core count is worked out from the affinity mask and the cgroup CPU quota.
 * The parsing cases feed figures straight to CoresOfCpuMax and CoresOfQuota, where 0 stands for no
 * limit. The hierarchy cases write a small cgroup tree into a temporary folder and pass its root
 * to ReadAllowedCores, so the machine's own cgroups play no part. The affinity mask stays the real
 * one, so those expected counts are derived from it at run time.
 */
#include "Sources/Utils/Threads/AllowedCores.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Falls back to 1 when the mask can't be read, as when the kernel's mask is larger than cpu_set_t.
int OwnAffinityCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

struct QuotaText {
    const char* text;
    int cores;
};

class CpuMaxText : public ::testing::TestWithParam<QuotaText>
{
};

TEST_P(CpuMaxText, GivesTheCoresOfItsQuotaRoundedUp)
{
    EXPECT_EQ(vexathread::CoresOfCpuMax(GetParam().text), GetParam().cores) << GetParam().text;
}

// Part of a core counts as a whole one: 150000 of 100000 is 1.5 and gives 2, and 1 of 100000 still
// gives 1, since 0 would mean no limit.
INSTANTIATE_TEST_SUITE_P(Quotas, CpuMaxText,
                         ::testing::Values(QuotaText{"max 100000\n", 0}, QuotaText{"150000 100000\n", 2},
                                           QuotaText{"100000 100000", 1}, QuotaText{"1 100000", 1},
                                           QuotaText{"800000 100000\n", 8}, QuotaText{"-1 100000", 0},
                                           QuotaText{"100000 0", 0}, QuotaText{"", 0}, QuotaText{"12x 100000", 0},
                                           QuotaText{"garbage", 0}));

TEST(CfsQuota, UnlimitedOrBrokenFiguresSetNoLimit)
{
    EXPECT_EQ(vexathread::CoresOfQuota(-1, 100000), 0);
    EXPECT_EQ(vexathread::CoresOfQuota(250000, 100000), 3);
    EXPECT_EQ(vexathread::CoresOfQuota(250000, -5), 0);
}

// A cgroup hierarchy written into a folder: files by path below the root.
struct FakeCgroup {
    const char* name;
    const char* selfCgroup;
    std::vector<std::pair<const char*, const char*>> files;
    int quotaCores; // 0: no limit, the affinity mask's count stands
};

class CgroupQuota : public ::testing::TestWithParam<FakeCgroup>
{
};

TEST_P(CgroupQuota, LowersTheAffinityCountToTheTightestQuota)
{
    const FakeCgroup& cgroup = GetParam();
    velmoratest::TempDir root;
    for (const auto& file : cgroup.files) {
        const std::string path = root.Path() + file.first;
        // Makes each parent folder in turn, as ofstream creates none: for /app/job/cpu.max first
        // app, then app/job. Where an earlier file already made the folder, mkdir just fails and
        // the loop goes on.
        for (size_t slash = root.Path().size() + 1; (slash = path.find('/', slash)) != std::string::npos; ++slash)
            mkdir(path.substr(0, slash).c_str(), 0700);
        std::ofstream(path) << file.second;
    }
    const int affinity = OwnAffinityCount();
    // A quota only ever lowers the count: 3 cores of quota on 2 allowed CPUs give 2.
    const int expected = cgroup.quotaCores > 0 ? std::min(affinity, cgroup.quotaCores) : affinity;
    EXPECT_EQ(vexathread::ReadAllowedCores(root.Path(), cgroup.selfCgroup), expected);
}

// In v2_leaf_tighter the parent allows 6 cores and the leaf 1.5, rounded up to 2, so 2 wins. In
// v1_other_controller_only the quota files exist, but the cgroup line names no cpu controller, so
// they must not count.
INSTANTIATE_TEST_SUITE_P(
    Hierarchies, CgroupQuota,
    ::testing::Values(
        FakeCgroup{"no_files", "0::/\n", {}, 0},
        FakeCgroup{"v2_unlimited", "0::/\n", {{"/cpu.max", "max 100000\n"}}, 0},
        FakeCgroup{"v2_at_the_root", "0::/\n", {{"/cpu.max", "50000 100000\n"}}, 1},
        FakeCgroup{"v2_parent_tighter", "0::/app/job\n",
                   {{"/app/cpu.max", "200000 100000\n"}, {"/app/job/cpu.max", "max 100000\n"}}, 2},
        FakeCgroup{"v2_leaf_tighter", "0::/app/job\n",
                   {{"/app/cpu.max", "600000 100000\n"}, {"/app/job/cpu.max", "150000 100000\n"}}, 2},
        FakeCgroup{"v2_broken_file", "0::/\n", {{"/cpu.max", "nonsense\n"}}, 0},
        FakeCgroup{"v1_own_mount", "4:memory:/x\n1:cpu:/x\n",
                   {{"/cpu/x/cpu.cfs_quota_us", "300000\n"}, {"/cpu/x/cpu.cfs_period_us", "100000\n"}}, 3},
        FakeCgroup{"v1_shared_mount", "2:cpu,cpuacct:/\n",
                   {{"/cpu,cpuacct/cpu.cfs_quota_us", "100000\n"}, {"/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
                   1},
        FakeCgroup{"v1_unlimited", "1:cpu:/\n",
                   {{"/cpu/cpu.cfs_quota_us", "-1\n"}, {"/cpu/cpu.cfs_period_us", "100000\n"}}, 0},
        FakeCgroup{"v1_quota_without_period", "1:cpu:/\n", {{"/cpu/cpu.cfs_quota_us", "100000\n"}}, 0},
        FakeCgroup{"v1_other_controller_only", "3:cpuacct:/\n",
                   {{"/cpuacct/cpu.cfs_quota_us", "100000\n"}, {"/cpuacct/cpu.cfs_period_us", "100000\n"}}, 0}),
    [](const ::testing::TestParamInfo<FakeCgroup>& info) { return std::string(info.param.name); });

TEST(AllowedCores, IsTheProcesssOwnCountAndStaysTheSame)
{
    const int cores = vexathread::AllowedCores();
    EXPECT_GE(cores, 1);
    // A real quota may hold the count below the mask, so only bounds can be checked.
    EXPECT_LE(cores, OwnAffinityCount());
    EXPECT_EQ(vexathread::AllowedCores(), cores);
}

} // namespace
