/*
 * Checks webcam support from listing cameras through probing to published colour frames, almost
 * wholly against scripted cameras. Each scripted test fills the shared settings, hands a set of
 * cameras to a manager through a backend maker, takes a device from it and attaches a waiter to
 * the colour frame. Settings go in before the manager is built, and the listener is added before
 * Open(), since frames start to arrive from another thread after that. The listing test works on a
 * made-up sysfs tree, the recorded form reads a timeline, and the last test grabs from a real
 * camera if there is one.
 */
#include "Sources/Device/Webcam/RecWebDevice.h"
#include "Sources/Device/Webcam/V4l2CaptureBackend.h"
#include "Sources/Device/Webcam/WebCameraEntry.h"
#include "Sources/Device/Webcam/WebManager.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "recorder/RecTimeline.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/FrameWaiter.h"
#include "tests/Sources/Device/Webcam/ScriptedCaptureBackend.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using velmoratest::FrameWaiter;
using velmoratest::LogLines;
using velmoratest::ScriptedCamera;
using velmoratest::ScriptedCameras;
using velmoratest::ScriptedCaptureBackend;

// The third field between the # signs, 6&2a5b1f3c&0&0000, loses its ampersands to become the
// identifier 62a5b1f3c00000 that several tests expect. The sysfs test builds this same path from
// its vendor, product and serial files, so a change here must be carried there too.
const char* const kLogitechPath = "usb#vid_046d&pid_0825#6&2a5b1f3c&0&0000#video0";

class Webcam : public ::testing::Test
{
protected:
    // The settings outlive a test, and several tests overwrite the camera name, flip or mirror.
    // GoogleTest runs SetUp() before each one, so writing all the fields here keeps one test's
    // values from leaking into the next.
    void SetUp() override
    {
        LogLines::Instance();
        ExternalColorCameraParams& settings = Settings::ExternalColorCamera();
        settings.NameOfColorCamera = QStringLiteral("Logitech");
        settings.ColorCameraWidth = 1920;
        settings.ColorCameraHeight = 1080;
        settings.FlipImage = true;
        settings.MirrorImage = false;
    }

    // The cameras are shared so that a test can keep the pointer, pass it to the backend maker and
    // later read what was recorded, such as the number of setups, stops and grabs.
    static std::shared_ptr<ScriptedCameras> OneCamera(ScriptedCamera camera = {"Logitech Sim", kLogitechPath})
    {
        return std::make_shared<ScriptedCameras>(std::vector<ScriptedCamera>{camera});
    }
};

TEST_F(Webcam, EntriesFollowTheConfiguredCameraName)
{
    // The lower-case "logitech cam" is there to show that matching respects case, while "Logitech"
    // finding "Logitech Sim" shows that part of the name is enough.
    const auto cameras = std::make_shared<ScriptedCameras>(std::vector<ScriptedCamera>{
        {"logitech cam", "usb#vid_1#a#x"}, {"Logitech Sim", kLogitechPath}, {"Other", "usb#vid_2#b#x"}});
    struct Case
    {
        const char* setting;
        std::vector<std::string> models;
    };
    const Case cases[] = {
        {"", {"logitech cam", "Logitech Sim", "Other"}},
        {"Logitech", {"Logitech Sim"}},
        {"Nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::ExternalColorCamera().NameOfColorCamera = QString::fromUtf8(c.setting);
        // The manager is built anew for each case, after the setting is written, because its
        // device list is what the setting is meant to narrow.
        devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(cameras));
        ASSERT_EQ(manager.Count(), int(c.models.size()));
        for (int i = 0; i < manager.Count(); ++i)
            EXPECT_EQ(manager.GetDevice(i)->GetDeviceInfo()->ModelName(), c.models[std::size_t(i)]);
        // Out-of-range indices give an empty pointer. For the setting "Nothing" the count is 0, so
        // this line asks an empty manager for index 0.
        EXPECT_FALSE(manager.GetDevice(manager.Count()));
        EXPECT_FALSE(manager.GetDevice(-1));
    }
}

