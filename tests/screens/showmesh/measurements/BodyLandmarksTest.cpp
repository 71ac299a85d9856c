// The landmark searches on slice tables made by hand: which slices each one
// looks at, which it picks, and what it does without a usable slice.
#include "tests/screens/showmesh/measurements/BodyMeasurementProbe.h"
#include "tests/screens/showmesh/measurements/GeneratedBodies.h"
#include "tests/screens/showmesh/measurements/PlainBodyMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A landmark that can't be measured comes back as this whole record, so tests compare against all
// of it instead of checking the level alone.
const SliceRecord kFailure = SliceRecord::Failure();

// A one-piece table with one narrow slice.
QVector<SliceRecord> NeckTable(int count, int narrow)
{
    return MakeTable(count, [narrow](int k) { return QVector<double>{k == narrow ? 0.30 : 0.50}; });
}

bodygen::Profile Flat(double value) { return bodygen::Profile{{{0.0, value}}}; }

} // namespace

TEST(BodyLandmarks, NeckSearchBounds)
{
    struct Case { int count; bool small; int narrow; bool found; };
    // The cases pin both ends of the search: slices 155 down to 91 for a table of 180, and 15 down
    // to 1 for a small body of 40. The upper end is count - 25 in both. Each pair puts the narrow
    // slice on the last index inside and then on the first one outside.
    const Case cases[] = {
        {180, false, 155, true}, {180, false, 156, false}, {180, false, 91, true}, {180, false, 90, false},
        {40, true, 15, true},    {40, true, 16, false},    {40, true, 1, true},    {40, true, 0, false},
    };
    for (const Case& c : cases) {
        BodyMeasurementProbe probe;
        probe.SetTable(NeckTable(c.count, c.narrow));
        // The table is set by hand and Calculate is not run, so the small-body flag has to be set
        // here as well; SetTable leaves it alone.
        probe.SetSmallBody(c.small);
        const SliceRecord neck = probe.FindNeckLevel();
        if (c.found) {
            EXPECT_EQ(neck.level, probe.Table()[c.narrow].level) << c.count << " " << c.narrow;
            EXPECT_EQ(neck.girths, QVector<double>{0.30});
        } else {
            // Equal girths elsewhere: the first visited (the top) wins.
            EXPECT_EQ(neck.level, probe.Table()[c.count - 25].level) << c.count << " " << c.narrow;
        }
    }
}

TEST(BodyLandmarks, ShoulderWalkAndFallback)
{
    // Neck at slice 150 of 180 (girth 0.40); walking down stops at the
    // first slice five below that is more than twice as wide.
    struct Case { int wideAt; double wideGirth; int expected; };
    // The expected slice lies five below the wide one, so wide at 145 gives 140. A girth of 0.80
    // is exactly twice 0.40 and fails the "more than twice" test, and a wide slice at 130 is too
    // far below the neck to be found. An expected value of -1 stands for the fallback.
    const Case cases[] = {{145, 0.95, 140}, {140, 0.95, 135}, {145, 0.80, -1}, {130, 0.95, -1}};
    for (const Case& c : cases) {
        BodyMeasurementProbe probe;
        probe.SetTable(MakeTable(180, [&c](int k) { return QVector<double>{k == c.wideAt ? c.wideGirth : 0.40}; }));
        // The neck level is read from the table because levels become indices by truncation: a
        // literal 1.50 need not equal the accumulated sum and could land one slice lower.
        probe.SetNeckLevel(probe.Table()[150].level);
        const double level = probe.GetShoulderLevel();
        if (c.expected >= 0)
            EXPECT_EQ(level, probe.Table()[c.expected].level) << c.wideAt;
        else
            EXPECT_EQ(level, probe.GetShoulderFallbackLevel()) << c.wideAt;
    }
    // Fallback: top 1.75, neck 1.50.
    BodyMeasurementProbe probe;
    QVector<SliceRecord> table = MakeTable(176, [](int) { return QVector<double>{0.4}; });
    // The last accumulated level is a rounded sum, so the top is overwritten to make it exactly
    // 1.75.
    table.last().level = 1.75;
    probe.SetTable(table);
    probe.SetNeckLevel(1.50);
    // The distance from neck to top is 0.25, and 1.50 - 0.618 * 0.25 = 1.3455.
    EXPECT_NEAR(probe.GetShoulderFallbackLevel(), 1.3455, 1e-12);
    probe.SetNeckLevel(0.5);
    // With the neck at 0.5 the same arithmetic gives 0.5 - 0.618 * 1.25 = -0.2725, below the
    // floor, and the result is held at 0.0.
    EXPECT_EQ(probe.GetShoulderFallbackLevel(), 0.0);
}

