#include "Sources/Mesh/Texturing/SymmetricPatternAmd.h"

#include <Eigen/SparseCholesky>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A seam band's system on a grid: a variable per marked pixel, -1 between
// 4-adjacent ones, the count of in-grid neighbours on the diagonal.
Eigen::SparseMatrix<double> BandSystem(int width, int height, double marked, unsigned seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution mark(marked);
    std::vector<int> variable(size_t(width * height), -1);
    int count = 0;
    for (int& v : variable)
        if (mark(random))
            v = count++;
    std::vector<Eigen::Triplet<double>> entries;
    const int dx[4] = {0, -1, 0, 1}, dy[4] = {-1, 0, 1, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int row = variable[size_t(y * width + x)];
            if (row < 0)
                continue;
            int degree = 0;
            for (int k = 0; k < 4; ++k) {
                const int qx = x + dx[k], qy = y + dy[k];
                if (qx < 0 || qy < 0 || qx >= width || qy >= height)
                    continue;
                ++degree;
                if (const int column = variable[size_t(qy * width + qx)]; column >= 0)
                    entries.emplace_back(row, column, -1.0);
            }
            entries.emplace_back(row, row, double(degree));
        }
    Eigen::SparseMatrix<double> matrix(count, count);
    matrix.setFromTriplets(entries.begin(), entries.end());
    return matrix;
}

// Bands thin and dense, on grids of both shapes: the factorisation of the
// lower half alone with this ordering solves the system to the same bits
// as Eigen's own AMD ordering of the whole matrix, and the orderings agree.
TEST(SymmetricPatternAmd, SolvesAsEigensAmdOrderingBitForBit)
{
    struct Case
    {
        int width, height;
        double marked;
    };
    for (const Case c : {Case{40, 30, 0.3}, Case{40, 30, 0.9}, Case{7, 120, 0.6}, Case{200, 12, 0.75}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.marked);
        const Eigen::SparseMatrix<double> whole = BandSystem(c.width, c.height, c.marked, 7u * unsigned(c.width));
        const Eigen::SparseMatrix<double> lower = whole.triangularView<Eigen::Lower>();
        ASSERT_GT(whole.rows(), 100);

        Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> ours, eigens;
        Eigen::SparseMatrix<double> symmetric;
        symmetric = whole.selfadjointView<Eigen::Lower>();
        SymmetricPatternAmd()(symmetric, ours);
        Eigen::AMDOrdering<int>()(symmetric, eigens);
        EXPECT_TRUE(ours.indices() == eigens.indices());

        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, SymmetricPatternAmd> fast(lower);
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> stock(whole);
        ASSERT_EQ(fast.info(), Eigen::Success);
        ASSERT_EQ(stock.info(), Eigen::Success);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> colour(-255, 510);
        Eigen::MatrixXd sides(whole.rows(), 3);
        for (Eigen::Index i = 0; i < sides.size(); ++i)
            sides.data()[i] = colour(random);
        const Eigen::MatrixXd a = fast.solve(sides), b = stock.solve(sides);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(double)), 0);
    }
}

} // namespace
