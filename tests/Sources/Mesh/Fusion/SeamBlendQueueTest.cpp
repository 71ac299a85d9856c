// The blend queue on hand-made renders of five views: each target's seams
// with its neighbours lie one above the other along one column, a pair's
// texels just inside the neighbour's own band, so pairs of one target meet
// where their rows touch, a pair takes colours its neighbour's own pairs
// write, and later pairs write where earlier ones took colours.
#include "Sources/Mesh/Fusion/SeamBlendQueue.h"
#include "Sources/Utils/Tasks/WorkerLanes/WorkerLanes.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 48, kH = 40, kViews = 5, kSeam = 30, kRadius = 3;

struct Scene
{
    std::vector<std::vector<uint8_t>> views;
    std::shared_ptr<std::vector<uint8_t>> mask = std::make_shared<std::vector<uint8_t>>(size_t(kW * kH * 4), 0);

    Scene()
    {
        std::srand(5);
        for (int v = 0; v < kViews; ++v) {
            views.emplace_back(size_t(kW * kH * 4));
            for (uint8_t& byte : views.back())
                byte = uint8_t(std::rand() % 256);
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 4; x <= kSeam; ++x)
                (*mask)[size_t(y * kW + x) * 4] = 255;
    }
    // The seam of (t, n): the seam column over the rows of neighbour n.
    static bool OnSeam(int n, int x, int y) { return x == kSeam && y >= 8 * n && y < 8 * n + 8; }
    // Edge renders of the coordinate source: each seam pixel names the
    // texel two columns inside the neighbour's faces, byte 3 marking it.
    static std::vector<uint8_t> Texels(int n)
    {
        std::vector<uint8_t> texels(size_t(kW * kH * 4), 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!OnSeam(n, x, y))
                    continue;
                uint8_t* p = &texels[size_t(y * kW + x) * 4];
                const int tx = x - 2, ty = (y + 3) % kH;
                p[0] = uint8_t(tx & 0xff);
                p[1] = uint8_t((tx >> 8) | ((ty >> 8) << 4));
                p[2] = uint8_t(ty & 0xff);
                p[3] = 255;
            }
        return texels;
    }
};

// One pair after another with SeamBand::Blend, each taking the
// neighbour's colours as they are at its turn.
std::vector<std::vector<uint8_t>> OneByOne(Scene scene)
{
    SeamBand band(kW, kH, kRadius);
    for (int t = kViews - 1; t >= 1; --t)
        for (int n = kViews - 2; n >= 0; --n) {
            if (n == t)
                continue;
            std::vector<uint8_t> edgeTexture(size_t(kW * kH * 4), 0), edgeMask(edgeTexture.size(), 0);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (Scene::OnSeam(n, x, y)) {
                        const size_t p = size_t(y * kW + x) * 4, q = size_t(((y + 3) % kH) * kW + x - 2) * 4;
                        std::copy_n(&scene.views[size_t(n)][q], 3, &edgeTexture[p]);
                        edgeMask[p] = 255;
                    }
            band.Blend(scene.views[size_t(t)].data(), {scene.mask->data(), edgeTexture.data(), edgeMask.data()});
        }
    return scene.views;
}

std::vector<std::vector<uint8_t>> Queued(Scene scene, vexathread::WorkerPool& pool)
{
    SeamBlendQueue queue(kW, kH, kRadius, 1);
    const SeamBand band(kW, kH, kRadius);
    vexathread::RunLanes(pool, [&](bool callerLane) {
        if (callerLane) {
            for (int t = kViews - 1; t >= 1; --t)
                for (int n = kViews - 2; n >= 0; --n) {
                    if (n == t)
                        continue;
                    SeamBlendQueue::Pair pair;
                    pair.target = t;
                    pair.neighbour = n;
                    pair.targetPixels = scene.views[size_t(t)].data();
                    pair.neighbourPixels = scene.views[size_t(n)].data();
                    pair.mask = scene.mask;
                    pair.texels = Scene::Texels(n);
                    pair.window = band.WindowOf(pair.texels.data() + 3);
                    queue.Add(std::move(pair));
                }
            queue.EndOfPairs();
        }
        queue.WorkToTheEnd();
    });
    return scene.views;
}

// Whatever the lanes do at once, every view comes out as the pairs blended
// one after another leave it.
TEST(SeamBlendQueue, ViewsEndAsThePairsOneByOneLeaveThem)
{
    const Scene scene;
    const std::vector<std::vector<uint8_t>> expected = OneByOne(scene);
    ASSERT_NE(expected, scene.views);
    vexathread::WorkerPool pool(6);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Queued(scene, pool), expected);
    }
}

// A source of the coordinate coding holds each pixel's column and row in
// bytes 0 .. 2: in one source up to 4096 each, split over two beyond.
TEST(SeamBlendQueue, CoordinateSourcesNameEveryPixel)
{
    EXPECT_EQ(SeamBlendQueue::TexelCoding::PassesFor(4096, 4096), 1);
    EXPECT_EQ(SeamBlendQueue::TexelCoding::PassesFor(4097, 10), 2);
    EXPECT_EQ(SeamBlendQueue::TexelCoding::PassesFor(0, 10), 0);
    const int w = 300, h = 5;
    const std::vector<uint8_t> packed = SeamBlendQueue::TexelCoding::Source(w, h, 1, 0);
    const std::vector<uint8_t> columns = SeamBlendQueue::TexelCoding::Source(w, h, 2, 0);
    const std::vector<uint8_t> rows = SeamBlendQueue::TexelCoding::Source(w, h, 2, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y * w + x) * 4;
            ASSERT_EQ(packed[p] | ((packed[p + 1] & 0x0f) << 8), x);
            ASSERT_EQ(packed[p + 2] | ((packed[p + 1] >> 4) << 8), y);
            ASSERT_EQ(columns[p] | (columns[p + 1] << 8), x);
            ASSERT_EQ(rows[p] | (rows[p + 1] << 8), y);
        }
}

} // namespace

namespace {

// A target's mask comes back as room for the next one only once no pair
// holds it, on whichever thread lets it go last, and a mask that outlives
// its queue is simply freed.
TEST(SeamBlendQueue, AMasksRoomComesBackOnceNoPairHoldsIt)
{
    SeamBlendQueue queue(kW, kH, kRadius, 1);
    EXPECT_TRUE(queue.TakeFreeMask().empty());
    std::shared_ptr<const std::vector<uint8_t>> mask = queue.ShareMask(std::vector<uint8_t>(size_t(kW * kH * 4), 7));
    const uint8_t* room = mask->data();
    std::shared_ptr<const std::vector<uint8_t>> held = mask;
    mask.reset();
    EXPECT_TRUE(queue.TakeFreeMask().empty());
    std::thread([&held] { held.reset(); }).join();
    const std::vector<uint8_t> back = queue.TakeFreeMask();
    EXPECT_EQ(back.data(), room);
    EXPECT_EQ(back.size(), size_t(kW * kH * 4));
    EXPECT_TRUE(queue.TakeFreeMask().empty());

    std::shared_ptr<const std::vector<uint8_t>> outliving;
    {
        SeamBlendQueue shortLived(kW, kH, kRadius, 1);
        outliving = shortLived.ShareMask(std::vector<uint8_t>(16, 1));
    }
    outliving.reset();
}

} // namespace
