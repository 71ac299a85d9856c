#pragma once

#include <cstdint>
#include <vector>

class RecFrameSet;

// A colour-only segmentation against the empty scene and its image
// operations. Pixel arrays hold 4 bytes per pixel (three colour bytes and a
// fourth byte of 1), row-major; bit arrays one flag per pixel.

// Paints the background pixels of a's colour part with the bytes 255, 0, 0;
// false, nothing changed, when either colour part holds no bytes or fewer
// than a's grid needs.
bool SegmentColorBackground(RecFrameSet& a, const RecFrameSet& b, int threshold);

// Maps each colour channel of image (every pixel) so that its distribution
// over the masked pixels matches the reference's.
void MatchHistograms(int width, int height, std::uint8_t* image, const std::uint8_t* reference,
                     const std::vector<bool>& mask);

// The variance of the grey level (mean of the three bytes) in the square
// window of the radius; pixels nearer the border than the radius are 0.
void LocalVarianceMap(int width, int height, const std::uint8_t* image, int radius, std::uint8_t* out);

// The per-channel median in the square window of the radius; pixels nearer
// the border than the radius are 0.
void MedianFilterRgba(int width, int height, const std::uint8_t* image, int radius, std::uint8_t* out);

// The two-means threshold of the non-zero values; 0 without any, the value
// itself when they are all equal.
int IsodataThreshold(const std::vector<std::uint8_t>& values);

// Marks in out the 4-connected component of pixels with score >= threshold
// that has the best size-times-centrality; the first of equal scores wins.
// Returns the number of components.
int SelectBestComponent(const std::uint8_t* score, int threshold, int width, int height, std::vector<bool>& out);
