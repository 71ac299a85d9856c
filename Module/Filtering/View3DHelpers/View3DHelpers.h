#pragma once

#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <QColor>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The long-side bounds, in pixels, of the three web colour levels.
struct WebLevelBounds
{
    int baseMax = 1024; // base [0, baseMax]
    int sdMin = 1200;   // SD [sdMin, sdMax]
    int sdMax = 2048;
    int hdMin = 2268;   // HD [hdMin, INT_MAX]
};

// The four bounds of the Image3DViewParams settings group.
WebLevelBounds ReadWebLevelBounds();

// The engine's background colour.
QColor GetBackgroundColor(VexaImgProc::ImgProcLib& engine);

// The size of the first processed frame (capture order); empty without one.
QSize GetFirstFrameSize(VexaImgProc::ImgProcLib& engine);

// The engine's crop in pixels of its first processed frame: x = int(rx * (w - 1)),
// y = int(ry * (h - 1)), width = int(rw * w), height = int(rh * h); all zero
// without a frame.
QRect GetCropPixelRect(VexaImgProc::ImgProcLib& engine);
int GetCropLongestSide(VexaImgProc::ImgProcLib& engine);

// How many levels above the base the crop's long side reaches: 0, 1 (SD) or 2 (HD).
int GetAdvancedPackQualityLevel(VexaImgProc::ImgProcLib& engine);
int LevelLimitForLongSide(int longSide, const WebLevelBounds& bounds);

// 1.0 when the range is invalid (lo < 0 or hi < lo) or the long side lies
// within [lo, hi]; else hi / longSide.
double ComputeFitScale(int longSide, int lo, int hi);

// The display order of the processed frames as an indexer; empty without frames.
vutil::IndexerPtr GetFramesOrder(VexaImgProc::ImgProcLib& engine);

// The processed frames addressed by capture index; empty without frames.
std::shared_ptr<vimage::IImageArray> CreateReversibleCaptureIndexArray(
    const std::shared_ptr<VexaImgProc::ImgProcLib>& engine);

// Stages of a processing profile, each as compact JSON text.
std::string BuildResizeStageJson(double scale);
// The "background" filter stage with the engine's background colour.
std::string BuildBackgroundJson(VexaImgProc::ImgProcLib& engine);
std::string BuildBlackBackgroundJson();
// The engine's crop as the transform stage.
std::string BuildTransformStageJson(VexaImgProc::ImgProcLib& engine);
// The same stage with a relative crop in place of the engine's.
std::string BuildTransformStageJsonForCrop(VexaImgProc::ImgProcLib& engine, double x, double y, double width, double height);
// The brush-stroke stage: enabled when the engine has strokes.
std::string BuildPaintStageJson(VexaImgProc::ImgProcLib& engine);
// {"resize", "filter", "paint", "transform", "output"}; an empty text
// stands for an empty stage.
std::string BuildProcessingProfileJson(const std::string& resize, const std::string& filter, const std::string& paint,
                                       const std::string& transform, const std::string& output);
// The "output" stage: a canvas of width x height.
std::string BuildOutputStageJson(int width, int height, bool downscale = true, bool upscale = true, bool logo = false);
// The masked-background stage {"color": [r, g, b, a]}.
std::string BuildMaskedBackgroundJson(const std::array<uint8_t, 4>& color);
// The profile with "maskedbackground" set to the stage; the profile as it
// is for an empty stage or a profile that is not a JSON object.
std::string AddMaskedBackgroundStage(const std::string& profile, const std::string& stage);

// The brush strokes painted into a four-channel image of the first frame's
// size (premultiplied B, G, R, A); empty without strokes or frames.
std::shared_ptr<vimage::IImage> RenderBrushMaskImage(VexaImgProc::ImgProcLib& engine);
