// Girths and heights on shapes with known perimeters, and a whole pass over a
// generated body checked against its analytic perimeters and against the
// plain reference.
#include "tests/screens/showmesh/measurements/BodyMeasurementProbe.h"
#include "tests/screens/showmesh/measurements/GeneratedBodies.h"
#include "tests/screens/showmesh/measurements/PlainBodyMeasurement.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using bodygen::EllipsePerimeter;

class BodyClosedForm : public ::testing::Test
{
protected:
    // Filter rules are global to the process and nothing here puts them back, so the category's
    // debug output stays off for tests that run later in the same binary.
    void SetUp() override { QLoggingCategory::setFilterRules(QStringLiteral("velmora.measurements.debug=false")); }
};

} // namespace

TEST_F(BodyClosedForm, EllipticCylinderGirthsMatchRamanujan)
{
    OrbMesh mesh = bodygen::EllipticCylinder(0.15, 0.10, 1.0, 256, 0.005);
    BodyMeasurementProbe probe;
    probe.SetMesh(&mesh);
    probe.BuildSliceTable();
    // A height of 1.0 gives levels 0 to about 0.99, one per centimetre with the floor included, so
    // 100 records and none at the top edge itself.
    ASSERT_EQ(probe.Table().size(), 100);
    const double perimeter = EllipsePerimeter(0.15, 0.10);
    for (const SliceRecord& r : probe.Table()) {
        ASSERT_EQ(r.PieceCount(), 1) << r.level;
        // The perimeter is about 0.793, so half a percent allows roughly 4 mm for slicing a
        // faceted surface. The extents are full widths, twice the semi-axes 0.15 and 0.10.
        EXPECT_NEAR(r.girths[0], perimeter, 0.005 * perimeter) << r.level;
        EXPECT_NEAR(r.centres[0].x(), 0.0f, 1e-3f);
        EXPECT_NEAR(r.extents[0].x(), 0.30f, 1e-3f);
        EXPECT_NEAR(r.extents[0].z(), 0.20f, 1e-3f);
    }
    EXPECT_NEAR(probe.GetHeight(), 1.0, 1e-6);
}

TEST_F(BodyClosedForm, SphereEquatorAndHeight)
{
    OrbMesh sphere = bodygen::Icosphere(0.1, 6);
    // Six subdivisions of an icosahedron give 10 * 4^6 + 2 = 40962 shared vertices; another count
    // would mean that vertices along the edges were duplicated.
    ASSERT_EQ(sphere.Positions().size(), 40962u);
    BodyMeasurementProbe probe;
    probe.SetMesh(&sphere);
    probe.Calculate();
    EXPECT_NEAR(probe.GetBodyHeight(), 0.2, 1e-6);
    // One centimetre per level: the top vertex at -0.2f lies just above the
    // accumulated level 0.2, so that level counts too.
    EXPECT_NEAR(probe.GetHeight(), 0.2, 0.0100001);
    const SliceRecord* equator = nullptr;
    // Levels are sums of repeated 0.01 steps, so the equator, one radius above the floor, is
    // looked up with a tolerance and not with ==. The pointer refers into the probe's own table,
    // which must not be rebuilt while it is in use.
    for (const SliceRecord& r : probe.Table())
        if (std::fabs(r.level - 0.10) < 1e-9)
            equator = &r;
    ASSERT_NE(equator, nullptr);
    ASSERT_EQ(equator->PieceCount(), 1);
    EXPECT_NEAR(equator->girths[0], 2.0 * bodygen::kPi * 0.1, 0.01 * 2.0 * bodygen::kPi * 0.1);
}

