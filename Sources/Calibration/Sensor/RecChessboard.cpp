/*
 * Detects a chessboard, places its corners in 3D and derives the board's size, cell size and
 * plane. FindCorners takes each corner's depth from the depth frame, while FindCornersInImage
 * derives it from the focal length and the known cell width. Both store pixel and depth per
 * corner, then RecomputePoints turns these into positions and Measure reads the sizes from them.
 * Corners lie row by row, corner (column, row) at index column + row * m_columns, and the lookups,
 * Measure and ComputePlane depend on that layout.
 */
#include "Sources/Calibration/Sensor/RecChessboard.h"

#include "Sources/Calibration/DepthCurve/DepthCalibration.h"
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"
#include "Sources/Calibration/Sensor/ChessboardImages.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "recorder/RecFrameData.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Flags 1 (adaptive threshold), then 3 (and normalise), then 7 (and the
// quad filter), on the grey of a B, G, R picture.
bool FindBoardInColour(const cv::Mat& colour, int columns, int rows, std::vector<cv::Point2f>& corners,
                       cv::Mat& grey)
{
    if (colour.empty() || columns < 2 || rows < 2)
        return false;
    grey = sensorcalib::ToGrey(colour);
    const cv::Size pattern(columns, rows);
    // The flag sets are tried in turn and the first full board wins. grey is handed back because
    // the callers refine the corners on the same picture.
    for (int flags : {1, 3, 7}) {
        if (cv::findChessboardCorners(grey, pattern, corners, flags))
            return true;
    }
    return false;
}

