// Rasterising texel triangles and the nearest-texel copy between them.
#include "Sources/Mesh/BlackFaces/TexelTriangle.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace vblack;
using Texels = std::set<std::pair<int, int>>;

// A set drops repeats, so comparing its size with the vector's shows whether a texel was appended
// twice.
Texels AsSet(const std::vector<TexelPoint>& texels)
{
    Texels set;
    for (const TexelPoint& t : texels)
        set.insert({t.x, t.y});
    return set;
}

// Runs the rasteriser on corners alone: the image pointer is null, so these cases depend on no
// image size and no corner clamping.
std::vector<TexelPoint> Rasterized(std::array<TexelPoint, 3> corners, bool open)
{
    TexelTriangle triangle(corners, nullptr);
    triangle.Rasterize(open);
    return triangle.texels;
}

TEST(TexelTriangle, RasterizeCases)
{
    // One row of the table: lists of texels that must and must not appear, so a case can pin down
    // the interesting edges without spelling out the whole triangle.
    struct Case
    {
        const char* name;
        std::array<TexelPoint, 3> corners;
        bool open;
        Texels mustHave;
        Texels mustNotHave;
        size_t count; // 0: not checked
    };
    // With legs of 4 and edges included, the rows hold 5 + 4 + 3 + 2 + 1 = 15 texels. Open leaves
    // those with x >= 1, y >= 1 and x + y <= 3, which are 3. The one-row case asks for open too,
    // yet keeps its 4 texels, because a triangle of a single row skips the weight test.
    const std::vector<Case> cases = {
        {"one row, no weight test", {{{5, 3}, {2, 3}, {4, 3}}}, true, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}, {}, 4},
        {"one texel", {{{3, 3}, {3, 3}, {3, 3}}}, false, {{3, 3}}, {}, 1},
        {"flat top keeps its corners", {{{0, 0}, {4, 0}, {0, 4}}}, false, {{0, 0}, {4, 0}, {0, 4}, {2, 2}}, {{4, 4}}, 15},
        {"flat bottom ends with the full row", {{{0, 0}, {0, 4}, {4, 4}}}, false,
         {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, {{4, 0}}, 15},
        {"open drops edge texels", {{{0, 0}, {4, 0}, {0, 4}}}, true, {{1, 1}, {2, 1}, {1, 2}},
         {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {2, 2}, {1, 3}}, 3},
    };
    for (const Case& c : cases) {
        const std::vector<TexelPoint> texels = Rasterized(c.corners, c.open);
        const Texels set = AsSet(texels);
        // The set has lost duplicates and the vector has not, so equal sizes mean that no texel
        // occurs twice.
        EXPECT_EQ(set.size(), texels.size()) << c.name << ": a texel appended twice";
        for (const auto& t : c.mustHave)
            EXPECT_EQ(set.count(t), 1u) << c.name << ": missing " << t.first << "," << t.second;
        for (const auto& t : c.mustNotHave)
            EXPECT_EQ(set.count(t), 0u) << c.name << ": unexpected " << t.first << "," << t.second;
        if (c.count != 0) {
            EXPECT_EQ(texels.size(), c.count) << c.name;
        }
        // Starting at 1 lets lists of zero or one texel pass. The order is strict, so a repeated
        // neighbour fails here as well.
        for (size_t i = 1; i < texels.size(); ++i) {
            const bool ordered = texels[i - 1].y < texels[i].y ||
                                 (texels[i - 1].y == texels[i].y && texels[i - 1].x < texels[i].x);
            EXPECT_TRUE(ordered) << c.name << ": rows top to bottom, left to right";
        }
    }
}

