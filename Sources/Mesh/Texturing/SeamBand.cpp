#include "Sources/Mesh/Texturing/SeamBand.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <QString>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kChannels = 3;

inline bool Set(const uint8_t* buffer, size_t pixel) { return buffer[pixel * 4] != 0; }

uint8_t ToByte(double value)
{
    if (!(value > 0.0)) // negative, and a NaN that slipped through, become 0
        return 0;
    if (value > 255.0)
        return 255;
    return static_cast<uint8_t>(value);
}

} // namespace

SeamBand::SeamBand(int width, int height, int radius)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_radius(radius),
      m_fatEdge(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0), m_composite(m_fatEdge.size(), 0)
{
}

SeamBand::Outcome SeamBand::Blend(uint8_t* target, const Renders& renders)
{
    System system;
    Assemble(target, renders, system);
    if (system.size == 0)
        return Outcome::NoBand;
    if (!Solve(system))
        return Outcome::Singular;
    ExtendSeamOutward(renders);
    std::memcpy(target, m_composite.data(), m_composite.size());
    return Outcome::Solved;
}

void SeamBand::Assemble(const uint8_t* target, const Renders& renders, System& system)
{
    system = System();
    if (target == nullptr || !renders.mask || !renders.edgeTexture || !renders.edgeMask || m_fatEdge.empty())
        return;
    std::fill(m_fatEdge.begin(), m_fatEdge.end(), uint8_t(0));
    // The composite starts as the target, so its alpha (never written by
    // the passes) survives the final copy.
    std::memcpy(m_composite.data(), target, m_composite.size());
    MarkBandAndSeam(target, renders);
    BuildSystem(target, system);
}

