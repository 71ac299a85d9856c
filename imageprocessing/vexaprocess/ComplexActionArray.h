#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageCompositeAction.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The processing pipeline: a processing-profile JSON text plus the images
// and actions its caller makes, turned into an image array whose images
// are processed when they are read.
namespace vexaprocess {

// Background colour bytes R, G, B, A.
using BackgroundColor = std::array<uint8_t, 4>;

// The colour as the image actions take it: R in bits 0-7, G 8-15, B 16-23,
// A 24-31.
uint32_t ColorWord(const BackgroundColor& color);

// What a consumer hands to the pipeline. The profile is one JSON object:
//   "resize":    {"enabled": bool, "scale": number}
//   "filter":    {"background": [r, g, b]}
//   "maskedbackground": {"color": [r, g, b, a]}   (wins over "filter")
//   "paint":     {"enabled": bool}
//   "transform": {"crop": {"x", "y", "width", "height"}, "rotation": degrees,
//                 "flip": "mirror" | "upsideDown" | "both",
//                 "shift": {"x", "y"}}
//   "output":    {"enabled", "width", "height", "downscale", "upscale", "logo"}
struct ProcessingProfile
{
    std::string profile;
    std::shared_ptr<vimage::IImage> paintImage;             // four channels, stretched over each image
    std::shared_ptr<vimage::IImage> logoImage;              // drawn by the output stage
    std::shared_ptr<vimage::IImageAction> filterAction;     // the colour filter, after the resize
    std::shared_ptr<vimage::IImageAction> backgroundAction; // fills transparent areas
};

// The built chain. Made only by the two entry points, and only when the
// chain exists, so its members are never empty.
class ComplexActionArrayImp : public vimage::IImageArray
{
public:
    ComplexActionArrayImp(std::shared_ptr<vimage::IImageArray> built,
                          std::shared_ptr<vimage::IImageAction> backgroundAction);
    size_t Count() override;
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<vimage::IImageArray> m_built;
    std::shared_ptr<vimage::IImageAction> m_backgroundAction;
};

// Crop, rotation and flip in one action.
class TransformActionImp : public vimage::IImageAction
{
public:
    TransformActionImp();
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override;

    std::shared_ptr<vimage::IImageCompositeAction> composite;
};

// Each image centred on a canvas of the background colour, with the logo in
// the bottom-left corner.
class OutputActionImp : public vimage::IImageAction
{
public:
    OutputActionImp();
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override;

    std::shared_ptr<vimage::IImageCompositeAction> composite;
    std::shared_ptr<vimage::IImageAction> centerAction;
    std::shared_ptr<vimage::IImageAction> logoAction;
    std::shared_ptr<vimage::IImage> logoImage;
};

// The largest output canvas: a side of at most this many pixels ...
constexpr int kMaxCanvasSide = 32768;
// ... and at most this many pixels in all.
constexpr int64_t kMaxCanvasPixels = int64_t(1) << 28;

// Empty without photos, for a profile that is not JSON or holds a value of
// the wrong type, for an output canvas beyond the limits above, or when a
// stage yields no array. The indexer (the frame order) serves the shift.
std::shared_ptr<vimage::IImageArray> CreateComplexActionArray(std::shared_ptr<vimage::IImageArray> photos,
                                                              vutil::IndexerPtr indexer,
                                                              const ProcessingProfile& profile);
// As above with mask i as the alpha channel of photo i; empty when the
// counts differ. Without masks, or with none in the array, the same as
// CreateComplexActionArray.
std::shared_ptr<vimage::IImageArray> CreateComplexActionArrayFromProfile(std::shared_ptr<vimage::IImageArray> photos,
                                                                         std::shared_ptr<vimage::IImageArray> masks,
                                                                         vutil::IndexerPtr indexer,
                                                                         const ProcessingProfile& profile);

// Order of the transform steps.
enum TransformOrder : int
{
    CropRotateFlip = 0,
    CropFlipRotate = 1,
};

// From the "output" object as text. Empty for text that is not an object,
// a disabled stage, a side of 0 or less or a canvas beyond the limits.
std::shared_ptr<OutputActionImp> CreateOutputAction(const std::string& outputJson, const BackgroundColor& background,
                                                    std::shared_ptr<vimage::IImage> logoImage);
// From the "transform" object as text. Empty for text that is not an
// object or a crop with a width or height of 0 or less.
std::shared_ptr<TransformActionImp> CreateTransformAction(const std::string& transformJson,
                                                          const BackgroundColor& background, int order);
// "mirror" 1, "upsideDown" 2, "both" 3, anything else 0.
int ParseFlipMode(const std::string& flip);

} // namespace vexaprocess
