// The Poisson solve of one seam band on hand-made renders: a vertical seam
// at column kSeam, the target's faces covering columns 0 .. kSeam.
#include "Sources/Mesh/Texturing/SeamBand.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 32, kH = 8, kSeam = 16;

struct Pair
{
    std::vector<uint8_t> target = std::vector<uint8_t>(kW * kH * 4, 0);
    std::vector<uint8_t> mask = std::vector<uint8_t>(kW * kH * 4, 0);
    std::vector<uint8_t> edgeTexture = std::vector<uint8_t>(kW * kH * 4, 0);
    std::vector<uint8_t> edgeMask = std::vector<uint8_t>(kW * kH * 4, 0);

    explicit Pair(uint8_t seamColour)
    {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t p = static_cast<size_t>(y * kW + x) * 4;
                target[p + 3] = 255;
                if (x <= kSeam)
                    mask[p] = 255;
                if (x == kSeam) {
                    edgeMask[p] = 255;
                    edgeTexture[p] = edgeTexture[p + 1] = edgeTexture[p + 2] = seamColour;
                }
            }
    }
    void SetColumn(int x, uint8_t value)
    {
        for (int y = 0; y < kH; ++y)
            for (int c = 0; c < 3; ++c)
                target[static_cast<size_t>(y * kW + x) * 4 + c] = value;
    }
    uint8_t At(int x, int y, int c = 0) const { return target[static_cast<size_t>(y * kW + x) * 4 + c]; }
    SeamBand::Outcome Blend(int radius)
    {
        SeamBand band(kW, kH, radius);
        return band.Blend(target.data(), {mask.data(), edgeTexture.data(), edgeMask.data()});
    }
};

// Flat 100 up to the seam, the neighbour's 140 along it: the band takes
// the straight ramp between them, the seam colour reaches one pixel past
// the faces, and alpha stays.
TEST(SeamBand, FlatColoursMeetInALinearRamp)
{
    Pair pair(140);
    for (int x = 0; x < kW; ++x)
        pair.SetColumn(x, 100);
    const int radius = 4;
    ASSERT_EQ(pair.Blend(radius), SeamBand::Outcome::Solved);
    const int fixedLeft = kSeam - radius - 1;
    for (int y = 0; y < kH; ++y) {
        for (int x = fixedLeft; x <= kSeam; ++x) {
            const double ramp = 100.0 + 40.0 * (x - fixedLeft) / (kSeam - fixedLeft);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pair.At(x, y, c), ramp, 1.0) << "x " << x << " y " << y;
            EXPECT_EQ(pair.At(x, y, 3), 255);
        }
        EXPECT_EQ(pair.At(kSeam + 1, y), 140); // one pixel beyond the faces
        EXPECT_EQ(pair.At(kSeam + 2, y), 100);
        EXPECT_EQ(pair.At(fixedLeft - 1, y), 100);
    }
}

// A textured target: every pixel farther than radius + 1 from the seam
// keeps all four bytes.
TEST(SeamBand, PixelsAwayFromTheSeamKeepTheirBytes)
{
    Pair pair(90);
    std::srand(7);
    for (uint8_t& b : pair.target)
        b = uint8_t(std::rand() % 256);
    const std::vector<uint8_t> before = pair.target;
    const int radius = 3;
    ASSERT_EQ(pair.Blend(radius), SeamBand::Outcome::Solved);
    bool changed = false;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t i = static_cast<size_t>(y * kW + x) * 4 + c;
                if (std::abs(x - kSeam) > radius + 1 || c == 3)
                    ASSERT_EQ(pair.target[i], before[i]) << "x " << x << " y " << y << " byte " << c;
                else
                    changed = changed || pair.target[i] != before[i];
            }
    EXPECT_TRUE(changed);
}

