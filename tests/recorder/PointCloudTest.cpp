/*
 * Turns small hand-made depth, colour and point-image parts into point clouds and compares the
 * points with values worked out by hand. A cloud holds its points in a list and a grid that maps a
 * pixel to an index in that list, or to -1, so many checks look at both. Device corrections reach
 * the converter by way of the part's identifier, which is looked up in the configuration and in
 * the distortion store. Later tests leave conversion aside and cover copying, sparse-point
 * removal, and the stream and dump formats, where damaged input must be refused.
 */
#include "RecorderTestSupport.h"

#include "recorder/PointConversion.h"
#include "recorder/RecPointCloud.h"

#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Device/RecDeviceManager.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/MemoryBiStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace recordertest;

namespace {

// Colour and point image stay empty, so conversion works from the depth samples alone unless the
// test adds a part.
RecFrameSet DepthOnly(const std::string& id, int w, int h, const std::vector<std::uint16_t>& samples)
{
    RecFrameSet set;
    set.depth = DepthPart(id, w, h, samples);
    return set;
}

// Checks the grid against the point list in both directions. A filled cell must name a point
// carrying that cell's own column and row, so two cells can't share a point; with the filled cells
// equal in number to the points, no point can be left without a cell.
void ExpectGridConsistent(const RecPointCloud& cloud)
{
    int filled = 0;
    for (int row = 0; row < cloud.height; ++row)
        for (int column = 0; column < cloud.width; ++column) {
            const int index = cloud.GridIndexAt(column, row);
            if (index < 0)
                continue;
            ++filled;
            EXPECT_EQ(cloud.GetPoint(index).column, column);
            EXPECT_EQ(cloud.GetPoint(index).row, row);
        }
    EXPECT_EQ(filled, cloud.GetPointCount());
}

// The depth of the single point made from one raw sample under the current
// device configuration.
float ConvertedDepth(const std::string& id, std::uint16_t raw, bool curve, bool map)
{
    RecPointCloud cloud;
    // The 0 to 10 range leaves room for corrected depths above 1. A refused conversion or a
    // dropped point both give -1, which none of the expected values equals.
    if (!DepthFrameToPointCloud(cloud, DepthOnly(id, 1, 1, {raw}), 0.0f, 10.0f, curve, map) || cloud.GetPointCount() != 1)
        return -1.0f;
    return cloud.GetPoint(0).depth;
}

} // namespace

