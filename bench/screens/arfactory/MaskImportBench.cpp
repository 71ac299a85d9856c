// The mask import of 4000 x 3000 RGBA frames next to what any import must
// at least do with them, cv::imdecode of each file plus cv::imencode of its
// mask at PNG level 1; and the hologram export's packing (PNG level 1,
// deflate level 9) next to zip -9 and zip -0 over the same PNG files.
// Each reports its time per run; the ratios are in the counters.
#include "bench/support/BenchCheck.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagezip/ImageZipPacker.h"
#include "screens/arfactory/masks/MaskImporter.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <memory>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kImages = 4;

// A photo-like frame: smooth shading, some grain, an opaque ellipse.
cv::Mat MakeFrame(int width, int height, int seed)
{
    // The four bytes of a pixel are blue, green, red and alpha. Alpha starts at 0 and is replaced
    // as a whole by insertChannel at the end.
    cv::Mat frame(height, width, CV_8UC4);
    // The generator is seeded from the frame number, so a given seed gives the same grain on every
    // run and PNG sizes stay comparable between runs.
    cv::RNG rng(static_cast<uint64_t>(seed) + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(x * 255 / width), uchar(y * 255 / height),
                                                  uchar((x + y + seed) & 255), 0);
    cv::Mat grain(height, width, CV_8UC4);
    // The upper bound is exclusive, so grain adds 0 to 7 to each colour channel. The matrix
    // addition below saturates: a shade of 254 plus 7 becomes 255 instead of wrapping round to 5.
    rng.fill(grain, cv::RNG::UNIFORM, cv::Scalar::all(0), cv::Scalar(8, 8, 8, 0));
    frame += grain;
    cv::Mat alpha = cv::Mat::zeros(height, width, CV_8UC1);
    // The sizes are half axes. At 4000 x 3000 they are 1333 and 1000, so about 4.2 of the 12
    // million pixels are opaque, roughly 35 percent.
    cv::ellipse(alpha, cv::Point(width / 2, height / 2), cv::Size(width / 3, height / 3), 0, 0, 360,
                cv::Scalar(255), cv::FILLED);
    cv::insertChannel(alpha, frame, 3);
    return frame;
}

// Members are destroyed in reverse order, so the reference to the temp folder is dropped before
// QTemporaryDir deletes the directory that contains it.
struct Inputs
{
    QTemporaryDir dir;
    std::vector<std::string> files;
    std::shared_ptr<vstreams::ITempFolder> temp;
};

Inputs& ImportInputs()
{
    // Built on the first call and shared by the import and its baseline, so both read the very
    // same files. Both callers fetch it before their loops, which keeps generating and writing the
    // PNGs out of the measured times. The directory goes away when the static is destroyed at
    // program exit.
    static const std::unique_ptr<Inputs> inputs([] {
        auto* made = new Inputs;
        made->temp = vstreams::MakeTempFolder(made->dir.filePath(QStringLiteral("temp")).toStdString());
        for (int i = 0; i < kImages; ++i) {
            const std::string path = made->dir.filePath(QStringLiteral("frame_%1.png").arg(i)).toStdString();
            cv::imwrite(path, MakeFrame(kWidth, kHeight, i), {cv::IMWRITE_PNG_COMPRESSION, 1});
            made->files.push_back(path);
        }
        return made;
    }());
    return *inputs;
}

std::shared_ptr<vimage::IImageArray> Frames(size_t count)
{
    auto memory = vimage::CreateMemoryImageArray();
    memory->Append(vimage::opencv::CreateImage(kWidth, kHeight, vimage::PixelFormat::BGR));
    // The array holds a single blank image, and the indexer over it repeats that one entry count
    // times. Four frames of 4000 x 3000 are thus served from one stored picture.
    return vimage::CreateIndexedImageArray(memory, vutil::MakeRepeatIndexer(vutil::MakeIdentityIndexer(1), count));
}

// Carries the time of the last import iteration over to BM_DecodeEncodeMasks, which divides by its
// own time. It stays 0 if the import benchmark has not run before.
double g_importSeconds = 0;
double g_cvSeconds = 0;

void BM_MaskImport(benchmark::State& state)
{
    Inputs& inputs = ImportInputs();
    MaskImportSettings settings;
    settings.frameWidth = kWidth;
    settings.frameHeight = kHeight;
    settings.pipeline.profile = R"({"transform":{"rotation":0}})";
    for (auto _ : state) {
        // A new importer and a new temp file are made for each iteration, before the clock starts,
        // so their creation is not part of the reported time.
        auto importer = CreateMaskImporter(inputs.files, Frames(kImages), inputs.temp->CreateTempFile("", false),
                                           settings);
        const auto start = std::chrono::steady_clock::now();
        const auto result = importer->Run({});
        g_importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.type != MaskImporter::Result::kSuccess)
            benchcheck::FailCheck(state, "import failed");
        state.SetIterationTime(g_importSeconds);
    }
    state.counters["images"] = kImages;
}