// Steep target gradients against the seam colour push the solution out of
// 0 .. 255: it is clamped, not wrapped.
TEST(SeamBand, SolutionsOutsideTheByteRangeAreClamped)
{
    struct Case
    {
        uint8_t outer, inner, seam;
        uint8_t expectedNextToSeam;
    };
    for (const Case& c : {Case{0, 255, 255, 255}, Case{255, 0, 0, 0}}) {
        Pair pair(c.seam);
        for (int x = 0; x < kW; ++x)
            pair.SetColumn(x, c.outer);
        for (int x = kSeam - 4; x < kSeam; ++x)
            pair.SetColumn(x, c.inner);
        ASSERT_EQ(pair.Blend(4), SeamBand::Outcome::Solved);
        EXPECT_EQ(pair.At(kSeam - 1, 3), c.expectedNextToSeam) << int(c.seam);
        EXPECT_EQ(pair.At(kSeam - 4, 3), c.expectedNextToSeam) << int(c.seam);
    }
}

// Radius 0 marks no band, and renders without any seam give none either:
// the target stays byte for byte.
TEST(SeamBand, NoBandLeavesTheTargetUnchanged)
{
    Pair withSeam(140);
    Pair noSeam(140);
    std::fill(noSeam.edgeMask.begin(), noSeam.edgeMask.end(), uint8_t(0));
    for (Pair* pair : {&withSeam, &noSeam}) {
        for (int x = 0; x < kW; ++x)
            pair->SetColumn(x, uint8_t(3 * x));
        const std::vector<uint8_t> before = pair->target;
        EXPECT_EQ(pair->Blend(pair == &withSeam ? 0 : 4), SeamBand::Outcome::NoBand);
        EXPECT_EQ(pair->target, before);
    }
}

} // namespace

// The band is every target pixel within the radius of a seam pixel along
// both axes, seam pixels themselves excluded: scattered seams over a
// patchy target, compared with a pixel-by-pixel search, for radii that
// reach past the image's edges and for none.
TEST(SeamBand, BandIsTheSeamsSquareNeighbourhoodInsideTheTarget)
{
    constexpr int kW = 37, kH = 23;
    std::vector<uint8_t> target(size_t(kW * kH * 4), 90), mask(target.size(), 0), edgeTexture(target.size(), 0),
        edgeMask(target.size(), 0);
    unsigned seed = 7;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (size_t p = 0; p < size_t(kW * kH); ++p) {
        mask[p * 4] = next() % 4 != 0 ? 255 : 0;
        if (next() % 29 == 0) {
            edgeMask[p * 4] = 255;
            edgeTexture[p * 4] = edgeTexture[p * 4 + 1] = edgeTexture[p * 4 + 2] = 200;
        }
    }
    for (int radius : {0, 1, 3, 8, 40}) {
        SCOPED_TRACE(radius);
        SeamBand band(kW, kH, radius);
        SeamBand::System system;
        band.Assemble(target.data(), {mask.data(), edgeTexture.data(), edgeMask.data()}, system);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t p = size_t(y * kW + x);
                bool nearSeam = false;
                for (int qy = y - radius; qy <= y + radius; ++qy)
                    for (int qx = x - radius; qx <= x + radius; ++qx)
                        nearSeam = nearSeam
                                || (qx >= 0 && qy >= 0 && qx < kW && qy < kH && edgeMask[size_t(qy * kW + qx) * 4]);
                const bool expected = nearSeam && mask[p * 4] && !edgeMask[p * 4];
                ASSERT_EQ(band.FatEdge()[p * 4] == 255, expected) << x << ", " << y;
            }
    }
}

