#include "Sources/Utils/Geometry/FillHolesPullPush.h"

#include "imageprocessing/pyramid/PullPushPyramid.h"

#include <vector>

bool FillHolesPullPush(cv::Mat& image)
{
    if (image.empty())
        return true;
    if (image.type() != CV_8UC4)
        return false;
    // Nothing to pull from: every level above the image is zero, so the
    // push zeroes every colour, which the pyramid took a dozen passes over
    // the image to find (the texture filling's later passes publish such a
    // page each). A single pixel has no level above it and is kept.
    bool pyramidNeeded = image.rows == 1 && image.cols == 1;
    for (int y = 0; y < image.rows && !pyramidNeeded; ++y) {
        const cv::Vec4b* row = image.ptr<cv::Vec4b>(y);
        for (int x = 0; x < image.cols && !pyramidNeeded; ++x)
            pyramidNeeded = row[x][3] != 0;
    }
    if (!pyramidNeeded) {
        image.setTo(cv::Scalar::all(0));
        return true;
    }

    // Level 0 shares the caller's pixels, so the last push fills them.
    std::vector<cv::Mat> levels{image};
    while (levels.back().rows > 1 || levels.back().cols > 1) {
        cv::Mat coarser;
        PullPyramidLevel(coarser, levels.back());
        levels.push_back(coarser);
    }
    for (size_t level = levels.size() - 1; level > 0; --level)
        PushPyramidLevel(levels[level], levels[level - 1]);
    return true;
}
