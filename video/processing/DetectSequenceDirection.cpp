/*
 * Decides whether a photo series moves left by adding up horizontal optical flow over separate
 * pairs of neighbouring photos. All photos are first brought to one grey working size taken from
 * the first photo, since the flow needs equal sizes, and only then are the pairs compared. False
 * can mean rightward motion, a tie or unusable input.
 */
#include "video/processing/DetectSequenceDirection.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int WorkingWidth = 640;
constexpr float MotionThreshold = 0.08f;

bool ToWorkingGrey(const cv::Mat& photo, const cv::Size& size, cv::Mat& grey)
{
    if (photo.empty() || photo.depth() != CV_8U)
        return false;
    cv::Mat scaled;
    cv::resize(photo, scaled, size, 0, 0, cv::INTER_LINEAR);
    switch (scaled.channels()) {
    case 1:
        // Shares the buffer that the resize made, not the photo's own pixels.
        grey = scaled;
        return true;
    case 3:
        cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
        return true;
    case 4:
        cv::cvtColor(scaled, grey, cv::COLOR_BGRA2GRAY);
        return true;
    default:
        return false;
    }
}

} // namespace

bool DetectSequenceDirection(const std::vector<cv::Mat>& photos)
{
    if (photos.size() < 2 || photos.front().empty())
        return false;
    const cv::Mat& first = photos.front();
    // A first photo of 4000 x 3000 gives 640 x 480. Photos of another shape are stretched to that
    // size.
    const float height = static_cast<float>(first.rows) * WorkingWidth / static_cast<float>(first.cols);
    // A very wide photo could round down to 0 rows, which resize does not accept.
    const cv::Size size(WorkingWidth, std::max(1, static_cast<int>(height)));

    std::vector<cv::Mat> greys(photos.size());
    for (size_t i = 0; i < photos.size(); ++i) {
        if (!ToWorkingGrey(photos[i], size, greys[i]))
            return false;
    }

    double left = 0.0;
    double right = 0.0;
    const size_t count = greys.size();
    // With five photos the pairs are (0, 1) and (2, 3), and photo 4 is in none.
    for (size_t j = 1; j < count; j += 2) {
        cv::Mat flow;
        cv::calcOpticalFlowFarneback(greys[j - 1], greys[j], flow, 0.4, 1, 12, 2, 8, 1.2, 0);
        for (int row = 0; row < flow.rows; ++row) {
            const cv::Point2f* vectors = flow.ptr<cv::Point2f>(row);
            for (int col = 0; col < flow.cols; ++col) {
                const float dx = vectors[col].x;
                if (dx < -MotionThreshold)
                    left += std::fabs(dx);
                else if (dx > MotionThreshold)
                    right += dx;
            }
        }
        LogHub::Progress(static_cast<float>(j + 1) / static_cast<float>(count), "Processing");
    }
    return left > right;
}
