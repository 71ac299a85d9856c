/*
 * Runs the stream selection, the stream pipeline, the parameter push and the segmentation against
 * simulated cameras. The fixture installs four cameras and creates a session with its sense
 * manager. Most tests then open a camera by serial, hand its device to the code under test, and
 * look at what came out: the enable calls kept by the sense manager, the values recorded by the
 * desk, the log lines or the images. Settings and desk are shared by the whole process, so
 * TearDown resets the parts that later tests depend on.
 */
#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"
#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"
#include "Sources/Device/RealSense/Streams/IntelStreamConfig.h"
#include "Sources/Device/RealSense/Streams/IntelStreamPipeline.h"
#include "Sources/Device/RealSense/Streams/ModelParameterPush.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include "tests/Sources/Device/RealSense/SimulatedDesk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

using velmoratest::OpenedCamera;
using velmoratest::SentTo;

// Guards g_lines for both the listener and the search, so a line logged from another thread cannot
// change the vector while it is being read.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void CollectLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(text.toStdString());
}

bool Logged(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return std::find(g_lines.begin(), g_lines.end(), line) != g_lines.end();
}

// Logged compares whole lines, so this text has to match the logged one character for character,
// quotes included.
const std::string kProfileLine = "Incorrect color or depth params in \"intelsettings.xml\"";

class IntelStreamsTest : public ::testing::Test
{
protected:
    // Runs once for all tests of the suite. Registering the listener in SetUp instead would add it
    // again for each test and store lines more than once.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(CollectLine);
    }
    void SetUp() override
    {
        simrs::HardwareDescription hw = simrs::BuiltInHardware();
        hw.cameras.clear();
        hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R1"));
        hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelF200, "F1"));
        hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelSR300, "S1"));
        // An F200 whose 1920-wide colour runs at 60 fps only, which leaves mode 0 without a
        // matching 30 fps profile.
        simrs::CameraDesc fast = simrs::DefaultCamera(simrs::kModelF200, "F60");
        for (simrs::StreamProfileDesc& p : fast.profiles)
            if (p.stream == simrs::kStreamColor && p.width == 1920)
                p.fps = 60.0f;
        hw.cameras.push_back(fast);
        simrs::SimulatedHardware::Instance().Install(hw);
        // Starts each test with an empty record, so the first entry for a camera is the first call
        // made by that test.
        simrs::SimulatedHardware::Instance().ClearSent();
        m_session = PXCSession::CreateInstance();
        m_senseManager = m_session->CreateSenseManager();
    }
    void TearDown() override
    {
        // The manager was created by the session, so it goes first.
        m_senseManager->Release();
        m_session->Release();
        // Repeated here because a failing ASSERT can leave the parameter test before its own
        // reset.
        Settings::General().Client = false;
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
    }

    PXCSession* m_session = nullptr;
    PXCSenseManager* m_senseManager = nullptr;
};

