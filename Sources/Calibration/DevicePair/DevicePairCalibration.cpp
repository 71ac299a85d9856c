/*
 * Keeps a list of devices, each with a 4 x 4 transform and a manual correction, and answers where
 * a device stands. AddPair builds the list from measured pairs: the first pair enters both
 * devices, and each later pair must have a base that is already listed. A transform is stored
 * either as a finished product or relative to another device, in which case GetTransform combines
 * the two on request. AddPair and AddDevice save the list when they change it, whereas the setters
 * leave saving a changed value to the caller. The list can also be carried as XML or as a binary
 * block.
 */
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include <QFile>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Smallest device in a binary block: two empty texts, two int32 and 22 floats.
constexpr std::int64_t kMinDeviceBytes = 4 * 4 + 22 * 4;
// No real rig has more; bounds what a damaged block can make us allocate.
constexpr std::int32_t kMaxDevices = 4096;

// Matrices are stored row by row, element (r, c) at 4 * r + c, and multiply column vectors, so the
// shift sits at 3, 7 and 11.
const PairMatrix kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Serials are stored in 256-byte fields by the other calibration files.
constexpr size_t kMaxSerialBytes = 255;

// Checks the device's own identifier and the one it refers to. 255 bytes leave room for a
// terminator in a 256-byte field; 256 are refused. AddPair, AddDevice and both readers pass
// through here, so an added entry keeps to the limit.
bool SerialFits(const RecDeviceInfo& device)
{
    if (device.Identifier().size() <= kMaxSerialBytes && device.RelativeToDevice().size() <= kMaxSerialBytes)
        return true;
    LogHub::Log(QStringLiteral("Device serial too long for the calibration list"), false);
    return false;
}

// The shortest text that reads back as the same float: 1 as "1", 0.5 as
// "0.5", 1e-05 as "1e-05". Locale-free.
void WriteFloat(XmlSerializer& xml, const char* name, float value)
{
    char text[32];
    // to_chars writes no terminator, so one byte is held back for it. The shortest form of a float
    // is far below 31 characters, so the result needs no error check.
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    xml.WriteString(name, text);
}

void LogAdded(const std::string& serial)
{
    LogHub::Log(QString::asprintf("Added calibration for device %s", serial.c_str()), false);
}

// Reads the values in the order WriteCorrection writes them. On failure c may be partly filled;
// LoadXml then drops the entry it belongs to.
bool ReadCorrection(XmlSerializer& xml, CorrectionTransform& c)
{
    if (!xml.FindElement("CorrectionTransform"))
        return false;
    if (!xml.ReadFloat("AngleX", c.AngleX) || !xml.ReadFloat("AngleY", c.AngleY) || !xml.ReadFloat("AngleZ", c.AngleZ)
        || !xml.ReadFloat("ShiftX", c.ShiftX) || !xml.ReadFloat("ShiftY", c.ShiftY) || !xml.ReadFloat("ShiftZ", c.ShiftZ))
        return false;
    // The file holds only angles and shifts, so the matrix has to be derived again.
    c.RebuildMatrix();
    xml.SkipElement();
    return true;
}

} // namespace

void CorrectionTransform::RebuildMatrix()
{
    // The angles are kept in degrees, while the rotation takes radians. AngleZ = 90 with ShiftX =
    // 5 gives a first row of about (0, 1, 0, 5), which takes the point (0, 1, 0) to x = 6. The
    // matrix does not follow later changes of the fields until this is called again.
    const float toRadians = 3.1415927f / 180.0f;
    matrix = CorrectionRotationFromAngles(AngleX * toRadians, AngleY * toRadians, AngleZ * toRadians);
    matrix[3] += ShiftX;
    matrix[7] += ShiftY;
    matrix[11] += ShiftZ;
}