// The source image holds a gradient: channel 0 = 4 x column, channel 1 =
// 4 x row. Each destination is the source triangle under a known map; every
// copied texel must show the gradient of the place the map sends it back to.
TEST(TexelTriangle, TransferReproducesGradientUnderScaleRotationAndMirror)
{
    // The largest gradient value is 4 x 39 = 156, which fits a byte without wrapping. Channel 3 is
    // 255 throughout, and this later marks the destination texels that were written.
    cv::Mat source(40, 40, CV_8UC4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            source.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(4 * x), uchar(4 * y), 0, 255);
    // The corners stay inside the 40 x 40 source, and the maps below send them to coordinates
    // between 7 and 66, inside the 80 x 80 destination. Clamping therefore plays no part in this
    // test.
    const std::array<TexelPoint, 3> s{{{2, 2}, {30, 4}, {5, 31}}};

    // The two functions must be inverses of each other. Under "rotated", corner (30, 4) goes to
    // (11, 10), and back gives ((70 - 10) / 2, (11 - 3) / 2) = (30, 4).
    struct Map
    {
        const char* name;
        std::function<TexelPoint(TexelPoint)> forward;             // source corner -> destination corner
        std::function<std::pair<float, float>(float, float)> back; // destination -> source
    };
    const std::vector<Map> maps = {
        {"scaled", [](TexelPoint p) { return TexelPoint{2 * p.x + 3, 2 * p.y + 3}; },
         [](float x, float y) { return std::make_pair((x - 3) / 2, (y - 3) / 2); }},
        {"rotated", [](TexelPoint p) { return TexelPoint{2 * p.y + 3, 70 - 2 * p.x}; },
         [](float x, float y) { return std::make_pair((70 - y) / 2, (x - 3) / 2); }},
        {"mirrored", [](TexelPoint p) { return TexelPoint{70 - 2 * p.x, 2 * p.y + 3}; },
         [](float x, float y) { return std::make_pair((70 - x) / 2, (y - 3) / 2); }},
    };
    for (const Map& map : maps) {
        // Alpha starts at zero everywhere, so a non-zero alpha afterwards identifies a copied
        // texel.
        cv::Mat destination(80, 80, CV_8UC4, cv::Scalar(0, 0, 0, 0));
        const std::array<TexelPoint, 3> d{{map.forward(s[0]), map.forward(s[1]), map.forward(s[2])}};
        TransferTexels(TexelTriangle(s, &source), TexelTriangle(d, &destination));
        int written = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                const cv::Vec4b texel = destination.at<cv::Vec4b>(y, x);
                if (texel[3] == 0)
                    continue;
                ++written;
                const auto back = map.back(float(x), float(y));
                // Dividing by 4 recovers the source column. The maps double the size, so the exact
                // source place often falls on a half column; a tolerance of one texel allows for
                // that and for the rounding of a nearest-texel copy.
                EXPECT_NEAR(texel[0] / 4.0, back.first, 1.0) << map.name << " at " << x << "," << y;
                EXPECT_NEAR(texel[1] / 4.0, back.second, 1.0) << map.name << " at " << x << "," << y;
            }
        }
        // About twice the source triangle's area in each direction.
        EXPECT_GT(written, 1400) << map.name;
        // Corners and edges are copied too.
        for (const TexelPoint& corner : d)
            EXPECT_EQ(destination.at<cv::Vec4b>(corner.y, corner.x)[3], 255) << map.name;
    }
}

// u = 1 and v = 0 map one texel past the image; both triangles stay inside
// their images (the destination is a window of a larger canvas whose frame
// must stay untouched).
TEST(TexelTriangle, CornersOnTheImageBorderStayInside)
{
    cv::Mat source(16, 16, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    cv::Mat canvas(40, 40, CV_8UC4, cv::Scalar(1, 1, 1, 1));
    // The window shares the canvas memory. A write to window column 20 would land on canvas column
    // 30, which is still valid memory, so an overrun shows up as a changed frame texel.
    cv::Mat window = canvas(cv::Rect(10, 10, 20, 20));
    // The last valid index is 15 here and 19 in the window, so a coordinate of 16 or 20 lies one
    // past the end and has to be brought back before any access.
    const std::array<TexelPoint, 3> s{{{0, 16}, {16, 16}, {16, 0}}};
    const std::array<TexelPoint, 3> d{{{0, 20}, {20, 20}, {20, 0}}};
    TransferTexels(TexelTriangle(s, &source), TexelTriangle(d, &window));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            if (!inside) {
                ASSERT_EQ(canvas.at<cv::Vec4b>(y, x), cv::Vec4b(1, 1, 1, 1)) << x << "," << y;
            }
        }
    }
    // These are the texels that corners (20, 20) and (20, 0) are clamped to. The arguments of at
    // are row first, then column.
    EXPECT_EQ(window.at<cv::Vec4b>(19, 19), cv::Vec4b(10, 20, 30, 255));
    EXPECT_EQ(window.at<cv::Vec4b>(0, 19), cv::Vec4b(10, 20, 30, 255));

    // Mismatched channel counts and empty images write nothing.
    cv::Mat three(16, 16, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::Mat empty;
    // The three-channel source is black, so a copy from it would alter the window texel that is
    // compared below.
    TransferTexels(TexelTriangle(s, &three), TexelTriangle(d, &window));
    TransferTexels(TexelTriangle(s, &empty), TexelTriangle(d, &window));
    EXPECT_EQ(window.at<cv::Vec4b>(19, 19), cv::Vec4b(10, 20, 30, 255));
}

