/*
 * Checks the k-d tree in three ways: the shape it is built into, its nearest, k-nearest, radius
 * and traversal answers on small clouds, and its agreement with nanoflann on larger ones. Points
 * go in as a flat array of x, y, z floats and come back as pointers into that same array. A test
 * therefore names point i as xyz.data() + 3 * i, and the array must stay alive and unresized while
 * a tree over it is in use. Random clouds come from fixed seeds, so a failure repeats.
 */
#include "Sources/Mesh/Triangulator/KDTree.h"

#include <gtest/gtest.h>

#include "tests/Sources/Mesh/CgalDemoData.h"

#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <random>

using triangulator::KDTree;

namespace {

// Widens to double before subtracting, so that float rounding of the differences does not disturb
// the order checks or the tolerances below.
double SquaredDistance(const float* a, const float* b)
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum;
}

size_t CountPoints(const KDTree::Node* node)
{
    return node->leaf ? node->points.size() : CountPoints(node->left.get()) + CountPoints(node->right.get());
}

// The coordinates lie in [-1, 1), and the same seed gives the same cloud on each run.
std::vector<float> RandomPoints(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::vector<float> xyz(count * 3);
    for (float& v : xyz)
        v = coordinate(random);
    return xyz;
}

// Points along x with distinct coordinates, small spread on y and z.
std::vector<float> LinePoints(const std::vector<float>& xs)
{
    std::vector<float> xyz;
    for (size_t i = 0; i < xs.size(); ++i) {
        xyz.push_back(xs[i]);
        // y takes 0, 0.01 and 0.02 in turn and z takes 0 and 0.01, so for the whole-number xs used
        // below x has by far the widest spread.
        xyz.push_back(0.01f * float(i % 3));
        xyz.push_back(0.01f * float(i % 2));
    }
    return xyz;
}

} // namespace

// With x running from 0 to 20, the middle of the 21 sorted values is 10. Points strictly below it,
// 0 to 9, go left and the median itself goes right with 11 to 20, hence ten and eleven.
TEST(KDTreeTest, TwentyPointsMakeOneLeafAndTwentyOneSplitIntoTenAndEleven)
{
    std::vector<float> xs;
    for (int i = 0; i < 21; ++i)
        xs.push_back(float(i));
    const std::vector<float> twenty = LinePoints(std::vector<float>(xs.begin(), xs.begin() + 20));
    const KDTree leaf(twenty.data(), 20);
    EXPECT_TRUE(leaf.Root()->leaf);
    EXPECT_EQ(leaf.Root()->points.size(), 20u);

    const std::vector<float> twentyOne = LinePoints(xs);
    const KDTree tree(twentyOne.data(), 21);
    const KDTree::Node* root = tree.Root();
    ASSERT_FALSE(root->leaf);
    EXPECT_EQ(root->splitAxis, 0);
    EXPECT_EQ(root->splitValue, 10.0f);
    EXPECT_EQ(root->left->points.size(), 10u);
    EXPECT_EQ(root->right->points.size(), 11u);
    // The child boxes meet at the split plane. The left box ends at 10 although its farthest point
    // has x = 9, so it is not shrunk to its points.
    EXPECT_EQ(root->left->box.max[0], 10.0f);
    EXPECT_EQ(root->right->box.min[0], 10.0f);
}

// Thirteen zeros and 1 to 12 make 25 values, whose middle one (index 12) is 0, the minimum. No
// point is strictly below it, so a split would leave the left child empty; the leaf then holds
// more than the usual twenty.
TEST(KDTreeTest, MedianAtTheMinimumKeepsAllPointsInOneLeaf)
{
    std::vector<float> xs(13, 0.0f);
    for (int i = 1; i <= 12; ++i)
        xs.push_back(float(i));
    const std::vector<float> xyz = LinePoints(xs);
    const KDTree tree(xyz.data(), 25);
    EXPECT_TRUE(tree.Root()->leaf);
    EXPECT_EQ(tree.Root()->points.size(), 25u);
}

