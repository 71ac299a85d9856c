#pragma once

#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"

#include <memory>
#include <string>

namespace revidovuz {

// The engine that export, batch, AR and video processing build their
// processing profile from, held once and shared by the steps of one job.
// It keeps nothing of the engine's state: every call reads it afresh
// through the helpers it forwards to.
class ParamsAggregator
{
public:
    explicit ParamsAggregator(std::shared_ptr<VexaImgProc::ImgProcLib> engine);

    // False when made without an engine; every other call then gives
    // empty results.
    bool IsValid() const { return m_engine != nullptr; }
    const std::shared_ptr<VexaImgProc::ImgProcLib>& Engine() const { return m_engine; }

    // The batch form of the "filter" stage (parameters and stored background).
    std::string FilterStageJson() const;
    // The pipeline's "filter" stage (the background as filtered).
    std::string BackgroundStageJson() const;
    std::string PaintStageJson() const;
    std::string TransformStageJson() const;

    std::shared_ptr<vimage::IImageAction> ColorFilterAction() const;
    std::shared_ptr<vimage::IImage> LogoImage() const;
    std::shared_ptr<vimage::IImage> BrushMaskImage() const;

    vutil::IndexerPtr FramesOrder() const;
    std::shared_ptr<vimage::IImageArray> PreviewCacheArray() const;
    std::shared_ptr<vimage::IImageArray> CaptureIndexArray() const;

private:
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};

} // namespace revidovuz
