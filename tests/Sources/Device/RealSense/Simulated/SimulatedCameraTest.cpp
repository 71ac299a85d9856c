/*
 * Drives the simulated cameras through two interfaces, the PXC session and capture classes and the
 * C functions of librealsense, and compares the answers with the installed description. Every test
 * uses the fixture, which installs a desk of four cameras before the test and the built-in desk
 * after it, so a test is free to replace the desk midway. Rendered frames are compared with a
 * second render made from the same scene, pose, lens, noise and seed, and recorded frames with PNG
 * files the test writes itself.
 */
#include "Sources/Device/RealSense/IntelVersionChecks.h"
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Device/RealSense/Simulated/LibRealSense.h"

#include "tests/Sources/Device/RealSense/SimulatedDesk.h"
#include "tests/support/TempDir.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using velmoratest::OpenedCamera;

// The second R200 stands last so that grouping by model gives another order than the list itself.
// The frame test calls this function again to get a copy of the installed desk, so it has to
// return the same values on every call.
simrs::HardwareDescription ThreeModels()
{
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    simrs::CameraDesc r200 = simrs::DefaultCamera(simrs::kModelR200, "R1");
    // The five coefficients all differ, so an exchanged or dropped one shows up in the
    // librealsense test.
    r200.depthLens.coeffs = {{0.11, -0.02, 0.001, 0.002, 0.03}};
    // Frame 4 is still delivered and the read after it fails.
    r200.faults.sensorLostAfterFrame = 4;
    hw.cameras.push_back(r200);
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelF200, "F1"));
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelSR300, "S1"));
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R2"));
    hw.noiseSigmaMm = 2.0;
    hw.seed = 9;
    return hw;
}

// The desk lives in a process-wide singleton, so without these two steps a change made by one test
// would reach the next. GoogleTest runs TearDown even when an ASSERT has ended the test body
// early.
class SimulatedCameraTest : public ::testing::Test
{
protected:
    void SetUp() override { simrs::SimulatedHardware::Instance().Install(ThreeModels()); }
    void TearDown() override { simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware()); }
};

TEST_F(SimulatedCameraTest, SessionIsVersionElevenSoStartUpChecksPass)
{
    PXCSession* session = PXCSession::CreateInstance();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->QueryVersion().major, 11);
    EXPECT_EQ(session->QueryVersion().minor, 0);
    session->Release();
    EXPECT_TRUE(CheckRealSenseSdkVersion());
    EXPECT_TRUE(CheckDcmVersions());
}

