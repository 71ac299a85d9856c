/*
 * Checks the binary block that describes chunks, subpacks, packs and records, together with the
 * validation of its contents. One minimal description and a byte layout written by hand stand for
 * the same data, so writing is compared with the layout and reading starts from it. The refusal
 * tests then change one thing at a time, either in the bytes or in the structure. Counts, digest
 * lengths and indices must agree across all four tables.
 */
#include "Sources/Utils/vpack/MetaInfoSerializer.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vpack;

namespace {

const char* const kDigest1000a = "yr5F3MmuW2a6hmAMymuLqA=="; // MD5 of 1000 x 'a', by Python

// One record of one 1000-byte chunk under "jpg", 640 x 480.
MetaInfo OneChunkInfo()
{
    // Each count must match the length of its table below. Indices and offsets not set here keep
    // their defaults, which the layout written by hand expects to be 0.
    MetaInfo m;
    m.chunkCount = m.subpackCount = m.packCount = m.recordCount = 1;
    ChunkInfo c;
    c.width = 640;
    c.height = 480;
    c.size = 1000;
    c.digest = kDigest1000a;
    // An MD5 digest has 16 bytes, which base64 turns into 24 characters including the padding.
    c.digestLength = 24;
    c.name = "jpg";
    c.nameLength = 3;
    m.chunks = {c};
    SubpackInfo s;
    s.size = 1000;
    s.digest = kDigest1000a;
    s.digestLength = 24;
    s.chunkCount = 1;
    s.chunkIndices = {0};
    m.subpacks = {s};
    PackInfo p;
    p.size = 1000;
    p.digest = kDigest1000a;
    p.digestLength = 24;
    p.subpackCount = 1;
    p.chunkCount = 1;
    p.subpackIndices = {0};
    m.packs = {p};
    RecordInfo r;
    r.chunkCount = 1;
    r.width = 640;
    r.height = 480;
    r.subpackCount = 1;
    r.packCount = 1;
    r.chunkIndices = {0};
    r.subpackIndices = {0};
    r.packIndices = {0};
    m.records = {r};
    return m;
}

// The block laid out by hand, field by field.
std::vector<char> HandWrittenBlock()
{
    std::vector<char> out;
    // Text goes in without a terminator or length prefix; its length stands among the integers
    // before it.
    auto text = [&](const std::string& t) { out.insert(out.end(), t.begin(), t.end()); };
    // Writes 32-bit integers low byte first: 640 is 0x280 and becomes 80 02 00 00. The cast to
    // unsigned keeps the shift well defined for negative values.
    auto ints = [&](std::initializer_list<int32_t> values) {
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    text("orbqinfo");
    ints({1, 1, 1, 1, 0});
    ints({0, 0, 0, 0, 0, 640, 480, 0, 0, 1000, 24, 3, 0});
    text(kDigest1000a);
    text("jpg");
    ints({0, 0, 0, 0, 0, 1000, 24, 1, 0});
    text(kDigest1000a);
    ints({0});
    ints({0, 0, 0, 1000, 24, 1, 1, 0});
    text(kDigest1000a);
    ints({0});
    ints({0, 1, 640, 480, 1, 1, 0});
    ints({0, 0, 0});
    return out;
}

bool Read(const std::vector<char>& bytes, MetaInfo* out = nullptr)
{
    // The stream works on a vector that may be changed, so the caller's bytes are copied. The copy
    // lives until the function ends, longer than the reading needs.
    std::vector<char> copy = bytes;
    auto stream = vstreams::MakeVectorStream(&copy);
    auto serializer = CreateMetaInfoSerializer("orbqinfo", MetaInfo{});
    const bool ok = serializer->ReadFrom(stream);
    // The structure is handed out even after a failed read, so callers must look at the result
    // first.
    if (out)
        *out = *serializer->GetMetaInfo();
    return ok;
}

} // namespace

TEST(PackMetaInfo, OneChunkBlockIsTheHandWrittenLayout)
{
    const std::vector<char> expected = HandWrittenBlock();
    // Header 8 + 5 * 4 = 28, chunk 13 * 4 + 24 + 3 = 79, subpack 9 * 4 + 24 + 4 = 64, pack 8 * 4 +
    // 24 + 4 = 60, record 7 * 4 + 3 * 4 = 40; together 271.
    ASSERT_EQ(expected.size(), 271u);
    std::vector<char> written;
    ASSERT_TRUE(CreateMetaInfoSerializer("orbqinfo", OneChunkInfo())->WriteTo(vstreams::MakeVectorStream(&written)));
    EXPECT_EQ(written, expected);

    MetaInfo back;
    ASSERT_TRUE(Read(expected, &back));
    EXPECT_EQ(back.chunks[0].digest, kDigest1000a);
    EXPECT_EQ(back.chunks[0].name, "jpg");
    EXPECT_EQ(back.records[0].width, 640);
}

TEST(PackMetaInfo, RefusesBrokenBlocks)
{
    std::vector<char> block = HandWrittenBlock();

    std::vector<char> shortBlock(block.begin(), block.begin() + 119);
    // The stream is made here, not through the helper, because its position is examined after the
    // refusal.
    auto stream = vstreams::MakeVectorStream(&shortBlock);
    EXPECT_FALSE(CreateMetaInfoSerializer("orbqinfo", MetaInfo{})->ReadFrom(stream));
    EXPECT_EQ(stream->Position(), 0) << "a block under 120 bytes is refused before reading";

    std::vector<char> wrongMagic = block;
    wrongMagic[3] ^= 1;
    EXPECT_FALSE(Read(wrongMagic));

    // With 270 of 271 bytes, only the last index of the last record is incomplete, so the shortage
    // shows at the very end of reading.
    std::vector<char> truncated(block.begin(), block.end() - 1);
    EXPECT_FALSE(Read(truncated));

    // A chunk count of 2^31 - 2 is refused by the bytes left, not allocated.
    std::vector<char> hugeCount = block;
    const int32_t huge = 2147483646;
    // Offset 8 is the first integer after the eight characters of the magic. The copy uses the
    // byte order of the machine, which matches the layout on little-endian hosts.
    std::memcpy(&hugeCount[8], &huge, 4);
    EXPECT_FALSE(Read(hugeCount));
}

TEST(PackMetaInfo, ValidationCatchesInconsistencies)
{
    EXPECT_TRUE(ValidateMetaInfo(OneChunkInfo()));
    struct Case
    {
        const char* what;
        void (*breakIt)(MetaInfo&);
    };
    // Each case breaks one rule and keeps the others where it can: the zero width is set in chunk
    // and record alike, so the two still agree. An offset of 1 is enough to push a 1000-byte chunk
    // past its 1000-byte subpack.
    const Case cases[] = {
        {"chunk of size 0", [](MetaInfo& m) { m.chunks[0].size = 0; }},
        {"image width 0", [](MetaInfo& m) { m.chunks[0].width = m.records[0].width = 0; }},
        {"reserved set", [](MetaInfo& m) { m.packs[0].reserved = 1; }},
        {"digest length differs", [](MetaInfo& m) { m.chunks[0].digestLength = 23; }},
        {"chunk past its subpack", [](MetaInfo& m) { m.chunks[0].offsetInSubpack = 1; }},
        {"record index out of range", [](MetaInfo& m) { m.subpacks[0].recordIndex = 1; }},
        {"table shorter than count", [](MetaInfo& m) { m.recordCount = 2; }},
        {"width differs from record", [](MetaInfo& m) { m.chunks[0].width = 641; }},
        {"count 2^31 - 1", [](MetaInfo& m) { m.chunks[0].size = 2147483647; }},
    };
    for (const Case& c : cases) {
        MetaInfo m = OneChunkInfo();
        c.breakIt(m);
        EXPECT_FALSE(ValidateMetaInfo(m)) << c.what;
        std::vector<char> written;
        EXPECT_FALSE(CreateMetaInfoSerializer("orbqinfo", m)->WriteTo(vstreams::MakeVectorStream(&written))) << c.what;
        // Validation comes before output: a refused structure leaves not even the magic in the
        // stream.
        EXPECT_TRUE(written.empty()) << c.what;
    }
}
