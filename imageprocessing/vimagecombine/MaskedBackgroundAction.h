#pragma once

#include "imageprocessing/vimage/IImageAction.h"

#include <cstdint>
#include <memory>

// Actions for photos carrying a mask in their alpha channel.
namespace vimage {

struct BackgroundSizeMode
{
    enum : int
    {
        ResizeBackground = 0, // the background follows the photo's size
        ResizePhoto = 1,      // the photo is resized to the background's size
        RequireSameSize = 2,  // also every other value
    };
};

// Lays each photo at the origin of a background (a solid colour or a given
// image), so the masked-out parts show the background; the result has the
// background's format (BGR for a colour). A colour background is made at
// the first call, in that photo's size, and resized for photos of other
// sizes. Changes its members in Apply: one thread at a time.
class MaskedBackgroundActionImp : public IImageAction
{
public:
    MaskedBackgroundActionImp(uint32_t colour, int combineMode);
    MaskedBackgroundActionImp(std::shared_ptr<IImage> background, int sizeMode, int combineMode);
    std::shared_ptr<IImage> Apply(const IImage* photo) override;

    std::shared_ptr<IImageAction> combine; // a destination-role point combine over the current background
    int combineMode;
    int sizeMode = BackgroundSizeMode::ResizeBackground;
    std::shared_ptr<IImageAction> resizeAction;
    ImageSize lastPhotoSize; // the size the background was last resized for
    uint32_t colour = 0xff000000u;
    std::shared_ptr<IImage> background;
};

// Multiplies the colour bytes of a BGRA image by its alpha; images of other
// formats come back as BGRA with opaque alpha. Keeps no state.
class PremultiplyAlphaActionImp : public IImageAction
{
public:
    PremultiplyAlphaActionImp();
    std::shared_ptr<IImage> Apply(const IImage* image) override;

    std::shared_ptr<IImageAction> toBGRA;
};

std::shared_ptr<IImageAction> CreateMaskedBackgroundAction(uint32_t colour, int combineMode);
// Empty for an empty background or one without pixels.
std::shared_ptr<IImageAction> CreateMaskedBackgroundImageAction(std::shared_ptr<IImage> background, int sizeMode,
                                                                int combineMode);
std::shared_ptr<IImageAction> CreatePremultiplyAlphaAction();

} // namespace vimage
