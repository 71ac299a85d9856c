#pragma once

// Whole colour tables of the video colour math, as the pipeline's ".lut"
// files hold them, and the PSNR of two images; header-only, for the video
// tests and benchmarks.

#include "imageprocessing/vimage/IImage.h"
#include "video/colormath/VideoColorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace velmora_test {

// Cell (a << 16) | (b << 8) | c holds f of the bytes (c, b, a), built on a
// few threads.
template <typename CellFunction>
std::vector<uint8_t> BuildColourTable(CellFunction f, const vvideo::ColorDescription& color, int threads = 4)
{
    std::vector<uint8_t> table(size_t(256) * 256 * 256 * 3);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&table, &color, &f, t, threads] {
            for (int a = t; a < 256; a += threads)
                for (int b = 0; b < 256; ++b)
                    for (int c = 0; c < 256; ++c) {
                        const vvideo::Byte3 out = f({{uint8_t(c), uint8_t(b), uint8_t(a)}}, color);
                        std::copy(out.begin(), out.end(),
                                  table.data() + ((size_t(a) << 16 | size_t(b) << 8 | size_t(c)) * 3));
                    }
        });
    for (std::thread& worker : workers)
        worker.join();
    return table;
}

// sRGB to Y'CbCr: cell (B << 16) | (G << 8) | R holds Y', Cb, Cr, so a BGR
// pixel's bytes read most significant first are its index.
inline std::vector<uint8_t> ForwardColourTable(const vvideo::ColorDescription& color, int threads = 4)
{
    return BuildColourTable(&vvideo::RgbToYCbCr, color, threads);
}

// Y'CbCr to sRGB: cell (Cr << 16) | (Cb << 8) | Y' holds red, green, blue.
inline std::vector<uint8_t> InverseColourTable(const vvideo::ColorDescription& color, int threads = 4)
{
    return BuildColourTable(&vvideo::YCbCrToRgb, color, threads);
}

// PSNR in dB over all bytes of two images of one layout; 100 for equal
// images, 0 when the layouts differ.
inline double Psnr(const vimage::IImage& a, const vimage::IImage& b)
{
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    a.GetData(first);
    b.GetData(second);
    if (first.size() != second.size() || first.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        const double d = double(first[i]) - double(second[i]);
        sum += d * d;
    }
    const double mse = sum / double(first.size());
    return mse == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace velmora_test