TEST_F(IntelStreamsTest, R200EnablesEachStreamAloneOthersTogetherSynchronised)
{
    const int modes = 0;
    {
        // The inner scope destroys the pipeline first and the camera after it, so the device is
        // still open for as long as the pipeline exists.
        OpenedCamera camera("R1");
        IntelStreamPipeline pipeline(&modes, m_senseManager, nullptr);
        ASSERT_TRUE(pipeline.Start(camera.Device()));
        // The outer list has one entry per enable call and the inner one entry per stream in that
        // call. The R200 gives two calls with one stream each, the F200 further down one call with
        // two.
        const auto& calls = m_senseManager->EnableCalls();
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& call : calls) {
            ASSERT_EQ(call.size(), 1u);
            // Bit 2 of the options marks a stream as synchronised. It has to be clear for the R200
            // and set on both F200 streams.
            EXPECT_EQ(call[0].options & 2, 0);
        }
        EXPECT_EQ(calls[0][0].type, 1);
        EXPECT_EQ(calls[0][0].width, 1280);
        EXPECT_EQ(calls[1][0].type, 2);
        EXPECT_EQ(calls[1][0].width, 628);
        EXPECT_EQ(SentTo("R1").front(), "SetProperty 302 0");

        // Frames flow: each step hands the sample with both images on.
        ASSERT_EQ(m_senseManager->AcquireFrame(true, -1), PXC_STATUS_NO_ERROR);
        int seen = 0;
        pipeline.Step([&](PXCCapture::Sample& sample) {
            // ASSERT leaves only the lambda here, not the test. The counter then stays at 0 and
            // the check after the step reports the failure.
            ASSERT_TRUE(sample.color && sample.depth);
            EXPECT_EQ(sample.color->QueryInfo().width, 1280);
            EXPECT_EQ(sample.depth->QueryInfo().height, 468);
            ++seen;
        });
        EXPECT_EQ(seen, 1);
        pipeline.Stop();
        // A stopped pipeline must not call the handler, even though the sense manager is still
        // open at this point.
        pipeline.Step([&](PXCCapture::Sample&) { ++seen; });
        EXPECT_EQ(seen, 1);
        // The next block uses the same sense manager and expects to find only its own single call
        // in the list, so the R200 run has to be closed first.
        m_senseManager->Close();
    }
    {
        OpenedCamera camera("F1");
        IntelStreamPipeline pipeline(&modes, m_senseManager, nullptr);
        ASSERT_TRUE(pipeline.Start(camera.Device()));
        const auto& calls = m_senseManager->EnableCalls();
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].size(), 2u);
        EXPECT_EQ(calls[0][0].width, 1920);
        EXPECT_EQ(calls[0][1].width, 640);
        for (const auto& stream : calls[0])
            EXPECT_EQ(stream.options & 2, 2);
    }
}

TEST_F(IntelStreamsTest, ColourOnlyAtSixtyFramesIsRefusedWithTheLogLine)
{
    const int modes = 0;
    OpenedCamera camera("F60");
    IntelStreamPipeline pipeline(&modes, m_senseManager, nullptr);
    // Mode 0 wants 1920x1080 colour at 30 fps and this camera has that width only at 60. Start has
    // to fail before it enables anything, so the list of calls stays empty and the pipeline
    // inactive.
    EXPECT_FALSE(pipeline.Start(camera.Device()));
    EXPECT_FALSE(pipeline.IsActive());
    EXPECT_TRUE(m_senseManager->EnableCalls().empty());
    EXPECT_TRUE(Logged(kProfileLine));
    // A null device is refused too, and the output may be null as well.
    EXPECT_FALSE(SelectStreamProfiles(nullptr, &modes, nullptr));
}

TEST_F(IntelStreamsTest, ModeChoosesTheColourSize)
{
    OpenedCamera camera("S1");
    struct Case
    {
        int modes;
        int width, height;
    };
    // Only mode 0 selects the full colour size, and each of the other three gives 1280x720. The
    // depth size is 640x480 in all four cases.
    for (const Case& c : {Case{0, 1920, 1080}, Case{2, 1280, 720}, Case{1, 1280, 720}, Case{3, 1280, 720}}) {
        SCOPED_TRACE(c.modes);
        PXCCapture::StreamProfileSet set;
        ASSERT_TRUE(SelectStreamProfiles(camera.Device(), &c.modes, &set));
        EXPECT_EQ(set.color.imageInfo.width, c.width);
        EXPECT_EQ(set.color.imageInfo.height, c.height);
        EXPECT_EQ(set.color.frameRate.max, 30.0f);
        EXPECT_EQ(set.depth.imageInfo.width, 640);
        EXPECT_EQ(set.depth.imageInfo.height, 480);
    }
}

TEST_F(IntelStreamsTest, FaceFrameIsHalfTheWidthAndFourFifthsOfTheHeight)
{
    PXCCapture::StreamProfile colour;
    colour.imageInfo.width = 1280;
    colour.imageInfo.height = 720;
    SetFaceFrameFromProfile(&colour);
    // The width is 1280 / 2 = 640 and the height 720 * 4 / 5 = 576. The result is written to the
    // shared settings rather than returned.
    EXPECT_EQ(Settings::Selfie().FaceFrameWidth, 640);
    EXPECT_EQ(Settings::Selfie().FaceFrameHeight, 576);
}

