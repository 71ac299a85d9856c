// The registry's searches and the operations over all its devices.
#include "Sources/Device/RecDeviceManager.h"

#include "Sources/Device/CameraNotFound.h"
#include "Sources/Device/Canon/PreferredDeviceIds.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <algorithm>

// Clearing comes first because AddDevice refuses duplicates and fills only a free selection. The
// result speaks for the colour search alone; a depth search without a camera does not show in it.
bool RecDeviceManager::InitDevices(bool showMessage)
{
    ClearDevices();
    DepthSearch(showMessage);
    return FindColorDevice();
}

void RecDeviceManager::InitDepthDevice(bool showMessage)
{
    ClearDevices();
    DepthSearch(showMessage);
}

// No depth search follows the clearing, so any earlier depth device is gone from the list
// afterwards.
bool RecDeviceManager::ReselectDevices()
{
    ClearDevices();
    return FindColorDevice();
}

void RecDeviceManager::DepthSearch(bool showMessage)
{
    {
        // A server works with the devices of its stations.
        ConnectionLockGuard guard;
        const Connection* connection = guard.Get();
        if (connection && connection->IsServer())
            return;
    }
    // The registry enumerated its creators when it was made, which may have
    // been before the depth-fusion set-up made the Intel cameras usable:
    // look for depth cameras again each time.
    m_creators->EnumerateAll(false, true);
    // A choice made before the cameras were found names none of them: the
    // first camera found stands in, as the device chooser would preselect it.
    const DeviceCandidateList candidates = m_creators->ListDepthCandidates();
    // With "A" preferred and "B" and "C" found, "B" becomes the preferred identifier; with nothing
    // found the old choice is kept.
    const std::string preferred = PreferredDeviceIds::Instance().GetPreferredDepthId();
    const bool preferredFound = std::any_of(candidates.begin(), candidates.end(),
                                            [&](const DeviceCandidate& c) { return c.first == preferred; });
    if (!preferredFound && !candidates.empty())
        PreferredDeviceIds::Instance().SetPreferredDepthId(candidates.front().first);
    FindDepthDevice();
    // FindDepthDevice returns nothing, so its success is read from the selection, which the caller
    // has just cleared.
    if (HasDepthDeviceSelected())
        return;
    // The settings may name this process a server even when no server connection was seen above;
    // no message is shown then either.
    const GeneralParams& general = Settings::General();
    if (general.MultiCameraMode && general.Server)
        return;
    if (showMessage)
        devicemessages::PresentCameraNotFound();
}

// Intel cameras go first; the OpenNI creator is asked only if it is enabled and no Intel camera
// matched. If neither matches, AddDevice receives an empty pointer and simply returns false.
void RecDeviceManager::FindDepthDevice()
{
    const std::string preferred = PreferredDeviceIds::Instance().GetPreferredDepthId();
    std::shared_ptr<IRecDevice> device = m_creators->FindIntel(preferred);
    if (!device && m_creators->IsOpenniEnabled())
        device = m_creators->FindOpenNI(preferred);
    AddDevice(device);
}

// True means a camera was found, not that it was added: AddDevice's refusal of a duplicate is not
// passed on.
bool RecDeviceManager::FindColorDevice()
{
    const std::string preferred = PreferredDeviceIds::Instance().GetPreferredColorId();
    std::shared_ptr<IRecDevice> device = m_creators->FindCanon(preferred);
    if (!device)
        device = m_creators->FindWeb(preferred);
    if (!device)
        return false;
    AddDevice(device);
    return true;
}

DeviceCandidateList RecDeviceManager::GetColorCandidates() const
{
    return m_creators->ListColorCandidates();
}

DeviceCandidateList RecDeviceManager::GetDepthCandidates() const
{
    return m_creators->ListDepthCandidates();
}

void RecDeviceManager::OpenAllDevices()
{
    const int colorResolution = Settings::General().ColorResolution ? 1 : 0;
    for (const std::shared_ptr<IRecDevice>& device : Snapshot())
        device->Open(true, true, colorResolution);
}

void RecDeviceManager::CloseAllDevices()
{
    for (const std::shared_ptr<IRecDevice>& device : Snapshot())
        device->Close();
}

// A bit test, so classes combine: mask 5 (1 + 4) starts depth sensors and webcams, but not photo
// cameras, as 2 & 5 is 0.
void RecDeviceManager::StartDevices(int classMask)
{
    for (const std::shared_ptr<IRecDevice>& device : Snapshot()) {
        if (DeviceClassOfKind(device->GetDeviceInfo()->Kind()) & classMask)
            device->StartListen();
    }
}

// Without a server connection each device is ended directly. When serving, only the local devices
// are, and the remote ones follow through the single broadcast.
void RecDeviceManager::StopAllDevices()
{
    MultiDeviceConnection& holder = MultiDeviceConnection::Instance();
    // A caller on this thread already holding the connection lock has
    // marked it in use; a holder on another thread is waited for.
    const bool takeLock = !holder.IsHeldByThisThread();
    if (takeLock) {
        holder.Lock().Lock();
        holder.SetInUse(true);
    }
    Connection* connection = holder.GetConnection();
    const bool serving = connection && connection->IsServer();
    // Taken after the connection lock. Snapshot releases m_mutex before returning, so no device is
    // called with the registry locked.
    const std::vector<std::shared_ptr<IRecDevice>> devices = Snapshot();
    for (const std::shared_ptr<IRecDevice>& device : devices) {
        if (!serving || !IsNetworkDeviceKind(device->GetDeviceInfo()->Kind()))
            device->EndListen();
    }
    if (serving) {
        connection->EndListenAll();
        // The broadcast does not go through these device objects, so their own listening flags are
        // cleared here.
        for (const std::shared_ptr<IRecDevice>& device : devices) {
            const std::int32_t kind = device->GetDeviceInfo()->Kind();
            if (kind == RecDeviceInfo::DeviceType::NetSensor || kind == RecDeviceInfo::DeviceType::NetWeb
                || kind == RecDeviceInfo::DeviceType::NetCanon || kind == RecDeviceInfo::DeviceType::NetIntel)
                device->ClearListeningFlag();
        }
    }
    // Undone in reverse order, and only if taken here: the mark is cleared while the lock is still
    // held, and an outer holder keeps both.
    if (takeLock) {
        holder.SetInUse(false);
        holder.Lock().Unlock();
    }
}

// RemoveListener waits for a delivery in progress, so after this returns no SetData or
// NotifyPictureTaken on the visited frames is still calling the listener. Streams without a frame
// are skipped.
void RecDeviceManager::RemoveFrameListenerFromAllDevices(RecFrame::INewDataListener* listener)
{
    for (const std::shared_ptr<IRecDevice>& device : Snapshot()) {
        for (int type : {IRecDevice::InfraredStream, IRecDevice::ColorStream, IRecDevice::DepthStream}) {
            if (RecFrame* frame = device->GetFrame(type))
                frame->RemoveListener(listener);
        }
    }
}

// Closing must come first, because removal only drops the registry's references and closes
// nothing.
void RecDeviceManager::CloseAndRemoveNetworkDevices()
{
    for (const std::shared_ptr<IRecDevice>& device : Snapshot()) {
        if (IsNetworkDeviceKind(device->GetDeviceInfo()->Kind()))
            device->Close();
    }
    for (std::int32_t kind : {3, 4, 5, 8, 10})
        RemoveDevicesOfKind(kind);
}

void TearDownMultiDeviceConnection()
{
    MultiDeviceConnection::Instance().Teardown([] { RecDeviceManager::Instance().CloseAndRemoveNetworkDevices(); });
}
