#pragma once

#include "Sources/Device/RealSense/Scene/CameraPath.h"
#include "Sources/Device/RealSense/Scene/LensModel.h"
#include "Sources/Device/RealSense/Scene/Scene.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// What the simulated depth cameras are: which cameras stand on the desk, what
// they can stream, their lenses, their option ranges and module versions, the
// faults they are scripted to show, and the scene they all look at.
namespace simrs {

constexpr int kModelF200 = 0x20000E;
constexpr int kModelR200 = 0x20000F;
constexpr int kModelSR300 = 0x200010;

// Stream bits as the capture device reports them.
enum StreamBits : int { kStreamColor = 1, kStreamDepth = 2, kStreamInfrared = 4 };

enum class PixelFormat { RGB32, Depth16, Y8 };

struct StreamProfileDesc
{
    int stream = kStreamColor; // one of StreamBits
    int width = 0;
    int height = 0;
    float fps = 30.0f;
    PixelFormat format = PixelFormat::RGB32;
};

struct PropertyRange
{
    int property = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 1.0f;
    float defaultValue = 0.0f;
};

// A lens at any image size: fields of view plus distortion.
struct LensDesc
{
    double hfovDeg = 60.0;
    double vfovDeg = 45.0;
    simscene::Distortion model = simscene::Distortion::None;
    std::array<double, 5> coeffs{{0.0, 0.0, 0.0, 0.0, 0.0}};

    simscene::Intrinsics At(int width, int height) const
    {
        return simscene::IntrinsicsFromFov(width, height, hfovDeg, vfovDeg, model, coeffs);
    }

    // The program reads a depth or infrared image by its fields of view
    // alone and takes pixel w/2 for the optical axis; a depth lens that kept
    // it half a pixel away would place every point 0.7 mm off at 0.75 m.
    simscene::Intrinsics DepthAt(int width, int height) const
    {
        simscene::Intrinsics in = At(width, height);
        in.ppx = 0.5 * width;
        in.ppy = 0.5 * height;
        return in;
    }
};

// The stereo matcher's ten-value depth-control record.
using DepthControlRecord = std::array<int32_t, 10>;
DepthControlRecord DefaultDepthControl(); // 5, 5, 192, 1, 512, 6, 24, 27, 7, 24

struct ScriptedFaults
{
    int sensorLostAfterFrame = -1;     // reading frame n > this reports a lost sensor
    std::vector<int> refusedProperties; // SetProperty/SetPropertyAuto answer an error
    bool refuseRecording = false;       // stream files cannot be recorded
    bool refuseDepthControl = false;    // the stereo matcher refuses new values
    int projectionStatus = 0;           // what the projection's point calls answer (0 or 105)
    bool failProbe = false;             // the depth-control library cannot probe it
    bool notReady = false;              // ... or finds it not ready
    // What the matcher reports after a refusal (its own values otherwise).
    bool hasReportedDepthControl = false;
    DepthControlRecord reportedDepthControl{};
};

struct CameraDesc
{
    int model = kModelR200;
    QString name;
    QString serial;
    std::vector<StreamProfileDesc> profiles;
    LensDesc depthLens;
    LensDesc colorLens;
    // A depth-camera point p is rotation * p + translation in the colour camera.
    simscene::Extrinsic colorFromDepth;
    std::vector<PropertyRange> ranges;
    int moduleMajor = 0;
    int moduleMinor = 0;
    ScriptedFaults faults;
    // A folder of recorded PNG frames served instead of the scene (empty:
    // the scene); a relative path counts from the description's folder.
    QString pngFolder;
};

// A face the face module reports instead of those it finds in the scene:
// its box in colour pixels and its three pose angles (degrees).
struct ScriptedFace
{
    int x = 0, y = 0, width = 0, height = 0;
    bool hasPose = true;
    std::array<float, 3> angles{{0.0f, 0.0f, 0.0f}};
};

struct HardwareDescription
{
    std::vector<CameraDesc> cameras;
    simscene::Scene scene;
    simscene::CameraPath path;
    double noiseSigmaMm = 0.0;
    uint64_t seed = 1;
    // The SDK runtime: its version, or none installed at all.
    int sdkMajor = 11;
    int sdkMinor = 0;
    bool sdkMissing = false;
    // Non-empty: the faces every frame shows, in this order.
    std::vector<ScriptedFace> faces;
};

// "F200", "R200", "SR300" or "Unknown".
QString ModelName(int modelCode);

// A camera of a model with that model's profiles, lenses, ranges and module
// version; no faults.
CameraDesc DefaultCamera(int modelCode, const QString& serial);

// One R200 before the built-in scene on the built-in path.
HardwareDescription BuiltInHardware();

// Reads a JSON description. Anything left out takes the defaults above (a
// camera's model fills its profiles, lenses and ranges). False with a reason
// for malformed JSON, wrong types, values out of range and oversized lists;
// `out` is then untouched.
bool ParseHardwareDescription(const QByteArray& json, HardwareDescription& out, QString& error);
// The same with relative "pngFolder" paths resolved against `baseFolder`.
bool ParseHardwareDescription(const QByteArray& json, const QString& baseFolder, HardwareDescription& out,
                              QString& error);

} // namespace simrs
