/*
 * Forwards hole filling and its single pull and push steps to the shared pull-push routines,
 * turning a refused pull into an empty matrix.
 */
#include "imageprocessing/vimagecvarrays/PushPullFill.h"

#include "Sources/Utils/Geometry/FillHolesPullPush.h"
#include "imageprocessing/pyramid/PullPushPyramid.h"

namespace vimage {
namespace opencv {

void FillHolesPushPull(cv::Mat& image)
{
    FillHolesPullPush(image);
}

cv::Mat PullLevel(const cv::Mat& fine)
{
    cv::Mat coarse;
    if (!PullPyramidLevel(coarse, fine))
        return {};
    return coarse;
}

void PushLevel(const cv::Mat& coarse, cv::Mat& fine)
{
    PushPyramidLevel(coarse, fine);
}

} // namespace opencv
} // namespace vimage
