#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"

#include <cstdint>
#include <memory>

// The processors photos and video frames pass through when they enter the
// 3D View workflow from outside: both limit the size (longer side 3840
// unless the Image3DView setting "UnlimitedImportSize" is on) and turn four
// channels into three. CPU only; Process never changes its input.
namespace vimport {

class IImageProcessor
{
public:
    virtual ~IImageProcessor() = default;
    // Empty for no image or a failed step.
    virtual std::shared_ptr<vimage::IImage> Process(std::shared_ptr<vimage::IImage> image) = 0;
};

// Drops the alpha channel; the colour bytes stay as they are.
class DefaultImageProcessorImp : public IImageProcessor
{
public:
    DefaultImageProcessorImp();
    std::shared_ptr<vimage::IImage> Process(std::shared_ptr<vimage::IImage> image) override;

private:
    std::int32_t m_maximumSide;
    std::shared_ptr<vimage::IImageAction> m_resize;
};

// Composes a four-channel image over a solid colour and hands its alpha,
// as a one-channel mask of the (resized) size, to the receiver.
class FillBackgroundAndSaveAlphaMaskImp : public IImageProcessor
{
public:
    FillBackgroundAndSaveAlphaMaskImp(std::shared_ptr<vimage::IAlphaImportWrapper> receiver, std::uint32_t colour);
    std::shared_ptr<vimage::IImage> Process(std::shared_ptr<vimage::IImage> image) override;

private:
    std::int32_t m_maximumSide;
    std::shared_ptr<vimage::IAlphaImportWrapper> m_receiver; // may be empty
    std::uint32_t m_colour;
    std::shared_ptr<vimage::IImageAction> m_resize;
};

std::shared_ptr<IImageProcessor> CreateDefaultImageProcessor();
// receiver may be empty; colour goes unchanged to the background action.
std::shared_ptr<IImageProcessor> CreateFillBackgroundAndSaveAlphaMask(
    std::shared_ptr<vimage::IAlphaImportWrapper> receiver, std::uint32_t colour);

} // namespace vimport
