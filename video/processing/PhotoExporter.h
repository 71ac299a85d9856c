#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace VexaImgProc {
class ImgProcLib;
}

// What the photo export asks of each written photo.
struct PhotoOutputSettings
{
    // Index in flags of the switch without which nothing is exported.
    static constexpr size_t ExportPhotosFlag = 1;

    int32_t width = 0;
    int32_t height = 0;
    std::array<uint8_t, 4> flags{};
    std::array<int32_t, 2> options{};
};

// Writes processed frames of the engine's current series as JPEG files.
// Frames come from the engine's full-size uncompressed cache in its display
// order and are scaled to the output size.
class PhotoExporter
{
public:
    PhotoExporter(std::shared_ptr<VexaImgProc::ImgProcLib> engine, const PhotoOutputSettings& settings);

    // Writes the frame nearest the angle (vutil::AngleToFrameIndex) as a
    // JPEG of quality 100; false when there is no frame or nothing was
    // written.
    bool SaveAtAngle(float angleDegrees, const std::string& path);

private:
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
    PhotoOutputSettings m_settings;
};

// Null without an engine, for a size that is not positive or when the engine
// holds no frame.
std::unique_ptr<PhotoExporter> MakePhotoExporter(const PhotoOutputSettings& settings,
                                                 std::shared_ptr<VexaImgProc::ImgProcLib> engine);
