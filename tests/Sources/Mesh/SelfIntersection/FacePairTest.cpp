// The face-pair test on small cases, and the pairs found next to CGAL's
// self_intersections on real and generated meshes.
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"
#include "tests/Sources/Mesh/CgalDemoData.h"
#include "tests/Sources/Mesh/SelfIntersection/CgalSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

using selfxtest::PairSet;
using selfxtest::Soup;

struct P
{
    float x, y, z;
};

// Builds a store from literal tables; the faces refer to points by their place in the list.
SelfIntersectionRemover Store(const std::vector<P>& points, const std::vector<std::array<int32_t, 3>>& faces)
{
    SelfIntersectionRemover store;
    for (const P& p : points)
        store.AddPoint(p.x, p.y, p.z);
    for (const auto& f : faces)
        store.AddFace(f[0], f[1], f[2]);
    return store;
}

TEST(FacePairTest, CasesTable)
{
    // A right triangle in z = 0 that forms face 0 of each row. Points passed to with() are
    // appended, so their numbers start at 3.
    const std::vector<P> base = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto with = [&](std::vector<P> extra) {
        std::vector<P> points = base;
        points.insert(points.end(), extra.begin(), extra.end());
        return points;
    };
    struct Case
    {
        const char* name;
        std::vector<P> points;
        std::vector<std::array<int32_t, 3>> faces;
        // The two face numbers handed to FacesIntersect.
        int32_t a, b;
        bool expected;
    };
    // In "crossing", the edge from z = -1 to z = 1 meets the plane at (0.2, 0.2), inside the base
    // since 0.2 + 0.2 < 1. In the coplanar fold, point 3 lies on the same side of the shared edge
    // as point 2, so the triangles overlap; at (0.5, -1) it lies on the other side and they only
    // share the edge. A face against itself is false, yet two different faces on the same three
    // points are true.
    const std::vector<Case> cases = {
        {"itself", base, {{0, 1, 2}}, 0, 0, false},
        {"same three points", base, {{0, 1, 2}, {2, 0, 1}}, 0, 1, true},
        {"same three points reversed", base, {{0, 1, 2}, {0, 2, 1}}, 0, 1, true},
        {"shared edge, sharp fold", with({{0.2f, 0.2f, 0.01f}}), {{0, 1, 2}, {1, 0, 3}}, 0, 1, false},
        {"shared edge, open", with({{0.5f, -1, 0.3f}}), {{0, 1, 2}, {1, 0, 3}}, 0, 1, false},
        {"coplanar fold at z = 0", with({{0.2f, 0.2f, 0}}), {{0, 1, 2}, {1, 0, 3}}, 0, 1, true},
        {"coplanar neighbours", with({{0.5f, -1, 0}}), {{0, 1, 2}, {1, 0, 3}}, 0, 1, false},
        {"shared point only", with({{-1, -0.2f, 0.5f}, {-0.2f, -1, -0.5f}}), {{0, 1, 2}, {0, 3, 4}}, 0, 1, false},
        {"shared point, opposite edge pierces",
         with({{0.3f, 0.3f, -1}, {0.3f, 0.3f, 1}}),
         {{0, 1, 2}, {0, 3, 4}},
         0,
         1,
         true},
        {"shared point, coplanar overlap", with({{0.5f, 0.1f, 0}, {0.1f, 0.5f, 0}}), {{0, 1, 2}, {0, 3, 4}}, 0, 1, true},
        {"duplicated points", with({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), {{0, 1, 2}, {3, 4, 5}}, 0, 1, true},
        {"crossing", with({{0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {-1, 0.2f, 0}}), {{0, 1, 2}, {3, 4, 5}}, 0, 1, true},
        {"apart", with({{0.2f, 0.2f, 1}, {0.2f, 0.2f, 2}, {-1, 0.2f, 1}}), {{0, 1, 2}, {3, 4, 5}}, 0, 1, false},
        {"corner touches the inside", with({{0.2f, 0.2f, 0}, {0.2f, 0.2f, 1}, {0.5f, 0.7f, 1}}), {{0, 1, 2}, {3, 4, 5}}, 0, 1, true},
        {"coplanar apart", with({{2, 2, 0}, {3, 2, 0}, {2, 3, 0}}), {{0, 1, 2}, {3, 4, 5}}, 0, 1, false},
        {"coplanar overlapping", with({{0.1f, 0.1f, 0}, {3, 0.1f, 0}, {0.1f, 3, 0}}), {{0, 1, 2}, {3, 4, 5}}, 0, 1, true},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        const SelfIntersectionRemover store = Store(c.points, c.faces);
        EXPECT_EQ(store.FacesIntersect(c.a, c.b), c.expected);
        // Callers may pass the faces in either order, so the swapped call must give the same
        // answer.
        EXPECT_EQ(store.FacesIntersect(c.b, c.a), c.expected) << "the test is symmetric";
    }
}

TEST(FacePairTest, PredicatesAnswerZeroWhenUndecided)
{
    using Pt = SelfIntersectionRemover::Point;
    // The first three points run counterclockwise seen from +z, so a fourth point above them gives
    // 1 and one below gives -1.
    EXPECT_EQ(SelfIntersectionRemover::Orient3D(Pt{0, 0, 0}, Pt{1, 0, 0}, Pt{0, 1, 0}, Pt{0, 0, 1}), 1);
    EXPECT_EQ(SelfIntersectionRemover::Orient3D(Pt{0, 0, 0}, Pt{1, 0, 0}, Pt{0, 1, 0}, Pt{0, 0, -1}), -1);
    // The test is against the whole plane: (3,3,0) is far outside the triangle and still gives 0.
    EXPECT_EQ(SelfIntersectionRemover::Orient3D(Pt{0, 0, 0}, Pt{1, 0, 0}, Pt{0, 1, 0}, Pt{3, 3, 0}), 0);
    // Points in one plane z = 0 leave the z extent 0: undecided.
    EXPECT_EQ(SelfIntersectionRemover::Orient3D(Pt{0, 0, 0}, Pt{1, 0, 0}, Pt{0, 1, 0}, Pt{1, 1, 0}), 0);
    using Pt2 = SelfIntersectionRemover::Point2;
    // Counterclockwise is 1, clockwise is -1, and three points on a line give 0.
    EXPECT_EQ(SelfIntersectionRemover::Orient2D(Pt2{0, 0}, Pt2{1, 0}, Pt2{0, 1}), 1);
    EXPECT_EQ(SelfIntersectionRemover::Orient2D(Pt2{0, 0}, Pt2{0, 1}, Pt2{1, 0}), -1);
    EXPECT_EQ(SelfIntersectionRemover::Orient2D(Pt2{0, 0}, Pt2{1, 1}, Pt2{2, 2}), 0);
    // Comparisons with NaN are false, so no component can win; the answer must still be a usable
    // axis number.
    const float nan = std::nanf("");
    const float degenerate[3] = {nan, nan, nan};
    EXPECT_EQ(SelfIntersectionRemover::DominantAxis(degenerate), 0);
    // All three magnitudes are 0.5, and the first axis is expected whatever the signs.
    const float tie[3] = {0.5f, -0.5f, 0.5f};
    EXPECT_EQ(SelfIntersectionRemover::DominantAxis(tie), 0);
}

TEST(FacePairTest, FlatLayoutFindsTheFoldedTriangle)
{
    // A strip in z = 0 whose last triangle folds back over its neighbour.
    const SelfIntersectionRemover store =
        Store({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.8f, 0.6f, 0}}, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}});
    // Point 4 has x + y = 1.4, beyond the diagonal x + y = 1 that separates faces 0 and 1, so face
    // 2 lies over face 1. It meets face 0 only at their shared point 2, so {0,2} must not appear.
    EXPECT_EQ(selfxtest::OurPairs(store), (PairSet{{1, 2}}));
}

