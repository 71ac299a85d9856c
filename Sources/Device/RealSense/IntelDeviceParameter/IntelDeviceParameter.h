#pragma once

#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterSpecs.h"
#include "Sources/Device/RealSense/Simulated/PXCCapture.h"
#include "Sources/Utils/IntelParameters/IntelParams.h"

#include <QString>

#include <memory>

class SharedIntelModel;
class UserSettings;

namespace inteldeviceparameter {

using Device = PXCCapture::Device;

// Where the parameters keep values: the shared Intel record (one block per
// model, changed in memory only) and the per-user settings.
struct ParameterStores
{
    SharedIntelModel* model = nullptr;
    UserSettings* user = nullptr;
};

// The process-wide record and user settings.
ParameterStores ProcessStores();

// "F200", "R200", "SR300" from the camera's model code, else "Unknown".
QString ModelNameOf(Device* device);

// One camera option. A value is read from and written to the block of the
// camera's model; sending it to the camera, keeping it per user and the
// automatic-mode pairing are the set operation's steps.
class IParameter
{
public:
    explicit IParameter(const ParameterStores& stores);
    virtual ~IParameter() = default;
    IParameter(const IParameter&) = delete;
    IParameter& operator=(const IParameter&) = delete;

    virtual void CopyValueTo(Device* device, IntelParams& block);
    virtual void ApplyValueFrom(Device* device, const IntelParams& block);
    virtual int ReadValue(Device* device, const IntelParams& block) = 0;
    virtual void WriteValue(IntelParams& block, int value) = 0;
    virtual bool SendToDevice(Device* device, int value) = 0;
    virtual QString GetName() const = 0;
    virtual bool IsPersistent() const { return false; }

    // 0 without a device or without a block for its model.
    int GetValue(Device* device);
    // Refused while the controlling automatic mode is on; sends, writes the
    // block, puts the dependent manual value back when an automatic mode is
    // switched off, and keeps the value per user when `store` is set.
    bool Set(Device* device, int value, bool store);
    bool SetValue(Device* device, int value) { return Set(device, value, true); }
    bool SetValueNoStore(Device* device, int value) { return Set(device, value, false); }
    // Copies the user's kept value into the block of the camera's model;
    // sends nothing.
    void LoadUserValue(Device* device);

    void SetController(std::weak_ptr<IParameter> controller) { m_controller = std::move(controller); }
    void SetDependent(std::weak_ptr<IParameter> dependent) { m_dependent = std::move(dependent); }

    bool IsLockedByController(Device* device);
    bool ReapplyDependent(Device* device);
    void SaveUserValue(Device* device, const IntelParams& block);

protected:
    ParameterStores m_stores;

private:
    std::weak_ptr<IParameter> m_controller;
    std::weak_ptr<IParameter> m_dependent;
};

// A read-only option range: never sent, no block field, no name.
class IRangeParameter : public IParameter
{
public:
    using IParameter::IParameter;
    void CopyValueTo(Device*, IntelParams&) override {}
    void ApplyValueFrom(Device*, const IntelParams&) override {}
    void WriteValue(IntelParams&, int) override {}
    bool SendToDevice(Device*, int) override { return false; }
    QString GetName() const override { return QString(); }
};

// The shared work of the settable options, driven by their table entry.
int ReadSettable(const SettableSpec& spec, const IntelParams& block);
void WriteSettable(const SettableSpec& spec, IntelParams& block, int value);
bool SendSettable(const SettableSpec& spec, Device* device, int value);
// The option's minimum (even id) or maximum (odd id) as the camera reports
// it; 32767 when the camera fills nothing.
int ReadRange(ParameterId id, Device* device);

template <ParameterId N, bool Range = IsRangeId(N)>
class Parameter;

// Options 0..17, 50 and 51.
template <ParameterId N>
class Parameter<N, false> : public IParameter
{
    static_assert(IsSettableId(N), "not a settable option identifier");

public:
    using IParameter::IParameter;
    int ReadValue(Device*, const IntelParams& block) override { return ReadSettable(Spec(), block); }
    void WriteValue(IntelParams& block, int value) override { WriteSettable(Spec(), block, value); }
    bool SendToDevice(Device* device, int value) override { return SendSettable(Spec(), device, value); }
    QString GetName() const override { return QString::fromLatin1(Spec().name); }
    bool IsPersistent() const override { return Spec().persistent; }

private:
    static const SettableSpec& Spec() { return *FindSettableSpec(N); }
};

// Options 18..41.
template <ParameterId N>
class Parameter<N, true> : public IRangeParameter
{
public:
    using IRangeParameter::IRangeParameter;
    int ReadValue(Device* device, const IntelParams&) override { return ReadRange(N, device); }
};

} // namespace inteldeviceparameter
