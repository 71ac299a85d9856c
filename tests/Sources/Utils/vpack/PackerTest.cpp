/*
 * Checks how a bank of chunks becomes a numbered list of entries for each name: entry 0 is the
 * meta block, and the packs follow from 1. Helpers build a bank with recognisable bytes, run the
 * packer and read the meta block back, so tests can compare the described layout with the actual
 * bytes. Selection of the first subpack is tested on its own and then through the packer. The
 * remaining tests cover size limits, refused input, cancelling from both forms of run and digests
 * recomputed by a Python script.
 */
#include "PackTestSupport.h"

#include "Sources/Utils/vpack/FirstSubpack.h"
#include "Sources/Utils/vpack/MetaInfoSerializer.h"
#include "Sources/Utils/vpack/Packer.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/TempDir.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <numeric>

using namespace vpack;

namespace {

constexpr const char* kMagic = "orbqinfo";

// The packer stays alive beside the result because the entries are read from it after the run,
// even a failed one.
struct Packed
{
    std::shared_ptr<IPacker> packer;
    bool ok = false;
};

// Every name in the bank gets the same parameters. The default output is evaluated per call, so
// runs do not share a stream.
Packed PackBank(std::shared_ptr<ICompressedDataBank> bank, const PackParams& params,
                std::shared_ptr<vstreams::IStream> output = vstreams::OpenStdMemoryStream())
{
    Packed result;
    std::map<std::string, PackParams> all;
    for (const std::string& name : bank->GetNames())
        all[name] = params;
    result.packer = CreatePacker(kMagic, bank, all, output);
    result.ok = result.packer->Pack({});
    return result;
}

MetaInfo ReadMeta(IPacker& packer, const std::string& name)
{
    std::vector<char> block = packer.ReadEntry(name, 0);
    auto serializer = CreateMetaInfoSerializer(kMagic, MetaInfo{});
    // A failed read is reported without ending the test, and the caller then gets whatever the
    // serializer holds.
    EXPECT_TRUE(serializer->ReadFrom(vstreams::MakeVectorStream(&block)));
    return *serializer->GetMetaInfo();
}

std::vector<int32_t> Iota(int n)
{
    std::vector<int32_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

} // namespace

TEST(FirstSubpack, EvenlySpacedSelection)
{
    struct Case
    {
        int n, start, count;
        std::vector<int32_t> first, restHead;
    };
    // Pick i is (start + floor(i * n / count)) mod n. With n 10, start 5 and count 3 the steps are
    // 0, 3 and 6, giving 5, 8 and 11, which wraps to 1. The rest also runs on from the start and
    // wraps: 6, 7, 9, 0, 2, 3, 4. When count reaches n, all chunks come in natural order whatever
    // the start.
    const Case cases[] = {
        {36, 0, 8, {0, 4, 9, 13, 18, 22, 27, 31}, {1, 2, 3, 5, 6, 7, 8, 10}},
        {10, 5, 3, {5, 8, 1}, {6, 7, 9, 0, 2, 3, 4}},
        {5, 2, 5, {0, 1, 2, 3, 4}, {}},
        {5, 2, 9, {0, 1, 2, 3, 4}, {}},
        {10, -1, 3, {0, 3, 6}, {1, 2, 4, 5, 7}}, // no display order: from 0
        {10, 10, 3, {0, 3, 6}, {1, 2, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> first, rest;
        SplitFirstSubpack(Iota(c.n), c.start, c.count, first, rest);
        EXPECT_EQ(first, c.first) << c.n << "/" << c.count << "/" << c.start;
        ASSERT_GE(rest.size(), c.restHead.size());
        // Only the listed head of the rest is compared, as some cases shorten it; the sum of sizes
        // below covers the remainder.
        EXPECT_EQ(std::vector<int32_t>(rest.begin(), rest.begin() + c.restHead.size()), c.restHead);
        EXPECT_EQ(first.size() + rest.size(), static_cast<size_t>(c.n)) << "every chunk exactly once";
    }
}

TEST(Packer, OnePackPerRecordWithoutLimits)
{
    auto bank = vpacktest::MakeBank("jpg", {{300, 200, 100}, {50, 60}});
    Packed p = PackBank(bank, {});
    ASSERT_TRUE(p.ok);
    // Two records without limits give two packs, plus the meta block.
    ASSERT_EQ(p.packer->GetEntryCount("jpg"), 3u);
    EXPECT_EQ(p.packer->GetEntrySize("jpg", 1), 600u);
    EXPECT_EQ(p.packer->GetEntrySize("jpg", 2), 110u);
    // The packs hold the chunks back to back in order.
    std::vector<char> expected;
    // The bank helper numbers its seeds across records, so the first record has 0 to 2 and the
    // second 3 and 4.
    for (int seed = 0; seed < 3; ++seed) {
        auto bytes = vpacktest::ChunkBytes(std::vector<size_t>{300, 200, 100}[seed], seed);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(p.packer->ReadEntry("jpg", 1), expected);

    const MetaInfo meta = ReadMeta(*p.packer, "jpg");
    EXPECT_EQ(meta.packCount, 2);
    EXPECT_EQ(meta.subpackCount, 2);
    // Chunk indices run on across records, but offsets restart with each pack: chunk 4 is the
    // second of record 1 and follows its 50-byte neighbour.
    EXPECT_EQ(meta.chunks[4].offsetInPack, 50);
    EXPECT_EQ(meta.records[1].chunkIndices, (std::vector<int32_t>{3, 4}));

    EXPECT_FALSE(p.packer->Pack({})) << "the bank is gone after a run";
    EXPECT_EQ(p.packer->GetEntryCount("jpg"), 3u) << "the first run's entries stay";
    EXPECT_EQ(p.packer->GetEntryCount("png"), 0u);
    EXPECT_TRUE(p.packer->ReadEntry("jpg", 3).empty());
}

TEST(Packer, SubpackAndPackLimits)
{
    const size_t KiB = 1024;
    struct Case
    {
        const char* what;
        std::vector<size_t> chunks;
        PackParams params;
        std::vector<int32_t> subpackChunks;
        int packs;
    };
    // Limits are in MiB, and 0 means none. At 1 MiB, 400 + 400 KiB fit, a third 400 would make
    // 1200 and starts a new subpack, and the 2000 KiB chunk exceeds the limit alone yet still gets
    // its own. Pack limits are listed by record index, so {0, 1} leaves record 0 unlimited. A new
    // pack also starts a new subpack, which is why the pack limit alone gives subpacks of 1 and 2
    // chunks.
    const Case cases[] = {
        {"subpack limit", {400 * KiB, 400 * KiB, 400 * KiB, 2000 * KiB}, {1, {}, 0, 0}, {2, 1, 1}, 1},
        {"exactly at the limit stays", {512 * KiB, 512 * KiB, 1}, {1, {}, 0, 0}, {2, 1}, 1},
        {"pack limit", {600 * KiB, 600 * KiB, 300 * KiB}, {0, {1}, 0, 0}, {1, 2}, 2},
        {"pack limit on another record only", {600 * KiB, 600 * KiB}, {0, {0, 1}, 0, 0}, {2}, 1},
    };
    for (const Case& c : cases) {
        Packed p = PackBank(vpacktest::MakeBank("jpg", {c.chunks}), c.params);
        ASSERT_TRUE(p.ok) << c.what;
        const MetaInfo meta = ReadMeta(*p.packer, "jpg");
        std::vector<int32_t> counts;
        for (const SubpackInfo& s : meta.subpacks)
            counts.push_back(s.chunkCount);
        EXPECT_EQ(counts, c.subpackChunks) << c.what;
        EXPECT_EQ(meta.packCount, c.packs) << c.what;
        EXPECT_EQ(p.packer->GetEntryCount("jpg"), static_cast<uint64_t>(c.packs) + 1) << c.what;
    }
}

TEST(Packer, FirstSubpackIsWrittenFirst)
{
    std::vector<size_t> sizes(10, 10);
    // No size limits apply here; the last two values ask for a first subpack of 3 chunks, starting
    // from chunk 5.
    Packed p = PackBank(vpacktest::MakeBank("jpg", {sizes}), {0, {}, 5, 3});
    ASSERT_TRUE(p.ok);
    const MetaInfo meta = ReadMeta(*p.packer, "jpg");
    ASSERT_EQ(meta.subpackCount, 2);
    EXPECT_EQ(meta.subpacks[0].chunkIndices, (std::vector<int32_t>{5, 8, 1}));
    EXPECT_EQ(meta.subpacks[1].chunkIndices, (std::vector<int32_t>{6, 7, 9, 0, 2, 3, 4}));
    // Chunk 1 keeps its index in the table while its bytes move: it is third in the first subpack,
    // after two chunks of 10 bytes.
    EXPECT_EQ(meta.chunks[1].offsetInPack, 20);
    const std::vector<char> pack = p.packer->ReadEntry("jpg", 1);
    EXPECT_EQ(std::vector<char>(pack.begin() + 20, pack.begin() + 30), vpacktest::ChunkBytes(10, 1));
}

TEST(Packer, RefusedRuns)
{
    // A chunk of size 0 fails the name after it began: one entry, empty.
    auto bank = vpacktest::MakeBank("jpg", {{10, 0, 10}});
    Packed failed = PackBank(bank, {});
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.packer->GetEntryCount("jpg"), 1u);
    EXPECT_EQ(failed.packer->GetEntrySize("jpg", 0), 0u);
    EXPECT_TRUE(failed.packer->ReadEntry("jpg", 0).empty());

    // Limits of 2048 MiB would overflow their int32 bytes.
    EXPECT_FALSE(PackBank(vpacktest::MakeBank("jpg", {{10}}), {2048, {}, 0, 0}).ok);
    // 4096 MiB is 2^32 bytes, which cut to 32 bits would be 0, the value for no limit.
    EXPECT_FALSE(PackBank(vpacktest::MakeBank("jpg", {{10}}), {0, {4096}, 0, 0}).ok);
    // 2047 MiB is 2146435072 bytes, the largest whole number of MiB that an int32 can hold.
    EXPECT_TRUE(PackBank(vpacktest::MakeBank("jpg", {{10}}), {2047, {2047}, 0, 0}).ok);

    // An empty bank and a closed output.
    EXPECT_FALSE(PackBank(std::make_shared<CompressedDataBank>(), {}).ok);
    auto closed = vstreams::OpenStdMemoryStream();
    closed->Close();
    EXPECT_FALSE(PackBank(vpacktest::MakeBank("jpg", {{10}}), {}, closed).ok);
}

TEST(Packer, CancelStopsSynchronousAndAsynchronousRuns)
{
    std::vector<size_t> sizes(50, 1000);
    auto output = vstreams::OpenStdMemoryStream();
    auto packer = CreatePacker(kMagic, vpacktest::MakeBank("jpg", {sizes}), {}, output);
    // Cancelling before the run shows that the synchronous form honours a flag set earlier and
    // does not reset it.
    packer->Cancel();
    EXPECT_FALSE(packer->Pack({}));
    EXPECT_EQ(output->Size(), 0) << "no chunk is written after a cancel";

    // The asynchronous form clears the flag; a cancel asked while it runs
    // (here from its own progress, which must not wait for itself) fails it.
    IPacker* raw = packer.get();
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false, result = true;
    packer->StartPack(
        [raw](double fraction) {
            // Reports of 0 are passed over, so the cancel comes after some progress has been made.
            if (fraction > 0.0)
                raw->Cancel();
        },
        [&](bool ok) {
            std::lock_guard<std::mutex> lock(mutex);
            result = ok;
            done = true;
            // Notifying under the lock keeps the waiting test from leaving, and destroying these
            // locals, before the call has finished.
            cv.notify_all();
        });
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a run that completes before the wait begins; without it, that
    // notification would be lost.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; }));
    EXPECT_FALSE(result);
    // The callback needs this mutex, so it is not held across another packer call.
    lock.unlock();
    EXPECT_FALSE(packer->Pack({})) << "a cancel stays in force for the synchronous form";
}

TEST(Packer, DigestsMatchAnOutsideTool)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("content.pack");
    // Read access is needed as well as write, because entries are read back from the same stream
    // after packing.
    auto output = vstreams::OpenFileStream(path, vstreams::OpenMode::Read | vstreams::OpenMode::Write
                                                     | vstreams::OpenMode::Truncate);
    ASSERT_TRUE(output);
    auto bank = vpacktest::MakeBank("jpg", {{700 * 1024, 300 * 1024, 500 * 1024, 20}, {900 * 1024, 5, 6}});
    // Record 0 holds 1500 KiB and 20 bytes, over its pack limit of 1 MiB, and takes two packs.
    // Record 1 holds 900 KiB and 11 bytes and fits in one, which makes the three packs the script
    // reports.
    Packed p = PackBank(bank, {1, {1, 1}, 1, 2}, output);
    ASSERT_TRUE(p.ok);

    const uint64_t entries = p.packer->GetEntryCount("jpg");
    uint64_t packBytes = 0;
    // Starting at 1 leaves out the meta block, so the sum must equal the chunk bytes exactly, with
    // no padding.
    for (uint64_t i = 1; i < entries; ++i) {
        EXPECT_EQ(p.packer->ReadEntry("jpg", i).size(), p.packer->GetEntrySize("jpg", i));
        packBytes += p.packer->GetEntrySize("jpg", i);
    }
    EXPECT_EQ(packBytes, 700u * 1024 + 300 * 1024 + 500 * 1024 + 20 + 900 * 1024 + 5 + 6);
    // Closing writes out anything still buffered before another process opens the file.
    output->Close();

    QProcess python;
    python.start("/usr/bin/python3", {QString(VELMORA_VPACK_CHECKER), QString::fromStdString(path)});
    ASSERT_TRUE(python.waitForFinished(60000));
    // The streamed text is evaluated only if the check fails. That matters because reading the
    // output consumes it, and the next check needs it intact after a success.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardOutput().toStdString()
                                    << python.readAllStandardError().toStdString();
    EXPECT_TRUE(python.readAllStandardOutput().contains("checked 7 chunks, 4 subpacks, 3 packs"));
}
