/*
 * Holds one desk of simulated cameras for the whole process and answers property, depth-control
 * and call-log requests against it. Installing a desk swaps in an immutable description together
 * with fresh per-camera state, both under one mutex, so a camera index addresses the same camera
 * in each. Setters change only the live state, while queries read that state and, for property
 * values, fall back on the description. The log is separate: setters do not write to it, and it
 * grows only through Record.
 */
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace simrs {

namespace {
// Descriptions are small; refuse anything that is plainly not one.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024 * 1024;
} // namespace

const char* const SimulatedHardware::kHardwareFileSetting = "VexaIntelSettings/SimulatedHardwareFile";

SimulatedHardware& SimulatedHardware::Instance()
{
    // The static initialiser runs once even when several threads arrive together, so a later
    // change of the setting has no effect here. The object is never deleted and therefore stays
    // usable while other statics are being destroyed.
    static SimulatedHardware* instance = [] {
        auto* hw = new SimulatedHardware();
        QString path;
        if (SettingsStore* store = SettingsStore::Instance()) {
            const SettingsNode& node = store->FindNode(QString::fromLatin1(kHardwareFileSetting));
            if (!node.IsNull() && node.HasValue())
                path = node.GetString();
        }
        QString error;
        // The constructor has already installed the built-in desk, so a failed load needs no
        // further fallback.
        if (!path.isEmpty() && !hw->InstallFile(path, error))
            LogHub::Log(QStringLiteral("Simulated depth cameras: %1; using the built-in camera").arg(error), false);
        return hw;
    }();
    return *instance;
}

SimulatedHardware::SimulatedHardware()
{
    Install(BuiltInHardware());
}

// The copy is made before the lock is taken, which keeps the locked part short. Holders of the
// previous description keep a valid object through their shared pointer, but indexes they obtained
// earlier now refer to the new desk.
void SimulatedHardware::Install(const HardwareDescription& description)
{
    auto copy = std::make_shared<const HardwareDescription>(description);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description = copy;
    // One state per camera, in the same order; ValidCamera tests against this size and then
    // vouches for indexing the description's cameras too.
    m_states.assign(copy->cameras.size(), CameraState());
    for (CameraState& state : m_states)
        state.depthControl = DefaultDepthControl();
    m_sent.clear();
}

bool SimulatedHardware::InstallFile(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // Checked before readAll so that an oversized file is never loaded into memory.
    if (file.size() > kMaxDescriptionBytes) {
        error = QStringLiteral("%1 is too large").arg(path);
        return false;
    }
    // Parsed into a local, so a failure halfway leaves the installed desk as it was.
    HardwareDescription description;
    if (!ParseHardwareDescription(file.readAll(), QFileInfo(path).absolutePath(), description, error)) {
        error = QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    Install(description);
    return true;
}

std::shared_ptr<const HardwareDescription> SimulatedHardware::Description() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description;
}

int SimulatedHardware::CameraCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_description->cameras.size());
}

int SimulatedHardware::IndexOf(const QString& serial) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_description->cameras.size(); ++i)
        if (m_description->cameras[i].serial == serial)
            return static_cast<int>(i);
    return -1;
}

int SimulatedHardware::FirstOfModel(int modelCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_description->cameras.size(); ++i)
        if (m_description->cameras[i].model == modelCode)
            return static_cast<int>(i);
    return -1;
}

// Takes no lock itself: the mutex is not recursive and callers already hold it. The same goes for
// Refuses.
bool SimulatedHardware::ValidCamera(int camera) const
{
    return camera >= 0 && camera < static_cast<int>(m_states.size());
}

bool SimulatedHardware::Refuses(int camera, int property) const
{
    // Indexes without a bounds check, so ValidCamera must have passed first.
    const auto& refused = m_description->cameras[size_t(camera)].faults.refusedProperties;
    return std::find(refused.begin(), refused.end(), property) != refused.end();
}

int SimulatedHardware::SetProperty(int camera, int property, float value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return -101;
    if (Refuses(camera, property))
        return -2;
    // The value is stored as given, without comparing it with the property's range.
    m_states[size_t(camera)].values[property] = value;
    return 0;
}

int SimulatedHardware::SetPropertyAuto(int camera, int property, int flag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return -101;
    if (Refuses(camera, property))
        return -2;
    m_states[size_t(camera)].autos[property] = flag;
    return 0;
}

bool SimulatedHardware::QueryProperty(int camera, int property, float& value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return false;
    const auto& values = m_states[size_t(camera)].values;
    const auto it = values.find(property);
    if (it != values.end()) {
        value = it->second;
        return true;
    }
    // Never set since the last Install, so the range default answers. With a default of 50, a
    // query gives 50, and after SetProperty with 70 it gives 70.
    for (const PropertyRange& r : m_description->cameras[size_t(camera)].ranges) {
        if (r.property == property) {
            value = r.defaultValue;
            return true;
        }
    }
    return false;
}

bool SimulatedHardware::QueryPropertyAuto(int camera, int property, int& flag) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return false;
    const auto& autos = m_states[size_t(camera)].autos;
    const auto it = autos.find(property);
    // Automatic flags have no default in the description, so the query fails until one has been
    // set.
    if (it == autos.end())
        return false;
    flag = it->second;
    return true;
}

bool SimulatedHardware::QueryPropertyRange(int camera, int property, PropertyRange& range) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return false;
    for (const PropertyRange& r : m_description->cameras[size_t(camera)].ranges) {
        if (r.property == property) {
            range = r;
            return true;
        }
    }
    return false;
}

bool SimulatedHardware::SetDepthControl(int camera, const DepthControlRecord& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return false;
    const ScriptedFaults& faults = m_description->cameras[size_t(camera)].faults;
    // A refusal can still change the stored record: when the script supplies a reported one, it
    // replaces the current record, and GetDepthControl then returns neither the requested nor the
    // earlier values.
    if (faults.refuseDepthControl) {
        if (faults.hasReportedDepthControl)
            m_states[size_t(camera)].depthControl = faults.reportedDepthControl;
        return false;
    }
    m_states[size_t(camera)].depthControl = record;
    return true;
}

bool SimulatedHardware::GetDepthControl(int camera, DepthControlRecord& record) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ValidCamera(camera))
        return false;
    record = m_states[size_t(camera)].depthControl;
    return true;
}

void SimulatedHardware::Record(const SentValue& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.push_back(value);
}

std::vector<SentValue> SimulatedHardware::Sent() const
{
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

std::vector<SentValue> SimulatedHardware::SentCalls(const QString& call) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SentValue> calls;
    for (const SentValue& v : m_sent)
        if (v.call == call)
            calls.push_back(v);
    return calls;
}

void SimulatedHardware::ClearSent()
{
    // Empties the log only; property values, flags and depth-control records stay, unlike with
    // Install.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
}

} // namespace simrs
