/*
 * Keeps the process's one registry: a device list, two weak selections, the depth maps and the
 * kind flags, all behind one mutex. Devices enter through AddDevice, which refuses duplicates,
 * fills a free selection and then loads maps for depth kinds; they leave through ClearDevices or
 * RemoveWhere, which also empty the selections concerned. Look-ups lock, scan the list in order
 * and return the first match. The mutex is not recursive, so code holding it must not call another
 * method that locks, and slow or re-entrant work (closing, loading, ending a device) is done after
 * it is released.
 */
#include "Sources/Device/RecDeviceManager.h"

#include "Sources/Calibration/DepthMaps/DdmFile.h"
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"
#include "Sources/Device/Canon/PreferredDeviceIds.h"
#include "Sources/Device/IRecDevice.h"

namespace {

// Guards the pointer below, not the registry's use: a reference from Instance() must no longer be
// used once DestroyInstance has run.
std::mutex g_instanceMutex;
// Not destroyed by the exit of the process: the registry's destruction
// reaches other process-wide objects, which may be gone by then. The
// program destroys it at shut-down.
RecDeviceManager* g_instance = nullptr;

// Dereferences the info without a test, so a registered device must have one.
std::int32_t KindOf(const IRecDevice& device)
{
    return device.GetDeviceInfo()->Kind();
}

} // namespace

RecDeviceManager& RecDeviceManager::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance)
        g_instance = new RecDeviceManager(true, true);
    return *g_instance;
}

void RecDeviceManager::DestroyInstance()
{
    // The pointer is detached under the lock but destroyed after it. The destructor closes
    // devices, and an Instance() call made from there would otherwise wait on a mutex its own
    // thread holds. With no registry, both resets do nothing.
    std::unique_ptr<RecDeviceManager> registry;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        registry.reset(g_instance);
        g_instance = nullptr;
    }
    registry.reset();
}

RecDeviceManager::RecDeviceManager(bool enumerateColour, bool enumerateDepth)
    : m_store(std::make_unique<DepthDistortionStore>())
    , m_creators(std::make_unique<DeviceCreatorSet>())
{
    m_creators->EnumerateAll(enumerateColour, enumerateDepth);
}

// Order matters: devices are closed while the list, the creators and the store still exist, then
// the list's references go, and only then the creators' records, which may hold the last ones.
// Close runs on a snapshot with no lock held, so a device may call back into the registry.
RecDeviceManager::~RecDeviceManager()
{
    for (const std::shared_ptr<IRecDevice>& device : Snapshot())
        device->Close();
    ClearDevices();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_depthMaps.clear();
        m_kindFlags.clear();
    }
    PreferredDeviceIds::Instance().Clear();
    m_creators->ClearAll();
    m_creators.reset();
    m_store->Clear();
    m_store.reset();
}

// The copied pointers keep each device alive for the caller's loop; devices added afterwards are
// not in the copy.
std::vector<std::shared_ptr<IRecDevice>> RecDeviceManager::Snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices;
}

// Takes ownership. If the registration is refused, the temporary shared pointer is the sole owner
// and deletes the device on return, so the caller must not use the raw pointer after a false
// result, nor pass one that another shared pointer owns.
bool RecDeviceManager::AddDevice(IRecDevice* device)
{
    return AddDevice(std::shared_ptr<IRecDevice>(device));
}

bool RecDeviceManager::AddDevice(const std::shared_ptr<IRecDevice>& device)
{
    if (!device)
        return false;
    // A copy, as it is still needed after the lock is released.
    const RecDeviceInfo info = *device->GetDeviceInfo();
    const std::int32_t kind = info.Kind();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The duplicate test and the insertion share one lock, so two threads adding the same
        // device cannot both succeed.
        for (const std::shared_ptr<IRecDevice>& registered : m_devices) {
            if (IsSameDevice(*registered->GetDeviceInfo(), info))
                return false;
        }
        m_devices.push_back(device);
        // Network kinds are registered but never selected. An expired selection counts as free:
        // the first local depth device is selected, a second one leaves that choice alone, and
        // once the first is gone the next one added takes its place.
        if (!IsNetworkDeviceKind(kind)) {
            std::weak_ptr<IRecDevice>& selection = IsDepthDeviceKind(kind) ? m_depthDevice : m_colorDevice;
            if (selection.expired())
                selection = device;
        }
    }
    // Must stay outside the lock, because LoadDepthDistortionMap takes m_mutex itself.
    if (IsDepthDeviceKind(kind)) {
        LoadDepthDistortionMap(info);
        m_store->LoadDdm(info, "DDM");
    }
    return true;
}

