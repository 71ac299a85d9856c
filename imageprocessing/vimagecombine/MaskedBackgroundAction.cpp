/*
 * Lays masked photos over a background and premultiplies alpha. The background action carries
 * state from call to call: Apply compares the photo's size with the background's and with the last
 * size scaled for, and rebuilds the combine when the one it holds does not fit. The stored
 * background keeps its own size; scaled copies are handed to the combine instead. The factories at
 * the end refuse inputs that Apply relies on.
 */
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimage/ImageHelpers.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecombine/CombineActions.h"
#include "imageprocessing/vimagecombine/CombinePixels.h"

namespace vimage {
namespace {

bool SameSize(const ImageSize& a, const ImageSize& b)
{
    return a.width == b.width && a.height == b.height;
}

} // namespace

// Leaves combine empty, which tells Apply that the background is still to be made.
MaskedBackgroundActionImp::MaskedBackgroundActionImp(uint32_t colour, int combineMode)
    : combineMode(combineMode), colour(colour)
{
}

// Uses the background without a null check, so the caller has to rule out an empty one first, as
// the factory does.
MaskedBackgroundActionImp::MaskedBackgroundActionImp(std::shared_ptr<IImage> givenBackground, int sizeMode,
                                                     int combineMode)
    : combineMode(combineMode), sizeMode(sizeMode), background(std::move(givenBackground))
{
    combine = CreateCombineDestPoint(background, combineMode, 0, 0);
    if (sizeMode == BackgroundSizeMode::ResizePhoto)
        resizeAction = opencv::CreateResizeToSizeAction(background->Size());
}

std::shared_ptr<IImage> MaskedBackgroundActionImp::Apply(const IImage* photo)
{
    if (!photo)
        return {};
    if (!combine) {
        std::shared_ptr<IImage> made = opencv::CreateImage(photo->Width(), photo->Height(), PixelFormat::BGR);
        if (!made)
            return {};
        opencv::FillImage(made, colour);
        background = std::move(made);
        combine = CreateCombineDestPoint(background, combineMode, 0, 0);
    }
    const ImageSize photoSize = photo->Size();
    // Tested before the mode, so RequireSameSize photos are served here too.
    if (SameSize(photoSize, background->Size())) {
        // The combine may hold a background resized for another size.
        if (!SameSize(lastPhotoSize, ImageSize{})) {
            combine = CreateCombineDestPoint(background, combineMode, 0, 0);
            lastPhotoSize = ImageSize{};
        }
        return combine->Apply(photo);
    }
    switch (sizeMode) {
    case BackgroundSizeMode::ResizeBackground:
        // With an 800x600 background, a first 400x300 photo scales it, a second reuses that
        // combine, and an 800x600 photo returns to the unscaled background above.
        if (!SameSize(photoSize, lastPhotoSize)) {
            std::shared_ptr<IImageAction> resize = opencv::CreateResizeToSizeAction(photoSize);
            // Scales from the stored original, so losses from repeated resizing do not add up.
            std::shared_ptr<IImage> resized = resize->Apply(background.get());
            if (!resized)
                return {};
            // Members change only once the resize has worked; after a failure combine and
            // lastPhotoSize still match each other.
            resizeAction = std::move(resize);
            combine = CreateCombineDestPoint(resized, combineMode, 0, 0);
            lastPhotoSize = photoSize;
        }
        return combine->Apply(photo);
    case BackgroundSizeMode::ResizePhoto: {
        if (!resizeAction)
            resizeAction = opencv::CreateResizeToSizeAction(background->Size());
        std::shared_ptr<IImage> resized = resizeAction->Apply(photo);
        return resized ? combine->Apply(resized.get()) : nullptr;
    }
    default:
        return {};
    }
}

PremultiplyAlphaActionImp::PremultiplyAlphaActionImp() : toBGRA(opencv::CreateConvertAction(PixelFormat::BGRA)) {}

std::shared_ptr<IImage> PremultiplyAlphaActionImp::Apply(const IImage* image)
{
    if (!image)
        return {};
    std::shared_ptr<IImage> converted = toBGRA->Apply(image);
    if (!converted || converted->Format() != PixelFormat::BGRA)
        return {};
    // The added alpha is opaque, so multiplying by it would change nothing.
    if (image->Format() != PixelFormat::BGRA)
        return converted;
    ImageBufferView view(converted);
    if (!view.data)
        return converted;
    const size_t pixels = size_t(view.width) * size_t(view.height);
    uint8_t* p = view.data;
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        // Alpha itself stays as it is. A channel of 200 under alpha 128 gives 200 * 128 / 255,
        // about 100.4, before clamping.
        const double a = p[3] / 255.0;
        for (int c = 0; c < 3; ++c)
            p[c] = combine::ClampChannel(p[c] * a);
    }
    return converted;
}

std::shared_ptr<IImageAction> CreateMaskedBackgroundAction(uint32_t colour, int combineMode)
{
    return std::make_shared<MaskedBackgroundActionImp>(colour, combineMode);
}

std::shared_ptr<IImageAction> CreateMaskedBackgroundImageAction(std::shared_ptr<IImage> background, int sizeMode,
                                                                int combineMode)
{
    if (!background || background->Width() <= 0 || background->Height() <= 0)
        return {};
    auto action = std::make_shared<MaskedBackgroundActionImp>(std::move(background), sizeMode, combineMode);
    // With an empty combine, Apply would replace the given background with a plain colour.
    if (!action->combine)
        return {};
    return action;
}

std::shared_ptr<IImageAction> CreatePremultiplyAlphaAction()
{
    return std::make_shared<PremultiplyAlphaActionImp>();
}

} // namespace vimage
