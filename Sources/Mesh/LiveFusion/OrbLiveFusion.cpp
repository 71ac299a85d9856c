#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"

#include "Sources/Device/IRecDevice.h"

namespace {

// Depth fx, fy, cx, cy.
constexpr int kDepthIntrinsicCodes[4] = {42, 43, 44, 45};

} // namespace

OrbLiveFusion::OrbLiveFusion() = default;

OrbLiveFusion::~OrbLiveFusion()
{
    Unregister();
    // The workers call this object: they end before it goes.
    StopMeshThread();
    StopTexturingThread();
}

void OrbLiveFusion::SetDevice(std::weak_ptr<IRecDevice> device) { m_device = std::move(device); }

bool OrbLiveFusion::Initialize() { return Init(GetPreset()); }

bool OrbLiveFusion::Prepare()
{
    const std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return false;
    SetDeviceKinds({device->GetDeviceInfo()->Kind()});
    for (int i = 0; i < 4; ++i)
        device->GetIntrinsic(kDepthIntrinsicCodes[i], &m_depthIntrinsics[i]);
    return true;
}

void OrbLiveFusion::Start()
{
    Unregister();
    std::shared_ptr<IRecDevice> device = m_device.lock();
    if (!device)
        return;
    m_listenedDevice = device;
    m_colorFrame = device->GetColorFrame();
    m_depthFrame = device->GetDepthFrame();
    if (m_colorFrame)
        m_colorFrame->AddListener(this);
    if (m_depthFrame)
        m_depthFrame->AddListener(this);
    m_running = true;
}

void OrbLiveFusion::Stop()
{
    Unregister();
    NotifyListeners(ProcessingDone);
}

void OrbLiveFusion::Unregister()
{
    if (m_colorFrame)
        m_colorFrame->RemoveListener(this);
    if (m_depthFrame)
        m_depthFrame->RemoveListener(this);
    m_colorFrame = nullptr;
    m_depthFrame = nullptr;
    m_listenedDevice.reset();
    m_running = false;
}

void OrbLiveFusion::OnNewData(RecFrame* frame)
{
    // By the frame's own stream: the members belong to the starting thread.
    if (frame->Info().StreamType() == RecFrameInfo::DepthStream)
        ++m_depthFrames;
    else
        ++m_colorFrames;
}
