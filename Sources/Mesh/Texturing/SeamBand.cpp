/*
 * Evens out colours along a seam by solving a Poisson equation in a band of pixels around it: the
 * band keeps the target's local differences while its border is fixed to the seam's new colours
 * and to the untouched pixels outside. Lay turns the masks into numbered pixels and neighbour
 * lists, Factorise prepares the matrix, and Finish adds the colours, solves and writes. The first
 * two steps need no colours, so one Plan can serve several targets with the same masks. Blend runs
 * the whole chain and Assemble exports the equations instead; both also refresh m_fatEdge, a
 * picture of the last band.
 */
#include "Sources/Mesh/Texturing/SeamBand.h"

#include "Sources/Mesh/Texturing/SymmetricPatternAmd.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The colour bytes of a 4-byte pixel. Writes to the target cover these three, so its alpha byte
// stays as it was.
constexpr int kChannels = 3;

// Looks at byte 0 of the pixel alone. A pointer moved on by three therefore tests alpha instead,
// which is how a marked edge texture can serve as the edge mask.
inline bool Set(const uint8_t* buffer, size_t pixel) { return buffer[pixel * 4] != 0; }

uint8_t ToByte(double value)
{
    // The test is written as a negation because comparisons with a NaN are false; value <= 0.0
    // would let it through to the cast. Fractions are cut off, so 254.9 becomes 254.
    if (!(value > 0.0)) // negative, and a NaN that slipped through, become 0
        return 0;
    if (value > 255.0)
        return 255;
    return static_cast<uint8_t>(value);
}

// A window's pixels as one row-major block of its own.
struct WindowGrid
{
    // A reference, so the window must outlive the grid.
    const SeamBand::Window& window;
    size_t frameWidth;
    // Right and bottom are exclusive, so plain differences give the counts.
    size_t Columns() const { return static_cast<size_t>(window.right - window.left); }
    size_t Rows() const { return static_cast<size_t>(window.bottom - window.top); }
    size_t Size() const { return Columns() * Rows(); }
    size_t LocalOf(size_t pixel) const
    {
        // The pixel must lie inside the window, or the unsigned differences wrap. In a frame 100
        // wide with a window from column 10 to 30 and from row 5, pixel 712 is column 12, row 7,
        // and gets local index 2 * 20 + 2 = 42.
        const size_t x = pixel % frameWidth, y = pixel / frameWidth;
        return (y - static_cast<size_t>(window.top)) * Columns() + (x - static_cast<size_t>(window.left));
    }
    size_t PixelAt(int x, int y) const { return static_cast<size_t>(y) * frameWidth + static_cast<size_t>(x); }
};

} // namespace

namespace {

// The band's system's lower half, the diagonal included, from each
// variable's neighbours (see SeamBand::Plan).
void LowerHalf(const std::vector<uint32_t>& neighbourStart, const std::vector<int32_t>& neighbourSource,
               Eigen::SparseMatrix<double>& matrix)
{
    // The factorisation reads the lower half alone: column j holds the
    // diagonal and the band neighbours numbered after j, rows ascending,
    // the entries Triplets gives there (no pair of variables meets twice).
    const size_t count = neighbourStart.empty() ? 0 : neighbourStart.size() - 1;
    // A first pass counts the entries so that the arrays can be allocated once at their exact
    // size. Its conditions must match those of the filling pass below, or the writes would miss
    // the end of the arrays.
    size_t entries = 0;
    for (size_t j = 0; j < count; ++j) {
        const uint32_t first = neighbourStart[j], end = neighbourStart[j + 1];
        entries += end > first ? 1 : 0;
        for (uint32_t k = first; k < end; ++k) {
            const int32_t source = neighbourSource[k];
            // A neighbour in the band is stored as kBandNeighbour minus its variable number, so
            // the same subtraction gives the number back.
            entries += source <= SeamBand::kBandNeighbour && size_t(SeamBand::kBandNeighbour - source) > j ? 1 : 0;
        }
    }
    matrix.resize(static_cast<Eigen::Index>(count), static_cast<Eigen::Index>(count));
    matrix.resizeNonZeros(static_cast<Eigen::Index>(entries));
    // The compressed column arrays are filled directly: outer holds where a column starts, inner
    // the row numbers and values the entries.
    int* outer = matrix.outerIndexPtr();
    int* inner = matrix.innerIndexPtr();
    double* values = matrix.valuePtr();
    int at = 0;
    for (size_t j = 0; j < count; ++j) {
        outer[j] = at;
        const uint32_t first = neighbourStart[j], end = neighbourStart[j + 1];
        if (end > first) {
            inner[at] = static_cast<int>(j);
            // The diagonal is the number of neighbours inside the image: 4 in the interior, 3 on a
            // border, 2 in a corner.
            values[at++] = double(end - first);
        }
        const int start = at;
        for (uint32_t k = first; k < end; ++k) {
            const int32_t source = neighbourSource[k];
            if (source <= SeamBand::kBandNeighbour && size_t(SeamBand::kBandNeighbour - source) > j) {
                inner[at] = SeamBand::kBandNeighbour - source;
                values[at++] = -1.0;
            }
        }
        // Neighbours are listed up, left, down, right, while row-major numbering puts the right
        // one before the lower one, so the rows can arrive out of order. The diagonal lies before
        // start and is the smallest row already.
        std::sort(inner + start, inner + at); // every value there is -1
    }
    // Closes the last column; for an empty band it is the single entry 0.
    outer[count] = at;
}

} // namespace

