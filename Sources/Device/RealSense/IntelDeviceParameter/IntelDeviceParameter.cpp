#include "Sources/Device/RealSense/IntelDeviceParameter/IntelDeviceParameter.h"

#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Utils/IntelParameters/SharedIntelModel.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QVariant>

#include <cstring>

namespace inteldeviceparameter {

ParameterStores ProcessStores()
{
    ParameterStores stores;
    stores.model = &SettingsAggregate::Instance().IntelModel;
    stores.user = UserSettings::Instance();
    return stores;
}

QString ModelNameOf(Device* device)
{
    if (!device)
        return simrs::ModelName(0);
    PXCCapture::DeviceInfo info;
    if (device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR)
        return simrs::ModelName(0);
    return simrs::ModelName(info.model);
}

IParameter::IParameter(const ParameterStores& stores)
    : m_stores(stores)
{
}

void IParameter::CopyValueTo(Device* device, IntelParams& block)
{
    WriteValue(block, GetValue(device));
}

void IParameter::ApplyValueFrom(Device* device, const IntelParams& block)
{
    SetValue(device, ReadValue(device, block));
}

int IParameter::GetValue(Device* device)
{
    if (!device || !m_stores.model)
        return 0;
    const IntelModelParams record = m_stores.model->Get();
    const IntelParams* block = record.ByModel(ModelNameOf(device));
    return block ? ReadValue(device, *block) : 0;
}

bool IParameter::IsLockedByController(Device* device)
{
    const std::shared_ptr<IParameter> controller = m_controller.lock();
    return controller && controller->GetValue(device) == 1;
}

bool IParameter::ReapplyDependent(Device* device)
{
    const std::shared_ptr<IParameter> dependent = m_dependent.lock();
    return dependent && dependent->SetValue(device, dependent->GetValue(device));
}

void IParameter::SaveUserValue(Device* device, const IntelParams& block)
{
    if (m_stores.user)
        m_stores.user->SetValue(GetName(), ReadValue(device, block));
}

bool IParameter::Set(Device* device, int value, bool store)
{
    if (!device || !m_stores.model)
        return false;
    if (IsLockedByController(device))
        return false;
    const QString model = ModelNameOf(device);
    if (!m_stores.model->Get().ByModel(model))
        return false;
    if (!SendToDevice(device, value))
        return false;
    m_stores.model->Update([&](IntelModelParams& record) {
        if (IntelParams* block = record.ByModel(model))
            WriteValue(*block, value);
    });
    if (value == 0)
        ReapplyDependent(device); // its failure leaves this result alone
    if (store && IsPersistent()) {
        const IntelModelParams record = m_stores.model->Get();
        if (const IntelParams* block = record.ByModel(model))
            SaveUserValue(device, *block);
    }
    return true;
}

void IParameter::LoadUserValue(Device* device)
{
    if (!m_stores.user || !m_stores.model)
        return;
    QVariant stored;
    if (!m_stores.user->GetValue(GetName(), stored))
        return;
    bool ok = false;
    const int value = stored.toInt(&ok);
    if (!ok)
        return;
    const QString model = ModelNameOf(device);
    m_stores.model->Update([&](IntelModelParams& record) {
        if (IntelParams* block = record.ByModel(model))
            WriteValue(*block, value);
    });
}

int ReadSettable(const SettableSpec& spec, const IntelParams& block)
{
    if (spec.boolField)
        return (block.*spec.boolField) ? 1 : 0;
    return spec.intField ? block.*spec.intField : 0;
}

void WriteSettable(const SettableSpec& spec, IntelParams& block, int value)
{
    if (spec.boolField)
        block.*spec.boolField = value != 0;
    else if (spec.intField)
        block.*spec.intField = value;
}

bool SendSettable(const SettableSpec& spec, Device* device, int value)
{
    if (!device)
        return false;
    switch (spec.send) {
    case SendKind::SetProperty: return device->SetProperty(spec.property, float(value)) == PXC_STATUS_NO_ERROR;
    case SendKind::AutoFlagNonZero:
        return device->SetPropertyAuto(spec.property, value != 0 ? 1 : 0) == PXC_STATUS_NO_ERROR;
    case SendKind::AutoFlagValue: return device->SetPropertyAuto(spec.property, value) == PXC_STATUS_NO_ERROR;
    case SendKind::SetPropertyUpToTwo:
        if (value < 0 || value > 2)
            return false;
        return device->SetProperty(spec.property, float(value)) == PXC_STATUS_NO_ERROR;
    }
    return false;
}

int ReadRange(ParameterId id, Device* device)
{
    if (!device)
        return 0;
    PXCCapture::PropertyInfo info;
    info.range.min = 32767.0f;
    info.range.max = 32767.0f;
    info.step = 0.0f;
    info.defaultValue = 32767.0f;
    std::memset(info.reserved, 0, sizeof info.reserved);
    device->QueryPropertyInfo(RangeProperty(id), &info); // a camera that fills nothing reports 32767
    return static_cast<int>(id % 2 == 0 ? info.range.min : info.range.max);
}

} // namespace inteldeviceparameter
