#pragma once

#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <memory>

// The engine's full-size photos (cache 2) as image arrays, its display
// order as indexers, and what the callers need of the current crop. Every
// call reads the engine afresh and changes nothing; arrays keep the engine
// alive and read the cache when an image is asked for, indexers are
// snapshots of the order.

// Position i is display position i. Empty without an engine.
std::shared_ptr<vimage::IImageArray> CreatePreviewCacheArray(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine);
// Position i is capture index i.
std::shared_ptr<vimage::IImageArray> CreateCaptureIndexArray(const std::shared_ptr<VexaImgProc::ImgProcLib>& engine);
// By capture index, from the last photo backwards when the display order
// runs backwards at the time of the call (positions then match
// GetStartFrameIndex).
std::shared_ptr<vimage::IImageArray> CreateReversibleCaptureIndexArray(
    const std::shared_ptr<VexaImgProc::ImgProcLib>& engine);

// Position i gives the capture index shown at display position i; empty
// when the order is empty.
vutil::IndexerPtr GetFramesOrder(VexaImgProc::ImgProcLib& engine);
// The display order turned (keeping its cycle) to begin at capture index 0,
// or to end at it when it runs backwards; unchanged without a 0.
vutil::IndexerPtr GetCanonicalFramesOrder(VexaImgProc::ImgProcLib& engine);

// The preview's current position, never below 0 (0 without a viewer).
int64_t GetCurrentFrameIndex(VexaImgProc::ImgProcLib& engine);

// The current crop, fractions of the photo.
QRectF GetCropRect(VexaImgProc::ImgProcLib& engine);
// The size of display image 0; empty without one.
QSize GetFirstFrameSize(VexaImgProc::ImgProcLib& engine);
// The current crop in pixels of display image 0: x = int(rx * (W - 1)),
// y = int(ry * (H - 1)), width = int(rw * W), height = int(rh * H); all zero
// without an image.
QRect GetCropPixelRect(VexaImgProc::ImgProcLib& engine);
int GetCropLongestSide(VexaImgProc::ImgProcLib& engine);

// max / longest when the longest side lies outside a valid range
// (0 <= min <= max): a crop too small is scaled up to the maximum, not the
// minimum. 1.0 for an invalid range or no side at all.
double ComputeFitScale(int longestSide, int minSize, int maxSize);
// The same for the current crop's longest side.
double ComputeFitScale(VexaImgProc::ImgProcLib& engine, int minSize, int maxSize);

// The applied (saved) drift shift.
void GetSavedShift(VexaImgProc::ImgProcLib& engine, double& x, double& y);

// The background colour as the filtered photo shows it.
QColor GetBackgroundColor(VexaImgProc::ImgProcLib& engine);

// The best pack the photos allow: 0 base, 1 SD, 2 HD, from the cropped first
// photo against the Image3DView quality settings.
int GetAdvancedPackQualityLevel(VexaImgProc::ImgProcLib& engine);