namespace {

// The blend of one pair step by step as the texturing's seam blending
// states it, over whole frames: the first pass (band and seam colours into
// the composite), the system in row-major variable order, its LDL^T
// solve, the second pass (the seam's colour one pixel past the faces, the
// last seam pixel in row-major order winning) and the copy back.
void ReferenceBlend(std::vector<uint8_t>& target, const std::vector<uint8_t>& mask,
                    const std::vector<uint8_t>& edgeTexture, const std::vector<uint8_t>& edgeMask, int w, int h, int r)
{
    const auto set = [](const std::vector<uint8_t>& buffer, int x, int y, int width) {
        return buffer[size_t(y * width + x) * 4] != 0;
    };
    std::vector<uint8_t> fat(target.size(), 0), composite(target.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y * w + x) * 4;
            if (!set(edgeMask, x, y, w)) {
                std::copy_n(&target[p], 3, &composite[p]);
                continue;
            }
            for (int qy = std::max(0, y - r); qy <= std::min(h - 1, y + r); ++qy)
                for (int qx = std::max(0, x - r); qx <= std::min(w - 1, x + r); ++qx)
                    if (set(mask, qx, qy, w) && !set(edgeMask, qx, qy, w))
                        fat[size_t(qy * w + qx) * 4] = 255;
            std::copy_n(&edgeTexture[p], 3, &composite[p]);
        }
    std::vector<int> index(size_t(w * h), -1);
    std::vector<int> pixels;
    for (int p = 0; p < w * h; ++p)
        if (fat[size_t(p) * 4]) {
            index[size_t(p)] = int(pixels.size());
            pixels.push_back(p);
        }
    if (pixels.empty())
        return;
    const int n = int(pixels.size());
    std::vector<Eigen::Triplet<double>> triplets;
    Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(n, 3);
    const int dx[4] = {0, -1, 0, 1}, dy[4] = {-1, 0, 1, 0};
    for (int i = 0; i < n; ++i) {
        const int x = pixels[size_t(i)] % w, y = pixels[size_t(i)] / w;
        int count = 0;
        for (int k = 0; k < 4; ++k) {
            const int qx = x + dx[k], qy = y + dy[k];
            if (qx < 0 || qy < 0 || qx >= w || qy >= h)
                continue;
            const int q = qy * w + qx;
            ++count;
            for (int c = 0; c < 3; ++c)
                rhs(i, c) += double(target[size_t(pixels[size_t(i)]) * 4 + size_t(c)]) - double(target[size_t(q) * 4 + size_t(c)]);
            if (index[size_t(q)] >= 0)
                triplets.emplace_back(i, index[size_t(q)], -1.0);
            else
                for (int c = 0; c < 3; ++c)
                    rhs(i, c) += double(composite[size_t(q) * 4 + size_t(c)]);
        }
        if (count > 0)
            triplets.emplace_back(i, i, double(count));
    }
    Eigen::SparseMatrix<double> matrix(n, n);
    matrix.setFromTriplets(triplets.begin(), triplets.end());
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> solver(matrix);
    ASSERT_EQ(solver.info(), Eigen::Success);
    const Eigen::MatrixXd x = solver.solve(rhs);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const double v = x(i, c);
            composite[size_t(pixels[size_t(i)]) * 4 + size_t(c)] = !(v > 0.0) ? 0 : v > 255.0 ? 255 : uint8_t(v);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!set(edgeMask, x, y, w))
                continue;
            for (int qy = std::max(0, y - 1); qy <= std::min(h - 1, y + 1); ++qy)
                for (int qx = std::max(0, x - 1); qx <= std::min(w - 1, x + 1); ++qx)
                    if (!set(mask, qx, qy, w) && !set(edgeMask, qx, qy, w))
                        std::copy_n(&edgeTexture[size_t(y * w + x) * 4], 3, &composite[size_t(qy * w + qx) * 4]);
        }
    for (size_t p = 0; p < target.size(); p += 4)
        std::copy_n(&composite[p], 3, &target[p]);
}

} // namespace

