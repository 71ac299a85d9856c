/*
 * Tests RecIntelFileDevice, which records a camera into a stream file (mode 1) and plays such a
 * file back (mode 2). The tests make their own recordings from a simulated R200 and then play,
 * step or seek through them. StartReading runs a reader in the background that reports frames to
 * the listeners, while a paused device reads one frame for each step or seek. Settings and
 * simulated hardware are shared by the process, so the fixture sets both before a test and
 * restores the hardware and colour size after it.
 */
#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Polls every 5 ms and answers false once the deadline has passed. The condition is tested first,
// so one that already holds returns at once; the long default costs time only when a test is
// failing.
bool WaitFor(const std::function<bool()>& done, int seconds = 240)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Called by the device's reader while the test polls the count, hence the atomics.
struct FrameCounter : IComplexFrameListener
{
    void OnComplexFrame(const ComplexFrame* frame) override
    {
        lastColourBytes = frame->colourBytes;
        lastDepthBytes = frame->depthBytes;
        // Raised last, so whoever sees the new count also sees sizes at least as recent as that
        // frame.
        ++frames;
    }
    std::atomic<int> frames{0};
    std::atomic<int> lastColourBytes{0};
    std::atomic<int> lastDepthBytes{0};
};

// A plain int is enough, because this listener is used only while stepping, with no reader
// running.
struct NoteListener : RecFrame::INewDataListener
{
    void OnNewData(RecFrame*) override { ++calls; }
    int calls = 0;
};

// OpenFile takes a wide string. The result is a temporary, so its c_str() is good only within the
// call it is passed to.
std::wstring Wide(const std::string& path)
{
    return QString::fromStdString(path).toStdWString();
}

class RecIntelFileDeviceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override { Desk({}); }
    void TearDown() override
    {
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        // The settings outlive the fixture, so the small colour size must not reach later tests.
        SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) {
            p.ByModel("R200")->ColorWidth = 1280;
            p.ByModel("R200")->ColorHeight = 720;
        });
    }

    // At four bytes a pixel a colour picture has 320 x 240 x 4 = 307200 bytes, which Record
    // checks.
    static constexpr int kColourWidth = 320;
    static constexpr int kColourHeight = 240;

    // The desk's R200 also offers a small colour profile, which the R200
    // block asks for: recording then keeps the camera's pace under load.
    void Desk(const std::vector<simrs::ScriptedFace>& faces)
    {
        // Sets CurrentModel as well, so a test that switched to another model does not affect the
        // next one.
        SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) {
            p.CurrentModel = "R200";
            p.ByModel("R200")->ColorWidth = kColourWidth;
            p.ByModel("R200")->ColorHeight = kColourHeight;
        });
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.cameras.clear();
        simrs::CameraDesc camera = simrs::DefaultCamera(simrs::kModelR200, "R1");
        simrs::StreamProfileDesc small;
        small.stream = simrs::kStreamColor;
        small.width = kColourWidth;
        small.height = kColourHeight;
        // Added to the default profiles, not in place of them; the settings above are what make
        // the device choose it.
        camera.profiles.push_back(small);
        hw.cameras.push_back(camera);
        hw.faces = faces;
        // Replaces the whole desk, so a test may call Desk again halfway, for example to add a
        // face after recording.
        simrs::SimulatedHardware::Instance().Install(hw);
    }

    // Records at least `frames` frames of the desk's R200 into `path`;
    // answers how many were announced.
    int Record(const std::string& path, int frames)
    {
        RecIntelFileDevice device;
        EXPECT_TRUE(device.OpenFile(Wide(path).c_str(), 1, false));
        FrameCounter counter;
        // Added before reading starts, so that no recorded frame goes uncounted.
        device.AddComplexFrameListener(&counter, true);
        EXPECT_TRUE(device.StartReading());
        EXPECT_TRUE(device.IsReading());
        EXPECT_TRUE(WaitFor([&] { return counter.frames >= frames; }));
        // The reader may record more frames than asked for before it stops. Only after this call
        // is the count final and equal to the number in the file.
        device.StopReading();
        EXPECT_FALSE(device.IsReading());
        EXPECT_EQ(counter.lastColourBytes, kColourWidth * kColourHeight * 4);
        // The depth picture is 628 x 468 pixels of two bytes each, 587808 bytes.
        EXPECT_EQ(counter.lastDepthBytes, 628 * 468 * 2);
        return counter.frames;
    }

    // Opens for stepping: realtime off, paused, no reader.
    void OpenForSteps(RecIntelFileDevice& device, const std::string& path, bool faceTracking = false)
    {
        // Nothing calls StartReading here, so each seek or step reads its frame within the call
        // and the results can be checked right after it.
        ASSERT_TRUE(device.OpenFile(Wide(path).c_str(), 2, faceTracking));
        device.SetRealtime(false);
        device.SetPause(true);
    }

    velmoratest::TempDir m_dir;
};

