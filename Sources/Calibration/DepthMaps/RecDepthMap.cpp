/*
 * Holds a grid of indices into a list of spline cells, and applies a fixed radial correction to
 * depth images. Init sizes the grid and has to come first, because a map of size 0 x 0 refuses
 * every sample. AddSample then makes cells pixel by pixel, and FillHoles lets the remaining pixels
 * share them. The image corrections ask only whether cells exist and where the nearest one lies;
 * the amount itself comes from GetCorrection.
 */
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"

#include "Sources/Calibration/DepthMaps/NearestMarkedPixels.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

RecDepthMap::RecDepthMap(const RecDeviceInfo& info)
    : m_info(info)
{
}

RecDepthMap::~RecDepthMap()
{
    m_cells.DeleteOwned();
}

void RecDepthMap::Init(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // The product is taken in 64 bits, since 50000 x 50000 = 2.5e9 would already overflow the
    // int32 pixel index.
    if (std::int64_t(m_width) * m_height > INT32_MAX)
        m_width = m_height = 0; // no index could hold it
    Reset();
}

void RecDepthMap::Reset()
{
    const std::int32_t pixels = m_width * m_height;
    if (pixels == 0)
        m_cellIndex.Clear();
    else if (m_cellIndex.Resize(pixels))
        m_cellIndex.Fill(-1);
    // The cells are deleted in the same call that sets the index to -1, so no pixel keeps an index
    // to a deleted cell.
    m_cells.DeleteOwned();
}

bool RecDepthMap::AddSample(int column, int row, float position, float value)
{
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return false;
    const std::int32_t pixel = row * m_width + column;
    // The index can hold fewer entries than the grid has pixels, so its own count is checked
    // before the access.
    if (pixel >= m_cellIndex.Count())
        return false;
    if (m_cellIndex[pixel] < 0) {
        KeyCurve* cell = new KeyCurve();
        const std::int32_t at = m_cells.Push(cell);
        if (at < 0) {
            delete cell;
            return false;
        }
        // Set only after Push succeeded, so a pixel never points to a cell that is not in the
        // list.
        m_cellIndex[pixel] = at;
    }
    return m_cells[m_cellIndex[pixel]]->AddKey(value, position);
}

int RecDepthMap::FindNearest(int column, int row) const
{
    if (m_cells.IsEmpty())
        return -1;
    // Cells without a single pixel: the search below would still walk a
    // whole side.
    if (m_cellIndex.IsEmpty()) {
        LogTranslatedError(QStringLiteral("RecDepthMap: Algorithm error"));
        return -1;
    }
    // Computed in 64 bits because column and row may lie outside the grid; such a position skips
    // the shortcut and still gets its nearest cell pixel from the search.
    const std::int64_t self = std::int64_t(row) * m_width + column;
    if (column >= 0 && row >= 0 && column < m_width && row < m_height && self < m_cellIndex.Count()
        && m_cellIndex[static_cast<std::int32_t>(self)] >= 0)
        return static_cast<int>(self);
    int best = -1;
    std::int64_t bestDistance = 0;
    for (int c = 0; c < m_width; ++c)
        for (int r = 0; r < m_height; ++r) {
            const std::int32_t at = r * m_width + c;
            if (at >= m_cellIndex.Count() || m_cellIndex[at] < 0)
                continue;
            const std::int64_t dc = c - column;
            const std::int64_t dr = r - row;
            const std::int64_t distance = dc * dc + dr * dr;
            // The strict comparison keeps the first of equal distances. From (5, 5), cells at (4,
            // 5) and (5, 4) are both at squared distance 1, and (4, 5) wins because column 4 is
            // walked first.
            if (best < 0 || distance < bestDistance) {
                best = at;
                bestDistance = distance;
            }
        }
    if (best < 0)
        LogTranslatedError(QStringLiteral("RecDepthMap: Algorithm error"));
    return best;
}

