#include "VideoFixtures.h"

#include "video/ffmpeg/DecodePump.h"
#include "video/ffmpeg/FrameWrap.h"
#include "video/ffmpeg/MediaInput.h"
#include "video/ffmpeg/StreamIO.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace vvideo;

namespace {

// A stream over another whose reads fail once `failing` is set.
class BreakableStream : public vstreams::IStream
{
public:
    explicit BreakableStream(std::shared_ptr<vstreams::IStream> inner)
        : m_inner(std::move(inner))
    {
    }
    bool Open() override { return m_inner->Open(); }
    bool IsOpen() override { return m_inner->IsOpen(); }
    void Close() override { m_inner->Close(); }
    int64_t Write(const char* d, int64_t n) override { return m_inner->Write(d, n); }
    int64_t Read(char* d, int64_t n) override { return failing ? -1 : m_inner->Read(d, n); }
    int64_t Position() override { return m_inner->Position(); }
    int64_t Seek(int64_t p) override { return m_inner->Seek(p); }
    int64_t Size() override { return m_inner->Size(); }

    bool failing = false;

private:
    std::shared_ptr<vstreams::IStream> m_inner;
};

TEST(StreamIO, MapsFFmpegCallsOntoTheStream)
{
    auto inner = fixtures::MemoryStream(std::vector<char>(100, 'x'));
    auto stream = std::make_shared<BreakableStream>(inner);
    const auto io = StreamIO::Create(stream, true);
    ASSERT_TRUE(io);
    void* opaque = io.get();
    EXPECT_EQ(StreamIO::Seek(opaque, 10, SEEK_SET), 10);
    EXPECT_EQ(StreamIO::Seek(opaque, 5, SEEK_CUR), 15);
    EXPECT_EQ(StreamIO::Seek(opaque, -20, SEEK_END), 80);
    EXPECT_EQ(StreamIO::Seek(opaque, 0, AVSEEK_SIZE), 100);
    EXPECT_EQ(StreamIO::Seek(opaque, 0, SEEK_SET | AVSEEK_FORCE), -1);
    EXPECT_EQ(StreamIO::Seek(opaque, 0, 7), -1);
    EXPECT_EQ(stream->Position(), 80);

    // Someone else moving the shared stream does not move FFmpeg's reading.
    stream->Seek(0);
    uint8_t buffer[64];
    EXPECT_EQ(StreamIO::Read(opaque, buffer, 64), 20);
    EXPECT_EQ(stream->Position(), 100);
    // The end is FFmpeg's end-of-file code, never 0, which it would retry.
    EXPECT_EQ(StreamIO::Read(opaque, buffer, 64), AVERROR_EOF);
    stream->failing = true;
    StreamIO::Seek(opaque, 0, SEEK_SET);
    EXPECT_EQ(StreamIO::Read(opaque, buffer, 64), AVERROR(EIO));
}

TEST(MediaInput, RefusesStreamsItCannotStartAt)
{
    const std::string path = fixtures::Path("h264.mp4");
    MediaInput input;
    auto moved = fixtures::OpenFile(path);
    moved->Seek(1);
    EXPECT_FALSE(input.Open(moved, 0, false));
    auto closed = fixtures::OpenFile(path);
    closed->Close();
    EXPECT_FALSE(input.Open(closed, 0, false));
    EXPECT_FALSE(input.Open(fixtures::MemoryStream({}), 0, false));
    EXPECT_FALSE(input.Open(nullptr, 0, false));
    EXPECT_EQ(input.StreamIndex(), -1);

    EXPECT_FALSE(input.Open(fixtures::OpenFile(fixtures::Path("audio_only.m4a")), 0, false));
    EXPECT_FALSE(input.Open(fixtures::MemoryStream(std::vector<char>(5000, '\x42')), 0, false));
    EXPECT_FALSE(input.Format());

    ASSERT_TRUE(input.Open(fixtures::OpenFile(path), 0, false));
    EXPECT_EQ(input.StreamIndex(), 0);
    EXPECT_EQ(input.Codec()->codec_id, AV_CODEC_ID_H264);
    input.Close();
    EXPECT_EQ(input.StreamIndex(), -1);
    EXPECT_FALSE(input.Format());
}

TEST(VideoDecoder, ThreadOptionsAndHardware)
{
    EXPECT_EQ(VideoDecoder::ThreadOptions(-1), nullptr);
    for (const auto& [threads, text] : {std::pair<int, const char*>{0, "auto"}, {4, "4"}}) {
        AVDictionary* options = VideoDecoder::ThreadOptions(threads);
        const AVDictionaryEntry* entry = av_dict_get(options, "threads", nullptr, 0);
        ASSERT_TRUE(entry);
        EXPECT_STREQ(entry->value, text);
        EXPECT_EQ(av_dict_count(options), 1);
        av_dict_free(&options);
    }

    MediaInput input;
    ASSERT_TRUE(input.Open(fixtures::OpenFile(fixtures::Path("h264.mp4")), -1, false));
    VideoDecoder decoder;
    EXPECT_TRUE(decoder.Open(input.Stream()->codecpar, 4, false));
    EXPECT_EQ(decoder.Context()->thread_count, 4);
    // No D3D11VA here, and no silent fallback to software.
    EXPECT_FALSE(decoder.Open(input.Stream()->codecpar, 0, true));
    EXPECT_FALSE(decoder.Context());
    EXPECT_FALSE(decoder.Open(nullptr, 0, false));
    MediaInput hardware;
    EXPECT_FALSE(hardware.Open(fixtures::OpenFile(fixtures::Path("h264.mp4")), 0, true));
}

TEST(DecodePump, DrainsTheDecoderThenReportsTheEnd)
{
    MediaInput input;
    ASSERT_TRUE(input.Open(fixtures::OpenFile(fixtures::Path("h264.mp4")), 0, false));
    DecodePump pump(input.Format(), input.Codec(), input.Stream(), false);
    FrameWrap frame(input.Stream()->time_base);
    int frames = 0, drained = 0, packets = 0;
    StepResult step;
    for (int guard = 0; guard < 1000; ++guard) {
        step = pump.Step(frame.Frame());
        if (step.code == StepEnd)
            break;
        ASSERT_TRUE(step.code == StepSuccess || step.code == StepNeedsInput) << step.code;
        if (pump.IsDraining()) {
            EXPECT_TRUE(step.frameReady);
            EXPECT_FALSE(step.hasTime);
            ++drained;
        } else {
            ++packets;
        }
        frames += step.frameReady;
        av_frame_unref(frame.Frame());
    }
    EXPECT_EQ(step.code, StepEnd);
    EXPECT_EQ(packets, 50);
    EXPECT_EQ(frames, 50);
    EXPECT_GT(drained, 0);
    // Flushing brings it back to reading.
    pump.Flush();
    EXPECT_FALSE(pump.IsDraining());
}

TEST(DecodePump, ReadErrorsAreCodeThree)
{
    auto stream = std::make_shared<BreakableStream>(fixtures::OpenFile(fixtures::Path("nodur.mkv")));
    MediaInput input;
    ASSERT_TRUE(input.Open(stream, 0, false));
    DecodePump pump(input.Format(), input.Codec(), input.Stream(), false);
    stream->failing = true;
    // Whatever the demuxer still has buffered, a failing read shows up as 3.
    StepResult step;
    for (int guard = 0; guard < 1000; ++guard) {
        step = pump.Step(nullptr);
        if (step.code != StepSuccess)
            break;
    }
    EXPECT_EQ(step.code, StepReadFailed);
}

} // namespace
