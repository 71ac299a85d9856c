/*
 * Drives RecCoordinateMapper with fake devices and compares its coordinates, matrices and points
 * with values worked out by hand. FakeIntelDevice returns preset calibration, counts map locks and
 * answers single-point requests from its own thread through the registered target. The mapper's
 * second argument chooses how a colour point is mapped: true asks the camera and waits, false
 * reads the inverse map, and without it the general setting decides. Devices of other kinds check
 * the answers given when no Intel mapping applies.
 */
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// An Intel device whose "session" runs a sample thread: each pending
// single-point request is answered on that thread with (x / 2 + shiftU,
// y / 2), as a camera with half-size depth would map it.
class FakeIntelDevice : public velmoratest::FakeDevice, public IIntelMappingSource
{
public:
    explicit FakeIntelDevice(int kind = RecCoordinateMapper::kIntelKind)
        : FakeDevice("cam", kind)
        , m_thread([this] { SampleLoop(); })
    {}
    ~FakeIntelDevice() override
    {
        {
            // Setting the flag under the lock keeps the loop from missing it between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // The thread uses the mutex and the fields below, so it must end before they are
        // destroyed.
        m_thread.join();
    }

    // While true, a request stays pending and unanswered, which drives the mapper into giving up.
    bool paused = false;
    float shiftU = 0.0f;
    std::vector<float> inverseMap; // empty: none yet
    // Counted even when the map is null, so the tests can demand an unlock after a failed lock
    // too.
    int locks = 0;
    int unlocks = 0;
    IntelStreamCalibration color;
    IntelStreamCalibration depth;
    float translation[3] = {0, 0, 0};
    float rotation[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    float coefficients[5] = {0, 0, 0, 0, 0};
    int projectionStatus = 0;
    IColorPointMappingTarget* Target()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_target;
    }

    const float* LockInverseUVMap() override
    {
        ++locks;
        return inverseMap.empty() ? nullptr : inverseMap.data();
    }
    void UnlockInverseUVMap() override { ++unlocks; }
    bool HasNewUVMap() override { return !inverseMap.empty(); }
    void SetColorPointMappingTarget(IColorPointMappingTarget* target) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target = target;
    }
    // There is one slot: a request made before the last one is answered overwrites its point.
    void RequestColorPointMapping(float x, float y) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
            m_x = x;
            m_y = y;
        }
        m_wake.notify_all();
    }
    bool QueryStreamCalibration(int type, IntelStreamCalibration& out) override
    {
        out = type == 1 ? color : depth;
        return true;
    }
    void GetColorToDepthTransform(float t[3], float r[9]) override
    {
        std::copy(translation, translation + 3, t);
        std::copy(rotation, rotation + 9, r);
    }
    float GetDistortionCoefficient(int i) override { return coefficients[i]; }
    // Colour is 4 x 2 and depth 2 x 1, small enough to work out map indices by hand.
    void GetFrameSizes(int& cw, int& ch, int& dw, int& dh) override
    {
        cw = 4;
        ch = 2;
        dw = 2;
        dh = 1;
    }
    int ProjectCameraToColor(int, const float*, float*) override { return projectionStatus; }
    // Returns the input triples unchanged, so a test can read back which pixel and depth the
    // mapper passed in.
    int ProjectColorToCamera(int count, const float* triples, float* points) override
    {
        std::copy(triples, triples + 3 * count, points);
        return projectionStatus;
    }
    int MapDepthToColor(int, const float*, float*) override { return projectionStatus; }

private:
    void SampleLoop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || (m_pending && !paused); });
            if (m_stop)
                return;
            m_pending = false;
            // The target is called with m_mutex held, so clearing the target waits for a running
            // call to finish. The target must not call back into methods that take this mutex, or
            // the thread would deadlock.
            if (m_target)
                m_target->OnColorPointMapped(m_x / 2 + shiftU, m_y / 2);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_pending = false;
    float m_x = 0.0f;
    float m_y = 0.0f;
    IColorPointMappingTarget* m_target = nullptr;
    // Declared last so that the mutex, condition variable and flags exist before SampleLoop starts
    // to use them.
    std::thread m_thread;
};

} // namespace

