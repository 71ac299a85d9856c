#pragma once

#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/vstreams/TempFolder.h"

namespace vimage {

// Collects mask images as PNG (compression level 1) into a container kept in
// one new file of a temporary folder; the file goes with the last holder of
// the wrapper or of a container it made.
class IAlphaImportWrapper
{
public:
    virtual ~IAlphaImportWrapper() = default;
    // Nothing happens without a file or an image; the builder's answer is
    // not reported.
    virtual void Add(std::shared_ptr<IImage> image) = 0;
    // Empty when no file could be made or nothing was added.
    virtual std::shared_ptr<IImageContainer> Finish() = 0;
};

class AlphaImportWrapperImp : public IAlphaImportWrapper
{
public:
    AlphaImportWrapperImp(std::shared_ptr<IImageEncoder> encoder, std::shared_ptr<vstreams::ITempFolder> tempFolder);
    void Add(std::shared_ptr<IImage> image) override;
    std::shared_ptr<IImageContainer> Finish() override;

private:
    std::unique_ptr<IImageContainerBuilder> m_builder;
};

// Empty without a folder.
std::shared_ptr<IAlphaImportWrapper> CreateAlphaImportWrapper(std::shared_ptr<vstreams::ITempFolder> tempFolder);

} // namespace vimage
