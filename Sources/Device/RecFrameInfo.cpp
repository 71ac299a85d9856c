/*
 * Describes a picture by an identifier, a pixel type, a stream type and a map of named numbers, in
 * which even the resolution is kept. Init starts the map afresh, the field-of-view setters derive
 * their values from the resolution stored there, and the free functions at the end read it back
 * with defaults. Write and Read must agree on the field order; Read also lets a forced device
 * configuration replace stored values.
 */
#include "Sources/Device/RecFrameInfo.h"

#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BiVector/BiString.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// The smallest attribute on disk: an empty name (4 bytes) and a double.
constexpr std::int64_t kMinAttributeBytes = 12;

// Goes through a C string, so text after an embedded zero byte is not written.
bool WriteText(BiStream& stream, const std::string& text)
{
    return stream.WriteString(BiString(text.c_str()));
}

bool ReadText(BiStream& stream, std::string& text)
{
    BiString read;
    if (!stream.ReadString(read))
        return false;
    text.assign(read.CStr());
    return true;
}

} // namespace

// Drops all earlier attributes, so field-of-view values must be set after this call.
void RecFrameInfo::Init(const std::string& identifier, int width, int height, std::int32_t pixelType,
                        std::int32_t streamType)
{
    m_attributes.clear();
    SetIntAttribute("RESOLUTION_X", width);
    SetIntAttribute("RESOLUTION_Y", height);
    m_pixelType = pixelType;
    m_identifier = identifier;
    m_streamType = streamType;
}

void RecFrameInfo::Init(const BiString& identifier, int width, int height, std::int32_t pixelType,
                        std::int32_t streamType)
{
    Init(std::string(identifier.CStr()), width, height, pixelType, streamType);
}

void RecFrameInfo::Assign(const RecFrameInfo& other)
{
    if (this == &other)
        return;
    m_attributes = other.m_attributes;
    m_identifier = other.m_identifier;
    m_pixelType = other.m_pixelType;
    m_streamType = other.m_streamType;
}

