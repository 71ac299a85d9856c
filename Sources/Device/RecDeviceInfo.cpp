/*
 * Stores and loads a device's identity as a full binary record, a short binary record or an XML
 * element, and sorts device kinds into groups by their number. The binary forms carry no field
 * names, so reading must follow the order of writing exactly. The model name is part of none of
 * the three forms.
 */
#include "Sources/Device/RecDeviceInfo.h"

#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include <vector>

namespace {

bool WriteText(BiStream& stream, const std::string& text)
{
    return stream.WriteString(BiString(text.c_str()));
}

bool ReadText(BiStream& stream, std::string& text)
{
    // Reading into a local keeps `text` unchanged when the read fails.
    BiString read;
    if (!stream.ReadString(read))
        return false;
    text.assign(read.CStr());
    return true;
}

// A serial or relative identifier never comes near this; longer values in
// a calibration file are refused rather than cut.
constexpr std::size_t kXmlTextArea = 4096;

} // namespace

bool RecDeviceInfo::WriteBinary(BiStream& stream) const
{
    // The chain stops at the first failed write, so a false result can leave part of a record in
    // the stream.
    return WriteText(stream, m_identifier) && stream.WriteInt32(m_kind) && stream.WriteInt32(m_transformType)
           && WriteText(stream, m_relativeToDevice);
}

bool RecDeviceInfo::ReadBinary(BiStream& stream)
{
    if (!ReadText(stream, m_identifier) || !stream.ReadInt32(m_kind))
        return false;
    std::int32_t type = 0;
    if (!stream.ReadInt32(type))
        return false;
    // A stored -5 becomes 0 while 3 stays 3; ReadXml does no such correction.
    m_transformType = type < 0 ? 0 : type;
    return ReadText(stream, m_relativeToDevice);
}

bool RecDeviceInfo::WriteBinaryShort(BiStream& stream) const
{
    return WriteText(stream, m_identifier) && stream.WriteInt32(m_kind);
}

bool RecDeviceInfo::ReadBinaryShort(BiStream& stream)
{
    if (!ReadText(stream, m_identifier))
        return false;
    std::int32_t kind = 0;
    const bool read = stream.ReadInt32(kind);
    m_kind = read ? kind : 0;
    return read;
}

void RecDeviceInfo::WriteXml(XmlSerializer& xml) const
{
    xml.BeginElement("Device");
    xml.WriteString("Serial", m_identifier.c_str());
    xml.WriteInt("Type", m_kind);
    // ReadXml gives up on the later elements when either field of view is missing, so without
    // these zeros the transform type and the relative device would not be read back.
    xml.WriteInt("HorizontalFov", 0);
    xml.WriteInt("VerticalFov", 0);
    xml.WriteInt("TransformType", m_transformType);
    xml.WriteString("RelativeToDevice", m_relativeToDevice.c_str());
    xml.EndElement();
}

bool RecDeviceInfo::ReadXml(XmlSerializer& xml)
{
    std::vector<char> text(kXmlTextArea, '\0');
    // Failing here leaves the object as it was; a missing "Type" further down fails after the
    // identifier has already been replaced.
    if (!xml.FindElement("Device") || !xml.ReadString("Serial", text.data(), text.size()))
        return false;
    m_identifier.assign(text.data());
    std::int32_t kind = 0;
    if (!xml.ReadInt("Type", kind))
        return false;
    m_kind = kind;
    // The reader moves forward only: once a value element is missing, the
    // end of "Device" has been reached and the later ones are not looked
    // for (they would be searched for in the next element).
    m_transformType = 0;
    // Both optional values are reset before the early returns below, so an object that is reused
    // does not keep those of its previous device.
    m_relativeToDevice.clear();
    float ignored = 0.0f;
    // The two angles are read only to move past them. From here on a missing element still counts
    // as success, since the serial and type are known.
    if (!xml.ReadFloat("HorizontalFov", ignored) || !xml.ReadFloat("VerticalFov", ignored))
        return true;
    std::int32_t type = 0;
    if (!xml.ReadInt("TransformType", type))
        return true;
    m_transformType = type;
    // The buffer still holds the serial; clearing it keeps that from being taken as the relative
    // identifier.
    text[0] = '\0';
    if (!xml.ReadString("RelativeToDevice", text.data(), text.size()))
        return true;
    m_relativeToDevice.assign(text.data());
    xml.SkipElement();
    return true;
}

// The names are string literals, so the pointer stays valid and must not be freed. Kind 11 has no
// name of its own and gives "Unknown".
const char* DeviceKindName(std::int32_t kind)
{
    switch (kind) {
    case 1: return "Sensor";
    case 2: return "Canon";
    case 3: return "NetSensor";
    case 4: return "NetWeb";
    case 5: return "NetCanon";
    case 6: return "Web";
    case 7: return "Kinect";
    case 8: return "NetKinect";
    case 9: return "Intel";
    case 10: return "NetIntel";
    default: return "Unknown";
    }
}

// Adds the recorded stream to the live kinds, so a new live kind has to be entered only in
// IsLiveDepthDeviceKind.
bool IsDepthDeviceKind(std::int32_t kind)
{
    return IsLiveDepthDeviceKind(kind) || kind == 11;
}

bool IsLiveDepthDeviceKind(std::int32_t kind)
{
    return kind == 1 || kind == 3 || kind == 7 || kind == 8 || kind == 9 || kind == 10;
}

bool IsNetworkDeviceKind(std::int32_t kind)
{
    return kind == 3 || kind == 4 || kind == 5 || kind == 8 || kind == 10;
}

bool IsPhotoCameraKind(std::int32_t kind)
{
    return kind == 2 || kind == 5;
}

// Photo cameras and webcams are picked out first and everything left in the range counts as a
// depth sensor: 5 gives 2, 6 gives 4, 11 gives 1 and 12 gives 0. The remaining kinds are the ones
// IsDepthDeviceKind accepts, so a new kind means checking both functions and the upper bound here.
std::int32_t DeviceClassOfKind(std::int32_t kind)
{
    if (kind < 1 || kind > 11)
        return 0;
    if (kind == 2 || kind == 5)
        return 2;
    if (kind == 4 || kind == 6)
        return 4;
    return 1;
}
