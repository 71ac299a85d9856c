#pragma once

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageAction.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The processing profile the engine's pipeline runs: one JSON object whose
// members are the stages "resize", "filter", "paint", "transform",
// "output" and "maskedbackground". Every builder returns compact UTF-8
// JSON with the members of each object sorted by name, integers written as
// integers; none throws, and none changes the engine. Unreadable input is
// left out rather than reported: the pipeline then skips that stage.

// The five stage texts under their names; an empty or unparsable text is
// left out, so five empty texts give "{}".
std::string BuildProcessingProfileJson(const std::string& resize, const std::string& filter, const std::string& paint,
                                       const std::string& transform, const std::string& output);
// The profile with the masked-background stage stored (replacing one). An
// empty stage returns the profile byte for byte; a profile that is no JSON
// object comes back unchanged; an unparsable stage leaves the document as
// it was, re-serialised.
std::string AddMaskedBackgroundStage(const std::string& profile, const std::string& masked);

// {"enabled": true, "scale": scale}.
std::string BuildResizeStageJson(double scale);
// {"background": [r, g, b]} of the background as the filtered photo shows
// it (white balance skipped), for the pipeline's fill colour.
std::string BuildBackgroundJson(VexaImgProc::ImgProcLib& engine);
// The same shape, black whatever the adjustment (mask preparation).
std::string BuildBlackBackgroundJson();
// The whole filter-parameter document plus the stored (unprocessed)
// background: the form the engine loads back as its editing state. Empty
// when the colour settings give no JSON object.
std::string BuildFilterSettingsJson(VexaImgProc::ImgProcLib& engine);
// The engine's stored processing parameters with its live editing state in
// place of the one they were loaded with: the colour settings as "filter"
// (BuildFilterSettingsJson) and the applied transform as "transform"
// (BuildTransformStageJson), the two members the engine loads back. What a
// saved session holds, so that it reopens edited as the user left it.
std::string BuildSessionParametersJson(VexaImgProc::ImgProcLib& engine);
// {"color": [r, g, b, a]}.
std::string BuildMaskedBackgroundJson(const std::array<uint8_t, 4>& rgba);
// {"enabled": the engine holds a brush stroke}.
std::string BuildPaintStageJson(VexaImgProc::ImgProcLib& engine);
// The applied transform: crop, rotation, flip, shift and crop aspect.
std::string BuildTransformStageJson(VexaImgProc::ImgProcLib& engine);
// The same with the given crop (fractions of the photo) in place of the
// applied one.
std::string BuildTransformStageJsonForCrop(VexaImgProc::ImgProcLib& engine, double x, double y, double width,
                                           double height);
// The rotation and shift negated, the same flip: maps an edited result back
// onto the source photos' geometry. No crop.
std::string BuildInverseTransformJson(VexaImgProc::ImgProcLib& engine);
// {"enabled": true} with the canvas size and the three flags.
std::string BuildOutputStageJson(int width, int height, bool downscale, bool upscale, bool logo);

// The colour filter of the current settings, sharpening only when the
// sharpness is above 0; empty without the GPU filters.
std::shared_ptr<vimage::IImageAction> CreateColorFilterAction(VexaImgProc::ImgProcLib& engine);
// The logo the output stage draws; empty when the resource is missing.
std::shared_ptr<vimage::IImage> LoadLogoImage();
// The brush strokes painted over a transparent four-channel image of
// display image 0's size (premultiplied B, G, R, A); empty without strokes
// or photos.
std::shared_ptr<vimage::IImage> RenderBrushMaskImage(VexaImgProc::ImgProcLib& engine);
