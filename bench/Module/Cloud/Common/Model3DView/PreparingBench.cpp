// Preparing the web colour pack of a 40-frame series of 6000 x 4000 photos
// at three levels (JPEG quality 70), beside cjpeg encoding the same frames
// once at quality 70. Counters: the time ratio and the peak resident size.

#include "bench/support/BenchCheck.h"
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kFrames = 40;

// Blue and green are gradients, red a pattern of 60, 72 and 84. Each index moves the blue gradient
// on by 40 columns; its largest value, in frame 39, is (5999 + 1560) * 180 / 6000 = 226, so the
// casts do not wrap.
cv::Mat Frame(int index)
{
    cv::Mat image(kHeight, kWidth, CV_8UC3);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = image.ptr<cv::Vec3b>(y);
        for (int x = 0; x < kWidth; ++x)
            row[x] = cv::Vec3b(uchar((x + index * 40) * 180 / kWidth), uchar(y * 200 / kHeight),
                               uchar(((x / 7 + y / 11) % 3) * 12 + 60));
    }
    cv::Mat noise(kHeight, kWidth, CV_8UC3);
    // The matrix is unsigned, so negative samples are stored as 0 and the noise can only brighten
    // a pixel.
    cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(4));
    cv::add(image, noise, image, cv::noArray(), CV_8UC3);
    return image;
}

// Makes every frame when asked, as the engine's cache decodes it.
class GeneratedSeries : public vimage::IImageArray
{
public:
    size_t Count() override { return kFrames; }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        // A frame takes 6000 * 4000 * 3 bytes, 72 MB, so holding all 40 would need 2.88 GB; none
        // is kept here. An index past the end gives null.
        return index < kFrames ? vimage::opencv::MakeImage(Frame(int(index))) : nullptr;
    }
};

// Reads the kernel's high-water mark for this process, which is given in kB: 2048000 becomes 2000.
// Child processes are not counted, and a missing line gives 0.
double PeakResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Every frame reuses the same two file names, so the folder holds one PPM and one JPEG at a time.
// The sum covers starting each cjpeg process and its file reading and writing, as well as the
// encoding.
double CjpegSeconds(const QString& folder)
{
    double seconds = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        const QString ppm = folder + QStringLiteral("/frame.ppm");
        cv::imwrite(ppm.toStdString(), Frame(i)); // making the frame is not timed
        const auto start = std::chrono::steady_clock::now();
        QProcess cjpeg;
        cjpeg.setStandardOutputFile(folder + QStringLiteral("/frame.jpg"));
        cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("70"), ppm});
        cjpeg.waitForFinished(-1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds;
}

void PrepareWebPack(benchmark::State& state)
{
    // Declared before the scratch folder and the engine, so it is destroyed after them and its
    // directory outlasts their use.
    QTemporaryDir dir;
    auto temp = vstreams::MakeTempFolder(QDir(dir.path()).filePath(QStringLiteral("scratch")).toStdString());
    auto engine = std::make_shared<VexaImgProc::ImgProcLib>();
    engine->Reset();
    cloud::model3dview::PreparerInput input;
    input.tempFolder = temp;
    input.engine = engine;
    input.encoder = vimage::libjpeg::CreateJpegEncoder(70, true, false);
    input.sourceImages = std::make_shared<GeneratedSeries>();
    input.frameOrder = vutil::MakeIdentityIndexer(kFrames);
    input.levelScales = cloud::model3dview::Generator::ComputeWebLevelScales(kWidth, 2, {});
    double prepareSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto bank = cloud::model3dview::DataPreparerBase::Prepare(
            std::make_shared<cloud::model3dview::WebColorDataPreparer>(), input);
        // The clock stops before the bank is destroyed at the end of the loop body, so freeing it
        // is not counted. Frames that Prepare asks of GeneratedSeries are made within this time.
        prepareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!bank)
            benchcheck::FailCheck(state, "preparing failed");
        benchmark::DoNotOptimize(bank);
    }
    // Runs after the loop, so the benchmark's own reported time leaves cjpeg out.
    const double cjpeg = CjpegSeconds(dir.path());
    state.counters["levels"] = double(input.levelScales.size());
    state.counters["cjpeg_s"] = cjpeg;
    // Above 1 means preparing took longer than cjpeg: 30 s against 20 s gives 1.5.
    state.counters["time_ratio_vs_cjpeg"] = cjpeg > 0 ? prepareSeconds / cjpeg : 0.0;
    // Read last, so the peak also covers the frames made in this process for cjpeg.
    state.counters["peak_rss_MB"] = PeakResidentMB();
}

// One iteration already handles all 40 frames, and prepareSeconds holds only the latest
// iteration's time.
BENCHMARK(PrepareWebPack)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
