/*
 * Checks a store that groups records by name, each record having a size, a stream and a list of
 * chunks. A test adds a record, appends chunks through the returned index and reads them back by
 * name, record and chunk number. The other cases pin what happens at the edges: absent names,
 * indices one past the end, a closed stream and sorting.
 */
#include "PackTestSupport.h"

#include <gtest/gtest.h>

using namespace vpack;

TEST(CompressedDataBank, RecordsAndNamesKeepTheirOrder)
{
    CompressedDataBank bank;
    EXPECT_EQ(bank.AddRecord("png", {10, 10}, vstreams::OpenStdMemoryStream()), 0u);
    // Record indices count separately for each name, so the first "jpg" is 0 although a "png" came
    // before it.
    EXPECT_EQ(bank.AddRecord("jpg", {10, 10}, vstreams::OpenStdMemoryStream()), 0u);
    EXPECT_EQ(bank.AddRecord("png", {20, 20}, vstreams::OpenStdMemoryStream()), 1u);
    EXPECT_EQ(bank.GetNames(), (std::vector<std::string>{"png", "jpg"}));
    EXPECT_EQ(bank.GetRecordCount("png"), 2u);
    EXPECT_EQ(bank.GetRecordCount("bmp"), 0u);
}

TEST(CompressedDataBank, ChunksReadBackAndOutOfRangeIsNeutral)
{
    CompressedDataBank bank;
    const uint64_t r = bank.AddRecord("jpg", {4, 3}, vstreams::OpenStdMemoryStream());
    ASSERT_TRUE(bank.AppendChunk("jpg", r, vpacktest::ChunkBytes(100, 1)));
    ASSERT_TRUE(bank.AppendChunk("jpg", r, vpacktest::ChunkBytes(7, 2)));
    std::vector<char> out;
    ASSERT_TRUE(bank.ReadChunk("jpg", r, 1, out));
    EXPECT_EQ(out, vpacktest::ChunkBytes(7, 2));
    // Reading backwards, and into a vector still holding 7 bytes, shows that each read finds its
    // own place and sets the size anew.
    ASSERT_TRUE(bank.ReadChunk("jpg", r, 0, out));
    EXPECT_EQ(out, vpacktest::ChunkBytes(100, 1));

    // The marker shows that a failed read leaves the caller's vector alone.
    out = {'x'};
    EXPECT_FALSE(bank.ReadChunk("jpg", r, 2, out));
    EXPECT_FALSE(bank.ReadChunk("jpg", 1, 0, out));
    EXPECT_FALSE(bank.ReadChunk("png", 0, 0, out));
    EXPECT_EQ(out, std::vector<char>{'x'});
    EXPECT_EQ(bank.GetRecordSize("jpg", 1).width, 0);
    EXPECT_EQ(bank.GetRecordSize("jpg", 1).height, 0);
    EXPECT_EQ(bank.GetChunkCount("jpg", 1), 0u);
    EXPECT_EQ(bank.GetChunkSize("jpg", 0, 2), 0u);
    EXPECT_FALSE(bank.AppendChunk("jpg", 1, {'a'}));
}

TEST(CompressedDataBank, ClosedStreamStillAddsAChunkEntry)
{
    CompressedDataBank bank;
    auto stream = vstreams::OpenStdMemoryStream();
    const uint64_t r = bank.AddRecord("jpg", {4, 3}, stream);
    // The bank works on this same stream object, so closing it here makes the append below fail.
    stream->Close();
    EXPECT_FALSE(bank.AppendChunk("jpg", r, {'a', 'b'}));
    // A false result does not mean that nothing changed: the chunk is counted, with size 0, and
    // takes up an index.
    EXPECT_EQ(bank.GetChunkCount("jpg", r), 1u);
    EXPECT_EQ(bank.GetChunkSize("jpg", r, 0), 0u);
}

TEST(CompressedDataBank, SortsByWidthThenArea)
{
    CompressedDataBank bank;
    const RecordSize sizes[] = {{100, 50}, {50, 100}, {100, 40}};
    for (int i = 0; i < 3; ++i) {
        const uint64_t r = bank.AddRecord("jpg", sizes[i], vstreams::OpenStdMemoryStream());
        bank.AppendChunk("jpg", r, vpacktest::ChunkBytes(10, i));
    }
    bank.SortRecords("jpg");
    bank.SortRecords("png"); // absent: nothing
    // Width 50 comes first although its area of 5000 exceeds the 4000 of 100 x 40; area decides
    // only between the two records of width 100.
    const RecordSize expected[] = {{50, 100}, {100, 40}, {100, 50}};
    // Each seed is the insertion index of the record now at that place.
    const int seeds[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bank.GetRecordSize("jpg", i).width, expected[i].width) << i;
        EXPECT_EQ(bank.GetRecordSize("jpg", i).height, expected[i].height) << i;
        std::vector<char> out;
        ASSERT_TRUE(bank.ReadChunk("jpg", i, 0, out));
        EXPECT_EQ(out, vpacktest::ChunkBytes(10, seeds[i])) << "chunks move with their record";
    }
}