// Applied to a column vector, this turns about z first, then y, then x. The sense is that of the
// transposed textbook matrices: az of 90 degrees takes +y to +x.
PairMatrix CorrectionRotationFromAngles(float ax, float ay, float az)
{
    const float cx = std::cos(ax), sx = std::sin(ax);
    const float cy = std::cos(ay), sy = std::sin(ay);
    const float cz = std::cos(az), sz = std::sin(az);
    return PairMatrix{{cz * cy, sz * cy, -sy, 0,                                      //
                       sy * sx * cz - sz * cx, sy * sx * sz + cz * cx, sx * cy, 0,     //
                       sy * cx * cz + sz * sx, sy * cx * sz - sx * cz, cx * cy, 0,     //
                       0, 0, 0, 1}};
}

const PairMatrix& IdentityTransform()
{
    static PairMatrix identity;
    identity = kIdentity;
    return identity;
}

// The order matters: with column vectors the product applies b first and then a.
PairMatrix MultiplyPairMatrices(const PairMatrix& a, const PairMatrix& b)
{
    PairMatrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = sum;
        }
    return out;
}

const char* DevicePairCalibration::FileName()
{
    return "calibration2.xml";
}

// The result is dropped, so a change to the list stands in memory even when the file cannot be
// written.
void DevicePairCalibration::SaveQuietly() const
{
    SaveXml(FileName());
}

int DevicePairCalibration::FindDevice(const RecDeviceInfo& device) const
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (IsSameDevice(mEntries[i].device, device))
            return static_cast<int>(i);
    return -1;
}

// Compares the identifier text exactly, unlike FindDevice, which leaves the decision to
// IsSameDevice. A null serial is treated as an empty one.
int DevicePairCalibration::FindDeviceBySerial(const char* serial) const
{
    const std::string key = serial ? serial : "";
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].device.Identifier() == key)
            return static_cast<int>(i);
    return -1;
}

