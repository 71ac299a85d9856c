#include "Module/Filtering/Processors/ImgProcFactory.h"

#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Processors/ImageProcessors.h"

namespace VexaImgProc {

ImgProcFactoryImp::ImgProcFactoryImp(std::shared_ptr<orbq::filters::IFilterContext> context,
                                     std::shared_ptr<orbq::filters::IFilter> color1,
                                     std::shared_ptr<orbq::filters::IFilter> color2,
                                     std::shared_ptr<orbq::filters::IFilter> color3,
                                     std::shared_ptr<orbq::filters::IFilter> sharpen)
    : m_context(std::move(context))
    , m_color1(std::move(color1))
    , m_color2(std::move(color2))
    , m_color3(std::move(color3))
    , m_sharpen(std::move(sharpen))
{
}

std::unique_ptr<IImageProcessor> ImgProcFactoryImp::NewImageProcessor()
{
    return std::make_unique<ImageProcessorImp>(m_context, m_color1, m_color2, m_sharpen);
}

std::unique_ptr<IColorProcessor> ImgProcFactoryImp::NewColorProcessor()
{
    return std::make_unique<ColorProcessorImp>(m_context, m_color3);
}

std::unique_ptr<IImgProcFactory> MakeImgProcFactory(std::string& log)
{
    vexafilter::BinaryBuildResult build;
    if (!vexafilter::CopySelectedBuild(build))
        return nullptr;
    std::shared_ptr<orbq::filters::IFilterContext> context = orbq::filters::NewFilterContext(build, log);
    if (!context)
        return nullptr;
    auto color1 = context->NewFilter("color");
    auto color2 = context->NewFilter("color");
    auto color3 = context->NewFilter("color");
    auto sharpen = context->NewFilter("sharpen");
    if (!color1 || !color2 || !color3 || !sharpen)
        return nullptr;
    return std::make_unique<ImgProcFactoryImp>(std::move(context), std::move(color1), std::move(color2),
                                               std::move(color3), std::move(sharpen));
}

} // namespace VexaImgProc
