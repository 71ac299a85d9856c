#include "Module/Filtering/Processors/ImportProcessors.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimageactions/ChannelOperations.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"

#include <algorithm>

namespace vimport {

namespace {

constexpr std::int32_t kMaximumSide = 3840;
// Lays the photo at the origin; a later photo of another size is scaled.
constexpr int kBackgroundMode = 1;

// The image, resized when its longer side is above the maximum and the
// user has not lifted the limit.
std::shared_ptr<vimage::IImage> LimitSize(std::shared_ptr<vimage::IImage> image, std::int32_t maximumSide,
                                          vimage::IImageAction& resize)
{
    if (!image)
        return nullptr;
    if (std::max(image->Width(), image->Height()) <= maximumSide || Settings::Image3DView().UnlimitedImportSize)
        return image;
    return resize.Apply(image.get());
}

} // namespace

DefaultImageProcessorImp::DefaultImageProcessorImp()
    : m_maximumSide(kMaximumSide)
    , m_resize(vimage::opencv::CreateResizeAction(kMaximumSide))
{
}

std::shared_ptr<vimage::IImage> DefaultImageProcessorImp::Process(std::shared_ptr<vimage::IImage> image)
{
    const bool withAlpha = image && image->BytesPerPixel() == 4;
    std::shared_ptr<vimage::IImage> limited = LimitSize(std::move(image), m_maximumSide, *m_resize);
    if (!limited || !withAlpha)
        return limited;
    const cv::Mat colour = vimage::opencv::SplitColorAlpha(vimage::opencv::ToMat(limited.get())).first;
    return colour.empty() ? nullptr : vimage::opencv::MakeImage(colour);
}

FillBackgroundAndSaveAlphaMaskImp::FillBackgroundAndSaveAlphaMaskImp(
    std::shared_ptr<vimage::IAlphaImportWrapper> receiver, std::uint32_t colour)
    : m_maximumSide(kMaximumSide)
    , m_receiver(std::move(receiver))
    , m_colour(colour)
    , m_resize(vimage::opencv::CreateResizeAction(kMaximumSide))
{
}

std::shared_ptr<vimage::IImage> FillBackgroundAndSaveAlphaMaskImp::Process(std::shared_ptr<vimage::IImage> image)
{
    const bool withAlpha = image && image->BytesPerPixel() == 4;
    std::shared_ptr<vimage::IImage> limited = LimitSize(std::move(image), m_maximumSide, *m_resize);
    if (!limited || !withAlpha)
        return limited;
    const std::shared_ptr<vimage::IImageAction> background =
        vimage::CreateMaskedBackgroundAction(m_colour, kBackgroundMode);
    std::shared_ptr<vimage::IImage> composed = background ? background->Apply(limited.get()) : nullptr;
    if (!composed || composed->BytesPerPixel() != 3)
        return nullptr;
    if (m_receiver) {
        const cv::Mat alpha = vimage::opencv::SplitColorAlpha(vimage::opencv::ToMat(limited.get())).second;
        if (!alpha.empty())
            m_receiver->Add(vimage::opencv::MakeImage(alpha));
    }
    return composed;
}

std::shared_ptr<IImageProcessor> CreateDefaultImageProcessor()
{
    return std::make_shared<DefaultImageProcessorImp>();
}

std::shared_ptr<IImageProcessor> CreateFillBackgroundAndSaveAlphaMask(
    std::shared_ptr<vimage::IAlphaImportWrapper> receiver, std::uint32_t colour)
{
    return std::make_shared<FillBackgroundAndSaveAlphaMaskImp>(std::move(receiver), colour);
}

} // namespace vimport