TEST(BodyLandmarks, NeckAngle)
{
    // The points differ by 0.05 in y and 0.11 in z, and atan(0.11 / 0.05) is 65.556 degrees. Two
    // identical points have no direction, yet the result must still be a fixed number and not NaN.
    EXPECT_NEAR(BodyMeasurementCalculator::NeckAngleDegrees(QVector3D(0, -1.50f, 0.06f), QVector3D(0, -1.45f, -0.05f)),
                65.556, 5e-4);
    // Nothing walked: both points at the origin.
    EXPECT_EQ(BodyMeasurementCalculator::NeckAngleDegrees(QVector3D(), QVector3D()), -90.0);
}

TEST(BodyLandmarks, ArmSidesPickTheirOwnPiece)
{
    BodyMeasurementProbe probe;
    // The two sides peak on different slices: the first piece is largest at 130 (0.31), the last
    // at 120 (0.30). A search that chose one slice for both arms would fail. The 0.9 of the middle
    // piece and of the one-piece slices is larger than either and must be passed over.
    probe.SetTable(MakeTable(180, [](int k) {
        if (k == 120)
            return QVector<double>{0.28, 0.9, 0.30};
        if (k == 130)
            return QVector<double>{0.31, 0.9, 0.27};
        return QVector<double>{0.9};
    }));
    probe.SetWaistLevel(1.0);
    EXPECT_EQ(probe.FindArmRecord(0).level, probe.Table()[130].level);
    EXPECT_EQ(probe.FindArmRecord(0).girths, QVector<double>{0.31});
    EXPECT_EQ(probe.FindArmRecord(1).level, probe.Table()[120].level);
    EXPECT_EQ(probe.FindArmRecord(1).girths, QVector<double>{0.30});
}

TEST(BodyLandmarks, WithoutArmsTheTorsoFailsButWristsAreMeasured)
{
    // Legs below 85, arms hanging free from 85 to 140 (thinnest at 100),
    // then one piece with the neck at 152.
    BodyMeasurementProbe probe;
    probe.SetTable(MakeTable(180, [](int k) {
        if (k < 85)
            return QVector<double>{0.5, 0.5};
        if (k <= 140) {
            // The girth grows by 1 mm per slice away from 100, so there is a single thinnest
            // slice. The first piece is 0.01 thicker than the last, which shows which piece a
            // wrist was read from.
            const double wrist = 0.15 + 0.001 * std::abs(k - 100);
            return QVector<double>{wrist + 0.01, 0.9, wrist};
        }
        return QVector<double>{k == 152 ? 0.35 : 0.9};
    }));
    // An arm girth of 0.0 means the arm was looked for and not found, while -1.0 means it has not
    // been measured yet. The torso searches fail on the first; the wrists fail on the second.
    probe.SetArms(0.0, 0.0, 1.30, 1.30);
    EXPECT_EQ(probe.MeasureChest(), kFailure);
    EXPECT_EQ(probe.MeasureWaist(), kFailure);
    EXPECT_EQ(probe.StoredWaistLevel(), 0.0);
    EXPECT_EQ(probe.MeasureHips(), kFailure);
    // Wrist side 0 reads the last piece (0.15) and side 1 the first (0.16), the reverse of
    // FindArmRecord, where side 0 is the first piece. Swapping the sides in one of them to match
    // the other would break these tests.
    const SliceRecord left = probe.MeasureWrist(0), right = probe.MeasureWrist(1);
    EXPECT_EQ(left.level, probe.Table()[100].level);
    EXPECT_DOUBLE_EQ(left.girths[0], 0.15);
    EXPECT_DOUBLE_EQ(right.girths[0], 0.16);
    EXPECT_EQ(probe.WristLevel(0), probe.Table()[100].level);

    // Before both arm girths are known a wrist fails and stores nothing.
    probe.SetArms(0.3, -1.0, 1.30, -1.0);
    // The calls above stored wrist levels, so they are cleared first; otherwise the last check
    // would read the old level and not show that the failed call left it alone.
    probe.SetWristLevels(-1.0, -1.0);
    EXPECT_EQ(probe.MeasureWrist(0), kFailure);
    EXPECT_EQ(probe.WristLevel(0), -1.0);
}