float Distance(const RecPoint& a, const RecPoint& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Sorts the caller's list in place and needs at least one value. For an even count it takes the
// upper of the two middle values: 1, 2, 3, 4 gives 3.
float Median(std::vector<float>& values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

bool RecChessboard::FindCorners(const RecFrameSet& frameSet, int columns, int rows, bool refine, bool flip)
{
    if (!frameSet.color.HasData() || !frameSet.depth.HasData())
        return false;
    // Cleared only after the data check, so a frame set without colour or depth leaves the
    // previous corners in place.
    m_points.clear();
    const int Wc = GetResolutionX(frameSet.color.info);
    const int Hc = GetResolutionY(frameSet.color.info);
    std::vector<cv::Point2f> corners;
    cv::Mat grey;
    if (!FindBoardInColour(sensorcalib::ColourView(frameSet.color, Wc, Hc), columns, rows, corners, grey))
        return false;
    if (refine) {
        // Half sides again: a window of 7 x 7 pixels round each corner.
        cv::cornerSubPix(grey, corners, cv::Size(3, 3), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.1));
    }
    m_colourPixels.clear();
    const int W = GetResolutionX(frameSet.depth.info);
    const int H = GetResolutionY(frameSet.depth.info);
    // The depth size is divided by further down. The colour size needs no such test, because
    // ColourView gives an empty image for sizes of zero or less and the search then fails.
    if (W <= 0 || H <= 0)
        return false;
    const std::string& id = frameSet.depth.info.Identifier();

    DepthCalibration curve;
    const bool hasCurve = curve.LoadFromDeviceConfig(id);
    float depthScale = 1.0f;
    if (!GetDeviceConfigFloat(id.c_str(), "DEPTH_SCALE", &depthScale))
        depthScale = 1.0f;
    RecDeviceManager& devices = RecDeviceManager::Instance();
    const DepthDistortionStore& store = devices.GetCalibrationStore();
    const bool hasMap = store.HasMap(id);
    const RecDepthMap* depthMap = devices.FindDepthMap(id);
    const int rowBytes = GetFrameRowBytes(frameSet.color.info);
    const float ratio = static_cast<float>(Wc) / static_cast<float>(W);

    for (const cv::Point2f& c : corners) {
        const int px = static_cast<int>(c.x), py = static_cast<int>(c.y);
        m_colourPixels.emplace_back(px, py);
        // The depth image spans the colour image's width, centred vertically.
        const int column = sensorcalib::TruncatePixel(c.x / Wc * W);
        // With 1280 x 720 colour over 640 x 480 depth the ratio is 2 and the offset (720 - 960) /
        // 2 = -120, so corner (400, 200) reads depth column 200, row (200 + 120) / 2 = 160.
        const int row = sensorcalib::TruncatePixel((c.y - (Hc - ratio * H) * 0.5f) / ratio);
        double maxDepth = 0.0;
        // MAX_DEPTH is the divisor that normalises the depth, so without a positive value no
        // corner can be placed.
        if (!frameSet.depth.info.GetAttribute("MAX_DEPTH", &maxDepth) || maxDepth <= 0.0)
            return false;
        float n = 0.0f;
        const float raw = sensorcalib::DepthSampleAt(frameSet.depth, W, H, column, row);
        if (raw > 0.0f) {
            // The order is fixed by the units: the store corrects the raw sample, then scaling and
            // division by MAX_DEPTH give n, and the later corrections work on n. Raw 1000 with
            // scale 1 and MAX_DEPTH 8000 gives 0.125.
            const float z = hasMap ? store.Correct(id, column, row, raw) : raw;
            n = static_cast<float>(z * depthScale / maxDepth);
            // The corrections model measured depth: a hole stays a hole
            // (the logarithmic curve has no value at 0).
            if (depthMap != nullptr)
                n = RecDepthMap::GetCorrection(px, py, n);
            if (hasCurve)
                n += static_cast<float>(curve.Evaluate(n));
        }
        RecPoint point;
        const std::size_t offset = static_cast<std::size_t>(rowBytes) * py + 3 * static_cast<std::size_t>(px);
        // When the colour bytes end before this pixel, the point keeps its default colour.
        if (offset + 3 <= frameSet.color.bytes.size()) {
            point.r = frameSet.color.bytes[offset];
            point.g = frameSet.color.bytes[offset + 1];
            point.b = frameSet.color.bytes[offset + 2];
        }
        point.a = 255;
        point.column = column;
        point.row = row;
        point.depth = n;
        // A corner without depth is stored as well, with depth 0. Skipping it would shift the
        // index of every later corner.
        m_points.push_back(point);
    }
    bool configFlip = false;
    if (!GetDeviceConfigBool(id.c_str(), "CALIB_FLIP", &configFlip))
        configFlip = false;
    // Reversing the list turns the board by 180 degrees: on a 9 x 6 board index 53 becomes 0, and
    // the row layout still holds. Both flags together reverse it once, not twice.
    if (configFlip || flip)
        std::reverse(m_points.begin(), m_points.end());
    // The size kept is that of the depth image, because column and row of these points are depth
    // pixels. FindCornersInImage keeps the picture's size for the same reason.
    m_imageWidth = W;
    m_imageHeight = H;
    m_columns = columns;
    m_rows = rows;
    if (!frameSet.depth.info.GetAttribute("DEPTH_HORIZONTAL_FOV", &m_horizontalFov) ||
        !frameSet.depth.info.GetAttribute("DEPTH_VERTICAL_FOV", &m_verticalFov))
        return false;
    RecomputePoints();
    return Measure();
}

bool RecChessboard::FindCornersInImage(const RecFrameData& part, int columns, int rows)
{
    if (!part.HasData())
        return false;
    // Set before the search because PlaceCornersByFocalLength and Measure read the grid size from
    // these members.
    m_columns = columns;
    m_rows = rows;
    const float cell = static_cast<float>(Settings::Chessboard().CellWidth);
    const int W = GetResolutionX(part.info);
    const int H = GetResolutionY(part.info);
    std::vector<std::uint8_t> decoded;
    cv::Mat colour;
    if (part.info.PixelType() == RecFrameInfo::Encoded) {
        if (!sensorcalib::DecodeJpeg(part, W, H, decoded))
            return false;
        // colour only points into decoded, which must therefore stay alive and unresized until the
        // corners are found.
        colour = cv::Mat(H, W, CV_8UC3, decoded.data());
    } else {
        colour = sensorcalib::ColourView(part, W, H);
    }
    std::vector<cv::Point2f> corners;
    cv::Mat grey;
    if (!FindBoardInColour(colour, columns, rows, corners, grey))
        return false;
    cv::cornerSubPix(grey, corners, cv::Size(11, 11), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 1000, 0.001));
    m_colourPixels.clear();
    m_imageCorners.clear();
    m_imageWidth = W;
    m_imageHeight = H;
    for (const cv::Point2f& c : corners)
        m_imageCorners.push_back(ImageCorner{c.x, c.y, 0.0f});
    double focal = 0.0;
    if (!part.info.GetAttribute("PROP_FOCAL_LENGTH_PX", &focal))
        return false;
    // Sets both angles and appends the points, so it has to run before RecomputePoints, which
    // needs them.
    PlaceCornersByFocalLength(static_cast<float>(focal), cell);
    RecomputePoints();
    return Measure();
}