struct Input
{
    // Also becomes the suffix of the test name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::string member; // CGAL demo file, empty for a generated mesh
    int kind;           // 0 as read, 1 crossing icospheres, 2 perturbed
};

class CgalPairsTest : public ::testing::TestWithParam<Input>
{
};

// Gives false when the demo file cannot be found or read, which the caller turns into a skip. The
// generated spheres need no file.
bool MakeInput(const Input& input, Soup& soup)
{
    // The centres are about 0.95 apart, between the difference 0.2 and the sum 1.8 of the radii,
    // so the surfaces cross. Each sphere has 1280 faces.
    if (input.kind == 1) {
        selfxtest::AddIcosphere(soup, 0, 0, 0, 1.0, 3);
        selfxtest::AddIcosphere(soup, 0.9, 0.3, 0.1, 0.8, 3);
        return true;
    }
    const std::string path = cgaldemo::Unpack("data/meshes/" + input.member);
    if (path.empty() || !selfxtest::LoadSoup(path, soup))
        return false;
    // The amplitude follows the size of the mesh: with a mean edge of 2, a point moves by up to
    // 0.7 on each axis, enough to push neighbouring faces through one another.
    if (input.kind == 2)
        selfxtest::Perturb(soup, 0.35 * selfxtest::MeanEdgeLength(soup), 7);
    return true;
}

