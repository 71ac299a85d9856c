/*
 * Joins a device's frames to a DeviceUpdater: a listener registers with its device on
 * construction, passes non-null frames on together with a weak device reference, and unregisters
 * on destruction. The owner is a raw pointer, so the updater must outlive its listeners.
 */
#include "render/deviceupdater/DeviceFrameListeners.h"

#include "Sources/Device/IRecDevice.h"
#include "render/deviceupdater/DeviceUpdater.h"

DeviceFrameListener::DeviceFrameListener(std::weak_ptr<IRecDevice> device, DeviceUpdater* owner, bool isDepth)
    : m_owner(owner)
    , m_device(std::move(device))
    , m_isDepth(isDepth)
{
    // Registration waits until the fields are set, because a device thread may deliver a frame as
    // soon as the listener is added.
    if (std::shared_ptr<IRecDevice> live = m_device.lock()) {
        if (RecFrame* frame = StreamFrame(*live))
            frame->AddListener(this);
    }
}

DeviceFrameListener::~DeviceFrameListener()
{
    // With the device already gone there is no frame left to unregister from.
    if (std::shared_ptr<IRecDevice> live = m_device.lock()) {
        if (RecFrame* frame = StreamFrame(*live))
            frame->RemoveListener(this);
    }
}

RecFrame* DeviceFrameListener::StreamFrame(IRecDevice& device) const
{
    return m_isDepth ? device.GetDepthFrame() : device.GetColorFrame();
}

void DeviceFrameListener::OnNewData(RecFrame* frame)
{
    if (m_owner && frame)
        m_owner->OnFrame(frame, m_isDepth, m_device);
}

DeviceComplexFrameListener::DeviceComplexFrameListener(std::weak_ptr<IRecDevice> device, DeviceUpdater* owner)
    : m_owner(owner)
    , m_device(std::move(device))
{
    if (std::shared_ptr<IRecDevice> live = m_device.lock())
        live->AddComplexFrameListener(this, true);
}

DeviceComplexFrameListener::~DeviceComplexFrameListener()
{
    if (std::shared_ptr<IRecDevice> live = m_device.lock())
        live->RemoveComplexFrameListener(this);
}

void DeviceComplexFrameListener::OnComplexFrame(const ComplexFrame* frame)
{
    if (m_owner && frame)
        m_owner->OnComplexFrame(frame, m_device);
}
