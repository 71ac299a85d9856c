#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class BiStream;
class BiString;

// How to read the bytes of one picture: stream type (1 colour, 2 depth,
// 3 infrared, 4 point cloud), pixel type, the producing device's identifier
// and named attributes held as doubles ("RESOLUTION_X", "MAX_DEPTH", ...).
// Integer attributes are stored as doubles and read back truncated toward
// zero; a missing attribute is reported as missing, never as 0.
class RecFrameInfo
{
public:
    enum PixelType : std::int32_t
    {
        Rgb24 = 1,
        Depth16 = 2,
        Encoded = 3, // JPEG file bytes of a photo camera
        Infrared8 = 4,
        PointCloud = 5,
        Pixel32 = 6,
        Color32 = 7,
    };
    enum StreamType : std::int32_t
    {
        ColorStream = 1,
        DepthStream = 2,
        InfraredStream = 3,
        PointCloudStream = 4,
    };

    RecFrameInfo() = default;

    // A fresh info with "RESOLUTION_X"/"RESOLUTION_Y" and the given types.
    void Init(const std::string& identifier, int width, int height, std::int32_t pixelType, std::int32_t streamType);
    void Init(const BiString& identifier, int width, int height, std::int32_t pixelType, std::int32_t streamType);
    void Init(const char* identifier, int width, int height, std::int32_t pixelType, std::int32_t streamType)
    {
        Init(std::string(identifier ? identifier : ""), width, height, pixelType, streamType);
    }
    void Assign(const RecFrameInfo& other);

    void SetIdentifier(const std::string& identifier) { m_identifier = identifier; }
    const std::string& Identifier() const { return m_identifier; }
    std::int32_t PixelType() const { return m_pixelType; }
    std::int32_t StreamType() const { return m_streamType; }
    void SetPixelType(std::int32_t type) { m_pixelType = type; }
    void SetStreamType(std::int32_t type) { m_streamType = type; }

    bool GetAttribute(const std::string& name, double* out) const;
    bool GetIntAttribute(const std::string& name, int* out) const;
    void SetAttribute(const std::string& name, double value);
    void SetIntAttribute(const std::string& name, int value);
    const std::unordered_map<std::string, double>& Attributes() const { return m_attributes; }

    // Fields of view (radians) and focal length in pixels from the focal
    // lengths, from angles in degrees, or for a 90-degree diagonal.
    void SetFovFromFocalLength(float fx, float fy);
    void SetFovFromAngles(float horizontalDegrees, float verticalDegrees, float diagonalDegrees);
    void SetDefaultFov();

    // Identifier, pixel type, uint64 attribute count, (name, double) per
    // attribute, stream type. Read fails on any short read and on a count
    // the remaining bytes cannot hold; what was read stays. When the device
    // configuration of the identifier has "forceValues" set, its values
    // replace same-named attributes and set the depth-calibration ones.
    bool Write(BiStream& stream) const;
    bool Read(BiStream& stream);

private:
    std::int32_t m_streamType = 0;
    std::int32_t m_pixelType = 0;
    std::string m_identifier;
    std::unordered_map<std::string, double> m_attributes;
};

// "RESOLUTION_X" or 640, "RESOLUTION_Y" or 480.
int GetResolutionX(const RecFrameInfo& info);
int GetResolutionY(const RecFrameInfo& info);
// Bytes per row of the raw pixel types; 0 for encoded pictures and unknown
// types.
int GetFrameRowBytes(const RecFrameInfo& info);
bool IsDepthFormat(const RecFrameInfo& info);
