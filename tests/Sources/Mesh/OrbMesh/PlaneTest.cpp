/*
 * Checks the plane type by exact small cases and by least-squares fits. The constructor cases pin
 * down the sign of the distance, which the fit cases then rely on. Fitted normals are compared
 * without regard to direction, since a plane has two unit normals. The last test takes CGAL's fit
 * of the same samples as the reference.
 */
#include "Sources/Mesh/OrbMesh/Plane.h"

#include <gtest/gtest.h>

#include <CGAL/Simple_cartesian.h>
#include <CGAL/linear_least_squares_fitting_3.h>

#include <cmath>
#include <random>

using vmesh::Float3;

TEST(PlaneTest, DefaultIsZEqualsZeroAndThePointConstructorSetsTheOffset)
{
    const Plane plane;
    EXPECT_EQ(plane.Normal(), (Float3{0, 0, 1}));
    EXPECT_EQ(plane.Offset(), 0.0f);
    EXPECT_EQ(plane.Distance(Float3{3, 4, -2}), 2.0f); // opposite the normal: positive

    // The offset is the dot product of normal and point, 1 * 2 = 2. The distance of (0, 5, 0) is
    // offset minus its own dot product, 2 - 5 = -3. Projecting adds distance times normal, so y
    // goes from 5 to 5 - 3 = 2 while x and z stay.
    const Plane shifted(Float3{0, 1, 0}, Float3{7, 2, -1});
    EXPECT_EQ(shifted.Offset(), 2.0f);
    EXPECT_EQ(shifted.Distance(Float3{0, 5, 0}), -3.0f);
    EXPECT_EQ(shifted.Project(Float3{1, 5, 9}), (Float3{1, 2, 9}));
}

TEST(PlaneTest, FitOfPointsOnZEqualsFive)
{
    std::vector<Float3> points;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            points.push_back(Float3{float(i) - 1.5f, float(j) * 0.7f, 5.0f});
    const Plane plane = Plane::Fit(points);
    EXPECT_NEAR(std::abs(plane.Normal().z), 1.0f, 1e-6f);
    // The normal may come out as +z or -z, and the offset changes sign with it: 5 or -5.
    EXPECT_NEAR(plane.Offset(), 5.0f * plane.Normal().z, 1e-5f);
    for (const Float3& p : points) {
        EXPECT_NEAR(plane.Distance(p), 0.0f, 1e-5f);
        const Float3 projected = plane.Project(p);
        EXPECT_NEAR(projected.x, p.x, 1e-5f);
        EXPECT_NEAR(projected.y, p.y, 1e-5f);
        EXPECT_NEAR(projected.z, p.z, 1e-5f);
    }
}

TEST(PlaneTest, SinglePointGivesAUnitNormalThroughIt)
{
    const Float3 point{1, 2, 3};
    // One point has no spread to give a direction, so the test asks just for a unit normal and a
    // plane through the point.
    const Plane plane = Plane::Fit({point});
    EXPECT_NEAR(vmesh::Length(plane.Normal()), 1.0f, 1e-6f);
    EXPECT_NEAR(plane.Distance(point), 0.0f, 1e-6f);
}

TEST(PlaneTest, NoisyPlanarSamplesMatchCgalLeastSquaresFit)
{
    using Kernel = CGAL::Simple_cartesian<double>;
    std::mt19937 random(42);
    std::uniform_real_distribution<float> spread(-2.0f, 2.0f);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    // u, v and n form an orthonormal frame, so noise along n is purely off the plane: a deviation
    // of 0.01 against a spread of 2 either way.
    const Float3 u = vmesh::NormalizedOrZero(Float3{1, 0.3f, -0.2f});
    const Float3 v = vmesh::NormalizedOrZero(vmesh::Cross(Float3{0.1f, 0.4f, 1.0f}, u));
    const Float3 n = vmesh::Cross(u, v);
    const Float3 origin{0.5f, -1.0f, 2.0f};

    for (const size_t count : {50u, 2000u}) {
        std::vector<Float3> points;
        std::vector<Kernel::Point_3> cgalPoints;
        for (size_t i = 0; i < count; ++i) {
            // Drawn one at a time: within one expression the order of the
            // draws is the compiler's choice, and so were the points.
            const float offPlane = noise(random);
            const float alongV = spread(random);
            const float alongU = spread(random);
            const Float3 p = origin + u * alongU + v * alongV + n * offPlane;
            points.push_back(p);
            cgalPoints.emplace_back(p.x, p.y, p.z);
        }
        Kernel::Plane_3 reference;
        CGAL::linear_least_squares_fitting_3(cgalPoints.begin(), cgalPoints.end(), reference,
                                             CGAL::Dimension_tag<0>());
        // CGAL's orthogonal vector need not have unit length, and without the division the cosine
        // below would be wrong.
        const Kernel::Vector_3 r = reference.orthogonal_vector() / std::sqrt(reference.orthogonal_vector().squared_length());
        const Plane plane = Plane::Fit(points);
        const Float3 m = plane.Normal();
        const double cosine = std::abs(m.x * r.x() + m.y * r.y() + m.z * r.z());
        // Rounding can push the cosine slightly above 1; the clamp keeps the root from becoming
        // NaN. With atan2 the small angle comes from both sine and cosine.
        const double sine = std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
        EXPECT_LT(std::atan2(sine, cosine), 1e-5) << count << " points";
    }
}