void SeamBand::MarkBandAndSeam(const uint8_t* target, const Renders& renders)
{
    // A pixel is in the band when a seam pixel lies within r along both
    // axes: the seam's square dilation, found as a row pass and a column
    // pass over running counts, so the cost no longer grows with r^2 for
    // every seam pixel.
    const int r = std::max(0, m_radius);
    const size_t width = static_cast<size_t>(m_width);
    std::vector<int> runs(width + 1);
    std::vector<uint8_t> nearInRow(m_fatEdge.size() / 4, 0);
    for (int y = 0; y < m_height; ++y) {
        const size_t row = static_cast<size_t>(y) * width;
        runs[0] = 0;
        for (int x = 0; x < m_width; ++x) {
            const size_t p = row + static_cast<size_t>(x);
            const bool seam = Set(renders.edgeMask, p);
            runs[static_cast<size_t>(x) + 1] = runs[static_cast<size_t>(x)] + (seam ? 1 : 0);
            uint8_t* out = &m_composite[p * 4];
            std::memcpy(out, seam ? &renders.edgeTexture[p * 4] : &target[p * 4], kChannels);
        }
        for (int x = 0; x < m_width; ++x) {
            const int low = std::max(0, x - r), high = std::min(m_width - 1, x + r);
            nearInRow[row + static_cast<size_t>(x)] = runs[static_cast<size_t>(high) + 1] > runs[static_cast<size_t>(low)];
        }
    }
    std::vector<int> column(static_cast<size_t>(m_height) + 1);
    for (int x = 0; x < m_width; ++x) {
        column[0] = 0;
        for (int y = 0; y < m_height; ++y)
            column[static_cast<size_t>(y) + 1] = column[static_cast<size_t>(y)]
                                               + nearInRow[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
        for (int y = 0; y < m_height; ++y) {
            const int low = std::max(0, y - r), high = std::min(m_height - 1, y + r);
            if (column[static_cast<size_t>(high) + 1] == column[static_cast<size_t>(low)])
                continue;
            const size_t q = static_cast<size_t>(y) * width + static_cast<size_t>(x);
            if (Set(renders.mask, q) && !Set(renders.edgeMask, q))
                std::memset(&m_fatEdge[q * 4], 255, kChannels);
        }
    }
}

void SeamBand::BuildSystem(const uint8_t* target, System& system) const
{
    const size_t pixels = m_fatEdge.size() / 4;
    std::vector<int> index(pixels, -1);
    for (size_t p = 0; p < pixels; ++p)
        if (Set(m_fatEdge.data(), p)) {
            index[p] = system.size++;
            system.pixels.push_back(p);
        }
    if (system.size == 0)
        return;
    system.triplets.reserve(static_cast<size_t>(system.size) * 5);
    for (std::vector<double>& rhs : system.rhs)
        rhs.assign(static_cast<size_t>(system.size), 0.0);
    const int dx[4] = {0, -1, 0, 1}; // up, left, down, right
    const int dy[4] = {-1, 0, 1, 0};
    for (size_t p : system.pixels) {
        const int x = static_cast<int>(p % static_cast<size_t>(m_width));
        const int y = static_cast<int>(p / static_cast<size_t>(m_width));
        const int row = index[p];
        int neighbours = 0;
        for (int k = 0; k < 4; ++k) {
            const int qx = x + dx[k], qy = y + dy[k];
            if (qx < 0 || qy < 0 || qx >= m_width || qy >= m_height)
                continue;
            const size_t q = static_cast<size_t>(qy) * m_width + qx;
            ++neighbours;
            for (int c = 0; c < kChannels; ++c)
                system.rhs[c][static_cast<size_t>(row)] += double(target[p * 4 + c]) - double(target[q * 4 + c]);
            if (index[q] >= 0)
                system.triplets.push_back({row, index[q], -1.0});
            else
                for (int c = 0; c < kChannels; ++c)
                    system.rhs[c][static_cast<size_t>(row)] += double(m_composite[q * 4 + c]);
        }
        if (neighbours > 0)
            system.triplets.push_back({row, row, double(neighbours)});
    }
}

bool SeamBand::Solve(const System& system)
{
    const int count = system.size;
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(system.triplets.size());
    for (const Triplet& t : system.triplets)
        triplets.emplace_back(t.row, t.column, t.value);
    Eigen::MatrixXd rhs(count, kChannels);
    for (int c = 0; c < kChannels; ++c)
        rhs.col(c) = Eigen::Map<const Eigen::VectorXd>(system.rhs[c].data(), count);
    // Every part of the band is 4-adjacent to a pixel outside it (the seam
    // pixels never join the band), so the system is positive definite; the
    // factorisation is still checked rather than trusted.
    Eigen::SparseMatrix<double> matrix(count, count);
    matrix.setFromTriplets(triplets.begin(), triplets.end()); // duplicates add up
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> solver;
    solver.compute(matrix);
    if (solver.info() != Eigen::Success) {
        LogHub::Log(QStringLiteral("Seam blending: the band of %1 pixels is singular; the view is left unchanged.")
                        .arg(count),
                    false);
        return false;
    }
    const Eigen::MatrixXd solution = solver.solve(rhs);
    if (solver.info() != Eigen::Success || !solution.allFinite()) {
        LogHub::Log(QStringLiteral("Seam blending: the band of %1 pixels could not be solved; left unchanged.")
                        .arg(count),
                    false);
        return false;
    }
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < kChannels; ++c)
            m_composite[system.pixels[static_cast<size_t>(i)] * 4 + c] = ToByte(solution(i, c));
    return true;
}

void SeamBand::ExtendSeamOutward(const Renders& renders)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const size_t p = static_cast<size_t>(y) * m_width + x;
            if (!Set(renders.edgeMask, p))
                continue;
            for (int qy = std::max(0, y - 1); qy <= std::min(m_height - 1, y + 1); ++qy)
                for (int qx = std::max(0, x - 1); qx <= std::min(m_width - 1, x + 1); ++qx) {
                    const size_t q = static_cast<size_t>(qy) * m_width + qx;
                    if (!Set(renders.mask, q) && !Set(renders.edgeMask, q))
                        std::memcpy(&m_composite[q * 4], &renders.edgeTexture[p * 4], kChannels);
                }
        }
}