// A null out is allowed and makes this a plain test for presence.
bool RecFrameInfo::GetAttribute(const std::string& name, double* out) const
{
    const auto found = m_attributes.find(name);
    if (found == m_attributes.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

// 639.9 gives 639 and 3e9 gives 2147483647. The limits are tested before the cast because
// converting an out-of-range double to int is undefined. When the attribute is missing, out keeps
// its old value, which the resolution getters rely on.
bool RecFrameInfo::GetIntAttribute(const std::string& name, int* out) const
{
    double value = 0.0;
    if (!GetAttribute(name, &value))
        return false;
    if (out) {
        // Truncation toward zero, kept inside int for absurd stored values.
        if (std::isnan(value))
            *out = 0;
        else if (value >= 2147483647.0)
            *out = 2147483647;
        else if (value <= -2147483648.0)
            *out = -2147483647 - 1;
        else
            *out = static_cast<int>(value);
    }
    return true;
}

void RecFrameInfo::SetAttribute(const std::string& name, double value)
{
    m_attributes[name] = value;
}

void RecFrameInfo::SetIntAttribute(const std::string& name, int value)
{
    m_attributes[name] = static_cast<double>(value);
}

// Uses the stored resolution, or 640 x 480 if none is set, so Init belongs before it. A width of
// 640 with fx 320 gives 2 * atan(1), about 1.571 radians. Only fx is kept as the focal length; fy
// shows in the vertical angle alone.
void RecFrameInfo::SetFovFromFocalLength(float fx, float fy)
{
    const float w = static_cast<float>(GetResolutionX(*this));
    const float h = static_cast<float>(GetResolutionY(*this));
    SetAttribute("DEPTH_HORIZONTAL_FOV", 2.0f * std::atan(w * 0.5f / fx));
    SetAttribute("DEPTH_VERTICAL_FOV", 2.0f * std::atan(h * 0.5f / fy));
    SetAttribute("PROP_FOCAL_LENGTH_PX", fx);
}

// Angles come in as degrees and are stored as radians. The focal length follows from the diagonal:
// 640 x 480 has a diagonal of 800 pixels, so 90 degrees gives 400 / tan(45°) = 400.
void RecFrameInfo::SetFovFromAngles(float horizontalDegrees, float verticalDegrees, float diagonalDegrees)
{
    const float w = static_cast<float>(GetResolutionX(*this));
    const float h = static_cast<float>(GetResolutionY(*this));
    SetAttribute("DEPTH_HORIZONTAL_FOV", horizontalDegrees * kPi / 180.0f);
    SetAttribute("DEPTH_VERTICAL_FOV", verticalDegrees * kPi / 180.0f);
    SetAttribute("PROP_FOCAL_LENGTH_PX",
                 std::sqrt(w * w + h * h) * 0.5f / std::tan(diagonalDegrees * kPi / 180.0f * 0.5f));
}

// Assumes a 90-degree diagonal: the tangent is 1, so the focal length is half the diagonal. For
// 640 x 480 that is 400, giving about 1.349 radians across and 1.081 down.
void RecFrameInfo::SetDefaultFov()
{
    const float w = static_cast<float>(GetResolutionX(*this));
    const float h = static_cast<float>(GetResolutionY(*this));
    const float f = std::sqrt(w * w + h * h) * 0.5f / std::tan(0.7853982f);
    SetAttribute("DEPTH_HORIZONTAL_FOV", 2.0f * std::atan(w * 0.5f / f));
    SetAttribute("DEPTH_VERTICAL_FOV", 2.0f * std::atan(h * 0.5f / f));
    SetAttribute("PROP_FOCAL_LENGTH_PX", f);
}

// The order is identifier, pixel type, 64-bit count, name and value pairs, stream type; Read
// expects exactly this.
bool RecFrameInfo::Write(BiStream& stream) const
{
    if (!WriteText(stream, m_identifier) || !stream.WriteInt32(m_pixelType)
        || !stream.WriteInt64(static_cast<std::int64_t>(m_attributes.size())))
        return false;
    for (const auto& attribute : m_attributes) {
        if (!WriteText(stream, attribute.first) || !stream.WriteDouble(attribute.second))
            return false;
    }
    return stream.WriteInt32(m_streamType);
}

// Fields are filled as they are read, so after a false result the object may be partly overwritten
// and should not be used.
bool RecFrameInfo::Read(BiStream& stream)
{
    std::int64_t count = 0;
    if (!ReadText(stream, m_identifier) || !stream.ReadInt32(m_pixelType) || !stream.ReadInt64(count))
        return false;
    // The count is unsigned on disk; one the remaining bytes cannot hold
    // is refused before the loop starts.
    const std::uint64_t attributes = static_cast<std::uint64_t>(count);
    // With 120 bytes left, at most 10 attributes are accepted. A negative count turns into a huge
    // unsigned one and is refused too. If the remaining size is reported as negative, the check is
    // skipped and the loop ends at the first failed read.
    const std::int64_t remaining = stream.RemainingBytes64();
    if (remaining >= 0 && attributes > static_cast<std::uint64_t>(remaining / kMinAttributeBytes))
        return false;

    m_attributes.clear();
    const bool forced = IsDeviceConfigForced(m_identifier.c_str());
    for (std::uint64_t i = 0; i < attributes; ++i) {
        std::string name;
        double value = 0.0;
        if (!ReadText(stream, name) || !stream.ReadDouble(value))
            return false;
        // The stored value has been read already, so replacing it leaves the stream position
        // correct.
        float configured = 0.0f;
        if (forced && GetDeviceConfigFloat(m_identifier.c_str(), name.c_str(), &configured))
            value = configured;
        m_attributes[name] = value;
    }
    if (!stream.ReadInt32(m_streamType))
        return false;

    // The loop can only replace names present in the stream; these three are set even if it lacked
    // them. The coefficients are fetched again as doubles, so they are not left rounded to float.
    if (forced) {
        const char* serial = m_identifier.c_str();
        double coefficient = 0.0;
        if (GetDeviceConfigDouble(serial, "DEPTH_CALIB_A0", &coefficient))
            SetAttribute("DEPTH_CALIB_A0", coefficient);
        if (GetDeviceConfigDouble(serial, "DEPTH_CALIB_A1", &coefficient))
            SetAttribute("DEPTH_CALIB_A1", coefficient);
        int type = 0;
        if (GetDeviceConfigInt(serial, "DEPTH_CALIB_TYPE", &type))
            SetIntAttribute("DEPTH_CALIB_TYPE", type);
    }
    return true;
}

// The default remains only if the attribute is missing; a stored 0 is returned as 0.
int GetResolutionX(const RecFrameInfo& info)
{
    int value = 640;
    info.GetIntAttribute("RESOLUTION_X", &value);
    return value;
}

int GetResolutionY(const RecFrameInfo& info)
{
    int value = 480;
    info.GetIntAttribute("RESOLUTION_Y", &value);
    return value;
}

// Rows carry no padding: at width 640, Depth16 gives 1280 bytes and Color32 gives 2560. An
// unlisted pixel type gives 0, which callers must not use as a divisor.
int GetFrameRowBytes(const RecFrameInfo& info)
{
    const int width = GetResolutionX(info);
    switch (info.PixelType()) {
    case RecFrameInfo::Rgb24: return width * 3;
    case RecFrameInfo::Depth16: return width * 2;
    case RecFrameInfo::Infrared8: return width;
    case RecFrameInfo::PointCloud: return width * 16;
    case RecFrameInfo::Pixel32:
    case RecFrameInfo::Color32: return width * 4;
    default: return 0;
    }
}

bool IsDepthFormat(const RecFrameInfo& info)
{
    return info.PixelType() == RecFrameInfo::Depth16;
}
