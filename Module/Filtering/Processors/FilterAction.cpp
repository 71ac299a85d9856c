/*
 * Runs whole images through one or two filters on the device and returns the result as a new
 * image. BuildFilterAction prepares the context and filters once; Apply then uploads a clone,
 * chains the filters on the device and downloads back into that clone.
 */
#include "Module/Filtering/Processors/FilterAction.h"

#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Processors/CVMatHostAdapter.h"
#include "imageprocessing/vimage/CvImage.h"

namespace orbq::filters {

// The filters are declared after the context, so they are destroyed before this action's reference
// to it.
FilterActionImp::FilterActionImp(std::shared_ptr<IFilterContext> context, std::shared_ptr<IFilter> first,
                                 std::shared_ptr<IFilter> second)
    : m_context(std::move(context))
    , m_first(std::move(first))
    , m_second(std::move(second))
{
}

std::shared_ptr<vimage::IImage> FilterActionImp::Apply(const vimage::IImage* image)
{
    if (!image)
        return nullptr;
    std::shared_ptr<vimage::IImage> clone = image->Clone();
    if (!clone)
        return nullptr;
    // The clone is this call's own: its pixels are filtered in place.
    CVMatHostAdapter host(vimage::opencv::ToMat(clone.get()));

    // Cloning happens before the lock, so workers can copy in parallel and queue up just for the
    // device work.
    std::lock_guard<std::mutex> lock(m_lock);
    std::shared_ptr<IFilterImage> filtered = m_context->NewImageFromHost(&host);
    // An absent filter is skipped, while a failed one leaves an empty image that skips the rest
    // and ends in the check below.
    if (filtered && m_first)
        filtered = m_first->Apply(filtered.get());
    if (filtered && m_second)
        filtered = m_second->Apply(filtered.get());
    // The download writes through the adapter into the clone's pixels.
    if (!filtered || !filtered->Download(&host))
        return nullptr;
    return clone;
}

std::shared_ptr<vimage::IImageAction> BuildFilterAction(const std::string& parameters, bool withSharpen)
{
    vexafilter::BinaryBuildResult build;
    if (!vexafilter::CopySelectedBuild(build))
        return nullptr;
    std::string scratch;
    std::shared_ptr<IFilterContext> context = NewFilterContext(build, scratch);
    if (!context)
        return nullptr;
    std::shared_ptr<IFilter> color = context->NewFilter("color");
    std::shared_ptr<IFilter> sharpen = context->NewFilter("sharpen");
    if (!color || !sharpen)
        return nullptr;
    // The sharpen filter must accept the text even when it will not run.
    if (!color->SetParameters(parameters) || !sharpen->SetParameters(parameters))
        return nullptr;
    // Without sharpening the second slot stays empty, and the checked sharpen filter is released
    // on return.
    return std::make_shared<FilterActionImp>(std::move(context), std::move(color),
                                             withSharpen ? std::move(sharpen) : nullptr);
}

} // namespace orbq::filters