TEST(DepthFrameToPointCloud, EmptyDepthAndBoundsAndOrder)
{
    velmoratest::ConfigFolder config("");
    RecPointCloud cloud;
    // An empty depth part is refused and leaves no points behind.
    EXPECT_FALSE(DepthFrameToPointCloud(cloud, RecFrameSet(), 0, 1, false, false));
    EXPECT_EQ(cloud.GetPointCount(), 0);

    // 0 and 10000 convert to exactly minZ and maxZ: both bounds are exclusive.
    cloud.Init();
    // With a depth range of 10000 the samples become 0, 0.5 and 1, so only the middle pixel lies
    // strictly between the bounds.
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, DepthOnly("D", 3, 1, {0, 5000, 10000}), 0, 1, false, false));
    ASSERT_EQ(cloud.GetPointCount(), 1);
    EXPECT_EQ(cloud.GetPoint(0).column, 1);
    EXPECT_FLOAT_EQ(cloud.GetPoint(0).depth, 0.5f);
    cloud.Init();
    // Raising minZ to 0.5 drops the middle sample too. The call still succeeds: a frame with no
    // pixel in range is not an error, unlike an empty or short one.
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, DepthOnly("D", 3, 1, {0, 5000, 10000}), 0.5f, 1, false, false));
    EXPECT_EQ(cloud.GetPointCount(), 0);

    // Depth points come column by column; the position follows the
    // field-of-view convention (x and y grow against the pixel axes).
    cloud.Init();
    // Samples are stored row by row, points come out column by column, so the raw values appear in
    // the order 1000, 3000, 2000, 4000.
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, DepthOnly("D", 2, 2, {1000, 2000, 3000, 4000}), 0, 1, false, false));
    ASSERT_EQ(cloud.GetPointCount(), 4);
    const int expected[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cloud.GetPoint(i).column, expected[i][0]);
        EXPECT_EQ(cloud.GetPoint(i).row, expected[i][1]);
    }
    ExpectGridConsistent(cloud);
    const RecPoint& corner = cloud.GetPoint(0);
    // Pixel (0, 0) lies half an image from the centre, and its depth is 1000 / 10000 = 0.1. That
    // gives x = 0.5 * 0.1 * 2 * tan(0.5), about 0.0546, and y about 0.0423 from tan(0.4).
    EXPECT_NEAR(corner.x, 0.5 * 0.1 * 2 * std::tan(kHfov / 2), 1e-6);
    EXPECT_NEAR(corner.y, 0.5 * 0.1 * 2 * std::tan(kVfov / 2), 1e-6);
    EXPECT_EQ(corner.a, 255);
    EXPECT_EQ(corner.r, 0); // no colour part: opaque black

    // A frame whose bytes are fewer than its resolution says is refused.
    RecFrameSet shortSet = DepthOnly("D", 2, 2, {1000, 2000});
    cloud.Init();
    // A 2 x 2 frame needs 8 bytes and this one has 4. Without the refusal the converter would read
    // past the samples.
    EXPECT_FALSE(DepthFrameToPointCloud(cloud, shortSet, 0, 1, false, false));
    EXPECT_EQ(cloud.GetPointCount(), 0);
}

// A whole frame gives, in column order, the points its pixels give one by
// one: samples below, inside and above the range, a width that does not
// fill the last group of four.
TEST(DepthFrameToPointCloud, WholeFrameGivesEveryPixelsOwnPoint)
{
    velmoratest::ConfigFolder config("");
    // A width of 37 is nine groups of four and one column over.
    const int w = 37, h = 29;
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(w) * h);
    // Every ninth sample is 0; the others are spread over 0 to 11999, so some exceed maxZ. Cell 1
    // gives 7919, which is inside, and cell 3 gives 23757 % 12000 = 11757, which is above.
    for (std::size_t cell = 0; cell < samples.size(); ++cell)
        samples[cell] = cell % 9 == 0 ? 0 : static_cast<std::uint16_t>((cell * 7919) % 12000);
    const RecFrameSet set = DepthOnly("D", w, h, samples);
    const float minZ = 0.05f, maxZ = 0.95f;
    RecPointCloud cloud;
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, minZ, maxZ, false, false));
    // Serves as the index the next accepted pixel must have and as the count of those accepted so
    // far.
    int next = 0;
    for (int column = 0; column < w; ++column)
        for (int row = 0; row < h; ++row) {
            const std::uint16_t raw = samples[static_cast<std::size_t>(row) * w + column];
            // Divided as double and then narrowed to float, so that the comparison with the float
            // bounds is made on a float, as close to a bound the precision decides.
            const float z = static_cast<float>(raw / 10000.0);
            if (!(minZ < z && z < maxZ)) {
                EXPECT_EQ(cloud.GridIndexAt(column, row), -1);
                continue;
            }
            ASSERT_LT(next, cloud.GetPointCount());
            EXPECT_EQ(cloud.GridIndexAt(column, row), next);
            // The single-pixel function is the reference. The coordinates are compared for exact
            // equality, so a change to the arithmetic of one path, even just its rounding, has to
            // be made in the other as well.
            const RecPoint expected = DepthPixelToPoint(raw, column, row, set.depth, minZ, maxZ, false, false);
            const RecPoint& p = cloud.GetPoint(next++);
            EXPECT_EQ(p.x, expected.x);
            EXPECT_EQ(p.y, expected.y);
            EXPECT_EQ(p.z, expected.z);
            EXPECT_EQ(p.depth, expected.depth);
            EXPECT_EQ(p.column, column);
            EXPECT_EQ(p.row, row);
            EXPECT_EQ(p.nx, 0.0f);
            EXPECT_EQ(p.ny, 0.0f);
            EXPECT_EQ(p.nz, 0.0f);
            EXPECT_EQ(p.mark, 0);
            EXPECT_EQ(p.r + p.g + p.b, 0);
            EXPECT_EQ(p.a, 255);
        }
    // Catches surplus points at the end of the list, which the walk over the pixels would not
    // reach.
    EXPECT_EQ(next, cloud.GetPointCount());
}