TEST(KDTreeTest, KNearestRunsFromFarthestToNearestAndCapsAtThePointCount)
{
    const std::vector<float> xyz = RandomPoints(300, 7);
    const KDTree tree(xyz.data(), 300, 4);
    const float q[3] = {0.1f, -0.2f, 0.3f};

    std::vector<const float*> result;
    tree.FindKNearest(q, 12, result);
    ASSERT_EQ(result.size(), 12u);
    for (size_t i = 1; i < result.size(); ++i)
        EXPECT_GE(SquaredDistance(result[i - 1], q), SquaredDistance(result[i], q));
    // The nearest point comes last in the k-nearest answer, so back() has to match the single
    // nearest query.
    EXPECT_EQ(tree.FindNearest(q), result.back());

    // The same vector is passed again: 300 entries rather than 312 show that the earlier twelve
    // are replaced, not added to.
    tree.FindKNearest(q, 1000, result);
    ASSERT_EQ(result.size(), 300u);
    EXPECT_TRUE(std::is_sorted(result.begin(), result.end(), [&](const float* a, const float* b) {
        return SquaredDistance(a, q) > SquaredDistance(b, q);
    }));
    // Ordering by address puts equal pointers side by side, so unique() reaches the end only if no
    // point was returned twice.
    std::vector<const float*> sorted = result;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST(KDTreeTest, TiesKeepThePointFoundFirst)
{
    // Two points at the same distance in one leaf: the first one stays.
    const float xyz[] = {1, 0, 0, -1, 0, 0, 5, 5, 5};
    const KDTree tree(xyz, 3);
    // Points 0 and 1 are both at squared distance 1 and point 2 is at 75. Equality with xyz means
    // point 0 won, so a later point has to be strictly nearer to take over.
    const float origin[3] = {0, 0, 0};
    EXPECT_EQ(tree.FindNearest(origin), xyz);
}

TEST(KDTreeTest, RadiusIncludesTheBoundaryAndZeroFindsCoincidentPoints)
{
    std::vector<float> xyz = RandomPoints(200, 3);
    const float* target = xyz.data() + 3 * 17;
    // The coordinates are copied out because the insertions below may reallocate xyz and leave
    // target dangling.
    const std::vector<float> copy(target, target + 3);
    xyz.insert(xyz.end(), copy.begin(), copy.end()); // a duplicate of point 17
    // After 200 random points and the duplicate at index 200, this one gets index 201, half a unit
    // away along x.
    xyz.insert(xyz.end(), {copy[0] + 0.5f, copy[1], copy[2]});
    const KDTree tree(xyz.data(), int(xyz.size() / 3), 5);

    std::vector<const float*> result;
    tree.FindInRadius(copy.data(), 0.0f, result);
    // Sorting by address is sorting by index, which makes the two expected positions independent
    // of the order of the search.
    std::sort(result.begin(), result.end());
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], xyz.data() + 3 * 17);
    EXPECT_EQ(result[1], xyz.data() + 3 * 200);

    tree.FindInRadius(copy.data(), 0.5f, result);
    EXPECT_NE(std::find(result.begin(), result.end(), xyz.data() + 3 * 201), result.end());
}

TEST(KDTreeTest, LocationOnTheSplitValueSearchesTheRightChildFirst)
{
    // The median point (x = 10) is moved off the line, so from (10, 0, 0)
    // x = 9 (left child) and x = 11 (right child) are equally near: the one
    // met first, in the right child, is kept.
    std::vector<float> xyz;
    for (int i = 0; i < 21; ++i)
        xyz.insert(xyz.end(), {float(i), i == 10 ? 5.0f : 0.0f, 0.0f});
    const KDTree tree(xyz.data(), 21);
    ASSERT_FALSE(tree.Root()->leaf);
    ASSERT_EQ(tree.Root()->splitValue, 10.0f);
    const float onSplit[3] = {10.0f, 0.0f, 0.0f};
    // Offset 33 is point 11 and offset 27 is point 9, three floats to a point.
    EXPECT_EQ(tree.FindNearest(onSplit), xyz.data() + 33);
    // The largest float below 10 falls on the left side of the split, and there point 9 is also
    // truly the nearer one.
    const float justLeft[3] = {std::nextafter(10.0f, 0.0f), 0.0f, 0.0f};
    EXPECT_EQ(tree.FindNearest(justLeft), xyz.data() + 27);
}

TEST(KDTreeTest, WalkHandsOutEveryPointInNonDecreasingDistance)
{
    const std::vector<float> xyz = RandomPoints(500, 11);
    const KDTree tree(xyz.data(), 500, 7);
    const float q[3] = {0.5f, 0.5f, -0.5f};
    triangulator::SpatialDS::Traverse* walk = tree.CreateTraverse(q);
    std::vector<const float*> seen;
    float previous = 0.0f;
    // Starts negative so that the first check against previous = 0 passes only if Next has written
    // the distance.
    float distance = -1.0f;
    while (const float* p = walk->Next(distance)) {
        EXPECT_GE(distance, previous);
        // The walk reports plain distances, not squared ones.
        EXPECT_NEAR(distance, std::sqrt(SquaredDistance(p, q)), 1e-5);
        previous = distance;
        seen.push_back(p);
    }
    // The call that ends the walk returns null and sets the distance to 0; a further call still
    // returns null. The walk is handed back to the tree that created it, and releasing null is
    // accepted.
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(walk->Next(), nullptr);
    tree.ReleaseTraverse(walk);
    tree.ReleaseTraverse(nullptr);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.size(), 500u);
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

