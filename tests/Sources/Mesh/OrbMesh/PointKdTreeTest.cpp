// The k nearest points against testing every point, on clouds where cells
// lie just beyond the farthest kept point: a cell left out that held a
// nearer point changes the distances found.
#include "Sources/Mesh/OrbMesh/PointKdTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using vmesh::Float3;

namespace {

// Returns sorted squared distances, not points: with repeated or equally distant points several
// choices of neighbours are right, but the distances are the same.
std::vector<float> NearestByTestingEach(const std::vector<Float3>& points, const Float3& query, size_t k)
{
    std::vector<float> distances;
    for (const Float3& p : points) {
        const Float3 d = p - query;
        distances.push_back(vmesh::Dot(d, d));
    }
    std::sort(distances.begin(), distances.end());
    // A k beyond the cloud gives one entry per point rather than padding zeros.
    distances.resize(std::min(k, distances.size()));
    return distances;
}

} // namespace

TEST(PointKdTree, FindsTheDistancesOfTestingEveryPoint)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    struct Cloud
    {
        const char* name;
        std::vector<Float3> points;
    };
    std::vector<Cloud> clouds(3);
    clouds[0].name = "uniform";
    clouds[1].name = "grid with repeated points";
    clouds[2].name = "thin sheet";
    for (int i = 0; i < 20000; ++i) {
        // Elements of a braced list are evaluated left to right, so the order of the draws is
        // fixed here.
        clouds[0].points.push_back({unit(random), unit(random), unit(random)});
        // The sheet is 2 wide in x and z but only 0.0002 thick in y.
        clouds[2].points.push_back({unit(random), 1e-4f * unit(random), unit(random)});
    }
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 20; ++z)
                for (int copy = 0; copy < 2; ++copy)
                    clouds[1].points.push_back({0.1f * float(x), 0.1f * float(y), 0.1f * float(z)});
    for (const Cloud& cloud : clouds) {
        SCOPED_TRACE(cloud.name);
        const PointKdTree tree(cloud.points);
        for (size_t k : {size_t(1), size_t(7), size_t(300), size_t(5000)}) {
            // One search object serves twenty queries, so each call has to discard the results of
            // the one before.
            PointKdTree::Search search(k);
            for (int q = 0; q < 20; ++q) {
                // Half the queries on points, half between them.
                const Float3 query = q % 2 ? cloud.points[random() % cloud.points.size()]
                                           : Float3{unit(random), unit(random), unit(random)};
                tree.FindNearest(query, search);
                std::vector<float> found;
                for (size_t i = 0; i < search.ResultCount(); ++i)
                    found.push_back(search.ResultDistanceSquared(i));
                // Sorting makes the comparison independent of the order in which the search keeps
                // its results.
                std::sort(found.begin(), found.end());
                // The floats are compared exactly, so the tree has to compute squared distances
                // with the same rounding as the loop over all points.
                ASSERT_EQ(found, NearestByTestingEach(cloud.points, query, k)) << "k " << k << " query " << q;
            }
        }
    }
}