// Checks the recording twice: first the file itself through vxv::Reader, then the device's
// playback against what the reader found.
TEST_F(RecIntelFileDeviceTest, RecordsTheCameraWithItsPosesAndPlaysItBackFrameByFrame)
{
    const std::string path = m_dir.File("take.vxv");
    const int recorded = Record(path, 60);
    ASSERT_GE(recorded, 60);

    // The file: the camera, its calibration and the path's poses.
    vxv::Reader reader;
    QString error;
    ASSERT_TRUE(reader.Open(QString::fromStdString(path), error)) << error.toStdString();
    EXPECT_FALSE(reader.WasRecovered()) << "stopping completes the file";
    ASSERT_EQ(reader.FrameCount(), recorded);
    EXPECT_EQ(reader.GetHeader().serial, QStringLiteral("R1"));
    EXPECT_EQ(reader.GetHeader().colorWidth, kColourWidth);
    EXPECT_EQ(reader.GetHeader().depthHeight, 468);
    EXPECT_GT(reader.GetHeader().depth.fx, 0.0f);
    const simrs::HardwareDescription hw = simrs::BuiltInHardware();
    vxv::Frame last;
    for (int i = 0; i < reader.FrameCount(); ++i) {
        vxv::Frame frame;
        ASSERT_TRUE(reader.ReadFrame(i, frame, error));
        // The stamp divided by 333333 gives the frame's number on the camera path; 999999 gives 3.
        // Using the stamp and not i keeps the comparison right even if the recording skipped a
        // camera frame.
        const simscene::Pose pose = hw.path.PoseOfFrame(frame.stamp / 333333);
        // The pose is twelve numbers: the rotation row by row, then the position. Row 1, column 2
        // is at index 5, and the position starts at index 9.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(frame.pose[size_t(3 * r + c)], pose.rotation(r, c), 1e-12) << "frame " << i;
            ASSERT_NEAR(frame.pose[size_t(9 + r)], pose.position[r], 1e-12) << "frame " << i;
        }
        // After the loop this is the final frame, which the playback is compared with below.
        last = frame;
    }

    RecIntelFileDevice device;
    OpenForSteps(device, path);
    EXPECT_EQ(device.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::IntelFile);
    EXPECT_EQ(device.GetDeviceInfo()->Identifier(), "R1");
    EXPECT_EQ(device.GetModelIndex(), 1);
    EXPECT_EQ(static_cast<IRecDevice&>(device).GetCameraModel(), 1) << "the recorded camera is an R200";
    EXPECT_EQ(device.GetColorFrame()->Info().PixelType(), RecFrameInfo::Color32);
    const int count = device.GetFrameCount();
    ASSERT_EQ(count, recorded);
    FrameCounter counter;
    device.AddComplexFrameListener(&counter, true);

    // Valid indices run from 0 to count - 1, so count itself is already refused.
    EXPECT_FALSE(device.SeekToFrame(count));
    EXPECT_FALSE(device.SeekToFrame(-1));
    EXPECT_EQ(counter.frames, 0) << "a refused seek reads nothing";
    ASSERT_TRUE(device.SeekToFrame(count - 1));
    EXPECT_EQ(device.GetFrameIndex(), count - 1);
    EXPECT_EQ(device.GetFrameTimeStamp(), last.stamp);
    EXPECT_EQ(counter.frames, 1);
    // Depth values have two bytes each, so the byte count is twice the number of elements.
    EXPECT_EQ(std::memcmp(device.GetDepthFrame()->Data().data(), last.depth.data(), last.depth.size() * 2), 0);
    EXPECT_EQ(std::memcmp(device.GetColorFrame()->Data().data(), last.bgra.constData(), size_t(last.bgra.size())), 0);
    // A step past the end is refused and leaves the position alone, so the step back lands on
    // count - 2.
    EXPECT_FALSE(device.StepForward());
    ASSERT_TRUE(device.StepBack());
    EXPECT_EQ(device.GetFrameIndex(), count - 2);
    ASSERT_TRUE(device.Rewind());
    EXPECT_EQ(device.GetFrameIndex(), 0);
    ASSERT_TRUE(device.StepForward());
    EXPECT_EQ(device.GetFrameIndex(), 1);
    // Here ReadFrame is called separately, and it delivers the frame that carries the stamp.
    device.SeekToTimeStamp(last.stamp);
    ASSERT_TRUE(device.ReadFrame());
    EXPECT_EQ(device.GetFrameIndex(), count - 1);

    // Index 42 yields the focal length of the depth camera. Index 50 is not served and must leave
    // the output untouched, which the -3 makes visible.
    float fx = 0.0f, unchanged = -3.0f;
    device.GetIntrinsic(42, &fx);
    device.GetIntrinsic(50, &unchanged);
    EXPECT_FLOAT_EQ(fx, reader.GetHeader().depth.fx);
    EXPECT_EQ(unchanged, -3.0f);
}

