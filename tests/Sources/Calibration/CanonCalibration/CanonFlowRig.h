#pragma once

// The devices of a whole calibration run on the synthetic rig: the Canon
// device over the simulated camera SDK, whose pictures are the rig's JPEGs
// in a folder, and a stand-in of the rig's R200 that streams the combined
// frames of the rig's views (taken from the simulated R200) while a
// listener is registered, answering calibration and mapping questions from
// the last opened simulated R200.

#include "tests/Sources/Calibration/CanonCalibration/CanonShotRig.h"
#include "tests/Sources/Device/FakeDevice.h"

#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/CoordinateMapping/Mapper/IIntelMappingSource.h"

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RecCanonDevice;
namespace canontest {
struct CameraRig;
}

namespace canonflow {

// A depth sensor of the given kind that streams `shots[view]` to its
// complex-frame listeners on a thread of its own.
class RigSensor : public velmoratest::FakeDevice, public IIntelMappingSource
{
public:
    RigSensor(const std::string& serial, int32_t kind);
    ~RigSensor() override;

    std::vector<canonrig::SensorShot> shots;
    std::atomic<size_t> view{0};
    // False: listeners are registered but no frame comes.
    std::atomic<bool> streams{true};
    // Calibration and mapping come from here (the last opened R200).
    IRecDevice* calibrationSource = nullptr;

    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override;
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override;
    void GetIntrinsic(int code, float* out) override;

    const float* LockInverseUVMap() override;
    void UnlockInverseUVMap() override;
    bool HasNewUVMap() override;
    void SetColorPointMappingTarget(IColorPointMappingTarget* target) override;
    void RequestColorPointMapping(float x, float y) override;
    bool QueryStreamCalibration(int streamType, IntelStreamCalibration& out) override;
    void GetColorToDepthTransform(float translation[3], float rotation[9]) override;
    float GetDistortionCoefficient(int index) override;
    void GetFrameSizes(int& colorWidth, int& colorHeight, int& depthWidth, int& depthHeight) override;
    int ProjectCameraToColor(int count, const float* points, float* pixels) override;
    int ProjectColorToCamera(int count, const float* triples, float* points) override;
    int MapDepthToColor(int count, const float* depthTriples, float* pixels) override;

private:
    IIntelMappingSource* Mapping() const;
    void Stop();
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

// The simulated Canon camera with a session open, shooting the files of
// `folder` in name order; no files: every shot fails on the camera.
struct RigCanon
{
    explicit RigCanon(const QString& folder);
    ~RigCanon();
    std::unique_ptr<canontest::CameraRig> camera;
    std::shared_ptr<RecCanonDevice> device;
};

// Writes the pictures into the folder as 00.jpg, 01.jpg, ...
bool WritePictures(const QString& folder, const std::vector<std::vector<uint8_t>>& jpegs);

// The ChArUco board with marker `id` painted white: 16 markers show.
calibrig::BoardTexture BoardWithoutMarker(int id);

// The events of a run as text ("Countdown 9", "Shot 0", "ShotsDone",
// "Done 0"), with a hook called on every event.
class EventLog : public CanonCalibration::ICanonCalibrationListener
{
public:
    std::vector<std::string> events;
    double intrinsicsError = -1.0, extrinsicsError = -1.0;
    std::function<void(const std::string&)> hook;

    void OnIntrinsicsCountdown(int32_t s) override { Add("IntrinsicsCountdown " + std::to_string(s)); }
    void OnIntrinsicsShot(int32_t s) override { Add("IntrinsicsShot " + std::to_string(s)); }
    void OnIntrinsicsShotsDone() override { Add("IntrinsicsShotsDone"); }
    void OnIntrinsicsDone(int32_t s, double) override { Add("IntrinsicsDone " + std::to_string(s)); }
    void OnExtrinsicsCountdown(int32_t s) override { Add("ExtrinsicsCountdown " + std::to_string(s)); }
    void OnExtrinsicsShot(int32_t s) override { Add("ExtrinsicsShot " + std::to_string(s)); }
    void OnExtrinsicsShotsDone() override { Add("ExtrinsicsShotsDone"); }
    void OnExtrinsicsDone(int32_t s, double) override { Add("ExtrinsicsDone " + std::to_string(s)); }
    void OnCountdown(int32_t s) override { Add("Countdown " + std::to_string(s)); }
    void OnShot(int32_t s) override { Add("Shot " + std::to_string(s)); }
    void OnShotsDone() override { Add("ShotsDone"); }
    void OnDone(int32_t s, double i, double e) override
    {
        intrinsicsError = i;
        extrinsicsError = e;
        Add("Done " + std::to_string(s));
    }
    bool Has(const std::string& event) const;

private:
    void Add(const std::string& event)
    {
        events.push_back(event);
        if (hook)
            hook(event);
    }
};

} // namespace canonflow