TEST_P(CgalPairsTest, PairsEqualCgalsApartFromNearDegenerateOnes)
{
    Soup soup;
    if (!MakeInput(GetParam(), soup))
        GTEST_SKIP() << "CGAL demo data not installed (libcgal-demo)";
    selfxtest::SurfaceMesh mesh;
    // CGAL works on a connected mesh, so a soup that cannot become one ends the test here.
    ASSERT_TRUE(selfxtest::ToMesh(soup, mesh));
    const PairSet cgal = selfxtest::CgalPairs(mesh);
    const SelfIntersectionRemover store = selfxtest::ToStore(soup);
    const PairSet ours = selfxtest::OurPairs(store);

    // Collects every pair found by one side only. EXPECT_TRUE does not stop the test, so a pair
    // that fails the near-degenerate check is counted here too.
    std::vector<std::pair<int32_t, int32_t>> allowed;
    for (const PairSet* side : {&cgal, &ours})
        for (const auto& pair : *side) {
            // Looks the pair up in the opposite set; what both sides found needs no excuse.
            if ((side == &cgal ? ours : cgal).count(pair) != 0)
                continue;
            EXPECT_TRUE(selfxtest::NearDegenerate(store, pair.first, pair.second))
                << (side == &cgal ? "missed " : "extra ") << pair.first << "," << pair.second;
            allowed.push_back(pair);
        }
    std::cout << GetParam().name << ": " << cgal.size() << " pairs by CGAL, " << ours.size() << " ours, "
              << allowed.size() << " near-degenerate differences\n";
    // Keeps the near-degenerate excuse from hiding a broad disagreement: at most two differences,
    // or one per hundred CGAL pairs if that is more. With 150 pairs the limit is 2, with 1000 it
    // is 10.
    EXPECT_LE(allowed.size(), std::max<size_t>(2, cgal.size() / 100));
    // Two empty sets would agree without testing anything, so every input except fold.off must
    // have pairs.
    if (GetParam().kind != 0 || GetParam().member != "fold.off") {
        EXPECT_FALSE(cgal.empty()) << "the input is meant to intersect itself";
    }
}

// With nothing kept yet the new boxes are the kept ones: the search of the
// set against itself must hand out the candidates of the set against set
// search, every overlapping pair twice.
TEST(FacePairTest, FirstCandidatesAreThoseOfTheSetAgainstItself)
{
    Soup soup;
    selfxtest::AddIcosphere(soup, 0, 0, 0, 1.0, 3);
    selfxtest::AddIcosphere(soup, 0.9, 0.3, 0.1, 0.8, 3);
    const SelfIntersectionRemover store = selfxtest::ToStore(soup);
    // CandidatePairs fills this: it starts empty and holds one box per face after the call.
    std::vector<IntersectionBox> kept;
    IntersectionPairs candidates = store.CandidatePairs(kept, 0);
    EXPECT_EQ(kept.size(), soup.faces.size());

    // The copy gives each side of the search its own array, so nothing done to one range can
    // disturb the other.
    std::vector<IntersectionBox> a = store.MakeFaceBoxes(0, store.FaceCount()), b = a;
    IntersectionPairs expected;
    BoxesIntersector::IntersectSets(5, a.data(), a.data() + a.size(), b.data(), b.data() + b.size(), expected);
    // The box search gives no meaning to the order inside a pair.
    auto unordered = [](IntersectionPairs pairs) {
        // Works on a copy, leaving the caller's order alone. Sorting removes the order of
        // discovery but keeps repeats, so a pair handed out once instead of twice still makes the
        // comparison fail.
        for (auto& pair : pairs)
            if (pair.first > pair.second)
                std::swap(pair.first, pair.second);
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    // Without this, two empty lists would pass the comparison below.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(unordered(candidates), unordered(expected));
    // Both faces of a pair come first once, so both orders reach the test.
    std::sort(candidates.begin(), candidates.end());
    // For a candidate (3,7) there must also be (7,3). The sort just before is what binary_search
    // relies on.
    for (const IntersectionPair& pair : candidates)
        EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), std::make_pair(pair.second, pair.first)));
}

