#include "Sources/Device/NetDevice/RecNetDepthDevice.h"

bool RecNetDepthDevice::StartStream(int streamType)
{
    m_streams.Start(streamType, m_serial);
    return true;
}

bool RecNetDepthDevice::StopStream(int streamType)
{
    m_streams.Stop(streamType, m_serial);
    return true;
}

void RecNetDepthDevice::SetEmitterEnabled(bool enabled)
{
    netdevice::ChangeEmitterEnabled(m_emitterEnabled, enabled, m_serial);
}

void RecNetDepthDevice::SetEmitterAllowed(bool allowed)
{
    netdevice::ChangeEmitterAllowed(m_emitterAllowed, allowed, m_serial);
}
