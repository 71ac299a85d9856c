// JPEG decoding and encoding of a 24-megapixel photo-like picture: the
// library's decoders against OpenCV's imdecode of the same bytes, and the
// libjpeg encoder against imencode.

#include "bench/support/BenchCheck.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <iostream>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kMegapixels = kWidth * double(kHeight) / 1e6;

// Smooth shading, fine stripes and sensor-like noise: compresses like a
// photograph rather than like flat colour or pure noise.
const cv::Mat& Picture()
{
    static const cv::Mat picture = [] {
        cv::Mat image(kHeight, kWidth, CV_8UC3);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = image.ptr<cv::Vec3b>(y);
            for (int x = 0; x < kWidth; ++x) {
                // Adds 0, 12 or 24: bands 7 columns wide that move on by one step every 11 rows.
                const int stripes = ((x / 7 + y / 11) % 3) * 12;
                // The sums stay within a byte, so the casts do not wrap: blue reaches at most 179
                // + 24 = 203, green 199 and red 149 + 60 = 209.
                row[x] = cv::Vec3b(static_cast<uchar>(x * 180 / kWidth + stripes), static_cast<uchar>(y * 200 / kHeight),
                                   static_cast<uchar>((x + y) * 150 / (kWidth + kHeight) + 60));
            }
        }
        cv::Mat noise(kHeight, kWidth, CV_8UC3);
        // An 8-bit matrix holds no negative values, so negative draws are stored as 0 and the
        // noise can only brighten a pixel; cv::add then stops at 255.
        cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(4));
        cv::add(image, noise, image, cv::noArray(), CV_8UC3);
        return image;
    }();
    return picture;
}

// Encoded once, on the first call, and shared by the three decode benchmarks, so they all read the
// same bytes. With no benchmark state at hand to report a failure to, it ends the process instead.
const std::vector<char>& Jpeg()
{
    static const std::vector<char> bytes = [] {
        std::vector<char> encoded;
        const auto image = vimage::opencv::MakeImage(Picture());
        vimage::CreateEncoder("jpg", {{"quality", 90}})->Encode(*image, vstreams::MakeVectorStream(&encoded));
        if (encoded.empty()) {
            std::cerr << "could not encode the test picture\n";
            std::abort();
        }
        return encoded;
    }();
    return bytes;
}

// The byte rate counts compressed JPEG bytes, while MP/s counts pixels: ten passes over 24
// megapixels in two seconds give 120 MP/s. The caller passes the size of one JPEG, not the total
// over all passes.
void ReportRates(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["MP/s"] = benchmark::Counter(kMegapixels * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["jpeg_MB"] = double(bytes) / 1e6;
}

void BM_DecodeRowsLibJpeg(benchmark::State& state)
{
    const std::vector<char>& jpeg = Jpeg();
    // Filled before the loop, so handing over the input is not timed. The decoder is made anew in
    // every pass, so its set-up and teardown are.
    BiString input;
    input.Append(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    BiString pixels;
    for (auto _ : state) {
        vimage::libjpeg::JpegRowDecoder decoder;
        if (!decoder.Decompress(input, pixels))
            benchcheck::FailCheck(state, "decompress failed");
        benchmark::DoNotOptimize(pixels.Data());
    }
    ReportRates(state, jpeg.size());
}

void BM_DecodeImageDecoder(benchmark::State& state)
{
    // A copy of its own, because the stream takes a pointer to a vector that is not const and
    // Jpeg() gives out a const one.
    std::vector<char> jpeg = Jpeg();
    const auto decoder = vimage::CreateDecoder("jpg");
    const auto stream = vstreams::MakeVectorStream(&jpeg);
    for (auto _ : state) {
        // All passes share one stream, so it must go back to the first byte before each decode.
        stream->Seek(0);
        const auto image = decoder->Decode(stream, jpeg.size());
        if (!image)
            benchcheck::FailCheck(state, "decode failed");
        benchmark::DoNotOptimize(image.get());
    }
    ReportRates(state, jpeg.size());
}

void BM_DecodeOpenCvImdecode(benchmark::State& state)
{
    const std::vector<char>& jpeg = Jpeg();
    // A header over the existing bytes, without a copy. The constructor takes a pointer to
    // non-const data, hence the cast; imdecode only reads from it.
    const cv::Mat bytes(1, static_cast<int>(jpeg.size()), CV_8UC1, const_cast<char*>(jpeg.data()));
    for (auto _ : state) {
        // A new matrix is returned every time, so its allocation is part of the time.
        const cv::Mat image = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
        if (image.empty())
            benchcheck::FailCheck(state, "imdecode failed");
        benchmark::DoNotOptimize(image.data);
    }
    ReportRates(state, jpeg.size());
}

void BM_EncodeLibJpeg(benchmark::State& state)
{
    const auto image = vimage::opencv::MakeImage(Picture());
    const auto encoder = vimage::CreateEncoder("jpg", {{"quality", 90}});
    std::vector<char> out;
    for (auto _ : state) {
        // Empties the vector but keeps its memory, so later passes need not grow it from nothing
        // again.
        out.clear();
        if (encoder->Encode(*image, vstreams::MakeVectorStream(&out)) == 0)
            benchcheck::FailCheck(state, "encode failed");
    }
    // The size is that of the last pass's output, so each encoder's byte rate rests on its own
    // file size; MP/s is the figure to compare between the encoders.
    ReportRates(state, out.size());
}

void BM_EncodeOpenCvImencode(benchmark::State& state)
{
    // Quality 90 as the libjpeg encoder; OpenCV 4.6 cannot turn chroma
    // subsampling off, so it encodes 4:2:0 (less work than our 4:4:4).
    const std::vector<int> params = {cv::IMWRITE_JPEG_QUALITY, 90};
    std::vector<uchar> out;
    for (auto _ : state) {
        if (!cv::imencode(".jpg", Picture(), out, params))
            benchcheck::FailCheck(state, "imencode failed");
    }
    ReportRates(state, out.size());
}

} // namespace

// Wall time is used for all five, so that work a library hands to other threads counts as well;
// the main thread's CPU time would miss it.
BENCHMARK(BM_DecodeRowsLibJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeImageDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeOpenCvImdecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeLibJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeOpenCvImencode)->Unit(benchmark::kMillisecond)->UseRealTime();
