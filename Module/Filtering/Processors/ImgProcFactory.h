#pragma once

#include "Module/Filtering/Filters/FilterContext.h"
#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"

#include <memory>
#include <string>

namespace VexaImgProc {

// Hands out the engine's processors over one filter context. Processors of
// one factory share its filters and therefore their parameters.
class IImgProcFactory
{
public:
    virtual ~IImgProcFactory() = default;
    virtual std::unique_ptr<IImageProcessor> NewImageProcessor() = 0;
    virtual std::unique_ptr<IColorProcessor> NewColorProcessor() = 0;
};

class ImgProcFactoryImp : public IImgProcFactory
{
public:
    ImgProcFactoryImp(std::shared_ptr<orbq::filters::IFilterContext> context,
                      std::shared_ptr<orbq::filters::IFilter> color1, std::shared_ptr<orbq::filters::IFilter> color2,
                      std::shared_ptr<orbq::filters::IFilter> color3, std::shared_ptr<orbq::filters::IFilter> sharpen);

    // Colour filters 1 and 2 with the sharpen filter.
    std::unique_ptr<IImageProcessor> NewImageProcessor() override;
    // Colour filter 3.
    std::unique_ptr<IColorProcessor> NewColorProcessor() override;

private:
    std::shared_ptr<orbq::filters::IFilterContext> m_context;
    std::shared_ptr<orbq::filters::IFilter> m_color1;
    std::shared_ptr<orbq::filters::IFilter> m_color2;
    std::shared_ptr<orbq::filters::IFilter> m_color3;
    std::shared_ptr<orbq::filters::IFilter> m_sharpen;
};

// A factory over a new context made from the build the start-up GPU check
// kept, with three "color" filters and one "sharpen" filter. Empty when no
// build is kept (log untouched), or when the context or a filter cannot be
// made (log holds the context's creation log).
std::unique_ptr<IImgProcFactory> MakeImgProcFactory(std::string& log);

} // namespace VexaImgProc
