#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimageexport/ExportWorker.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"

#include <functional>
#include <memory>
#include <string>

namespace vimage {

struct ImageFolderWriterParams
{
    std::shared_ptr<IImageArray> images;    // written in index order
    std::shared_ptr<IImageEncoder> encoder;
    int digits = 8;                         // minimum width of the number
    std::string prefix;                     // folder path and start of the name
    std::string suffix;                     // normally the dotted extension
    std::function<void(double)> onProgress; // fraction 0..1
};

// Writes every image of an array to prefix + number + suffix, numbers from 0
// zero-padded to `digits`. Files of the same names are overwritten; on a
// failure the files before it stay.
class IImageFolderWriter
{
public:
    // Waits for a running worker.
    virtual ~IImageFolderWriter() = default;
    // Waits for a running worker, then writes on the calling thread.
    virtual bool Run() = 0;
    // Waits for a running worker, then writes on a new worker thread that
    // calls onFinished with the result; returns at once.
    virtual void RunAsync(std::function<void(bool)> onFinished) = 0;
};

class ImageFolderWriterImp : public IImageFolderWriter
{
public:
    explicit ImageFolderWriterImp(ImageFolderWriterParams params) : m_params(std::move(params)) {}
    bool Run() override;
    void RunAsync(std::function<void(bool)> onFinished) override;

private:
    bool Job();

    ImageFolderWriterParams m_params;
    ExportWorker m_worker; // last: joined before the parameters go
};

// Empty without images, with 0 images or without an encoder.
std::unique_ptr<IImageFolderWriter> CreateImageFolderWriter(const ImageFolderWriterParams& params);

} // namespace vimage
