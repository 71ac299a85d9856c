// The cylinder set-up on hand-made frames of a pinhole depth camera: the
// copy of frames, the area selection, the rim rays and the depth box plane.

#include "tests/Sources/Device/FakeDevice.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/ComplexFrameListeners.h"
#include "turntable/cylinder/CylinderDetector.h"
#include "turntable/cylinder/CylinderSetup.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kF = 580.0f, kCx = 320.0f, kCy = 240.0f;

// A pinhole depth camera whose colour image is its depth image's size and
// maps one to one onto it; it keeps the listeners the set-up registers.
class TableCamera : public velmoratest::FakeDevice
{
public:
    TableCamera()
        : FakeDevice("table-cam", 9)
    {
        RecFrameInfo colour;
        colour.Init("table-cam", kWidth, kHeight, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        GetColorFrame()->SetFormat(this, colour);
        RecFrameInfo depth;
        depth.Init("table-cam", kWidth, kHeight, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
        GetDepthFrame()->SetFormat(this, depth);
    }
    void GetIntrinsic(int code, float* out) override
    {
        const float values[4] = {kF, kF, kCx, kCy};
        if (code >= 42 && code <= 45)
            *out = values[code - 42];
    }
    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        complexframes::AddListener(listeners, listener, append);
    }
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        complexframes::RemoveListener(listeners, listener);
    }
    void Send(const ComplexFrame& frame)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (IComplexFrameListener* l : listeners)
            l->OnComplexFrame(&frame);
    }
    std::mutex mutex;
    std::vector<IComplexFrameListener*> listeners;
};

// Depth of the plane n . p + d = 0 seen through pixel (u, v), millimetres.
std::uint16_t PlaneDepth(const QVector3D& n, float d, int u, int v)
{
    const QVector3D ray((float(u) - kCx) / kF, (kCy - float(v)) / kF, 1.0f);
    return std::uint16_t(std::lround(-d / QVector3D::dotProduct(n, ray) * 1000.0f));
}

// A frame's three blocks, kept alive for as long as it is sent.
struct FrameData
{
    std::vector<std::uint8_t> colour = std::vector<std::uint8_t>(size_t(kWidth) * kHeight * 3, 90);
    std::vector<std::uint16_t> depth = std::vector<std::uint16_t>(size_t(kWidth) * kHeight, 0);
    std::vector<float> map = std::vector<float>(size_t(kWidth) * kHeight * 2, -1.0f);

    FrameData()
    {
        for (int v = 0; v < kHeight; ++v)
            for (int u = 0; u < kWidth; ++u) {
                const size_t i = size_t(v) * kWidth + u;
                map[2 * i] = float(u) / kWidth;
                map[2 * i + 1] = float(v) / kHeight;
            }
    }
    void Plane(const QVector3D& n, float d)
    {
        for (int v = 0; v < kHeight; ++v)
            for (int u = 0; u < kWidth; ++u)
                depth[size_t(v) * kWidth + u] = PlaneDepth(n, d, u, v);
    }
    ComplexFrame Frame() const
    {
        ComplexFrame f;
        f.colour = colour.data();
        f.depth = depth.data();
        f.inverseUVMap = map.data();
        f.colourWidth = kWidth;
        f.colourHeight = kHeight;
        f.colourBytes = int(colour.size());
        f.depthWidth = kWidth;
        f.depthHeight = kHeight;
        f.depthBytes = int(depth.size() * 2);
        f.inverseUVBytes = int(map.size() * sizeof(float));
        return f;
    }
};

// The table 20 degrees off facing the camera, 0.7 m away along the axis.
const QVector3D kTableNormal = QVector3D(0.0f, std::sin(0.349066f), -std::cos(0.349066f));
constexpr float kTableD = 0.7f * 0.9396926f;

class CylinderFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        camera = std::make_shared<TableCamera>();
        setup.Start(camera);
        data.Plane(kTableNormal, kTableD);
    }
    // Area mode copies the next frame.
    void CopyInAreaMode()
    {
        setup.SetMode(1);
        camera->Send(data.Frame());
    }

    std::shared_ptr<TableCamera> camera;
    CylinderSetup setup;
    FrameData data;
};

} // namespace

TEST_F(CylinderFrames, StartRegistersLastAndStopUnregistersEvenAfterTheDeviceWentAway)
{
    EXPECT_EQ(camera->listeners.size(), 1u);
    setup.Stop();
    EXPECT_TRUE(camera->listeners.empty());

    setup.Start(camera);
    ASSERT_EQ(camera->listeners.size(), 1u);
    // Gone before the stop: nothing to unregister from, the rest is freed.
    camera.reset();
    setup.Stop();
    EXPECT_FALSE(setup.IsStarted());
}

