#include "imageprocessing/pyramid/PullPushPyramid.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>

namespace {

constexpr int kColourChannels = 3;
constexpr int kWeight = 3;

bool IsWeightedImage(const cv::Mat& image)
{
    return !image.empty() && image.type() == CV_8UC4;
}

int HalfUp(int n)
{
    return (n + 1) / 2;
}

// Stripes of about 32 rows: the small levels stay on one thread.
double Stripes(int rows)
{
    return std::max(1.0, rows / 32.0);
}

} // namespace

bool PullPyramidLevel(cv::Mat& coarse, const cv::Mat& finer)
{
    if (!IsWeightedImage(finer))
        return false;
    cv::Mat result = cv::Mat::zeros(HalfUp(finer.rows), HalfUp(finer.cols), CV_8UC4);
    // Each coarse row reads its own two finer rows: rows go to the cores.
    cv::parallel_for_(cv::Range(0, result.rows), [&](const cv::Range& rows) {
        for (int i = rows.start; i < rows.end; ++i) {
            cv::Vec4b* out = result.ptr<cv::Vec4b>(i);
            for (int j = 0; j < result.cols; ++j) {
                int weightSum = 0;
                int colourSum[kColourChannels] = {0, 0, 0};
                for (int y = 2 * i; y < std::min(2 * i + 2, finer.rows); ++y) {
                    const cv::Vec4b* row = finer.ptr<cv::Vec4b>(y);
                    for (int x = 2 * j; x < std::min(2 * j + 2, finer.cols); ++x) {
                        const int w = row[x][kWeight];
                        weightSum += w;
                        for (int c = 0; c < kColourChannels; ++c)
                            colourSum[c] += w * row[x][c];
                    }
                }
                if (weightSum == 0)
                    continue;
                for (int c = 0; c < kColourChannels; ++c)
                    out[j][c] = static_cast<uchar>(colourSum[c] / weightSum);
                out[j][kWeight] = 255;
            }
        }
    }, Stripes(result.rows));
    coarse = result;
    return true;
}

bool PushPyramidLevel(const cv::Mat& coarse, cv::Mat& finer)
{
    if (!IsWeightedImage(finer) || !IsWeightedImage(coarse) || coarse.rows != HalfUp(finer.rows)
        || coarse.cols != HalfUp(finer.cols))
        return false;
    // Each finer row writes only itself, from the coarse level alone.
    cv::parallel_for_(cv::Range(0, finer.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            cv::Vec4b* row = finer.ptr<cv::Vec4b>(y);
            const int k = y / 2;
            // The nearer coarse row: above for an even finer row, below for an odd one.
            const int kNear = (y % 2 == 0) ? k - 1 : k + 1;
            const bool rowInside = kNear >= 0 && kNear < coarse.rows;
            const cv::Vec4b* parentRow = coarse.ptr<cv::Vec4b>(k);
            const cv::Vec4b* nearRow = rowInside ? coarse.ptr<cv::Vec4b>(kNear) : nullptr;
            for (int x = 0; x < finer.cols; ++x) {
                if (row[x][kWeight] != 0)
                    continue;
                const int l = x / 2;
                const int lNear = (x % 2 == 0) ? l - 1 : l + 1;
                const bool colInside = lNear >= 0 && lNear < coarse.cols;
                const cv::Vec4b& parent = parentRow[l];
                // The weights present sum to 256, 192 or 144 alone: divisions
                // by those constants give the same truncated quotients as one
                // by a sum known only at run time, at a fraction of its cost.
                if (rowInside && colInside) {
                    const cv::Vec4b &rowNeighbour = nearRow[l], &columnNeighbour = parentRow[lNear], &diagonal = nearRow[lNear];
                    for (int c = 0; c < kColourChannels; ++c)
                        row[x][c] = static_cast<uchar>((144 * parent[c] + 48 * rowNeighbour[c] + 48 * columnNeighbour[c] + 16 * diagonal[c]) / 256);
                } else if (rowInside || colInside) {
                    const cv::Vec4b& other = rowInside ? nearRow[l] : parentRow[lNear];
                    for (int c = 0; c < kColourChannels; ++c)
                        row[x][c] = static_cast<uchar>((144 * parent[c] + 48 * other[c]) / 192);
                } else {
                    for (int c = 0; c < kColourChannels; ++c)
                        row[x][c] = parent[c];
                }
            }
        }
    }, Stripes(finer.rows));
    return true;
}