TEST(RecCoordinateMapper, SinglePointRequestIsAnsweredOnTheSampleThreadAndBounded)
{
    FakeIntelDevice camera;
    RecCoordinateMapper mapper(&camera, true);
    float out[2] = {7, 7};
    ASSERT_TRUE(mapper.MapColorPointToDepth(100, 60, 1280, 720, 640, 480, out));
    EXPECT_EQ(out[0], 50.0f);
    EXPECT_EQ(out[1], 30.0f);
    // The target is taken back once the call ends, so a later sample cannot reach a finished
    // request.
    EXPECT_EQ(camera.Target(), nullptr);

    // u just below the depth width passes, u equal to it does not.
    camera.shiftU = 640.0f - 50.0f - 0.25f;
    // The answer is 50 + 589.75 = 639.75, inside a width of 640; the next shift gives exactly 640.
    EXPECT_TRUE(mapper.MapColorPointToDepth(100, 60, 1280, 720, 640, 480, out));
    EXPECT_EQ(out[0], 639.75f);
    camera.shiftU = 640.0f - 50.0f;
    out[0] = 7;
    EXPECT_FALSE(mapper.MapColorPointToDepth(100, 60, 1280, 720, 640, 480, out));
    // A refused answer leaves the caller's output as it was.
    EXPECT_EQ(out[0], 7.0f);
}

TEST(RecCoordinateMapper, ModeFollowsTheGeneralSetting)
{
    // Lookup mode without a map answers false at once; the single-point
    // mode asks the camera, which answers.
    FakeIntelDevice camera;
    float out[2];
    // The mappers are built after each assignment, so each sees the new value. The other Intel
    // tests here pass the mode themselves and do not depend on it.
    Settings::General().IntelCoordinateMapperOption = false;
    EXPECT_FALSE(RecCoordinateMapper(&camera).MapColorPointToDepth(100, 60, 1280, 720, 640, 480, out));
    Settings::General().IntelCoordinateMapperOption = true;
    EXPECT_TRUE(RecCoordinateMapper(&camera).MapColorPointToDepth(100, 60, 1280, 720, 640, 480, out));
}

TEST(RecCoordinateMapper, PausedCameraGivesUpAndClearsTheTarget)
{
    FakeIntelDevice camera;
    camera.paused = true;
    RecCoordinateMapper mapper(&camera, true);
    float out[2] = {7, 7};
    EXPECT_FALSE(mapper.MapColorPointToDepth(100, 60, 1280, 720, 640, 480, out));
    EXPECT_EQ(camera.Target(), nullptr);
    EXPECT_EQ(out[0], 7.0f);
}

TEST(RecCoordinateMapper, LookupModeReadsTheInverseMapUnderTheLock)
{
    FakeIntelDevice camera;
    RecCoordinateMapper mapper(&camera, false);
    float out[2] = {7, 7};
    EXPECT_FALSE(mapper.MapColorPointToDepth(1, 1, 4, 2, 2, 1, out)); // no map yet
    EXPECT_EQ(camera.locks, camera.unlocks);

    // Colour 4 x 2; depth 2 x 1. Pixel (1, 1) maps to normalised (0.7, 0.2).
    camera.inverseMap.assign(4 * 2 * 2, 0.0f);
    // Each pixel holds a (u, v) pair at 2 * (x + width * y), so pixel (1, 1) uses elements 10 and
    // 11.
    camera.inverseMap[2 * (1 + 4 * 1)] = 0.7f;
    camera.inverseMap[2 * (1 + 4 * 1) + 1] = 0.2f;
    // The colour point is truncated to (1, 1). Rounding 1.9 up would read pixel (2, 1), whose zero
    // entry gives depth x 0 instead of 1.
    ASSERT_TRUE(mapper.MapColorPointToDepth(1.9f, 1.2f, 4, 2, 2, 1, out));
    EXPECT_EQ(out[0], 1.0f); // trunc(2 * 0.7 + 0.5)
    // trunc(1 * 0.2 + 0.5) = trunc(0.7) = 0.
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(camera.locks, camera.unlocks);
    // Outside the colour image: refused before any lookup.
    const int locks = camera.locks;
    EXPECT_FALSE(mapper.MapColorPointToDepth(4, 0, 4, 2, 2, 1, out));
    EXPECT_FALSE(mapper.MapColorPointToDepth(0, -1, 4, 2, 2, 1, out));
    EXPECT_EQ(camera.locks, locks);
}

