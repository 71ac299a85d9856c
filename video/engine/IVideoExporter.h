#pragma once

#include "video/engine/IVideoInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vimage {
class IImageArray;
}

namespace vstreams {
class IStream;
}

namespace vvideo {

// What an export writes and whom it tells. A new record is refused by the
// exporter until its rate, bit rate, table and output are set.
struct EncodingOptions
{
    int32_t bitRate = 0;   // bits per second
    int32_t frameRate = 0; // frames per second
    int64_t reserved = 0;  // kept for the video export; the exporter ignores it
    ColorDescription color; // of the output; the stream headers carry it
    // sRGB to Y'CbCr of `color`: cell (B << 16) | (G << 8) | R holds Y', Cb, Cr.
    std::vector<uint8_t> lut;
    std::string name; // kept for the video export; the exporter ignores it
    std::shared_ptr<vstreams::IStream> output; // receives the MP4 bytes; must be open
    std::function<void(double)> onProgress;    // 0..1; may be empty
    std::function<void(bool)> onFinished;      // true on success; may be empty
};

// Writes images as H.264 in MP4. Exports run one at a time: a new one first
// waits for the previous asynchronous one. None of the operations may be
// called from inside the callbacks of an asynchronous export.
class IVideoExporter
{
public:
    virtual ~IVideoExporter() = default;
    // Runs on the calling thread; true on success.
    virtual bool Export(std::shared_ptr<vimage::IImageArray> images, const EncodingOptions& options) = 0;
    // Prepares on the calling thread and encodes on a worker; the result
    // comes only through onFinished.
    virtual void ExportAsync(std::shared_ptr<vimage::IImageArray> images, const EncodingOptions& options) = 0;
};

} // namespace vvideo
