/*
 * Runs IntelSampleBuffers against a simulated R200 and against small hand-made images. The fixture
 * installs the hardware, opens the camera, selects stream profiles and hands the resulting
 * projection to the buffers; tests then push samples through PlainSample or single images through
 * ImageStep and collect the results with TakeColor and TakeDepth. The simulated hardware is one
 * shared instance, so every test puts the built-in description back when it ends.
 */
#include "Sources/Device/RealSense/Samples/IntelSampleBuffers.h"
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "Sources/Device/RealSense/Simulated/PXCProjection.h"
#include "Sources/Device/RealSense/Streams/IntelStreamConfig.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include "tests/Sources/Device/RealSense/SimulatedDesk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using velmoratest::OpenedCamera;

// Records how often a mapped colour point is reported and where the last one landed, so a test can
// tell a request answered once from one answered again.
struct CountingTarget : IColorPointMappingTarget
{
    void OnColorPointMapped(float x, float y) override
    {
        ++calls;
        lastX = x;
        lastY = y;
    }
    int calls = 0;
    float lastX = 0, lastY = 0;
};

// An R200 streaming its configured profiles, with its projection.
class SampleBench : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override
    {
        // The order matters: the hardware with serial R1 must be installed before the camera is
        // opened by that serial, and the projection is created only once the stream profiles are
        // set.
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.cameras.front().serial = "R1";
        simrs::SimulatedHardware::Instance().Install(hw);
        m_camera = std::make_unique<OpenedCamera>("R1");
        const int modes = 0;
        PXCCapture::StreamProfileSet set;
        ASSERT_TRUE(SelectStreamProfiles(m_camera->Device(), &modes, &set));
        ASSERT_EQ(m_camera->Device()->SetStreamProfileSet(&set), PXC_STATUS_NO_ERROR);
        m_projection = m_camera->Device()->CreateProjection();
        m_buffers.SetSizes(IntelSampleBuffers::SizesFor("R200", 0));
        m_buffers.SetProjection(m_projection);
    }
    void TearDown() override
    {
        // The buffers let go of the projection before it is released, so they never hold a
        // dangling pointer. The camera closes before the hardware under it is replaced.
        m_buffers.SetProjection(nullptr);
        m_projection->Release();
        m_camera.reset();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }
    void Read(PXCCapture::Sample& sample)
    {
        ASSERT_EQ(m_camera->Device()->ReadStreams(PXCCapture::STREAM_TYPE_ANY, &sample), PXC_STATUS_NO_ERROR);
    }

    std::unique_ptr<OpenedCamera> m_camera;
    // Owned by the fixture through its reference, which TearDown releases. Tests that pass nullptr
    // to SetProjection detach the buffers only; this pointer stays valid.
    PXCProjection* m_projection = nullptr;
    IntelSampleBuffers m_buffers;
};

TEST_F(SampleBench, MapsAreFilledFromTheSecondSampleAndRequestsAnsweredOnce)
{
    CountingTarget target;
    m_buffers.SetColorPointMappingTarget(&target);
    // The requested point is the centre of the 1280 x 720 colour picture.
    m_buffers.RequestColorPointMapping(640.0f, 360.0f);

    PXCCapture::Sample sample;
    Read(sample);
    m_buffers.PlainSample(sample);
    // Depth came before any colour: no inverse map to fill yet.
    EXPECT_FALSE(m_buffers.HasNewUVMap());
    // The request is answered with the first sample already; it does not wait for the inverse map.
    EXPECT_EQ(target.calls, 1);
    const float firstX = target.lastX;

    Read(sample);
    m_buffers.PlainSample(sample);
    EXPECT_TRUE(m_buffers.HasNewUVMap());
    // Still one call after a second sample: an answered request is used up and not repeated.
    EXPECT_EQ(target.calls, 1);
    // The answer is in depth pixels, so it has to lie within the depth width of 628.
    EXPECT_GT(firstX, 0.0f);
    EXPECT_LT(firstX, 628.0f);
    const PXCPointF32* inverse = m_buffers.LockProjection();
    ASSERT_NE(inverse, nullptr);
    // The inverse map has one entry per colour pixel, stored row by row, so row 360, column 640 is
    // the point requested above. The value is copied out before the unlock, after which the
    // pointer is not used.
    const PXCPointF32 middle = inverse[360 * 1280 + 640];
    m_buffers.UnlockProjection();
    // Map entries are fractions of the depth picture, so the factor 628 brings them to pixels. The
    // two pixels of tolerance allow for the map and the single-point answer being found in
    // different ways.
    EXPECT_NEAR(middle.x * 628.0f, firstX, 2.0f);

    const std::vector<PXCPointF32> uv = m_buffers.UVMap();
    // This map goes the other way, with one entry per depth pixel; 234 * 628 + 314 is the middle
    // of 628 x 468.
    ASSERT_EQ(uv.size(), size_t(628 * 468));
    EXPECT_GT(uv[234 * 628 + 314].x, 0.0f);
    sample.ReleaseImages();

    std::vector<uint8_t> colour(1280 * 720 * 3);
    unsigned bytes = 0;
    // A picture is handed out once: the second call returns false because no new sample has
    // arrived in between.
    EXPECT_TRUE(m_buffers.TakeColor(colour.data(), &bytes));
    EXPECT_EQ(bytes, 1280u * 720u * 3u);
    EXPECT_FALSE(m_buffers.TakeColor(colour.data(), &bytes));
    std::vector<uint8_t> depth(628 * 468 * 2);
    EXPECT_TRUE(m_buffers.TakeDepth(depth.data(), &bytes));
    EXPECT_EQ(bytes, 628u * 468u * 2u);
}