std::vector<std::string> PropertyCalls(const QString& serial)
{
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test that
    // leaves out other kinds of calls.
    for (const std::string& line : SentTo(serial))
        if (line.rfind("SetProperty", 0) == 0)
            out.push_back(line);
    return out;
}

TEST_F(IntelStreamsTest, ParameterPushRules)
{
    velmoratest::TempDir dir;
    // The user settings go to a file in the temporary folder. The folder is declared first so that
    // it outlives both the settings and the registry that points to them.
    UserSettings user(*SettingsStore::Instance(), QString::fromStdString(dir.File("usersettings.xml")));
    inteldeviceparameter::ParameterRegistry registry(
        inteldeviceparameter::ParameterStores{&SettingsAggregate::Instance().IntelModel, &user});

    {
        // "Client" switches the automatic stereo exposure on, which then
        // refuses the manual exposure: nothing reaches option 51.
        OpenedCamera camera("R1");
        Settings::General().Client = true;
        EXPECT_TRUE(PushModelParameters(registry, camera.Device(), false, ParameterPushRule::Ordinary));
        const std::vector<std::string> sent = SentTo("R1");
        // The spaces on both sides tie the match to the whole id, since a line reads call, id,
        // value. Ids such as 151 or 510 do not match.
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const std::string& s) { return s.find(" 51 ") != std::string::npos; }),
                  0);
        Settings::General().Client = false;
        // Without this the count below would include the calls of the first push.
        simrs::SimulatedHardware::Instance().ClearSent();
        EXPECT_TRUE(PushModelParameters(registry, camera.Device(), false, ParameterPushRule::HeadScan));
        EXPECT_GT(SentTo("R1").size(), 10u);
    }
    {
        OpenedCamera camera("F1");
        simrs::SimulatedHardware::Instance().ClearSent();
        EXPECT_TRUE(ApplyStoredModelSettings(registry, camera.Device()));
        EXPECT_GE(PropertyCalls("F1").size(), 12u);
    }
    // A missing device is reported as a failure instead of being ignored.
    EXPECT_FALSE(PushModelParameters(registry, nullptr, false, ParameterPushRule::Ordinary));
}

TEST_F(IntelStreamsTest, SegmentationMasksWhatLiesNearerThanOneMetre)
{
    const int modes = 2;
    OpenedCamera camera("S1");
    // The pipeline keeps using the segmentation passed to it, so the segmentation is declared
    // first and destroyed after it.
    IntelSegmentation segmentation;
    IntelStreamPipeline pipeline(&modes, m_senseManager, &segmentation);
    ASSERT_TRUE(pipeline.Start(camera.Device()));
    ASSERT_TRUE(segmentation.IsEnabled());
    // The segmentation step works on the current frame, so one has to be acquired first.
    ASSERT_EQ(m_senseManager->AcquireFrame(true, -1), PXC_STATUS_NO_ERROR);
    int images = 0;
    segmentation.Step([&](PXCImage* image) {
        ++images;
        const PXCImage::ImageInfo info = image->QueryInfo();
        EXPECT_EQ(info.width, 1280);
        PXCImage::ImageData data;
        ASSERT_EQ(image->AcquireAccess(PXCImage::ACCESS_READ, &data), PXC_STATUS_NO_ERROR);
        // Checks every 97th pixel, about 9500 of the 921600. Since 97 and the width 1280 have no
        // common factor, the sampled columns shift from row to row.
        for (int i = 0; i < info.width * info.height; i += 97) {
            const uint8_t* p = data.planes[0] + 4 * i;
            // A pixel has four bytes. The first has to be 255 where the fourth is 255, and 0
            // everywhere else.
            EXPECT_EQ(p[0], p[3] == 255 ? 255 : 0);
        }
        image->ReleaseAccess(&data);
    });
    EXPECT_EQ(images, 1);
    segmentation.Disable();
    // After Disable the step must not call the handler, so the count stays at 1.
    segmentation.Step([&](PXCImage*) { ++images; });
    EXPECT_EQ(images, 1);
}

} // namespace
