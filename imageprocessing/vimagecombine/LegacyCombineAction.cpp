#include "imageprocessing/vimagecombine/LegacyCombineAction.h"

#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecombine/CombinePixels.h"

#include <algorithm>
#include <exception>

namespace vimage {
namespace legacy {
namespace {

CombineActionImp::PixelFunction PixelFunctionFor(int mode)
{
    switch (mode) {
    case LegacyCombineMode::AlphaBlend:
        return combine::AlphaBlendPixel;
    case LegacyCombineMode::AlphaBlendColour:
        return combine::AlphaBlendColourPixel;
    case LegacyCombineMode::PremultipliedOver:
        return combine::PremultipliedOverPixel;
    default:
        return combine::CopyPixel;
    }
}

} // namespace

CombineActionImp::CombineActionImp(std::shared_ptr<IImage> heldImage, const ImageRect& rect, int combineMode)
    : image(std::move(heldImage))
    , positionX(rect.x)
    , positionY(rect.y)
    , size{rect.width, rect.height}
    , mode(combineMode)
    , toBGRA(opencv::CreateConvertAction(PixelFormat::BGRA))
    , pixelFunction(PixelFunctionFor(combineMode))
{
}

std::shared_ptr<IImage> CombineActionImp::Apply(const IImage* input)
{
    if (!input || input->Format() == PixelFormat::None || !image)
        return {};
    try {
        std::shared_ptr<IImage> dst = toBGRA->Apply(input);
        if (!dst || dst->Format() != PixelFormat::BGRA)
            return {};
        const int w = size.width, h = size.height;
        if (w <= 0 || h <= 0)
            return dst;
        if (image->Width() != w || image->Height() != h) {
            std::shared_ptr<IImage> resized = opencv::CreateResizeToSizeAction(size)->Apply(image.get());
            if (resized && resized->Format() != PixelFormat::BGRA)
                resized = toBGRA->Apply(resized.get());
            if (!resized)
                return {};
            image = std::move(resized);
        } else if (image->Format() != PixelFormat::BGRA) {
            std::shared_ptr<IImage> converted = toBGRA->Apply(image.get());
            if (!converted)
                return {};
            image = std::move(converted);
        }
        if (image->Format() != PixelFormat::BGRA)
            return {};

        const int W = dst->Width(), H = dst->Height();
        const int x = positionX, y = positionY;
        if (W <= 0 || H <= 0)
            return dst;
        // Nothing of the rectangle on the image: no edge strip is combined.
        if (x >= W || y >= H || int64_t(x) + w <= 0 || int64_t(y) + h <= 0)
            return dst;
        const int dx0 = std::clamp(x, 0, W - 1);
        const int dx1 = int(std::clamp<int64_t>(int64_t(x) + w - 1, 0, W - 1));
        const int dy0 = std::clamp(y, 0, H - 1);
        const int dy1 = int(std::clamp<int64_t>(int64_t(y) + h - 1, 0, H - 1));
        const int sx0 = int(std::clamp<int64_t>(int64_t(dx0) - x, 0, w - 1));
        const int sx1 = int(std::clamp<int64_t>(int64_t(dx1) - x, 0, w - 1));
        const int sy0 = int(std::clamp<int64_t>(int64_t(dy0) - y, 0, h - 1));
        const int sy1 = int(std::clamp<int64_t>(int64_t(dy1) - y, 0, h - 1));
        const int blockWidth = dx1 - dx0 + 1, blockHeight = dy1 - dy0 + 1;
        if (blockWidth <= 0 || blockHeight <= 0 || sx1 - sx0 + 1 != blockWidth || sy1 - sy0 + 1 != blockHeight)
            return dst;

        ImageBufferView from(image);
        ImageBufferView to(dst);
        if (!from.data || !to.data)
            return dst;
        for (int r = 0; r < blockHeight; ++r) {
            const uint8_t* s = from.data + size_t(sy0 + r) * size_t(w) * 4 + size_t(sx0) * 4;
            uint8_t* d = to.data + size_t(dy0 + r) * size_t(W) * 4 + size_t(dx0) * 4;
            for (int c = 0; c < blockWidth; ++c)
                pixelFunction(s + 4 * c, d + 4 * c);
        }
        return dst;
    } catch (const std::exception&) {
        return {};
    }
}

std::shared_ptr<IImageAction> CreateCombineAction(std::shared_ptr<IImage> image, int x, int y, int mode)
{
    if (!image)
        return {};
    const ImageRect rect{x, y, image->Width(), image->Height()};
    return std::make_shared<CombineActionImp>(std::move(image), rect, mode);
}

std::shared_ptr<IImageAction> CreateCombineAction(std::shared_ptr<IImage> image, const ImageRect& rect, int mode)
{
    if (!image)
        return {};
    return std::make_shared<CombineActionImp>(std::move(image), rect, mode);
}

} // namespace legacy
} // namespace vimage
