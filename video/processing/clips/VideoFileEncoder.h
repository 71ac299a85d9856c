#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

struct AVFormatContext;
struct AVStream;
struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct SwsContext;

namespace vvideo {

// One video stream of RGB24 pictures into a file; the container follows the
// file name. Every FFmpeg result is kept so the caller can word a message.
class VideoFileEncoder
{
public:
    enum CodecChoice { H264 = 0, Mpeg4 = 1, Vp8 = 2 };

    explicit VideoFileEncoder(std::string fileName);
    ~VideoFileEncoder();
    VideoFileEncoder(const VideoFileEncoder&) = delete;
    VideoFileEncoder& operator=(const VideoFileEncoder&) = delete;

    bool IsOpen() const { return m_fileOpen; }
    // The options are the H.264 encoder's private ones ("preset", "crf");
    // other codecs ignore them. A choice beyond the known ones takes the
    // container's default codec.
    bool InitVideo(int codecChoice, int width, int height, int framesPerSecond, int64_t bitRate,
                   const std::vector<std::pair<std::string, std::string>>& options);
    bool IsReady() const { return m_encoderReady; }
    // width x height RGB24 pixels, rows of exactly 3 x width bytes.
    bool WriteFrame(const uint8_t* rgb, int64_t frameIndex);
    // Indices 0, 1, 2 ...; stops at the first picture that fails.
    bool WriteFrames(const std::vector<const uint8_t*>& pictures);
    bool Finish();
    std::string ErrorText() const;

private:
    bool Send(AVFrame* frame);
    void WriteTrailerOnce();
    void Release();

    AVFormatContext* m_formatContext = nullptr;
    AVStream* m_stream = nullptr;
    const AVCodec* m_codec = nullptr;
    AVCodecContext* m_codecContext = nullptr;
    AVRational m_timeBase{0, 1};
    SwsContext* m_scaler = nullptr;
    int m_lastResult = 0;
    bool m_fileOpen = false;
    bool m_encoderReady = false;
    bool m_finished = false;
    // Written only after a successful header, so a failed start leaves no
    // trailer to write.
    bool m_headerWritten = false;
    std::string m_fileName;
};

} // namespace vvideo