TEST_F(BodyClosedForm, GeneratedBodyMeasuresEverything)
{
    const bodygen::Body body;
    OrbMesh mesh = body.Make(1.0);
    BodyMeasurementProbe probe;
    probe.SetMesh(&mesh);
    const QVector<SliceRecord> results = probe.Calculate();
    ASSERT_EQ(results.size(), 11);
    EXPECT_EQ(probe.Table().size(), 180);
    // This is the double value of 1.8f, so the exact comparison holds just as long as the height
    // passes through single precision.
    EXPECT_EQ(probe.GetHeight(), 1.7999999523162842);
    for (int i = 0; i < 11; ++i)
        EXPECT_GT(results[i].girths[0], 0.0) << "result " << i;

    using R = BodyMeasurementCalculator;
    struct Check { int index; const char* name; double perimeter; };
    // Each analytic perimeter is taken at the level the search found, so a girth is judged apart
    // from where its landmark landed. The levels themselves are checked further down.
    const Check checks[] = {
        {R::Chest, "chest", body.TorsoPerimeter(results[R::Chest].level)},
        {R::Waist, "waist", body.TorsoPerimeter(results[R::Waist].level)},
        {R::Hips, "hips", body.TorsoPerimeter(results[R::Hips].level)},
        {R::LeftLeg, "left thigh", body.LegPerimeter(results[R::LeftLeg].level)},
        {R::RightLeg, "right thigh", body.LegPerimeter(results[R::RightLeg].level)},
        {R::LeftWrist, "left wrist", body.ArmPerimeter(results[R::LeftWrist].level)},
        {R::RightWrist, "right wrist", body.ArmPerimeter(results[R::RightWrist].level)},
    };
    for (const Check& c : checks) {
        if (std::getenv("VELMORA_PRINT_BODY"))
            std::printf("%s level %.3f girth %.4f analytic %.4f\n", c.name, results[c.index].level,
                        results[c.index].girths[0], c.perimeter);
        EXPECT_NEAR(results[c.index].girths[0], c.perimeter, 0.02 * c.perimeter)
            << c.name << " at " << results[c.index].level;
    }

    // The landmarks sit where the body was made to have them.
    EXPECT_NEAR(results[R::Waist].level, 1.08, 0.02);
    EXPECT_NEAR(results[R::Hips].level, 0.92, 0.03);
    EXPECT_NEAR(results[R::Chest].level, 1.28, 0.06);
    // Left leg and left wrist are the larger-x pieces, the left arm the
    // smaller-x one.
    EXPECT_GT(results[R::LeftLeg].centres[0].x(), 0.0f);
    EXPECT_LT(results[R::RightLeg].centres[0].x(), 0.0f);
    EXPECT_GT(results[R::LeftWrist].centres[0].x(), 0.0f);
    EXPECT_LT(results[R::LeftArm].centres[0].x(), 0.0f);
    // The expected shoulder value is a straight span, twice the arm's offset plus its profile at
    // 1.40, and not a perimeter like the other girths.
    EXPECT_NEAR(results[R::Shoulders].girths[0], 2.0 * (body.kArmX + body.arm(1.40)), 0.03);
}

TEST_F(BodyClosedForm, IndexedPassEqualsThePlainReference)
{
    struct Case { const char* name; OrbMesh mesh; };
    const bodygen::Body body;
    // The calculators are given pointers to these meshes, so the array is declared outside the
    // loop and outlives them.
    Case cases[] = {
        {"small body", body.Make(0.45)},
        {"body", body.Make(1.0)},
        {"untwisted cylinder", bodygen::EllipticCylinder(0.15, 0.10, 0.6, 64, 0.005, false)},
    };
    for (Case& c : cases) {
        BodyMeasurementProbe fast;
        PlainBodyMeasurementCalculator plain;
        fast.SetMesh(&c.mesh);
        plain.SetMesh(&c.mesh);
        const QVector<SliceRecord> a = fast.Calculate();
        const QVector<SliceRecord> b = plain.Calculate();
        // Records are compared without a tolerance. Floating-point sums depend on their order, so
        // the indexed pass has to visit points in the same order as the plain one, not merely come
        // close.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(a[i], b[i]) << c.name << " result " << i;
        EXPECT_EQ(fast.GetHeight(), plain.GetHeight()) << c.name;
    }
}