TEST(BodyLandmarks, WaistRangeAndPieceChoice)
{
    // 180 slices: the waist search looks at 101 .. 121.
    struct Case { int narrow; bool inside; };
    for (const Case& c : {Case{101, true}, Case{121, true}, Case{100, false}, Case{122, false}}) {
        BodyMeasurementProbe probe;
        // Both arm girths must be above zero here, since the waist search fails when the arms are
        // missing.
        probe.SetArms(0.3, 0.3);
        probe.SetTable(MakeTable(180, [&c](int k) {
            // Slice 111 is the second narrowest, so a narrow slice outside the range makes the
            // search settle on 111 at 0.70 and not on some arbitrary slice. The arm pieces at 0.3
            // are thinner than any torso and must not be taken for the waist.
            const double torso = k == c.narrow ? 0.60 : (k == 111 ? 0.70 : 0.80);
            return QVector<double>{0.3, torso, 0.3};
        }));
        const SliceRecord waist = probe.MeasureWaist();
        EXPECT_EQ(waist.level, probe.Table()[c.inside ? c.narrow : 111].level) << c.narrow;
        EXPECT_EQ(probe.StoredWaistLevel(), waist.level);
    }

    struct PieceCase { QVector<double> girths; double expected; };
    // With two pieces the larger girth is the torso, whichever side it is on; with three it is the
    // 0.7 between the arms, and a single piece is taken as it is.
    const PieceCase pieces[] = {
        {{0.3, 0.7}, 0.7}, {{0.7, 0.3}, 0.7}, {{0.5, 0.5}, 0.5}, {{0.3, 0.7, 0.3}, 0.7}, {{0.7}, 0.7}};
    for (const PieceCase& c : pieces) {
        BodyMeasurementProbe probe;
        probe.SetArms(0.3, 0.3);
        // The other slices are 0.9 throughout, so slice 111 wins whichever of its pieces is
        // chosen, and the girth returned shows the choice.
        probe.SetTable(MakeTable(180, [&c](int k) { return k == 111 ? c.girths : QVector<double>{0.9, 0.9, 0.9}; }));
        EXPECT_EQ(probe.MeasureWaist().girths[0], c.expected);
    }
    // Equal girths take piece 1: its centre, not piece 0's.
    BodyMeasurementProbe probe;
    probe.SetArms(0.3, 0.3);
    probe.SetTable(MakeTable(180, [](int k) { return k == 111 ? QVector<double>{0.5, 0.5} : QVector<double>{0.9}; }));
    // TableRecord places the two centres at x = -0.05 and x = 0.05, which tells the pieces apart
    // where their equal girths can't.
    EXPECT_EQ(probe.MeasureWaist().centres[0], probe.Table()[111].centres[1]);

    // Every slice of the range with four pieces: failure, no waist stored.
    BodyMeasurementProbe four;
    four.SetArms(0.3, 0.3);
    four.SetTable(MakeTable(180, [](int) { return QVector<double>{0.2, 0.2, 0.2, 0.2}; }));
    EXPECT_EQ(four.MeasureWaist(), kFailure);
    EXPECT_EQ(four.StoredWaistLevel(), 0.0);
}

