#include "imageprocessing/vimagecombine/CombineActions.h"

#include "imageprocessing/vimageactions/CvActionMakers.h"
#include "imageprocessing/vimagecombine/CombinePixels.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace vimage {
namespace {

bool SpanFits(int start, int extent, int limit)
{
    const int64_t last = int64_t(start) + extent - 1;
    return start >= 0 && start <= limit - 1 && extent >= 0 && last >= 0 && last <= limit - 1;
}

// Clips one axis of a rectangle: (source start, dest start, extent).
void ClipAxis(int position, int length, int limit, int& sourceStart, int& destStart, int& extent)
{
    if (position >= limit || int64_t(position) + length <= 0) {
        sourceStart = destStart = extent = 0;
        return;
    }
    destStart = std::max(position, 0);
    sourceStart = std::max(-position, 0);
    extent = int(std::min<int64_t>(int64_t(position) + length, limit) - destStart);
}

// Holds the read lock of an image for a scope.
class ReadLock
{
public:
    explicit ReadLock(const IImage& image) : m_image(image), m_data(image.LockData()) {}
    ~ReadLock() { m_image.UnlockData(); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;
    const uint8_t* Data() const { return m_data; }

private:
    const IImage& m_image;
    const uint8_t* m_data;
};

class WriteLock
{
public:
    explicit WriteLock(IImage& image) : m_image(image), m_data(image.LockData()) {}
    ~WriteLock() { m_image.UnlockData(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    uint8_t* Data() const { return m_data; }

private:
    IImage& m_image;
    uint8_t* m_data;
};

void CombineBlock(const IImage& prepared, IImage& out, const CombinePlacement& p, int mode)
{
    ReadLock from(prepared);
    WriteLock to(out);
    if (!from.Data() || !to.Data())
        return;
    const size_t sourceRow = size_t(prepared.Width()) * 4;
    const size_t destRow = size_t(out.Width()) * 4;
    for (int i = 0; i < p.height; ++i) {
        const uint8_t* s = from.Data() + size_t(p.sourceY + i) * sourceRow + size_t(p.sourceX) * 4;
        uint8_t* d = to.Data() + size_t(p.destY + i) * destRow + size_t(p.destX) * 4;
        switch (mode) {
        case CombineMode::AlphaBlend:
            for (int j = 0; j < p.width; ++j)
                combine::AlphaBlendPixel(s + 4 * j, d + 4 * j);
            break;
        case CombineMode::PremultipliedOver:
            for (int j = 0; j < p.width; ++j)
                combine::PremultipliedOverPixel(s + 4 * j, d + 4 * j);
            break;
        default:
            std::memcpy(d, s, size_t(p.width) * 4);
            break;
        }
    }
}

std::shared_ptr<IImage> InFormat(const IImage& image, int format)
{
    if (int(image.Format()) == format)
        return image.Clone();
    return opencv::CreateConvertAction(PixelFormat(format))->Apply(&image);
}

} // namespace

bool CombinePlacement::Fits(const ImageSize& source, const ImageSize& destination) const
{
    return SpanFits(sourceX, width, source.width) && SpanFits(sourceY, height, source.height)
        && SpanFits(destX, width, destination.width) && SpanFits(destY, height, destination.height);
}

CombinePlacement PlaceArea(const ImageRect& area, const ImageSize& destination)
{
    CombinePlacement p;
    if (area.width <= 0 || area.height <= 0)
        return p;
    p.targetWidth = area.width;
    p.targetHeight = area.height;
    ClipAxis(area.x, area.width, destination.width, p.sourceX, p.destX, p.width);
    ClipAxis(area.y, area.height, destination.height, p.sourceY, p.destY, p.height);
    return p;
}

CombinePlacement PlacePoint(int x, int y, const ImageSize& source, const ImageSize& destination)
{
    return PlaceArea({x, y, source.width, source.height}, destination);
}

CombinePlacement PlaceRelativeArea(const CombineRelativeArea& area, const ImageSize& destination)
{
    const double dw = destination.width;
    const double dh = destination.height;
    return PlaceArea({int((dw - 1) * area.x), int((dh - 1) * area.y), int(dw * area.width), int(dh * area.height)},
                     destination);
}

CombinePlacement PlaceCenter(bool shrinkToFit, bool enlargeToFit, const ImageSize& source,
                             const ImageSize& destination)
{
    const int sw = source.width, sh = source.height;
    const int dw = destination.width, dh = destination.height;
    CombinePlacement p;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return p;
    const bool scale = (shrinkToFit && (sw > dw || sh > dh)) || (enlargeToFit && sw < dw && sh < dh);
    if (scale) {
        if (double(sw) / sh > double(dw) / dh) {
            p.width = dw;
            p.height = int(int64_t(sh) * dw / sw);
            p.destY = dh / 2 - p.height / 2;
        } else {
            p.height = dh;
            p.width = int(int64_t(sw) * dh / sh);
            p.destX = dw / 2 - p.width / 2;
        }
        p.targetWidth = p.width;
        p.targetHeight = p.height;
        return p;
    }
    p.destX = dw / 2 - sw / 2;
    p.destY = dh / 2 - sh / 2;
    p.width = sw;
    p.height = sh;
    p.targetWidth = sw;
    p.targetHeight = sh;
    if (sw > dw) {
        p.destX = 0;
        p.sourceX = (sw - dw) / 2;
        p.width = dw;
    }
    if (sh > dh) {
        p.destY = 0;
        p.sourceY = (sh - dh) / 2;
        p.height = dh;
    }
    return p;
}

CombineBase::CombineBase(std::shared_ptr<IImage> heldImage, bool isSource, int combineMode)
    : image(std::move(heldImage))
    , imageIsSource(isSource)
    , mode(combineMode)
    , toBGRA(opencv::CreateConvertAction(PixelFormat::BGRA))
{
    imageFormat = image ? int(image->Format()) : 0;
    if (image && image->Format() != PixelFormat::BGRA)
        image = toBGRA->Apply(image.get());
    // The matrix library turns some foreign pixel types into four channels
    // of another depth; such an image cannot be combined.
    if (image && image->Format() != PixelFormat::BGRA)
        image.reset();
}

CombineBase::~CombineBase() = default;

std::shared_ptr<IImage> CombineBase::Apply(const IImage* input)
{
    if (!input || input->Format() == PixelFormat::None || !image)
        return {};
    try {
        const int inputFormat = int(input->Format());
        std::shared_ptr<IImage> converted;
        if (input->Format() != PixelFormat::BGRA) {
            converted = toBGRA->Apply(input);
            if (!converted || converted->Format() != PixelFormat::BGRA)
                return {};
        }
        const IImage& input4 = converted ? *converted : *input;
        const IImage& source = imageIsSource ? *image : input4;
        const IImage& destination = imageIsSource ? input4 : *image;
        const int resultFormat = imageIsSource ? inputFormat : imageFormat;

        const CombinePlacement placement = Place(source.Size(), destination.Size());
        std::shared_ptr<IImage> resized = PrepareSource(placement, source);
        const IImage& prepared = resized ? *resized : source;
        lastPlacement = placement;
        if (prepared.Format() != PixelFormat::BGRA)
            return {};
        if (!placement.Fits(prepared.Size(), destination.Size()))
            return InFormat(destination, resultFormat);

        std::shared_ptr<IImage> out = destination.Clone();
        if (!out)
            return {};
        CombineBlock(prepared, *out, placement, mode);
        if (int(out->Format()) != resultFormat)
            return opencv::CreateConvertAction(PixelFormat(resultFormat))->Apply(out.get());
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

CombineSourceBase::CombineSourceBase(std::shared_ptr<IImage> heldImage, int combineMode)
    : CombineBase(std::move(heldImage), true, combineMode)
{
}

std::shared_ptr<IImage> CombineSourceBase::PrepareSource(const CombinePlacement& placement, const IImage& source)
{
    if (placement.targetWidth == source.Width() && placement.targetHeight == source.Height())
        return {};
    if (placement.targetWidth <= 0 || placement.targetHeight <= 0)
        return {};
    if (placement.targetWidth == lastPlacement.targetWidth && placement.targetHeight == lastPlacement.targetHeight
        && resizedImage && resizedImage->Width() == placement.targetWidth
        && resizedImage->Height() == placement.targetHeight)
        return resizedImage;
    resizedImage =
        opencv::CreateResizeToSizeAction({placement.targetWidth, placement.targetHeight})->Apply(&source);
    return resizedImage;
}

CombineDestBase::CombineDestBase(std::shared_ptr<IImage> heldImage, int combineMode)
    : CombineBase(std::move(heldImage), false, combineMode)
{
}

std::shared_ptr<IImage> CombineDestBase::PrepareSource(const CombinePlacement& placement, const IImage& source)
{
    if (placement.targetWidth == source.Width() && placement.targetHeight == source.Height())
        return {};
    if (placement.targetWidth <= 0 || placement.targetHeight <= 0)
        return {};
    if (!cachedResizeAction || placement.targetWidth != lastPlacement.targetWidth
        || placement.targetHeight != lastPlacement.targetHeight)
        cachedResizeAction = opencv::CreateResizeToSizeAction({placement.targetWidth, placement.targetHeight});
    return cachedResizeAction->Apply(&source);
}

namespace {

template <class Action, class... Args>
std::shared_ptr<IImageAction> Make(std::shared_ptr<IImage> image, int mode, Args&&... args)
{
    if (!image)
        return {};
    return std::make_shared<Action>(std::move(image), mode, std::forward<Args>(args)...);
}

} // namespace

std::shared_ptr<IImageAction> CreateCombineSourceArea(std::shared_ptr<IImage> image, int mode, const ImageRect& area)
{
    return Make<CombineSourceArea>(std::move(image), mode, area);
}

std::shared_ptr<IImageAction> CreateCombineSourceCenter(std::shared_ptr<IImage> image, int mode, bool shrinkToFit,
                                                        bool enlargeToFit)
{
    return Make<CombineSourceCenter>(std::move(image), mode, shrinkToFit, enlargeToFit);
}

std::shared_ptr<IImageAction> CreateCombineSourcePoint(std::shared_ptr<IImage> image, int mode, int x, int y)
{
    return Make<CombineSourcePoint>(std::move(image), mode, x, y);
}

std::shared_ptr<IImageAction> CreateCombineSourceRelativeArea(std::shared_ptr<IImage> image, int mode,
                                                              const CombineRelativeArea& area)
{
    return Make<CombineSourceRelativeArea>(std::move(image), mode, area);
}

std::shared_ptr<IImageAction> CreateCombineDestArea(std::shared_ptr<IImage> image, int mode, const ImageRect& area)
{
    return Make<CombineDestArea>(std::move(image), mode, area);
}

std::shared_ptr<IImageAction> CreateCombineDestCenter(std::shared_ptr<IImage> image, int mode, bool shrinkToFit,
                                                      bool enlargeToFit)
{
    return Make<CombineDestCenter>(std::move(image), mode, shrinkToFit, enlargeToFit);
}

std::shared_ptr<IImageAction> CreateCombineDestPoint(std::shared_ptr<IImage> image, int mode, int x, int y)
{
    return Make<CombineDestPoint>(std::move(image), mode, x, y);
}

std::shared_ptr<IImageAction> CreateCombineDestRelativeArea(std::shared_ptr<IImage> image, int mode,
                                                            const CombineRelativeArea& area)
{
    return Make<CombineDestRelativeArea>(std::move(image), mode, area);
}

} // namespace vimage
