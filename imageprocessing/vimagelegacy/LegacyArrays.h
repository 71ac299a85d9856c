#pragma once

#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimagelegacy/LegacyInterfaces.h"

#include <string>
#include <vector>

namespace vimage {
namespace legacy {

// Applies an action to each image of another legacy array; appending and
// the read-only state are the source's.
class ImageActionArrayImp : public ImageArray
{
public:
    ImageActionArrayImp(std::shared_ptr<ImageArray> source, std::shared_ptr<IImageAction> action);
    size_t Count() override;
    bool Append(std::shared_ptr<IImage> image) override;
    std::shared_ptr<IImage> GetImage(size_t position) override;
    bool IsReadOnly() override;

private:
    std::shared_ptr<ImageArray> m_source;
    std::shared_ptr<IImageAction> m_action;
};

// A read-only array over image files, decoded by content on each GetImage.
class ImageFileListArrayImp : public ImageArray
{
public:
    explicit ImageFileListArrayImp(std::vector<std::string> files) : m_files(std::move(files)) {}
    size_t Count() override { return m_files.size(); }
    bool Append(std::shared_ptr<IImage>) override { return false; }
    std::shared_ptr<IImage> GetImage(size_t position) override;
    bool IsReadOnly() override { return true; }

private:
    std::vector<std::string> m_files;
};

// Empty when either is missing.
std::shared_ptr<ImageArray> CreateImageActionArray(std::shared_ptr<ImageArray> source,
                                                   std::shared_ptr<IImageAction> action);
std::shared_ptr<ImageArray> CreateImageFileListArray(const std::vector<std::string>& paths);

} // namespace legacy
} // namespace vimage