// A texel's weights from a factorisation of its own.
std::pair<float, float> WeightsAlone(const std::array<TexelPoint, 3>& c, const TexelPoint& texel)
{
    // Solves for the weights of corners 0 and 1 relative to corner 2. For corners (0, 0), (4, 0),
    // (0, 4) and texel (1, 2) both are 0.25, which leaves 0.5 for corner 2.
    Eigen::Matrix2f m;
    // The first row holds the y differences and the second the x differences. The results are
    // compared bit for bit with Barycentric, and another row order or precision could change the
    // last bits.
    m << float(c[0].y) - float(c[2].y), float(c[1].y) - float(c[2].y), float(c[0].x) - float(c[2].x),
        float(c[1].x) - float(c[2].x);
    const Eigen::Vector2f rhs(float(texel.y) - float(c[2].y), float(texel.x) - float(c[2].x));
    const Eigen::Vector2f w = m.colPivHouseholderQr().solve(rhs);
    return {w[0], w[1]};
}

// The copy as the contract words it, each texel's weights solved alone.
void TransferTexelByTexel(TexelTriangle source, TexelTriangle destination)
{
    constexpr float kMargin = 1e-5f;
    // Both triangles arrive by value, so clamping changes local copies. It has to come before
    // rasterising and solving, since both work from the corners.
    ClampCorners(source);
    ClampCorners(destination);
    TexelTriangle all = destination;
    all.texels.clear();
    all.Rasterize(false);
    for (const TexelPoint& texel : all.texels) {
        const auto w = WeightsAlone(destination.corners, texel);
        // The condition is written as a negated conjunction so that a NaN weight, for which every
        // comparison is false, is skipped as well.
        if (!(w.first >= -kMargin && w.first <= 1 + kMargin && w.second >= -kMargin && w.second <= 1 + kMargin
              && w.first + w.second <= 1 + kMargin))
            continue;
        // The margin lets weights stray slightly outside 0 to 1. Limiting b to 1 - a keeps the
        // third weight from going negative: a = 1.000005 becomes 1, which forces b and c to 0.
        const float a = std::min(std::max(w.first, 0.0f), 1.0f);
        const float b = std::min(std::max(w.second, 0.0f), 1.0f - a);
        const float c = 1.0f - a - b;
        const auto& s = source.corners;
        const auto& d = destination.corners;
        // Adding 0.5 interpolates between texel centres, and the cast then picks the texel
        // containing the point. With a = 1 the result is exactly corner 0.
        const int sx = int(a * (s[0].x + 0.5f) + b * (s[1].x + 0.5f) + c * (s[2].x + 0.5f));
        const int sy = int(a * (s[0].y + 0.5f) + b * (s[1].y + 0.5f) + c * (s[2].y + 0.5f));
        // The target is computed from the weights too, not taken from the texel: for collinear
        // corners the weights need not lead back to the texel they were solved for.
        const int dx = int(a * (d[0].x + 0.5f) + b * (d[1].x + 0.5f) + c * (d[2].x + 0.5f));
        const int dy = int(a * (d[0].y + 0.5f) + b * (d[1].y + 0.5f) + c * (d[2].y + 0.5f));
        const cv::Mat& from = *source.image;
        cv::Mat& to = *destination.image;
        // The pointers are byte pointers, so a column is 4 bytes wide in these four-channel
        // images. Clamping keeps the row and column inside even where the interpolated place is
        // not.
        std::memcpy(to.ptr<uint8_t>(std::clamp(dy, 0, to.rows - 1)) + 4 * std::clamp(dx, 0, to.cols - 1),
                    from.ptr<uint8_t>(std::clamp(sy, 0, from.rows - 1)) + 4 * std::clamp(sx, 0, from.cols - 1), 4);
    }
}