// Keeps the solver's type inside this source file. It is told to read the lower triangle, which is
// the half that LowerHalf fills, and takes its elimination order from SymmetricPatternAmd.
struct SeamBand::Plan::Factor
{
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, SymmetricPatternAmd> solver;
};

// Defined here, where Factor is a complete type, because destroying or moving a plan may have to
// destroy its factor.
SeamBand::Plan::Plan() = default;
SeamBand::Plan::~Plan() = default;
SeamBand::Plan::Plan(Plan&&) noexcept = default;
SeamBand::Plan& SeamBand::Plan::operator=(Plan&&) noexcept = default;

// Negative sizes become 0, which leaves m_fatEdge empty and makes Blend and Assemble stop early.
// The buffer's size is computed from m_width and m_height, so those members must be declared
// before it.
SeamBand::SeamBand(int width, int height, int radius)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_radius(radius),
      m_fatEdge(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0)
{
}

SeamBand::Outcome SeamBand::Blend(uint8_t* target, const Renders& renders)
{
    if (target == nullptr || !renders.mask || !renders.edgeTexture || !renders.edgeMask || m_fatEdge.empty())
        return Outcome::NoBand;
    Plan plan;
    Lay(renders, plan);
    // Comes before the test for an empty band, so a view without a seam still clears the band
    // marked for the previous one.
    MarkFatEdge(plan);
    if (plan.m_pixels.empty())
        return Outcome::NoBand;
    Factorise(plan);
    // A failed factorisation needs no test here: Finish returns the plan's outcome and leaves the
    // target alone.
    return Finish(plan, target, SeamColours(plan, renders.edgeTexture).data());
}

void SeamBand::Assemble(const uint8_t* target, const Renders& renders, System& system)
{
    // Emptied first, so the early returns hand back a system of size 0 rather than an older one.
    system = System();
    if (target == nullptr || !renders.mask || !renders.edgeTexture || !renders.edgeMask || m_fatEdge.empty())
        return;
    Plan plan;
    Lay(renders, plan);
    MarkFatEdge(plan);
    if (plan.m_pixels.empty())
        return;
    system.size = static_cast<int>(plan.m_pixels.size());
    system.pixels.assign(plan.m_pixels.begin(), plan.m_pixels.end());
    Triplets(plan, system.triplets);
    RightHandSides(plan, target, SeamColours(plan, renders.edgeTexture).data(), system.rhs);
}

void SeamBand::MakePlan(const Renders& renders, Plan& plan) const
{
    // Needs the two masks and no colours. Unlike Blend it leaves m_fatEdge alone, so making plans
    // does not change what that buffer shows.
    Lay(renders, plan);
    Factorise(plan);
}

std::vector<uint8_t> SeamBand::SeamColours(const Plan& plan, const uint8_t* edgeTexture)
{
    // Packed to three bytes per seam pixel in the order of m_seamPixels. Index k means the same
    // pixel in both, so the full edge texture is not needed after this.
    std::vector<uint8_t> colours(plan.m_seamPixels.size() * kChannels);
    for (size_t k = 0; k < plan.m_seamPixels.size(); ++k)
        std::memcpy(&colours[k * kChannels], &edgeTexture[size_t(plan.m_seamPixels[k]) * 4], kChannels);
    return colours;
}