TEST(DepthFrameToPointCloud, PointImageBranchGoesRowByRowAndSkipsEmptyCells)
{
    velmoratest::ConfigFolder config("");
    // From these depth samples alone all four pixels would lie in range; the two points expected
    // below show that the point image decides once it is present.
    RecFrameSet set = DepthOnly("P", 2, 2, {5000, 5000, 5000, 5000});
    // Holds negative infinity, which as x marks a cell as empty even though its z is usable.
    const float inf = -std::numeric_limits<float>::infinity();
    // Each cell is x, y, z and a fourth float used as storage for colour. Cells run row by row, so
    // index 2 is pixel (0, 1) and index 3 is pixel (1, 1).
    float cells[4][4] = {{1, 2, 0.5f, 0}, {3, 4, 0.6f, 0}, {5, 6, 0, 0}, {inf, 1, 0.7f, 0}};
    std::uint8_t rgb[4] = {10, 20, 30, 0};
    // The colour bytes go into the float's storage unchanged; assigning a number instead would
    // convert it and lose them.
    std::memcpy(&cells[0][3], rgb, 4);
    std::vector<std::uint8_t> bytes(sizeof cells);
    std::memcpy(bytes.data(), cells, sizeof cells);
    set.pointCloud = Part("P", 2, 2, RecFrameInfo::PointCloud, bytes);

    RecPointCloud cloud;
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, 0, 1, false, false));
    ASSERT_EQ(cloud.GetPointCount(), 2);
    EXPECT_EQ(cloud.GetPoint(0).column, 0);
    EXPECT_EQ(cloud.GetPoint(1).column, 1); // row by row: (1, 0) follows (0, 0)
    // Point-image coordinates are scaled by 0.1 on the way in: x 1 becomes 0.1 and z 0.5 becomes
    // 0.05.
    EXPECT_FLOAT_EQ(cloud.GetPoint(0).x, 0.1f);
    EXPECT_FLOAT_EQ(cloud.GetPoint(0).z, 0.05f);
    EXPECT_EQ(cloud.GetPoint(0).r, 10);
    EXPECT_EQ(cloud.GetPoint(0).b, 30);
    EXPECT_EQ(cloud.GridIndexAt(0, 1), -1); // z 0
    EXPECT_EQ(cloud.GridIndexAt(1, 1), -1); // x at negative infinity
    ExpectGridConsistent(cloud);
}

