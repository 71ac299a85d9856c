#pragma once

#include "Sources/Device/RealSense/IntelDeviceParameter/IntelDeviceParameter.h"

#include <map>
#include <memory>

namespace inteldeviceparameter {

// Every camera option by identifier (0..41, 50, 51), with the automatic-mode
// switches linked to the manual values they govern (4-5, 6-7, 14-15, 50-51).
// No lock: one owner uses it on one thread at a time.
class ParameterRegistry
{
public:
    // Over the process-wide record and user settings.
    ParameterRegistry();
    explicit ParameterRegistry(const ParameterStores& stores);

    // 0 / false for an identifier the registry does not hold.
    int GetValue(ParameterId id, Device* device);
    bool SetValue(ParameterId id, Device* device, int value);
    bool SetValueNoStore(ParameterId id, Device* device, int value);

    void LoadUserValues(Device* device);
    void ApplyAllFrom(Device* device, const IntelParams& block);
    void CopyAllTo(Device* device, IntelParams& block);

    std::shared_ptr<IParameter> Find(ParameterId id) const;
    size_t Count() const { return m_parameters.size(); }

private:
    template <ParameterId N>
    void Add();
    template <ParameterId Switch, ParameterId Manual>
    void AddPair();

    ParameterStores m_stores;
    std::map<ParameterId, std::shared_ptr<IParameter>> m_parameters;
};

} // namespace inteldeviceparameter