TEST_F(CylinderFrames, FramesWhoseCountsDisagreeAreSkipped)
{
    // A good frame first, so a skipped one visibly leaves it in place.
    ASSERT_TRUE(setup.CopyFrame(data.Frame()));
    const std::vector<std::uint16_t> before = setup.DepthSnapshot();

    // Counts larger than the blocks their sizes describe would read past
    // them; smaller ones would leave the snapshot half old.
    FrameData bigger;
    bigger.depth.assign(before.size(), 7);
    const struct
    {
        const char* what;
        int colourBytes, depthBytes, mapBytes;
    } table[] = {
        {"colour count too large", kWidth * kHeight * 3 + 1000, kWidth * kHeight * 2, kWidth * kHeight * 8},
        {"depth count too large", kWidth * kHeight * 3, kWidth * kHeight * 2 + 2, kWidth * kHeight * 8},
        {"map count too small", kWidth * kHeight * 3, kWidth * kHeight * 2, kWidth * kHeight * 4},
    };
    int skipped = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ComplexFrame f = bigger.Frame();
        f.colourBytes = row.colourBytes;
        f.depthBytes = row.depthBytes;
        f.inverseUVBytes = row.mapBytes;
        EXPECT_FALSE(setup.CopyFrame(f));
        EXPECT_EQ(setup.SkippedFrames(), ++skipped);
        EXPECT_EQ(setup.DepthSnapshot(), before);
    }
    EXPECT_TRUE(setup.CopyFrame(bigger.Frame()));
    EXPECT_EQ(setup.DepthSnapshot(), bigger.depth);
    // A frame without a map (a recorded stream) is copied; its colour
    // pixels then have no depth, so a rectangle finds no plane.
    FrameData unmapped;
    ComplexFrame f = unmapped.Frame();
    f.inverseUVMap = nullptr;
    EXPECT_TRUE(setup.CopyFrame(f));
    setup.SelectRectangle(280, 200, 360, 280);
    EXPECT_FALSE(setup.IsValid());
}

TEST_F(CylinderFrames, AreaModeFitsTheTableAndPutsTheCentreUnderTheRectangle)
{
    CopyInAreaMode();
    int heard = 0;
    setup.AddObserver([&heard] { ++heard; });

    // 640 x 0.03 = 19.2: a 18-pixel rectangle is a slip and only clears.
    EXPECT_EQ(setup.GetMinSelectionWidth(), 19);
    setup.SelectRectangle(300, 200, 318, 260);
    EXPECT_FALSE(setup.IsValid());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(setup.GetMode(), 1);

    setup.SelectRectangle(280, 200, 360, 280);
    ASSERT_TRUE(setup.IsValid());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(setup.GetMode(), 3);
    // Whichever way the eigen-solver turns the normal, it is stored pointing
    // up, with its offset; the axis takes the same values.
    const QVector4D plane = setup.GetTablePlane();
    EXPECT_GE(plane.y(), 0.0f);
    const QVector3D n = plane.toVector3D();
    EXPECT_NEAR(std::fabs(QVector3D::dotProduct(n, kTableNormal)), 1.0f, 1e-4f);
    EXPECT_EQ(setup.GetAxis(false), n);
    // The centroid pixel (320, 240) sees the plane on the optical axis.
    const QVector3D centre = setup.GetCenter();
    EXPECT_NEAR(centre.x(), 0.0f, 0.002f);
    EXPECT_NEAR(centre.y(), 0.0f, 0.002f);
    EXPECT_NEAR(centre.z(), 0.7f, 0.002f);
    EXPECT_NEAR(QVector3D::dotProduct(n, centre) + plane.w(), 0.0f, 1e-4f);
}

TEST_F(CylinderFrames, ACentroidWithoutDepthKeepsTheCentreButStillTellsAndValidates)
{
    data.depth[size_t(240) * kWidth + 320] = 0;
    CopyInAreaMode();
    setup.SetCenter(QVector3D(1, 2, 3));
    int heard = 0;
    setup.AddObserver([&heard] { ++heard; });
    setup.SelectRectangle(280, 200, 360, 280);
    EXPECT_EQ(setup.GetCenter(), QVector3D(1, 2, 3));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(setup.IsValid());
    EXPECT_EQ(setup.GetMode(), 3);
}

TEST_F(CylinderFrames, ARectangleWithoutDepthOrBeforeAnyFrameChangesNothing)
{
    setup.SetMode(1);
    setup.SelectRectangle(280, 200, 360, 280); // nothing copied yet
    EXPECT_FALSE(setup.IsValid());
    std::fill(data.depth.begin(), data.depth.end(), 0);
    camera->Send(data.Frame());
    setup.SelectRectangle(280, 200, 360, 280);
    EXPECT_FALSE(setup.IsValid());
    EXPECT_EQ(setup.GetTablePlane(), QVector4D());
}

