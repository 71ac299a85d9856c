// Rasterising texel triangles and the nearest-texel copy between them.
#include "Sources/Mesh/BlackFaces/TexelTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace vblack;
using Texels = std::set<std::pair<int, int>>;

Texels AsSet(const std::vector<TexelPoint>& texels)
{
    Texels set;
    for (const TexelPoint& t : texels)
        set.insert({t.x, t.y});
    return set;
}

std::vector<TexelPoint> Rasterized(std::array<TexelPoint, 3> corners, bool open)
{
    TexelTriangle triangle(corners, nullptr);
    triangle.Rasterize(open);
    return triangle.texels;
}

TEST(TexelTriangle, RasterizeCases)
{
    struct Case
    {
        const char* name;
        std::array<TexelPoint, 3> corners;
        bool open;
        Texels mustHave;
        Texels mustNotHave;
        size_t count; // 0: not checked
    };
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
        EXPECT_EQ(set.size(), texels.size()) << c.name << ": a texel appended twice";
        for (const auto& t : c.mustHave)
            EXPECT_EQ(set.count(t), 1u) << c.name << ": missing " << t.first << "," << t.second;
        for (const auto& t : c.mustNotHave)
            EXPECT_EQ(set.count(t), 0u) << c.name << ": unexpected " << t.first << "," << t.second;
        if (c.count != 0) {
            EXPECT_EQ(texels.size(), c.count) << c.name;
        }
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
    cv::Mat source(40, 40, CV_8UC4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            source.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(4 * x), uchar(4 * y), 0, 255);
    const std::array<TexelPoint, 3> s{{{2, 2}, {30, 4}, {5, 31}}};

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
    cv::Mat window = canvas(cv::Rect(10, 10, 20, 20));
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
    EXPECT_EQ(window.at<cv::Vec4b>(19, 19), cv::Vec4b(10, 20, 30, 255));
    EXPECT_EQ(window.at<cv::Vec4b>(0, 19), cv::Vec4b(10, 20, 30, 255));

    // Mismatched channel counts and empty images write nothing.
    cv::Mat three(16, 16, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::Mat empty;
    TransferTexels(TexelTriangle(s, &three), TexelTriangle(d, &window));
    TransferTexels(TexelTriangle(s, &empty), TexelTriangle(d, &window));
    EXPECT_EQ(window.at<cv::Vec4b>(19, 19), cv::Vec4b(10, 20, 30, 255));
}

} // namespace
