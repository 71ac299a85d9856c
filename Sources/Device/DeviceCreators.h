#pragma once

#include "Sources/Device/IDeviceManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class IRecDevice;

// (identifier, model name) of a device a creator knows.
using DeviceCandidate = std::pair<std::string, std::string>;
using DeviceCandidateList = std::vector<DeviceCandidate>;

namespace devicecreator {

struct DeviceCreatorRecord
{
    std::string identifier;
    std::string modelName;
    std::shared_ptr<IRecDevice> device;
};

// Finds the local devices of one vendor family through a factory.
class IDeviceCreator
{
public:
    virtual ~IDeviceCreator() = default;
    // Number of records after (re)making the factory and asking it.
    virtual int Enumerate() = 0;
    virtual void Clear() = 0;
    virtual DeviceCandidateList ListDevices() const = 0;
    virtual int Count() const = 0;
    // The device of the first record with exactly this identifier.
    virtual std::shared_ptr<IRecDevice> FindDevice(const std::string& identifier) const = 0;
};

class DeviceCreatorImpl : public IDeviceCreator
{
public:
    ~DeviceCreatorImpl() override;

    // Makes the factory, then replaces the records with one per device the
    // factory can make. Without a factory the records stay and 0 is
    // returned.
    int Enumerate() override;
    void Clear() override;
    DeviceCandidateList ListDevices() const override;
    int Count() const override;
    std::shared_ptr<IRecDevice> FindDevice(const std::string& identifier) const override;

protected:
    // Installs the factory (or keeps the one held).
    virtual void CreateFactory() = 0;
    // The new factory replaces the old, which is destroyed after it.
    void ReplaceFactory(std::unique_ptr<IDeviceFactory> factory);
    bool HasFactory() const { return m_factory != nullptr; }

private:
    std::unique_ptr<IDeviceFactory> m_factory;
    std::vector<DeviceCreatorRecord> m_records;
};

class IntelDeviceCreator : public DeviceCreatorImpl
{
protected:
    void CreateFactory() override;
};

class WebDeviceCreator : public DeviceCreatorImpl
{
protected:
    void CreateFactory() override;
};

// Makes its factory only while the user setting "EnableCanonSdk" is on; a
// factory made earlier is kept after it is switched off.
class CanonDeviceCreator : public DeviceCreatorImpl
{
protected:
    void CreateFactory() override;
};

// Never has a factory.
class OpenniDeviceCreator : public DeviceCreatorImpl
{
protected:
    void CreateFactory() override {}
};

} // namespace devicecreator

// The four creators of the registry.
class DeviceCreatorSet
{
public:
    DeviceCreatorSet();
    ~DeviceCreatorSet();
    DeviceCreatorSet(const DeviceCreatorSet&) = delete;
    DeviceCreatorSet& operator=(const DeviceCreatorSet&) = delete;

    // depth: the Intel creator (and OpenNI when enabled); colour, while
    // "UseExternalCamera" is on: webcams when "SearchWebCamera" is on, then
    // Canon. The total number of records found.
    int EnumerateAll(bool colour, bool depth);
    void ClearAll();

    std::shared_ptr<IRecDevice> FindIntel(const std::string& identifier) const;
    std::shared_ptr<IRecDevice> FindWeb(const std::string& identifier) const;
    std::shared_ptr<IRecDevice> FindCanon(const std::string& identifier) const;
    std::shared_ptr<IRecDevice> FindOpenNI(const std::string& identifier) const;
    // Webcams, then Canon cameras.
    DeviceCandidateList ListColorCandidates() const;
    // Intel cameras, then OpenNI devices when enabled.
    DeviceCandidateList ListDepthCandidates() const;

    bool IsOpenniEnabled() const { return m_openniEnabled; }

private:
    std::unique_ptr<devicecreator::IntelDeviceCreator> m_intel;
    std::unique_ptr<devicecreator::WebDeviceCreator> m_web;
    std::unique_ptr<devicecreator::CanonDeviceCreator> m_canon;
    std::unique_ptr<devicecreator::OpenniDeviceCreator> m_openni;
    bool m_openniEnabled = false;
};
