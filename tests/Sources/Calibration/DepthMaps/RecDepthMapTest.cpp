/*
 * Tests a map that gives image pixels a curve of correction samples, together with a fixed radial
 * polynomial that shifts depth images. Samples create cells at single pixels, FillHoles then
 * points the remaining pixels at their nearest cell, and Save and Load carry cells and pixel index
 * through a file. The search results are checked against an exhaustive search and the files
 * against the peer script. Two kinds of number must be kept apart: FindNearest returns a pixel
 * index, while CellIndex turns a pixel index into a cell number, or -1 for none.
 */
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"

#include "tests/Sources/Calibration/DepthMaps/DdmFilesPeer.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

using ddmtest::PeerRead;
using ddmtest::PeerWriteCells;

namespace {

// The same device for all maps here; no test depends on more than having one.
RecDeviceInfo Sensor()
{
    return RecDeviceInfo("RIG-D1", RecDeviceInfo::DeviceType::Intel);
}

// The greys of all four rows agree with (correction + 0.01) * 12750, cut to a whole number and
// held at 255. A correction of 0 gives 127.5 and so 127, while the corner gives about 558 and so
// 255.
TEST(RecDepthMap, RadialPolynomialAndItsGreyImage)
{
    struct Case
    {
        int column, row;
        float correction;
        int grey;
    } cases[] = {
        {320, 240, 0.0f, 127},
        {0, 240, -0.0014089f, 109},
        {320, 0, -0.0004467f, 121},
        {0, 0, 0.0337668f, 255},
    };
    // Filled with 1, a value none of the rows expects, so a pixel that was not drawn would show
    // up.
    std::vector<std::uint8_t> rgb(3 * 640 * 480, 1);
    RecDepthMap::RenderCorrection(640, 480, rgb.data());
    for (const Case& c : cases) {
        EXPECT_NEAR(RecDepthMap::GetCorrection(c.column, c.row, 1000.0f), c.correction, 1e-7);
        // The correction depends on the pixel alone: depths 0 and 5 give the same result.
        EXPECT_EQ(RecDepthMap::GetCorrection(c.column, c.row, 0.0f), RecDepthMap::GetCorrection(c.column, c.row, 5.0f));
        // Three bytes per pixel, row by row.
        const std::size_t at = 3 * (static_cast<std::size_t>(c.row) * 640 + c.column);
        EXPECT_EQ(rgb[at], c.grey) << c.column << ", " << c.row;
        EXPECT_EQ(rgb[at + 1], c.grey);
        EXPECT_EQ(rgb[at + 2], c.grey);
    }
}

TEST(RecDepthMap, SamplesMakeCellsPerPixelAndFindNearestSearchesTheGrid)
{
    velmoratest::LogLines& log = velmoratest::LogLines::Instance();
    log.Clear();
    RecDepthMap map(Sensor());
    map.Init(12, 10);
    // An empty map answers -1 without logging an error. The error is kept for maps that have cells
    // but no pixel pointing to them.
    EXPECT_EQ(map.FindNearest(3, 3), -1);
    EXPECT_FALSE(log.Contains(QStringLiteral("Algorithm error")));

    ASSERT_TRUE(map.AddSample(5, 7, 0.1f, 1.0f));
    // A second sample at the same pixel becomes another key of the existing cell and not a new
    // cell.
    ASSERT_TRUE(map.AddSample(5, 7, 0.2f, 2.0f));
    // Columns run from 0 to 11, so 12 is just outside and must be refused without leaving a cell.
    EXPECT_FALSE(map.AddSample(12, 0, 0.1f, 1.0f));
    ASSERT_EQ(map.CellCount(), 1);
    EXPECT_EQ(map.Cell(0).KeyCount(), 2);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 12; ++column)
            ASSERT_EQ(map.FindNearest(column, row), 7 * 12 + 5) << column << ", " << row;

