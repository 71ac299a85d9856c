#include "Sources/Mesh/Texturing/TextureDenoise.h"

#include "Sources/Mesh/Texturing/TextureBilateral.h"

#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <opencv2/imgproc.hpp>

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

} // namespace

void TextureDenoise::Sharpen(const cv::Mat& source, cv::Mat& destination, float amount)
{
    cv::Mat kernel(5, 5, CV_32F);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            kernel.at<float>(r, c) = -amount * kGaussian[r][c] + (r == 2 && c == 2 ? 1.0f + amount : 0.0f);
    cv::filter2D(source, destination, -1, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_DEFAULT);
}

void TextureDenoise::FilterShot(const Shot& shot) { FilterShotInto(shot, shot.pixels); }

void TextureDenoise::FilterShotInto(const Shot& shot, uint8_t* out)
{
    if (shot.pixels == nullptr || out == nullptr || shot.width <= 0 || shot.height <= 0)
        return;
    const cv::Mat pixels(static_cast<int>(shot.height), static_cast<int>(shot.width), CV_8UC4, shot.pixels);
    cv::Mat colour;
    cv::cvtColor(pixels, colour, cv::COLOR_BGRA2BGR);
    Sharpen(colour, colour, kSharpenAmount);
    cv::Mat smoothed;
    texturebilateral::BilateralFilter(colour, smoothed, kBilateralDiameter, kBilateralSigmaColour,
                                      kBilateralSigmaSpace);
    // Channels 0 .. 2 back, channel 3 as it was.
    cv::Mat result(pixels.rows, pixels.cols, CV_8UC4, out);
    if (out != shot.pixels)
        pixels.copyTo(result);
    const int fromTo[] = {0, 0, 1, 1, 2, 2};
    cv::mixChannels(&smoothed, 1, &result, 1, fromTo, 3);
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
