// The seam-blending renders on the render system's OpenGL context (Mesa
// under the test's X server), on the caller's thread and through the render
// scheduler from a worker.
#include "Sources/Mesh/Texturing/OrbPoissonBlendingRenderTask.h"
#include "Sources/Mesh/Texturing/SeamBand.h"
#include "Sources/Mesh/TexturingTasks/RenderTaskPump.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "tests/Sources/Mesh/TexturingTasks/RenderSystemFixture.h"

#include <gtest/gtest.h>

#include <QOpenGLShaderProgram>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 16, kHeight = 8;

class GpuPoisson : public texturingtest::RenderSystemTest
{
};

// Lets a test see which GL objects the task still holds.
struct ObservedTask : OrbPoissonBlendingRenderTask
{
    using OrbPoissonBlendingRenderTask::OrbPoissonBlendingRenderTask;
    std::vector<std::weak_ptr<void>> Objects() const
    {
        return {m_colourTexture, m_depthTexture, m_framebuffer, m_scene, m_sourceTexture, m_whiteProgram,
                m_texturedProgram, m_markedProgram};
    }
};

// Every source pixel distinct: B = 10 x column, G = 20 x row, R = 77.
std::vector<uint8_t> Source()
{
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &pixels[(y * kWidth + x) * 4];
            p[0] = uint8_t(10 * x);
            p[1] = uint8_t(20 * y);
            p[2] = 77;
            p[3] = 255;
        }
    return pixels;
}

struct Inputs
{
    // A right triangle (0, 0), (0.5, 0), (0, 1) in texture space.
    std::vector<float> triangle = {0, 0, 0, 1, 0.5f, 0, 0, 1, 0, 1, 0, 1};
    // A seam along read-back row 5 from column 2 to column 12, sampling the
    // source's stored row 3 at the same u.
    static constexpr int kEdgeRow = 5, kSourceRow = 3;
    std::vector<float> edge;
    std::vector<uint8_t> source = Source();
    Inputs()
    {
        const float v = 1.0f - (kEdgeRow + 0.55f) / kHeight;
        const float t = (kSourceRow + 0.5f) / kHeight;
        const float u0 = 2.5f / kWidth, u1 = 12.5f / kWidth;
        edge = {u0, v, 0, 1, u0, t, u1, v, 0, 1, u1, t};
    }
};

struct Result
{
    std::vector<uint8_t> mask, edgeTexture, edgeMask;
    int selector = -1;
    bool unchangedByStrayRead = false;
};

Result RunTask(bool onRenderThread)
{
    Result result;
    Inputs in;
    OrbPoissonBlendingRenderTask task(onRenderThread);
    EXPECT_TRUE(task.PrepareShaders());
    EXPECT_TRUE(task.CreateTarget(kWidth, kHeight));
    EXPECT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight));
    task.RenderPasses();
    result.selector = task.GetPassSelector();
    result.mask = task.GetMask();
    result.edgeTexture = task.GetEdgeTexture();
    result.edgeMask = task.GetEdgeMask();
    // A render outside the passes goes nowhere.
    task.RenderAndRead();
    result.unchangedByStrayRead = task.GetMask() == result.mask && task.GetEdgeTexture() == result.edgeTexture
                               && task.GetEdgeMask() == result.edgeMask;
    task.ReleaseTarget();
    return result;
}

void ExpectRenders(const Result& r, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_EQ(r.selector, 0);
    EXPECT_TRUE(r.unchangedByStrayRead);
    ASSERT_EQ(r.mask.size(), size_t(kWidth * kHeight * 4));
    const std::vector<uint8_t> source = Source();
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            const size_t at = size_t(row * kWidth + column) * 4;
            // Row r of the read-back holds v = 1 - (r + 0.5) / H.
            const float u = (column + 0.5f) / kWidth, v = 1.0f - (row + 0.5f) / kHeight;
            const float inside = 1.0f - (u / 0.5f + v); // > 0 inside the triangle
            if (inside > 0.1f) {
                EXPECT_EQ(r.mask[at], 255) << row << "," << column;
            } else if (inside < -0.1f) {
                EXPECT_EQ(r.mask[at], 0) << row << "," << column;
            }
            EXPECT_EQ(r.mask[at + 3], 255);
            const bool onEdge = row == Inputs::kEdgeRow && column >= 3 && column <= 11;
            const bool offEdge = row != Inputs::kEdgeRow || column < 2 || column > 13;
            if (onEdge) {
                EXPECT_EQ(r.edgeMask[at], 255) << row << "," << column;
                const size_t from = size_t(Inputs::kSourceRow * kWidth + column) * 4;
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(r.edgeTexture[at + c], source[from + c]) << row << "," << column << " channel " << c;
            } else if (offEdge) {
                EXPECT_EQ(r.edgeMask[at], 0) << row << "," << column;
                EXPECT_EQ(r.edgeTexture[at], 0) << row << "," << column;
            }
        }
}

