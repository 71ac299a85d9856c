#pragma once

#include "Module/Filtering/Filters/FilterContext.h"
#include "imageprocessing/vimage/IImageAction.h"

#include <memory>
#include <mutex>
#include <string>

namespace orbq::filters {

// Colour correction and, optionally, sharpening of whole images with a
// filter context of its own, for export and profile processing. Apply is
// serialised: pipeline workers share one action, and the context's pool and
// filters take no lock of their own.
class FilterActionImp : public vimage::IImageAction
{
public:
    FilterActionImp(std::shared_ptr<IFilterContext> context, std::shared_ptr<IFilter> first,
                    std::shared_ptr<IFilter> second);

    // A filtered copy of a 3- or 4-channel image; the input is never
    // changed. Empty for no image, one of another layout, or a GPU failure.
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override;

private:
    std::mutex m_lock;
    std::shared_ptr<IFilterContext> m_context;
    std::shared_ptr<IFilter> m_first;  // may be empty
    std::shared_ptr<IFilter> m_second; // may be empty
};

// A new action over the kept start-up build: the colour filter, then the
// sharpen filter only when withSharpen is set. Both filters must accept
// parameters. Empty without a kept build or when anything is refused.
std::shared_ptr<vimage::IImageAction> BuildFilterAction(const std::string& parameters, bool withSharpen);

} // namespace orbq::filters