void BM_DecodeEncodeMasks(benchmark::State& state)
{
    Inputs& inputs = ImportInputs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : inputs.files) {
            // Reading the file lies inside the timed section, because the importer is also handed
            // paths and not bytes.
            std::ifstream file(path, std::ios::binary);
            std::vector<uchar> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // IMREAD_UNCHANGED keeps the fourth channel. The default colour mode would return
            // three channels, and extracting channel 3 would then fail.
            const cv::Mat image = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
            cv::Mat alpha;
            cv::extractChannel(image, alpha, 3);
            std::vector<uchar> encoded;
            cv::imencode(".png", alpha, encoded, {cv::IMWRITE_PNG_COMPRESSION, 1});
            // The encoded bytes are not used further, so this tells the optimiser to treat them as
            // needed.
            benchmark::DoNotOptimize(encoded.data());
        }
        g_cvSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(g_cvSeconds);
    }
    // Both numbers come from the last iteration of their benchmark. An import of 1.2 s beside 0.8
    // s here gives 1.5, so values above 1 mean that the import is slower.
    if (g_cvSeconds > 0)
        state.counters["import_ratio"] = g_importSeconds / g_cvSeconds;
}

// The export's packing over smaller frames, as many as a turntable shot.
constexpr int kExportWidth = 1600;
constexpr int kExportHeight = 1200;
constexpr int kExportFrames = 12;

double g_packSeconds = 0;

// The same frames in two forms: as images in memory for the packer, and as finished PNG files for
// the zip tool.
struct ExportInputs
{
    QTemporaryDir dir;
    std::shared_ptr<vimage::IMemoryImageArray> images = vimage::CreateMemoryImageArray();
    std::shared_ptr<vstreams::ITempFolder> temp;
    QString pngFolder;
    QStringList pngNames;
};

ExportInputs& PackInputs()
{
    static const std::unique_ptr<ExportInputs> inputs([] {
        auto* made = new ExportInputs;
        made->temp = vstreams::MakeTempFolder(made->dir.filePath(QStringLiteral("temp")).toStdString());
        made->pngFolder = made->dir.filePath(QStringLiteral("png"));
        // cv::imwrite does not create missing folders, so the folder has to exist before the loop
        // writes into it.
        QDir().mkpath(made->pngFolder);
        for (int i = 0; i < kExportFrames; ++i) {
            const cv::Mat frame = MakeFrame(kExportWidth, kExportHeight, i);
            // The clone gives the stored image a pixel buffer of its own, apart from the local
            // frame that is written to disk below.
            made->images->Append(vimage::opencv::MakeImage(frame.clone()));
            // The number is padded to two digits, so frame 3 becomes shoe_03.png. Prefix, digits
            // and suffix match the packer parameters in BM_ExportPacking.
            const QString name = QStringLiteral("shoe_%1.png").arg(i, 2, 10, QLatin1Char('0'));
            cv::imwrite(QDir(made->pngFolder).filePath(name).toStdString(), frame, {cv::IMWRITE_PNG_COMPRESSION, 1});
            made->pngNames << name;
        }
        return made;
    }());
    return *inputs;
}

void BM_ExportPacking(benchmark::State& state)
{
    ExportInputs& inputs = PackInputs();
    for (auto _ : state) {
        vimage::ImageZipPackerParams params;
        params.images = inputs.images;
        params.encoder = vimage::opencv::CreatePngEncoder(1);
        params.scratch = inputs.temp->CreateTempFile("", false);
        params.zipPath = inputs.dir.filePath(QStringLiteral("export.zip")).toStdString();
        params.digits = 2;
        params.prefix = "shoe_";
        params.suffix = ".png";
        params.entryOptions = vzip::EntryOptions{true, 9, std::string()};
        auto packer = vimage::CreateImageZipPacker(params);
        // The clock starts once the packer exists, so creating the encoder, the scratch file and
        // the packer is left out.
        const auto start = std::chrono::steady_clock::now();
        if (!packer->Run())
            benchcheck::FailCheck(state, "packing failed");
        g_packSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(g_packSeconds);
    }
    state.counters["frames"] = kExportFrames;
}

// Runs the command line zip over the PNG files with the given level option. The files are encoded
// beforehand, so this time holds no PNG work, while the packer starts from images and is given an
// encoder.
void ZipTool(benchmark::State& state, const char* level)
{
    ExportInputs& inputs = PackInputs();
    const QString archive = inputs.dir.filePath(QStringLiteral("tool.zip"));
    double seconds = 0;
    for (auto _ : state) {
        // zip updates an archive that already exists, so the one from the previous iteration has
        // to go for each run to start from nothing.
        QFile::remove(archive);
        QProcess zip;
        // Running inside the PNG folder lets the bare file names serve as arguments and as entry
        // names.
        zip.setWorkingDirectory(inputs.pngFolder);
        const auto start = std::chrono::steady_clock::now();
        zip.start(QStringLiteral("zip"), QStringList{QString::fromLatin1(level), QStringLiteral("-q"), archive}
                                             + inputs.pngNames);
        // Waits up to ten minutes. The measured time includes starting the process.
        if (!zip.waitForFinished(600000) || zip.exitCode() != 0)
            benchcheck::FailCheck(state, "zip failed");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    // Packing in 3 s beside a zip run of 2 s gives 1.5. The packing time is 0 if BM_ExportPacking
    // has not run before.
    if (seconds > 0)
        state.counters["export_ratio"] = g_packSeconds / seconds;
}

void BM_Zip9(benchmark::State& state)
{
    ZipTool(state, "-9");
}

void BM_Zip0(benchmark::State& state)
{
    ZipTool(state, "-0");
}

} // namespace

// Benchmarks run in the order of registration by default, and the ratios depend on it: the import
// comes before its baseline, and the packing before both zip runs. UseManualTime makes the
// reported time the one passed to SetIterationTime instead of the whole loop body.
BENCHMARK(BM_MaskImport)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeEncodeMasks)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPacking)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip9)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip0)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