// Scattered seams of many colours over a patchy target, for bands that
// reach past the image's edges and for none: a blend gives the stated
// steps' bytes exactly, and so does a plan made from the faces and the seam
// alone before the target's and the neighbour's bytes were known,
// finished with them; the plan's seam pixels are the edge mask's.
TEST(SeamBand, BlendAndPlanGiveTheStatedStepsBytes)
{
    constexpr int kW = 41, kH = 27;
    std::vector<uint8_t> target(size_t(kW * kH * 4)), mask(target.size(), 0), edgeTexture(target.size(), 0),
        edgeMask(target.size(), 0);
    unsigned seed = 3;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (size_t p = 0; p < size_t(kW * kH); ++p) {
        mask[p * 4] = next() % 5 != 0 ? 255 : 0;
        edgeMask[p * 4] = next() % 23 == 0 ? 255 : 0;
    }
    for (int radius : {0, 2, 6, 30}) {
        SCOPED_TRACE(radius);
        const SeamBand band(kW, kH, radius);
        SeamBand::Plan plan;
        band.MakePlan({mask.data(), nullptr, edgeMask.data()}, plan);
        // The colours arrive only now.
        for (uint8_t& byte : target)
            byte = uint8_t(next());
        for (size_t p = 0; p < size_t(kW * kH); ++p)
            for (int c = 0; c < 3; ++c)
                edgeTexture[p * 4 + size_t(c)] = edgeMask[p * 4] ? uint8_t(next()) : 0;
        std::vector<uint8_t> expected = target;
        ReferenceBlend(expected, mask, edgeTexture, edgeMask, kW, kH, radius);

        std::vector<uint8_t> blended = target;
        SeamBand blender(kW, kH, radius);
        EXPECT_EQ(blender.Blend(blended.data(), {mask.data(), edgeTexture.data(), edgeMask.data()}),
                  radius == 0 ? SeamBand::Outcome::NoBand : SeamBand::Outcome::Solved);
        EXPECT_EQ(blended, expected);

        std::vector<uint8_t> colours;
        size_t seamPixels = 0;
        for (size_t p = 0; p < size_t(kW * kH); ++p)
            seamPixels += edgeMask[p * 4] ? 1 : 0;
        ASSERT_EQ(plan.SeamPixels().size(), seamPixels);
        for (uint32_t p : plan.SeamPixels())
            colours.insert(colours.end(), &edgeTexture[size_t(p) * 4], &edgeTexture[size_t(p) * 4 + 3]);
        std::vector<uint8_t> planned = target;
        EXPECT_EQ(band.Finish(plan, planned.data(), colours.data()), plan.Result());
        EXPECT_EQ(planned, expected); // radius 0: no band, the target as it was
    }
}

namespace {

// A pair of a 64 x 16 target with a vertical seam at one column, the
// target's faces on the seam's left.
struct WidePair
{
    static constexpr int kWidth = 64, kHeight = 16;
    std::vector<uint8_t> mask = std::vector<uint8_t>(kWidth * kHeight * 4, 0);
    std::vector<uint8_t> edgeTexture = mask, edgeMask = mask;
    explicit WidePair(int seam)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = seam - 8; x <= seam; ++x) {
                const size_t p = static_cast<size_t>(y * kWidth + x) * 4;
                mask[p] = 255;
                if (x == seam) {
                    edgeMask[p] = 255;
                    edgeTexture[p] = edgeTexture[p + 1] = edgeTexture[p + 2] = uint8_t(3 * seam);
                }
            }
    }
    SeamBand::Renders Renders() const { return {mask.data(), edgeTexture.data(), edgeMask.data()}; }
};

} // namespace

// Pairs whose windows do not meet touch disjoint bytes: blended in either
// order, or at once on two threads, the target comes out the same; a seam
// two columns over meets the first one's window.
TEST(SeamBand, PairsWithDisjointWindowsBlendInAnyOrder)
{
    const int radius = 3;
    const WidePair left(10), right(50), nearLeft(12);
    SeamBand first(WidePair::kWidth, WidePair::kHeight, radius), second(WidePair::kWidth, WidePair::kHeight, radius);
    const SeamBand::Window a = first.WindowOf(left.edgeMask.data()), b = first.WindowOf(right.edgeMask.data());
    EXPECT_FALSE(a.Meets(b));
    EXPECT_FALSE(b.Meets(a));
    EXPECT_TRUE(a.Meets(first.WindowOf(nearLeft.edgeMask.data())));
    EXPECT_FALSE(a.Meets(SeamBand::Window()));
    EXPECT_TRUE(first.WindowOf(std::vector<uint8_t>(WidePair::kWidth * WidePair::kHeight * 4, 0).data()).Empty());

    std::vector<uint8_t> target(WidePair::kWidth * WidePair::kHeight * 4);
    std::srand(11);
    for (uint8_t& byte : target)
        byte = uint8_t(std::rand() % 256);
    std::vector<uint8_t> leftFirst = target, rightFirst = target, together = target;
    ASSERT_EQ(first.Blend(leftFirst.data(), left.Renders()), SeamBand::Outcome::Solved);
    ASSERT_EQ(first.Blend(leftFirst.data(), right.Renders()), SeamBand::Outcome::Solved);
    ASSERT_EQ(first.Blend(rightFirst.data(), right.Renders()), SeamBand::Outcome::Solved);
    ASSERT_EQ(first.Blend(rightFirst.data(), left.Renders()), SeamBand::Outcome::Solved);
    std::thread other([&] { second.Blend(together.data(), right.Renders()); });
    first.Blend(together.data(), left.Renders());
    other.join();
    EXPECT_NE(leftFirst, target);
    EXPECT_EQ(leftFirst, rightFirst);
    EXPECT_EQ(leftFirst, together);
}