TEST(BodyLandmarks, ChestAtAHeightSearchesFromFourBelowToSixAbove)
{
    // y = -129 / 100 in single precision lies just below slice 129: the
    // search covers 124 .. 135.
    struct Case { int wide; bool inside; };
    for (const Case& c : {Case{124, true}, Case{135, true}, Case{123, false}, Case{136, false}}) {
        BodyMeasurementProbe probe;
        probe.SetTable(MakeTable(180, [&c](int k) {
            // The chest is the widest torso in the range. Slice 130 is the runner-up at 0.95, so
            // it is the answer whenever the 1.1 slice falls outside.
            return QVector<double>{0.3, k == c.wide ? 1.1 : (k == 130 ? 0.95 : 0.9), 0.3};
        }));
        // The argument is the plane's y, negative above the floor. It is divided in float and then
        // widened: 1.29f is about 1.28999996, which truncates to slice 128 and not 129. Writing
        // -1.29 as a double could shift both ends of the range.
        const SliceRecord chest = probe.MeasureChestAt(double(-129.0f / 100.0f));
        EXPECT_EQ(chest.level, probe.Table()[c.inside ? c.wide : 130].level) << c.wide;
    }
}

TEST(BodyLandmarks, LegsAreTwoPieceSlicesAwayFromTheAxis)
{
    struct Case { float centreX; bool thigh; };
    // The first piece's centre decides: 0.03 and -0.04 are too close to the axis to be a thigh,
    // while -0.05 is far enough out. The second centre stays at 0.2 throughout.
    for (const Case& c : {Case{0.03f, false}, Case{-0.05f, true}, Case{-0.04f, false}}) {
        BodyMeasurementProbe probe;
        QVector<SliceRecord> table = MakeTable(180, [](int) { return QVector<double>{0.9}; });
        const std::vector<double> levels = AccumulatedLevels(180);
        for (int k = 30; k < 90; ++k)
            table[k] = TableRecord(levels[size_t(k)], {0.5, 0.5}, {c.centreX, 0.2f});
        // Only the girth changes, so the slice keeps its level and centres and stands out as the
        // widest of the two-piece slices.
        table[60].girths = {0.55, 0.5};
        probe.SetTable(table);
        const SliceRecord leg = probe.MeasureLeg(0);
        if (c.thigh)
            EXPECT_EQ(leg.level, table[60].level);
        else
            EXPECT_EQ(leg, kFailure) << c.centreX;
    }
    // Only slices 30 .. 89 count.
    for (int wide : {29, 90}) {
        BodyMeasurementProbe probe;
        QVector<SliceRecord> table = MakeTable(180, [](int) { return QVector<double>{0.9}; });
        const std::vector<double> levels = AccumulatedLevels(180);
        // Two-piece slices run from 0 to 119 here, so it is the index bounds and not the piece
        // count that shut out 29 and 90. The girths left in range are all 0.5, and on a tie the
        // lowest slice, 30, is kept.
        for (int k = 0; k < 120; ++k)
            table[k] = TableRecord(levels[size_t(k)], {k == wide ? 0.7 : 0.5, 0.5}, {-0.1f, 0.1f});
        probe.SetTable(table);
        EXPECT_EQ(probe.MeasureLeg(0).level, table[30].level) << wide;
    }
}

TEST(BodyLandmarks, ChestWithArmsTouchingWidensTheBandOnlyForLongTables)
{
    // An upright cylinder is one piece everywhere: the arms-touching path.
    struct Case { double height; int slices; double tolerance; };
    // A tolerance of 0.02 is what ToleranceFor gives for up to 9500 positions. With 81 slices the
    // chest search uses twice that, with 80 it does not.
    for (const Case& c : {Case{0.805, 81, 0.04}, Case{0.795, 80, 0.02}}) {
        OrbMesh mesh = bodygen::EllipticCylinder(0.15, 0.10, c.height, 48, 0.005);
        BodyMeasurementProbe probe;
        probe.SetMesh(&mesh);
        probe.BuildSliceTable();
        ASSERT_EQ(probe.Table().size(), c.slices);
        probe.SetArms(0.3, 0.3);
        const SliceRecord chest = probe.MeasureChest();
        // The tolerance is read back from the engine after the call, so a widened band is still in
        // force for whatever is measured next.
        EXPECT_EQ(probe.Tolerance(), c.tolerance) << c.slices;
        // The record keeps the plane's y, and the whole cylinder is cut.
        EXPECT_LT(chest.level, 0.0);
        // The perimeter is about 0.793, rounded here to 0.8, so the allowance is 0.016.
        EXPECT_NEAR(chest.girths[0], bodygen::EllipsePerimeter(0.15, 0.10), 0.02 * 0.8);
    }
}