// Depth maps, kind flags and creators are kept, so a depth device registered again finds its map
// already held.
void RecDeviceManager::ClearDevices()
{
    std::vector<std::shared_ptr<IRecDevice>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_devices);
        m_depthDevice.reset();
        m_colorDevice.reset();
    }
    // Released outside the lock: a last reference may end a device.
}

// Splits the list into kept and dropped devices, preserving the order of those kept. The predicate
// runs under m_mutex and so must not call a locking method of the registry. A selection that loses
// its device stays empty until AddDevice fills it; no other registered device moves up.
template <typename Predicate>
void RecDeviceManager::RemoveWhere(Predicate predicate)
{
    // Declared before the locked block so that the dropped references are released after the
    // mutex.
    std::vector<std::shared_ptr<IRecDevice>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::shared_ptr<IRecDevice>> kept;
        kept.reserve(m_devices.size());
        const std::shared_ptr<IRecDevice> depth = m_depthDevice.lock();
        const std::shared_ptr<IRecDevice> colour = m_colorDevice.lock();
        for (std::shared_ptr<IRecDevice>& device : m_devices) {
            if (!predicate(*device)) {
                kept.push_back(std::move(device));
                continue;
            }
            if (device == depth)
                m_depthDevice.reset();
            if (device == colour)
                m_colorDevice.reset();
            dropped.push_back(std::move(device));
        }
        // The old vector now holds only moved-from, empty pointers, so destroying it under the
        // lock ends no device.
        m_devices.swap(kept);
    }
}

void RecDeviceManager::RemoveDevicesOfKind(std::int32_t kind)
{
    RemoveWhere([kind](const IRecDevice& device) { return KindOf(device) == kind; });
}

void RecDeviceManager::RemoveDevicesByIdentifier(const std::string& identifier)
{
    RemoveWhere([&identifier](const IRecDevice& device) { return device.GetDeviceInfo()->Identifier() == identifier; });
}

// Matches by identifier, not by pointer; an expired pointer removes nothing. The local reference
// keeps the device alive during the removal.
void RecDeviceManager::RemoveDevice(const std::weak_ptr<IRecDevice>& device)
{
    const std::shared_ptr<IRecDevice> alive = device.lock();
    if (alive)
        RemoveDevicesByIdentifier(alive->GetDeviceInfo()->Identifier());
}

// Changes only the indices that GetDevice and IndexOfDevice use; the selections refer to devices,
// not positions. With two devices, (0, 1) swaps, while (0, 2) and (1, 1) return false.
bool RecDeviceManager::SwapDevices(int a, int b)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int count = static_cast<int>(m_devices.size());
    if (a == b || a < 0 || b < 0 || a >= count || b >= count)
        return false;
    std::swap(m_devices[static_cast<std::size_t>(a)], m_devices[static_cast<std::size_t>(b)]);
    return true;
}

void RecDeviceManager::LoadDepthDistortionMap(const RecDeviceInfo& info)
{
    if (FindDepthMap(info.Identifier()))
        return;
    std::string path;
    if (!ddm::WorkingFolderFileName(info.Identifier(), path))
        return;
    auto map = std::make_unique<RecDepthMap>(info);
    if (!map->Load(path))
        return;
    // The file was read without the lock, so another thread may have stored the same map since the
    // first check; the second check keeps one map per identifier.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::unique_ptr<RecDepthMap>& held : m_depthMaps) {
        if (held->Identifier() == info.Identifier())
            return;
    }
    m_depthMaps.push_back(std::move(map));
}

