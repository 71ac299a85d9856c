#include "Sources/Mesh/Texturing/SeamBand.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <QString>

#include <algorithm>
#include <cmath>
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
    // Outside the window the composite is the target's own bytes.
    for (int y = m_window.top; y < m_window.bottom; ++y) {
        const size_t first = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(m_window.left)) * 4;
        std::memcpy(target + first, m_composite.data() + first, static_cast<size_t>(m_window.right - m_window.left) * 4);
    }
    return Outcome::Solved;
}

void SeamBand::Assemble(const uint8_t* target, const Renders& renders, System& system)
{
    system = System();
    if (target == nullptr || !renders.mask || !renders.edgeTexture || !renders.edgeMask || m_fatEdge.empty())
        return;
    // The band is only ever marked inside a window: clearing the last
    // one clears it all.
    for (int y = m_window.top; y < m_window.bottom; ++y) {
        const size_t first = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(m_window.left)) * 4;
        std::fill_n(m_fatEdge.begin() + static_cast<std::ptrdiff_t>(first),
                    static_cast<size_t>(m_window.right - m_window.left) * 4, uint8_t(0));
    }
    FindWindow(renders);
    // Inside the window the composite starts as the target, so its alpha
    // (never written by the passes) survives the final copy; nothing
    // outside the window is read or written back.
    for (int y = m_window.top; y < m_window.bottom; ++y) {
        const size_t first = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(m_window.left)) * 4;
        std::memcpy(m_composite.data() + first, target + first, static_cast<size_t>(m_window.right - m_window.left) * 4);
    }
    MarkBandAndSeam(target, renders);
    BuildSystem(target, system);
}

void SeamBand::FindWindow(const Renders& renders)
{
    m_window = renders.window ? *renders.window : WindowOf(renders.edgeMask);
}

SeamBand::Window SeamBand::WindowOf(const uint8_t* edgeMask) const
{
    Window whole;
    whole.bottom = m_height;
    whole.right = m_width;
    return WindowOf(edgeMask, whole);
}

SeamBand::Window SeamBand::WindowOf(const uint8_t* edgeMask, const Window& within) const
{
    Window window;
    if (!edgeMask)
        return window;
    const int first = std::max(0, within.left), end = std::min(m_width, within.right);
    int top = m_height, bottom = -1, left = m_width, right = -1;
    for (int y = std::max(0, within.top); y < std::min(m_height, within.bottom) && first < end; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(m_width);
        // Most rows hold no seam: find the first and the last set pixel
        // from either end, so a row costs one pass at most.
        int x = first;
        while (x < end && !Set(edgeMask, row + static_cast<size_t>(x)))
            ++x;
        if (x == end)
            continue;
        int last = end - 1;
        while (!Set(edgeMask, row + static_cast<size_t>(last)))
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    if (bottom < 0)
        return window;
    // The band reaches r past the seam, its equations one pixel further,
    // and the seam's outward copy one pixel past the seam.
    const int reach = std::max(0, m_radius) + 1;
    window.top = std::max(0, top - reach);
    window.bottom = std::min(m_height, bottom + reach + 1);
    window.left = std::max(0, left - reach);
    window.right = std::min(m_width, right + reach + 1);
    return window;
}

SeamBand::Window SeamBand::WindowOfSegments(const float* vertices, size_t vertexCount, size_t stride) const
{
    Window window;
    if (!vertices || vertexCount == 0 || stride < 2 || m_width <= 0 || m_height <= 0)
        return window;
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300}; // columns, rows
    for (size_t k = 0; k < vertexCount; ++k) {
        const float u = vertices[k * stride], v = vertices[k * stride + 1];
        if (!std::isfinite(u) || !std::isfinite(v)) {
            window.bottom = m_height;
            window.right = m_width;
            return window;
        }
        const double at[2] = {double(u) * m_width - 0.5, (1.0 - double(v)) * m_height - 0.5};
        for (int a = 0; a < 2; ++a) {
            low[a] = std::min(low[a], at[a]);
            high[a] = std::max(high[a], at[a]);
        }
    }
    // A drawn line lights pixels within one of its points; two give room
    // for any rasterisation rule. Then WindowOf's growth.
    const double grow = 2.0 + std::max(0, m_radius) + 1;
    const auto clampTo = [](double value, int size) {
        return static_cast<int>(std::min<double>(size, std::max(0.0, value)));
    };
    window.left = clampTo(std::floor(low[0] - grow), m_width);
    window.right = clampTo(std::ceil(high[0] + grow) + 1, m_width);
    window.top = clampTo(std::floor(low[1] - grow), m_height);
    window.bottom = clampTo(std::ceil(high[1] + grow) + 1, m_height);
    return window;
}

bool SeamBand::Holds(const Window& outer, const Window& inner)
{
    return inner.Empty()
        || (outer.top <= inner.top && inner.bottom <= outer.bottom && outer.left <= inner.left
            && inner.right <= outer.right);
}