TEST_F(Webcam, IdentifierIsTheThirdPathFieldWithoutAmpersands)
{
    // The prefix is 4 + 247 + 1 = 252 characters long, so the 253rd character is the "a" of
    // "abcdef". Cutting the path there leaves "a" as the whole third field.
    const std::string longPrefix = "usb#" + std::string(247, 'v') + "#";
    const std::pair<std::string, std::string> cases[] = {
        {kLogitechPath, "62a5b1f3c00000"},
        {"usb#vid_046d&pid_0825#6&2a5b1f3c&0&0000", "62a5b1f3c00000"},
        {"usb#only-two-fields", ""},
        // Only the first 253 characters of the path count.
        {longPrefix + "abcdef#x", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebcamIdentifierFromDevicePath(c.first), c.second) << c.first;
    EXPECT_EQ(WebcamNameFromListing(std::string(300, 'n')).size(), 253u);
}

// A sysfs class folder as the kernel lays it out for two UVC cameras (each
// with a metadata node) on USB ports 1-1 and 1-2; only the first has a serial.
TEST_F(Webcam, V4l2ListingBuildsDevicePathsFromSysfs)
{
    namespace fs = std::filesystem;
    velmoratest::TempDir dir;
    const fs::path root = dir.File("video4linux");
    const fs::path usb = dir.File("devices/usb1");
    // Each file ends in a newline, as sysfs attributes do. The expected names and paths below have
    // none, so the backend has to strip it.
    auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    };
    // The two writes come first because they create the node's folder, which the symlink needs.
    // The link leads to the interface folder, such as 1-1:1.0, while the vendor, product and
    // serial files sit one level above it in 1-1.
    auto node = [&](const std::string& name, const std::string& port, int index, const std::string& title) {
        write(root / name / "name", title);
        write(root / name / "index", std::to_string(index));
        fs::create_directories(usb / port / (port + ":1.0"));
        fs::create_directory_symlink(usb / port / (port + ":1.0"), root / name / "device");
    };
    // Upper case on purpose: the path expected below has vid_046d.
    write(usb / "1-1/idVendor", "046D");
    write(usb / "1-1/idProduct", "0825");
    write(usb / "1-1/serial", "6&2a5b1f3c&0&0000");
    write(usb / "1-2/idVendor", "1bcf");
    write(usb / "1-2/idProduct", "2b8a");
    // Four nodes give two entries, since those with index 1 are left out. That keeps video10 and
    // drops video2, so the choice rests on the index file and not on the lowest node number. Port
    // 1-2 has no serial file, and its port name fills the third path field instead.
    node("video0", "1-1", 0, "Logitech Sim");
    node("video1", "1-1", 1, "Logitech Sim");
    node("video10", "1-2", 0, "logitech cam");
    node("video2", "1-2", 1, "logitech cam");
    write(root / "not-a-node/name", "ignored");

    V4l2CaptureBackend backend(root.string());
    const std::vector<CaptureDeviceDescription> list = backend.ListDevices();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Logitech Sim");
    EXPECT_EQ(list[0].devicePath, "usb#vid_046d&pid_0825#6&2a5b1f3c&0&0000#video0");
    EXPECT_EQ(WebcamIdentifierFromDevicePath(list[0].devicePath), "62a5b1f3c00000");
    EXPECT_EQ(list[1].name, "logitech cam");
    EXPECT_EQ(list[1].devicePath, "usb#vid_1bcf&pid_2b8a#1-2#video10");
    EXPECT_EQ(WebcamIdentifierFromDevicePath(list[1].devicePath), "1-2");
    // A missing class folder counts as having no cameras and must not throw.
    EXPECT_TRUE(V4l2CaptureBackend(dir.File("missing")).ListDevices().empty());
}

TEST_F(Webcam, ProbingLearnsTheAcceptedSizeAndFixesTheFocus)
{
    // The settings ask for 1920 x 1080 but this camera is 8 x 4. The frame info checked below must
    // report the size the camera really has.
    ScriptedCamera camera{"Logitech Sim", kLogitechPath, 8, 4};
    const auto cameras = OneCamera(camera);
    devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(cameras));
    ASSERT_EQ(manager.Count(), 1);
    // No device has been opened yet, so these values all come from probing. One setup matched by
    // one stop means that the probe lets go of the camera before a later Open() needs it.
    EXPECT_EQ(cameras->idealRate, 30);
    EXPECT_EQ(cameras->focusValue, 0);
    EXPECT_EQ(cameras->focusFlags, CaptureBackend::kManualControl);
    EXPECT_EQ(cameras->setups, 1);
    EXPECT_EQ(cameras->stops, 1);

    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    const RecDeviceInfo* info = device->GetDeviceInfo();
    EXPECT_EQ(info->Kind(), RecDeviceInfo::DeviceType::Web);
    EXPECT_EQ(info->Identifier(), "62a5b1f3c00000");
    const RecFrameInfo& format = device->GetColorFrame()->Info();
    EXPECT_EQ(GetResolutionX(format), 8);
    EXPECT_EQ(GetResolutionY(format), 4);
    EXPECT_EQ(format.PixelType(), RecFrameInfo::Rgb24);
    EXPECT_EQ(format.Identifier(), "62a5b1f3c00000");

    EXPECT_EQ(device->GetFrame(IRecDevice::ColorStream), device->GetColorFrame());
    EXPECT_EQ(device->GetFrame(IRecDevice::DepthStream), device->GetDepthFrame());
    EXPECT_EQ(device->GetFrame(IRecDevice::InfraredStream), nullptr);
    EXPECT_EQ(device->GetFrame(IRecDevice::PointCloudStream), nullptr);
    EXPECT_FALSE(device->IsStreamStarted(IRecDevice::DepthStream));
    EXPECT_FALSE(device->IsStreamStarted(IRecDevice::ColorStream));
    // Open() gets 3 as its last argument, yet the colour resolution index is still 0 afterwards.
    EXPECT_TRUE(device->Open(true, true, 3));
    EXPECT_TRUE(device->IsStreamStarted(IRecDevice::ColorStream));
    EXPECT_EQ(device->GetColorResolution(), 0);
    device->Close();
}

