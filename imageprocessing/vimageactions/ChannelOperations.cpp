/*
 * Separates a four-channel matrix into colour and alpha, joins the two again, and composites the
 * colour over white. FlattenOnWhite builds on SplitColorAlpha and edits the fresh colour matrix it
 * gets back, so the caller's pixels stay untouched.
 */
#include "imageprocessing/vimageactions/ChannelOperations.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vimage {
namespace opencv {

std::pair<cv::Mat, cv::Mat> SplitColorAlpha(const cv::Mat& bgra)
{
    if (bgra.empty() || bgra.channels() != 4)
        return {};
    // mixChannels writes into matrices that already exist and does not allocate them, so both
    // outputs need their size and type up front.
    cv::Mat colour(bgra.rows, bgra.cols, CV_MAKETYPE(bgra.depth(), 3));
    cv::Mat alpha(bgra.rows, bgra.cols, CV_MAKETYPE(bgra.depth(), 1));
    cv::Mat outputs[] = {colour, alpha};
    // Pairs of source and destination channel, the destinations counted across both outputs: 0 to
    // 2 are the colour channels, 3 is the single channel of alpha.
    const int pairs[] = {0, 0, 1, 1, 2, 2, 3, 3};
    cv::mixChannels(&bgra, 1, outputs, 2, pairs, 4);
    return {colour, alpha};
}

cv::Mat MergeColorAlpha(const cv::Mat& colour, const cv::Mat& alpha)
{
    if (colour.empty() || alpha.empty() || colour.rows != alpha.rows || colour.cols != alpha.cols
        || colour.depth() != alpha.depth())
        return {};
    std::vector<cv::Mat> planes;
    std::vector<cv::Mat> alphaPlanes;
    cv::split(colour, planes);
    cv::split(alpha, alphaPlanes);
    // The alpha goes last so that a three-channel colour gets it as channel 3, where ExtractAlpha
    // and SplitColorAlpha look for it.
    planes.insert(planes.end(), alphaPlanes.begin(), alphaPlanes.end());
    cv::Mat merged;
    cv::merge(planes, merged);
    return merged;
}

cv::Mat ExtractAlpha(const cv::Mat& bgra)
{
    if (bgra.empty() || bgra.channels() != 4)
        return {};
    cv::Mat alpha;
    cv::extractChannel(bgra, alpha, 3);
    return alpha;
}

cv::Mat FlattenOnWhite(const cv::Mat& bgra)
{
    // The loop below reads the pixels as uchar, so any other depth has to be turned away first.
    if (bgra.depth() != CV_8U)
        return {};
    auto parts = SplitColorAlpha(bgra);
    cv::Mat& colour = parts.first;
    const cv::Mat& alpha = parts.second;
    if (colour.empty() || alpha.empty())
        return {};
    for (int row = 0; row < colour.rows; ++row) {
        uchar* c = colour.ptr<uchar>(row);
        const uchar* a = alpha.ptr<uchar>(row);
        for (int column = 0; column < colour.cols; ++column) {
            const float t = 1.0f - static_cast<float>(a[column]) / 255.0f;
            for (int channel = 0; channel < 3; ++channel) {
                uchar& value = c[column * 3 + channel];
                // With value 100 and alpha 128, t is about 0.498, 155 t truncates to 77 and the
                // result is 177. Alpha 255 leaves the value alone and alpha 0 gives 255; the sum
                // cannot pass 255 because t is at most 1.
                value = static_cast<uchar>(value + static_cast<int>((255.0f - static_cast<float>(value)) * t));
            }
        }
    }
    return colour;
}

} // namespace opencv
} // namespace vimage
