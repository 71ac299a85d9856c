#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/PatchStreams.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace vstreams;

namespace {

std::vector<char> Bytes(std::initializer_list<int> values)
{
    std::vector<char> bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

BytePatch Patch(int64_t offset, std::vector<char> bytes)
{
    BytePatch patch;
    patch.offset = offset;
    patch.bytes = std::move(bytes);
    return patch;
}

} // namespace

TEST(PatchOverlayTest, OnlyTheCoveredRangeChanges)
{
    struct Case {
        const char* name;
        std::vector<BytePatch> patches;
        int64_t position;
        std::vector<char> expected;
    };
    const std::vector<char> input(10, '.');
    const std::vector<Case> cases = {
        {"patch inside the transfer", {Patch(10, Bytes({'A', 'B', 'C', 'D'}))}, 8,
         Bytes({'.', '.', 'A', 'B', 'C', 'D', '.', '.', '.', '.'})},
        {"patch starting before the transfer", {Patch(0, Bytes({'A', 'B', 'C', 'D'}))}, 2,
         Bytes({'C', 'D', '.', '.', '.', '.', '.', '.', '.', '.'})},
        {"negative offset changes nothing", {Patch(-1, Bytes({'A', 'B'}))}, 0, input},
        {"empty patch changes nothing", {Patch(0, {})}, 0, input},
        {"later patch wins", {Patch(0, Bytes({'A', 'A'})), Patch(1, Bytes({'B'}))}, 0,
         Bytes({'A', 'B', '.', '.', '.', '.', '.', '.', '.', '.'})},
        {"patch wholly after", {Patch(30, Bytes({'A'}))}, 0, input},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer = input;
        ApplyPatches(c.patches, c.position, buffer.data(), static_cast<int64_t>(buffer.size()));
        EXPECT_EQ(buffer, c.expected) << c.name;
    }
}

TEST(ReadPatchStreamTest, ShowsTheSignatureInPlaceOfTheFirstBytes)
{
    std::vector<char> bytes = Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    auto stream = MakeReadPatchStream(MakeVectorStream(&bytes), {Patch(0, Bytes({0x50, 0x4B, 3, 4}))});
    ASSERT_TRUE(stream);
    std::vector<char> buffer(6);
    ASSERT_EQ(stream->Read(buffer.data(), 6), 6);
    EXPECT_EQ(buffer, Bytes({0x50, 0x4B, 3, 4, 0x55, 0x66}));
    ASSERT_EQ(stream->Seek(2), 2);
    char two[2];
    ASSERT_EQ(stream->Read(two, 2), 2);
    EXPECT_EQ(two[0], 3);
    EXPECT_EQ(two[1], 4);

    // Writing stores the caller's bytes; reading shows the patch again.
    stream->Seek(0);
    EXPECT_EQ(stream->Write("zz", 2), 2);
    EXPECT_EQ(bytes[0], 'z');
    stream->Seek(0);
    ASSERT_EQ(stream->Read(two, 2), 2);
    EXPECT_EQ(two[0], 0x50);
}

TEST(ReadPatchStreamTest, FileVariantKeepsThePath)
{
    velmoratest::TempDir dir;
    auto file = OpenFileStream(dir.File("a.bin"), OpenMode::Read | OpenMode::Write | OpenMode::Truncate);
    ASSERT_TRUE(file);
    auto stream = MakeReadPatchFileStream(file, {Patch(0, Bytes({1}))});
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Path(), dir.File("a.bin"));
}

TEST(WritePatchStreamTest, PatchesWhatIsStoredNotTheCallersBuffer)
{
    std::vector<char> bytes;
    auto stream = MakeWritePatchStream(MakeVectorStream(&bytes), {Patch(0, Bytes({0xAA, 0xBB, 0xCC, 0xDD}))});
    ASSERT_TRUE(stream);
    const std::vector<char> signature = Bytes({0x50, 0x4B, 3, 4});
    std::vector<char> caller = signature;
    ASSERT_EQ(stream->Write(caller.data(), 4), 4);
    EXPECT_EQ(caller, signature);
    ASSERT_EQ(stream->Write(caller.data(), 4), 4);
    EXPECT_EQ(bytes, Bytes({0xAA, 0xBB, 0xCC, 0xDD, 0x50, 0x4B, 3, 4}));
}

TEST(PatchStreamFactoriesTest, RefuseClosedOrEmptyInputs)
{
    std::vector<char> bytes(4);
    auto closed = MakeVectorStream(&bytes);
    closed->Close();
    const std::vector<BytePatch> patches = {Patch(0, Bytes({1}))};
    EXPECT_FALSE(MakeReadPatchStream(closed, patches));
    EXPECT_FALSE(MakeWritePatchStream(closed, patches));
    EXPECT_FALSE(MakeReadPatchStream(nullptr, patches));
    EXPECT_FALSE(MakeReadPatchFileStream(nullptr, patches));
    EXPECT_FALSE(MakeReadPatchZipFileStream(nullptr, patches));
    EXPECT_FALSE(MakeReadPatchStream(MakeVectorStream(&bytes), {}));
}

TEST(RandomPatchesTest, OnePatchPerOffsetOfTheGivenLength)
{
    const auto patches = MakeRandomPatches({5, 100, 7}, 16);
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ(patches[0].offset, 5);
    EXPECT_EQ(patches[1].offset, 100);
    EXPECT_EQ(patches[2].offset, 7);
    for (const auto& patch : patches)
        EXPECT_EQ(patch.bytes.size(), 16u);
    // Two 16-byte random patches are equal with negligible probability.
    EXPECT_NE(patches[0].bytes, patches[1].bytes);
    EXPECT_TRUE(MakeRandomPatches({1}, 0)[0].bytes.empty());
}