TEST(RecCoordinateMapper, OtherKindsGetNeutralAnswers)
{
    float out[2] = {7, 7};
    EXPECT_FALSE(RecCoordinateMapper(nullptr).MapColorPointToDepth(1, 1, 4, 2, 2, 1, out));
    velmoratest::FakeDevice kinect("k", RecCoordinateMapper::kKinectKind);
    EXPECT_FALSE(RecCoordinateMapper(&kinect).MapColorPointToDepth(1, 1, 4, 2, 2, 1, out));
    velmoratest::FakeDevice webcam("w", 6);
    RecCoordinateMapper mapper(&webcam);
    // Unlike a null device or a Kinect, this kind reports success, yet it writes nothing to the
    // output.
    EXPECT_TRUE(mapper.MapColorPointToDepth(1, 1, 4, 2, 2, 1, out));
    EXPECT_TRUE(mapper.ProjectPointsToColor(nullptr, 0, out));
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(mapper.LockInverseUVMap(), nullptr);
    mapper.UnlockInverseUVMap();
    float m[16];
    mapper.GetColorStreamTransform(m);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::vector<float>(m, m + 16), std::vector<float>(identity, identity + 16));
    StreamCameraParams c, d;
    c.fx = 3.0f;
    mapper.GetCalibration(c, d);
    // The value set beforehand survives, so the calibration structs are left alone for this kind.
    EXPECT_EQ(c.fx, 3.0f);
}

TEST(RecCoordinateMapper, ColourStreamTransformAndCalibrationLayouts)
{
    FakeIntelDevice camera;
    RecCoordinateMapper mapper(&camera, true);
    camera.translation[0] = 25.0f;
    camera.translation[1] = -2.0f;
    camera.translation[2] = 4.0f;
    float m[16];
    mapper.GetColorStreamTransform(m); // first rotation value 0: translation only
    // The translation is divided by 1000, with x and z negated and y keeping its sign: 25 becomes
    // -0.025 and -2 becomes -0.002.
    const float translationOnly[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.025f, -0.002f, -0.004f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], translationOnly[i]) << i;

    // Nine different values, so that a transposed or shifted matrix cannot pass. The first is not
    // 0, which brings the rotation into use.
    const float r[9] = {0.9f, 0.1f, 0.2f, 0.3f, 0.8f, 0.4f, 0.5f, 0.6f, 0.7f};
    std::copy(r, r + 9, camera.rotation);
    mapper.GetColorStreamTransform(m);
    // Value k at row k % 3, column k / 3 (column-major index k), negated
    // where row + column is odd.
    const float expected[9] = {0.9f, -0.1f, 0.2f, -0.3f, 0.8f, -0.4f, 0.5f, -0.6f, 0.7f};
    for (int k = 0; k < 9; ++k)
        EXPECT_FLOAT_EQ(m[(k / 3) * 4 + k % 3], expected[k]) << k;

    // The pose takes the same values transposed and without sign changes: 0.1 lands at index 4
    // here, but as -0.1 at index 1 above.
    std::copy(r, r + 9, camera.color.rotation);
    camera.color.translation[0] = 25.0f;
    camera.color.fx = 600.0f;
    camera.color.radial[2] = 0.3f;
    camera.color.tangential[0] = 0.01f;
    StreamCameraParams c, d;
    mapper.GetCalibration(c, d);
    EXPECT_EQ(c.width, 4);
    EXPECT_EQ(d.height, 1);
    EXPECT_EQ(c.fx, 600.0f);
    EXPECT_EQ(c.k3, 0.3f);
    EXPECT_EQ(c.p1, 0.01f);
    // Value k at row k / 3, column k % 3.
    for (int k = 0; k < 9; ++k)
        EXPECT_FLOAT_EQ(c.pose[(k % 3) * 4 + k / 3], r[k]) << k;
    // The pose keeps the translation as given, neither scaled nor negated.
    EXPECT_EQ(c.pose[12], 25.0f);
    EXPECT_EQ(c.pose[15], 1.0f);
}

