#pragma once

#include <cstdint>
#include <vector>

// The per-frame kernels of the depth filters, on one w x h grid of 16-bit
// samples (0 invalid), row-major.

// Edge-preserving smoothing guided by the grey level of a registered colour
// image of 3 bytes per pixel. Pixels within radius of the border, invalid
// pixels and pixels of black colour keep their depth.
void BilateralFilterDepth(std::vector<std::uint16_t>& depth, const std::uint8_t* colour, int width, int height,
                          int radius);

// The median of every (2 radius + 1)^2 window, zeros included; the border
// of width radius becomes 0. A negative radius changes nothing.
void SpatialMedianDepth(std::vector<std::uint16_t>& depth, int width, int height, int radius);

// Per pixel, the element at count / 2 of the ascending samples of the
// frames (zeros included); each frame holds at least cells 16-bit samples
// in machine byte order.
void TemporalMedianDepth(const std::vector<const std::uint8_t*>& frames, std::size_t cells,
                         std::vector<std::uint16_t>& out);
