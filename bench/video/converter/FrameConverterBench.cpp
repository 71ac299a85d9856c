// The frame converter (one table look-up per pixel) beside swscale's
// yuv420p to bgr24 on 1080p and 4K frames of a BT.709 limited-range
// picture, both on one thread and on one thread per core, with the ratio of
// their times. Each run reports `psnr_db`, the agreement of its output with
// the exact colour math evaluated for every pixel (capped at 100 dB for an
// exact match).

#include "bench/support/BenchCheck.h"
#include "imageprocessing/vimage/IImage.h"
#include "video/colormath/VideoColorMath.h"
#include "video/converter/FrameLayouts.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/PlaneVideoFrame.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

const vvideo::ColorDescription kBt709Limited{1, 1, 1, 1, 0};

std::vector<uint8_t> MakeTable()
{
    std::vector<uint8_t> table(vvideo::kFrameTableBytes);
    std::vector<std::thread> workers;
    const int threads = vexathread::AllowedCores();
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&table, t, threads] {
            for (int cr = t; cr < 256; cr += threads)
                for (int cb = 0; cb < 256; ++cb)
                    for (int y = 0; y < 256; ++y) {
                        const vvideo::Byte3 rgb = vvideo::YCbCrToRgb({{uint8_t(y), uint8_t(cb), uint8_t(cr)}},
                                                                     kBt709Limited);
                        uint8_t* cell = table.data() + (size_t(cr) << 16 | size_t(cb) << 8 | size_t(y)) * 3;
                        std::copy(rgb.begin(), rgb.end(), cell);
                    }
        });
    for (std::thread& worker : workers)
        worker.join();
    return table;
}

const vvideo::SharedVideoFrameConverter& Converter()
{
    static const vvideo::SharedVideoFrameConverter converter = vvideo::CreateFrameConverter(nullptr, MakeTable());
    return converter;
}

// A picture with smooth luma ramps, colour sweeps and a few hard edges.
struct Picture
{
    std::shared_ptr<vvideo::PlaneVideoFrame> frame;
    std::vector<uint8_t> y, cb, cr;
    std::vector<uint8_t> exact; // blue, green, red by the colour math
};

const Picture& PictureOf(int width, int height)
{
    static std::map<int, Picture> pictures;
    Picture& p = pictures[width];
    if (p.frame)
        return p;
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    p.y.resize(size_t(width) * size_t(height));
    p.cb.resize(size_t(cw) * size_t(ch));
    p.cr.resize(p.cb.size());
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const bool bar = (c / (width / 8)) % 2 == 1 && r < height / 4;
            p.y[size_t(r) * size_t(width) + size_t(c)] = uint8_t(bar ? 235 : 16 + (219 * c) / width);
        }
    for (int r = 0; r < ch; ++r)
        for (int c = 0; c < cw; ++c) {
            p.cb[size_t(r) * size_t(cw) + size_t(c)] = uint8_t(16 + (224 * r) / ch);
            p.cr[size_t(r) * size_t(cw) + size_t(c)] = uint8_t(240 - (224 * c) / cw);
        }
    p.frame = std::make_shared<vvideo::PlaneVideoFrame>(width, height, vvideo::FrameFormatKind::Yuv420);
    p.frame->AddPlane(p.y, width);
    p.frame->AddPlane(p.cb, cw);
    p.frame->AddPlane(p.cr, cw);
    // The exact answer per pixel, each distinct triple worked out once.
    std::map<uint32_t, vvideo::Byte3> known;
    p.exact.resize(p.y.size() * 3);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const size_t chroma = size_t(r / 2) * size_t(cw) + size_t(c / 2);
            const vvideo::Byte3 ycc{{p.y[size_t(r) * size_t(width) + size_t(c)], p.cb[chroma], p.cr[chroma]}};
            const uint32_t key = uint32_t(ycc[2]) << 16 | uint32_t(ycc[1]) << 8 | ycc[0];
            auto found = known.find(key);
            if (found == known.end())
                found = known.emplace(key, vvideo::YCbCrToRgb(ycc, kBt709Limited)).first;
            uint8_t* out = &p.exact[(size_t(r) * size_t(width) + size_t(c)) * 3];
            out[0] = found->second[2];
            out[1] = found->second[1];
            out[2] = found->second[0];
        }
    return p;
}

double Psnr(const uint8_t* a, const uint8_t* b, size_t count)
{
    double squared = 0;
    for (size_t i = 0; i < count; ++i) {
        const double d = double(a[i]) - double(b[i]);
        squared += d * d;
    }
    if (squared == 0)
        return 100.0;
    return std::min(100.0, 10.0 * std::log10(255.0 * 255.0 / (squared / double(count))));
}