// Takes each pair of row neighbours as lying at equal depth, one cell apart. With f = 1000 and
// corners 100 pixels apart, their rays are 0.1 apart at depth 1, so a cell of 30 puts them at
// depth 30 / 0.1 = 300.
bool RecChessboard::PlaceCornersByFocalLength(float f, float cell)
{
    m_horizontalFov = 2.0 * std::atan(m_imageWidth / (2.0 * f));
    m_verticalFov = 2.0 * std::atan(m_imageHeight / (2.0 * f));
    const float tx = static_cast<float>(2.0 * std::tan(m_horizontalFov / 2.0));
    const float ty = static_cast<float>(2.0 * std::tan(m_verticalFov / 2.0));
    auto ray = [&](const ImageCorner& c, float& x, float& y) {
        x = (0.5f - c.x / m_imageWidth) * tx;
        y = (0.5f - c.y / m_imageHeight) * ty;
    };
    auto append = [&](const ImageCorner& c, float depth) {
        RecPoint p;
        p.column = static_cast<int>(c.x);
        p.row = static_cast<int>(c.y);
        p.depth = depth;
        p.r = 0x00;
        p.g = p.b = p.a = 0xFF;
        m_points.push_back(p);
    };
    for (int row = 0; row < m_rows; ++row) {
        for (int j = 0; j + 1 < m_columns; ++j) {
            const std::size_t ia = static_cast<std::size_t>(row) * m_columns + j;
            if (ia + 1 >= m_imageCorners.size())
                return true;
            const ImageCorner& A = m_imageCorners[ia];
            const ImageCorner& B = m_imageCorners[ia + 1];
            float ax, ay, bx, by;
            ray(A, ax, ay);
            ray(B, bx, by);
            float s = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
            // Two corners on the same spot would divide by zero; with s = 1 the depth becomes the
            // cell width.
            if (s == 0.0f)
                s = 1.0f;
            const float depth = cell / s;
            append(A, depth);
            // The last corner of a row has no right neighbour and takes the depth of the step
            // before it. A row of 9 thus has 8 steps but still yields 9 points, as the index
            // layout requires.
            if (j == m_columns - 2)
                append(B, depth);
        }
    }
    return true;
}

