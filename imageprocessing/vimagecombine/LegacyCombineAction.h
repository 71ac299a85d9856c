#pragma once

#include "imageprocessing/vimage/IImageAction.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vimage {
namespace legacy {

struct LegacyCombineMode
{
    enum : int
    {
        Copy = 0,              // also 1 and every unknown value
        AlphaBlend = 2,        // all four bytes
        AlphaBlendColour = 3,  // colour bytes; the destination keeps its alpha
        PremultipliedOver = 4,
    };
};

// The older combine: the held image, resized once to `size`, is laid at
// `position` onto every image applied, pixel by pixel; results are BGRA.
// Replaces its held image at the first call: one thread at a time.
class CombineActionImp : public IImageAction
{
public:
    using PixelFunction = std::function<void(const uint8_t* source, uint8_t* destination)>;

    CombineActionImp(std::shared_ptr<IImage> image, const ImageRect& rect, int mode);
    // Empty for a null image, an image of format None or a failed
    // conversion. A rectangle wholly outside the image leaves it unchanged.
    std::shared_ptr<IImage> Apply(const IImage* input) override;

    std::shared_ptr<IImage> image;
    int positionX = 0;
    int positionY = 0;
    ImageSize size;
    int mode = LegacyCombineMode::Copy;
    std::shared_ptr<IImageAction> toBGRA;
    PixelFunction pixelFunction;
};

// `size` is the image's own size. Empty for an empty image.
std::shared_ptr<IImageAction> CreateCombineAction(std::shared_ptr<IImage> image, int x, int y, int mode);
std::shared_ptr<IImageAction> CreateCombineAction(std::shared_ptr<IImage> image, const ImageRect& rect, int mode);

} // namespace legacy
} // namespace vimage
