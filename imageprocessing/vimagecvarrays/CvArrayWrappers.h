#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <memory>
#include <string>
#include <vector>

// Arrays over files and over pairs of arrays, and the helpers they use.
namespace vimage {

// Decodes its files anew on every read (unchanged channels); a file that
// does not open or decode gives an empty pointer.
class ImageFileListArrayImp : public IImageArray
{
public:
    explicit ImageFileListArrayImp(std::vector<std::string> paths) : m_paths(std::move(paths)) {}
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::vector<std::string> m_paths;
};

// Joins the channels of two arrays image by image (colour plus mask into
// BGRA); Count is the first array's.
class MergedImageArrayImp : public IImageArray
{
public:
    MergedImageArrayImp(std::shared_ptr<IImageArray> first, std::shared_ptr<IImageArray> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<IImageArray> m_first;
    std::shared_ptr<IImageArray> m_second;
};

// Empty for an empty list.
std::shared_ptr<IImageArray> CreateImageFileListArray(const std::vector<std::string>& paths);
// Empty when either is empty or their counts differ.
std::shared_ptr<IImageArray> CreateMergedImageArray(std::shared_ptr<IImageArray> first,
                                                    std::shared_ptr<IImageArray> second);

namespace opencv {

// A new image of the first image's channels followed by the second's; empty
// unless both are present, of one size, and their channels add up to four.
std::shared_ptr<IImage> MergeChannels(std::shared_ptr<IImage> first, std::shared_ptr<IImage> second);

// The image (cloned) and its successive halvings down to 1 x 1; a side of 1
// stays 1. Empty for an empty image or a failed resize.
std::vector<std::shared_ptr<IImage>> BuildHalvingPyramid(std::shared_ptr<IImage> image);

} // namespace opencv
} // namespace vimage