TEST_F(CylinderFrames, RimRaysMeetTheTablePlane)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A level table 0.5 m below the camera: y = -0.5.
    const QVector4D table(0, 1, 0, 0.5f);
    const struct
    {
        const char* what;
        QVector3D first, second;
        bool changes;
        QVector3D centre;
        float radius;
        QVector3D origin = QVector3D();
    } rows[] = {
        {"two rim points", QVector3D(-0.2f, -1, 2), QVector3D(0.2f, -1, 2), true, QVector3D(0, -0.5f, 1), 0.1f},
        // A colour camera 25 mm to the left of the depth camera, 10 mm up.
        {"rays from beside the camera", QVector3D(-0.2f, -1, 2), QVector3D(0.2f, -1, 2), true,
         QVector3D(-0.025f, -0.5f, 1.02f), 0.102f, QVector3D(-0.025f, 0.01f, 0)},
        {"a NaN component", QVector3D(nan, -1, 2), QVector3D(0.2f, -1, 2), false, {}, 0},
        {"a ray along the table", QVector3D(1, 0, 2), QVector3D(0.2f, -1, 2), false, {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CylinderSetup rim;
        rim.SetTablePlane(table);
        rim.SetCenter(QVector3D(9, 9, 9));
        rim.SetCenterAndRadiusFromRim(row.first, row.second, row.origin);
        EXPECT_EQ(rim.IsValid(), row.changes);
        if (row.changes) {
            EXPECT_NEAR((rim.GetCenter() - row.centre).length(), 0.0f, 1e-6f);
            EXPECT_NEAR(rim.GetRadius(), row.radius, 1e-6f);
        } else {
            EXPECT_EQ(rim.GetCenter(), QVector3D(9, 9, 9));
            EXPECT_FLOAT_EQ(rim.GetRadius(), 0.125f);
        }
    }
}

TEST_F(CylinderFrames, TheDepthBoxPlaneNeedsMoreThan5000NearPoints)
{
    // Near points (within 0.8 m, 800 mm included) only in the first rows;
    // the rest of the image lies beyond reach.
    for (const int nearCount : {5000, 5001}) {
        SCOPED_TRACE(nearCount);
        FrameData frame;
        std::fill(frame.depth.begin(), frame.depth.end(), 1500);
        for (int i = 0; i < nearCount; ++i)
            frame.depth[size_t(i)] = 800;
        ASSERT_TRUE(setup.CopyFrame(frame.Frame()));
        cv::Mat table(kHeight, kWidth, CV_8UC3, cv::Scalar(255, 255, 255));
        const bool fitted = setup.FitTablePlaneInDepthBox(0, 0, 639, 7, table);
        EXPECT_EQ(fitted, nearCount > 5000);
        if (fitted) {
            // The points at 800 mm form the plane z = 0.8 and are painted.
            EXPECT_NEAR(std::fabs(setup.GetTablePlane().z()), 1.0f, 1e-4f);
            EXPECT_EQ(table.at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
            EXPECT_EQ(table.at<cv::Vec3b>(400, 0), cv::Vec3b(255, 255, 255));
        }
    }
}

// A step edge blurred as the outline search blurs: from a row a few pixels
// inside the edge, in either direction, the half-way row is the edge's.
// Without contrast the row stays.
TEST(CylinderRimStep, RimRowsMoveOutToTheBlurredEdge)
{
    cv::Mat picture(120, 40, CV_8UC3, cv::Scalar(40, 180, 60));
    picture.rowRange(60, 120).setTo(cv::Scalar(230, 230, 230));
    for (int size : {1, 3, 5, 7})
        cv::blur(picture, picture, cv::Size(size, size), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    // The table above row 60: its lower rim, searched downwards.
    EXPECT_NEAR(CylinderDetector::EdgeRowAlongColumn(picture, 20, 56, +1), 59.5f, 0.6f);
    // Seen from the other side, the upper rim of the part below, upwards.
    EXPECT_NEAR(CylinderDetector::EdgeRowAlongColumn(picture, 20, 64, -1), 59.5f, 0.6f);
    const cv::Mat flat(120, 40, CV_8UC3, cv::Scalar(40, 180, 60));
    EXPECT_EQ(CylinderDetector::EdgeRowAlongColumn(flat, 20, 56, +1), 56.0f);
    EXPECT_EQ(CylinderDetector::EdgeRowAlongColumn(picture, 20, 2, -1), 2.0f) << "no room above";
}
