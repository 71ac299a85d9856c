/*
 * Checks the colour lookup tables at three levels: the bare GenerateLUT, the factory that keeps
 * tables as files, and the generator that reports to a delegate. A table has three bytes for each
 * of the 256 * 256 * 256 byte triples and is stored behind an 8-byte length. Progress calls serve
 * as the witness throughout: 256 of them mean a table was computed, none that it was read from its
 * file. The background tests also rely on generations running one after another, since two of them
 * share a file.
 */
#include "imageprocessing/lut/LUTFile.h"
#include "imageprocessing/lut/LUTGenerator.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>

using revidovuz::LUTGenerationParams;

namespace {

// The 8-byte length plus 3 * 256 * 256 * 256 = 50331648 bytes of table.
constexpr qint64 kFileBytes = 50331656;

// The primaries, transfer and matrix stay at 1, so tests differ only in range, curve mode and
// direction. Range 1 gives limited levels (black at 16, white at 235) and range 2 full ones.
LUTGenerationParams Params(const std::string& folder, int range, int curveMode = 0, bool decode = true)
{
    LUTGenerationParams params;
    params.primaries = 1;
    params.transfer = 1;
    params.matrix = 1;
    params.range = range;
    params.curveMode = curveMode;
    params.folder = folder;
    params.decode = decode;
    return params;
}

// The first component runs fastest: (255, 0, 0) starts at byte 765, (0, 1, 0) at byte 768. The
// pointer looks into the table's own storage, so the table must outlive it.
const uint8_t* Cell(const vexaprocess::LUTWrap& table, int b0, int b1, int b2)
{
    return table.data.data() + 3 * (size_t(b0) + 256 * size_t(b1) + 65536 * size_t(b2));
}

// Both callbacks take the lock because background generations may call them from another thread.
// The tests read the vectors without it, but only after a blocking call, WaitForAll or the
// generator's destructor has returned.
struct Recorder : revidovuz::ILUTGeneratorDelegate
{
    void OnLUTProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(fraction);
    }
    void OnLUTGenerated(std::shared_ptr<vexaprocess::LUTWrap> table) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        tables.push_back(std::move(table));
    }
    std::mutex mutex;
    std::vector<double> progress;
    std::vector<std::shared_ptr<vexaprocess::LUTWrap>> tables;
};

// The stated length and the number of bytes written are independent, so a file can contradict its
// own header. The function returns void because ASSERT_TRUE needs that; a failure there leaves
// only this helper.
void WriteRaw(const std::string& path, uint64_t length, qint64 bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(&length), 8);
    file.write(QByteArray(int(bytes), '\x07'));
}

} // namespace

// Byte 0 of a cell is red: pure red and pure blue through BT.709 limited
// range land on different, asymmetric Y'CbCr triples, and back.
TEST(LUTGenerator, CellsAreRedGreenBlueInMemoryOrder)
{
    // Here the index is R, G, B and the stored bytes are Y', Cb, Cr. For red, Y' = 16 + 219 *
    // 0.2126 = 62.6, stored as 63.
    const std::vector<uint8_t> toVideo = vexaprocess::GenerateLUT(Params("", 1, 0, false), true, {});
    ASSERT_EQ(toVideo.size(), vexaprocess::kLUTBytes);
    const auto cell = [](const std::vector<uint8_t>& table, int b0, int b1, int b2) {
        const uint8_t* at = table.data() + 3 * (size_t(b0) + 256 * size_t(b1) + 65536 * size_t(b2));
        return std::vector<int>{at[0], at[1], at[2]};
    };
    EXPECT_EQ(cell(toVideo, 255, 0, 0), (std::vector<int>{63, 102, 240})) << "pure red";
    EXPECT_EQ(cell(toVideo, 0, 0, 255), (std::vector<int>{32, 240, 118})) << "pure blue";
    EXPECT_EQ(cell(toVideo, 0, 0, 0), (std::vector<int>{16, 128, 128}));

    const std::vector<uint8_t> toDisplay = vexaprocess::GenerateLUT(Params("", 1), false, {});
    // The triple was rounded to whole bytes on the way out, so the way back may miss pure red by a
    // few steps.
    const std::vector<int> red = cell(toDisplay, 63, 102, 240);
    EXPECT_GE(red[0], 250);
    EXPECT_LE(red[1], 5);
    EXPECT_LE(red[2], 5);
}