// Starts from column, row and depth and never from the old positions, so it can be repeated after
// each change of angle without adding up errors. At width 640, 90 degrees and depth 2, column 160
// gives x = (0.5 - 0.25) * 2 * 2 = 1. x is positive left of the centre and y above it.
void RecChessboard::RecomputePoints()
{
    if (m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    const float tx = static_cast<float>(2.0 * std::tan(m_horizontalFov / 2.0));
    const float ty = static_cast<float>(2.0 * std::tan(m_verticalFov / 2.0));
    for (RecPoint& p : m_points) {
        p.x = (0.5f - static_cast<float>(p.column) / m_imageWidth) * p.depth * tx;
        p.y = (0.5f - static_cast<float>(p.row) / m_imageHeight) * p.depth * ty;
        p.z = p.depth;
    }
}

// Takes the distance between the two end corners of each row, then of each column, and keeps the
// medians, so a few bad corners hardly matter. Lines with an invalid end are left out. On false,
// the sizes not yet reached keep their earlier values.
bool RecChessboard::Measure()
{
    if (m_columns < 2 || m_rows < 2)
        return false;
    std::vector<float> widths;
    for (int r = 0; r < m_rows; ++r) {
        RecPoint a, b;
        if (GetCorner(0, r, a) && GetCorner(m_columns - 1, r, b))
            widths.push_back(Distance(a, b));
    }
    if (widths.empty())
        return false;
    m_boardWidth = Median(widths);
    // Corners are counted, not cells: 9 corners span 8 cells.
    m_cellWidth = m_boardWidth / (m_columns - 1);
    std::vector<float> heights;
    for (int c = 0; c < m_columns; ++c) {
        RecPoint a, b;
        if (GetCorner(c, 0, a) && GetCorner(c, m_rows - 1, b))
            heights.push_back(Distance(a, b));
    }
    if (heights.empty())
        return false;
    m_boardHeight = Median(heights);
    m_cellHeight = m_boardHeight / (m_rows - 1);
    return true;
}

// Averages the directions along rows and along columns, takes their cross product as the normal,
// and projects the mean of the valid corners onto it. The outputs are written only on success.
bool RecChessboard::ComputePlane(float& distance, float normal[3]) const
{
    if (m_points.empty() || m_columns < 1)
        return false;
    // Gives null for an index past the list and for an invalid corner, so the loops below need one
    // test for both.
    auto at = [&](int column, int row) -> const RecPoint* {
        const std::size_t i = static_cast<std::size_t>(row) * m_columns + column;
        return i < m_points.size() && IsValid(m_points[i]) ? &m_points[i] : nullptr;
    };
    // Mean of the per-line means of unit steps between valid neighbours.
    auto direction = [&](bool alongRows, float out[3]) {
        const int lines = alongRows ? m_rows : m_columns;
        const int steps = alongRows ? m_columns - 1 : m_rows - 1;
        float sum[3] = {0, 0, 0};
        int lineCount = 0;
        for (int l = 0; l < lines; ++l) {
            float lineSum[3] = {0, 0, 0};
            int count = 0;
            for (int k = 0; k < steps; ++k) {
                const RecPoint* a = alongRows ? at(k, l) : at(l, k);
                const RecPoint* b = alongRows ? at(k + 1, l) : at(l, k + 1);
                if (a == nullptr || b == nullptr)
                    continue;
                const float d[3] = {b->x - a->x, b->y - a->y, b->z - a->z};
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                if (length <= 0.0f)
                    continue;
                for (int i = 0; i < 3; ++i)
                    lineSum[i] += d[i] / length;
                ++count;
            }
            if (count == 0)
                continue;
            // Averaging per line first gives each line the same weight, however many valid pairs
            // it has.
            for (int i = 0; i < 3; ++i)
                sum[i] += lineSum[i] / count;
            ++lineCount;
        }
        if (lineCount == 0)
            return false;
        // A mean of unit vectors is in general shorter than 1, so the normal built from these
        // still has to be normalised.
        for (int i = 0; i < 3; ++i)
            out[i] = sum[i] / lineCount;
        return true;
    };
    float X[3], Y[3];
    if (!direction(true, X) || !direction(false, Y))
        return false;
    // This is Y x X; swapping the factors would flip the normal and the sign of the distance. For
    // a board facing the sensor at z = 2, with columns running right and rows down, X is (-1, 0,
    // 0) and Y (0, -1, 0), so the normal is (0, 0, -1) and the distance -2.
    float n[3] = {Y[1] * X[2] - Y[2] * X[1], Y[2] * X[0] - Y[0] * X[2], Y[0] * X[1] - Y[1] * X[0]};
    auto normalise = [](float v[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // If the row and column directions are parallel the cross product is zero, and it stays
        // zero rather than being divided by 0.
        if (length > 0.0f) {
            for (int i = 0; i < 3; ++i)
                v[i] /= length;
        }
    };
    normalise(n);
    float mean[3] = {0, 0, 0};
    int valid = 0;
    for (const RecPoint& p : m_points) {
        if (!IsValid(p))
            continue;
        mean[0] += p.x;
        mean[1] += p.y;
        mean[2] += p.z;
        ++valid;
    }
    if (valid == 0)
        return false;
    normalise(n);
    for (int i = 0; i < 3; ++i)
        normal[i] = n[i];
    // mean still holds the sum of the positions, hence the division by valid. The result is
    // signed.
    distance = (mean[0] * n[0] + mean[1] * n[1] + mean[2] * n[2]) / valid;
    return true;
}

bool RecChessboard::GetCorner(int column, int row, RecPoint& out) const
{
    // column is not checked against m_columns: on a 9-column board (9, 0) would name the first
    // corner of the second row. Callers keep it in range.
    return GetCornerAt(column + row * m_columns, out);
}

bool RecChessboard::GetCornerAt(int index, RecPoint& out) const
{
    // On false out is left as it was.
    if (!IsCornerValid(index))
        return false;
    out = m_points[static_cast<std::size_t>(index)];
    return true;
}

bool RecChessboard::IsCornerValid(int index) const
{
    return index >= 0 && index < static_cast<int>(m_points.size()) && IsValid(m_points[static_cast<std::size_t>(index)]);
}

bool RecChessboard::GetOuterCorners(float first[3], float lastOfFirstRow[3], float last[3],
                                    float firstOfLastRow[3]) const
{
    const int count = static_cast<int>(m_points.size());
    // Runs round the board's edge: 0, 8, 53 and 45 for 9 x 6.
    const int indices[4] = {0, m_columns - 1, m_rows * m_columns - 1, (m_rows - 1) * m_columns};
    if (count < 4)
        return false;
    // Checks all four indices before writing, so the outputs are set together or not at all. Only
    // the index is tested here, not whether the corner is valid.
    for (int i : indices) {
        if (i < 0 || i >= count)
            return false;
    }
    float* outs[4] = {first, lastOfFirstRow, last, firstOfLastRow};
    for (int k = 0; k < 4; ++k) {
        const RecPoint& p = m_points[static_cast<std::size_t>(indices[k])];
        outs[k][0] = p.x;
        outs[k][1] = p.y;
        outs[k][2] = p.z;
    }
    return true;
}

bool RecChessboard::FindCommonCorner(const RecChessboard& other, bool fromLast, RecPoint& mine,
                                     RecPoint& theirs) const
{
    // Only the grid both boards share is searched, and each board applies its own column count to
    // find the index.
    const int columns = std::min(m_columns, other.m_columns);
    const int rows = std::min(m_rows, other.m_rows);
    for (int ci = 0; ci < columns; ++ci) {
        for (int ri = 0; ri < rows; ++ri) {
            // Columns are the outer loop, so a whole column is tried before the next. From the
            // last corner, boards of 9 x 6 and 7 x 6 start at (6, 5).
            const int c = fromLast ? columns - 1 - ci : ci;
            const int r = fromLast ? rows - 1 - ri : ri;
            RecPoint a, b;
            if (GetCorner(c, r, a) && other.GetCorner(c, r, b)) {
                // The outputs are set only once both boards have a valid corner at the same place;
                // on false they are untouched.
                mine = a;
                theirs = b;
                return true;
            }
        }
    }
    return false;
}

bool RecChessboard::FindFirstCommonCorner(const RecChessboard& other, RecPoint& mine, RecPoint& theirs) const
{
    return FindCommonCorner(other, false, mine, theirs);
}

bool RecChessboard::FindLastCommonCorner(const RecChessboard& other, RecPoint& mine, RecPoint& theirs) const
{
    return FindCommonCorner(other, true, mine, theirs);
}