void SeamBand::MarkFatEdge(const Plan& plan)
{
    // The band is only ever marked inside a window: clearing the last one
    // clears it all.
    const WindowGrid last{m_lastWindow, static_cast<size_t>(m_width)};
    // Must run before m_lastWindow is replaced, as it clears the rows of the old window.
    for (int y = m_lastWindow.top; y < m_lastWindow.bottom; ++y)
        std::fill_n(m_fatEdge.begin() + static_cast<std::ptrdiff_t>(last.PixelAt(m_lastWindow.left, y) * 4),
                    last.Columns() * 4, uint8_t(0));
    m_lastWindow = plan.m_window;
    for (uint32_t p : plan.m_pixels)
        std::memset(&m_fatEdge[size_t(p) * 4], 255, kChannels);
}

void SeamBand::Factorise(Plan& plan) const
{
    // Dropped first, so a plan that fails below cannot be solved with an older factor.
    plan.m_factor.reset();
    if (plan.m_pixels.empty()) {
        plan.m_outcome = Outcome::NoBand;
        return;
    }
    const int count = static_cast<int>(plan.m_pixels.size());
    // Every part of the band is 4-adjacent to a pixel outside it (the seam
    // pixels never join the band), so the system is positive definite; the
    // factorisation is still checked rather than trusted.
    Eigen::SparseMatrix<double> matrix(count, count);
    LowerHalf(plan.m_neighbourStart, plan.m_neighbourSource, matrix);
    auto factor = std::make_unique<Plan::Factor>();
    factor->solver.compute(matrix);
    if (factor->solver.info() != Eigen::Success) {
        LogHub::Log(QStringLiteral("Seam blending: the band of %1 pixels is singular; the view is left unchanged.")
                        .arg(count),
                    false);
        plan.m_outcome = Outcome::Singular;
        return;
    }
    // Factor and outcome are set together, after the check: Finish wants both before it solves.
    plan.m_factor = std::move(factor);
    plan.m_outcome = Outcome::Solved;
}

SeamBand::Outcome SeamBand::Finish(const Plan& plan, uint8_t* target, const uint8_t* seamColours) const
{
    // A solved plan without a target or seam colours reports Singular, since Solved would tell the
    // caller that the target had been written.
    if (plan.m_outcome != Outcome::Solved || !plan.m_factor || target == nullptr
        || (seamColours == nullptr && !plan.m_seamPixels.empty()))
        return plan.m_outcome == Outcome::Solved ? Outcome::Singular : plan.m_outcome;
    const int count = static_cast<int>(plan.m_pixels.size());
    std::vector<double> rhs[kChannels];
    // The right-hand sides read the target's old bytes, so they have to be complete before the
    // writes below begin.
    RightHandSides(plan, target, seamColours, rhs);
    // Blue, green and red share the matrix, so one factor solves them as three columns.
    Eigen::MatrixXd sides(count, kChannels);
    for (int c = 0; c < kChannels; ++c)
        sides.col(c) = Eigen::Map<const Eigen::VectorXd>(rhs[c].data(), count);
    const auto& solver = plan.m_factor->solver;
    const Eigen::MatrixXd solution = solver.solve(sides);
    // Checked before the first write, so a failed solve leaves the target as it was.
    if (solver.info() != Eigen::Success || !solution.allFinite()) {
        LogHub::Log(QStringLiteral("Seam blending: the band of %1 pixels could not be solved; left unchanged.")
                        .arg(count),
                    false);
        return Outcome::Singular;
    }
    // Band, seam and rim are disjoint, so their writes may come in any order.
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < kChannels; ++c)
            target[size_t(plan.m_pixels[static_cast<size_t>(i)]) * 4 + c] = ToByte(solution(i, c));
    // Seam pixels take the edge texture's colour as it is; the same values stood as boundary
    // values in the equations, so the band meets them without a step.
    for (size_t k = 0; k < plan.m_seamPixels.size(); ++k)
        std::memcpy(&target[size_t(plan.m_seamPixels[k]) * 4], &seamColours[k * kChannels], kChannels);
    for (const auto& [pixel, seam] : plan.m_rim)
        std::memcpy(&target[size_t(pixel) * 4], &seamColours[size_t(seam) * kChannels], kChannels);
    return Outcome::Solved;
}

