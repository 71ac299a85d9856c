#pragma once

#include "Sources/Utils/IntelParameters/IntelModelParams.h"

#include <functional>
#include <mutex>

class SettingsStore;

// The Intel record the whole process shares. The GUI reads it while a device
// thread reloads it on every camera opening, so it is only reached under its
// lock and handed out as copies: a reader never sees a half-reloaded record
// and a caller's change to its copy reaches nobody else.
class SharedIntelModel
{
public:
    // Loads the record from the store, which must outlive this object.
    explicit SharedIntelModel(const SettingsStore& store);
    SharedIntelModel(const SharedIntelModel&) = delete;
    SharedIntelModel& operator=(const SharedIntelModel&) = delete;

    IntelModelParams Get() const;
    // Re-reads the record from the store, so changes made to the tree since
    // the last reading reach the next reader; answers the new record.
    IntelModelParams Reload();
    // Changes the record in place under its lock: the camera parameters
    // write the values they send here. `edit` must not reach this object.
    void Update(const std::function<void(IntelModelParams&)>& edit);

private:
    const SettingsStore& m_store;
    mutable std::mutex m_mutex;
    IntelModelParams m_params;
};