TEST(BodyLandmarks, HipsSearchNearTheHandsOrFallBack)
{
    // A one-piece column with three bulges at the back: 0.60 m and 0.90 m
    // (the largest) outside the search near the hands, 0.78 m inside it.
    bodygen::Profile back{{{0.0, 0.10}, {0.55, 0.10}, {0.60, 0.15}, {0.65, 0.10}, {0.74, 0.10}, {0.78, 0.13},
                           {0.82, 0.10}, {0.86, 0.10}, {0.90, 0.16}, {0.94, 0.10}}};
    OrbMesh mesh;
    bodygen::AddTube(mesh, 0.0, 0.0, 0.0, 1.0, 0.002, 96, Flat(0.15), back);
    // Above 20 000 positions ToleranceFor allows a band of 0.005 for a single base and 0.01
    // otherwise. Either is narrow against bulges that rise and fall over 4 to 5 cm, so
    // neighbouring ones stay separate.
    ASSERT_GT(mesh.Positions().size(), 20000u);

    struct Case { double waist; double expected; };
    // Wrists at 0.80 and 0.82: a waist above 0.85 searches 85 down to 71.
    for (const Case& c : {Case{0.86, 0.78}, Case{0.84, 0.60}}) {
        BodyMeasurementProbe probe;
        probe.SetMesh(&mesh);
        probe.BuildSliceTable();
        probe.SetArms(0.3, 0.3);
        probe.SetWristLevels(0.80, 0.82);
        probe.SetWaistLevel(c.waist);
        EXPECT_NEAR(probe.MeasureHips().level, c.expected, 0.015) << c.waist;
    }
}

TEST(BodyLandmarks, SmallBodiesMeasureOnlyNeckAndShoulders)
{
    struct Case { double height; int slices; bool small; };
    // The slice at level 0 counts, so a height of 0.485 gives levels 0 to 0.48, which is 49 slices
    // and the short path. One slice more, at 0.495, takes the full path.
    for (const Case& c : {Case{0.485, 49, true}, Case{0.495, 50, false}}) {
        OrbMesh mesh = bodygen::EllipticCylinder(0.15, 0.10, c.height, 32, 0.005);
        BodyMeasurementProbe probe;
        probe.SetMesh(&mesh);
        const QVector<SliceRecord> results = probe.Calculate();
        ASSERT_EQ(results.size(), 11);
        EXPECT_EQ(probe.Table().size(), c.slices);
        EXPECT_EQ(probe.SmallBody(), c.small);
        // The arms are measured (and found missing) only on the full path.
        EXPECT_EQ(probe.ArmGirth(0), c.small ? -1.0 : 0.0);
        EXPECT_GT(results[BodyMeasurementCalculator::Neck].girths[0], 0.0);
        if (c.small) {
            // The loop starts at 2 because the first two results, neck and shoulders, are measured
            // for small bodies too.
            for (int i = 2; i < 11; ++i)
                EXPECT_EQ(results[i], kFailure) << i;
        }
    }
}

TEST(BodyLandmarks, WithoutPositionsOrMeshEverythingFails)
{
    OrbMesh empty;
    BodyMeasurementProbe probe;
    probe.SetMesh(&empty);
    const QVector<SliceRecord> results = probe.Calculate();
    // A failed pass still returns eleven records, so results can be indexed by landmark without
    // checking the size first.
    ASSERT_EQ(results.size(), 11);
    for (const SliceRecord& r : results)
        EXPECT_EQ(r, kFailure);
    EXPECT_EQ(probe.GetHeight(), 0.0);

    // No SetMesh call is made on this calculator: Calculate and GetHeight must cope with having no
    // mesh at all, not just an empty one.
    BodyMeasurementCalculator noMesh;
    const QVector<SliceRecord> none = noMesh.Calculate();
    ASSERT_EQ(none.size(), 11);
    for (const SliceRecord& r : none)
        EXPECT_EQ(r, kFailure);
    EXPECT_EQ(noMesh.GetHeight(), 0.0);
}

