#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/RealSense/Scene/CameraPath.h"
#include "Sources/Device/RealSense/Scene/Scene.h"
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "recorder/Engine/RecRecorder.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

class WorkingFolder
{
public:
    WorkingFolder()
    {
        char old[4096];
        if (getcwd(old, sizeof old))
            m_old = old;
        EXPECT_EQ(chdir(m_dir.Path().c_str()), 0);
    }
    ~WorkingFolder()
    {
        if (!m_old.empty()) {
            EXPECT_EQ(chdir(m_old.c_str()), 0);
        }
    }

private:
    velmoratest::TempDir m_dir;
    std::string m_old;
};

int NonZeroSamples(const RecFrameData& depth)
{
    int n = 0;
    for (std::size_t i = 0; i + 1 < depth.bytes.size(); i += 2)
        n += (depth.bytes[i] | depth.bytes[i + 1]) != 0;
    return n;
}

TEST(RecordIntelCamera, StandInR200RecordsReplaysSavesAndLoads)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "R200"; });
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelR200, "R1"));
    // A still camera before a still scene, so any frame can be checked
    // against the scene.
    hw.path = simscene::CameraPath::Fixed(hw.path.PoseAt(0.0));
    for (simscene::Primitive& primitive : hw.scene.primitives)
        primitive.spin = 0.0;
    const simscene::Pose pose = hw.path.PoseAt(0.0);
    const simscene::Intrinsics lens = hw.cameras.front().depthLens.DepthAt(628, 468);
    const simscene::Scene scene = hw.scene;
    simrs::SimulatedHardware::Instance().Install(hw);
    WorkingFolder folder;

    devicecreator::IntelManager manager;
    ASSERT_EQ(manager.Count(), 1);
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    ASSERT_TRUE(device);
    ASSERT_TRUE(dynamic_cast<RecIntelDevice*>(device.get()));
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(device));

    RecRecorder recorder;
    RecRecorder::CaptureVideoSettings settings;
    settings.devices = {device.get()};
    settings.framesPerDevice = 30;
    recorder.RecordVideo(settings, 0, false);
    ASSERT_EQ(recorder.Video().GetDeviceFramesCount(*device), 30);

    const QStringList shots = QDir(QStringLiteral("VideoShots")).entryList({QStringLiteral("*.3dvideo")});
    ASSERT_EQ(shots.size(), 1);
    const QByteArray path = (QStringLiteral("VideoShots/") + shots.first()).toUtf8();

    RecRecorder replay;
    RecVideo& video = replay.Video();
    ASSERT_TRUE(replay.VideoFile().OpenVideoShot(nullptr, path.constData()));
    ASSERT_EQ(video.GetTimelineCount(), 1);
    ASSERT_TRUE(replay.VideoFile().ReadDeviceFrame("R1", 29));
    const RecTimeline& timeline = video.GetTimeline(0);
    ASSERT_GE(timeline.FrameSetCount(), 1);
    const RecFrameSet* last = timeline.GetFrameSet(timeline.FrameSetCount() - 1);
    EXPECT_EQ(GetResolutionX(last->depth.info), 628);
    EXPECT_EQ(GetResolutionY(last->depth.info), 468);
    EXPECT_GT(NonZeroSamples(last->depth), 628 * 468 / 2);
    // Every measured sample unprojects onto the scene.
    int checked = 0, off = 0;
    double worst = 0.0;
    for (int v = 10; v < 468; v += 23) {
        for (int u = 10; u < 628; u += 29) {
            const std::size_t at = (static_cast<std::size_t>(v) * 628 + static_cast<std::size_t>(u)) * 2;
            const int z = last->depth.bytes[at] | (last->depth.bytes[at + 1] << 8);
            if (z == 0)
                continue;
            const Eigen::Vector3d ray((u - lens.ppx) / lens.fx, (v - lens.ppy) / lens.fy, 1.0);
            const Eigen::Vector3d measured = pose.ToWorld(ray * (z / 1000.0));
            simscene::Hit hit;
            if (!scene.Cast(pose.position, (pose.rotation * ray).normalized(), 0.0, hit))
                continue;
            const double error = (hit.point - measured).norm();
            worst = std::max(worst, error);
            ++checked;
            off += error > 0.001;
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_EQ(off, 0) << "worst " << worst * 1000.0 << " mm";
    EXPECT_FALSE(replay.VideoFile().ReadDeviceFrame("R1", 30));
    replay.VideoFile().EndVideoShotReading();

    // All frames into memory, saved as shots and loaded back.
    RecRecorder whole;
    ASSERT_TRUE(whole.VideoFile().OpenVideoShot(nullptr, path.constData()));
    // Reading a frame replaces the one in memory: collect them one by one.
    std::vector<RecFrameSet> frames(30);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(whole.VideoFile().ReadFrame(i)) << i;
        const RecTimeline& read = whole.Video().GetTimeline(0);
        ASSERT_GE(read.FrameSetCount(), 1);
        read.GetFrameSet(read.FrameSetCount() - 1)->CopyTo(frames[static_cast<std::size_t>(i)]);
    }
    whole.VideoFile().EndVideoShotReading();
    RecTimeline& timeline0 = whole.Video().GetTimeline(0);
    timeline0.ClearFrameSets();
    timeline0.mTimes.clear();
    for (int i = 0; i < 30; ++i)
        timeline0.AddCopy(frames[static_cast<std::size_t>(i)], i * 33);
    timeline0.mFramesCount = 30;
    ASSERT_EQ(whole.Video().GetTimeline(0).FrameSetCount(), 30);
    ASSERT_TRUE(whole.SaveShots(nullptr));
    const QStringList saved = QDir(QStringLiteral("Shots")).entryList({QStringLiteral("*.rbv")});
    ASSERT_EQ(saved.size(), 1);
    RecRecorder loaded;
    ASSERT_TRUE(loaded.LoadVideo((QStringLiteral("Shots/") + saved.first()).toUtf8().constData(), nullptr));
    ASSERT_EQ(loaded.Video().GetTimeline(0).FrameSetCount(), 30);
    for (int i = 0; i < 30; ++i) {
        const RecFrameSet* a = whole.Video().GetFrameSet(0, i);
        const RecFrameSet* b = loaded.Video().GetFrameSet(0, i);
        EXPECT_EQ(a->depth.bytes, b->depth.bytes) << i;
        EXPECT_EQ(a->color.bytes, b->color.bytes) << i;
    }
    ASSERT_EQ(loaded.Devices().size(), 1u);
    EXPECT_TRUE(loaded.Video().MakeComposition(false));
    loaded.Video().ExportCompositionToPng("composition");
    EXPECT_FALSE(QDir().entryList({QStringLiteral("composition*.png")}).isEmpty());

    RecDeviceManager::DestroyInstance();
}

