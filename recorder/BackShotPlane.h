#pragma once

#include <opencv2/core.hpp>

class RecScene;
class RecVideo;

// The plane (a, b, c, d), a x + b y + c z + d = 0, of the flat background
// device deviceIndex sees in the background video's median composition: the
// plane across the device's viewing axis (from its scene frame's pose)
// through the nearest point of an edge-free zone. False, with the reason
// logged, when there is no composition, no depth or no flat zone.
bool FitBackShotPlane(RecScene& scene, RecVideo& background, int deviceIndex, float plane[4]);

// Marks in out (0 free, 255 not) the pixels of a grey 8-bit image whose
// window of windowWidth x windowHeight holds no edge change, edges by Canny
// at (threshold, 3 threshold). True when more than 1% of the pixels are
// free; false, out untouched, for any other image type.
bool PaintFreeZones(const cv::Mat& source, cv::Mat& out, int windowWidth, int windowHeight, int threshold);

// In place on an 8-bit image: values above limit become 0, other non-zero
// values 255.
void ThresholdToMask(cv::Mat& image, int limit);