TEST_F(SampleBench, ImagesOfAnotherSizeAreNotCopied)
{
    // Only the colour size is changed, to one the camera does not deliver. The colour image must
    // be skipped, while depth of the matching size from the same sample still comes through.
    IntelStreamSizes sizes = IntelSampleBuffers::SizesFor("R200", 0);
    sizes.colourWidth = 1920;
    sizes.colourHeight = 1080;
    m_buffers.SetSizes(sizes);
    PXCCapture::Sample sample;
    Read(sample);
    ASSERT_EQ(sample.color->QueryInfo().width, 1280);
    m_buffers.PlainSample(sample);
    sample.ReleaseImages();
    std::vector<uint8_t> colour(1920 * 1080 * 3);
    unsigned bytes = 0;
    EXPECT_FALSE(m_buffers.TakeColor(colour.data(), &bytes));
    std::vector<uint8_t> depth(628 * 468 * 2);
    EXPECT_TRUE(m_buffers.TakeDepth(depth.data(), &bytes));
}

// Padded rows: only the pixels are copied, colour turned from B, G, R to R, G, B.
TEST_F(SampleBench, RowsAreReadAtTheirPitch)
{
    IntelStreamSizes sizes;
    sizes.colourWidth = 2;
    sizes.colourHeight = 2;
    sizes.depthWidth = 2;
    sizes.depthHeight = 2;
    m_buffers.SetSizes(sizes);
    m_buffers.SetProjection(nullptr);
    // Two pixels of four bytes and two padding bytes of 99 make a pitch of 10. A reader assuming a
    // pitch of 8 would start the second row on the padding and return 99s.
    const std::vector<uint8_t> bgra = {1, 2, 3, 255, 4, 5, 6, 255, 99, 99, 7, 8, 9, 255, 10, 11, 12, 255, 99, 99};
    PXCImage::ImageInfo info{2, 2, PXCImage::PIXEL_FORMAT_RGB32, 0};
    auto* colour = new PXCImage(info, 0, bgra, 10);
    m_buffers.ImageStep(IntelSampleBuffers::Kind::Colour, colour);
    // The test gives up its reference before TakeColor, so the buffers must not rely on it to keep
    // the pixels alive.
    colour->Release();
    std::vector<uint8_t> out(12);
    unsigned bytes = 0;
    ASSERT_TRUE(m_buffers.TakeColor(out.data(), &bytes));
    EXPECT_EQ(out, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));

    // Depth rows are two 16-bit values plus two bytes of 0xEE, a pitch of 6. Here the bytes are
    // copied in their order, without the swap that colour gets.
    const std::vector<uint8_t> z16 = {1, 0, 2, 0, 0xEE, 0xEE, 3, 0, 4, 0, 0xEE, 0xEE};
    auto* depth = new PXCImage(PXCImage::ImageInfo{2, 2, PXCImage::PIXEL_FORMAT_DEPTH, 0}, 0, z16, 6);
    m_buffers.ImageStep(IntelSampleBuffers::Kind::Depth, depth);
    depth->Release();
    std::vector<uint8_t> d(8);
    ASSERT_TRUE(m_buffers.TakeDepth(d.data(), &bytes));
    EXPECT_EQ(d, (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0}));
}

