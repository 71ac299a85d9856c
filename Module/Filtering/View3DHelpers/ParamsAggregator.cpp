/*
 * Forwards each request to a free helper, passing on the shared engine and caching no result.
 * Without an engine the stage texts come back empty, which BuildProcessingProfileJson treats as a
 * stage to leave out, and the engine-based images, action and order come back null.
 */
#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"

namespace revidovuz {

ParamsAggregator::ParamsAggregator(std::shared_ptr<VexaImgProc::ImgProcLib> engine) : m_engine(std::move(engine)) {}

std::string ParamsAggregator::FilterStageJson() const
{
    return m_engine ? BuildFilterSettingsJson(*m_engine) : std::string();
}

std::string ParamsAggregator::BackgroundStageJson() const
{
    return m_engine ? BuildBackgroundJson(*m_engine) : std::string();
}

std::string ParamsAggregator::PaintStageJson() const
{
    return m_engine ? BuildPaintStageJson(*m_engine) : std::string();
}

std::string ParamsAggregator::TransformStageJson() const
{
    return m_engine ? BuildTransformStageJson(*m_engine) : std::string();
}

std::shared_ptr<vimage::IImageAction> ParamsAggregator::ColorFilterAction() const
{
    return m_engine ? CreateColorFilterAction(*m_engine) : nullptr;
}

std::shared_ptr<vimage::IImage> ParamsAggregator::LogoImage() const
{
    // The logo is an application resource, so it is loaded whether or not there is an engine.
    return LoadLogoImage();
}

std::shared_ptr<vimage::IImage> ParamsAggregator::BrushMaskImage() const
{
    return m_engine ? RenderBrushMaskImage(*m_engine) : nullptr;
}

vutil::IndexerPtr ParamsAggregator::FramesOrder() const
{
    // Null has two causes here: no engine, or an engine whose display order is empty.
    return m_engine ? GetFramesOrder(*m_engine) : nullptr;
}

std::shared_ptr<vimage::IImageArray> ParamsAggregator::PreviewCacheArray() const
{
    // No check is needed before this call, as the helper itself turns a null engine into a null
    // array.
    return CreatePreviewCacheArray(m_engine);
}

std::shared_ptr<vimage::IImageArray> ParamsAggregator::CaptureIndexArray() const
{
    return CreateCaptureIndexArray(m_engine);
}

} // namespace revidovuz