TEST_F(GpuPoisson, ShaderSourcesAreTheHouseTexts)
{
    EXPECT_STREQ(OrbPoissonBlendingRenderTask::PlainVertexShader(),
                 "\n#version 130\nattribute highp vec4 position;\n\nvoid main() \n{\t\n"
                 "\tgl_Position =  vec4( 2.0 * position.x - 1.0, -2.0 * position.y + 1.0, 0.5, 1.0 );\n}\n\n");
    EXPECT_STREQ(OrbPoissonBlendingRenderTask::WhiteFragmentShader(),
                 "\n#version 130\nvoid main() \n{\n\tgl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);\n}\n\n");
    EXPECT_STREQ(OrbPoissonBlendingRenderTask::TexturedVertexShader(),
                 "\n\n#version 130\nattribute highp vec4 position;\nattribute highp vec2 texCoord;\n\n"
                 "varying highp vec2 outTexCoord;\n\nvoid main() \n{\t\n\toutTexCoord = texCoord;\n"
                 "\tgl_Position =  vec4( 2.0 * position.x - 1.0, -2.0 * position.y + 1.0, 0.5, 1.0 );\n}\n\n");
    EXPECT_STREQ(OrbPoissonBlendingRenderTask::TexturedFragmentShader(),
                 "\n#version 130\n\nvarying vec2 outTexCoord;\nuniform sampler2D slot0;\n\nvoid main() \n{\n"
                 "\tgl_FragColor = texture2D(slot0, outTexCoord);\n}\n\n");
}

TEST_F(GpuPoisson, RendersMaskEdgeTextureAndEdgeMaskOnTheCallersThread)
{
    ExpectRenders(RunTask(false), "caller's thread");
}

TEST_F(GpuPoisson, RendersTheSameThroughTheSchedulerFromAWorker)
{
    for (bool stopped : {false, true}) {
        if (stopped)
            RenderSystem::Instance().Manager()->StopRendering();
        std::atomic<bool> finished{false};
        Result result;
        std::thread worker([&] {
            result = RunTask(true);
            finished = true;
            rendertaskpump::Notify();
        });
        rendertaskpump::WaitServing([&] { return finished.load(); });
        worker.join();
        ExpectRenders(result, stopped ? "scheduler, rendering stopped" : "scheduler");
    }
    RenderSystem::Instance().Manager()->StartRendering();
}

TEST_F(GpuPoisson, DestroyedTaskHoldsNoGlObject)
{
    Inputs in;
    std::vector<std::weak_ptr<void>> objects;
    {
        ObservedTask task(false);
        ASSERT_TRUE(task.PrepareShaders());
        ASSERT_TRUE(task.CreateTarget(kWidth, kHeight));
        ASSERT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight));
        task.RenderPasses();
        objects = task.Objects();
        for (const auto& object : objects)
            ASSERT_FALSE(object.expired());
    } // no ReleaseTarget: the destructor's job releases everything
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_TRUE(objects[i].expired()) << i;
}

// A keyed source is uploaded once: a later pair with the same key draws
// the kept texture until ForgetSource, and a pair that skips the mask keeps
// the mask of the render before.
TEST_F(GpuPoisson, KeyedSourceStaysUploadedUntilForgotten)
{
    Inputs in;
    ObservedTask task(false);
    ASSERT_TRUE(task.PrepareShaders());
    ASSERT_TRUE(task.CreateTarget(kWidth, kHeight));
    const size_t seam = size_t(Inputs::kEdgeRow * kWidth + 6) * 4;
    const size_t from = size_t(Inputs::kSourceRow * kWidth + 6) * 4;
    const uint8_t original = in.source[from + 2];
    ASSERT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight, 7));
    task.RenderPasses();
    const std::vector<uint8_t> mask = task.GetMask();
    ASSERT_EQ(task.GetEdgeTexture()[seam + 2], original);

    in.source[from + 2] = 200; // the view was written by a blend
    ASSERT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight, 7));
    task.RenderPasses(false);
    EXPECT_EQ(task.GetEdgeTexture()[seam + 2], original) << "the kept upload";
    EXPECT_EQ(task.GetMask(), mask);

    task.ForgetSource(7);
    ASSERT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight, 7));
    task.RenderPasses(false);
    EXPECT_EQ(task.GetEdgeTexture()[seam + 2], 200);
    // Unkeyed, every pair uploads its own pixels.
    in.source[from + 2] = 90;
    ASSERT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight));
    task.RenderPasses(false);
    EXPECT_EQ(task.GetEdgeTexture()[seam + 2], 90);
    const std::weak_ptr<void> texture = task.Objects()[4];
    task.ReleaseTarget();
    EXPECT_TRUE(texture.expired());
}