TEST(DepthFrameToPointCloud, CorrectionsFromConfigurationAndDistortionMap)
{
    // Each device entry holds one kind of correction, so a wrong result points to the one
    // responsible. The identifier given to the depth part selects the entry.
    velmoratest::ConfigFolder config(R"(<main>
  <device><serial value="SCALE"/><attributes DEPTH_SCALE="2"/></device>
  <device><serial value="OFFSET"/><attributes DC0="1.5" DC1="100"/></device>
  <device><serial value="HALF"/><attributes DC0="1.5"/></device>
  <device><serial value="EXP"/><attributes DEPTH_CALIB_A0="0.1" DEPTH_CALIB_A1="2" DEPTH_CALIB_TYPE="1"/></device>
  <device><serial value="LOG"/><attributes DEPTH_CALIB_A0="0.1" DEPTH_CALIB_A1="0.05" DEPTH_CALIB_TYPE="2"/></device>
</main>)");
    // The map is filed under one identifier, so parts with other identifiers are unaffected: PLAIN
    // asks for the map as well and keeps 0.1.
    DepthDistortionMap* map = RecDeviceManager::Instance().GetCalibrationStore().FindOrMakeMap("MAP");
    ASSERT_NE(map, nullptr);
    *map = DepthDistortionMap{1, 1, {0, 0, 100}};

    struct Case
    {
        // Matched against the device serials in the configuration, or against the name the
        // distortion map is filed under.
        const char* id;
        // These ask for the depth curve and the distortion map. The paired EXP and MAP rows show
        // that each has no effect unless asked for, while SCALE and OFFSET apply with both off.
        bool curve, map;
        // The depth after correction of raw 1000, which is 0.1 uncorrected. MAP gives (1000 - 100)
        // / 10000 = 0.09 and EXP about 0.222. LOG gives about -0.080, below the lower bound of 0,
        // yet its point is expected to exist: the range test must not be applied to the curve's
        // result.
        float expected;
    } cases[] = {
        {"PLAIN", true, true, 0.1f},
        {"SCALE", false, false, 0.2f},
        {"OFFSET", false, false, 0.16f}, // 1000 * 1.5 + 100
        {"HALF", false, false, 0.1f},    // DC0 alone is not applied
        {"EXP", true, false, static_cast<float>(0.1 + 0.1 * std::exp(0.2))},
        {"EXP", false, false, 0.1f},
        {"LOG", true, false, static_cast<float>(0.1 + 0.1 * std::log(0.1) + 0.05)},
        {"MAP", false, true, 0.09f},
        {"MAP", false, false, 0.1f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ConvertedDepth(c.id, 1000, c.curve, c.map), c.expected, 1e-5) << c.id << " " << c.curve;

    // The single-pixel form keeps 16-bit values: 50000 * 1.5 + 100 wraps.
    auto& log = velmoratest::LogLines::Instance();
    const RecFrameData offset = DepthPart("OFFSET", 1, 1, {0});
    // The wrapped value 9564 is back inside the range, so a point at 0.9564 comes out instead of
    // the zero point.
    EXPECT_NEAR(DepthPixelToPoint(50000, 0, 0, offset, 0, 1, false, false).z, (75100 - 65536) / 10000.0, 1e-6);
    // Cleared so that the message found below can only come from the call that follows.
    log.Clear();
    const RecPoint outside = DepthPixelToPoint(7000, 0, 0, offset, 0, 1, false, false); // 10600 > MAX_DEPTH
    // A pixel out of range gives a zero point and a log line, as the return type leaves no room
    // for a failure flag.
    EXPECT_EQ(outside.x + outside.y + outside.z, 0);
    EXPECT_TRUE(log.Contains(QStringLiteral("Depth is out of Z range")));
    // A part without data also gives the zero point.
    EXPECT_EQ(DepthPixelToPoint(1000, 0, 0, RecFrameData(), 0, 1, false, false).z, 0);
}

TEST(PointConversion, PixelsAndPointsRoundTrip)
{
    const float hfov = 1.0f, vfov = 0.8f;
    // The first and last column and row are included, where a rounding error of one pixel would
    // leave the image.
    for (int column : {0, 17, 63})
        for (int row : {0, 30, 47}) {
            const RecPoint p = PixelToPointByFov(column, row, 0.75f, hfov, vfov, 64, 48);
            const RecPixel back = PointToPixel(p.x, p.y, p.z, hfov, vfov, 64, 48);
            EXPECT_EQ(back.column, column);
            EXPECT_EQ(back.row, row);
            // A depth unit of 0.0001 turns 0.75 into 7500; one unit of slack covers float
            // rounding.
            const RecPixel16 deep = PointToPixelDepth16(hfov, vfov, 64, 48, 0.0001f, p.x, p.y, p.z);
            EXPECT_NEAR(deep.depth, 7500, 1);
        }
    // A point at z 0 can't be projected, since that divides by z, and is reported as column -1.
    EXPECT_EQ(PointToPixel(0.1f, 0.1f, 0.0f, hfov, vfov, 64, 48).column, -1);
}

TEST(DepthFrameToPointCloud, InfraredSampledFourRightOneDown)
{
    velmoratest::ConfigFolder config("");
    const int w = 8, h = 4;
    RecFrameSet set = DepthOnly("IR", w, h, std::vector<std::uint16_t>(w * h, 5000));
    std::vector<std::uint16_t> ir(w * h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            ir[row * w + column] = static_cast<std::uint16_t>(column * 10 + row);
    set.color = Grey16Part("IR", w, h, ir);
    // Multiplies the infrared sample before it becomes the grey value in r, g and b.
    set.color.info.SetAttribute("IR_SCALE", 2.0);

    RecPointCloud cloud;
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, 0, 1, false, false));
    EXPECT_EQ(cloud.GridPointAt(0, 0)->r, 82);  // sample (4, 1) = 41, doubled
    EXPECT_EQ(cloud.GridPointAt(3, 2)->g, 146); // sample (7, 3) = 73, doubled
    // From column 4 the sample would be in column 8, and from row 3 in row 4, both outside the 8 x
    // 4 image. Such points are kept and stay opaque black.
    for (auto pixel : {std::pair<int, int>{4, 0}, {0, 3}}) {
        const RecPoint* p = cloud.GridPointAt(pixel.first, pixel.second);
        EXPECT_EQ(p->r + p->g + p->b, 0) << pixel.first << "," << pixel.second;
        EXPECT_EQ(p->a, 255);
    }
}

