#include "Sources/Device/Canon/CanonManager.h"

#include "Sources/Device/Canon/ProcessEds.h"
#include "Sources/Utils/LogHub/LogHub.h"

CanonManager::CanonManager()
{
    m_sdkReady = canon::sdk::ProcessEds().InitializeSdk() == canon::sdk::code::kOk;
    LogHub::LogCString(m_sdkReady ? "Initialize Canon SDK was successful" : "Fail Initialize Canon SDK", false);
}

CanonManager::~CanonManager()
{
    if (m_sdkReady)
        canon::sdk::ProcessEds().TerminateSdk();
}

int CanonManager::Count()
{
    return 0;
}

std::shared_ptr<IRecDevice> CanonManager::GetDevice(int)
{
    return {};
}