namespace {

// The window of segments drawn nowhere yet: their pixel bounds with two
// pixels of slack, grown as a rendered seam's window grows.
TEST(SeamBand, SegmentsWindowBoundsTheirPixelsGrownByTheBand)
{
    const SeamBand band(kW, kH, 1); // grows by 2 + radius + 1 = 4
    // u = (x + 0.5) / W, v = 1 - (r + 0.5) / H: pixel (x, r).
    const auto at = [](float x, float r) { return std::vector<float>{(x + 0.5f) / kW, 1.0f - (r + 0.5f) / kH}; };
    std::vector<float> segment = at(10, 3);
    const std::vector<float> end = at(14, 4);
    segment.insert(segment.end(), end.begin(), end.end());
    SeamBand::Window w = band.WindowOfSegments(segment.data(), 2, 2);
    EXPECT_EQ(w.left, 6);
    EXPECT_EQ(w.right, 19);
    EXPECT_EQ(w.top, 0); // 3 - 4, clamped
    EXPECT_EQ(w.bottom, kH);
    // The stride skips the other floats of each vertex.
    const std::vector<float> strided = {segment[0], segment[1], -9.0f, segment[2], segment[3], -9.0f};
    const SeamBand::Window again = band.WindowOfSegments(strided.data(), 2, 3);
    EXPECT_EQ(again.left, w.left);
    EXPECT_EQ(again.right, w.right);
    // No vertex: empty; a coordinate that is no number: the whole frame.
    EXPECT_TRUE(band.WindowOfSegments(segment.data(), 0, 2).Empty());
    EXPECT_TRUE(band.WindowOfSegments(nullptr, 2, 2).Empty());
    segment[3] = std::numeric_limits<float>::quiet_NaN();
    w = band.WindowOfSegments(segment.data(), 2, 2);
    EXPECT_EQ(w.left, 0);
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.right, kW);
    EXPECT_EQ(w.bottom, kH);
    // Far outside the texture: clamped to its border, never wrapped.
    const std::vector<float> far = {1e30f, -1e30f, 2e30f, -2e30f};
    w = band.WindowOfSegments(far.data(), 2, 2);
    EXPECT_EQ(w.left, kW);
    EXPECT_EQ(w.right, kW);
    EXPECT_TRUE(w.Empty());
}

// A window looked for inside bounds sees only the seam pixels inside them,
// and is the whole frame's window when they hold the seam.
TEST(SeamBand, WindowInsideBoundsIsTheWholeFramesWhenTheyHoldTheSeam)
{
    const Pair pair(200);
    const SeamBand band(kW, kH, 2);
    const SeamBand::Window whole = band.WindowOf(pair.edgeMask.data());
    SeamBand::Window bounds;
    bounds.top = 0;
    bounds.bottom = kH;
    bounds.left = kSeam - 1;
    bounds.right = kSeam + 1;
    const SeamBand::Window inside = band.WindowOf(pair.edgeMask.data(), bounds);
    EXPECT_EQ(inside.left, whole.left);
    EXPECT_EQ(inside.right, whole.right);
    EXPECT_EQ(inside.top, whole.top);
    EXPECT_EQ(inside.bottom, whole.bottom);
    EXPECT_TRUE(SeamBand::Holds(whole, inside));
    // Bounds beside the seam see none of it; bounds on half its rows, half.
    bounds.left = kSeam + 1;
    bounds.right = kW + 5;
    EXPECT_TRUE(band.WindowOf(pair.edgeMask.data(), bounds).Empty());
    bounds.left = -3;
    bounds.top = 4;
    const SeamBand::Window lower = band.WindowOf(pair.edgeMask.data(), bounds);
    EXPECT_EQ(lower.top, 4 - 3);
    EXPECT_EQ(lower.bottom, kH);
    EXPECT_FALSE(SeamBand::Holds(lower, whole));
    EXPECT_TRUE(SeamBand::Holds(lower, SeamBand::Window{}));
}

} // namespace