TEST(LUTFactory, NamesFilesByDirectionAndSharesThemAcrossCurveModes)
{
    velmoratest::TempDir dir;
    // Neither level of this path exists yet; creating the factory has to make both.
    const std::string folder = dir.File("tables/nested");
    auto factory = vexaprocess::CreateLUTFactory(folder);
    ASSERT_TRUE(QDir(QString::fromStdString(folder)).exists());

    std::vector<double> progress;
    const vexaprocess::LUTHandle decode =
        factory->GetLUT(Params(folder, 2), [&progress](double f) { progress.push_back(f); });
    ASSERT_TRUE(decode.lut);
    EXPECT_FALSE(decode.forExport);
    EXPECT_EQ(decode.range, 2);
    EXPECT_EQ(decode.lut->data.size(), vexaprocess::kLUTBytes);
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder + "/2-1-1-1.lut")).size(), kFileBytes);
    ASSERT_EQ(progress.size(), 256u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 1.0);
    // Full range: Y 255 with neutral chroma is white, Y 0 black.
    EXPECT_EQ(Cell(*decode.lut, 255, 128, 128)[0], 255);
    EXPECT_EQ(Cell(*decode.lut, 0, 128, 128)[2], 0);

    // The parameters still say decode = true; calling GetExportLUT is what selects the other
    // direction and the export_ prefix.
    const vexaprocess::LUTHandle exported = factory->GetExportLUT(Params(folder, 2), nullptr);
    ASSERT_TRUE(exported.lut);
    EXPECT_TRUE(exported.forExport);
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder + "/export_2-1-1-1.lut")).size(), kFileBytes);
    // The export table is indexed by R, G, B, so white gives full luma and neutral chroma: 255,
    // 128, 128.
    const uint8_t* white = Cell(*exported.lut, 255, 255, 255);
    EXPECT_EQ((std::array<uint8_t, 3>{{white[0], white[1], white[2]}}), (std::array<uint8_t, 3>{{255, 128, 128}}));

    // Another curve mode reads the same file: no progress, the same bytes.
    progress.clear();
    const vexaprocess::LUTHandle again =
        factory->GetLUT(Params(folder, 2, 1), [&progress](double f) { progress.push_back(f); });
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(again.curveMode, 1);
    EXPECT_TRUE(again.lut->data == decode.lut->data);
}

TEST(LUTFactory, RegeneratesShortAndMislabelledFiles)
{
    velmoratest::TempDir dir;
    auto factory = vexaprocess::CreateLUTFactory(dir.Path());
    const std::string path = dir.File("export_1-1-1-1.lut");
    struct Case
    {
        uint64_t length;
        qint64 bytes;
    } cases[] = {
        {vexaprocess::kLUTBytes, 10},   // the length field and 10 bytes
        {1000, 1000},                   // a whole file of the wrong length
        {vexaprocess::kLUTBytes + 3, qint64(vexaprocess::kLUTBytes) + 3},
    };
    // The three files fail in different ways: the first is shorter than its header says, while the
    // other two agree with their header but hold too little or 3 bytes too much. Each round
    // overwrites the table regenerated by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        WriteRaw(path, c.length, c.bytes);
        int calls = 0;
        const auto handle = factory->GetExportLUT(Params(dir.Path(), 1), [&calls](double) { ++calls; });
        // The full run of progress calls proves that the planted file was not accepted.
        EXPECT_EQ(calls, 256);
        ASSERT_EQ(handle.lut->data.size(), vexaprocess::kLUTBytes);
        EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), kFileBytes);
        // Limited range BT.709: black and white.
        EXPECT_EQ(Cell(*handle.lut, 0, 0, 0)[0], 16);
        EXPECT_EQ(Cell(*handle.lut, 255, 255, 255)[0], 235);
        EXPECT_EQ(Cell(*handle.lut, 255, 255, 255)[1], 128);
    }
    // No temporary file is left beside the table.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files), QStringList{"export_1-1-1-1.lut"});
}

TEST(LUTGenerator, EmptyFolderStillTellsTheDelegate)
{
    Recorder recorder;
    revidovuz::LUTGenerator generator(&recorder);
    // Failure is reported twice over: a null return value and one null table to the delegate, with
    // no progress before it.
    EXPECT_FALSE(generator.Generate(Params(std::string(), 2)));
    ASSERT_EQ(recorder.tables.size(), 1u);
    EXPECT_FALSE(recorder.tables[0]);
    EXPECT_TRUE(recorder.progress.empty());
}

TEST(LUTGenerator, BackgroundGenerationsRunOneAtATimeAndWaitForAllSeesThemEnd)
{
    velmoratest::TempDir dir;
    Recorder recorder;
    {
        // The inner scope ends the generator while the recorder it points to is still alive.
        revidovuz::LUTGenerator generator(&recorder);
        generator.GenerateInBackground(Params(dir.Path(), 1, 0, false));
        generator.GenerateInBackground(Params(dir.Path(), 1, 1, false)); // the same file
        generator.WaitForAll();
        ASSERT_EQ(recorder.tables.size(), 2u);
        // Serialised: the second read what the first wrote.
        EXPECT_EQ(recorder.progress.size(), 256u);
        ASSERT_TRUE(recorder.tables[0] && recorder.tables[1]);
        EXPECT_TRUE(recorder.tables[0]->data == recorder.tables[1]->data);

        const auto blocking = generator.Generate(Params(dir.Path(), 1, 0, false));
        ASSERT_TRUE(blocking);
        EXPECT_EQ(Cell(*blocking, 0, 0, 0)[1], 128);
        generator.GenerateInBackground(Params(dir.Path(), 1, 0, false));
        // The destructor waits for this one.
    }
    // Two background tables, one from the blocking call and one finished during destruction:
    // Generate reports to the delegate as well as returning its table.
    EXPECT_EQ(recorder.tables.size(), 4u);
}