bool DevicePairCalibration::AddPair(const RecDeviceInfo& base, const RecDeviceInfo& target, const PairMatrix& m,
                                    bool relative)
{
    if (!SerialFits(base) || !SerialFits(target))
        return false;
    if (mEntries.empty()) {
        Entry first;
        first.device = base;
        int topSensor = 0;
        // For a base configured as top sensor the axes are turned a quarter about x: (x, y, z)
        // becomes (x, -z, y), so (0, 0, 2) goes to (0, -2, 0). This happens only for the first
        // base of an empty list.
        if (GetDeviceConfigInt(base.Identifier().c_str(), "TOP_SENSOR", &topSensor) && topSensor != 0)
            first.transform = PairMatrix{{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
        mEntries.push_back(first);
        Entry second;
        second.device = target;
        second.transform = m;
        mEntries.push_back(second);
    }
    // A base that is not listed has no known place to attach the target to, so the pair is refused
    // and the list stays as it was.
    const int baseIndex = FindDevice(base);
    if (baseIndex < 0) {
        LogErrorWithArg(QStringLiteral("Couldn't find device %s, please select another pair"), base.Identifier().c_str());
        return false;
    }
    int targetIndex = FindDevice(target);
    if (targetIndex < 0) {
        Entry added;
        added.device = target;
        added.transform = m;
        mEntries.push_back(added);
        targetIndex = static_cast<int>(mEntries.size()) - 1;
    }
    // The reference is taken only after the last push_back, which may move the entries.
    Entry& entry = mEntries[targetIndex];
    // A relative entry keeps m as measured and names its base, so a later change to the base shows
    // in GetTransform. Otherwise the product with the base's transform is fixed now, and later
    // changes to the base do not reach it.
    if (relative) {
        entry.transform = m;
        entry.device.SetTransformType(1);
        entry.device.SetRelativeToDevice(base.Identifier());
    } else {
        entry.transform = MultiplyPairMatrices(mEntries[baseIndex].transform, m);
        entry.device.SetTransformType(0);
        entry.device.SetRelativeToDevice(std::string());
    }
    // A correction set for the previous transform does not carry over to the new one.
    entry.correction = CorrectionTransform();
    LogHub::Log(QString::asprintf("Calibration added for pair %s <-> %s", base.Identifier().c_str(),
                                  target.Identifier().c_str()),
                false);
    SaveQuietly();
    return true;
}

void DevicePairCalibration::AddDevice(const RecDeviceInfo& device)
{
    if (FindDevice(device) >= 0 || !SerialFits(device))
        return;
    Entry added;
    added.device = device;
    mEntries.push_back(added);
    SaveQuietly();
}

int DevicePairCalibration::FindOrAddDevice(const RecDeviceInfo& device)
{
    const int index = FindDevice(device);
    if (index >= 0)
        return index;
    if (!SerialFits(device))
        return -1;
    AddDevice(device);
    // Both reasons for AddDevice to refuse have been ruled out above, so the new entry is the last
    // one.
    return static_cast<int>(mEntries.size()) - 1;
}

// An unknown device is added first. The new transform itself is only in memory until the list is
// saved again.
void DevicePairCalibration::SetTransform(const RecDeviceInfo& device, const PairMatrix& m)
{
    const int index = FindOrAddDevice(device);
    if (index < 0)
        return;
    mEntries[index].transform = m;
}

void DevicePairCalibration::SetCorrection(const RecDeviceInfo& device, const CorrectionTransform& correction)
{
    const int index = FindOrAddDevice(device);
    if (index < 0)
        return;
    mEntries[index].correction = correction;
}

// Returns the device's place without its own correction, which GetCorrection gives separately. An
// unknown device gets the identity.
PairMatrix DevicePairCalibration::GetTransform(const RecDeviceInfo& device) const
{
    for (const Entry& entry : mEntries) {
        if (!IsSameDevice(entry.device, device))
            continue;
        if (entry.device.TransformType() == 0)
            return entry.transform;
        if (entry.device.TransformType() != 1)
            continue;
        // Read from right to left: the device's transform, then the reference's transform, then
        // the reference's correction. With pure shifts along x of 1, 2 and 0.5 the result is a
        // shift of 3.5. If the reference is not in the list, the stored transform is returned
        // alone.
        for (const Entry& reference : mEntries)
            if (reference.device.Identifier() == entry.device.RelativeToDevice())
                return MultiplyPairMatrices(MultiplyPairMatrices(reference.correction.matrix, reference.transform),
                                            entry.transform);
        return entry.transform;
    }
    return kIdentity;
}

CorrectionTransform DevicePairCalibration::GetCorrection(const RecDeviceInfo& device) const
{
    const int index = FindDevice(device);
    return index < 0 ? CorrectionTransform() : mEntries[index].correction;
}

bool DevicePairCalibration::WriteCorrection(XmlSerializer& xml, const CorrectionTransform& c)
{
    xml.BeginElement("CorrectionTransform");
    WriteFloat(xml, "AngleX", c.AngleX);
    WriteFloat(xml, "AngleY", c.AngleY);
    WriteFloat(xml, "AngleZ", c.AngleZ);
    WriteFloat(xml, "ShiftX", c.ShiftX);
    WriteFloat(xml, "ShiftY", c.ShiftY);
    WriteFloat(xml, "ShiftZ", c.ShiftZ);
    xml.EndElement();
    return true;
}

bool DevicePairCalibration::SaveXml(const char* path) const
{
    if (!path || !*path)
        return false;
    const QString target = QString::fromUtf8(path);
    // The list is written to a file beside the target, such as "calibration2.xml.saving", so a
    // failed save leaves the previous file in place and removes the temporary one.
    const QString temporary = target + QStringLiteral(".saving");
    XmlSerializer xml;
    if (!xml.Open(temporary.toUtf8().constData(), XmlSerializer::WriteNew))
        return false;
    xml.BeginElement("Root");
    xml.WriteInt("DeviceCount", DeviceCount());
    for (const Entry& entry : mEntries) {
        xml.BeginElement("Device");
        entry.device.WriteXml(xml);
        xml.BeginElement("Transform");
        // The elements are named m0 to m15 in row order, with the shift in m3, m7 and m11. LoadXml
        // looks them up by the same names.
        for (int k = 0; k < 16; ++k)
            WriteFloat(xml, ("m" + std::to_string(k)).c_str(), entry.transform[k]);
        xml.EndElement();
        WriteCorrection(xml, entry.correction);
        xml.EndElement();
    }
    xml.EndElement();
    if (!xml.Close()) {
        QFile::remove(temporary);
        return false;
    }
    // rename(2) replaces the old file in one step.
    if (std::rename(temporary.toLocal8Bit().constData(), target.toLocal8Bit().constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// Devices are appended to those already in the list. On failure the ones read before the faulty
// entry stay, because each is added as soon as it is complete.
bool DevicePairCalibration::LoadXml(const char* path)
{
    XmlSerializer xml;
    if (!path || !xml.Open(path, XmlSerializer::Read))
        return false;
    std::int32_t count = -1;
    if (!xml.ReadInt("DeviceCount", count) || count < 0)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        Entry entry;
        if (!xml.FindElement("Device") || !entry.device.ReadXml(xml) || !SerialFits(entry.device))
            return false;
        if (!xml.FindElement("Transform"))
            return false;
        for (int k = 0; k < 16; ++k)
            if (!xml.ReadFloat(("m" + std::to_string(k)).c_str(), entry.transform[k]))
                return false;
        // Transform and CorrectionTransform are siblings inside Device, so the first is left
        // before the second is looked for; the skip further down leaves Device itself.
        xml.SkipElement();
        if (!ReadCorrection(xml, entry.correction))
            return false;
        xml.SkipElement();
        mEntries.push_back(entry);
        LogAdded(entry.device.Identifier());
    }
    return true;
}

// Writes the count, then for each device its own record, 16 transform floats and 6 correction
// floats. ReadBinary depends on exactly this order, as the block has no names or tags.
bool DevicePairCalibration::WriteBinary(BiStream* stream) const
{
    if (!stream || !stream->WriteInt32(DeviceCount()))
        return false;
    for (const Entry& entry : mEntries) {
        if (!entry.device.WriteBinary(*stream))
            return false;
        for (float v : entry.transform)
            if (!stream->WriteFloat(v))
                return false;
        const CorrectionTransform& c = entry.correction;
        for (float v : {c.AngleX, c.AngleY, c.AngleZ, c.ShiftX, c.ShiftY, c.ShiftZ})
            if (!stream->WriteFloat(v))
                return false;
    }
    return true;
}

// Replaces the list instead of adding to it as LoadXml does. A failure inside the loop comes after
// the resize, so the old list is gone by then and a caller should not go on using the entries.
bool DevicePairCalibration::ReadBinary(BiStream* stream)
{
    std::int32_t count = 0;
    if (!stream || !stream->ReadInt32(count) || count < 0 || count > kMaxDevices)
        return false;
    const std::int64_t remaining = stream->RemainingBytes64();
    // The count must be plausible before the list is resized to it: 4096 devices need at least
    // 4096 * 104 = 425984 bytes. A negative remainder gives no size to compare with, so then only
    // kMaxDevices limits the count.
    if (remaining >= 0 && static_cast<std::int64_t>(count) * kMinDeviceBytes > remaining)
        return false;
    mEntries.resize(static_cast<size_t>(count));
    for (Entry& entry : mEntries) {
        if (!entry.device.ReadBinary(*stream) || !SerialFits(entry.device))
            return false;
        for (float& v : entry.transform)
            if (!stream->ReadFloat(v))
                return false;
        CorrectionTransform& c = entry.correction;
        for (float* v : {&c.AngleX, &c.AngleY, &c.AngleZ, &c.ShiftX, &c.ShiftY, &c.ShiftZ})
            if (!stream->ReadFloat(*v))
                return false;
        LogAdded(entry.device.Identifier());
    }
    return true;
}
