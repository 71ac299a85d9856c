#pragma once

#include <cstdint>
#include <string>

class BiStream;
class XmlSerializer;

// The identity of a capture device. The identifier (the vendor's serial, or
// the remote device's serial for devices of remote stations) is the key of
// the device configuration, the depth maps, calibrations and recordings;
// two infos denote the same device when their identifiers are equal.
//
// A copy carries the identifier, kind, transform type and relative-to
// identifier; the model name stays with the device's own info.
class RecDeviceInfo
{
public:
    struct DeviceType
    {
        enum Type : std::int32_t
        {
            None = 0,
            Sensor = 1,
            Canon = 2,
            NetSensor = 3,
            NetWeb = 4,
            NetCanon = 5,
            Web = 6,
            Kinect = 7,
            NetKinect = 8,
            Intel = 9,
            NetIntel = 10,
            IntelFile = 11, // a recorded Intel stream played back as a device
        };
    };

    RecDeviceInfo() = default;
    RecDeviceInfo(std::string identifier, std::int32_t kind)
        : m_identifier(std::move(identifier))
        , m_kind(kind)
    {
    }
    explicit RecDeviceInfo(std::int32_t kind)
        : m_kind(kind)
    {
    }
    RecDeviceInfo(const RecDeviceInfo& other)
        : m_identifier(other.m_identifier)
        , m_kind(other.m_kind)
        , m_transformType(other.m_transformType)
        , m_relativeToDevice(other.m_relativeToDevice)
    {
    }
    RecDeviceInfo& operator=(const RecDeviceInfo& other)
    {
        if (this != &other) {
            m_identifier = other.m_identifier;
            m_kind = other.m_kind;
            m_transformType = other.m_transformType;
            m_relativeToDevice = other.m_relativeToDevice;
        }
        return *this;
    }

    const std::string& Identifier() const { return m_identifier; }
    std::int32_t Kind() const { return m_kind; }
    std::int32_t TransformType() const { return m_transformType; }
    const std::string& RelativeToDevice() const { return m_relativeToDevice; }
    const std::string& ModelName() const { return m_modelName; }

    void SetIdentifier(const std::string& identifier) { m_identifier = identifier; }
    void SetKind(std::int32_t kind) { m_kind = kind; }
    void SetTransformType(std::int32_t type) { m_transformType = type; }
    void SetRelativeToDevice(const std::string& identifier) { m_relativeToDevice = identifier; }
    void SetModelName(const std::string& name) { m_modelName = name; }

    // Identifier, kind, transform type, relative-to identifier (texts as an
    // int32 count and the bytes). Reading stores a negative transform type
    // as 0 and fails when any item cannot be read (what was read stays).
    bool WriteBinary(BiStream& stream) const;
    bool ReadBinary(BiStream& stream);
    // Identifier and kind. The kind is written only after the identifier
    // was; a record whose kind cannot be read fails with kind 0.
    bool WriteBinaryShort(BiStream& stream) const;
    bool ReadBinaryShort(BiStream& stream);
    // The element "Device" with the value elements "Serial", "Type",
    // "HorizontalFov" (0), "VerticalFov" (0), "TransformType" and
    // "RelativeToDevice". Reading needs "Serial" and a numeric "Type"; a
    // missing "TransformType" gives 0, a missing "RelativeToDevice" an
    // empty text; a negative transform type is kept.
    void WriteXml(XmlSerializer& xml) const;
    bool ReadXml(XmlSerializer& xml);

private:
    std::string m_identifier;
    std::int32_t m_kind = DeviceType::None;
    std::int32_t m_transformType = 0;
    std::string m_relativeToDevice;
    std::string m_modelName;
};

// Byte-wise, case-sensitive identifier equality; kinds take no part.
inline bool IsSameDevice(const RecDeviceInfo& a, const RecDeviceInfo& b)
{
    return a.Identifier() == b.Identifier();
}

// "Sensor", "Canon", ... for 1-10; "Unknown" for every other value.
const char* DeviceKindName(std::int32_t kind);
// 1, 3, 7, 8, 9, 10, 11.
bool IsDepthDeviceKind(std::int32_t kind);
// 3, 4, 5, 8, 10.
bool IsNetworkDeviceKind(std::int32_t kind);
// 2 and 5.
bool IsPhotoCameraKind(std::int32_t kind);
// The bit of a kind in the start masks: 1 depth sensors, 2 photo cameras,
// 4 webcams, 0 outside 1-11.
std::int32_t DeviceClassOfKind(std::int32_t kind);
// The kinds whose presence counts as "a depth device is registered": the
// depth kinds without the recorded stream (11).
bool IsLiveDepthDeviceKind(std::int32_t kind);
