#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using vpath::NameKind;

namespace {

struct NameCase {
    const char* name;
    NameKind kind;
    bool plain;
};

class PlainNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainNameTest, Judges)
{
    const auto& c = GetParam();
    EXPECT_EQ(vpath::IsPlainName(c.name, c.kind), c.plain) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Names, PlainNameTest, ::testing::Values(
    NameCase{"scan.ddm", NameKind::SingleName, true},
    NameCase{"Serial 0042", NameKind::SingleName, true},
    NameCase{"", NameKind::SingleName, false},
    NameCase{"..", NameKind::SingleName, false},
    NameCase{".", NameKind::SingleName, false},
    NameCase{"../x", NameKind::SingleName, false},
    NameCase{"a/b", NameKind::SingleName, false},
    NameCase{"a\\b", NameKind::SingleName, false},
    NameCase{"/etc/passwd", NameKind::SingleName, false},
    NameCase{"C:evil", NameKind::SingleName, false},
    NameCase{"a/b.jpg", NameKind::RelativePath, true},
    NameCase{"folder/", NameKind::RelativePath, true},
    NameCase{"a\\..\\..\\b", NameKind::RelativePath, false},
    NameCase{"a//b", NameKind::RelativePath, false},
    NameCase{"/a", NameKind::RelativePath, false},
    NameCase{"\\a", NameKind::RelativePath, false},
    NameCase{"a/./b", NameKind::RelativePath, false},
    NameCase{"a/../b", NameKind::RelativePath, false}));

TEST(ContainedPathTest, JoinsPlainNamesAndRefusesTheRest)
{
    velmoratest::TempDir dir;
    const std::string base = dir.Path();
    std::string path = "stale";
    ASSERT_TRUE(vpath::ContainedPath(base, "DDM_1.ddm", path));
    EXPECT_EQ(path, base + "/DDM_1.ddm");
    ASSERT_TRUE(vpath::ContainedPath(base + "/", "a\\b.jpg", path, NameKind::RelativePath));
    EXPECT_EQ(path, base + "/a/b.jpg");
    EXPECT_FALSE(vpath::ContainedPath(base, "../x", path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(vpath::ContainedPath("", "x", path));
}

TEST(ContainedPathTest, RefusesAPathThroughALinkThatLeavesTheFolder)
{
    velmoratest::TempDir inside;
    velmoratest::TempDir outside;
    const std::string base = inside.Path();
    std::filesystem::create_directory_symlink(outside.Path(), base + "/out");
    std::filesystem::create_directory(base + "/real");
    std::filesystem::create_directory_symlink(base + "/real", base + "/alias");

    std::string path;
    EXPECT_FALSE(vpath::ContainedPath(base, "out/file", path, NameKind::RelativePath));
    EXPECT_FALSE(vpath::ContainedPath(base, "out", path));
    EXPECT_TRUE(vpath::ContainedPath(base, "alias/file", path, NameKind::RelativePath));
}

TEST(ContainedPathTest, ADanglingLinkIsJudgedByTheFileAWriteWouldCreate)
{
    velmoratest::TempDir inside;
    velmoratest::TempDir outside;
    const std::string base = inside.Path();
    std::filesystem::create_symlink(outside.Path() + "/planted.jpg", base + "/leak.jpg");
    std::filesystem::create_symlink(base + "/later.jpg", base + "/kept.jpg");
    std::filesystem::create_symlink("hop2", base + "/hop1");
    std::filesystem::create_symlink(outside.Path() + "/far", base + "/hop2");
    std::filesystem::create_symlink("loop2", base + "/loop1");
    std::filesystem::create_symlink("loop1", base + "/loop2");

    std::string path;
    EXPECT_FALSE(vpath::ContainedPath(base, "leak.jpg", path));
    EXPECT_FALSE(vpath::ContainedPath(base, "hop1", path));
    EXPECT_FALSE(vpath::ContainedPath(base, "loop1", path));
    EXPECT_TRUE(vpath::ContainedPath(base, "kept.jpg", path));
    EXPECT_FALSE(std::filesystem::exists(outside.Path() + "/planted.jpg"));
}

} // namespace