// A picture not taken before the stream stopped is gone with its buffer: the
// next start's fresh, still empty buffer is not handed out as a picture.
TEST_F(SampleBench, APictureLeftAtTheStopIsNotHandedOutAsZerosAfterIt)
{
    IntelStreamSizes sizes;
    sizes.colourWidth = 2;
    sizes.colourHeight = 2;
    sizes.depthWidth = 2;
    sizes.depthHeight = 2;
    m_buffers.SetSizes(sizes);
    m_buffers.SetProjection(nullptr);
    const std::vector<uint8_t> z16 = {1, 0, 2, 0, 3, 0, 4, 0};
    auto* depth = new PXCImage(PXCImage::ImageInfo{2, 2, PXCImage::PIXEL_FORMAT_DEPTH, 0}, 0, z16, 4);
    m_buffers.ImageStep(IntelSampleBuffers::Kind::Depth, depth);
    depth->Release();
    // The depth picture has been stored but not taken at this point. Freeing must also drop the
    // mark that a picture is waiting.
    m_buffers.FreeBuffers();

    // The next start's first image sizes the buffer but is not copied (here:
    // another format, as when the copy is skipped).
    auto* other = new PXCImage(PXCImage::ImageInfo{2, 2, PXCImage::PIXEL_FORMAT_RGB32, 0}, 0,
                               std::vector<uint8_t>(16, 7), 8);
    m_buffers.ImageStep(IntelSampleBuffers::Kind::Depth, other);
    other->Release();
    // The 0xAA fill shows that a refused TakeDepth leaves the caller's memory untouched, rather
    // than clearing it.
    std::vector<uint8_t> d(8, 0xAA);
    unsigned bytes = 0;
    EXPECT_FALSE(m_buffers.TakeDepth(d.data(), &bytes));
    EXPECT_EQ(d, std::vector<uint8_t>(8, 0xAA));
}

TEST(IntelSampleBuffers, PointColourRule)
{
    const uint8_t rgb[] = {10, 20, 30, 40, 50, 60};
    struct Case
    {
        float cx, cy;
        uint8_t r, g, b;
    };
    // The picture is 2 x 1. A negative coordinate gives magenta and one past the far edge gives
    // blue; otherwise the nearest pixel is used. So x = 1.4 rounds to 1 and reads 40, 50, 60,
    // while y = 0.6 rounds to 1, is outside the height of 1 and gives blue.
    for (const Case& c : {Case{-1, 3, 255, 0, 255}, Case{3, -0.5f, 255, 0, 255}, Case{5000, 3, 0, 0, 255},
                          Case{1.4f, 0, 40, 50, 60}, Case{0.4f, 0.4f, 10, 20, 30}, Case{0, 0.6f, 0, 0, 255}}) {
        uint8_t out[3];
        IntelSampleBuffers::PointColour(c.cx, c.cy, rgb, 2, 1, out);
        EXPECT_EQ(out[0], c.r) << c.cx << "," << c.cy;
        EXPECT_EQ(out[1], c.g) << c.cx << "," << c.cy;
        EXPECT_EQ(out[2], c.b) << c.cx << "," << c.cy;
    }
}

TEST_F(SampleBench, CloudPointsLieOnTheScene)
{
    PXCCapture::Sample sample;
    Read(sample);
    m_buffers.PlainSample(sample);
    sample.ReleaseImages();
    std::vector<uint8_t> depthBytes(628 * 468 * 2);
    unsigned bytes = 0;
    ASSERT_TRUE(m_buffers.TakeDepth(depthBytes.data(), &bytes));
    const auto* depth = reinterpret_cast<const uint16_t*>(depthBytes.data());
    const std::vector<IntelCloudPoint> cloud = m_buffers.ComputePointCloud(depth);
    ASSERT_EQ(cloud.size(), size_t(628 * 468));

    // The sample was the first one read, so the pose and scene time of frame 0 apply to it.
    const simrs::HardwareDescription& hw = *simrs::SimulatedHardware::Instance().Description();
    const simscene::Pose pose = hw.path.PoseOfFrame(0);
    int valid = 0;
    // A step of 37 checks about 7900 of the 293904 points. It shares no factor with the width of
    // 628, so the samples wander over all columns instead of staying on a few.
    for (size_t i = 0; i < cloud.size(); i += 37) {
        const IntelCloudPoint& p = cloud[i];
        // A pixel without depth keeps its place in the cloud, marked by z at minus infinity and
        // alpha 0, so that cloud and depth indexes stay the same.
        if (depth[i] == 0) {
            EXPECT_EQ(p.z, -std::numeric_limits<float>::infinity());
            EXPECT_EQ(p.a, 0);
            continue;
        }
        ++valid;
        EXPECT_EQ(p.a, 255);
        // The cloud's x axis runs opposite to that of the scene camera, so x is negated before the
        // pose is applied.
        const Eigen::Vector3d world = pose.ToWorld(Eigen::Vector3d(-p.x, p.y, p.z));
        const Eigen::Vector3d ray = world - pose.position;
        simscene::Hit hit;
        // A ray cast from the camera through the point must hit the scene at the point's own
        // distance, to within one millimetre. That checks the position without knowing which
        // object was hit.
        ASSERT_TRUE(hw.scene.Cast(pose.position, ray.normalized(), simscene::FrameTime(0), hit));
        EXPECT_NEAR(hit.distance, ray.norm(), 0.001) << i;
    }
    // Guards against an empty pass, since the loop would also succeed if every pixel had no depth.
    EXPECT_GT(valid, 1000);

    // Without a projection no points can be computed, and the result is empty rather than a cloud
    // of invalid points.
    m_buffers.SetProjection(nullptr);
    EXPECT_TRUE(m_buffers.ComputePointCloud(depth).empty());
}

} // namespace