// Later iterations box only the appended faces and search them against
// everything kept: the candidates are those of the box routine at its own
// cutoff, whatever size the search hands over to the scan at.
TEST(FacePairTest, AppendedFacesMeetEveryKeptBox)
{
    Soup soup;
    selfxtest::AddIcosphere(soup, 0, 0, 0, 1.0, 3);
    selfxtest::AddIcosphere(soup, 0.9, 0.3, 0.1, 0.8, 3);
    SelfIntersectionRemover store = selfxtest::ToStore(soup);
    std::vector<IntersectionBox> kept;
    // Run only to fill kept with the boxes of the first 2560 faces; its candidates are not needed.
    store.CandidatePairs(kept, 0);
    // Faces from this number on are the appended ones.
    const int32_t first = store.FaceCount();
    Soup more;
    // The spheres get levels 2 and 4, hence 320 + 5120 faces.
    for (int level : {1, 3}) { // 5440 faces: more than the search scans at once
        // Starts afresh for each sphere, so that its indices begin at 0 and the first sphere is
        // not added again.
        more = Soup{};
        selfxtest::AddIcosphere(more, 0.4 * level, -0.2, 0.3, 0.5, level + 1);
        // Read before the new points go in, since it shifts the sphere's own indices to their
        // place in the store.
        const int32_t base = store.PointCount();
        for (const auto& p : more.points)
            store.AddPoint(float(p.x()), float(p.y()), float(p.z()));
        for (const auto& f : more.faces)
            store.AddFace(base + f[0], base + f[1], base + f[2]);
    }
    IntersectionPairs candidates = store.CandidatePairs(kept, first);
    // The call must append the new boxes to the old ones: 2560 + 5440 = 8000.
    EXPECT_EQ(kept.size(), size_t(store.FaceCount()));

    std::vector<IntersectionBox> added = store.MakeFaceBoxes(first, store.FaceCount());
    // Includes the added faces too, because they can also meet one another.
    std::vector<IntersectionBox> all = store.MakeFaceBoxes(0, store.FaceCount());
    IntersectionPairs expected;
    BoxesIntersector::IntersectSets(5, added.data(), added.data() + added.size(), all.data(), all.data() + all.size(),
                                    expected);
    auto unordered = [](IntersectionPairs pairs) {
        for (auto& pair : pairs)
            if (pair.first > pair.second)
                std::swap(pair.first, pair.second);
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    // Shows that the comparison covers a substantial number of pairs.
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_EQ(unordered(candidates), unordered(expected));
    // A pair of two old faces was already handed out by the first call and must not come back.
    for (const IntersectionPair& pair : candidates)
        EXPECT_TRUE(pair.first >= first || pair.second >= first) << pair.first << "," << pair.second;
}

INSTANTIATE_TEST_SUITE_P(Meshes, CgalPairsTest,
                         ::testing::Values(Input{"pig", "pig.off", 0}, Input{"fold", "fold.off", 0},
                                           Input{"tetra", "tetra_intersected_by_triangle.off", 0},
                                           Input{"icospheres", "", 1},
                                           Input{"elephant_perturbed", "elephant.off", 2}),
                         [](const ::testing::TestParamInfo<Input>& info) { return std::string(info.param.name); });

} // namespace
