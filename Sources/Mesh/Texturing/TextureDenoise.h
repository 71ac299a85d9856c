#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// The sharpen-then-smooth filter the texturing applies to its colour shots
// before they become texture images: a 5 x 5 unsharp mask, then a bilateral
// filter that flattens the noise the sharpening raised. Bytes 0 .. 2 of
// each pixel change, byte 3 (alpha) never.
// One decoded shot: width x height pixels of 4 bytes, rows from the top.
struct TextureDenoiseShot
{
    uint8_t* pixels = nullptr;
    int64_t width = 0;
    int64_t height = 0;
    int32_t kind = 0;
};

class TextureDenoise
{
public:
    using Shot = TextureDenoiseShot;
    static constexpr int32_t kCameraShotKind = 1;
    static constexpr float kSharpenAmount = 0.55f;

    // FilterShot on every shot of kind 1; the placeholders and the pages
    // that filling publishes are left alone.
    static void FilterShots(const std::vector<Shot>& shots);
    static void FilterShot(const Shot& shot);
    // The shot filtered into `out` (width x height x 4 bytes, byte 3 the
    // shot's own), the shot left as it is: the same bytes FilterShot writes.
    static void FilterShotInto(const Shot& shot, uint8_t* out);
    // Destination := source filtered by (1 + amount) D - amount G, D the
    // centre impulse and G the 5 x 5 Gaussian table. The table sums to
    // 0.987, so the kernel's sum is 1 + 0.013 amount: flat areas brighten
    // slightly (200 becomes 201 at 0.55), as the texturing always did.
    static void Sharpen(const cv::Mat& source, cv::Mat& destination, float amount);
};