// The pointer stays valid after the unlock: the vector may move its unique pointers when it grows,
// but not the maps, which are dropped only by the registry's destructor.
const RecDepthMap* RecDeviceManager::FindDepthMap(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::unique_ptr<RecDepthMap>& map : m_depthMaps) {
        if (map->Identifier() == identifier)
            return map.get();
    }
    return nullptr;
}

int RecDeviceManager::GetDeviceCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_devices.size());
}

// The shared reference ends with this call, so the result keeps nothing alive. Use GetDeviceShared
// where the device may be removed meanwhile.
IRecDevice* RecDeviceManager::GetDevice(int index) const
{
    return GetDeviceShared(index).get();
}

std::shared_ptr<IRecDevice> RecDeviceManager::GetDeviceShared(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_devices.size()))
        return {};
    return m_devices[static_cast<std::size_t>(index)];
}

int RecDeviceManager::IndexOfDevice(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i]->GetDeviceInfo()->Identifier() == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

IRecDevice* RecDeviceManager::FindDeviceBySerial(const std::string& identifier) const
{
    return FindDeviceSharedBySerial(identifier).get();
}

std::shared_ptr<IRecDevice> RecDeviceManager::FindDeviceSharedBySerial(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::shared_ptr<IRecDevice>& device : m_devices) {
        if (device->GetDeviceInfo()->Identifier() == identifier)
            return device;
    }
    return {};
}

// Only the identifier of the info is compared, unlike AddDevice, which asks IsSameDevice.
IRecDevice* RecDeviceManager::FindDeviceByInfo(const RecDeviceInfo& info) const
{
    return FindDeviceSharedBySerial(info.Identifier()).get();
}

std::shared_ptr<IRecDevice> RecDeviceManager::FindDeviceSharedByInfo(const RecDeviceInfo& info) const
{
    return FindDeviceSharedBySerial(info.Identifier());
}

std::weak_ptr<IRecDevice> RecDeviceManager::GetDepthDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_depthDevice;
}

std::weak_ptr<IRecDevice> RecDeviceManager::GetColorDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_colorDevice;
}

bool RecDeviceManager::HasDepthDeviceSelected() const
{
    return !GetDepthDevice().expired();
}

bool RecDeviceManager::HasColorDevice() const
{
    return !GetColorDevice().expired();
}

// The weak pointer is promoted once, so the device cannot end between the test and the reading of
// its kind; 0 means no selection.
std::int32_t RecDeviceManager::GetDepthDeviceKind() const
{
    const std::shared_ptr<IRecDevice> device = GetDepthDevice().lock();
    return device ? KindOf(*device) : 0;
}

std::int32_t RecDeviceManager::GetColorDeviceKind() const
{
    const std::shared_ptr<IRecDevice> device = GetColorDevice().lock();
    return device ? KindOf(*device) : 0;
}

// Looks through the whole list, whereas HasDepthDeviceSelected looks only at the selection.
bool RecDeviceManager::HasDepthDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::shared_ptr<IRecDevice>& device : m_devices) {
        if (IsLiveDepthDeviceKind(KindOf(*device)))
            return true;
    }
    return false;
}

bool RecDeviceManager::HasDeviceOfKind(std::int32_t kind) const
{
    return CountDevicesOfKind(kind) > 0;
}

int RecDeviceManager::CountDevicesOfKind(std::int32_t kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const std::shared_ptr<IRecDevice>& device : m_devices) {
        if (KindOf(*device) == kind)
            ++count;
    }
    return count;
}

// Uses find rather than the index operator, so that asking about a kind never adds an entry.
bool RecDeviceManager::IsKindEnabled(std::int32_t kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_kindFlags.find(DeviceKindName(kind));
    return found != m_kindFlags.end() && found->second;
}

void RecDeviceManager::SetKindEnabled(std::int32_t kind, bool enabled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_kindFlags[DeviceKindName(kind)] = enabled;
}
