#pragma once

#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <memory>
#include <string>

namespace vexaprocess {

// What to do to each frame. The profile is a JSON object of stages; this
// pipeline applies
//   "resize":    {"enabled": bool, "scale": number}
//   "transform": {"crop": [x, y, width, height]}   (fractions of the frame)
//   "maskedbackground": {"color": [r, g, b, a]}    (with a mask array)
// and passes the other stages ("filter", "paint", "output") through.
struct ProcessingRecipe
{
    std::string profile;
    // Fills the frame outside its mask; used by the profile form only.
    std::shared_ptr<vimage::IImageAction> maskedBackground;
};

// Frame i is source frame i processed by the recipe. Empty without a source
// or with a profile that is not a JSON object.
std::shared_ptr<vimage::IImageArray> CreateComplexActionArray(std::shared_ptr<vimage::IImageArray> source,
                                                              vutil::IndexerPtr frameOrder, ProcessingRecipe recipe);
// As above, with mask i (white keeps the photo) composed over the recipe's
// masked background before the other stages.
std::shared_ptr<vimage::IImageArray> CreateComplexActionArrayFromProfile(std::shared_ptr<vimage::IImageArray> source,
                                                                         std::shared_ptr<vimage::IImageArray> masks,
                                                                         vutil::IndexerPtr frameOrder,
                                                                         ProcessingRecipe recipe);

} // namespace vexaprocess
