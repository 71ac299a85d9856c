#include "Sources/Utils/vres/IResourcePack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

std::vector<char> Bytes(std::initializer_list<int> values)
{
    std::vector<char> bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

void Append(std::vector<char>& bytes, const std::vector<char>& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

std::vector<char> U64(uint64_t value)
{
    std::vector<char> bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// A string record written out by hand: Base64 text of at most 13 bytes is
// one LZO literal run (17 + length, the bytes) and the end marker 11 00 00.
std::vector<char> ShortRecord(const std::string& base64)
{
    std::vector<char> block = {static_cast<char>(17 + base64.size())};
    block.insert(block.end(), base64.begin(), base64.end());
    Append(block, Bytes({0x11, 0x00, 0x00}));
    std::vector<char> record = U64(base64.size());
    Append(record, U64(block.size()));
    Append(record, U64(block.size()));
    Append(record, block);
    return record;
}

std::vector<char> Header(uint64_t count)
{
    std::vector<char> bytes = {'V', 'R', 'E', 'S'};
    Append(bytes, U64(count));
    return bytes;
}

} // namespace

TEST(ResourcePackTest, EmptyPackIsMagicAndZeroCount)
{
    auto pack = vres::CreateResourcePack();
    EXPECT_EQ(pack->ToBytes(), Header(0));
    auto other = vres::CreateResourcePack();
    other->SetValue("x", "y");
    ASSERT_TRUE(other->FromBytes(Header(0)));
    EXPECT_TRUE(other->Keys().empty());
}

TEST(ResourcePackTest, MatchesTheFormatWrittenByHand)
{
    std::vector<char> expected = Header(1);
    Append(expected, ShortRecord("YQ=="));     // "a"
    Append(expected, ShortRecord("Ymlu"));     // "bin"
    auto pack = vres::CreateResourcePack();
    pack->SetValue("a", "bin");
    EXPECT_EQ(pack->ToBytes(), expected);

    auto read = vres::CreateResourcePack();
    ASSERT_TRUE(read->FromBytes(expected));
    EXPECT_EQ(read->GetValue("a"), "bin");
}

TEST(ResourcePackTest, PairsRoundTripInKeyOrder)
{
    std::mt19937 generator(5);
    std::string binary(100000, '\0');
    for (char& c : binary)
        c = static_cast<char>(generator() & 0xFF);
    auto pack = vres::CreateResourcePack();
    pack->SetValue("zeta", "last");
    pack->SetValue("Alpha", "upper first");
    pack->SetValue("", "");
    pack->SetValue("binary", binary);
    pack->SetValue("runs", std::string(200000, 'r'));
    pack->SetValue("zeta", "replaced");
    EXPECT_EQ(pack->Keys(), (std::vector<std::string>{"", "Alpha", "binary", "runs", "zeta"}));

    velmoratest::TempDir dir;
    const std::string path = dir.File("res.vres");
    ASSERT_TRUE(pack->SaveToFile(path));
    auto loaded = vres::CreateResourcePack();
    ASSERT_TRUE(loaded->LoadFromFile(path));
    EXPECT_EQ(loaded->Keys(), pack->Keys());
    EXPECT_EQ(loaded->GetValue("binary"), binary);
    EXPECT_EQ(loaded->GetValue("runs"), std::string(200000, 'r'));
    EXPECT_EQ(loaded->GetValue("zeta"), "replaced");
    EXPECT_EQ(loaded->GetValue(""), "");
    EXPECT_EQ(loaded->GetValue("absent"), "");
    EXPECT_EQ(loaded->ToBytes(), pack->ToBytes());
}

TEST(ResourcePackTest, WrongMagicLeavesThePackAsItWas)
{
    auto pack = vres::CreateResourcePack();
    pack->SetValue("k", "v");
    std::vector<char> wrong = Header(0);
    wrong[0] = 'X';
    EXPECT_FALSE(pack->FromBytes(wrong));
    EXPECT_FALSE(pack->FromBytes({}));
    EXPECT_FALSE(pack->FromBytes(Bytes({'V', 'R'})));
    EXPECT_EQ(pack->GetValue("k"), "v");

    velmoratest::TempDir dir;
    EXPECT_FALSE(pack->LoadFromFile(dir.File("missing.vres")));
    std::ofstream(dir.File("empty.vres"));
    EXPECT_FALSE(pack->LoadFromFile(dir.File("empty.vres")));
    EXPECT_EQ(pack->GetValue("k"), "v");
}

TEST(ResourcePackTest, CountBeyondThePairsKeepsWhatWasRead)
{
    std::vector<char> bytes = Header(3);
    Append(bytes, ShortRecord("YQ=="));
    Append(bytes, ShortRecord("Yg=="));
    auto pack = vres::CreateResourcePack();
    EXPECT_FALSE(pack->FromBytes(bytes));
    EXPECT_EQ(pack->Keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(pack->GetValue("a"), "b");

    std::vector<char> huge = Header(~uint64_t(0));
    Append(huge, ShortRecord("YQ=="));
    Append(huge, ShortRecord("Yg=="));
    EXPECT_FALSE(pack->FromBytes(huge));
    EXPECT_EQ(pack->GetValue("a"), "b");
}

TEST(ResourcePackTest, DamagedRecordsFailWithoutHugeAllocations)
{
    auto record = [](uint64_t length, uint64_t compressed, const std::vector<char>& block) {
        std::vector<char> bytes = Header(1);
        Append(bytes, U64(length));
        Append(bytes, U64(compressed));
        Append(bytes, U64(block.size()));
        Append(bytes, block);
        Append(bytes, ShortRecord("Yg=="));
        return bytes;
    };
    const std::vector<char> good = Bytes({0x15, 'Y', 'Q', '=', '=', 0x11, 0, 0});
    struct Case { const char* name; std::vector<char> bytes; };
    std::vector<char> hugeBlock = Header(1);
    Append(hugeBlock, U64(4));
    Append(hugeBlock, U64(8));
    Append(hugeBlock, U64(uint64_t(1) << 62));
    const std::vector<Case> cases = {
        {"Base64 length far beyond what the block can give", record(uint64_t(1) << 60, 8, good)},
        {"Base64 length one more than the block gives", record(5, 8, good)},
        {"Base64 length one less than the block gives", record(3, 8, good)},
        {"compressed length beyond the block", record(4, 9, good)},
        {"block length beyond the data", hugeBlock},
        {"garbage block", record(4, 8, Bytes({0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}))},
        {"block without its end marker", record(4, 5, Bytes({0x15, 'Y', 'Q', '=', '='}))},
        {"text that is not Base64", record(4, 8, Bytes({0x15, 'Y', '*', '=', '=', 0x11, 0, 0}))},
        {"length not a multiple of four", record(3, 7, Bytes({0x14, 'Y', 'Q', '=', 0x11, 0, 0}))},
    };
    for (const Case& c : cases) {
        auto pack = vres::CreateResourcePack();
        EXPECT_FALSE(pack->FromBytes(c.bytes)) << c.name;
        EXPECT_TRUE(pack->Keys().empty()) << c.name;
    }
}

TEST(ResourcePackTest, EveryTruncationFails)
{
    auto pack = vres::CreateResourcePack();
    pack->SetValue("key one", "value one");
    pack->SetValue("key two", std::string(500, 'v'));
    const std::vector<char> bytes = pack->ToBytes();
    ASSERT_FALSE(bytes.empty());
    for (size_t size = 0; size < bytes.size(); ++size) {
        auto read = vres::CreateResourcePack();
        EXPECT_FALSE(read->FromBytes(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))))
            << size;
    }
}

TEST(ResourcePackTest, SaveToAnUnwritablePathFails)
{
    velmoratest::TempDir dir;
    auto pack = vres::CreateResourcePack();
    EXPECT_FALSE(pack->SaveToFile(dir.File("no/such/folder/res.vres")));
}
