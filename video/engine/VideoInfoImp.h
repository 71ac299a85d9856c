/*
 * Holds a video's description in public fields that loading code writes directly, while users read
 * it through the const interface. Nothing here locks, so filling must end before the record is
 * shared between threads.
 */
#pragma once

#include "video/engine/IVideoInfo.h"

namespace vvideo {

// The description as a plain record: filled once while the video loads (or
// by hand for synthetic videos), then shared read-only.
class VideoInfoImp : public IVideoInfo
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int GetDisplayWidth() const override { return displayWidth; }
    int GetDisplayHeight() const override { return displayHeight; }
    bool HasNonSquarePixels() const override;
    double GetRotationAngle() const override { return rotationAngle; }
    int GetRotation() const override { return rotation; }
    int64_t GetFrameCount() const override { return frameCount; }
    int64_t GetDuration() const override { return durationUs; }
    int GetFrameRateNum() const override { return frameRateNum; }
    int GetFrameRateDen() const override { return frameRateDen; }
    int64_t GetBitRate() const override { return bitRate; }
    ColorDescription GetColorDescription() const override { return colorDescription; }
    std::string GetColorDescriptionString() const override;
    int GetFormatKind() const override { return formatKind; }
    int GetPixelFormat() const override { return pixelFormat; }
    std::string GetPixelFormatName() const override { return pixelFormatName; }
    int GetCodec() const override { return codec; }
    std::string GetCodecName() const override { return codecName; }
    std::string GetProfileName() const override { return profileName; }
    // Returns a copy of the whole map, so keep the result when looking up several tags.
    std::unordered_map<std::string, std::string> GetMetadata() const override { return metadata; }
    bool HasAlpha() const override;
    bool NeedsConversion() const override;
    bool IsConversionAvailable() const override { return conversionAvailable; }
    bool IsValid() const override;

    int32_t width = 0;
    int32_t height = 0;
    // Must be set even for square pixels, then equal to width and height; left at 0 they make
    // IsValid false.
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    double rotationAngle = 0;
    int32_t rotation = 0;
    int64_t frameCount = 0;
    int64_t durationUs = 0;
    int32_t frameRateNum = 0;
    // Starts at 0 and IsValid does not test it, so check it before dividing.
    int32_t frameRateDen = 0;
    int64_t bitRate = 0;
    ColorDescription colorDescription;
    // A FrameFormatKind value; the initial 0 is Unknown, which makes NeedsConversion true.
    int32_t formatKind = 0;
    int32_t pixelFormat = -1;
    std::string pixelFormatName;
    int32_t codec = CodecKind::Other;
    std::string codecName;
    std::string profileName;
    // Matters to IsValid only when NeedsConversion is true; a Yuv420 video can be valid with this
    // false.
    bool conversionAvailable = false;
    std::unordered_map<std::string, std::string> metadata;
};

} // namespace vvideo