TEST(RecCoordinateMapper, UnprojectionUsesTheCameraCoefficientsAndSkipsEmptyDepth)
{
    FakeIntelDevice camera;
    camera.coefficients[0] = 0.1f; // k1
    camera.coefficients[2] = 0.01f; // p1
    RecCoordinateMapper mapper(&camera, true);
    StreamCameraParams d;
    d.fx = d.fy = 100.0f;
    d.cx = d.cy = 0.0f;
    // Triples of x, y and depth; the second and third have depths 0 and -1, which count as empty.
    const float in[] = {100, 0, 500, 10, 10, 0, 10, 10, -1};
    float out[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    mapper.UnprojectPoints(in, 3, out, d);
    // a = 1, b = 0: x = 1 * 1.1 + p1 * 0 + p2 * 3 = 1.1; y = 0 + p1 * (1 + 0) = 0.01.
    EXPECT_FLOAT_EQ(out[0], 1.1f * 500);
    EXPECT_FLOAT_EQ(out[1], 0.01f * 500);
    EXPECT_EQ(out[2], 500.0f);
    // Skipped points keep their old contents and their place; later points do not move up.
    EXPECT_EQ(std::vector<float>(out + 3, out + 9), std::vector<float>(6, 9.0f));
    float rays[9];
    mapper.UnprojectToUnitDepth(in, 3, rays, d);
    EXPECT_FLOAT_EQ(rays[0], 1.1f);
    // This is z of the second point: a ray is made even where the depth is 0.
    EXPECT_EQ(rays[5], 1.0f);

    velmoratest::FakeDevice webcam("w", 6);
    RecCoordinateMapper plain(&webcam);
    plain.UnprojectPoints(in, 1, out, d);
    // Without an Intel camera no distortion is applied, so x is 1 * 500.
    EXPECT_FLOAT_EQ(out[0], 500.0f);
}

TEST(RecCoordinateMapper, ColourPixelsToCameraPointsLooksUpDepthThroughTheMap)
{
    FakeIntelDevice camera;
    RecCoordinateMapper mapper(&camera, true);
    const uint16_t depth[2] = {800, 900};
    // The -5 fill makes it visible whether the mapper wrote an element.
    std::vector<float> out(4 * 2 * 3, -5.0f);
    EXPECT_FALSE(mapper.ColorPixelsToCameraPoints(depth, 2, 1, 4, 2, out.data())); // no map
    camera.inverseMap.assign(16, 0.0f);
    // 2 * 0.6 + 0.5 = 1.7 truncates to depth x 1, which holds 900. For the next entry 2 * 2 + 0.5
    // = 4.5 gives 4, beyond the width of 2, so its depth becomes 0.
    camera.inverseMap[2 * 5] = 0.6f;  // colour (1, 1) -> depth (1, 0)
    camera.inverseMap[2 * 6] = 2.0f;  // colour (2, 1) -> outside
    // A positive status still counts as success; the -3 below is a failure.
    camera.projectionStatus = 105;
    ASSERT_TRUE(mapper.ColorPixelsToCameraPoints(depth, 2, 1, 4, 2, out.data()));
    EXPECT_EQ(out[3 * 5], 1.0f);
    EXPECT_EQ(out[3 * 5 + 1], 1.0f);
    EXPECT_EQ(out[3 * 5 + 2], 900.0f);
    EXPECT_EQ(out[3 * 6 + 2], 0.0f);
    // A zero map entry leads to depth pixel (0, 0), hence 800.
    EXPECT_EQ(out[3 * 0 + 2], 800.0f);
    EXPECT_EQ(camera.locks, camera.unlocks);
    camera.projectionStatus = -3;
    EXPECT_FALSE(mapper.ColorPixelsToCameraPoints(depth, 2, 1, 4, 2, out.data()));
    EXPECT_FALSE(mapper.ProjectPointsToColor(nullptr, 0, out.data()));
}
