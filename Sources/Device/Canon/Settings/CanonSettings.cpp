/*
 * Joins the settings strip to a Canon camera that it refers to weakly, so that each operation
 * first locks the device and does nothing, or answers 0, once it is gone. Reports flow from the
 * camera through the forwarders to the strip's callbacks under a shared lock; codes flow back
 * through Get and Set. The lists are outside that lock and belong to the GUI thread.
 */
#include "Sources/Device/Canon/Settings/CanonSettings.h"

#include "Sources/Device/Canon/Controller/CanonDeviceProperties.h"
#include "Sources/Device/Canon/RecCanonDevice.h"

#include <mutex>
#include <utility>

namespace camerasettings {

// The callbacks capture a bare this and may run once registered, so registering comes last, after
// the members exist, and the destructor has to take them back.
CanonSettings::CanonSettings(std::weak_ptr<RecCanonDevice> device)
    : m_device(std::move(device))
    , m_tables(std::make_unique<CanonValueTables>())
{
    if (const std::shared_ptr<RecCanonDevice> locked = m_device.lock()) {
        // The tag lets the destructor tell whether a newer settings object
        // has taken the callbacks over since.
        locked->CanonProperties().SetOwnedCallbacks(
            this, [this](ColorDeviceProperty kind, long value) { ForwardValue(kind, value); },
            [this](ColorDeviceProperty kind, ColorDevicePropertyDesc desc) { ForwardDesc(kind, std::move(desc)); });
    }
}

CanonSettings::~CanonSettings()
{
    // Waits for a forwarder that is running; leaves the callbacks of a newer
    // settings object alone.
    if (const std::shared_ptr<RecCanonDevice> locked = m_device.lock())
        locked->CanonProperties().ReleaseOwnedCallbacks(this);
    // Waits for a forwarder still holding the shared lock. The lock object goes at the end of this
    // body, before the mutex itself is destroyed.
    std::unique_lock<std::shared_timed_mutex> exclusive(m_callbackLock);
    m_valueCallback = nullptr;
    m_descCallback = nullptr;
}

void CanonSettings::SetValueChangedCallback(ValueChangedCallback callback)
{
    // Blocks until running callbacks return. Don't call either setter from inside a callback: that
    // thread already holds the lock shared and would wait for itself.
    std::unique_lock<std::shared_timed_mutex> exclusive(m_callbackLock);
    m_valueCallback = std::move(callback);
}

void CanonSettings::SetDescChangedCallback(DescChangedCallback callback)
{
    std::unique_lock<std::shared_timed_mutex> exclusive(m_callbackLock);
    m_descCallback = std::move(callback);
    // The strip refills these from the camera's next descriptions; the
    // exposure list stays as it is.
    m_shutterList.clear();
    m_apertureList.clear();
    m_whiteBalanceList.clear();
    m_isoList.clear();
}

void CanonSettings::ForwardValue(ColorDeviceProperty kind, long value)
{
    if (kind == 0)
        return;
    // Shared, so a value report and a description report may reach the strip at the same time from
    // different threads.
    std::shared_lock<std::shared_timed_mutex> shared(m_callbackLock);
    if (m_valueCallback)
        m_valueCallback(kind, static_cast<int>(value));
}

void CanonSettings::ForwardDesc(ColorDeviceProperty kind, ColorDevicePropertyDesc&& desc)
{
    if (kind == 0)
        return;
    std::shared_lock<std::shared_timed_mutex> shared(m_callbackLock);
    if (m_descCallback)
        m_descCallback(kind, std::move(desc));
}

// Lists the table in ascending code order, so the mode list opens with -1, "Unknown". The device
// is locked only to learn whether it still exists.
void CanonSettings::FillWhole(PropertyValueList& list, const CanonValueTables::Table& table)
{
    const std::shared_ptr<RecCanonDevice> locked = m_device.lock();
    if (!locked)
        return;
    list.clear();
    for (const auto& row : table)
        list.emplace_back(QString::fromLatin1(row.second), QVariant(static_cast<int>(row.first)));
}

std::uint64_t CanonSettings::FillFromDesc(PropertyValueList& list, const CanonValueTables::Table& table,
                                          const ColorDevicePropertyDesc& desc)
{
    // Answers 0 both without a device and for an empty description, but only the second clears the
    // list. The camera's order and any duplicates are kept: ISO codes 0x48, 0x4B give "100",
    // "125".
    const std::shared_ptr<RecCanonDevice> locked = m_device.lock();
    if (!locked)
        return 0;
    list.clear();
    // Codes the table lacks read "Unknown" but keep their code, so choosing
    // one still sends it to the camera.
    for (int32_t code : desc.values)
        list.emplace_back(QString::fromLatin1(CanonValueTables::TextOf(table, code)), QVariant(static_cast<int>(code)));
    return desc.values.size();
}

// The profile table has no rows, so with a device present this leaves an empty list.
void CanonSettings::FillProfile() { FillWhole(m_profileList, m_tables->Profile()); }
void CanonSettings::FillMode() { FillWhole(m_modeList, m_tables->Mode()); }

std::uint64_t CanonSettings::FillShutter(const ColorDevicePropertyDesc& desc)
{
    return FillFromDesc(m_shutterList, m_tables->Shutter(), desc);
}

std::uint64_t CanonSettings::FillAperture(const ColorDevicePropertyDesc& desc)
{
    return FillFromDesc(m_apertureList, m_tables->Aperture(), desc);
}

std::uint64_t CanonSettings::FillWhiteBalance(const ColorDevicePropertyDesc& desc)
{
    return FillFromDesc(m_whiteBalanceList, m_tables->WhiteBalance(), desc);
}

std::uint64_t CanonSettings::FillExposure(const ColorDevicePropertyDesc& desc)
{
    return FillFromDesc(m_exposureList, m_tables->Exposure(), desc);
}

std::uint64_t CanonSettings::FillIso(const ColorDevicePropertyDesc& desc)
{
    return FillFromDesc(m_isoList, m_tables->Iso(), desc);
}

// 0 is also a real code, such as "Program" for the mode, so it does not prove that the device is
// gone.
int CanonSettings::Get(ColorDeviceProperty kind)
{
    const std::shared_ptr<RecCanonDevice> locked = m_device.lock();
    return locked ? locked->GetProperties()->GetValue(kind) : 0;
}

// The code is passed on without comparing it with the lists.
void CanonSettings::Set(ColorDeviceProperty kind, int code)
{
    if (const std::shared_ptr<RecCanonDevice> locked = m_device.lock())
        locked->GetProperties()->SetValue(kind, code);
}

} // namespace camerasettings
