#pragma once

#include "video/engine/IVideoReader.h"

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVFrame;
struct SwsContext;

namespace vstreams {
class IStream;
}

namespace vvideo {
class DecodePump;
class StreamIO;
class VideoDecoder;
} // namespace vvideo

namespace vvideo::win {

// See CreateHEVCWinNativeVideoReader. Seeks start decoding up to three index
// entries before the target and keep the first picture at or after it for
// the next read. State Failed is final; EndOfStream is left by a seek. One
// thread at a time; no lock.
class HEVCWinNativeVideoReaderImp : public IVideoReader
{
public:
    HEVCWinNativeVideoReaderImp(FrameIndex index, int64_t width, int64_t height);
    ~HEVCWinNativeVideoReaderImp() override;
    HEVCWinNativeVideoReaderImp(const HEVCWinNativeVideoReaderImp&) = delete;
    HEVCWinNativeVideoReaderImp& operator=(const HEVCWinNativeVideoReaderImp&) = delete;

    // The factory's status; true when the first frame was found.
    bool Open(const std::string& path, std::shared_ptr<vstreams::IStream> stream, int& status);

    SharedVideoFrame ReadFrame() override;
    int GetState() const override { return m_state; }
    bool SeekToStart() override { return SeekToFrame(0); }
    int64_t GetFrameCount() const override { return int64_t(m_index.size()); }
    bool SeekToFrame(int64_t index) override;
    bool SeekToTime(int64_t microseconds) override;
    bool SeekToSeconds(double seconds) override;
    int64_t GetFrameIndex(int64_t microseconds) const override;
    int64_t GetFrameTime(int64_t index) const override;

private:
    bool OpenContainer(const std::string& path, const std::shared_ptr<vstreams::IStream>& stream);
    // One decoded picture into m_picture; false sets the state.
    bool ReadPicture();
    int64_t PictureTime() const;
    SharedVideoFrame MakeFrame(int64_t time);
    bool SeekTo(int64_t microseconds);
    void Release();

    int m_state = ReaderState::Failed;
    FrameIndex m_index;
    SharedVideoFrame m_pending;
    int64_t m_width;
    int64_t m_height;
    int64_t m_decodedHeight = 0;
    std::unique_ptr<StreamIO> m_io;
    AVFormatContext* m_format = nullptr;
    std::unique_ptr<VideoDecoder> m_decoder;
    std::unique_ptr<DecodePump> m_pump;
    AVFrame* m_picture = nullptr;
    AVFrame* m_nv12 = nullptr;
    SwsContext* m_scaler = nullptr;
    AVRational m_timeBase{0, 1};
    int m_streamIndex = -1;
    bool m_isHevc = false;
    std::string m_path;
    std::shared_ptr<vstreams::IStream> m_stream;
};

} // namespace vvideo::win