TEST_F(Webcam, ListeningNeedsAnOpenDevice)
{
    devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(OneCamera()));
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    // Clearing first keeps lines logged by earlier tests or by the manager's construction from
    // satisfying the checks below.
    LogLines::Instance().Clear();
    EXPECT_FALSE(device->StartListen());
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("ERROR: StartListen: Device not opened")));
    EXPECT_FALSE(device->EndListen());
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("ERROR: EndListen: Device not opened")));
    EXPECT_FALSE(device->IsListening());

    ASSERT_TRUE(device->Open(true, true, 0));
    EXPECT_TRUE(device->StartListen());
    EXPECT_TRUE(device->IsListening());
    EXPECT_TRUE(device->EndListen());
    EXPECT_FALSE(device->IsListening());
    device->Close();
}

// The camera delivers rows bottom-up (B = column, G = delivered row); the
// frame holds R, G, B.
TEST_F(Webcam, FlipAndMirrorOrientTheDeliveredRows)
{
    // Width and height differ so that mixing up rows and columns cannot go unnoticed. One picture
    // takes 8 * 4 * 3 = 96 bytes.
    const int width = 8;
    const int height = 4;
    struct Case
    {
        bool flip;
        bool mirror;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flip << " mirror " << c.mirror);
        Settings::ExternalColorCamera().FlipImage = c.flip;
        Settings::ExternalColorCamera().MirrorImage = c.mirror;
        devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(OneCamera({"Logitech Sim", kLogitechPath, width, height})));
        std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
        FrameWaiter waiter;
        device->GetColorFrame()->AddListener(&waiter);
        ASSERT_TRUE(device->Open(true, true, 0));
        ASSERT_TRUE(waiter.WaitFor(1));
        // Close() also drops the frame's listeners, which matters because the waiter is a local
        // that is destroyed before the device.
        device->Close();

        const std::vector<std::uint8_t> picture = waiter.Picture(0);
        ASSERT_EQ(picture.size(), std::size_t(width * height * 3));
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* pixel = &picture[std::size_t((row * width + x) * 3)];
                // With flip on, picture row 0 must hold delivered row 4 - 1 - 0 = 3, the top of a
                // bottom-up image. With mirror on, x = 0 must hold delivered column 7.
                const int deliveredRow = c.flip ? height - 1 - row : row;
                const int deliveredColumn = c.mirror ? width - 1 - x : x;
                ASSERT_EQ(pixel[2], deliveredColumn) << "row " << row << " column " << x;
                ASSERT_EQ(pixel[1], deliveredRow) << "row " << row << " column " << x;
                // Red is not tied to the position, so it is merely required to be non-zero, which
                // a buffer left at zero would fail.
                ASSERT_GT(pixel[0], 0);
            }
        }
    }
}

TEST_F(Webcam, FramesReachListenersOnTheWorkerOnlyWhileOpen)
{
    devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(OneCamera()));
    // Two devices on one camera: only the open one publishes, although the
    // camera runs for both.
    std::shared_ptr<IRecDevice> open = manager.GetDevice(0);
    std::shared_ptr<IRecDevice> closed = manager.GetDevice(0);
    FrameWaiter openFrames;
    FrameWaiter closedFrames;
    open->GetColorFrame()->AddListener(&openFrames);
    closed->GetColorFrame()->AddListener(&closedFrames);

    ASSERT_TRUE(open->Open(true, true, 0));
    ASSERT_TRUE(openFrames.WaitFor(3));
    EXPECT_NE(openFrames.Thread(0), std::this_thread::get_id());
    // The pattern moves: successive pictures differ.
    EXPECT_NE(openFrames.Picture(0), openFrames.Picture(1));
    // Checked after the open device has received three pictures, so the camera has had time to
    // reach the closed one as well.
    EXPECT_EQ(closedFrames.Count(), 0u);

    open->Close();
    EXPECT_EQ(open->GetColorFrame()->ListenerCount(), 0u);
    EXPECT_EQ(closed->GetColorFrame()->ListenerCount(), 1u);
    // This device was never opened or closed, so its listener is still registered. It has to be
    // removed by hand before closedFrames, which is destroyed ahead of the device, goes away.
    closed->GetColorFrame()->ClearListeners();
}