void RecDepthMap::FillHoles()
{
    if (m_cells.IsEmpty())
        return;
    const std::int32_t pixels = m_cellIndex.Count();
    // The nearest cell pixel of every pixel at once; the exhaustive search
    // stays for maps whose index is not the grid, or whose cells no pixel
    // uses (each search then reports the fault).
    std::vector<std::uint8_t> marked(static_cast<std::size_t>(pixels));
    bool anyMarked = false;
    for (std::int32_t i = 0; i < pixels; ++i) {
        marked[static_cast<std::size_t>(i)] = m_cellIndex[i] >= 0 ? 1 : 0;
        anyMarked = anyMarked || m_cellIndex[i] >= 0;
    }
    std::vector<std::int32_t> nearest;
    // The transform needs an index that matches the grid exactly, and it can refuse sides that are
    // too large; in both cases each hole is searched for singly.
    const bool transformed = anyMarked && m_width > 0 && std::int64_t(m_width) * m_height == pixels
                             && NearestMarkedPixels(m_width, m_height, marked.data(), nearest);
    // The result goes into a second index, because FindNearest reads m_cellIndex: filling in place
    // would turn filled pixels into sources for later ones.
    BiVector<std::int32_t> filled(pixels);
    filled.Fill(-1);
    for (std::int32_t i = 0; i < pixels; ++i) {
        if (i % 10 == 0)
            LogHub::Progress(static_cast<float>(i) / static_cast<float>(pixels), nullptr);
        if (m_cellIndex[i] >= 0) {
            filled[i] = m_cellIndex[i];
            continue;
        }
        const int found = transformed ? nearest[static_cast<std::size_t>(i)]
                          : m_width > 0 ? FindNearest(i % m_width, i / m_width)
                                        : -1;
        // found is a pixel, not a cell, so it is translated through the old index. No cell is
        // created here; the holes share existing ones.
        if (found >= 0)
            filled[i] = m_cellIndex[found];
    }
    m_cellIndex.Swap(filled);
}

float RecDepthMap::GetCorrection(int column, int row, float)
{
    // Both axes are divided by 640, so equal pixel distances from the centre give equal
    // corrections. Pixel (0, 240) has u = -0.5, v = 0, r2 = 0.25 and a result of about -0.0014.
    const float u = static_cast<float>(column) / 640.0f - 0.5f;
    const float v = static_cast<float>(row - 240) / 640.0f;
    const float r2 = u * u + v * v;
    return r2 * 0.095224f - (r2 * 1.080697f) * r2 + ((r2 * 2.709037f) * r2) * r2;
}

void RecDepthMap::ApplyPolynomial(std::uint16_t* image, int low, int high, bool perPixel, float single) const
{
    const float range = static_cast<float>(high - low);
    if (!(range > 0.0f) || m_width <= 0)
        return;
    const std::int64_t pixels = std::int64_t(m_width) * m_height;
    for (std::int64_t i = 0; i < pixels; ++i) {
        const std::uint16_t z = image[i];
        if (z == 0)
            continue;
        const float p = perPixel ? GetCorrection(static_cast<int>(i % m_width), static_cast<int>(i / m_width), z) : single;
        if (p == 0.0f)
            continue;
        // The depth is normalised to the range, shifted by p and scaled back, a move of p * range.
        // With low 500, high 4500 and p = 0.01, a depth of 1000 becomes about 1040.
        const float moved = ((static_cast<float>(z) - low) / range + p) * range + low;
        image[i] = static_cast<std::uint16_t>(static_cast<int>(moved));
    }
}

void RecDepthMap::ApplyRadialCorrection(std::uint16_t* image, int low, int high) const
{
    if (image && !m_cells.IsEmpty())
        ApplyPolynomial(image, low, high, true, 0.0f);
}

void RecDepthMap::ApplyCentreCorrection(std::uint16_t* image, int low, int high) const
{
    if (!image || m_cells.IsEmpty() || m_width <= 0)
        return;
    // The result is a linear index, split into column and row below. If the centre pixel of a 640
    // x 480 map has a cell, the polynomial is 0 there and the image stays as it is.
    const int nearest = FindNearest(m_width / 2, m_height / 2);
    if (nearest < 0)
        return;
    ApplyPolynomial(image, low, high, false, GetCorrection(nearest % m_width, nearest / m_width, 0.0f));
}

void RecDepthMap::RenderCorrection(int width, int height, std::uint8_t* rgb)
{
    if (!rgb)
        return;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const float p = GetCorrection(c, r, 0.0f);
            // Clamped before narrowing to a byte, so values beyond +-0.01 stay black or white
            // instead of wrapping. A correction of -0.0014 gives grey 109.
            const int grey = std::clamp(static_cast<int>((p + 0.01f) / 0.02f * 255.0f), 0, 255);
            std::uint8_t* at = rgb + 3 * (static_cast<std::size_t>(r) * width + c);
            at[0] = at[1] = at[2] = static_cast<std::uint8_t>(grey);
        }
}

// m_info stays with its map. Load relies on the exchange: its scratch map leaves with the old
// cells and deletes them.
void RecDepthMap::Swap(RecDepthMap& other)
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    m_cells.Swap(other.m_cells);
    m_cellIndex.Swap(other.m_cellIndex);
}
