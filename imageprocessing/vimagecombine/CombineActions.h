#pragma once

#include "imageprocessing/vimage/IImageAction.h"

#include <memory>

// Actions that lay one image onto another. Each holds one image (converted
// to BGRA once, at creation) and combines it with every image it is applied
// to: in the source role the held image is laid onto the applied image, in
// the destination role the applied image onto the held image. An instance
// keeps resize state between calls and serves one thread at a time.
namespace vimage {

struct CombineMode
{
    enum : int
    {
        Copy = 0, // also every unknown value
        AlphaBlend = 1,
        PremultipliedOver = 2,
    };
};

// The source is resized to the target size; then the width x height block
// at (sourceX, sourceY) of it lands at (destX, destY) of the destination.
struct CombinePlacement
{
    int sourceX = 0;
    int sourceY = 0;
    int destX = 0;
    int destY = 0;
    int width = 0;
    int height = 0;
    int targetWidth = 0;
    int targetHeight = 0;

    // True when both blocks lie wholly inside their images.
    bool Fits(const ImageSize& source, const ImageSize& destination) const;
};

struct CombineRelativeArea
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class CombineBase : public IImageAction
{
public:
    ~CombineBase() override;
    // Empty for a null image, an image of format None or any failure of
    // conversion or resizing; the result has the applied image's format in
    // the source role and the held image's original format in the
    // destination role.
    std::shared_ptr<IImage> Apply(const IImage* input) override;
    // Empty when the source is used at its own size.
    virtual std::shared_ptr<IImage> PrepareSource(const CombinePlacement& placement, const IImage& source) = 0;
    virtual CombinePlacement Place(const ImageSize& source, const ImageSize& destination) const = 0;

    std::shared_ptr<IImage> image; // the held image, BGRA
    bool imageIsSource = false;
    int mode = CombineMode::Copy;
    std::shared_ptr<IImageAction> toBGRA;
    CombinePlacement lastPlacement;
    int imageFormat = 0; // the held image's format as given

protected:
    CombineBase(std::shared_ptr<IImage> heldImage, bool isSource, int combineMode);
};

class CombineSourceBase : public CombineBase
{
public:
    std::shared_ptr<IImage> PrepareSource(const CombinePlacement& placement, const IImage& source) override;

    std::shared_ptr<IImage> resizedImage; // the held image at the latest target size

protected:
    CombineSourceBase(std::shared_ptr<IImage> heldImage, int combineMode);
};

class CombineDestBase : public CombineBase
{
public:
    std::shared_ptr<IImage> PrepareSource(const CombinePlacement& placement, const IImage& source) override;

    std::shared_ptr<IImageAction> cachedResizeAction; // for the latest target size

protected:
    CombineDestBase(std::shared_ptr<IImage> heldImage, int combineMode);
};

// The placement rules, shared by both roles.
CombinePlacement PlaceArea(const ImageRect& area, const ImageSize& destination);
CombinePlacement PlaceCenter(bool shrinkToFit, bool enlargeToFit, const ImageSize& source,
                             const ImageSize& destination);
CombinePlacement PlacePoint(int x, int y, const ImageSize& source, const ImageSize& destination);
CombinePlacement PlaceRelativeArea(const CombineRelativeArea& area, const ImageSize& destination);

// The source at `area` in destination pixels, stretched to its size.
template <class Role>
class CombineAreaOf : public Role
{
public:
    CombineAreaOf(std::shared_ptr<IImage> heldImage, int combineMode, const ImageRect& area)
        : Role(std::move(heldImage), combineMode), area(area)
    {
    }
    CombinePlacement Place(const ImageSize&, const ImageSize& destination) const override
    {
        return PlaceArea(area, destination);
    }
    ImageRect area;
};

// The source centred, optionally scaled to fit with its aspect ratio kept;
// a larger unscaled source is cropped around its centre.
template <class Role>
class CombineCenterOf : public Role
{
public:
    CombineCenterOf(std::shared_ptr<IImage> heldImage, int combineMode, bool shrinkToFit, bool enlargeToFit)
        : Role(std::move(heldImage), combineMode), shrinkToFit(shrinkToFit), enlargeToFit(enlargeToFit)
    {
    }
    CombinePlacement Place(const ImageSize& source, const ImageSize& destination) const override
    {
        return PlaceCenter(shrinkToFit, enlargeToFit, source, destination);
    }
    bool shrinkToFit;
    bool enlargeToFit;
};

// The source at its own size with its top left corner at `point`.
template <class Role>
class CombinePointOf : public Role
{
public:
    CombinePointOf(std::shared_ptr<IImage> heldImage, int combineMode, int x, int y)
        : Role(std::move(heldImage), combineMode), pointX(x), pointY(y)
    {
    }
    CombinePlacement Place(const ImageSize& source, const ImageSize& destination) const override
    {
        return PlacePoint(pointX, pointY, source, destination);
    }
    int pointX;
    int pointY;
};

// The source stretched over a rectangle given in fractions of the
// destination's size.
template <class Role>
class CombineRelativeAreaOf : public Role
{
public:
    CombineRelativeAreaOf(std::shared_ptr<IImage> heldImage, int combineMode, const CombineRelativeArea& area)
        : Role(std::move(heldImage), combineMode), relativeArea(area)
    {
    }
    CombinePlacement Place(const ImageSize&, const ImageSize& destination) const override
    {
        return PlaceRelativeArea(relativeArea, destination);
    }
    CombineRelativeArea relativeArea;
};

using CombineSourceArea = CombineAreaOf<CombineSourceBase>;
using CombineSourceCenter = CombineCenterOf<CombineSourceBase>;
using CombineSourcePoint = CombinePointOf<CombineSourceBase>;
using CombineSourceRelativeArea = CombineRelativeAreaOf<CombineSourceBase>;
using CombineDestArea = CombineAreaOf<CombineDestBase>;
using CombineDestCenter = CombineCenterOf<CombineDestBase>;
using CombineDestPoint = CombinePointOf<CombineDestBase>;
using CombineDestRelativeArea = CombineRelativeAreaOf<CombineDestBase>;

// Each is empty when the image is empty.
std::shared_ptr<IImageAction> CreateCombineSourceArea(std::shared_ptr<IImage> image, int mode, const ImageRect& area);
std::shared_ptr<IImageAction> CreateCombineSourceCenter(std::shared_ptr<IImage> image, int mode, bool shrinkToFit,
                                                        bool enlargeToFit);
std::shared_ptr<IImageAction> CreateCombineSourcePoint(std::shared_ptr<IImage> image, int mode, int x, int y);
std::shared_ptr<IImageAction> CreateCombineSourceRelativeArea(std::shared_ptr<IImage> image, int mode,
                                                              const CombineRelativeArea& area);
std::shared_ptr<IImageAction> CreateCombineDestArea(std::shared_ptr<IImage> image, int mode, const ImageRect& area);
std::shared_ptr<IImageAction> CreateCombineDestCenter(std::shared_ptr<IImage> image, int mode, bool shrinkToFit,
                                                      bool enlargeToFit);
std::shared_ptr<IImageAction> CreateCombineDestPoint(std::shared_ptr<IImage> image, int mode, int x, int y);
std::shared_ptr<IImageAction> CreateCombineDestRelativeArea(std::shared_ptr<IImage> image, int mode,
                                                            const CombineRelativeArea& area);

} // namespace vimage
