/*
 * Makes the vendor managers behind the device factories, taking a registered maker where there is
 * one and the built-in manager otherwise.
 */
#include "Sources/Device/DeviceFactories.h"

#include "Sources/Device/Canon/CanonManager.h"
#include "Sources/Device/VendorManagers.h"
#include "Sources/Device/Webcam/WebManager.h"

#include <mutex>

namespace devicecreator {

namespace {

std::mutex g_makersMutex;
// One slot per Vendor, indexed by its value: a new enumerator needs a larger array. Guarded by
// g_makersMutex.
ManagerMaker g_makers[3];

template <typename BuiltIn>
std::unique_ptr<IDeviceManager> MakeManager(Vendor vendor)
{
    // The maker is copied under the lock and called after it, so a slow maker, or one that calls
    // SetManagerMaker, cannot block on the mutex.
    ManagerMaker maker;
    {
        std::lock_guard<std::mutex> lock(g_makersMutex);
        maker = g_makers[static_cast<int>(vendor)];
    }
    if (maker)
        return maker();
    return std::make_unique<BuiltIn>();
}

} // namespace

void SetManagerMaker(Vendor vendor, ManagerMaker maker)
{
    std::lock_guard<std::mutex> lock(g_makersMutex);
    g_makers[static_cast<int>(vendor)] = std::move(maker);
}

RecIntelFactory::RecIntelFactory()
{
    SetManager(MakeManager<NoIntelCamerasManager>(Vendor::Intel));
}

RecWebFactory::RecWebFactory()
{
    SetManager(MakeManager<WebManager>(Vendor::Web));
}

RecCanonFactory::RecCanonFactory()
{
    SetManager(MakeManager<CanonManager>(Vendor::Canon));
}

} // namespace devicecreator