    // Of two cells at equal distance the one of the lower column wins.
    ASSERT_TRUE(map.AddSample(7, 7, 0.1f, 1.0f));
    EXPECT_EQ(map.CellCount(), 2);
    // Both cells lie at squared distance 1 + 25 = 26 from (6, 2), so the tie rule decides. One
    // column further right it is 29 against 25 and the nearer cell wins plainly.
    EXPECT_EQ(map.FindNearest(6, 2), 7 * 12 + 5);
    EXPECT_EQ(map.FindNearest(7, 2), 7 * 12 + 7);
}

TEST(RecDepthMap, FillHolesGivesEveryPixelItsNearestCell)
{
    RecDepthMap line(Sensor());
    line.Init(3, 1);
    ASSERT_TRUE(line.AddSample(1, 0, 0.5f, 0.01f));
    line.FillHoles();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line.CellIndex(i), 0);

    RecDepthMap grid(Sensor());
    grid.Init(6, 4);
    ASSERT_TRUE(grid.AddSample(0, 0, 0.5f, 0.01f));
    ASSERT_TRUE(grid.AddSample(5, 3, 0.5f, 0.02f));
    grid.FillHoles();
    // Pixel (1, 1) is at squared distance 2 from the first cell and 20 from the second. For pixel
    // (4, 3) below it is 25 against 1.
    EXPECT_EQ(grid.CellIndex(1 * 6 + 1), 0);
    EXPECT_EQ(grid.CellIndex(3 * 6 + 4), 1);
    // Filling makes pixels share the existing cells; it adds none.
    EXPECT_EQ(grid.CellCount(), 2);
}

// The transform must pick the very pixel the exhaustive search picks, ties
// included: lattices put many pixels at equal distances from several cells.
TEST(RecDepthMap, FillHolesTakesTheCellTheExhaustiveSearchFinds)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::vector<std::pair<int, int>> cells;
    };
    // The two empty lists are filled below. The other cases are small enough to check by hand: in
    // the symmetric pair, all of column 4 is equally far from both cells. The single row and
    // column cover maps with nothing to search in one direction.
    std::vector<Case> cases = {
        {"lattice", 64, 48, {}},
        {"symmetric pair", 9, 9, {{2, 4}, {6, 4}}},
        {"diagonal ties", 7, 7, {{0, 0}, {6, 6}, {0, 6}, {6, 0}}},
        {"one column", 1, 13, {{0, 4}, {0, 9}}},
        {"one row", 17, 1, {{3, 0}, {11, 0}}},
        {"random", 41, 29, {}},
    };
    // Gives five rows of six cells, thirty in all.
    for (int row = 3; row < 48; row += 9)
        for (int column = 5; column < 64; column += 11)
            cases[0].cells.emplace_back(column, row);
    // A fixed seed gives the same cells on each run, so a failure can be repeated. The unsigned
    // arithmetic may wrap, which is well defined.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 23; ++n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so higher ones are used. The remainders
        // keep the cell inside the 41 by 29 map. A position drawn twice simply adds a key to its
        // cell.
        cases[5].cells.emplace_back(int((seed >> 8) % 41), int((seed >> 20) % 29));
    }
    for (const Case& c : cases) {
        RecDepthMap map(Sensor());
        map.Init(c.width, c.height);
        for (const auto& [column, row] : c.cells)
            ASSERT_TRUE(map.AddSample(column, row, 0.5f, 0.01f));
        // The expected cells must be collected before FillHoles runs. Afterwards the pixels have
        // cells of their own and the search would no longer face the sparse map.
        std::vector<std::int32_t> expected(static_cast<std::size_t>(c.width * c.height));
        for (int i = 0; i < c.width * c.height; ++i)
            expected[static_cast<std::size_t>(i)] = map.CellIndex(map.FindNearest(i % c.width, i / c.width));
        map.FillHoles();
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_EQ(map.CellIndex(i), expected[static_cast<std::size_t>(i)])
                << c.name << ": pixel (" << i % c.width << ", " << i / c.width << ")";
    }
}

