#include "Sources/Mesh/Texturing/TextureDenoise.h"

#include "Sources/Mesh/Texturing/TextureBilateral.h"
#include "Sources/Mesh/Texturing/TextureSharpen.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr float kGaussian[5][5] = {
    {0.003f, 0.013f, 0.022f, 0.013f, 0.003f},
    {0.013f, 0.059f, 0.097f, 0.059f, 0.013f},
    {0.022f, 0.097f, 0.159f, 0.097f, 0.022f},
    {0.013f, 0.059f, 0.097f, 0.059f, 0.013f},
    {0.003f, 0.013f, 0.022f, 0.013f, 0.003f},
};
constexpr int kBilateralDiameter = 7;
constexpr double kBilateralSigmaColour = 15.0;
constexpr double kBilateralSigmaSpace = 15.0;
// Rows a strip filters: its buffers stay in a core's own cache.
constexpr int kStripRows = 32;

} // namespace

void TextureDenoise::Sharpen(const cv::Mat& source, cv::Mat& destination, float amount)
{
    float taps[25];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            taps[r * 5 + c] = -amount * kGaussian[r][c] + (r == 2 && c == 2 ? 1.0f + amount : 0.0f);
    if (texturesharpen::SharpenSixteen(source, destination, taps))
        return;
    const cv::Mat kernel(5, 5, CV_32F, taps);
    cv::filter2D(source, destination, -1, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
}

void TextureDenoise::FilterShot(const Shot& shot)
{
    // The strips read rows around their own, so the filtered shot is
    // gathered aside and copied over it.
    if (shot.pixels == nullptr || shot.width <= 0 || shot.height <= 0)
        return;
    const size_t bytes = static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4;
    std::vector<uint8_t> filtered(bytes);
    FilterShotInto(shot, filtered.data());
    std::memcpy(shot.pixels, filtered.data(), bytes);
}

void TextureDenoise::FilterShotInto(const Shot& shot, uint8_t* out)
{
    if (shot.pixels == nullptr || out == nullptr || shot.width <= 0 || shot.height <= 0)
        return;
    if (out == shot.pixels) {
        FilterShot(shot);
        return;
    }
    const int height = static_cast<int>(shot.height);
    const cv::Mat pixels(height, static_cast<int>(shot.width), CV_8UC4, shot.pixels);
    const cv::Mat result(height, pixels.cols, CV_8UC4, out);
    // A strip at a time, each pass's rows in the cache: whole-shot passes
    // streamed every image through memory, and their fresh buffers cost as
    // many page faults as the filters' work. Both filters read the rows
    // outside their ROI as a whole image's neighbours and reflect only at
    // the shot's own edges, so every strip holds the bytes the whole shot
    // gives there: each strip's colour rows reach the smoothing's radius
    // plus the sharpening's beyond it, its sharpened rows the smoothing's.
    const int smoothReach = kBilateralDiameter / 2, sharpenReach = 2;
    cv::Mat colour, sharpened, smoothed;
    const int fromTo[] = {0, 0, 1, 1, 2, 2};
    for (int first = 0; first < height; first += kStripRows) {
        const int end = std::min(height, first + kStripRows);
        const int colourFirst = std::max(0, first - smoothReach - sharpenReach);
        const int colourEnd = std::min(height, end + smoothReach + sharpenReach);
        const int sharpFirst = std::max(0, first - smoothReach), sharpEnd = std::min(height, end + smoothReach);
        cv::cvtColor(pixels.rowRange(colourFirst, colourEnd), colour, cv::COLOR_BGRA2BGR);
        Sharpen(colour.rowRange(sharpFirst - colourFirst, sharpEnd - colourFirst), sharpened, kSharpenAmount);
        texturebilateral::BilateralFilter(sharpened.rowRange(first - sharpFirst, end - sharpFirst), smoothed,
                                          kBilateralDiameter, kBilateralSigmaColour, kBilateralSigmaSpace);
        // Channels 0 .. 2 smoothed, channel 3 the shot's own.
        cv::Mat strip = result.rowRange(first, end);
        pixels.rowRange(first, end).copyTo(strip);
        cv::mixChannels(&smoothed, 1, &strip, 1, fromTo, 3);
    }
}

void TextureDenoise::FilterShots(const std::vector<Shot>& shots)
{
    // Each shot is filtered on its own, into its own pixels: the shots go
    // to all cores at once, as one image's filters leave most cores idle
    // between their passes.
    std::vector<const Shot*> cameraShots;
    for (const Shot& shot : shots)
        if (shot.kind == kCameraShotKind)
            cameraShots.push_back(&shot);
    vexathread::MeshWorkers().ParallelFor(cameraShots.size(), 1, [&](size_t k, size_t) { FilterShot(*cameraShots[k]); });
}
