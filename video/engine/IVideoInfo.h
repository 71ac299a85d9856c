#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vvideo {

// The colour description of a stream, as the decoder's enumeration values.
struct ColorDescription
{
    int32_t primaries = 0;
    int32_t transfer = 0;
    int32_t matrix = 2;
    int32_t range = 0; // 2 is full range
    // Non-zero asks the colour conversion for exact transfer curves.
    int32_t exactTransfer = 0;
};

enum CodecKind : int
{
    H264 = 0,
    Hevc = 1,
    Other = 2,
};

// Description of a loaded video; immutable once published.
class IVideoInfo
{
public:
    virtual ~IVideoInfo() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetDisplayWidth() const = 0;
    virtual int GetDisplayHeight() const = 0;
    virtual bool HasNonSquarePixels() const = 0;
    // Degrees of the display matrix (0 without one).
    virtual double GetRotationAngle() const = 0;
    // Quarter turns (0..3) counter-clockwise.
    virtual int GetRotation() const = 0;
    virtual int64_t GetFrameCount() const = 0;
    // Microseconds.
    virtual int64_t GetDuration() const = 0;
    virtual int GetFrameRateNum() const = 0;
    virtual int GetFrameRateDen() const = 0;
    virtual int64_t GetBitRate() const = 0;
    virtual ColorDescription GetColorDescription() const = 0;
    // "range-primaries-transfer-matrix".
    virtual std::string GetColorDescriptionString() const = 0;
    virtual int GetFormatKind() const = 0;
    virtual int GetPixelFormat() const = 0;
    virtual std::string GetPixelFormatName() const = 0;
    // A CodecKind value.
    virtual int GetCodec() const = 0;
    virtual std::string GetCodecName() const = 0;
    virtual std::string GetProfileName() const = 0;
    // "format_<tag>" for the container's tags, "video_<tag>" for the stream's.
    virtual std::unordered_map<std::string, std::string> GetMetadata() const = 0;
    virtual bool HasAlpha() const = 0;
    virtual bool NeedsConversion() const = 0;
    virtual bool IsConversionAvailable() const = 0;
    virtual bool IsValid() const = 0;
};

} // namespace vvideo