SeamBand::Window SeamBand::WindowOf(const uint8_t* edgeMask) const
{
    // Top and left keep their defaults; setting the other two sides widens the search to the
    // image.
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
    // The given bounds are cut to the image, so a window that sticks out causes no read beyond the
    // mask.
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
        // Needs no lower limit: the scan from the left found a set pixel in this row, and this one
        // stops there at the latest.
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
    // With radius 2 the reach is 3, so a seam on rows 10 to 12 gives top 7 and an exclusive bottom
    // of 16. At the image's border the window is cut.
    window.top = std::max(0, top - reach);
    window.bottom = std::min(m_height, bottom + reach + 1);
    window.left = std::max(0, left - reach);
    window.right = std::min(m_width, right + reach + 1);
    return window;
}

SeamBand::Window SeamBand::WindowOfSegments(const float* vertices, size_t vertexCount, size_t stride) const
{
    // A drawn line lights pixels within one of its points; two give room
    // for any rasterisation rule. Then WindowOf's growth.
    return BoundsOfSegments(vertices, vertexCount, stride, 2.0 + std::max(0, m_radius) + 1);
}

SeamBand::Window SeamBand::ReachOfSegments(const float* vertices, size_t vertexCount, size_t stride) const
{
    // The pixels that the lines themselves may light, with no room for the band. WindowOfSegments
    // adds that on top.
    return BoundsOfSegments(vertices, vertexCount, stride, 2.0);
}

SeamBand::Window SeamBand::BoundsOfSegments(const float* vertices, size_t vertexCount, size_t stride,
                                            double grow) const
{
    Window window;
    // Stride is counted in floats and must cover at least u and v. Input that cannot be used gives
    // the default window.
    if (!vertices || vertexCount == 0 || stride < 2 || m_width <= 0 || m_height <= 0)
        return window;
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300}; // columns, rows
    for (size_t k = 0; k < vertexCount; ++k) {
        const float u = vertices[k * stride], v = vertices[k * stride + 1];
        // One coordinate that is not finite makes the bounds meaningless, so the answer falls back
        // to the whole image, which misses nothing.
        if (!std::isfinite(u) || !std::isfinite(v)) {
            window.bottom = m_height;
            window.right = m_width;
            return window;
        }
        // Turns u and v into pixel positions whose whole numbers are pixel centres, with v turned
        // over as in the renders. At width 100, u = 0.5 gives 49.5, halfway between columns 49 and
        // 50. A segment lies between its ends, so the vertices alone give its bounds.
        const double at[2] = {double(u) * m_width - 0.5, (1.0 - double(v)) * m_height - 0.5};
        for (int a = 0; a < 2; ++a) {
            low[a] = std::min(low[a], at[a]);
            high[a] = std::max(high[a], at[a]);
        }
    }
    const auto clampTo = [](double value, int size) {
        // Clamped while still a double, because casting a value outside int's range is undefined.
        return static_cast<int>(std::min<double>(size, std::max(0.0, value)));
    };
    window.left = clampTo(std::floor(low[0] - grow), m_width);
    // The extra 1 makes the end exclusive. For u from 0.25 to 0.5 at width 100 and a growth of 2,
    // the positions 24.5 and 49.5 give left 22 and right 53.
    window.right = clampTo(std::ceil(high[0] + grow) + 1, m_width);
    window.top = clampTo(std::floor(low[1] - grow), m_height);
    window.bottom = clampTo(std::ceil(high[1] + grow) + 1, m_height);
    return window;
}

bool SeamBand::Holds(const Window& outer, const Window& inner)
{
    // An empty window is held by any other, whatever its coordinates are. Equal windows hold each
    // other.
    return inner.Empty()
        || (outer.top <= inner.top && inner.bottom <= outer.bottom && outer.left <= inner.left
            && inner.right <= outer.right);
}