TEST(BodyLandmarks, NonFiniteCoordinatesNeitherHangNorChangeTheResult)
{
    // A stray vertex whose y is not a number is in no band.
    OrbMesh mesh = bodygen::EllipticCylinder(0.15, 0.10, 0.6, 48, 0.005);
    BodyMeasurementProbe clean;
    clean.SetMesh(&mesh);
    const QVector<SliceRecord> expected = clean.Calculate();
    // The stray vertex goes into a copy, because the first probe still points at the original mesh
    // and its height is read again below.
    OrbMesh withNan = mesh;
    withNan.AddVertex(vmesh::Float3{0.0f, std::nanf(""), 0.0f}, {}, {}, -1);
    BodyMeasurementProbe probe;
    probe.SetMesh(&withNan);
    // The extra vertex comes last and no face uses it, so the other points keep their order and
    // the results can be compared exactly.
    EXPECT_EQ(probe.Calculate(), expected);
    EXPECT_EQ(probe.GetHeight(), clean.GetHeight());

    // An infinite one leaves no level to measure.
    OrbMesh withInfinity = mesh;
    // Up is negative y, so this vertex puts the top infinitely high, and a walk towards it in
    // steps of 0.01 would not end. The pass has to notice this before it builds any levels.
    withInfinity.AddVertex(vmesh::Float3{0.0f, -INFINITY, 0.0f}, {}, {}, -1);
    BodyMeasurementProbe infinite;
    infinite.SetMesh(&withInfinity);
    for (const SliceRecord& r : infinite.Calculate())
        EXPECT_EQ(r, kFailure);
    EXPECT_EQ(infinite.GetHeight(), 0.0);
}

TEST(BodyLandmarks, ScatteredMeshesGiveElevenRecordsLikeThePlainPass)
{
    // Point clouds with loose faces, repeated coordinates, NaN and faces
    // naming missing vertices: no body, but the pass must finish with eleven
    // records and agree with the plain reference.
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> across(-0.4f, 0.4f), up(-1.8f, 0.0f);
    for (int round = 0; round < 6; ++round) {
        OrbMesh mesh;
        // The counts run from 2000 to 17000 and cross 9500, where ToleranceFor changes from 0.02
        // to 0.01, so both band widths are exercised.
        const int count = 2000 + 3000 * round;
        for (int i = 0; i < count; ++i) {
            float x = across(random), y = up(random), z = across(random);
            // Snapping every seventh x to whole centimetres makes many points share an x, so the
            // order in which ties are taken matters to the result.
            if (i % 7 == 0)
                x = 0.01f * std::round(x * 100.0f);
            // NaN goes in on odd rounds alone, so even rounds still compare the two passes on
            // finite coordinates.
            if (round % 2 == 1 && i % 211 == 0)
                x = std::nanf("");
            mesh.AddVertex(vmesh::Float3{x, y, z}, {}, {}, -1);
        }
        for (int i = 0; i + 2 < count; i += 3)
            mesh.AddFace(i, i + 1, (i % 50 == 0) ? count + 5 : i + 2, -1);
        BodyMeasurementProbe fast;
        PlainBodyMeasurementCalculator plain;
        fast.SetMesh(&mesh);
        plain.SetMesh(&mesh);
        const QVector<SliceRecord> a = fast.Calculate(), b = plain.Calculate();
        ASSERT_EQ(a.size(), 11);
        // NaN is unequal to itself, so a plain == would reject two records that agree; SameRecord
        // accepts a NaN in the same place on both sides.
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(SameRecord(a[i], b[i])) << "round " << round << " result " << i << ": "
                                                << ::testing::PrintToString(a[i]) << " against "
                                                << ::testing::PrintToString(b[i]);
    }
}
