#pragma once

#include "Sources/Device/RecDeviceInfo.h"

#include <array>
#include <cstdint>
#include <vector>

class BiStream;
class XmlSerializer;

// 4x4 floats row by row: element (r, c) is m[4r + c], translation m3, m7, m11.
using PairMatrix = std::array<float, 16>;

// A hand-tuned correction of one device's transform: three angles in
// degrees, three shifts, and the matrix built from them.
struct CorrectionTransform
{
    float AngleX = 0.0f;
    float AngleY = 0.0f;
    float AngleZ = 0.0f;
    float ShiftX = 0.0f;
    float ShiftY = 0.0f;
    float ShiftZ = 0.0f;
    PairMatrix matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

    // Rebuilds matrix from the angles and shifts.
    void RebuildMatrix();
};

// The calibrated depth devices with one rigid transform each: the first
// device of the first pair is the reference, every other one maps into its
// coordinates, stored outright (type 0) or relative to another listed device
// (type 1). Plain value object, no locking.
class DevicePairCalibration
{
public:
    struct Entry
    {
        RecDeviceInfo device;
        PairMatrix transform{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        CorrectionTransform correction;
    };

    // The file every caller saves to, relative to the working folder.
    static const char* FileName();

    // M maps target coordinates to base coordinates. False (and the user is
    // told) when the list is not empty and the base is not in it.
    bool AddPair(const RecDeviceInfo& base, const RecDeviceInfo& target, const PairMatrix& m, bool relative);
    void AddDevice(const RecDeviceInfo& device);
    void SetTransform(const RecDeviceInfo& device, const PairMatrix& m);
    void SetCorrection(const RecDeviceInfo& device, const CorrectionTransform& correction);
    PairMatrix GetTransform(const RecDeviceInfo& device) const;
    CorrectionTransform GetCorrection(const RecDeviceInfo& device) const;
    int FindDevice(const RecDeviceInfo& device) const;
    int FindDeviceBySerial(const char* serial) const;
    void Clear() { mEntries.clear(); }
    int DeviceCount() const { return static_cast<int>(mEntries.size()); }
    const std::vector<Entry>& Entries() const { return mEntries; }

    // Written to a temporary file beside the target and renamed over it, so
    // a failed save leaves the old file as it was.
    bool SaveXml(const char* path) const;
    // Appends the devices of the file; stops with false at the first device
    // that cannot be read (the ones before it stay).
    bool LoadXml(const char* path);
    bool WriteBinary(BiStream* stream) const;
    // Replaces the list; correction matrices of the entries are not rebuilt.
    bool ReadBinary(BiStream* stream);

    static bool WriteCorrection(XmlSerializer& xml, const CorrectionTransform& correction);

    // Public for the recorder, which fills and reads the list as a block.
    std::vector<Entry> mEntries;

private:
    void SaveQuietly() const;
    // The device's index, added first when missing; -1 when its serial is
    // too long to keep.
    int FindOrAddDevice(const RecDeviceInfo& device);
};

// The process-wide identity, set back to identity at every call.
const PairMatrix& IdentityTransform();
// The rotation block of the correction matrix for angles in radians.
PairMatrix CorrectionRotationFromAngles(float ax, float ay, float az);
// a · b of two row-major matrices.
PairMatrix MultiplyPairMatrices(const PairMatrix& a, const PairMatrix& b);