TEST(DepthFrameToPointCloud, RgbColourSampledAtScaledPosition)
{
    velmoratest::ConfigFolder config("");
    // One depth row at scale 2 covers two of the four colour rows; the offset of 1 leaves one row
    // unused above and one below.
    RecFrameSet set = DepthOnly("RGB", 2, 1, {5000, 5000});
    // 4 x 4 colour over a 2 x 1 depth grid: scale 2, rows offset by 1.
    std::vector<std::uint8_t> rgb(4 * 4 * 3);
    for (int i = 0; i < 16; ++i)
        rgb[i * 3] = static_cast<std::uint8_t>(i);
    set.color = Part("RGB", 4, 4, RecFrameInfo::Rgb24, rgb);
    RecPointCloud cloud;
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, set, 0, 1, false, false));
    EXPECT_EQ(cloud.GridPointAt(0, 0)->r, 4);     // colour (0, 1)
    EXPECT_EQ(cloud.GridPointAt(1, 0)->r, 4 + 2); // colour (2, 1)
}

TEST(RecFrameSet, CopyWithPointCloud)
{
    velmoratest::ConfigFolder config("");
    RecFrameSet set = DepthOnly("C", 2, 1, {5000, 5000});
    // Sixteen-bit grey is not accepted as colour for this copy.
    set.color = Grey16Part("C", 2, 1, {7, 7});
    RecFrameSet out;
    // Filled beforehand so that the checks after the refusal can tell an untouched target from a
    // cleared one.
    out.depth = DepthPart("KEEP", 1, 1, {42});
    EXPECT_FALSE(set.CopyWithPointCloud(out));
    EXPECT_EQ(out.depth.info.Identifier(), "KEEP");
    EXPECT_EQ(SampleAt(out.depth, 0), 42);

    // Colour without a point image or a device configuration is refused too.
    set.color = Part("C", 2, 1, RecFrameInfo::Rgb24, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(set.CopyWithPointCloud(out));

    float cells[2][4] = {{0, 0, 0.5f, 0}, {0, 0, 0, 0}};
    const std::uint8_t rgb[4] = {9, 8, 7, 0};
    std::memcpy(&cells[0][3], rgb, 4);
    std::vector<std::uint8_t> bytes(sizeof cells);
    std::memcpy(bytes.data(), cells, sizeof cells);
    set.pointCloud = Part("C", 2, 1, RecFrameInfo::PointCloud, bytes);
    ASSERT_TRUE(set.CopyWithPointCloud(out));
    EXPECT_EQ(out.color.info.PixelType(), RecFrameInfo::Rgb24);
    // The colours come from the point image, not from the set's own 1 to 6. The fourth byte of
    // each cell is dropped, leaving three per pixel, while depth is copied as it is.
    EXPECT_EQ(out.color.bytes, (std::vector<std::uint8_t>{9, 8, 7, 0, 0, 0}));
    EXPECT_EQ(out.depth.bytes, set.depth.bytes);
}

TEST(RecPointCloud, NeighbourRatioAndSparsePoints)
{
    RecPointCloud cloud;
    // Set by hand because no conversion fills this cloud. RebuildGrid needs the size to place the
    // points by column and row, and the neighbour checks need the grid.
    cloud.width = 10;
    cloud.height = 10;
    RecPoint lonely;
    lonely.column = 5;
    lonely.row = 5;
    lonely.depth = 0.5f;
    cloud.PushPoint(lonely);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            RecPoint p;
            p.column = column;
            p.row = row;
            p.depth = 0.3f;
            cloud.PushPoint(p);
        }
    cloud.RebuildGrid();
    // A point without neighbours scores 0.25, not 0, so a threshold has to lie above that to
    // remove it.
    EXPECT_FLOAT_EQ(cloud.NeighbourRatio(lonely, 1, 0.004f), 0.25f);
    // The lonely point has index 0 and the block is pushed column by column from index 1, so (1,
    // 1) is 1 + 3 + 1 = 5.
    EXPECT_FLOAT_EQ(cloud.NeighbourRatio(cloud.GetPoint(5), 1, 0.004f), 1.0f); // (1, 1) among its block
    // Sparse points are removed, not just marked: 0.25 is below 0.5, and the count falls from 10
    // to 9. The corner points of the block must stay although they have fewer neighbours. The grid
    // has to follow, as removing index 0 shifts the other indexes.
    cloud.MarkSparsePoints(1, 0.5f);
    EXPECT_EQ(cloud.GetPointCount(), 9);
    EXPECT_EQ(cloud.GridIndexAt(5, 5), -1);
    ExpectGridConsistent(cloud);
}