TEST(RecordIntelCamera, SelfieMasksDepthBySegmentation)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) { p.CurrentModel = "SR300"; });
    simrs::HardwareDescription hw = simrs::BuiltInHardware();
    hw.cameras.clear();
    hw.cameras.push_back(simrs::DefaultCamera(simrs::kModelSR300, "S1"));
    hw.path = simscene::CameraPath::Fixed(hw.path.PoseAt(0.0));
    for (simscene::Primitive& primitive : hw.scene.primitives)
        primitive.spin = 0.0;
    simrs::SimulatedHardware::Instance().Install(hw);
    WorkingFolder folder;

    devicecreator::IntelManager manager;
    ASSERT_EQ(manager.Count(), 1);
    std::shared_ptr<IRecDevice> device = manager.GetDevice(0);
    ASSERT_TRUE(device);
    auto* intel = dynamic_cast<RecIntelDevice*>(device.get());
    ASSERT_TRUE(intel);
    ASSERT_TRUE(device->Open(true, true, 0));
    device->EnableModes(2);
    ASSERT_TRUE(device->IsModeEnabled(2));
    // The selfie masks depth by the latest segmented picture; the first ones
    // may come before the module has seen the sphere, and on a busy machine
    // the next may be late: wait until the picture shows the sphere.
    std::vector<std::uint8_t> segmentation;
    const auto showsForeground = [&] {
        return std::any_of(segmentation.begin(), segmentation.end(), [](std::uint8_t b) { return b != 0; });
    };
    for (int i = 0; i < 3000 && !showsForeground(); ++i) {
        intel->GetSegmentedColorFrame()->CopyData(segmentation);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(showsForeground()) << "the segmentation never showed the sphere";
    ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(device));
    device->StartListen();

    RecRecorder recorder;
    ASSERT_TRUE(recorder.MakeSelfie(RecRecorder::ShotSettings(), nullptr));
    ASSERT_EQ(recorder.Video().GetDeviceFramesCount(*device), 1);
    const RecFrameData& depth = recorder.Video().GetFrameSet(0, 0)->depth;
    int wall = 0, near = 0;
    for (std::size_t i = 0; i + 1 < depth.bytes.size(); i += 2) {
        const int z = depth.bytes[i] | (depth.bytes[i + 1] << 8);
        wall += z > 1300;
        near += z > 0 && z < 1100;
    }
    // The wall is background; only a seam along the sphere's outline, where
    // the colour camera's view differs from the depth camera's, may remain.
    const int samples = static_cast<int>(depth.bytes.size() / 2);
    EXPECT_LT(wall, samples / 200) << "the wall is background (" << wall << " of " << samples << ")";
    EXPECT_LT(wall, near / 10);
    EXPECT_GT(near, 100) << "the sphere is kept";
    device->EndListen();
    device->DisableModes(2);
    RecDeviceManager::DestroyInstance();
}

} // namespace