TEST(RecDepthMap, CorrectionsMoveDepthByTheRangeOfThePolynomial)
{
    RecDepthMap map(Sensor());
    map.Init(640, 480);
    std::vector<std::uint16_t> image(640 * 480, 1000);
    // A pixel without a measurement; it must stay 0 whatever the correction.
    image[1] = 0;
    map.ApplyRadialCorrection(image.data(), 0, 10000);
    EXPECT_EQ(image[0], 1000) << "a map without cells corrects nothing";

    // One cell is enough to switch the correction on.
    ASSERT_TRUE(map.AddSample(0, 240, 0.5f, 0.01f));
    map.ApplyRadialCorrection(image.data(), 0, 10000);
    EXPECT_EQ(image[0], 1337); // (0.1 + 0.0337668) * 10000, truncated
    EXPECT_EQ(image[1], 0);
    // The polynomial is 0 at the centre, so the depth there does not change.
    EXPECT_EQ(image[240 * 640 + 320], 1000);

    std::vector<std::uint16_t> flat(640 * 480, 1000);
    map.ApplyCentreCorrection(flat.data(), 0, 10000); // the cell at (0, 240) is nearest the centre
    // The correction at (0, 240) is used for the whole image: (0.1 - 0.0014089) * 10000 is 985.9,
    // cut to 985. The centre pixel moves too, unlike under the radial correction.
    EXPECT_EQ(flat[0], 985);
    EXPECT_EQ(flat[240 * 640 + 320], 985);
    // Equal limits would mean dividing by a range of zero, so the image must come back unchanged.
    map.ApplyRadialCorrection(flat.data(), 500, 500); // no depth range
    EXPECT_EQ(flat[0], 985);
}

// Gives each file test its own folder object; the tests name their files by relative paths.
class RecDepthMapFile : public ::testing::Test
{
protected:
    velmoratest::ConfigFolder folder{""};
};

TEST_F(RecDepthMapFile, TheTwentyByteFileHasNoCells)
{
    ASSERT_TRUE(PeerWriteCells("RIG-D1.ddm", 2, 1, "[]", "[-1, -1]"));
    // Opened at the end, so the position is the file size: 12 bytes for width, height and cell
    // count, plus a 4-byte index for each of two pixels.
    std::ifstream in("RIG-D1.ddm", std::ios::binary | std::ios::ate);
    EXPECT_EQ(in.tellg(), 20);
    RecDepthMap map(Sensor());
    ASSERT_TRUE(map.Load("RIG-D1.ddm"));
    EXPECT_EQ(map.Width(), 2);
    EXPECT_EQ(map.Height(), 1);
    EXPECT_EQ(map.CellCount(), 0);
    EXPECT_EQ(map.CellIndex(0), -1);
    EXPECT_EQ(map.CellIndex(1), -1);
}