// One video-capture implementation per model; each module lists its own
// cameras and reports its model's module version.
TEST_F(SimulatedCameraTest, ImplementationsAndModulesByModel)
{
    PXCSession* session = PXCSession::CreateInstance();
    // The template works as a filter: the group and subgroup select video capture, and the other
    // fields keep their defaults.
    PXCSession::ImplDesc templ;
    templ.group = PXCSession::IMPL_GROUP_SENSOR;
    templ.subgroup = PXCSession::IMPL_SUBGROUP_VIDEO_CAPTURE;
    PXCSession::ImplDesc desc;
    std::vector<std::pair<std::string, int>> seen; // serial, version word
    // Declared outside the loop because its final value, the first index that QueryImpl refuses,
    // is the number of implementations.
    int impls = 0;
    for (; session->QueryImpl(&templ, impls, &desc) == PXC_STATUS_NO_ERROR; ++impls) {
        PXCCapture* capture = nullptr;
        ASSERT_EQ(session->CreateImpl<PXCCapture>(desc.iuid, &capture), PXC_STATUS_NO_ERROR);
        PXCSession::ImplDesc moduleDesc;
        ASSERT_EQ(session->QueryModuleDesc(capture, &moduleDesc), PXC_STATUS_NO_ERROR);
        // The major version sits in the low 16 bits and the minor above it. Version 1.4 gives 1 |
        // (4 << 16) = 262145, while a minor of 0 leaves just the major, such as 2.
        const int word = moduleDesc.version.major | (moduleDesc.version.minor << 16);
        PXCCapture::DeviceInfo info;
        for (int d = 0; capture->QueryDeviceInfo(d, &info) == PXC_STATUS_NO_ERROR; ++d) {
            // The index counts within one module, not across the desk: R2 is the fourth camera
            // installed but has index 1 in the R200 module.
            EXPECT_EQ(info.didx, d);
            seen.emplace_back(QString::fromUtf16(info.serial).toStdString(), word);
        }
        capture->Release();
    }
    EXPECT_EQ(impls, 3);
    // The order is by implementation first and by desk order within it, which is why R2 comes
    // directly after R1 and before F1.
    const std::vector<std::pair<std::string, int>> expected = {
        {"R1", 2}, {"R2", 2}, {"F1", 1 | (4 << 16)}, {"S1", 3}};
    EXPECT_EQ(seen, expected);
    // Three implementations have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_NE(session->QueryImpl(&templ, 3, &desc), PXC_STATUS_NO_ERROR);
    void* other = nullptr;
    // Asking an implementation for an interface it does not provide must fail and also leave the
    // pointer null, so that a caller can test either one.
    EXPECT_NE(session->CreateImpl(nullptr, desc.iuid, PXC_UID('P', 'P', 'U', 'T'), &other), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(other, nullptr);
    session->Release();
}

TEST_F(SimulatedCameraTest, DeviceInfoAndProfileSets)
{
    OpenedCamera camera(QStringLiteral("R1"));
    PXCCapture::Device* device = camera.Device();
    // Device() is null when no camera has the requested serial, so the test has to stop here
    // before using the pointer.
    ASSERT_NE(device, nullptr);
    PXCCapture::DeviceInfo info;
    ASSERT_EQ(device->QueryDeviceInfo(&info), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(info.model, PXCCapture::DEVICE_MODEL_R200);
    EXPECT_TRUE(QString::fromUtf16(info.name).contains("R200"));
    // The stream types are single bits, so colour 1, depth 2 and infrared 4 together make 7.
    EXPECT_EQ(info.streams, 7);

    // Colour x depth x infrared at one frame rate, depth and infrared alike:
    // two 30 fps colour sizes with the 30 fps depth pair, one 60 fps set.
    const auto all = PXCCapture::StreamType(PXCCapture::STREAM_TYPE_COLOR | PXCCapture::STREAM_TYPE_DEPTH |
                                            PXCCapture::STREAM_TYPE_IR);
    ASSERT_EQ(device->QueryStreamProfileSetNum(all), 3);
    // Collecting the descriptions in a std::set makes the comparison independent of the order in
    // which the profile sets are listed, and a repeated one would leave the collection too small.
    std::set<std::string> sets;
    for (int i = 0; i < 3; ++i) {
        PXCCapture::StreamProfileSet set;
        ASSERT_EQ(device->QueryStreamProfileSet(all, i, &set), PXC_STATUS_NO_ERROR);
        sets.insert(std::to_string(set.color.imageInfo.width) + "x" + std::to_string(set.color.imageInfo.height) + " " +
                    std::to_string(set.depth.imageInfo.width) + "x" + std::to_string(set.depth.imageInfo.height) + " " +
                    std::to_string(set.ir.imageInfo.width) + "@" + std::to_string(int(set.color.frameRate.max)));
        EXPECT_EQ(set.depth.imageInfo.format, PXCImage::PIXEL_FORMAT_DEPTH);
        EXPECT_EQ(set.ir.imageInfo.format, PXCImage::PIXEL_FORMAT_Y8);
        EXPECT_EQ(set.color.imageInfo.format, PXCImage::PIXEL_FORMAT_RGB32);
    }
    EXPECT_EQ(sets, (std::set<std::string>{"1920x1080 628x468 628@30", "1280x720 628x468 628@30", "640x480 480x360 480@60"}));
    // Depth alone has two entries, 628x468 at 30 fps and 480x360 at 60 fps. The first appears
    // twice among the three combined sets because it goes with two colour sizes.
    EXPECT_EQ(device->QueryStreamProfileSetNum(PXCCapture::STREAM_TYPE_DEPTH), 2);
    PXCCapture::StreamProfileSet set;
    EXPECT_NE(device->QueryStreamProfileSet(all, 3, &set), PXC_STATUS_NO_ERROR);

    // Colour and infrared stay empty after the reset, so the refusal can come only from the depth
    // size, which no profile offers.
    set = PXCCapture::StreamProfileSet();
    set.depth.imageInfo = {333, 222, PXCImage::PIXEL_FORMAT_DEPTH, 0};
    set.depth.frameRate = {30, 30};
    EXPECT_EQ(device->SetStreamProfileSet(&set), PXC_STATUS_PARAM_UNSUPPORTED);
}

// Frames are the scene seen from the path's ground-truth pose, stamped at
// n * 333333; the scripted fault loses the sensor after frame 4.
TEST_F(SimulatedCameraTest, FramesRenderTheGroundTruthUntilTheSensorIsLost)
{
    OpenedCamera camera(QStringLiteral("R1"));
    PXCCapture::Device* device = camera.Device();
    const auto all = PXCCapture::StreamType(PXCCapture::STREAM_TYPE_COLOR | PXCCapture::STREAM_TYPE_DEPTH |
                                            PXCCapture::STREAM_TYPE_IR);
    PXCCapture::StreamProfileSet set;
    ASSERT_EQ(device->QueryStreamProfileSet(all, 1, &set), PXC_STATUS_NO_ERROR); // 1280x720 colour
    ASSERT_EQ(device->SetStreamProfileSet(&set), PXC_STATUS_NO_ERROR);

    const simrs::HardwareDescription hw = ThreeModels();
    // This chooses the frame that the next read delivers, and each read then moves on by one.
    // Starting at 3 gives the stamps 999999 and 1333332 and reaches the scripted loss after two
    // reads.
    device->SetFrameNumber(3);
    PXCCapture::Sample sample;
    ASSERT_EQ(device->ReadStreams(all, &sample), PXC_STATUS_NO_ERROR);
    ASSERT_NE(sample.depth, nullptr);
    ASSERT_NE(sample.color, nullptr);
    ASSERT_NE(sample.ir, nullptr);
    EXPECT_EQ(sample.depth->QueryTimeStamp(), 3 * 333333);
    EXPECT_EQ(sample.color->QueryTimeStamp(), 3 * 333333);
    EXPECT_EQ(sample.color->QueryInfo().width, 1280);

    // The view has to repeat everything the camera uses for this frame. Frame 3 at 30 frames per
    // second lies at 3 / 30 = 0.1 s, and the lens is asked for at the size of the selected depth
    // stream, 628x468.
    simscene::View view;
    view.scene = &hw.scene;
    view.frame = 3;
    view.time = 0.1;
    view.pose = hw.path.PoseOfFrame(3);
    view.lens = hw.cameras[0].depthLens.DepthAt(628, 468);
    simscene::RenderOptions options;
    // Sigma and seed repeat the values set in ThreeModels. The comparison below is byte for byte,
    // so a different value in either would change the noise and fail it.
    options.noiseSigmaMm = 2.0;
    options.seed = 9;
    const std::vector<uint16_t> expected = simscene::RenderDepth(view, options);
    PXCImage::ImageData data;
    ASSERT_EQ(sample.depth->AcquireAccess(PXCImage::ACCESS_READ, &data), PXC_STATUS_NO_ERROR);
    // Rows of 628 two-byte pixels take 1256 bytes with no padding. The single memcmp over the
    // whole image is valid only because of that.
    EXPECT_EQ(data.pitches[0], 628 * 2);
    EXPECT_EQ(std::memcmp(data.planes[0], expected.data(), expected.size() * 2), 0);
    sample.depth->ReleaseAccess(&data);
    // The access has just been given back, so a second release with the same data has to be
    // reported as an error.
    EXPECT_EQ(sample.depth->ReleaseAccess(&data), PXC_STATUS_HANDLE_INVALID);

    ASSERT_EQ(sample.color->AcquireAccess(PXCImage::ACCESS_READ, &data), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(data.planes[0][3], 255); // alpha
    sample.color->ReleaseAccess(&data);
    // The images are handed back before the same sample is filled by the next read.
    sample.ReleaseImages();

    ASSERT_EQ(device->ReadStreams(all, &sample), PXC_STATUS_NO_ERROR); // frame 4
    EXPECT_EQ(sample.depth->QueryTimeStamp(), 4 * 333333);
    sample.ReleaseImages();
    // Frame 4 was the last good one, so this read reports the loss and leaves no image in the
    // sample.
    EXPECT_EQ(device->ReadStreams(all, &sample), PXC_STATUS_DEVICE_LOST);
    EXPECT_EQ(sample.depth, nullptr);
}

TEST_F(SimulatedCameraTest, PropertiesAreLoggedAndKept)
{
    OpenedCamera camera(QStringLiteral("F1"));
    PXCCapture::Device* device = camera.Device();
    float value = 0;
    ASSERT_EQ(device->QueryProperty(0x10000, &value), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(value, 16.0f); // the range's default before anything was set
    // Both calls succeed and are recorded in the order of sending. The queries around them must
    // not show up in that record, which the exact comparison with SentTo checks.
    EXPECT_EQ(device->SetProperty(202, 0.0f), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(device->SetProperty(302, 1.0f), PXC_STATUS_NO_ERROR);
    ASSERT_EQ(device->QueryProperty(302, &value), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(value, 1.0f);
    EXPECT_NE(device->QueryProperty(999, &value), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(velmoratest::SentTo(QStringLiteral("F1")),
              (std::vector<std::string>{"SetProperty 202 0", "SetProperty 302 1"}));
    PXCCapture::PropertyInfo info;
    // A marker value: the failed query below has to leave the caller's structure as it was.
    info.range.min = 32767.0f;
    EXPECT_NE(device->QueryPropertyInfo(999, &info), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(info.range.min, 32767.0f);
}

TEST_F(SimulatedCameraTest, LibRealSenseGivesDeviceZerosDepthCoefficients)
{
    rs_error* error = nullptr;
    rs_context* context = rs_create_context(5, &error);
    ASSERT_EQ(error, nullptr);
    // This interface numbers all cameras of the desk in one list, so the valid indexes are 0 to 3
    // and index 0 is R1.
    ASSERT_EQ(rs_get_device_count(context, &error), 4);
    rs_device* device = rs_get_device(context, 0, &error);
    ASSERT_NE(device, nullptr);
    rs_intrinsics intrinsics{};
    // The device has no running stream yet, so the call has to fail and set an error.
    rs_get_stream_intrinsics(device, RS_STREAM_DEPTH, &intrinsics, &error);
    ASSERT_NE(error, nullptr) << "not started";
    // The caller owns the error object. The pointer is not cleared here, so the null check after
    // the start relies on a successful call resetting it.
    rs_free_error(error);
    rs_enable_stream_preset(device, RS_STREAM_DEPTH, RS_PRESET_BEST_QUALITY, &error);
    rs_enable_stream_preset(device, RS_STREAM_COLOR, RS_PRESET_BEST_QUALITY, &error);
    rs_start_device(device, &error);
    rs_get_stream_intrinsics(device, RS_STREAM_DEPTH, &intrinsics, &error);
    ASSERT_EQ(error, nullptr);
    // The description holds doubles and this interface returns floats, so the expected values are
    // float literals and can be compared exactly.
    const float expected[5] = {0.11f, -0.02f, 0.001f, 0.002f, 0.03f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(intrinsics.coeffs[i], expected[i]) << i;
    EXPECT_EQ(intrinsics.width, 628);
    EXPECT_EQ(intrinsics.model, RS_DISTORTION_INVERSE_BROWN_CONRADY);
    rs_stop_device(device, &error);
    // Index 4 is one past the last camera. The result is null and the error carries a text that is
    // not empty.
    EXPECT_EQ(rs_get_device(context, 4, &error), nullptr);
    EXPECT_STRNE(rs_get_error_message(error), "");
    rs_free_error(error);
    rs_delete_context(context, nullptr);

    // Context creation depends on the version number passed in: 5 was accepted above, 4 gives null
    // and an error.
    EXPECT_EQ(rs_create_context(4, &error), nullptr);
    rs_free_error(error);
    // A desk without cameras is still valid: the context is created and counts 0 devices. The
    // calls that follow pass null for the error, which has to be accepted.
    simrs::HardwareDescription none = simrs::BuiltInHardware();
    none.cameras.clear();
    simrs::SimulatedHardware::Instance().Install(none);
    context = rs_create_context(5, nullptr);
    EXPECT_EQ(rs_get_device_count(context, nullptr), 0);
    rs_delete_context(context, nullptr);
}

// A camera whose description names a folder of recorded PNG frames (relative
// to the description file) serves those frames with their own stamps.
TEST_F(SimulatedCameraTest, RecordedCameraServesItsPngFolder)
{
    velmoratest::TempDir dir;
    // The folder is created beside desk.json because a relative pngFolder is resolved from the
    // place of that file, not from the working directory.
    std::filesystem::create_directories(dir.File("rec"));
    // cv::Mat takes rows before columns, so 6, 8 is an image 8 wide and 6 high. PNG keeps 16-bit
    // values without loss, so 1234 can be compared exactly later.
    ASSERT_TRUE(cv::imwrite(dir.File("rec/d0.png"), cv::Mat(6, 8, CV_16UC1, cv::Scalar(1234))));
    ASSERT_TRUE(cv::imwrite(dir.File("rec/d1.png"), cv::Mat(6, 8, CV_16UC1, cv::Scalar(1240))));
    ASSERT_TRUE(cv::imwrite(dir.File("rec/c0.png"), cv::Mat(3, 4, CV_8UC3, cv::Scalar(1, 2, 3))));
    // A line holds the stamp, the depth file, the colour file and optionally seven pose numbers,
    // the third of which comes back as position z. The "-" means no colour image. The temporary
    // stream is destroyed at the end of the statement, so the file is complete before it is read.
    std::ofstream(dir.File("rec/frames.txt")) << "100 d0.png c0.png 0 0 0.5 1 0 0 0\n" << "433433 d1.png -\n";
    std::ofstream(dir.File("desk.json")) << R"({"cameras": [{"model": "SR300", "serial": "P1", "pngFolder": "rec"}]})";
    QString error;
    ASSERT_TRUE(simrs::SimulatedHardware::Instance().InstallFile(QString::fromStdString(dir.File("desk.json")), error))
        << error.toStdString();

    OpenedCamera camera(QStringLiteral("P1"));
    ASSERT_NE(camera.Device(), nullptr);
    PXCCapture::Sample sample;
    ASSERT_EQ(camera.Device()->ReadStreams(PXCCapture::STREAM_TYPE_ANY, &sample), PXC_STATUS_NO_ERROR);
    ASSERT_NE(sample.depth, nullptr);
    ASSERT_NE(sample.color, nullptr);
    EXPECT_EQ(sample.depth->QueryTimeStamp(), 100);
    EXPECT_EQ(sample.depth->QueryInfo().width, 8);
    PXCImage::ImageData data;
    ASSERT_EQ(sample.depth->AcquireAccess(PXCImage::ACCESS_READ, &data), PXC_STATUS_NO_ERROR);
    // Pixel 5 lies in the first row of 8, so it can be reached without using the pitch.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(data.planes[0])[5], 1234);
    sample.depth->ReleaseAccess(&data);
    ASSERT_EQ(camera.Device()->ReadStreams(PXCCapture::STREAM_TYPE_ANY, &sample), PXC_STATUS_NO_ERROR);
    EXPECT_EQ(sample.depth->QueryTimeStamp(), 433433);
    // A frame recorded without colour is still a successful read, with a null colour image.
    EXPECT_EQ(sample.color, nullptr);
    sample.ReleaseImages();
    // Running out of recorded frames has its own status, distinct from the DEVICE_LOST of the
    // scripted fault.
    EXPECT_EQ(camera.Device()->ReadStreams(PXCCapture::STREAM_TYPE_ANY, &sample), PXC_STATUS_DATA_UNAVAILABLE);

    simscene::Pose pose;
    ASSERT_TRUE(camera.Device()->QueryFramePose(0, pose));
    EXPECT_DOUBLE_EQ(pose.position.z(), 0.5);
    // The second line of frames.txt carries no pose numbers, so the query returns false instead of
    // an invented pose.
    EXPECT_FALSE(camera.Device()->QueryFramePose(1, pose));
}

} // namespace
