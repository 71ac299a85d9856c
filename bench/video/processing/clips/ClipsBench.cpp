// The clip encoder and the frame picker beside the ffmpeg command on
// 1080 x 1080 pictures. Encode: 36 generated RGB frames, MPEG-4 at 25 fps
// and 5 Mbit/s as the clip generator writes them, against ffmpeg reading the
// same frames raw from a pipe with the same codec, rate, bit rate and
// scaler. Pick: 36 frames spread over a 252-frame clip read with the frame
// decoder, against ffmpeg's `-vf select` of the same frames.
// Counters: `fps` and `fps_ratio` (ours over ffmpeg's rate).
#include "bench/support/BenchCheck.h"
#include "video/processing/clips/FastVideoDecoder.h"
#include "video/processing/clips/VideoFileEncoder.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Measures clip encoding and frame picking against ffmpeg processes, on inputs prepared once and
// shared by both sides: pictures in memory and a source clip in a temporary folder. Each benchmark
// times our side in its loop, then runs ffmpeg once and reports the ratio. The timing functions
// return 0 on failure, which is checked before dividing. Encoding needs only the pictures, so it
// can run even when the source clip could not be made.
constexpr int kSide = 1080;
constexpr int kFrames = 36;
constexpr int kSourceFrames = 252;
// 252 / 36 = 7, so the picks are frames 0, 7, 14 and so on to 245, exactly 36 of them.
constexpr int kStep = kSourceFrames / kFrames;

struct Shared
{
    QTemporaryDir dir;
    std::vector<std::vector<uint8_t>> pictures;
    std::string source;
};

Shared& Data()
{
    static Shared* data = [] {
        auto* shared = new Shared();
        for (int k = 0; k < kFrames; ++k) {
            std::vector<uint8_t> picture(size_t(kSide) * kSide * 3);
            // A diagonal ramp that is steeper in each further channel, moves by 7 levels per
            // picture and wraps at 256. For x = 100, y = 50, c = 2, k = 3 the sum is 300 + 50 + 21
            // = 371, stored as 115.
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    for (int c = 0; c < 3; ++c)
                        picture[(size_t(y) * kSide + x) * 3 + c] = uint8_t((x * (c + 1) + y + 7 * k) & 0xff);
            shared->pictures.push_back(std::move(picture));
        }
        shared->source = QDir(shared->dir.path()).filePath(QStringLiteral("source.mp4")).toStdString();
        const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=1080x1080:rate=25 -frames:v "
            + std::to_string(kSourceFrames) + " -c:v mpeg4 -b:v 5M '" + shared->source + "'";
        // An empty path marks the failure, and the pick benchmark tests for it before using the
        // clip.
        if (std::system(command.c_str()) != 0)
            shared->source.clear();
        return shared;
    }();
    return *data;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double OurEncodeSeconds(const std::string& path)
{
    // The clock starts before the encoder is built and stops after Finish, so set-up and
    // completing the file count, as they do for the ffmpeg process.
    const auto start = std::chrono::steady_clock::now();
    vvideo::VideoFileEncoder encoder(path);
    if (!encoder.InitVideo(vvideo::VideoFileEncoder::Mpeg4, kSide, kSide, 25, 5000000, {}))
        return 0;
    // Only pointers are handed over. The pixels stay in the shared data, which outlives the
    // encoder.
    std::vector<const uint8_t*> pointers;
    for (const auto& picture : Data().pictures)
        pointers.push_back(picture.data());
    if (!encoder.WriteFrames(pointers) || !encoder.Finish())
        return 0;
    return Seconds(start);
}

double FfmpegEncodeSeconds(const std::string& path)
{
    const std::string command = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt rgb24 -s 1080x1080 -r 25 -i - "
                                "-sws_flags fast_bilinear -pix_fmt yuv420p -c:v mpeg4 -b:v 5000000 '" + path + "'";
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return 0;
    for (const auto& picture : Data().pictures)
        fwrite(picture.data(), 1, picture.size(), pipe);
    // Closing the pipe tells ffmpeg that its input has ended, and pclose then waits for it to
    // exit. The time must be read after this, or frames still being encoded would be left out.
    if (pclose(pipe) != 0)
        return 0;
    return Seconds(start);
}

void BM_ClipEncode1080(benchmark::State& state)
{
    av_log_set_level(AV_LOG_ERROR);
    const QDir folder(Data().dir.path());
    const std::string ours = folder.filePath(QStringLiteral("ours.mp4")).toStdString();
    double oursSeconds = 0;
    for (auto _ : state)
        oursSeconds = OurEncodeSeconds(ours);
    const double theirSeconds = FfmpegEncodeSeconds(folder.filePath(QStringLiteral("ffmpeg.mp4")).toStdString());
    if (oursSeconds <= 0 || theirSeconds <= 0) {
        benchcheck::FailCheck(state, "an encode failed");
        return;
    }
    state.counters["fps"] = kFrames / oursSeconds;
    // Both sides handle the same number of frames, so the ratio of rates is the inverse ratio of
    // times: 0.5 s for ours beside 1 s for ffmpeg gives 2.
    state.counters["fps_ratio"] = theirSeconds / oursSeconds;
}
BENCHMARK(BM_ClipEncode1080)->Unit(benchmark::kSecond)->Iterations(1);

double OurPickSeconds(int& picked)
{
    const auto start = std::chrono::steady_clock::now();
    vvideo::FastVideoDecoder decoder;
    if (!decoder.Open(QString::fromStdString(Data().source)))
        return 0;
    picked = 0;
    // The generator's way: read on to the next frame, seek further ones.
    for (int n = 0; n < kSourceFrames; n += kStep) {
        // Reads forward one frame at a time until the wanted index is reached, so the six frames
        // between two picks are read too. A failed read ends the loop early.
        while (decoder.currentFrame < n && decoder.ReadNext()) {
        }
        // Counts only exact hits, so a clip that ends early or a reader that passes the wanted
        // frame leaves the count below 36.
        if (decoder.currentFrame == n)
            ++picked;
    }
    return Seconds(start);
}

double FfmpegPickSeconds()
{
    // The backslash keeps the comma inside mod from being taken as a separator between filters.
    // The expression is 1 where n is a multiple of 7, and vfr keeps ffmpeg from filling the gaps
    // with duplicates.
    const std::string command = "ffmpeg -nostdin -v error -i '" + Data().source + "' -vf \"select=not(mod(n\\,"
        + std::to_string(kStep) + "))\" -vsync vfr -pix_fmt rgba -f rawvideo -y /dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return 0;
    return Seconds(start);
}

void BM_Pick36Of1080(benchmark::State& state)
{
    if (Data().source.empty()) {
        state.SkipWithError("no source clip");
        return;
    }
    double oursSeconds = 0;
    int picked = 0;
    for (auto _ : state)
        oursSeconds = OurPickSeconds(picked);
    const double theirSeconds = FfmpegPickSeconds();
    // The count is checked as well as the times, since a run that missed frames could otherwise
    // pass as a fast one.
    if (oursSeconds <= 0 || theirSeconds <= 0 || picked != kFrames) {
        benchcheck::FailCheck(state, "a pick failed");
        return;
    }
    state.counters["fps"] = kFrames / oursSeconds;
    state.counters["fps_ratio"] = theirSeconds / oursSeconds;
}
BENCHMARK(BM_Pick36Of1080)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
