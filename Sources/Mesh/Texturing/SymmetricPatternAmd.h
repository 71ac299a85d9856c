#pragma once

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>

// Eigen's approximate minimum-degree ordering for a matrix whose pattern is
// symmetric already: Eigen's simplicial factorisations hand their ordering
// both halves of the matrix, each column's rows ascending. AMDOrdering first
// forms the pattern of A^T + A, which is A's own then, at the price of a
// transpose and a sum per system; the ordering reads the pattern alone, so
// this gives the same permutation for less.
struct SymmetricPatternAmd
{
    using PermutationType = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;
    template <typename MatrixType>
    void operator()(const MatrixType& symmetric, PermutationType& permutation) const
    {
        Eigen::SparseMatrix<typename MatrixType::Scalar, Eigen::ColMajor, int> pattern = symmetric;
        Eigen::internal::minimum_degree_ordering(pattern, permutation);
    }
};