TEST(TexelTriangle, TransfersAndFiltersAsEachTexelSolvedOnItsOwn)
{
    // Triangles of every shape, slivers and collinear or repeated corners
    // among them, between two noisy images.
    std::mt19937 random(23);
    cv::Mat source(64, 48, CV_8UC4);
    // The upper bound of randu is exclusive, so 256 gives the full byte range.
    cv::randu(source, cv::Scalar::all(0), cv::Scalar::all(256));
    // The range goes below zero and past the source's 48 columns and 64 rows, so corner clamping
    // is exercised along with the copy.
    std::uniform_int_distribution<int> coordinate(-4, 70), small(0, 3);
    // Mismatches are summed over all rounds and checked once at the end, which avoids a flood of
    // messages from a single defect.
    int differing = 0, filtered = 0, weights = 0, copied = 0;
    for (int round = 0; round < 800; ++round) {
        std::array<TexelPoint, 3> s, d;
        for (int k = 0; k < 3; ++k) {
            s[k] = {coordinate(random), coordinate(random)};
            d[k] = round % 5 == 0 ? TexelPoint{d[0].x + small(random), d[0].y + 3 * small(random)}
                                  : TexelPoint{coordinate(random), coordinate(random)};
        }
        // Both images start from the same fill, so texels that neither copy touches compare equal.
        cv::Mat ours(72, 72, CV_8UC4, cv::Scalar(7, 7, 7, 7)), theirs = ours.clone();
        TransferTexels(TexelTriangle(s, &source), TexelTriangle(d, &ours));
        TransferTexelByTexel(TexelTriangle(s, &source), TexelTriangle(d, &theirs));
        differing += cv::norm(ours, theirs, cv::NORM_INF) != 0;
        // countNonZero accepts one channel only, hence the reshape. This counts rounds in which at
        // least one byte changed, not texels.
        copied += cv::countNonZero(ours.reshape(1) != 7) > 0;
        // The filters keep what the per-texel weights keep, and the public
        // weights are those weights to the bit.
        for (const bool open : {false, true}) {
            // The filter comparison visits a whole box of texels and solves each alone, so it runs
            // in one round out of four; break leaves the open/closed loop at once.
            if (round % 4 != 0)
                break;
            TexelTriangle triangle(d, nullptr);
            // Given a braced list, minmax returns its pair by value, so the bindings do not refer
            // to expired temporaries.
            const auto [minX, maxX] = std::minmax({d[0].x, d[1].x, d[2].x});
            const auto [minY, maxY] = std::minmax({d[0].y, d[1].y, d[2].y});
            for (int y = minY - 2; y <= maxY + 2; ++y)
                for (int x = minX - 2; x <= maxX + 2; ++x)
                    triangle.texels.push_back({x, y});
            // The filters work in place on texels, so the unfiltered list stays in triangle for
            // comparison.
            TexelTriangle kept = triangle;
            open ? kept.KeepOpen() : kept.KeepClosed();
            // Walks the kept list in step with the full one, which also requires the filter to
            // preserve the order.
            size_t next = 0;
            for (const TexelPoint& t : triangle.texels) {
                const auto w = WeightsAlone(triangle.corners, t);
                // Open moves the limits inwards and compares strictly, dropping edge texels;
                // closed moves them outwards, so rounding cannot lose an edge texel.
                const float lo = open ? 1e-5f : -1e-5f, hi = open ? 1 - 1e-5f : 1 + 1e-5f;
                const bool in = open ? (w.first > lo && w.first < hi && w.second > lo && w.second < hi
                                        && w.first + w.second < hi)
                                     : (w.first >= lo && w.first <= hi && w.second >= lo && w.second <= hi
                                        && w.first + w.second <= hi);
                if (in) {
                    // The bound is tested first, so a filter that kept too few texels is counted
                    // instead of being read past its end.
                    filtered += next >= kept.texels.size() || kept.texels[next].x != t.x || kept.texels[next].y != t.y;
                    ++next;
                }
            }
            // Catches surplus texels left at the end of the kept list.
            filtered += next != kept.texels.size();
            for (const TexelPoint& t : triangle.texels) {
                const auto mine = triangle.Barycentric(t), alone = WeightsAlone(triangle.corners, t);
                // Comparing bytes instead of values lets identical NaNs match, and tells 0 from
                // -0.
                weights += std::memcmp(&mine.first, &alone.first, sizeof(float)) != 0
                        || std::memcmp(&mine.second, &alone.second, sizeof(float)) != 0;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(filtered, 0);
    EXPECT_EQ(weights, 0);
    // Guards against an empty success: two copies that write nothing would also agree.
    EXPECT_GT(copied, 300);
}

} // namespace
