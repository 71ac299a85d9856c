// The exporter beside the ffmpeg command on the same 300 generated 1080p
// BGR frames at 30 fps (bars moving over a colour chart), both H.264 Main at
// 20 Mb/s with a key frame every 30 frames and BT.709 limited range written
// by the h264_metadata filter. ffmpeg reads the frames raw from a pipe and
// converts them with swscale; the exporter converts them by table. Each file
// is decoded back by its own side: the exporter's through the reader and the
// inverse table, ffmpeg's by ffmpeg and swscale.
// Counters: `fps` and `fps_ratio` (exporter over ffmpeg), `size_ratio`
// (file size, exporter over ffmpeg), `psnr_db` (mean over the frames) and
// `psnr_ratio` (exporter over ffmpeg).

#include "bench/support/BenchCheck.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "tests/support/VideoColourTables.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoReader.h"
#include "video/exporter/VideoExporter.h"
#include "video/ffmpeg/VideoLoading.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const int kWidth = 1920;
const int kHeight = 1080;
const int kFrames = 300;
const int kRate = 30;
const int kBitRate = 20000000;
// Bars of 16 pixels in six colours moving 2 pixels a frame repeat after 48.
const int kPeriod = 48;
const vvideo::ColorDescription kBt709Limited{1, 1, 1, 1, 0};

std::shared_ptr<vimage::IImage> Picture(int index)
{
    static const uint8_t chart[12][3] = {{68, 82, 115},  {130, 150, 194}, {157, 122, 98}, {67, 108, 87},
                                         {177, 128, 133}, {170, 189, 103}, {44, 126, 214}, {166, 91, 80},
                                         {99, 90, 193},  {108, 60, 94},   {64, 188, 157}, {46, 163, 224}};
    static const uint8_t bars[6][3]
        = {{235, 235, 235}, {16, 180, 180}, {180, 180, 16}, {16, 180, 16}, {180, 16, 180}, {16, 16, 180}};
    std::shared_ptr<vimage::IImage> image = vimage::CreateMemoryImage(kWidth, kHeight, 3);
    vimage::ImageBufferView view(image);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // A soft vertical ramp keeps the encoder honest on gradients.
            const int shade = (y * 24) / kHeight;
            const uint8_t* colour = y < kHeight / 2 ? bars[((x + 2 * index) / 16) % 6]
                                                    : chart[((y - kHeight / 2) * 3 / (kHeight / 2)) * 4 + x * 4 / kWidth];
            uint8_t* pixel = view.data + (size_t(y) * kWidth + x) * 3;
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t(std::min(255, colour[2 - c] + shade));
        }
    return image;
}

// 300 frames made of the 48 distinct pictures, made once.
class GeneratedClip : public vimage::IImageArray
{
public:
    GeneratedClip()
    {
        for (int i = 0; i < kPeriod; ++i)
            m_pictures.push_back(Picture(i));
    }
    size_t Count() override { return kFrames; }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        return index < kFrames ? m_pictures[index % kPeriod] : nullptr;
    }

private:
    std::vector<std::shared_ptr<vimage::IImage>> m_pictures;
};

struct Shared
{
    std::shared_ptr<GeneratedClip> clip = std::make_shared<GeneratedClip>();
    std::vector<uint8_t> forward = velmora_test::ForwardColourTable(kBt709Limited, 3);
    std::vector<uint8_t> inverse = velmora_test::InverseColourTable(kBt709Limited, 3);
    QTemporaryDir folder;
};

Shared& Data()
{
    static Shared shared;
    return shared;
}

// Mean PSNR of the file's frames against the clip; 0 when it does not load
// or holds another number of frames.
double MeanPsnr(const std::string& path)
{
    Shared& data = Data();
    vvideo::SharedVideo video = vvideo::CreateVideo();
    if (!video->Load(nullptr, vstreams::OpenFileStream(path, vstreams::OpenMode::Read), 0, false))
        return 0;
    const vvideo::SharedVideoFrameConverter converter
        = vvideo::CreateFrameConverter(video->GetInfo(), std::vector<uint8_t>(data.inverse));
    const vvideo::SharedVideoReader reader = video->GetReader();
    double total = 0;
    size_t count = 0;
    while (const vvideo::SharedVideoFrame frame = reader->ReadFrame()) {
        const auto image = converter->ConvertYuv(frame);
        const auto original = data.clip->GetImage(count);
        if (!image || !original)
            return 0;
        total += velmora_test::Psnr(*image, *original);
        ++count;
    }
    return count == kFrames ? total / double(count) : 0;
}

