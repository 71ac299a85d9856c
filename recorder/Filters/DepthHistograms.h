#pragma once

#include <cstdint>

// Keep only the dominant part of a depth image (w x h samples, 0 invalid),
// found as the main peak of a forward-smoothed histogram: its bounds lie
// where the histogram falls below 2 % of the peak.

// Clears the non-zero samples outside the main peak of the depth values.
void KeepMainDepthRange(std::uint16_t* depth, int width, int height);

// Clears the non-zero samples outside the main peaks of the row and column
// histograms of the valid samples.
void KeepMainDepthExtent(std::uint16_t* depth, int width, int height);
