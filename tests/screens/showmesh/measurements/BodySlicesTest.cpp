// Bands, pieces, girths and the slice table.
#include "tests/screens/showmesh/measurements/BodyMeasurementProbe.h"
#include "tests/screens/showmesh/measurements/GeneratedBodies.h"
#include "tests/screens/showmesh/measurements/PlainBodyMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

OrbMesh PointsOnly(size_t count)
{
    OrbMesh mesh;
    for (size_t i = 0; i < count; ++i)
        mesh.AddVertex(vmesh::Float3{0.001f * float(i % 100), -0.001f * float(i / 100), 0.0f}, {}, {}, -1);
    return mesh;
}

} // namespace

TEST(BodySlices, ToleranceFollowsPositionCountAndSingleBase)
{
    struct Case { size_t n; bool singleBase; double tolerance; };
    const Case cases[] = {{9500, false, 0.02},  {9500, true, 0.01},   {9501, false, 0.01},
                          {9501, true, 0.01},   {9499, true, 0.02},   {20000, true, 0.01},
                          {20001, true, 0.005}, {20001, false, 0.01}};
    for (const Case& c : cases)
        EXPECT_EQ(BodyMeasurementCalculator::ToleranceFor(c.n, c.singleBase), c.tolerance)
            << c.n << " positions, single base " << c.singleBase;

    // SetMesh chooses with the flag clear.
    OrbMesh small = PointsOnly(9500), large = PointsOnly(9501);
    BodyMeasurementProbe probe;
    probe.SetMesh(&small);
    EXPECT_EQ(probe.Tolerance(), 0.02);
    probe.SetMesh(&large);
    EXPECT_EQ(probe.Tolerance(), 0.01);
}

TEST(BodySlices, SingleBaseTightensTheTableTolerance)
{
    // One piece at the floor and more than 20 000 positions: the table is
    // built with the finest band.
    OrbMesh cylinder = bodygen::EllipticCylinder(0.15, 0.10, 0.4, 256, 0.005);
    ASSERT_GT(cylinder.Positions().size(), 20000u);
    BodyMeasurementProbe probe;
    probe.SetMesh(&cylinder);
    EXPECT_EQ(probe.Tolerance(), 0.01);
    probe.Calculate();
    EXPECT_TRUE(probe.SingleBase());
    EXPECT_EQ(probe.Tolerance(), 0.005);
}

TEST(BodySlices, GapsNextToTheEndsNeverSplitOffOnePoint)
{
    struct Case { QVector<float> xs; QVector<float> starts; QVector<float> ends; };
    const Case cases[] = {
        {{0.31f, 0.00f, 0.30f, 0.02f, 0.01f}, {0.00f, 0.30f}, {0.02f, 0.31f}},
        {{0.00f, 0.30f, 0.31f}, {0.00f, 0.30f}, {0.31f}},
        {{0.00f, 0.30f}, {0.00f}, {0.30f}},
        {{0.10f}, {0.10f}, {0.10f}},
    };
    for (const Case& c : cases) {
        BodyMeasurementProbe probe;
        probe.SetGapThreshold(0.05);
        QVector<QVector3D> band;
        for (float x : c.xs)
            band.append(QVector3D(x, 0.0f, 0.0f));
        probe.SetBand(band);
        probe.SplitPieces();
        QVector<float> starts, ends;
        for (const QVector3D& p : probe.Starts())
            starts.append(p.x());
        for (const QVector3D& p : probe.Ends())
            ends.append(p.x());
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(ends, c.ends);
    }
}

TEST(BodySlices, GirthCountsTheWholeWalk)
{
    const float root2 = std::sqrt(2.0f), root5 = std::sqrt(5.0f);
    struct Case { const char* name; QVector<QVector3D> band; double girth; };
    const Case cases[] = {
        {"diamond", {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {1, 0, -1}}, 4.0 * double(root2)},
        // Forward A B C E; backward E F A (F has the smallest z of E's five
        // candidates).
        {"A..G", {{0, 0, 0}, {1, 0, 2}, {2, 0, 1}, {3, 0, 0}, {1, 0, -2}, {2, 0, -1}},
         2.0 * double(root5) + 4.0 * double(root2)},
        {"one point", {{0.5f, 0, 0.5f}}, 0.0},
        {"one x value", {{0.5f, 0, 0.1f}, {0.5f, 0, 0.4f}, {0.5f, 0, -0.3f}}, 0.0},
        {"empty", {}, 0.0},
    };
    for (const Case& c : cases) {
        BodyMeasurementProbe fast;
        fast.SetBand(c.band);
        EXPECT_DOUBLE_EQ(fast.ComputeGirth(0.0), c.girth) << c.name;
        // Called on its own (band in the order given), the walk scans.
        fast.SetBand(c.band);
        if (c.band.size() >= 2) {
            EXPECT_DOUBLE_EQ(fast.TraceHalfContour(c.band.first(), c.band.first()), 0.0) << c.name;
        }
    }
}