// The seam passes' one edge render: its colours are the edge texture's and
// its alpha is set exactly on the edge mask's pixels, also where the
// neighbour's colour is black; the mask is the same, and the passes after
// it clear opaque again.
TEST_F(GpuPoisson, SeamPassesMarkTheEdgeMaskInTheEdgeTexturesAlpha)
{
    Inputs in;
    const size_t black = size_t(Inputs::kSourceRow * kWidth + 6) * 4;
    std::fill_n(in.source.begin() + std::ptrdiff_t(black), 3, uint8_t(0));
    OrbPoissonBlendingRenderTask task(false);
    ASSERT_TRUE(task.PrepareShaders());
    ASSERT_TRUE(task.CreateTarget(kWidth, kHeight));
    ASSERT_TRUE(task.SetInput(in.triangle.data(), 3, in.edge.data(), 2, in.source.data(), kWidth, kHeight));
    task.RenderPasses();
    const std::vector<uint8_t> mask = task.GetMask(), edgeTexture = task.GetEdgeTexture(), edgeMask = task.GetEdgeMask();
    task.RenderSeamPasses(true);
    EXPECT_EQ(task.GetPassSelector(), 0);
    EXPECT_EQ(task.GetMask(), mask);
    const std::vector<uint8_t> marked = task.GetEdgeTexture();
    ASSERT_EQ(marked.size(), edgeTexture.size());
    const uint8_t* markedMask = OrbPoissonBlendingRenderTask::EdgeMaskOf(marked);
    ASSERT_EQ(markedMask, marked.data() + 3);
    size_t edgePixels = 0;
    for (size_t p = 0; p < marked.size() / 4; ++p) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(marked[p * 4 + c], edgeTexture[p * 4 + c]) << p << " channel " << c;
        EXPECT_EQ(markedMask[p * 4] != 0, edgeMask[p * 4] != 0) << p;
        edgePixels += edgeMask[p * 4] != 0 ? 1 : 0;
    }
    EXPECT_GE(edgePixels, 9u);
    const size_t blackOnSeam = size_t(Inputs::kEdgeRow * kWidth + 6) * 4;
    EXPECT_EQ(marked[blackOnSeam], 0);
    EXPECT_EQ(markedMask[blackOnSeam], 255);
    // The mask of a later pair keeps its opaque clear.
    task.RenderSeamPasses(true);
    task.RenderPasses();
    EXPECT_EQ(task.GetMask(), mask);
    EXPECT_EQ(task.GetEdgeTexture(), edgeTexture);
    EXPECT_EQ(task.GetEdgeMask(), edgeMask);
    task.ReleaseTarget();
}

