#include "Sources/Device/Webcam/CaptureBackend.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

bool CaptureBackend::GetPixels(int index, std::uint8_t* buffer, int bufferBytes, bool swap, bool flip, bool mirror)
{
    const int width = Width(index);
    const int height = Height(index);
    if (!buffer || width <= 0 || height <= 0 || bufferBytes != width * height * 3)
        return false;
    cv::Mat image;
    RowOrder order = RowOrder::BottomUp;
    if (!Retrieve(index, image, order) || image.empty())
        return false;
    // A camera that changed its size since set-up would overrun the buffer.
    if (image.cols != width || image.rows != height || image.type() != CV_8UC3)
        return false;

    // Upright means top-down rows: a bottom-up image needs the vertical flip
    // to be upright, a top-down one is upright already.
    const bool turnRows = (order == RowOrder::BottomUp) == flip;
    cv::Mat out(height, width, CV_8UC3, buffer);
    cv::Mat oriented;
    if (turnRows && mirror)
        cv::flip(image, oriented, -1);
    else if (turnRows)
        cv::flip(image, oriented, 0);
    else if (mirror)
        cv::flip(image, oriented, 1);
    else
        oriented = image;
    if (swap)
        cv::cvtColor(oriented, out, cv::COLOR_BGR2RGB);
    else
        oriented.copyTo(out);
    return true;
}