namespace {

// The point source nanoflann reads through these member names. It holds a reference, so the vector
// has to outlive the index built over it.
struct FlatCloud
{
    const std::vector<float>& xyz;
    size_t kdtree_get_point_count() const { return xyz.size() / 3; }
    float kdtree_get_pt(size_t index, size_t dim) const { return xyz[index * 3 + dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // Returning false tells nanoflann to compute the bounding box from the points itself.
        return false;
    }
};
using NanoTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, FlatCloud>, FlatCloud, 3>;

// Our k-nearest and radius answers hold the same distances as nanoflann's
// (distances, not indices: duplicate vertices may swap).
void ExpectSameAnswersAsNanoflann(const std::vector<float>& xyz, const std::vector<float>& queries, int k,
                                  float radius)
{
    const KDTree tree(xyz.data(), int(xyz.size() / 3));
    FlatCloud cloud{xyz};
    NanoTree reference(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    reference.buildIndex();

    std::vector<const float*> ours;
    std::vector<uint32_t> indices(static_cast<size_t>(k));
    std::vector<float> distances(static_cast<size_t>(k));
    std::vector<std::pair<uint32_t, float>> within;
    // Three floats make one query; the qi + 2 bound ignores an incomplete last one and copes with
    // an empty list.
    for (size_t qi = 0; qi + 2 < queries.size(); qi += 3) {
        const float* q = queries.data() + qi;
        tree.FindKNearest(q, k, ours);
        const size_t found = reference.knnSearch(q, size_t(k), indices.data(), distances.data());
        // A failed ASSERT returns from this helper only, which is why it has to be void. The sizes
        // must match before ours is indexed from its end below.
        ASSERT_EQ(ours.size(), found);
        for (size_t i = 0; i < found; ++i) {
            // ours runs farthest first, nanoflann's nearest first
            const double expected = SquaredDistance(xyz.data() + 3 * indices[i], q);
            EXPECT_NEAR(SquaredDistance(ours[found - 1 - i], q), expected, 1e-6 * (1.0 + expected));
        }

        tree.FindInRadius(q, radius, ours);
        // nanoflann's L2 metric works in squared distances, so it is given the radius squared. The
        // last argument turns its sorting off, since both answers are sorted by address
        // afterwards.
        reference.radiusSearch(q, radius * radius, within, nanoflann::SearchParams(32, 0.0f, false));
        std::vector<const float*> expected;
        for (const auto& hit : within)
            expected.push_back(xyz.data() + 3 * hit.first);
        std::sort(ours.begin(), ours.end());
        std::sort(expected.begin(), expected.end());
        // Points right at the radius may fall either side of float rounding.
        std::vector<const float*> difference;
        // Needs both ranges sorted alike, and leaves the points that only one of the two trees
        // reported.
        std::set_symmetric_difference(ours.begin(), ours.end(), expected.begin(), expected.end(),
                                      std::back_inserter(difference));
        for (const float* p : difference)
            EXPECT_NEAR(std::sqrt(SquaredDistance(p, q)), radius, 1e-5 * (1.0 + radius));
    }
}

} // namespace

TEST(KDTreeTest, AgreesWithNanoflannOnRandomPoints)
{
    const std::vector<float> xyz = RandomPoints(20000, 5);
    const std::vector<float> queries = RandomPoints(200, 6);
    ExpectSameAnswersAsNanoflann(xyz, queries, 17, 0.15f);
}

TEST(KDTreeTest, AgreesWithNanoflannOnBunnyVertices)
{
    const std::string path = cgaldemo::Unpack("data/meshes/bunny00.off");
    if (path.empty())
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    std::vector<float> xyz;
    ASSERT_TRUE(cgaldemo::ReadOffVertices(path, xyz));
    // Query at every 97th vertex (exact hits) and between vertices.
    std::vector<float> queries;
    // Steps 97 vertices at a time and adds two queries per step: the vertex itself and the
    // midpoint to the next vertex. The midpoint reads up to xyz[i + 5], hence the bound.
    for (size_t i = 0; i + 5 < xyz.size(); i += 3 * 97) {
        queries.insert(queries.end(), xyz.begin() + long(i), xyz.begin() + long(i) + 3);
        for (int a = 0; a < 3; ++a)
            queries.push_back(0.5f * (xyz[i + size_t(a)] + xyz[i + 3 + size_t(a)]));
    }
    // The longest side of the bounding box. Taking the radius as 2 percent of it keeps the search
    // in proportion to the mesh, whatever its units.
    float extent = 0.0f;
    for (int a = 0; a < 3; ++a) {
        float lo = xyz[size_t(a)], hi = lo;
        for (size_t i = size_t(a); i < xyz.size(); i += 3) {
            lo = std::min(lo, xyz[i]);
            hi = std::max(hi, xyz[i]);
        }
        extent = std::max(extent, hi - lo);
    }
    ExpectSameAnswersAsNanoflann(xyz, queries, 25, 0.02f * extent);
}
