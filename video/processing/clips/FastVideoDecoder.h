#pragma once

#include <QImage>
#include <QString>

#include <opencv2/videoio.hpp>

#include <cstdint>

namespace vvideo {

// A video file read frame by frame into RGBA images, forward or by seeking
// to a frame number or a time.
class FastVideoDecoder
{
public:
    FastVideoDecoder() = default;
    ~FastVideoDecoder();

    // Opens the file and reads its first frame.
    bool Open(const QString& path);
    // The frame at the capture's position; on failure the image and its
    // number stay as they were.
    bool ReadNext();
    bool SeekFrame(int frame);
    bool SeekMsec(int64_t milliseconds);
    QImage GetImage() const { return m_image; }

    int currentFrame = -1;
    int frameCount = 0;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width = 0;
    int m_height = 0;
    QImage m_image;
    cv::VideoCapture m_capture;
};

} // namespace vvideo
