#include "Sources/Calibration/DepthMaps/NearestMarkedPixels.h"

namespace {

// The breakpoint where a later column's parabola takes over from an earlier
// one, as the fraction numerator / denominator (denominator > 0). The later
// one wins strictly beyond it; at it the earlier (smaller column) wins.
struct Breakpoint
{
    std::int64_t numerator;
    std::int64_t denominator;
};

// a <= b for two breakpoints; the magnitudes stay below 2^61 for sides up to
// kMaxSide.
bool NotAfter(const Breakpoint& a, const Breakpoint& b)
{
    return a.numerator * b.denominator <= b.numerator * a.denominator;
}

// For every row of one column: the nearest marked row in that column (the
// upper one of two at equal distance), or -1.
void NearestRowsInColumn(std::int32_t width, std::int32_t height, std::int32_t column,
                         const std::uint8_t* marked, std::vector<std::int32_t>& rowOf)
{
    std::int32_t above = -1;
    for (std::int32_t row = 0; row < height; ++row) {
        if (marked[static_cast<std::size_t>(row) * width + column] != 0)
            above = row;
        rowOf[static_cast<std::size_t>(row) * width + column] = above;
    }
    std::int32_t below = -1;
    for (std::int32_t row = height - 1; row >= 0; --row) {
        if (marked[static_cast<std::size_t>(row) * width + column] != 0)
            below = row;
        std::int32_t& best = rowOf[static_cast<std::size_t>(row) * width + column];
        if (below >= 0 && (best < 0 || below - row < row - best))
            best = below;
    }
}

} // namespace

bool NearestMarkedPixels(std::int32_t width, std::int32_t height, const std::uint8_t* marked,
                         std::vector<std::int32_t>& out)
{
    if (width < 0 || height < 0 || width > nearestpixels::kMaxSide || height > nearestpixels::kMaxSide)
        return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::int32_t> rowOf(pixels, -1);
    for (std::int32_t column = 0; column < width; ++column)
        NearestRowsInColumn(width, height, column, marked, rowOf);

    std::vector<std::int32_t> result(pixels, -1);
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    std::vector<Breakpoint> starts(static_cast<std::size_t>(width));
    for (std::int32_t row = 0; row < height; ++row) {
        const std::int32_t* nearestRow = rowOf.data() + static_cast<std::size_t>(row) * width;
        // Column c offers f_c(x) = (x - c)^2 + g_c^2, g_c its vertical
        // distance; the envelope keeps the columns that win somewhere.
        auto height2 = [&](std::int32_t c) {
            const std::int64_t g = nearestRow[c] - row;
            return std::int64_t(c) * c + g * g;
        };
        std::int32_t count = 0;
        for (std::int32_t c = 0; c < width; ++c) {
            if (nearestRow[c] < 0)
                continue;
            while (count > 0) {
                const std::int32_t v = columns[static_cast<std::size_t>(count - 1)];
                const Breakpoint takeover{height2(c) - height2(v), 2 * std::int64_t(c - v)};
                // The first envelope entry starts at minus infinity.
                if (count > 1 && NotAfter(takeover, starts[static_cast<std::size_t>(count - 1)])) {
                    --count;
                    continue;
                }
                starts[static_cast<std::size_t>(count)] = takeover;
                break;
            }
            columns[static_cast<std::size_t>(count++)] = c;
        }
        if (count == 0)
            continue;
        std::int32_t k = 0;
        for (std::int32_t x = 0; x < width; ++x) {
            // Move on while the next entry starts strictly before x.
            while (k + 1 < count && starts[static_cast<std::size_t>(k + 1)].numerator
                                        < std::int64_t(x) * starts[static_cast<std::size_t>(k + 1)].denominator)
                ++k;
            const std::int32_t c = columns[static_cast<std::size_t>(k)];
            result[static_cast<std::size_t>(row) * width + x] = nearestRow[c] * width + c;
        }
    }
    out.swap(result);
    return true;
}