void SeamBand::MarkBandAndSeam(const uint8_t* target, const Renders& renders)
{
    // A pixel is in the band when a seam pixel lies within r along both
    // axes: the seam's square dilation, found as a row pass and a column
    // pass over running counts inside the seam's window, so the cost no
    // longer grows with r^2 for every seam pixel.
    (void)target; // the composite already holds the target's bytes
    const int r = std::max(0, m_radius);
    const Window& w = m_window;
    const int columns = w.right - w.left, rows = w.bottom - w.top;
    if (columns <= 0 || rows <= 0)
        return;
    const size_t width = static_cast<size_t>(m_width);
    std::vector<int> runs(static_cast<size_t>(columns) + 1);
    std::vector<uint8_t> nearInRow(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    for (int y = w.top; y < w.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * width + static_cast<size_t>(w.left);
        runs[0] = 0;
        for (int i = 0; i < columns; ++i) {
            const size_t p = row + static_cast<size_t>(i);
            const bool seam = Set(renders.edgeMask, p);
            runs[static_cast<size_t>(i) + 1] = runs[static_cast<size_t>(i)] + (seam ? 1 : 0);
            if (seam)
                std::memcpy(&m_composite[p * 4], &renders.edgeTexture[p * 4], kChannels);
        }
        uint8_t* nearRow = &nearInRow[static_cast<size_t>(y - w.top) * static_cast<size_t>(columns)];
        for (int i = 0; i < columns; ++i) {
            const int low = std::max(0, i - r), high = std::min(columns - 1, i + r);
            nearRow[i] = runs[static_cast<size_t>(high) + 1] > runs[static_cast<size_t>(low)];
        }
    }
    // Running counts down the columns, a row of them at a time.
    std::vector<int> counts((static_cast<size_t>(rows) + 1) * static_cast<size_t>(columns), 0);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            counts[(static_cast<size_t>(j) + 1) * columns + i] =
                counts[static_cast<size_t>(j) * columns + i] + nearInRow[static_cast<size_t>(j) * columns + i];
    for (int j = 0; j < rows; ++j) {
        const int low = std::max(0, j - r), high = std::min(rows - 1, j + r);
        const int* above = &counts[static_cast<size_t>(low) * columns];
        const int* below = &counts[(static_cast<size_t>(high) + 1) * columns];
        const size_t row = static_cast<size_t>(w.top + j) * width + static_cast<size_t>(w.left);
        for (int i = 0; i < columns; ++i) {
            if (below[i] == above[i])
                continue;
            const size_t q = row + static_cast<size_t>(i);
            if (Set(renders.mask, q) && !Set(renders.edgeMask, q))
                std::memset(&m_fatEdge[q * 4], 255, kChannels);
        }
    }
}

void SeamBand::BuildSystem(const uint8_t* target, System& system) const
{
    const Window& w = m_window;
    const int columns = w.right - w.left, rows = w.bottom - w.top;
    if (columns <= 0 || rows <= 0)
        return;
    const size_t width = static_cast<size_t>(m_width);
    // Variable of each window pixel, -1 outside the band.
    std::vector<int> index(static_cast<size_t>(columns) * static_cast<size_t>(rows), -1);
    const auto indexOf = [&](size_t p) -> int& {
        const size_t x = p % width, y = p / width;
        return index[(y - static_cast<size_t>(w.top)) * static_cast<size_t>(columns) + (x - static_cast<size_t>(w.left))];
    };
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x) {
            const size_t p = static_cast<size_t>(y) * width + static_cast<size_t>(x);
            if (Set(m_fatEdge.data(), p)) {
                indexOf(p) = system.size++;
                system.pixels.push_back(p);
            }
        }
    if (system.size == 0)
        return;
    system.triplets.reserve(static_cast<size_t>(system.size) * 5);
    for (std::vector<double>& rhs : system.rhs)
        rhs.assign(static_cast<size_t>(system.size), 0.0);
    const int dx[4] = {0, -1, 0, 1}; // up, left, down, right
    const int dy[4] = {-1, 0, 1, 0};
    for (size_t p : system.pixels) {
        const int x = static_cast<int>(p % width);
        const int y = static_cast<int>(p / width);
        const int row = indexOf(p);
        int neighbours = 0;
        for (int k = 0; k < 4; ++k) {
            const int qx = x + dx[k], qy = y + dy[k];
            if (qx < 0 || qy < 0 || qx >= m_width || qy >= m_height)
                continue;
            const size_t q = static_cast<size_t>(qy) * width + static_cast<size_t>(qx);
            ++neighbours;
            for (int c = 0; c < kChannels; ++c)
                system.rhs[c][static_cast<size_t>(row)] += double(target[p * 4 + c]) - double(target[q * 4 + c]);
            // Band pixels lie a pixel inside the window, so q is in it.
            const int column = indexOf(q);
            if (column >= 0)
                system.triplets.push_back({row, column, -1.0});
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
    const Window& w = m_window;
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x) {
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
