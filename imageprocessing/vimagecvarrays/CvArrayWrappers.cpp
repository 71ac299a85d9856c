/*
 * Serves images on demand, from a list of paths or from two arrays read in parallel, and builds
 * halving pyramids. The factories check their input once, so the array classes use their members
 * without further tests. A merged array reads the same index from both sources and passes the pair
 * to MergeChannels, which answers a missing image, a mismatch or a standard exception with an
 * empty pointer.
 */
#include "imageprocessing/vimagecvarrays/CvArrayWrappers.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageactions/ChannelOperations.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"

#include <exception>

namespace vimage {

size_t ImageFileListArrayImp::Count()
{
    return m_paths.size();
}

std::shared_ptr<IImage> ImageFileListArrayImp::GetImage(size_t index)
{
    if (index >= m_paths.size())
        return {};
    return opencv::LoadImage(m_paths[index]);
}

size_t MergedImageArrayImp::Count()
{
    return m_first->Count();
}

std::shared_ptr<IImage> MergedImageArrayImp::GetImage(size_t index)
{
    if (index >= m_first->Count())
        return {};
    // The index is checked against the first array only; equal counts at creation make it fit the
    // second. An image that failed to load arrives here empty and is refused by MergeChannels.
    return opencv::MergeChannels(m_first->GetImage(index), m_second->GetImage(index));
}

std::shared_ptr<IImageArray> CreateImageFileListArray(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return {};
    return std::make_shared<ImageFileListArrayImp>(paths);
}

std::shared_ptr<IImageArray> CreateMergedImageArray(std::shared_ptr<IImageArray> first,
                                                    std::shared_ptr<IImageArray> second)
{
    if (!first || !second || first->Count() != second->Count())
        return {};
    return std::make_shared<MergedImageArrayImp>(std::move(first), std::move(second));
}

namespace opencv {

std::shared_ptr<IImage> MergeChannels(std::shared_ptr<IImage> first, std::shared_ptr<IImage> second)
{
    // A 3-byte colour image and a 1-byte mask add up to 4 and pass; a 4-byte image and a mask make
    // 5 and are refused.
    if (!first || !second || first->Width() != second->Width() || first->Height() != second->Height()
        || first->BytesPerPixel() + second->BytesPerPixel() != 4)
        return {};
    try {
        cv::Mat merged = MergeColorAlpha(ToMat(first.get()), ToMat(second.get()));
        if (merged.empty())
            return {};
        return MakeImage(std::move(merged));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::shared_ptr<IImage>> BuildHalvingPyramid(std::shared_ptr<IImage> image)
{
    std::vector<std::shared_ptr<IImage>> levels;
    if (!image || image->Width() <= 0 || image->Height() <= 0)
        return levels;
    levels.push_back(image->Clone());
    int w = image->Width();
    int h = image->Height();
    // A 5 x 2 image gives 5 x 2, 2 x 1 and 1 x 1. Each level is resized from the one before it, so
    // one failure ends the chain and the levels already made are discarded.
    while (!(w == 1 && h == 1)) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        std::shared_ptr<IImage> next = CreateResizeToSizeAction({w, h})->Apply(levels.back().get());
        if (!next)
            return {};
        levels.push_back(std::move(next));
    }
    return levels;
}

} // namespace opencv
} // namespace vimage
