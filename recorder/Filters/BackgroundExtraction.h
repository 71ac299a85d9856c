#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

class RecFrameSet;
class RecPointCloud;
struct DeviceConfig;

// The GrabCut removal of a background from one frame set: colour images of
// 3 bytes per pixel, compared with the colour image of the empty scene.

// Clears the background's depth samples of frameSet; false when either
// colour part holds no bytes. A pair without depth on either side, or whose
// parts are too short for their resolutions, is left as it is.
bool ExtractFrameSetBackground(RecFrameSet& frameSet, const RecFrameSet& background);

// The extraction core: GrabCut from the initial mask, three one-iteration
// passes, then every depth sample whose colour pixel is background (or, with
// a device configuration, whose point projects outside the colour image or
// onto background) becomes 0. A mask without samples of both classes runs
// no GrabCut and clears nothing. The progress plate shows while it runs.
void GrabCutBackground(const std::uint8_t* colour, const std::uint8_t* backgroundColour, std::uint16_t* depth,
                       int colourWidth, int colourHeight, int depthWidth, int depthHeight, const RecPointCloud& cloud,
                       const DeviceConfig* config);

// The initial GrabCut mask from the grey-level difference of the two colour
// images; returns the box of probable background.
cv::Rect InitGrabCutMask(const std::uint8_t* colour, const std::uint8_t* backgroundColour, int width, int height,
                         cv::Mat& mask);

// The mask step of InitGrabCutMask on the raw and the blurred difference
// (8-bit, one channel, the same size): probable foreground where the blurred
// difference exceeds 32 (foreground where the raw one also exceeds 128), and
// probable background in their widened bounding box.
cv::Rect GrabCutMaskFromDifference(const cv::Mat& difference, const cv::Mat& blurred, cv::Mat& mask);