// Listing the cameras again replaces the manager while the registry may
// still hold devices of the old one.
TEST_F(Webcam, ADeviceOutlivesItsManager)
{
    std::shared_ptr<IRecDevice> device;
    {
        devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(OneCamera()));
        device = manager.GetDevice(0);
    }
    // Opening for the first time after the manager is gone shows that the device itself keeps
    // alive what it needs for capturing.
    FrameWaiter frames;
    device->GetColorFrame()->AddListener(&frames);
    ASSERT_TRUE(device->Open(true, true, 0));
    EXPECT_TRUE(frames.WaitFor(1));
    device->Close();
}

TEST_F(Webcam, ImagesOfAnotherSizeThanProbedArePublishedNever)
{
    struct Case
    {
        const char* what;
        ScriptedCamera camera;
    };
    const Case cases[] = {
        {"size changed after probing", {"Logitech Sim", kLogitechPath, 8, 4, 6}},
        {"probed at 0 x 0", {"Logitech Sim", kLogitechPath, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cameras = OneCamera(c.camera);
        devicecreator::WebManager manager(ScriptedCaptureBackend::Maker(cameras));
        std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
        FrameWaiter waiter;
        device->GetColorFrame()->AddListener(&waiter);
        ASSERT_TRUE(device->Open(true, true, 0));
        // No picture will ever arrive, so the test waits for grabs instead. Without this wait the
        // count of 0 would also hold if the camera had never run.
        ASSERT_TRUE(cameras->WaitForGrabs(3));
        device->Close();
        EXPECT_EQ(waiter.Count(), 0u);
    }
}

TEST_F(Webcam, RecordedFormPublishesTheFirstFrameSetsColour)
{
    RecTimeline timeline;
    timeline.AddEmptyFrameSet(0);
    timeline.AddEmptyFrameSet(33);
    // Both frame sets carry 12 bytes, the size of a 2 x 2 RGB picture, so size cannot decide
    // between them. The fill values 7 and 9 tell which set was published.
    const std::vector<std::uint8_t> first(2 * 2 * 3, 7);
    timeline.GetFrameSet(0)->color.bytes = first;
    timeline.GetFrameSet(1)->color.bytes.assign(12, 9);
    RecDeviceInfo info("recorded-cam", RecDeviceInfo::DeviceType::NetWeb);

    RecWebDevice device(&timeline, info, 2, 2);
    EXPECT_EQ(device.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::NetWeb);
    EXPECT_EQ(GetResolutionX(device.GetColorFrame()->Info()), 2);
    FrameWaiter waiter;
    device.GetColorFrame()->AddListener(&waiter);
    ASSERT_TRUE(device.Open(true, true, 0));
    // Two pictures are needed to show that the first set is repeated and that the second one never
    // takes its place.
    ASSERT_TRUE(waiter.WaitFor(2));
    EXPECT_EQ(waiter.Picture(0), first);
    EXPECT_EQ(waiter.Picture(1), first);
    device.Close();

    // The error is logged while the device is being constructed, so the log is cleared before
    // that. A device on an empty timeline still opens and closes.
    LogLines::Instance().Clear();
    RecTimeline empty;
    RecWebDevice none(&empty, info, 2, 2);
    EXPECT_TRUE(LogLines::Instance().Contains(
        QStringLiteral("ERROR: Couldn't create RAW device from recorded-cam, should >0 frames")));
    EXPECT_TRUE(none.Open(true, true, 0));
    none.Close();
}

// A plain TEST without the fixture: it drives the backend directly and passes flip and mirror
// itself. It is skipped on machines that have no usable capture node.
TEST(WebcamV4l2, GrabsOneUprightRgbFrameFromVideo0)
{
    struct stat node;
    if (stat("/dev/video0", &node) != 0)
        GTEST_SKIP() << "no /dev/video0 here";
    V4l2CaptureBackend backend;
    if (backend.ListDevices().empty())
        GTEST_SKIP() << "/dev/video0 is not a capture node";
    backend.SetIdealFrameRate(0, 30);
    ASSERT_TRUE(backend.SetupDevice(0, 640, 480, 0));
    // The buffer follows the size the backend reports, not 640 x 480 * 3, because a V4L2 driver
    // may settle on another size than the one requested.
    const int bytes = backend.FrameSize(0);
    ASSERT_GT(bytes, 0);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes));
    bool grabbed = false;
    // GetPixels() is called just when a new frame is there, and the loop ends at the first success
    // or after 30 tries. StopDevice() then runs before the result is checked, so the camera is
    // released either way.
    for (int attempt = 0; attempt < 30 && !grabbed; ++attempt)
        grabbed = backend.IsFrameNew(0) && backend.GetPixels(0, buffer.data(), bytes, true, true, false);
    backend.StopDevice(0);
    EXPECT_TRUE(grabbed);
}

} // namespace
