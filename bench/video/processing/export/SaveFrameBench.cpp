// Saving one processed frame of a 1080p and a 2160p 3D View (crop and
// output canvas, no GPU filter), beside cjpeg -quality 100 encoding the
// processed frame's own pixels. Counters: cjpeg's time and the ratio.

#include "bench/support/BenchCheck.h"
#include "video/processing/export/ProcessedFrameExporter.h"

#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CvImage.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>

namespace {

std::shared_ptr<VexaImgProc::ImgProcLib> EngineWithFrames(int width, int height)
{
    auto engine = std::make_shared<VexaImgProc::ImgProcLib>();
    engine->Reset();
    cv::RNG random(7);
    for (int i = 0; i < 4; ++i) {
        cv::Mat photo(height, width, CV_8UC3);
        random.fill(photo, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(photo, photo, cv::Size(9, 9), 0); // photo-like, not pure noise
        engine->Caches().AddFrame(photo);
    }
    engine->GetTransform().SetCropRect(QRectF(0.1, 0.1, 0.8, 0.8));
    engine->GetTransform().SaveState();
    return engine;
}

double CjpegSeconds(const QString& folder, const cv::Mat& pixels)
{
    const QString ppm = folder + QStringLiteral("/frame.ppm");
    cv::imwrite(ppm.toStdString(), pixels); // writing the input is not timed
    const auto start = std::chrono::steady_clock::now();
    QProcess cjpeg;
    cjpeg.setStandardOutputFile(folder + QStringLiteral("/cjpeg.jpg"));
    cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("100"), ppm});
    if (!cjpeg.waitForFinished(-1) || cjpeg.exitCode() != 0)
        return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SaveProcessedFrame(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QTemporaryDir dir;
    const auto engine = EngineWithFrames(width, height);
    ExportPhotoSettings settings;
    settings.width = width;
    settings.height = height;
    settings.fitToResize = true;
    const auto exporter = CreateProcessedFrameExporter(settings, std::make_shared<revidovuz::ParamsAggregator>(engine));
    if (!exporter) {
        benchcheck::FailCheck(state, "no pipeline");
        return;
    }
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("photo.jpg")).toStdString();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!exporter->SaveFrame(1, path))
            benchcheck::FailCheck(state, "save failed");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // cjpeg gets the processed pixels, so only the encoding and file
    // writing are compared with the whole save.
    const cv::Mat processed = cv::imread(path);
    const double cjpeg = CjpegSeconds(dir.path(), processed);
    state.counters["cjpeg_s"] = cjpeg;
    state.counters["time_ratio_vs_cjpeg"] = cjpeg > 0 ? seconds / cjpeg : 0.0;
}

BENCHMARK(SaveProcessedFrame)->Args({1920, 1080})->Args({3840, 2160})->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
