/*
 * Lists the local cameras of each vendor family and hands out their devices by identifier.
 * Enumerate in the base class does the work and calls the subclass's CreateFactory for the factory
 * to ask; the records it leaves feed the lists and lookups until the next Enumerate or Clear.
 * Devices have to be released before the factory that made them, and the order of steps here keeps
 * to that. DeviceCreatorSet picks the creators to run and joins their lists.
 */
#include "Sources/Device/DeviceCreators.h"

#include "Sources/Device/DeviceFactories.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

namespace devicecreator {

DeviceCreatorImpl::~DeviceCreatorImpl()
{
    // Drops only this list's shares: a device still held elsewhere lives on past the factory.
    m_records.clear();
    m_factory.reset();
}

int DeviceCreatorImpl::Enumerate()
{
    // The devices of an earlier enumeration go before the factory that made
    // them: closing a device reaches its factory's camera context.
    m_records.clear();
    CreateFactory();
    // The list is already empty at this point, so the 0 agrees with Count().
    if (!m_factory)
        return 0;
    const int count = m_factory->Count();
    // A negative count cast to size_t would ask for a huge reservation; the loop below simply does
    // not run for one.
    if (count > 0)
        m_records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // An index may yield no device, so the result can be below Count(): three indexes with the
        // second one null give two records.
        std::shared_ptr<IRecDevice> device = m_factory->GetDevice(i);
        if (!device)
            continue;
        const RecDeviceInfo* info = device->GetDeviceInfo();
        m_records.push_back({info->Identifier(), info->ModelName(), device});
    }
    return static_cast<int>(m_records.size());
}

void DeviceCreatorImpl::Clear()
{
    m_records.clear();
}

// Copies the names only, so a list kept by the caller holds no device open.
DeviceCandidateList DeviceCreatorImpl::ListDevices() const
{
    DeviceCandidateList list;
    list.reserve(m_records.size());
    for (const DeviceCreatorRecord& record : m_records)
        list.emplace_back(record.identifier, record.modelName);
    return list;
}

int DeviceCreatorImpl::Count() const
{
    return static_cast<int>(m_records.size());
}

std::shared_ptr<IRecDevice> DeviceCreatorImpl::FindDevice(const std::string& identifier) const
{
    for (const DeviceCreatorRecord& record : m_records) {
        if (record.identifier == identifier)
            return record.device;
    }
    return {};
}

// The caller has built the new factory before this runs, so both exist for a moment and m_factory
// does not point to a destroyed one.
void DeviceCreatorImpl::ReplaceFactory(std::unique_ptr<IDeviceFactory> factory)
{
    std::unique_ptr<IDeviceFactory> old = std::move(m_factory);
    m_factory = std::move(factory);
    old.reset();
}

// A new factory per enumeration means that a maker set through SetManagerMaker takes effect at the
// next Enumerate.
void IntelDeviceCreator::CreateFactory()
{
    ReplaceFactory(std::make_unique<RecIntelFactory>());
}

void WebDeviceCreator::CreateFactory()
{
    ReplaceFactory(std::make_unique<RecWebFactory>());
}

void CanonDeviceCreator::CreateFactory()
{
    // Read again at each enumeration. While it is off and no factory was made before, Enumerate
    // finds nothing.
    if (UserSettings::Instance()->GetBool(QStringLiteral("EnableCanonSdk"), false))
        ReplaceFactory(std::make_unique<RecCanonFactory>());
}

} // namespace devicecreator

// Cheap: the creators start without a factory, so no vendor manager is made before the first
// enumeration.
DeviceCreatorSet::DeviceCreatorSet()
    : m_intel(std::make_unique<devicecreator::IntelDeviceCreator>())
    , m_web(std::make_unique<devicecreator::WebDeviceCreator>())
    , m_canon(std::make_unique<devicecreator::CanonDeviceCreator>())
    , m_openni(std::make_unique<devicecreator::OpenniDeviceCreator>())
{
}

DeviceCreatorSet::~DeviceCreatorSet()
{
    m_openni.reset();
    m_canon.reset();
    m_web.reset();
    m_intel.reset();
}

// A creator that is not selected is left untouched: after a run with both flags, a depth-only run
// still leaves the earlier webcams in ListColorCandidates, though the total does not count them.
// ClearAll drops them.
int DeviceCreatorSet::EnumerateAll(bool colour, bool depth)
{
    int total = 0;
    if (depth) {
        total += m_intel->Enumerate();
        if (m_openniEnabled)
            total += m_openni->Enumerate();
    }
    if (colour && Settings::ExternalColorCamera().UseExternalCamera) {
        if (Settings::ExternalColorCamera().SearchWebCamera)
            total += m_web->Enumerate();
        total += m_canon->Enumerate();
    }
    return total;
}

// The factories stay; only the records and their shares of the devices go.
void DeviceCreatorSet::ClearAll()
{
    m_intel->Clear();
    m_web->Clear();
    m_canon->Clear();
    if (m_openniEnabled)
        m_openni->Clear();
}

std::shared_ptr<IRecDevice> DeviceCreatorSet::FindIntel(const std::string& identifier) const
{
    return m_intel->FindDevice(identifier);
}

std::shared_ptr<IRecDevice> DeviceCreatorSet::FindWeb(const std::string& identifier) const
{
    return m_web->FindDevice(identifier);
}

std::shared_ptr<IRecDevice> DeviceCreatorSet::FindCanon(const std::string& identifier) const
{
    return m_canon->FindDevice(identifier);
}

std::shared_ptr<IRecDevice> DeviceCreatorSet::FindOpenNI(const std::string& identifier) const
{
    return m_openniEnabled ? m_openni->FindDevice(identifier) : std::shared_ptr<IRecDevice>();
}

DeviceCandidateList DeviceCreatorSet::ListColorCandidates() const
{
    DeviceCandidateList list = m_web->ListDevices();
    const DeviceCandidateList canon = m_canon->ListDevices();
    list.insert(list.end(), canon.begin(), canon.end());
    return list;
}

DeviceCandidateList DeviceCreatorSet::ListDepthCandidates() const
{
    DeviceCandidateList list = m_intel->ListDevices();
    if (m_openniEnabled) {
        const DeviceCandidateList openni = m_openni->ListDevices();
        list.insert(list.end(), openni.begin(), openni.end());
    }
    return list;
}