std::vector<uint8_t> SeamBand::MarkBand(const Renders& renders, const Window& w) const
{
    // A pixel is in the band when a seam pixel lies within r along both
    // axes: the seam's square dilation, found as a row pass and a column
    // pass over running counts inside the seam's window, so the cost does
    // not grow with r^2 for every seam pixel.
    const int r = std::max(0, m_radius);
    const WindowGrid grid{w, static_cast<size_t>(m_width)};
    std::vector<uint8_t> band(grid.Size(), 0);
    const int columns = w.right - w.left, rows = w.bottom - w.top;
    if (columns <= 0 || rows <= 0)
        return band;
    // runs[i] counts the seam pixels before column i, so the difference of two entries counts
    // those between them.
    std::vector<int> runs(static_cast<size_t>(columns) + 1);
    std::vector<uint8_t> nearInRow(grid.Size(), 0);
    for (int y = w.top; y < w.bottom; ++y) {
        const size_t row = grid.PixelAt(w.left, y);
        runs[0] = 0;
        for (int i = 0; i < columns; ++i)
            runs[static_cast<size_t>(i) + 1] =
                runs[static_cast<size_t>(i)] + (Set(renders.edgeMask, row + static_cast<size_t>(i)) ? 1 : 0);
        uint8_t* nearRow = &nearInRow[static_cast<size_t>(y - w.top) * static_cast<size_t>(columns)];
        for (int i = 0; i < columns; ++i) {
            // With r = 1 and a seam pixel at column 3 of 6, runs is 0 0 0 0 1 1 1. Column 2
            // compares runs[4] = 1 with runs[1] = 0 and is near; column 5 compares runs[6] = 1
            // with runs[4] = 1 and is not.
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
        // The same difference taken down the columns over the row results. Together the two passes
        // give a square of side 2r + 1 around a seam pixel, cut at the window.
        const int low = std::max(0, j - r), high = std::min(rows - 1, j + r);
        const int* above = &counts[static_cast<size_t>(low) * columns];
        const int* below = &counts[(static_cast<size_t>(high) + 1) * columns];
        const size_t row = grid.PixelAt(w.left, w.top + j);
        for (int i = 0; i < columns; ++i) {
            if (below[i] == above[i])
                continue;
            const size_t q = row + static_cast<size_t>(i);
            // The band stays on the faces, and seam pixels are left out because their colours are
            // given, not solved for.
            if (Set(renders.mask, q) && !Set(renders.edgeMask, q))
                band[static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i)] = 1;
        }
    }
    return band;
}

void SeamBand::Lay(const Renders& renders, Plan& plan) const
{
    plan = Plan();
    if (!renders.mask || !renders.edgeMask || m_width <= 0 || m_height <= 0)
        return;
    // A window handed in replaces the search and must leave the same margin as WindowOf. The rim
    // and neighbour steps below look one pixel further out and index the window's local arrays
    // there.
    plan.m_window = renders.window ? *renders.window : WindowOf(renders.edgeMask);
    const Window& w = plan.m_window;
    if (w.Empty())
        return;
    const WindowGrid grid{w, static_cast<size_t>(m_width)};
    const std::vector<uint8_t> band = MarkBand(renders, w);
    // Seam pixels and variables, each numbered in row-major order.
    std::vector<int32_t> seamOf(grid.Size(), -1), variableOf(grid.Size(), -1);
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x) {
            // Two numberings meet here: p counts through the whole frame and is what the plan
            // stores, while local counts through the window and indexes the scratch arrays.
            const size_t p = grid.PixelAt(x, y), local = grid.LocalOf(p);
            if (Set(renders.edgeMask, p)) {
                seamOf[local] = static_cast<int32_t>(plan.m_seamPixels.size());
                plan.m_seamPixels.push_back(static_cast<uint32_t>(p));
            }
            if (band[local]) {
                variableOf[local] = static_cast<int32_t>(plan.m_pixels.size());
                plan.m_pixels.push_back(static_cast<uint32_t>(p));
            }
        }
    // The seam's colour reaches one pixel past the faces: each such pixel
    // takes the colour of the last seam pixel, in row-major order, next to it.
    std::vector<int32_t> rimSource(grid.Size(), -1);
    // Seam pixels are visited in ascending order and later ones overwrite, which is what lets the
    // last one win.
    for (size_t k = 0; k < plan.m_seamPixels.size(); ++k) {
        const size_t p = plan.m_seamPixels[k];
        const int x = static_cast<int>(p % static_cast<size_t>(m_width)), y = static_cast<int>(p / static_cast<size_t>(m_width));
        for (int qy = std::max(0, y - 1); qy <= std::min(m_height - 1, y + 1); ++qy)
            for (int qx = std::max(0, x - 1); qx <= std::min(m_width - 1, x + 1); ++qx) {
                const size_t q = grid.PixelAt(qx, qy);
                if (!Set(renders.mask, q) && !Set(renders.edgeMask, q))
                    rimSource[grid.LocalOf(q)] = static_cast<int32_t>(k);
            }
    }
    // Collected by a second scan, so a rim pixel is listed once however many seam pixels touch it.
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x) {
            const size_t q = grid.PixelAt(x, y);
            const int32_t k = rimSource[grid.LocalOf(q)];
            if (k >= 0)
                plan.m_rim.emplace_back(static_cast<uint32_t>(q), static_cast<uint32_t>(k));
        }
    // Each variable's neighbours up, left, down, right inside the image;
    // band pixels lie a pixel inside the window, so each is in it.
    const int dx[4] = {0, -1, 0, 1};
    const int dy[4] = {-1, 0, 1, 0};
    plan.m_neighbourStart.reserve(plan.m_pixels.size() + 1);
    plan.m_neighbourPixel.reserve(plan.m_pixels.size() * 4);
    plan.m_neighbourSource.reserve(plan.m_pixels.size() * 4);
    // The leading 0 lets variable i find its neighbours from start[i] up to start[i + 1], the last
    // one included.
    plan.m_neighbourStart.push_back(0);
    for (uint32_t p : plan.m_pixels) {
        const int x = static_cast<int>(p % static_cast<uint32_t>(m_width));
        const int y = static_cast<int>(p / static_cast<uint32_t>(m_width));
        for (int k = 0; k < 4; ++k) {
            const int qx = x + dx[k], qy = y + dy[k];
            // A neighbour outside the image is left out altogether. The diagonal counts the
            // remaining ones, so nothing flows across the image's border.
            if (qx < 0 || qy < 0 || qx >= m_width || qy >= m_height)
                continue;
            const size_t q = grid.PixelAt(qx, qy), local = grid.LocalOf(q);
            plan.m_neighbourPixel.push_back(static_cast<uint32_t>(q));
            // One number tells three cases apart: kBandNeighbour or less is an unknown, zero or
            // more is an index into the seam colours, and kOwnColour is a fixed pixel of the
            // target. Variable 7 is stored as kBandNeighbour - 7.
            plan.m_neighbourSource.push_back(variableOf[local] >= 0 ? kBandNeighbour - variableOf[local]
                                             : seamOf[local] >= 0   ? seamOf[local]
                                                                    : kOwnColour);
        }
        plan.m_neighbourStart.push_back(static_cast<uint32_t>(plan.m_neighbourPixel.size()));
    }
}

