/*
 * Puts a simulated depth camera and a stream-file recorder into one process and ties the recorder
 * to a network link. ParseView turns text into a pose; InstallCamera hands a pose to the
 * process-wide simulated hardware and writes the frame sizes into the settings tree. Both are
 * static and need no BoothStation object. The constructor places the link in the shared connection
 * holder and registers its listeners there, and the destructor undoes this in reverse order.
 */
#include "tests/Sources/Utils/Network/Server/Station/BoothStation.h"

#include "recorder/FileListener/RecFileListener.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

void Say(const char* line)
{
    std::fprintf(stdout, "%s\n", line);
    // On a pipe stdout is block-buffered, so without the flush a parent process waiting for the
    // line would see it late.
    std::fflush(stdout);
}

// What the server asked, one line each, for the test that drives the booth.
class RequestEcho : public INetworkListener
{
public:
    void OnStopLiveView() override { Say("liveview stop"); }
    void OnStartLiveView() override { Say("liveview start"); }
    void OnWriteFile() override { Say("write"); }
    void OnStopWriteFile() override { Say("stop write"); }
    void OnStopWriteFileMode() override { Say("stop write mode"); }
};

// Full opening angle, in degrees, of a pinhole lens centred on the image: 320 pixels at a focal
// length of 160 give 2 * atan(1) = 90 degrees.
double FieldOfView(double pixels, double focal)
{
    return 2.0 * std::atan(0.5 * pixels / focal) * 180.0 / M_PI;
}

} // namespace

bool BoothStation::ParseView(const QString& text, simscene::Pose& pose)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    bool ok[3] = {false, false, false};
    const double yaw = parts[0].toDouble(&ok[0]);
    const double distance = parts[1].toDouble(&ok[1]);
    const double tilt = parts[2].toDouble(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || distance <= 0)
        return false;
    pose = fusionscene::LookingAtCentre(yaw, distance, tilt);
    return true;
}

bool BoothStation::InstallCamera(const std::string& serial, const simscene::Pose& pose)
{
    // The lens of the fusion tests' frames at this width, without
    // distortion, for colour and depth alike.
    const simscene::Intrinsics lens = fusionscene::Lens(kFrameWidth);
    simrs::LensDesc plain;
    plain.hfovDeg = FieldOfView(kFrameWidth, lens.fx);
    plain.vfovDeg = FieldOfView(kFrameHeight, lens.fy);
    plain.model = simscene::Distortion::None;

    simrs::CameraDesc camera = simrs::DefaultCamera(simrs::kModelR200, QString::fromStdString(serial));
    camera.profiles = {{simrs::kStreamColor, kFrameWidth, kFrameHeight, 30.0f, simrs::PixelFormat::RGB32},
                       {simrs::kStreamDepth, kFrameWidth, kFrameHeight, 30.0f, simrs::PixelFormat::Depth16}};
    camera.depthLens = plain;
    camera.colorLens = plain;
    camera.colorFromDepth = simscene::Extrinsic();
    simrs::HardwareDescription desk = simrs::BuiltInHardware();
    desk.cameras = {camera};
    desk.scene = fusionscene::Scene();
    desk.path = simscene::CameraPath::Fixed(pose);
    desk.noiseSigmaMm = 0.0;
    // From here on the simulated camera is in place, even when the settings below refuse the sizes
    // and the result is false.
    simrs::SimulatedHardware::Instance().Install(desk);

    // The recorder asks the current model's sizes and re-reads the tree at
    // every opening: the sizes go into the tree.
    SettingsStore* store = SettingsStore::Instance();
    if (!store)
        return false;
    SettingsNode& section = store->FindNode(QStringLiteral("VexaIntelSettings"));
    if (section.IsNull())
        return false;
    section.GetOrCreateChild(QStringLiteral("CurrentModel")).SetString(QStringLiteral("R200"));
    SettingsNode& block = section.GetOrCreateChild(QStringLiteral("R200"));
    block.GetOrCreateChild(QStringLiteral("ColorWidth")).SetInt(kFrameWidth);
    block.GetOrCreateChild(QStringLiteral("ColorHeight")).SetInt(kFrameHeight);
    block.GetOrCreateChild(QStringLiteral("DepthWidth")).SetInt(kFrameWidth);
    block.GetOrCreateChild(QStringLiteral("DepthHeight")).SetInt(kFrameHeight);
    const IntelModelParams model = Settings::ReloadIntelModel();
    // Compares what was read back from the tree, so a write that did not take shows as false.
    return model.CurrentModel == QLatin1String("R200") && model.R200.ColorWidth == kFrameWidth &&
           model.R200.DepthHeight == kFrameHeight;
}

BoothStation::BoothStation(const std::shared_ptr<Connection>& link)
    : m_recorder(std::make_unique<RecFileListener>())
    , m_echo(std::make_shared<RequestEcho>())
{
    {
        // The lock covers just the change of holder and is released before the recorder attaches.
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(link);
    }
    link->AddNetworkListener(m_echo);
    m_recorder->AttachToConnection();
}

BoothStation::~BoothStation()
{
    // The recorder detaches and is destroyed while the holder still has the link. The holder is
    // emptied last, because guard.Get() must still find the connection to take m_echo off it.
    m_recorder->DetachFromConnection();
    m_recorder.reset();
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        connection->RemoveNetworkListener(m_echo);
    MultiDeviceConnection::Instance().SetConnection(nullptr);
}