TEST(RecFrameData, AssignFromEmptyFrameKeepsContent)
{
    RecFrameData part = Grey16Part("A", 1, 1, {77});
    RecFrame empty;
    // Refusal comes before any change, so a device with nothing to deliver can't wipe a part
    // already held.
    EXPECT_FALSE(part.AssignFromFrame(&empty));
    EXPECT_FALSE(part.AssignFromFrame(nullptr));
    EXPECT_EQ(SampleAt(part, 0), 77);
    EXPECT_EQ(part.info.Identifier(), "A");
}

TEST(RecFrameData, StreamRoundTripAndTruncation)
{
    RecFrameSet set;
    set.depth = DepthPart("S", 2, 1, {1, 2});
    set.color = Part("S", 1, 1, RecFrameInfo::Rgb24, {3, 4, 5});
    velmoratest::MemoryBiStream stream;
    ASSERT_TRUE(set.Write(stream));
    const std::vector<std::uint8_t> written = stream.Bytes();

    velmoratest::MemoryBiStream reader(written.data(), written.size());
    RecFrameSet back;
    ASSERT_TRUE(back.Read(reader));
    EXPECT_EQ(back.depth.bytes, set.depth.bytes);
    EXPECT_EQ(back.color.bytes, set.color.bytes);
    EXPECT_FALSE(back.HasPointCloud());
    // Two depth samples of 2 bytes and one colour pixel of 3; the headers in the stream are not
    // counted.
    EXPECT_EQ(back.TotalBytes(), 7);

    // The cuts fall at the last byte, in the middle and inside the first four bytes. Read must
    // report failure at each of them.
    for (std::size_t cut : {written.size() - 1, written.size() / 2, std::size_t(3)}) {
        velmoratest::MemoryBiStream truncated(written.data(), cut);
        RecFrameSet partial;
        EXPECT_FALSE(partial.Read(truncated)) << cut;
    }
}

