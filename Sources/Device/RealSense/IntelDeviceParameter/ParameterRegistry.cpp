/*
 * Builds one parameter object per identifier over a shared set of stores and routes reads, writes
 * and whole-block copies to them. The constructor fills the map once; afterwards the calls that
 * take an identifier go through Find, while the bulk calls walk the map. That walk is in ascending
 * identifier order, so the switch of each linked pair is visited before its manual value.
 */
#include "Sources/Device/RealSense/IntelDeviceParameter/ParameterRegistry.h"

#include <utility>

namespace inteldeviceparameter {


template <ParameterId N>
void ParameterRegistry::Add()
{
    m_parameters[N] = std::make_shared<Parameter<N>>(m_stores);
}

// Both objects must be in the map before they are linked, since operator[] would insert a null
// pointer for an absent identifier. Each side then knows the other: for <4, 5>, 4 gets 5 as its
// dependent and 5 gets 4 as its controller.
template <ParameterId Switch, ParameterId Manual>
void ParameterRegistry::AddPair()
{
    Add<Switch>();
    Add<Manual>();
    m_parameters[Switch]->SetDependent(m_parameters[Manual]);
    m_parameters[Manual]->SetController(m_parameters[Switch]);
}

ParameterRegistry::ParameterRegistry()
    : ParameterRegistry(ProcessStores())
{
}

ParameterRegistry::ParameterRegistry(const ParameterStores& stores)
    : m_stores(stores)
{
    Add<0>(), Add<1>(), Add<2>(), Add<3>(), Add<8>(), Add<9>();
    Add<10>(), Add<11>(), Add<12>(), Add<13>(), Add<16>(), Add<17>();
    AddPair<4, 5>();
    AddPair<6, 7>();
    AddPair<14, 15>();
    AddPair<50, 51>();
    Add<18>(), Add<19>(), Add<20>(), Add<21>(), Add<22>(), Add<23>();
    Add<24>(), Add<25>(), Add<26>(), Add<27>(), Add<28>(), Add<29>();
    Add<30>(), Add<31>(), Add<32>(), Add<33>(), Add<34>(), Add<35>();
    Add<36>(), Add<37>(), Add<38>(), Add<39>(), Add<40>(), Add<41>();
}

std::shared_ptr<IParameter> ParameterRegistry::Find(ParameterId id) const
{
    const auto it = m_parameters.find(id);
    return it == m_parameters.end() ? nullptr : it->second;
}

int ParameterRegistry::GetValue(ParameterId id, Device* device)
{
    const std::shared_ptr<IParameter> p = Find(id);
    // A 0 can also be a real value; Find tells the two cases apart.
    return p ? p->GetValue(device) : 0;
}

bool ParameterRegistry::SetValue(ParameterId id, Device* device, int value)
{
    const std::shared_ptr<IParameter> p = Find(id);
    return p && p->SetValue(device, value);
}

bool ParameterRegistry::SetValueNoStore(ParameterId id, Device* device, int value)
{
    const std::shared_ptr<IParameter> p = Find(id);
    return p && p->SetValueNoStore(device, value);
}

void ParameterRegistry::LoadUserValues(Device* device)
{
    for (auto& entry : m_parameters)
        entry.second->LoadUserValue(device);
}

void ParameterRegistry::ApplyAllFrom(Device* device, const IntelParams& block)
{
    for (auto& entry : m_parameters)
        entry.second->ApplyValueFrom(device, block);
}

void ParameterRegistry::CopyAllTo(Device* device, IntelParams& block)
{
    for (auto& entry : m_parameters)
        entry.second->CopyValueTo(device, block);
}

} // namespace inteldeviceparameter