// Seam passes that read back only their segments' window: inside it the
// renders are the whole frame's, so the window found inside it is the
// whole frame's too, whatever the buffers held before; segments of any
// slope, at the frame's border and crossing it.
TEST_F(GpuPoisson, RegionSeamPassesMatchTheWholeFrameInsideTheSegmentsWindow)
{
    constexpr int kW = 64, kH = 48, kRadius = 3;
    std::vector<uint8_t> source(size_t(kW) * kH * 4);
    for (size_t p = 0; p < source.size(); ++p)
        source[p] = uint8_t(p * 37 + 11);
    const std::vector<float> triangles = {0.05f, 0.05f, 0, 1, 0.9f, 0.1f, 0, 1, 0.3f, 0.95f, 0, 1};
    // (u, v) ends of one segment; its texture coordinates are its own.
    const std::vector<std::array<float, 4>> segments = {
        {0.2f, 0.3f, 0.7f, 0.3f},     {0.5f, 0.1f, 0.5f, 0.8f},   {0.13f, 0.21f, 0.61f, 0.77f},
        {0.9f, 0.05f, 0.31f, 0.4f},   {0.0f, 0.0f, 0.2f, 0.01f},  {-0.1f, 0.5f, 0.4f, 1.2f},
        {0.999f, 0.999f, 0.6f, 0.99f}, {0.3f, 0.3f, 0.3005f, 0.3f},
    };
    const SeamBand band(kW, kH, kRadius);
    size_t seams = 0;
    std::vector<uint8_t> wholeMask, wholeEdges; // the last segment's whole-frame renders
    OrbPoissonBlendingRenderTask task(false);
    ASSERT_TRUE(task.PrepareShaders());
    ASSERT_TRUE(task.CreateTarget(kW, kH));
    for (const auto& s : segments) {
        SCOPED_TRACE(::testing::Message() << s[0] << "," << s[1] << " - " << s[2] << "," << s[3]);
        const std::vector<float> edge = {s[0], s[1], 0, 1, s[0], 1.0f - s[1], s[2], s[3], 0, 1, s[2], 1.0f - s[3]};
        ASSERT_TRUE(task.SetInput(triangles.data(), 3, edge.data(), 2, source.data(), kW, kH));
        task.RenderSeamPasses(true);
        task.TakeMaskAndEdgeTexture(wholeMask, wholeEdges);
        const SeamBand::Window expected = band.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(wholeEdges));
        // A segment shorter than a pixel may light none.
        seams += expected.Empty() ? 0 : 1;
        const SeamBand::Window reach = band.WindowOfSegments(edge.data(), 2, 6);
        EXPECT_TRUE(SeamBand::Holds(reach, expected));
        // Buffers full of other bytes, as a later pair's would be.
        std::vector<uint8_t> staleMask(wholeMask.size(), 99), staleEdges(wholeEdges.size(), 255);
        task.TakeMaskAndEdgeTexture(staleMask, staleEdges);
        const OrbTexturingBaseTask::ReadRegion region = OrbPoissonBlendingRenderTask::RegionOf(reach);
        task.RenderSeamPasses(true, &region, &region);
        std::vector<uint8_t> mask, edges;
        task.TakeMaskAndEdgeTexture(mask, edges);
        ASSERT_EQ(mask.size(), wholeMask.size());
        ASSERT_EQ(edges.size(), wholeEdges.size());
        const SeamBand::Window found = band.WindowOf(OrbPoissonBlendingRenderTask::EdgeMaskOf(edges), reach);
        EXPECT_EQ(found.top, expected.top);
        EXPECT_EQ(found.bottom, expected.bottom);
        EXPECT_EQ(found.left, expected.left);
        EXPECT_EQ(found.right, expected.right);
        size_t differ = 0, staleKept = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t at = (size_t(y) * kW + x) * 4;
                const bool inside = y >= reach.top && y < reach.bottom && x >= reach.left && x < reach.right;
                if (inside) {
                    differ += !std::equal(&mask[at], &mask[at] + 4, &wholeMask[at]);
                    differ += !std::equal(&edges[at], &edges[at] + 4, &wholeEdges[at]);
                } else {
                    ++outside;
                    staleKept += mask[at] == 99 && edges[at + 3] == 255;
                }
            }
        EXPECT_EQ(differ, 0u);
        // Nothing outside was read (or drawn into what is read).
        EXPECT_EQ(staleKept, outside);
    }
    EXPECT_GE(seams, segments.size() - 1);
    // Passes given no region after region passes read whole frames again.
    std::vector<uint8_t> staleMask(wholeMask.size(), 99), staleEdges(wholeEdges.size(), 255);
    task.TakeMaskAndEdgeTexture(staleMask, staleEdges);
    task.RenderSeamPasses(true);
    EXPECT_EQ(task.GetMask(), wholeMask);
    EXPECT_EQ(task.GetEdgeTexture(), wholeEdges);
    task.ReleaseTarget();
}