// Playback stops by itself after the last frame. The next StartReading then opens the file again
// and plays it from the beginning.
TEST_F(RecIntelFileDeviceTest, StartReadingAtTheEndPlaysTheFileAgain)
{
    const std::string path = m_dir.File("again.vxv");
    const int recorded = Record(path, 8);
    RecIntelFileDevice device;
    ASSERT_TRUE(device.OpenFile(Wide(path).c_str(), 2, false));
    device.SetRealtime(false);
    FrameCounter counter;
    device.AddComplexFrameListener(&counter, true);
    ASSERT_TRUE(device.StartReading());
    EXPECT_TRUE(device.StartReading()) << "while playing it only answers";
    // No one calls StopReading; the flag drops when the reader reaches the end.
    ASSERT_TRUE(WaitFor([&] { return !device.IsReading(); }));
    EXPECT_EQ(counter.frames, recorded);

    // The reopen keeps the file, not the listeners (closing drops them).
    ASSERT_TRUE(device.StartReading());
    device.AddComplexFrameListener(&counter, true);
    ASSERT_TRUE(WaitFor([&] { return !device.IsReading(); }));
    // The listener was added after the second run had started and may have missed its first
    // frames. With 8 frames recorded the total lies between 9 and 16.
    EXPECT_GE(counter.frames, recorded + 1);
    EXPECT_LE(counter.frames, 2 * recorded);
    EXPECT_EQ(device.GetFrameIndex(), recorded - 1);

    // A reopen that fails answers false.
    device.StartReading();
    ASSERT_TRUE(WaitFor([&] { return !device.IsReading(); }));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    EXPECT_FALSE(device.StartReading());
    EXPECT_FALSE(device.IsReading());
}

// Each refused open has to leave the device empty, with no identifier or frames from the file that
// was open before.
TEST_F(RecIntelFileDeviceTest, EmptyFileRefusedModesAndBadFiles)
{
    // A recording with no frames opens and has nothing to rewind to.
    const std::string empty = m_dir.File("empty.vxv");
    {
        vxv::Header header;
        header.model = simrs::kModelR200;
        header.serial = QStringLiteral("R1");
        header.colorWidth = 64, header.colorHeight = 48, header.depthWidth = 32, header.depthHeight = 24;
        header.color.fx = header.color.fy = 60, header.depth.fx = header.depth.fy = 30;
        // Writer and header live in their own block, so the file is closed and complete before the
        // device opens it.
        vxv::Writer writer;
        QString error;
        ASSERT_TRUE(writer.Open(QString::fromStdString(empty), header, error));
        ASSERT_TRUE(writer.Close());
    }
    RecIntelFileDevice device;
    ASSERT_TRUE(device.OpenFile(Wide(empty).c_str(), 2, false));
    EXPECT_EQ(device.GetFrameCount(), 0);
    // With no frames even index 0 is out of range, so rewinding, seeking and reading are all
    // refused.
    EXPECT_FALSE(device.Rewind());
    EXPECT_FALSE(device.SeekToFrame(0));
    EXPECT_FALSE(device.ReadFrame());

    // The file is good but mode 3 is not accepted. The refused call has still closed the file
    // opened before, as the empty identifier shows; the device kind stays.
    EXPECT_FALSE(device.OpenFile(Wide(empty).c_str(), 3, false));
    EXPECT_EQ(device.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::IntelFile);
    EXPECT_TRUE(device.GetDeviceInfo()->Identifier().empty());

    const std::string garbage = m_dir.File("garbage.vxv");
    QFile file(QString::fromStdString(garbage));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a stream file at all");
    file.close();
    // A file with the wrong content and one that does not exist give the same result.
    for (const std::string& path : {garbage, m_dir.File("missing.vxv")}) {
        EXPECT_FALSE(device.OpenFile(Wide(path).c_str(), 2, false)) << path;
        EXPECT_TRUE(device.GetDeviceInfo()->Identifier().empty());
        EXPECT_EQ(device.GetFrameCount(), 0);
    }

    // Recording needs a camera of the configured model.
    SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) { p.CurrentModel = "SR300"; });
    EXPECT_FALSE(device.OpenFile(Wide(m_dir.File("none.vxv")).c_str(), 1, false));
    SettingsAggregate::Instance().IntelModel.Update([&](IntelModelParams& p) { p.CurrentModel = "Kinect"; });
    EXPECT_FALSE(device.OpenFile(Wide(m_dir.File("none.vxv")).c_str(), 1, false));
}