void FrameConverter(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const Picture& picture = PictureOf(width, height);
    const vvideo::SharedVideoFrameConverter& converter = Converter();
    std::shared_ptr<vimage::IImage> image;
    for (auto _ : state) {
        image = converter->ConvertYuv(picture.frame);
        benchmark::DoNotOptimize(image.get());
    }
    std::vector<uint8_t> bytes;
    image->GetData(bytes);
    state.counters["psnr_db"] = Psnr(bytes.data(), picture.exact.data(), bytes.size());
    state.counters["mpix_per_s"]
        = benchmark::Counter(double(width) * height / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// swscale's context for the picture: BT.709 coefficients, limited-range
// input, full-range output, slices on the given number of threads.
SwsContext* SwsContextFor(int width, int height, int threads)
{
    SwsContext* context = sws_alloc_context();
    if (!context)
        return nullptr;
    av_opt_set_int(context, "srcw", width, 0);
    av_opt_set_int(context, "srch", height, 0);
    av_opt_set_int(context, "src_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(context, "dstw", width, 0);
    av_opt_set_int(context, "dsth", height, 0);
    av_opt_set_int(context, "dst_format", AV_PIX_FMT_BGR24, 0);
    av_opt_set_int(context, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(context, "threads", threads, 0);
    // Set before the slice contexts are made, so each of them has it too.
    av_opt_set_int(context, "src_range", 0, 0);
    av_opt_set_int(context, "dst_range", 1, 0);
    if (sws_init_context(context, nullptr, nullptr) < 0) {
        sws_freeContext(context);
        return nullptr;
    }
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(context, coefficients, 0, coefficients, 1, 0, 1 << 16, 1 << 16);
    return context;
}

struct SwsFrames
{
    AVFrame* in = av_frame_alloc();
    AVFrame* out = av_frame_alloc();
    ~SwsFrames()
    {
        av_frame_free(&in);
        av_frame_free(&out);
    }
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ours and swscale's on the same frame, on the same number of threads
// (range 2; 0: one per core). Below one thread per core ours is the pixel
// loop into a ready buffer, as swscale's is; on all cores it is the whole
// converter, image allocation included. With range 3 set, ours runs the
// one-cell-at-a-time loops in place of the widest the processor has.
void ConverterAgainstSwsScale(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int cores = vexathread::AllowedCores();
    const int threads = state.range(2) > 0 ? int(state.range(2)) : cores;
    const vvideo::layouts::PixelLoops loops
        = state.range(3) ? vvideo::layouts::PixelLoops::OneCellAtATime : vvideo::layouts::PixelLoops::Widest;
    const Picture& picture = PictureOf(width, height);
    const vvideo::SharedVideoFrameConverter& converter = Converter();
    SwsContext* context = SwsContextFor(width, height, threads);
    SwsFrames frames;
    if (!context || !frames.in || !frames.out) {
        sws_freeContext(context);
        benchcheck::FailCheck(state, "swscale context");
        return;
    }
    const int cw = (width + 1) / 2;
    frames.in->format = AV_PIX_FMT_YUV420P;
    frames.in->width = width;
    frames.in->height = height;
    frames.in->data[0] = const_cast<uint8_t*>(picture.y.data());
    frames.in->data[1] = const_cast<uint8_t*>(picture.cb.data());
    frames.in->data[2] = const_cast<uint8_t*>(picture.cr.data());
    frames.in->linesize[0] = width;
    frames.in->linesize[1] = cw;
    frames.in->linesize[2] = cw;
    std::vector<uint8_t> theirOut(size_t(width) * size_t(height) * 3);
    frames.out->format = AV_PIX_FMT_BGR24;
    frames.out->width = width;
    frames.out->height = height;
    // swscale writes into a frame with buffers of its own (it would
    // allocate them itself at every call otherwise).
    if (av_frame_get_buffer(frames.out, 0) < 0) {
        sws_freeContext(context);
        benchcheck::FailCheck(state, "output frame");
        return;
    }
    std::vector<uint8_t> ourOut(theirOut.size());
    std::shared_ptr<vimage::IImage> image;

    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (threads < cores) {
            vvideo::layouts::LookUpYuv(*picture.frame, converter->GetLutData(), ourOut.data(), false, true,
                                       threads, loops);
        } else {
            image = converter->ConvertYuv(picture.frame);
        }
        ours += Seconds(start);
        benchmark::DoNotOptimize(ourOut.data());

        start = std::chrono::steady_clock::now();
        const int done = sws_scale_frame(context, frames.out, frames.in);
        theirs += Seconds(start);
        benchmark::DoNotOptimize(frames.out->data[0]);
        if (done < 0) {
            benchcheck::FailCheck(state, "sws_scale_frame");
            break;
        }
    }
    sws_freeContext(context);
    for (int row = 0; row < height; ++row)
        std::copy_n(frames.out->data[0] + ptrdiff_t(row) * frames.out->linesize[0], size_t(width) * 3,
                    theirOut.data() + size_t(row) * size_t(width) * 3);
    if (threads >= cores && image)
        image->GetData(ourOut);
    const double iterations = double(state.iterations());
    state.counters["threads"] = threads;
    state.counters["ours_ms"] = 1e3 * ours / iterations;
    state.counters["sws_ms"] = 1e3 * theirs / iterations;
    state.counters["time_ratio"] = theirs > 0 ? ours / theirs : 0.0;
    state.counters["psnr_db"] = Psnr(ourOut.data(), picture.exact.data(), ourOut.size());
    state.counters["sws_psnr_db"] = Psnr(theirOut.data(), picture.exact.data(), theirOut.size());
}

} // namespace

BENCHMARK(FrameConverter)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConverterAgainstSwsScale)
    ->Args({1920, 1080, 1, 0})
    ->Args({3840, 2160, 1, 0})
    ->Args({1920, 1080, 1, 1})
    ->Args({3840, 2160, 1, 1})
    ->Args({1920, 1080, 4, 0})
    ->Args({3840, 2160, 4, 0})
    ->Args({1920, 1080, 8, 0})
    ->Args({3840, 2160, 8, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
