#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"
#include "imageprocessing/vimageexport/ExportWorker.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <functional>
#include <memory>
#include <string>

namespace vimage {

struct ImageZipPackerParams
{
    std::shared_ptr<IImageArray> images;
    std::shared_ptr<IImageEncoder> encoder;
    // Writable and seekable; receives every encoded image, back to back.
    std::shared_ptr<vstreams::IStream> scratch;
    std::string zipPath;
    int digits = 8; // minimum width of the number in an entry name
    std::string prefix;
    std::string suffix;
    vzip::EntryOptions entryOptions{true, 9, std::string()}; // deflate at level 9, no password
    std::function<void(double)> onProgress;                  // fraction 0..1
};

// Packs every image of an array as entries prefix + number + suffix of a new
// ZIP file. Progress climbs to 0.5 while the images are encoded into the
// scratch stream and from 0.5 to 1.0 while the archive is written. The
// archive is built beside `zipPath` and takes its place only when complete:
// a failed run leaves whatever was at `zipPath` as it was.
class IImageZipPacker
{
public:
    // Waits for a running worker.
    virtual ~IImageZipPacker() = default;
    virtual bool Run() = 0;
    virtual void RunAsync(std::function<void(bool)> onFinished) = 0;
};

class ImageZipPackerImp : public IImageZipPacker
{
public:
    explicit ImageZipPackerImp(ImageZipPackerParams params) : m_params(std::move(params)) {}
    bool Run() override;
    void RunAsync(std::function<void(bool)> onFinished) override;

private:
    bool Job();
    bool Pack(const std::string& archivePath);
    void Report(double fraction) const;

    ImageZipPackerParams m_params;
    ExportWorker m_worker; // last: joined before the parameters go
};

// Empty without images, with 0 images, or without an encoder, a scratch
// stream or a ZIP path.
std::unique_ptr<IImageZipPacker> CreateImageZipPacker(const ImageZipPackerParams& params);

} // namespace vimage