void SeamBand::Triplets(const Plan& plan, std::vector<Triplet>& triplets) const
{
    triplets.clear();
    // Up to four neighbours and the diagonal per row. Both halves of the symmetric matrix are
    // written here, while LowerHalf builds just one.
    triplets.reserve(plan.m_pixels.size() * 5);
    for (size_t row = 0; row < plan.m_pixels.size(); ++row) {
        const uint32_t first = plan.m_neighbourStart[row], end = plan.m_neighbourStart[row + 1];
        for (uint32_t j = first; j < end; ++j) {
            const int32_t source = plan.m_neighbourSource[j];
            if (source <= kBandNeighbour)
                triplets.push_back({static_cast<int>(row), kBandNeighbour - source, -1.0});
        }
        // A pixel without neighbours gets no diagonal, as in LowerHalf, so the two forms describe
        // the same matrix.
        if (end > first)
            triplets.push_back({static_cast<int>(row), static_cast<int>(row), double(end - first)});
    }
}

void SeamBand::RightHandSides(const Plan& plan, const uint8_t* target, const uint8_t* seamColours,
                              std::vector<double> rhs[3]) const
{
    // Sized and zeroed here, since the loop below adds to the values.
    for (int c = 0; c < kChannels; ++c)
        rhs[c].assign(plan.m_pixels.size(), 0.0);
    for (size_t row = 0; row < plan.m_pixels.size(); ++row) {
        const uint8_t* own = &target[size_t(plan.m_pixels[row]) * 4];
        for (uint32_t j = plan.m_neighbourStart[row]; j < plan.m_neighbourStart[row + 1]; ++j) {
            const uint8_t* other = &target[size_t(plan.m_neighbourPixel[j]) * 4];
            for (int c = 0; c < kChannels; ++c)
                rhs[c][row] += double(own[c]) - double(other[c]);
            // Beyond the band the neighbour is a boundary value: the seam's
            // colour on the seam, the target's own bytes elsewhere.
            const int32_t source = plan.m_neighbourSource[j];
            // A neighbour in the band is unknown, so its value stays on the matrix side as the -1
            // entry.
            if (source <= kBandNeighbour)
                continue;
            const uint8_t* boundary = source == kOwnColour ? other : &seamColours[size_t(source) * kChannels];
            for (int c = 0; c < kChannels; ++c)
                rhs[c][row] += double(boundary[c]);
        }
    }
}
