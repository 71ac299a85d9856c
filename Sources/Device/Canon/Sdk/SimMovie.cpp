/*
 * Records a simulated movie with two threads fed from one clock start. Start sets up the MP4 muxer
 * and H.264 encoder, then launches Expose, which samples the scene into a time line, and Run,
 * which takes frames in index order, asks WaitForScene what each showed, renders it and encodes
 * it. The time line and its done flag are shared under m_samplesMutex, and the condition variable
 * wakes Run when they change. Stop fixes the frame count, ends sampling, joins both threads and
 * only then flushes the encoder and finishes the file.
 */
#include "Sources/Device/Canon/Sdk/SimMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace canon {
namespace sdk {

// Owns the FFmpeg objects of one recording. Every pointer starts null, so Start can return at any
// step and the destructor frees just what had been made. The stream belongs to the format context
// and is freed with it.
struct SimMovie::Encoder
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int width = 0;
    int height = 0;

    ~Encoder()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // The file handle hangs off the format context, so it is closed before the context is
        // freed.
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends a frame (null: flush) and writes what the encoder gives back,
    // each packet one frame long.
    bool Encode(AVFrame* input)
    {
        if (avcodec_send_frame(codec, input) < 0)
            return false;
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame before it gives more; EOF ends the
            // drain after a flush. Both are normal ends of this loop.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // Duration is set in codec ticks of 1/30 s before the rescale, which converts it
            // together with the timestamps to the stream's time base. With a stream base of
            // 1/15360, for example, one frame becomes 512 ticks.
            packet->duration = 1;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

SimMovie::SimMovie() = default;

SimMovie::~SimMovie()
{
    Stop();
}

bool SimMovie::Start(const std::string& path, int width, int height, SceneSampler sampler, FrameSource source)
{
    // Odd sizes are refused because the 4:2:0 colour planes are half as wide and half as high as
    // the picture.
    if (IsRecording() || width % 2 || height % 2 || !sampler || !source)
        return false;
    auto encoder = std::make_unique<Encoder>();
    encoder->width = width;
    encoder->height = height;
    if (avformat_alloc_output_context2(&encoder->format, nullptr, "mp4", path.c_str()) < 0 || !encoder->format)
        return false;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return false;
    encoder->stream = avformat_new_stream(encoder->format, nullptr);
    encoder->codec = avcodec_alloc_context3(codec);
    if (!encoder->stream || !encoder->codec)
        return false;
    AVCodecContext* c = encoder->codec;
    c->width = width;
    c->height = height;
    c->time_base = AVRational{1, 30};
    c->framerate = AVRational{30, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 30;
    c->max_b_frames = 0;
    // MP4 keeps the codec parameters in its header rather than in the packets, so the flag must be
    // set before the encoder is opened.
    if (encoder->format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The result is ignored, so a fallback encoder without this option can still be used.
    av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    if (avcodec_open2(c, codec, nullptr) < 0 || avcodec_parameters_from_context(encoder->stream->codecpar, c) < 0)
        return false;
    // Only a request: writing the header may choose another time base, which is why Encode
    // rescales each packet.
    encoder->stream->time_base = c->time_base;
    encoder->frame = av_frame_alloc();
    encoder->packet = av_packet_alloc();
    if (!encoder->frame || !encoder->packet)
        return false;
    encoder->frame->format = c->pix_fmt;
    encoder->frame->width = width;
    encoder->frame->height = height;
    if (av_frame_get_buffer(encoder->frame, 0) < 0)
        return false;
    if (avio_open(&encoder->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(encoder->format, nullptr) < 0)
        return false;
    // Members change only once all setup has succeeded; a failure above leaves them as they were.
    m_encoder = std::move(encoder);
    m_sampler = std::move(sampler);
    m_source = std::move(source);
    m_timeline.clear();
    // The time line starts at or before the first frame's moment, however
    // late the reading thread gets going.
    m_timeline.push_back(m_sampler());
    m_exposuresDone = false;
    m_ok = true;
    m_running = true;
    m_frameLimit = 0;
    m_start = std::chrono::steady_clock::now();
    m_shutter = std::thread(&SimMovie::Expose, this);
    m_thread = std::thread(&SimMovie::Run, this);
    return true;
}

void SimMovie::Expose()
{
    // The time line is read far more often than frames are exposed, so a
    // frame's moment always lies between two samples of it; the sampler's
    // stamps, not when this thread got to run, place them.
    for (bool last = false; !last;) {
        // The flag is read before sampling, so one more sample is taken after a stop is seen and
        // the time line reaches past the recording's end.
        last = !m_running.load();
        const SceneSample sample = m_sampler();
        {
            std::lock_guard<std::mutex> lock(m_samplesMutex);
            // Only strictly later stamps are added, which keeps the time line in ascending order
            // for the search in WaitForScene.
            if (m_timeline.empty() || sample.at > m_timeline.back().at)
                m_timeline.push_back(sample);
            m_exposuresDone = last;
            m_samplesChanged.notify_all();
        }
        if (!last)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool SimMovie::WaitForScene(uint32_t index, double& scene)
{
    using namespace std::chrono;
    // Each moment is counted from the start, so rounding doesn't add up: frame 1 is at 33333 us,
    // frame 3 at 100000 us. The 64-bit product keeps long recordings from overflowing.
    const steady_clock::time_point moment = m_start + microseconds(int64_t(index) * 1000000 / 30);
    std::unique_lock<std::mutex> lock(m_samplesMutex);
    m_samplesChanged.wait(
        lock, [&] { return m_exposuresDone || (!m_timeline.empty() && m_timeline.back().at >= moment); });
    // The limit means something only after a stop, so it is checked together with the done flag.
    if (m_exposuresDone && index >= m_frameLimit.load())
        return false;
    if (m_timeline.empty())
        return false;
    // Samples before the last one at or before this moment are needed no more.
    while (m_timeline.size() > 1 && m_timeline[1].at <= moment)
        m_timeline.pop_front();
    const SceneSample& before = m_timeline.front();
    if (moment <= before.at) {
        scene = before.value;
        return true;
    }
    // Extrapolates from the earlier sample: 10 degrees at 30 degrees per second gives 10.06 after
    // 2 ms. If the next sample says 10.05, the clamp below returns 10.05.
    scene = before.value + before.ratePerSecond * duration<double>(moment - before.at).count();
    // A change that ended between two samples ends at the later one's value.
    if (m_timeline.size() > 1) {
        const double after = m_timeline[1].value;
        scene = std::max(std::min(scene, std::max(before.value, after)), std::min(before.value, after));
    }
    return true;
}

void SimMovie::Run()
{
    Encoder& e = *m_encoder;
    // However far a busy machine let the encoding fall behind, every exposed
    // frame is encoded, showing the scene as it was when exposed.
    double scene = 0.0;
    for (uint32_t index = 0; m_ok && WaitForScene(index, scene); ++index) {
        const std::vector<uint8_t> bgr = m_source(index, scene);
        // The encoder may still hold a reference to the last frame's buffer; making the frame
        // writable gives it a fresh one in that case.
        if (bgr.size() != static_cast<size_t>(e.width) * e.height * 3 || av_frame_make_writable(e.frame) < 0) {
            m_ok = false;
            break;
        }
        cv::Mat yuv;
        cv::cvtColor(cv::Mat(e.height, e.width, CV_8UC3, const_cast<uint8_t*>(bgr.data())), yuv,
                     cv::COLOR_BGR2YUV_I420);
        // I420 stores Y, U and V one after another. At 640 x 480, U starts at byte 307200 and V at
        // 384000.
        const uint8_t* planes[3] = {yuv.data, yuv.data + e.width * e.height,
                                    yuv.data + e.width * e.height + (e.width / 2) * (e.height / 2)};
        const int widths[3] = {e.width, e.width / 2, e.width / 2};
        const int heights[3] = {e.height, e.height / 2, e.height / 2};
        // Copied row by row because the frame's rows may be padded beyond the picture's width.
        for (int p = 0; p < 3; ++p) {
            for (int row = 0; row < heights[p]; ++row)
                std::memcpy(e.frame->data[p] + row * e.frame->linesize[p], planes[p] + row * widths[p],
                            static_cast<size_t>(widths[p]));
        }
        e.frame->pts = index;
        m_ok = e.Encode(e.frame);
    }
}

bool SimMovie::Stop()
{
    if (!m_thread.joinable())
        return false;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start);
    // Counts the frames whose moment has passed, including frame 0: 1.01 s gives 30 + 1 = 31, the
    // last at 1.0 s. It is stored before m_running is cleared, so Run finds it set once the
    // exposures are done.
    m_frameLimit = static_cast<uint32_t>(elapsed.count() * 30 / 1000000 + 1);
    m_running = false;
    m_shutter.join();
    m_thread.join();
    // The flush is skipped after a failed frame, but the trailer is still attempted; either
    // failure makes the result false.
    bool ok = m_ok && m_encoder->Encode(nullptr);
    ok = av_write_trailer(m_encoder->format) == 0 && ok;
    m_encoder.reset();
    return ok;
}

} // namespace sdk
} // namespace canon