// Follows the face box through playback, then checks that CloseFile resets the device and empties
// the listener lists of its frames.
TEST_F(RecIntelFileDeviceTest, FaceBoxAndCloseDropsListeners)
{
    const std::string path = m_dir.File("face.vxv");
    Record(path, 3);
    simrs::ScriptedFace face;
    face.x = 100, face.y = 50, face.width = 40, face.height = 60;
    // Installed after recording, so the face is found during playback and does not come from the
    // file.
    Desk({face});

    RecIntelFileDevice device;
    OpenForSteps(device, path, true);
    // There is no box until a frame has been read, even with face tracking on.
    EXPECT_FALSE(device.HasFaceRect());
    ASSERT_TRUE(device.SeekToFrame(0));
    ASSERT_TRUE(device.HasFaceRect());
    int l = 0, t = 0, r = 0, b = 0;
    device.GetFaceRect(l, t, r, b);
    EXPECT_EQ(l, 100);
    EXPECT_EQ(t, 50);
    // Right and bottom are the last pixels inside the box: 100 + 40 - 1 = 139 and 50 + 60 - 1 =
    // 109.
    EXPECT_EQ(r, 139);
    EXPECT_EQ(b, 109);

    NoteListener colourNote, depthNote;
    device.GetColorFrame()->AddListener(&colourNote);
    device.GetDepthFrame()->AddListener(&depthNote);
    FrameCounter counter;
    device.AddComplexFrameListener(&counter, true);
    ASSERT_TRUE(device.StepForward());
    EXPECT_EQ(colourNote.calls, 0) << "frames are filled in place, listeners are not called";
    EXPECT_EQ(counter.frames, 1);
    device.CloseFile();
    EXPECT_EQ(device.GetColorFrame()->ListenerCount(), 0u);
    EXPECT_EQ(device.GetDepthFrame()->ListenerCount(), 0u);
    EXPECT_FALSE(device.HasFaceRect());
    // The closed device gives model index 3, where an opened R200 recording gives 1.
    EXPECT_EQ(device.GetModelIndex(), 3);
    EXPECT_EQ(device.GetFrameCount(), 0);
}

// The mapper takes calibration and depth from the file device, so a frame has to be loaded before
// anything can be mapped.
TEST_F(RecIntelFileDeviceTest, MapperLooksUpThePlayedFrame)
{
    const std::string path = m_dir.File("map.vxv");
    Record(path, 3);
    RecIntelFileDevice device;
    OpenForSteps(device, path);
    ASSERT_TRUE(device.SeekToFrame(1));
    RecCoordinateMapper mapper(&device, false);
    // The depth image's centre pixel, with its recorded depth, lands inside
    // the colour image.
    const auto* depthMm = reinterpret_cast<const uint16_t*>(device.GetDepthFrame()->Data().data());
    // Row 234 and column 314 are half of 468 and 628. The picture is stored row by row, so the
    // pixel is at 234 * 628 + 314 = 147266.
    const float z = depthMm[234 * 628 + 314];
    // A pixel without depth has no point in space to map, so the test cannot go on with zero.
    ASSERT_GT(z, 0.0f);
    const float in[3] = {314.0f, 234.0f, z};
    // Starts outside the image, so an output the mapper failed to write would not pass the bounds
    // below.
    float out[2] = {-1, -1};
    ASSERT_TRUE(mapper.MapDepthPointsToColor(1, in, out));
    EXPECT_GT(out[0], 0.0f);
    EXPECT_LT(out[0], float(kColourWidth));
    EXPECT_GT(out[1], 0.0f);
    EXPECT_LT(out[1], float(kColourHeight));
    EXPECT_TRUE(device.HasNewUVMap());
    StreamCameraParams colour, depth;
    mapper.GetCalibration(colour, depth);
    EXPECT_GT(colour.fx, 0.0f);
}

} // namespace
