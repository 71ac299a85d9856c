#include "Sources/Device/Canon/CanonManager.h"

#include "Sources/Utils/LogHub/LogHub.h"

CanonManager::CanonManager()
{
    LogHub::LogCString(m_sdkReady ? "Initialize Canon SDK was successful" : "Fail Initialize Canon SDK", false);
}

int CanonManager::Count()
{
    return 0;
}

std::shared_ptr<IRecDevice> CanonManager::GetDevice(int)
{
    return {};
}