TEST_F(RecDepthMapFile, SavedMapsLoadAgainAndReadOutside)
{
    RecDepthMap map(Sensor());
    map.Init(3, 2);
    // The three positions are added out of order, 0.2, 0.1, 0.3, to show that a cell sorts its
    // keys. The arguments are column, row, position and value.
    ASSERT_TRUE(map.AddSample(0, 0, 0.2f, 0.01f));
    ASSERT_TRUE(map.AddSample(0, 0, 0.1f, 0.03f));
    ASSERT_TRUE(map.AddSample(0, 0, 0.3f, 0.02f));
    ASSERT_TRUE(map.AddSample(2, 1, 0.5f, -0.25f));
    // After this all six pixels have a cell, so the saved index holds no -1.
    map.FillHoles();
    ASSERT_TRUE(RecDepthMap::Save(map, "saved.ddm"));

    RecDepthMap loaded(Sensor());
    ASSERT_TRUE(loaded.Load("saved.ddm"));
    ASSERT_EQ(loaded.Width(), 3);
    ASSERT_EQ(loaded.Height(), 2);
    ASSERT_EQ(loaded.CellCount(), map.CellCount());
    for (int c = 0; c < map.CellCount(); ++c) {
        ASSERT_EQ(loaded.Cell(c).KeyCount(), map.Cell(c).KeyCount());
        for (int k = 0; k < map.Cell(c).KeyCount(); ++k) {
            const CurveKey& a = map.Cell(c).Keys()[k];
            const CurveKey& b = loaded.Cell(c).Keys()[k];
            // Values, tangents and positions are compared exactly, because a save and load must
            // not round them.
            EXPECT_EQ(a.value, b.value);
            EXPECT_EQ(a.tangent, b.tangent);
            EXPECT_EQ(a.position, b.position);
        }
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(loaded.CellIndex(i), map.CellIndex(i));

    std::string problem;
    const QJsonObject read = PeerRead("saved.ddm", &problem);
    ASSERT_FALSE(read.isEmpty()) << problem;
    EXPECT_EQ(read["layout"].toString(), QStringLiteral("cells"));
    EXPECT_EQ(read["width"].toInt(), 3);
    const QJsonArray cells = read["cells"].toArray();
    ASSERT_EQ(cells.size(), 2);
    const QJsonArray firstKeys = cells[0].toArray();
    ASSERT_EQ(firstKeys.size(), 3);
    const float positions[] = {0.1f, 0.2f, 0.3f}; // sorted by position
    const float values[] = {0.03f, 0.01f, 0.02f};
    for (int k = 0; k < 3; ++k) {
        // The peer lists a key as value, tangent, position, so the value is element 0 and the
        // position element 2.
        EXPECT_EQ(static_cast<float>(firstKeys[k].toArray()[0].toDouble()), values[k]);
        EXPECT_EQ(static_cast<float>(firstKeys[k].toArray()[2].toDouble()), positions[k]);
    }
    EXPECT_EQ(static_cast<float>(cells[1].toArray()[0].toArray()[0].toDouble()), -0.25f);
    const QJsonArray index = read["index"].toArray();
    ASSERT_EQ(index.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(index[i].toInt(), map.CellIndex(i));

    // Tangents as stored by another writer survive a load and a save.
    ASSERT_TRUE(PeerWriteCells("peer.ddm", 2, 1, "[[[0.5, 0.25, 0.1], [0.75, -0.125, 0.2]]]", "[0, 0]"));
    RecDepthMap peer(Sensor());
    // The tangents 0.25 and -0.125 must be kept as read. If loading worked them out anew from the
    // keys, the two files would differ.
    ASSERT_TRUE(peer.Load("peer.ddm"));
    ASSERT_TRUE(RecDepthMap::Save(peer, "again.ddm"));
    std::ifstream a("peer.ddm", std::ios::binary), b("again.ddm", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>()),
              std::string(std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>()));
}

TEST_F(RecDepthMapFile, InconsistentFilesAreRefusedAndTheMapKept)
{
    RecDepthMap map(Sensor());
    ASSERT_TRUE(PeerWriteCells("good.ddm", 2, 1, "[[[0.5, 0, 0.1]]]", "[0, -1]"));
    ASSERT_TRUE(map.Load("good.ddm"));
    std::ifstream in("good.ddm", std::ios::binary);
    // This file has 36 bytes: a 12-byte header, a 4-byte key count, one key of 12 bytes and two
    // 4-byte indices. The cuts and patches below rely on these offsets.
    const std::string valid((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // The cuts fall inside the header, at and inside the key count, inside the key, and at and
    // inside the pixel index.
    for (std::size_t length : {0, 6, 8, 11, 12, 15, 27, 28, 31, 35})
        cases.push_back({"truncated", valid.substr(0, length)});
    // Lets the peer write a file that is complete in length but contradicts itself, and returns
    // its bytes.
    auto written = [](int w, int h, const char* cells, const char* index) {
        EXPECT_TRUE(PeerWriteCells("case.ddm", w, h, cells, index));
        std::ifstream file("case.ddm", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // With a single cell the highest valid index is 0.
    cases.push_back({"index beyond the cells", written(2, 1, "[[[0.5, 0, 0.1]]]", "[1, -1]")});
    cases.push_back({"index below -1", written(2, 1, "[[[0.5, 0, 0.1]]]", "[-2, -1]")});
    cases.push_back({"index without cells", written(1, 1, "[]", "[0]")});
    std::string negative = valid;
    negative[3] = '\xff'; // width -255 << 24
    cases.push_back({"negative width", negative});
    std::string manyCells = valid;
    // Byte 11 is the top byte of the cell count, which becomes 0x7f000001, over two billion cells.
    // A loader that reserved memory for them before looking at the file size would ask for far too
    // much.
    manyCells[11] = '\x7f';
    cases.push_back({"cell count beyond the file", manyCells});
    // A depth-distortion map: its signature is read as the width 0x464D4444.
    cases.push_back({"DDMF map", std::string("DDMF\x02\0\0\0\x01\0\0\0", 12) + std::string(24, '\0')});

    for (const Case& c : cases) {
        std::ofstream("case.ddm", std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_FALSE(map.Load("case.ddm")) << c.what << " (" << c.bytes.size() << " bytes)";
        // The peer also knows the DDMF layout, and this case is a complete 2 by 1 map of that
        // kind, so it is left out of the check.
        if (c.bytes.compare(0, 4, "DDMF") != 0) { // the outside reader refuses it too
            EXPECT_TRUE(PeerRead("case.ddm").isEmpty()) << c.what;
        }
        // The map loaded from good.ddm must survive each refusal with its size, cell, index and
        // key value.
        ASSERT_EQ(map.Width(), 2) << c.what;
        ASSERT_EQ(map.CellCount(), 1);
        EXPECT_EQ(map.CellIndex(0), 0);
        EXPECT_EQ(map.Cell(0).Keys()[0].value, 0.5f);
    }
    EXPECT_FALSE(map.Load("missing.ddm"));
}

TEST_F(RecDepthMapFile, SidesBeyondAnySensorAreRefusedBeforeAnyWork)
{
    RecDepthMap map(Sensor());
    ASSERT_TRUE(PeerWriteCells("good.ddm", 2, 1, "[[[0.5, 0, 0.1]]]", "[0, -1]"));
    ASSERT_TRUE(map.Load("good.ddm"));
    // No rows, so no index bytes: one cell of no keys is all the file holds,
    // and a search would walk two billion columns.
    for (const std::int32_t side : {0x7fffffff, 16385}) {
        for (const bool wide : {true, false}) {
            // Width, height, one cell, and a key count of 0 for that cell. As the other side is 0,
            // these 16 bytes are a file of consistent length, and the refusal has to come from the
            // side itself.
            const std::int32_t header[] = {wide ? side : 0, wide ? 0 : side, 1, 0};
            std::ofstream("case.ddm", std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof(header));
            EXPECT_FALSE(map.Load("case.ddm")) << side << (wide ? " wide" : " high");
            EXPECT_EQ(map.Width(), 2);
            EXPECT_EQ(map.CellCount(), 1);
        }
    }
}

// A file may hold a cell that no pixel points to, and loading accepts it. The search then has a
// cell it can never reach, so it returns -1 and logs an error instead of passing for an empty map.
TEST_F(RecDepthMapFile, CellsThatNoPixelUsesAreAnAlgorithmError)
{
    velmoratest::LogLines& log = velmoratest::LogLines::Instance();
    ASSERT_TRUE(PeerWriteCells("orphan.ddm", 2, 2, "[[[0.5, 0, 0.1]]]", "[-1, -1, -1, -1]"));
    RecDepthMap map(Sensor());
    ASSERT_TRUE(map.Load("orphan.ddm"));
    // Cleared after loading, so the message checked below must come from the search.
    log.Clear();
    EXPECT_EQ(map.FindNearest(1, 1), -1);
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: RecDepthMap: Algorithm error")));
    // The folder does not exist, so the file cannot be created; Save reports this through its
    // result and the log.
    EXPECT_FALSE(RecDepthMap::Save(map, "no/such/folder/x.ddm"));
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Couldn't create no/such/folder/x.ddm file")));
}

} // namespace
