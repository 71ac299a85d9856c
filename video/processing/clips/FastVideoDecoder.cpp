/*
 * Decodes a video file one frame at a time into an RGBA QImage and records that frame's index.
 * Open and both seeks only position the capture and then go through ReadNext, the one place where
 * picture and index are updated.
 */
#include "video/processing/clips/FastVideoDecoder.h"

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace vvideo {

FastVideoDecoder::~FastVideoDecoder()
{
    currentFrame = -1;
    frameCount = 0;
    m_width = m_height = 0;
    m_image = QImage();
    m_capture.release();
}

bool FastVideoDecoder::Open(const QString& path)
{
    m_capture = cv::VideoCapture();
    if (!m_capture.open(path.toStdString(), cv::CAP_FFMPEG) || !m_capture.isOpened()) {
        m_capture = cv::VideoCapture();
        return false;
    }
    m_width = int(m_capture.get(cv::CAP_PROP_FRAME_WIDTH));
    m_height = int(m_capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    frameCount = int(m_capture.get(cv::CAP_PROP_FRAME_COUNT));
    return ReadNext();
}

bool FastVideoDecoder::ReadNext()
{
    if (!m_capture.isOpened())
        return false;
    // Asked before the read, because reading moves the capture on: after a seek to frame 50 this
    // gives 50, and afterwards it would be 51.
    const int position = int(m_capture.get(cv::CAP_PROP_POS_FRAMES));
    cv::Mat frame;
    if (!m_capture.read(frame) || frame.empty())
        return false;
    cv::Mat rgba;
    cv::cvtColor(frame, rgba, cv::COLOR_BGR2RGBA, 4);
    // A frame of another size than the capture told is kept at its own.
    QImage image(rgba.cols, rgba.rows, QImage::Format_RGBA8888);
    // Copied row by row because the two buffers may pad their rows differently, and rgba is freed
    // on return.
    for (int row = 0; row < rgba.rows; ++row)
        memcpy(image.scanLine(row), rgba.ptr(row), size_t(rgba.cols) * 4);
    // Set only after a successful read, so a failed one leaves the previous picture and index
    // together.
    m_image = image;
    currentFrame = position;
    return true;
}

bool FastVideoDecoder::SeekFrame(int frame)
{
    if (!m_capture.isOpened() || !m_capture.set(cv::CAP_PROP_POS_FRAMES, double(frame)))
        return false;
    return ReadNext();
}

bool FastVideoDecoder::SeekMsec(int64_t milliseconds)
{
    if (!m_capture.isOpened() || !m_capture.set(cv::CAP_PROP_POS_MSEC, double(milliseconds)))
        return false;
    return ReadNext();
}

} // namespace vvideo