TEST(BodySlices, WalkOnTiedKeysMatchesTheFullSort)
{
    // Bands whose x values repeat (a coarse grid) with scattered z: where
    // equal keys reach the 30 nearest, only sorting every candidate tells
    // which point the walk takes, and the indexed walk must agree.
    struct PlainProbe : PlainBodyMeasurementCalculator
    {
        void SetBand(const QVector<QVector3D>& band) { m_band = band; }
    };
    std::mt19937 random(37);
    std::uniform_int_distribution<int> column(0, 24);
    std::uniform_real_distribution<float> depth(-0.2f, 0.2f);
    for (int round = 0; round < 200; ++round) {
        QVector<QVector3D> band;
        const int size = 40 + round % 160;
        for (int i = 0; i < size; ++i)
            band.append(QVector3D(0.01f * float(column(random)), 0.0f, depth(random)));
        BodyMeasurementProbe fast;
        PlainProbe plain;
        fast.SetBand(band);
        plain.SetBand(band);
        EXPECT_EQ(fast.ComputeGirth(0.0), plain.ComputeGirth(0.0)) << "round " << round;
    }
}

TEST(BodySlices, LevelsAccumulateAndIndexByTruncation)
{
    const std::vector<double> levels = AccumulatedLevels(320);
    for (int k = 0; k < 320; ++k) {
        const bool offByOne = (k >= 11 && k <= 14) || k >= 207;
        EXPECT_EQ(BodyMeasurementCalculator::LevelToIndex(levels[size_t(k)]), offByOne ? k - 1 : k) << k;
    }
}

TEST(BodySlices, TableRunsFromTheFloorToTheTopInCentimetres)
{
    struct Case { double height; int levels; };
    const Case cases[] = {{0.005, 1}, {1.755, 176}};
    for (const Case& c : cases) {
        OrbMesh mesh = bodygen::EllipticCylinder(0.05, 0.04, c.height, 16, 0.005);
        BodyMeasurementProbe probe;
        probe.SetMesh(&mesh);
        probe.BuildSliceTable();
        EXPECT_EQ(probe.Table().size(), c.levels) << c.height;
    }
    // The record built at b = 0.11 (the twelfth) is found at index 10.
    OrbMesh mesh = bodygen::EllipticCylinder(0.05, 0.04, 0.3, 16, 0.005);
    BodyMeasurementProbe probe;
    probe.SetMesh(&mesh);
    probe.BuildSliceTable();
    ASSERT_GT(probe.Table().size(), 12);
    EXPECT_NEAR(probe.Table()[11].level, 0.11, 1e-12);
    EXPECT_EQ(BodyMeasurementCalculator::LevelToIndex(probe.Table()[11].level), 10);
}

TEST(BodySlices, IndexedBandsEqualScannedBands)
{
    OrbMesh sphere = bodygen::Icosphere(0.1, 4);
    BodyMeasurementProbe probe;
    probe.SetMesh(&sphere);
    // Planes through vertex rows, between them and off the mesh; the index
    // must give what a scan in mesh order gives, bounds included.
    for (double y : {0.0, -0.0125, -0.05, -0.1, -0.19999, -0.2, -0.3}) {
        for (double w : {0.005, 0.01, 0.02}) {
            probe.SetPlaneY(y);
            probe.TakeBand(-0.03, 0.05, w);
            QVector<QVector3D> scanned;
            for (const vmesh::Float3& q : sphere.Positions())
                if (w > std::fabs(double(q.y) - y) && -0.03 < double(q.x) && double(q.x) < 0.05)
                    scanned.append(QVector3D(q.x, q.y, q.z));
            EXPECT_EQ(probe.Band(), scanned) << y << " " << w;
        }
    }
}
