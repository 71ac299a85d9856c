#pragma once

#include "Sources/Device/DeviceCreators.h"
#include "Sources/Device/RecFrame.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class DepthDistortionStore;
class IRecDevice;
class RecDepthMap;
class RecDeviceInfo;

// The process's registry of the capture devices in use: the registered
// devices (one per identifier), the selected depth and colour devices, the
// device creators through which local devices are found, the depth maps of
// depth devices and a per-kind "in use" flag.
//
// A mutex guards the list; group operations copy the pointers under it and
// then call the devices outside it, so a device removed meanwhile stays
// alive until its call returns. Devices found through a creator are also
// held by the creator's records until the creators are cleared.
class RecDeviceManager
{
public:
    // The global registry, made on first use (and after DestroyInstance)
    // with the colour creators and the Intel creator enumerated.
    static RecDeviceManager& Instance();
    // Closes every device, forgets the devices, maps, flags and the
    // preferred identifiers, and destroys the creators. No effect without
    // a registry.
    static void DestroyInstance();

    RecDeviceManager(bool enumerateColour, bool enumerateDepth);
    ~RecDeviceManager();
    RecDeviceManager(const RecDeviceManager&) = delete;
    RecDeviceManager& operator=(const RecDeviceManager&) = delete;

    // Registration: false for an empty pointer or an identifier already
    // registered. A local device becomes the depth or colour selection when
    // that one is free; a depth device's maps are loaded.
    bool AddDevice(const std::shared_ptr<IRecDevice>& device);
    bool AddDevice(IRecDevice* device);
    // Drops every device and both selections; nothing is closed.
    void ClearDevices();
    void RemoveDevicesOfKind(std::int32_t kind);
    void RemoveDevicesByIdentifier(const std::string& identifier);
    void RemoveDevice(const std::weak_ptr<IRecDevice>& device);
    bool SwapDevices(int a, int b);
    // Loads "<identifier>.ddm" from the working folder unless a map of that
    // identifier is held; an identifier that is no plain file name loads
    // nothing.
    void LoadDepthDistortionMap(const RecDeviceInfo& info);

    // Clears, then the depth search (skipped on a multi-device server; it
    // enumerates the depth creators again) and
    // the colour search; whether a colour device was found.
    bool InitDevices(bool showMessage);
    void InitDepthDevice(bool showMessage);
    bool ReselectDevices();
    // Registers the creators' device of the preferred depth identifier.
    void FindDepthDevice();
    // Registers the creators' device of the preferred colour identifier
    // (Canon first, then webcams); whether one was found.
    bool FindColorDevice();
    DeviceCandidateList GetColorCandidates() const;
    DeviceCandidateList GetDepthCandidates() const;

    int GetDeviceCount() const;
    IRecDevice* GetDevice(int index) const;
    std::shared_ptr<IRecDevice> GetDeviceShared(int index) const;
    int IndexOfDevice(const std::string& identifier) const;
    IRecDevice* FindDeviceBySerial(const std::string& identifier) const;
    std::shared_ptr<IRecDevice> FindDeviceSharedBySerial(const std::string& identifier) const;
    IRecDevice* FindDeviceByInfo(const RecDeviceInfo& info) const;
    std::shared_ptr<IRecDevice> FindDeviceSharedByInfo(const RecDeviceInfo& info) const;
    std::weak_ptr<IRecDevice> GetDepthDevice() const;
    std::weak_ptr<IRecDevice> GetColorDevice() const;
    bool HasDepthDeviceSelected() const;
    bool HasColorDevice() const;
    std::int32_t GetDepthDeviceKind() const;
    std::int32_t GetColorDeviceKind() const;
    // A device of kind 1, 3, 7, 8, 9 or 10 is registered.
    bool HasDepthDevice() const;
    bool HasDeviceOfKind(std::int32_t kind) const;
    int CountDevicesOfKind(std::int32_t kind) const;
    int CountIntelDevices() const { return CountDevicesOfKind(9); }
    int CountKinectDevices() const { return CountDevicesOfKind(7); }
    int CountSensorDevices() const { return CountDevicesOfKind(1); }
    bool IsColorShotAllowed() const { return true; }
    const RecDepthMap* FindDepthMap(const std::string& identifier) const;
    DepthDistortionStore& GetCalibrationStore() { return *m_store; }

    // Open(true, true, General "ColorResolution") on every device.
    void OpenAllDevices();
    void CloseAllDevices();
    // StartListen on every device whose class has a bit in the mask
    // (1 depth sensors, 2 photo cameras, 4 webcams).
    void StartDevices(int classMask);
    // EndListen on the devices; a multi-device server leaves its remote
    // devices to one "EndListen" broadcast.
    void StopAllDevices();
    void RemoveFrameListenerFromAllDevices(RecFrame::INewDataListener* listener);

    // Per-kind flag under DeviceKindName(kind); false when never set.
    bool IsKindEnabled(std::int32_t kind) const;
    void SetKindEnabled(std::int32_t kind, bool enabled);

    // The exit teardown's step: closes the registered devices of network
    // kinds and removes the kinds 3, 4, 5, 8 and 10.
    void CloseAndRemoveNetworkDevices();

private:
    std::vector<std::shared_ptr<IRecDevice>> Snapshot() const;
    template <typename Predicate>
    void RemoveWhere(Predicate predicate);
    void DepthSearch(bool showMessage);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<IRecDevice>> m_devices;
    std::weak_ptr<IRecDevice> m_depthDevice;
    std::weak_ptr<IRecDevice> m_colorDevice;
    std::vector<std::unique_ptr<RecDepthMap>> m_depthMaps;
    std::unique_ptr<DepthDistortionStore> m_store;
    std::unordered_map<std::string, bool> m_kindFlags;
    std::unique_ptr<DeviceCreatorSet> m_creators;
};

// The multi-device connection's exit teardown over the registry.
void TearDownMultiDeviceConnection();
