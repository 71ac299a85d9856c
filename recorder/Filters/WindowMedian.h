#pragma once

#include <cstdint>

// The median of every (2 radius + 1)^2 window of a width x height plane
// (row-major, no padding) whose window lies wholly inside the plane, written
// at the window's centre in out; out's other pixels are left as they are. A
// negative radius, or a plane too small for one window, writes nothing. in
// and out must not overlap.
//
// The windows of a row run side by side through one sorting network, so a
// row's windows cost a fixed sequence of minima and maxima that the compiler
// turns into vector instructions; 3 x 3 and 5 x 5 windows first share the
// sorting of their columns; windows beyond the network's size are selected
// one by one.
void WindowMedianPlane(const std::uint16_t* in, int width, int height, int radius, std::uint16_t* out);
void WindowMedianPlane(const std::uint8_t* in, int width, int height, int radius, std::uint8_t* out);

// The same medians for every channel of interleaved pixels of channels
// bytes, written at the window's centre in each channel of out.
void WindowMedianInterleaved(const std::uint8_t* in, int width, int height, int channels, int radius,
                             std::uint8_t* out);