TEST(RecPointCloud, DumpRoundTripAndBrokenDumps)
{
    velmoratest::ConfigFolder config("");
    RecPointCloud cloud;
    ASSERT_TRUE(DepthFrameToPointCloud(cloud, DepthOnly("D", 3, 2, {1000, 0, 3000, 4000, 5000, 0}), 0, 1, false, false));
    // Conversion leaves normals and marks at zero, so they are set here to have the round trip
    // cover them too.
    cloud.GetPoint(1).nx = 0.5f;
    cloud.GetPoint(2).mark = 255;

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(cloud.SaveDump(file));
    const long size = std::ftell(file);
    // A 20-byte header, 44 bytes for each of the 4 points and 4 bytes for each of the 6 grid cells
    // make 220. A change to the layout of RecPoint changes the file format and shows up here.
    EXPECT_EQ(size, 20 + 4 * 44 + 6 * 4);
    // Saving leaves the position at the end of the file, so it must go back before loading.
    std::rewind(file);
    RecPointCloud back;
    ASSERT_TRUE(back.LoadDump(file));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_FLOAT_EQ(back.hfov, static_cast<float>(kHfov));
    ASSERT_EQ(back.GetPointCount(), 4);
    EXPECT_EQ(std::memcmp(back.points.data(), cloud.points.data(), 4 * sizeof(RecPoint)), 0);
    EXPECT_EQ(back.grid, cloud.grid);

    // A dump that announces more than its file holds, or a cell naming a
    // point it does not have, changes nothing.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::rewind(file);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    // Loads into the same cloud each time, so the point count checked after the refusals also
    // shows that none of them changed it.
    auto load = [&back](std::vector<unsigned char> data) {
        std::FILE* f = std::tmpfile();
        std::fwrite(data.data(), 1, data.size(), f);
        std::rewind(f);
        const bool ok = back.LoadDump(f);
        std::fclose(f);
        return ok;
    };
    // Patches a copy and leaves the good bytes intact for the next case and for the final load.
    // Offset 0 is the width, 4 the height and 16 the point count.
    auto withInt = [&bytes](std::size_t at, std::int32_t v) {
        std::vector<unsigned char> copy = bytes;
        std::memcpy(&copy[at], &v, 4);
        return copy;
    };
    // Five points would need 264 bytes, and the file has 220.
    EXPECT_FALSE(load(withInt(16, 5)));                  // one point more
    EXPECT_FALSE(load(withInt(0, 0x7fffffff)));          // huge grid
    std::vector<unsigned char> overflowing = withInt(0, 0x7fffffff);
    // Both sides are now 2^31 - 1, and four bytes per cell come to 2^64 - 2^34 + 4. As a signed
    // 64-bit number that is negative, so a plain comparison with the file size would let it pass.
    std::memcpy(&overflowing[4], &overflowing[0], 4);     // cells x 4 wraps 64 bits
    EXPECT_FALSE(load(overflowing));
    EXPECT_FALSE(load(withInt(16, -1)));                 // negative count
    // The last four bytes are the cell of pixel (2, 1). Valid indexes are 0 to 3, so 4 is the
    // first one beyond the points.
    EXPECT_FALSE(load(withInt(bytes.size() - 4, 4)));    // cell beyond the points
    EXPECT_FALSE(load(std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)));
    EXPECT_EQ(back.GetPointCount(), 4);
    // The unpatched bytes still load, into a cloud that already holds points, so the refusals
    // above are due to the patches.
    EXPECT_TRUE(load(bytes));
}
