#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <QByteArray>

#include <string>
#include <vector>

class IRecDevice;
struct CalibrationPair;

// Fusion on remote capture nodes, seen from the server: the network depth
// cameras the calibration relates to one base camera, commanded in turn
// through the multi-device connection; each node receives the volume so
// far with the transform from the previous camera ("VolumeAndCalib").
// Every command needs a connection and is skipped silently without one.
class OrbRemoteFusion : public OrbFusion
{
public:
    static constexpr const char* kVolumeAndCalib = "VolumeAndCalib";

    Kind GetKind() const override { return kRemote; }
    int GetDeviceCount() const override { return static_cast<int>(m_devices.size()); }
    // Null outside the devices.
    IRecDevice* GetDevice(int index) const;
    // The first device's colour and depth frame format; false without
    // devices.
    bool PrepareFrames() override;
    // A fresh tracker bound to the preset (its volume comes from the
    // nodes); the first device's cut-data entry is kept. True.
    bool CreateVolume() override;
    void Reset(bool clearVolume) override;

    // The base camera (the last network depth camera that is the base of a
    // calibration pair) with its pair, then every target of its pairs that
    // is a registered network depth camera; each is told to initialise.
    // False without a calibration store or a base.
    bool CollectDevices();
    const std::vector<const CalibrationPair*>& Pairs() const { return m_pairs; }
    int GetCurrentIndex() const { return m_current; }
    bool NextDevice();

    void InitClient(const std::string& serial);
    void RunClient(const std::string& serial);
    void StopClient(const std::string& serial);
    void RetrieveClient(const std::string& serial);
    void RunCurrent();
    void StopCurrent();
    void RetrieveCurrent();

    // The "VolumeAndCalib" bytes for the current device: the tracker's
    // state stream, then 16 little-endian floats, column by column.
    // Empty without a tracker.
    QByteArray BuildVolumeAndCalib();
    std::array<float, 16> TransformForCurrent() const;
    // Sends them to the current device; nothing without a tracker or a
    // connection.
    void SendVolumeAndCalib();

private:
    std::string CurrentSerial() const;

    std::vector<IRecDevice*> m_devices;
    std::vector<const CalibrationPair*> m_pairs;
    int m_current = 0;
};