// The same for a file decoded to raw BGR by ffmpeg.
double FfmpegMeanPsnr(const std::string& path)
{
    Shared& data = Data();
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -i '" + path
        + "' -vf scale=in_color_matrix=bt709:in_range=tv -f rawvideo -pix_fmt bgr24 -";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    std::shared_ptr<vimage::IImage> decoded = vimage::CreateMemoryImage(kWidth, kHeight, 3);
    double total = 0;
    size_t count = 0;
    for (;; ++count) {
        size_t read;
        {
            vimage::ImageBufferView view(decoded);
            read = fread(view.data, 1, view.dataSize, pipe);
            if (read != view.dataSize)
                break;
        }
        const auto original = data.clip->GetImage(count);
        if (!original)
            break;
        total += velmora_test::Psnr(*decoded, *original);
    }
    const bool ok = pclose(pipe) == 0;
    return ok && count == kFrames ? total / double(count) : 0;
}

double ExporterSeconds(const std::string& path)
{
    Shared& data = Data();
    vvideo::EncodingOptions options;
    options.bitRate = kBitRate;
    options.frameRate = kRate;
    options.color = kBt709Limited;
    options.lut = data.forward;
    options.output = vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    const std::unique_ptr<vvideo::IVideoExporter> exporter = vvideo::MakeExporter();
    const auto start = std::chrono::steady_clock::now();
    const bool done = exporter->Export(data.clip, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    options.output->Close();
    return done ? seconds : -1;
}

double FfmpegSeconds(const std::string& path)
{
    Shared& data = Data();
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt bgr24 -s "
        + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " + std::to_string(kRate)
        + " -i - -vf scale=out_color_matrix=bt709:out_range=tv -pix_fmt yuv420p -c:v libx264 -profile:v main "
          "-b:v 20M -g 30 -bsf:v h264_metadata=colour_primaries=1:transfer_characteristics=1:matrix_coefficients=1 '"
        + path + "'";
    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return -1;
    bool written = true;
    for (size_t i = 0; i < kFrames && written; ++i) {
        const auto image = data.clip->GetImage(i);
        const uint8_t* pixels = image->LockData();
        written = fwrite(pixels, 1, image->DataSize(), pipe) == image->DataSize();
        image->UnlockData();
    }
    const bool ok = pclose(pipe) == 0 && written;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok ? seconds : -1;
}

void BM_Export1080p(benchmark::State& state)
{
    av_log_set_level(AV_LOG_ERROR);
    Shared& data = Data();
    const std::string ours = data.folder.filePath("exporter.mp4").toStdString();
    const std::string theirs = data.folder.filePath("ffmpeg.mp4").toStdString();
    double oursSeconds = 0;
    for (auto _ : state)
        oursSeconds = ExporterSeconds(ours);
    const double theirSeconds = FfmpegSeconds(theirs);
    if (oursSeconds <= 0 || theirSeconds <= 0) {
        benchcheck::FailCheck(state, "an export failed");
        return;
    }
    const double oursPsnr = MeanPsnr(ours);
    const double theirPsnr = FfmpegMeanPsnr(theirs);
    state.counters["fps"] = kFrames / oursSeconds;
    state.counters["fps_ratio"] = theirSeconds / oursSeconds;
    state.counters["size_ratio"] = double(QFileInfo(QString::fromStdString(ours)).size())
        / double(QFileInfo(QString::fromStdString(theirs)).size());
    state.counters["psnr_db"] = oursPsnr;
    state.counters["psnr_ratio"] = theirPsnr > 0 ? oursPsnr / theirPsnr : 0;
}
BENCHMARK(BM_Export1080p)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
