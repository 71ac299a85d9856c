/*
 * Offers the camera session as a device source and registers the maker for such managers. The
 * manager owns the session and devices get a plain pointer to it, so it must outlive them.
 */
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"

#include "Sources/Device/DeviceFactories.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/RealSense/Session/IntelCameraSession.h"

namespace devicecreator {

IntelManager::IntelManager()
{
    auto session = std::make_unique<IntelCameraSession>();
    // A session that fails to initialise is dropped, so Count is 0 or 1.
    if (session->Init())
        m_sessions.push_back(std::move(session));
}

IntelManager::~IntelManager() = default;

int IntelManager::Count()
{
    return int(m_sessions.size());
}

std::shared_ptr<IRecDevice> IntelManager::GetDevice(int index)
{
    IntelCameraSession* session = Session(index);
    if (!session)
        return {};
    return std::make_shared<RecIntelDevice>(session);
}

IntelCameraSession* IntelManager::Session(int index) const
{
    // The sign is checked before the cast, which would turn -1 into a huge index.
    return index >= 0 && size_t(index) < m_sessions.size() ? m_sessions[size_t(index)].get() : nullptr;
}

void JoinIntelCameras()
{
    SetManagerMaker(Vendor::Intel, [] { return std::make_unique<IntelManager>(); });
}

} // namespace devicecreator
