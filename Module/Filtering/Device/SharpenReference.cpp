/*
 * Sharpens a rectangle of an 8-bit image in place on the CPU, with the two inline functions that
 * VELMORA_SHARPEN_MATH expands to. Neighbours are read from an untouched copy, so the visiting
 * order has no effect on the result. PixelRectOf turns a floating rectangle into the whole-pixel
 * kind that SharpenReference takes.
 */
#include "Module/Filtering/Device/SharpenReference.h"

#include "Module/Filtering/Device/SharpenMath.h"

#include <algorithm>
#include <cmath>

namespace vexafilter {

namespace {
VELMORA_SHARPEN_MATH
}

cv::Rect PixelRectOf(double x, double y, double width, double height, int cols, int rows)
{
    const auto clampTo = [](double v, int limit) { return int(std::clamp(v, 0.0, double(limit))); };
    // Edges round outwards, so a partly covered pixel counts: x 1.2 and width 2.5 give x0 = 1 and
    // x1 = 4, three columns.
    const int x0 = clampTo(std::floor(x), cols);
    const int y0 = clampTo(std::floor(y), rows);
    const int x1 = clampTo(std::ceil(x + width), cols);
    const int y1 = clampTo(std::ceil(y + height), rows);
    return cv::Rect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void SharpenReference(cv::Mat& image, const cv::Rect& rect, float amount)
{
    CV_Assert(image.depth() == CV_8U);
    const cv::Rect area = rect & cv::Rect(0, 0, image.cols, image.rows);
    // Reading from image itself would feed already sharpened left and upper neighbours into the
    // sum.
    const cv::Mat source = image.clone();
    const int channels = image.channels();
    const int colourChannels = channels == 4 ? 3 : channels; // alpha stays
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            for (int c = 0; c < colourChannels; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0)
                            continue;
                        const int sx = std::clamp(x + dx, 0, image.cols - 1);
                        const int sy = std::clamp(y + dy, 0, image.rows - 1);
                        sum += source.ptr<uchar>(sy)[sx * channels + c];
                    }
                const int centre = source.ptr<uchar>(y)[x * channels + c];
                // Centre 100 with eight neighbours of 90 has laplacian 720 - 800 = -80, and amount
                // 0.5 gives 140.
                image.ptr<uchar>(y)[x * channels + c] = uchar(SharpenToByte(SharpenChannel(centre, sum, amount)));
            }
}

} // namespace vexafilter
