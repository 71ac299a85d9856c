/*
 * Provides an in-memory video whose pixels identify their own origin, so array tests need no real
 * files or decoder. The reader writes frame number and tag into the planes, the converter copies
 * them unchanged into colours, and FrameAndTag reads them back from the finished image. The reader
 * is public on the video, and its counters show whether an array sought, read or used its cache.
 */
#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/PlaneVideoFrame.h"
#include "video/engine/VideoInfoImp.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A reader of synthetic 4 x 2 frames whose luma is the frame number and
// whose Cb is the video's tag, counting its seeks and reads.
class ScriptedReader : public vvideo::IVideoReader
{
public:
    ScriptedReader(int64_t frames, int kind, uint8_t tag)
        : m_frames(frames)
        , m_kind(kind)
        , m_tag(tag)
    {
    }

    vvideo::SharedVideoFrame ReadFrame() override
    {
        // Counted before the bounds check, so failed reads show up too.
        ++reads;
        if (m_position < 0 || m_position >= m_frames)
            return {};
        auto frame = std::make_shared<vvideo::PlaneVideoFrame>(4, 2, m_kind, 0, m_position);
        // One byte holds the frame number, so videos longer than 256 frames would repeat: frame
        // 256 looks like frame 0. Luma is 4 x 2 = 8 bytes, and each chroma plane is halved both
        // ways to 2 x 1.
        frame->AddPlane(std::vector<uint8_t>(8, uint8_t(m_position)), 4);
        frame->AddPlane(std::vector<uint8_t>(2, m_tag), 2);
        frame->AddPlane(std::vector<uint8_t>(2, 128), 2);
        // Alpha has the full luma size, unlike chroma, and is opaque throughout.
        if (m_kind == vvideo::FrameFormatKind::Yuva420)
            frame->AddPlane(std::vector<uint8_t>(8, 255), 4);
        // Moves on only after a successful read, so consecutive reads need no seek.
        ++m_position;
        return frame;
    }
    int GetState() const override { return vvideo::ReaderState::Reading; }
    bool SeekToStart() override { return SeekToFrame(0); }
    int64_t GetFrameCount() const override { return m_frames; }
    bool SeekToFrame(int64_t index) override
    {
        // Failed seeks are counted as well, and they leave the position as it was.
        ++seeks;
        if (index < 0 || index >= m_frames)
            return false;
        m_position = index;
        return true;
    }
    // Seeking by time is refused and the time lookups give -1, so code under test has to work by
    // frame number.
    bool SeekToTime(int64_t) override { return false; }
    bool SeekToSeconds(double) override { return false; }
    int64_t GetFrameIndex(int64_t) const override { return -1; }
    int64_t GetFrameTime(int64_t) const override { return -1; }

    int seeks = 0;
    int reads = 0;

private:
    int64_t m_frames;
    int m_kind;
    uint8_t m_tag;
    int64_t m_position = 0;
};

// A loaded video of scripted frames.
class ScriptedVideo : public vvideo::IVideo
{
public:
    ScriptedVideo(int64_t frames, int kind = vvideo::FrameFormatKind::Yuv420, uint8_t tag = 0)
        : reader(std::make_shared<ScriptedReader>(frames, kind, tag))
        , m_info(std::make_shared<vvideo::VideoInfoImp>())
    {
        // Must agree with the 4 x 2 frames that the reader builds.
        m_info->width = m_info->displayWidth = 4;
        m_info->height = m_info->displayHeight = 2;
        m_info->frameCount = frames;
        m_info->formatKind = kind;
    }

    void AddListener(std::shared_ptr<vvideo::LoadingListener>) override {}
    void RemoveListener(std::shared_ptr<vvideo::LoadingListener>) override {}
    bool Load(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override
    {
        return true;
    }
    void LoadAsync(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override
    {
    }
    bool IsLoaded() const override { return true; }
    vvideo::SharedVideoInfo GetInfo() const override { return m_info; }
    // Hands out the same reader every time, so arrays made from one video share its position and
    // counters.
    vvideo::SharedVideoReader GetReader() const override { return reader; }

    std::shared_ptr<ScriptedReader> reader;

private:
    std::shared_ptr<vvideo::VideoInfoImp> m_info;
};

// A converter whose table shows Y', Cb, Cr as red, green, blue: an image's
// red names the frame, its green the video.
inline vvideo::SharedVideoFrameConverter PassThroughConverter()
{
    // The table has 256 x 256 x 256 entries of three bytes, about 50 MB, so it is built once and
    // shared.
    static const vvideo::SharedVideoFrameConverter converter = [] {
        std::vector<uint8_t> table(vvideo::kFrameTableBytes);
        uint8_t* out = table.data();
        // The loop order is the table layout: Y' varies fastest, then Cb, then Cr, so an entry
        // starts at 3 * (65536 * cr + 256 * cb + y). kFrameTableBytes must equal the bytes written
        // here, as the loop does not check the end.
        for (int cr = 0; cr < 256; ++cr)
            for (int cb = 0; cb < 256; ++cb)
                for (int y = 0; y < 256; ++y) {
                    *out++ = uint8_t(y);
                    *out++ = uint8_t(cb);
                    *out++ = uint8_t(cr);
                }
        return vvideo::CreateFrameConverter(nullptr, std::move(table));
    }();
    return converter;
}

// Red and green of the first pixel (blue, green, red order in memory).
inline std::pair<int, int> FrameAndTag(const std::shared_ptr<vimage::IImage>& image)
{
    // Needs a non-null image with at least three bytes per pixel; a grey image has no such bytes.
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    return {bytes[2], bytes[1]};
}
