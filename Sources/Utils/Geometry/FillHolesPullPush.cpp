#include "Sources/Utils/Geometry/FillHolesPullPush.h"

#include "imageprocessing/pyramid/PullPushPyramid.h"

#include <vector>

bool FillHolesPullPush(cv::Mat& image)
{
    if (image.empty())
        return true;
    if (image.type() != CV_8UC4)
        return false;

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