// Pairs rendered together, each read in its own window: where no pair's
// edges reach into another's window, each reads there what its own render
// reads, whatever its buffer held. A segment's lit pixels lie inside its
// reach, which the blending's choice of pairs to render together relies on.
TEST_F(GpuPoisson, PairsRenderedTogetherReadWhatEachReadsAlone)
{
    constexpr int kW = 96, kH = 72, kRadius = 2;
    std::vector<uint8_t> source(size_t(kW) * kH * 4);
    for (size_t p = 0; p < source.size(); ++p)
        source[p] = uint8_t(p * 29 + 5);
    const std::vector<float> triangles = {0.02f, 0.02f, 0, 1, 0.97f, 0.05f, 0, 1, 0.4f, 0.98f, 0, 1};
    // Far apart, two sharing an end, one crossing another's window.
    const std::vector<std::array<float, 4>> segments = {
        {0.05f, 0.1f, 0.25f, 0.12f}, {0.6f, 0.1f, 0.9f, 0.3f},   {0.25f, 0.12f, 0.3f, 0.4f},
        {0.1f, 0.7f, 0.2f, 0.95f},   {0.55f, 0.6f, 0.95f, 0.9f}, {0.7f, 0.05f, 0.75f, 0.5f},
    };
    const SeamBand band(kW, kH, kRadius);
    const auto region = &OrbPoissonBlendingRenderTask::RegionOf;
    OrbPoissonBlendingRenderTask task(false);
    ASSERT_TRUE(task.PrepareShaders());
    ASSERT_TRUE(task.CreateTarget(kW, kH));
    std::vector<std::vector<float>> edges;
    std::vector<SeamBand::Window> reaches, lines;
    std::vector<std::vector<uint8_t>> alone;
    for (const auto& s : segments) {
        edges.push_back({s[0], s[1], 0, 1, s[0], 1.0f - s[1], s[2], s[3], 0, 1, s[2], 1.0f - s[3]});
        reaches.push_back(band.WindowOfSegments(edges.back().data(), 2, 6));
        lines.push_back(band.ReachOfSegments(edges.back().data(), 2, 6));
        ASSERT_TRUE(task.SetInput(triangles.data(), 3, edges.back().data(), 2, source.data(), kW, kH));
        task.RenderSeamPasses(false);
        std::vector<uint8_t> whole;
        task.TakeEdgeTexture(whole);
        const uint8_t* lit = OrbPoissonBlendingRenderTask::EdgeMaskOf(whole);
        size_t litPixels = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (lit[(size_t(y) * kW + x) * 4] == 0)
                    continue;
                ++litPixels;
                EXPECT_TRUE(y >= lines.back().top && y < lines.back().bottom && x >= lines.back().left
                            && x < lines.back().right)
                    << x << ", " << y;
            }
        EXPECT_GT(litPixels, 3u);
        alone.push_back(whole);
    }
    // Every segment that keeps out of the windows of those already taken.
    std::vector<size_t> together;
    for (size_t k = 0; k < segments.size(); ++k) {
        bool apart = true;
        for (size_t j : together)
            apart = apart && !lines[k].Meets(reaches[j]) && !lines[j].Meets(reaches[k]);
        if (apart)
            together.push_back(k);
    }
    ASSERT_EQ(together.size(), 4u); // the one sharing an end and the crossing one wait
    std::vector<float> joined;
    SeamBand::Window all = reaches[together.front()];
    std::vector<OrbTexturingBaseTask::ReadRegion> regions;
    std::vector<std::vector<uint8_t>> read(together.size(), std::vector<uint8_t>(size_t(kW) * kH * 4, 77));
    std::vector<std::vector<uint8_t>*> into;
    for (size_t i = 0; i < together.size(); ++i) {
        const size_t k = together[i];
        joined.insert(joined.end(), edges[k].begin(), edges[k].end());
        all.top = std::min(all.top, reaches[k].top);
        all.left = std::min(all.left, reaches[k].left);
        all.bottom = std::max(all.bottom, reaches[k].bottom);
        all.right = std::max(all.right, reaches[k].right);
        regions.push_back(region(reaches[k]));
        into.push_back(&read[i]);
    }
    ASSERT_TRUE(task.SetInput(triangles.data(), 3, joined.data(), int(joined.size() / 6), source.data(), kW, kH));
    task.RenderSeamPassesFor(false, nullptr, region(all), regions, into);
    EXPECT_EQ(task.GetPassSelector(), 0);
    for (size_t i = 0; i < together.size(); ++i) {
        const size_t k = together[i];
        SCOPED_TRACE(::testing::Message() << "segment " << k);
        size_t differ = 0, stale = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t at = (size_t(y) * kW + x) * 4;
                const SeamBand::Window& w = reaches[k];
                if (y >= w.top && y < w.bottom && x >= w.left && x < w.right)
                    differ += !std::equal(&read[i][at], &read[i][at] + 4, &alone[k][at]);
                else
                    stale += read[i][at] == 77;
            }
        EXPECT_EQ(differ, 0u);
        EXPECT_GT(stale, 0u); // read in its window alone
    }
    task.ReleaseTarget();
}

} // namespace
