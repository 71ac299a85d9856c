/*
 * Exports generated clips and judges them in three ways: by the callbacks that Reports records, by
 * what ffprobe says about the file, and by decoding the result and comparing it with the source
 * images. Options supplies settings that work, and a test changes the one it is about. A file's
 * stream has to be closed or released before ffprobe reads its path. Callbacks hold a pointer to
 * their Reports, which therefore has to outlive the export, and a Reports serves one export
 * because its promise takes one value.
 */
#include "ExportFixtures.h"

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "video/converter/VideoFrameConverter.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoReader.h"
#include "video/exporter/VideoExporter.h"
#include "video/ffmpeg/VideoLoading.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace vvideo;
using exportfixtures::ArrayOf;
using exportfixtures::Clip;
using exportfixtures::Solid;

namespace {

// The fourth number is the range, which ffprobe shows as "tv" for 1 and "pc" for 2.
const ColorDescription kBt709Limited{1, 1, 1, 1, 0};

// What an export told: progress fractions and finished results, in order.
struct Reports
{
    // In an asynchronous export the callbacks run on the exporter's worker thread, hence the lock
    // around both vectors.
    std::mutex mutex;
    std::vector<double> progress;
    std::vector<bool> finished;
    std::promise<bool> done;

    // Replaces both callbacks of the options. The lambdas capture this, so the Reports must stay
    // at its address until the export has ended.
    void Attach(EncodingOptions& options)
    {
        options.onProgress = [this](double fraction) {
            std::lock_guard<std::mutex> lock(mutex);
            progress.push_back(fraction);
        };
        options.onFinished = [this](bool success) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                finished.push_back(success);
            }
            // Set after the result is stored and the lock is released, so a test woken by the
            // future finds finished filled in. A second call would make set_value throw, so a
            // repeated finish report cannot pass unnoticed.
            done.set_value(success);
        };
    }
};

EncodingOptions Options(std::shared_ptr<vstreams::IStream> output, const std::vector<uint8_t>& lut,
                        const ColorDescription& color = kBt709Limited)
{
    EncodingOptions options;
    options.bitRate = 4000000;
    options.frameRate = 30;
    options.color = color;
    options.lut = lut;
    options.output = std::move(output);
    return options;
}

std::shared_ptr<vstreams::IStream> NewFile(const std::string& path)
{
    // Read is needed besides Write because DecodedPsnr decodes from the very stream that was
    // exported to.
    return vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Read
                                              | vstreams::OpenMode::Truncate);
}

void Save(const QByteArray& bytes, const std::string& path)
{
    // The file is closed when this object goes out of scope, so the bytes are on disk before the
    // caller runs ffprobe.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Decodes the stream back through the reader and the inverse table and
// gives each frame's PSNR against the clip's image.
std::vector<double> DecodedPsnr(std::shared_ptr<vstreams::IStream> stream, vimage::IImageArray& clip)
{
    std::vector<double> psnr;
    // The export leaves the stream open at a position of its own; loading has to start at the
    // first byte.
    stream->Seek(0);
    SharedVideo video = CreateVideo();
    if (!video->Load(nullptr, stream, 0, false)) {
        ADD_FAILURE() << "the export does not load";
        return psnr;
    }
    const SharedVideoFrameConverter converter = CreateFrameConverter(
        video->GetInfo(), std::vector<uint8_t>(exportfixtures::InverseTable(kBt709Limited)));
    const SharedVideoReader reader = video->GetReader();
    // A null frame ends the loop. The size of psnr doubles as the index of the next clip image, so
    // one value per frame keeps both in step. After a failure the list is short, which the
    // caller's size check also reports.
    while (const SharedVideoFrame frame = reader->ReadFrame()) {
        const auto image = converter->ConvertYuv(frame);
        const auto original = clip.GetImage(psnr.size());
        if (!image || !original) {
            ADD_FAILURE() << "frame " << psnr.size();
            break;
        }
        psnr.push_back(exportfixtures::Psnr(*image, *original));
    }
    return psnr;
}

void ExpectBt709Export(const std::string& path, const std::string& range)
{
    auto probe = exportfixtures::Probe(path);
    EXPECT_EQ(probe["codec_name"], "h264");
    EXPECT_EQ(probe["profile"], "Main");
    EXPECT_EQ(probe["pix_fmt"], "yuv420p");
    EXPECT_EQ(probe["r_frame_rate"], "30/1");
    EXPECT_EQ(probe["nb_read_frames"], "90");
    EXPECT_EQ(probe["duration"], "3.000000");
    EXPECT_EQ(probe["format.nb_streams"], "1");
    EXPECT_EQ(probe["color_primaries"], "bt709");
    EXPECT_EQ(probe["color_transfer"], "bt709");
    EXPECT_EQ(probe["color_space"], "bt709");
    EXPECT_EQ(probe["color_range"], range);
    const std::vector<int> keys = exportfixtures::KeyFrames(path);
    // Stops here on an empty list, because front() and back() need an element.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 0);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(keys[i] - keys[i - 1], 30) << "key frame " << keys[i];
    // The loop compares neighbouring key frames and cannot see the stretch after the last one.
    // With keys at 0, 30 and 60, the 90 frames leave exactly 30.
    EXPECT_LE(90 - keys.back(), 30);
}

} // namespace

// 90 images at 30 fps into a file and into memory: three seconds of Main
// profile H.264 that ffprobe describes as BT.709 and that decodes back to
// the images.
TEST(VideoExporter, WritesBt709ClipThatDecodesBack)
{
    const auto clip = Clip(90, 320, 240);
    const std::string filePath = exportfixtures::TempPath("clip.mp4");
    auto file = NewFile(filePath);
    ASSERT_TRUE(file);
    auto bytes = std::make_shared<QByteArray>();
    auto memory = vstreams::MakeMemoryStream(bytes);
    const std::unique_ptr<IVideoExporter> exporter = MakeExporter();

    // One exporter serves both outputs in turn, which also shows that it can be used again after a
    // finished export.
    for (const auto& output : {file, memory}) {
        Reports reports;
        EncodingOptions options = Options(output, exportfixtures::ForwardTable(kBt709Limited));
        reports.Attach(options);
        EXPECT_TRUE(exporter->Export(clip, options));
        EXPECT_EQ(reports.finished, std::vector<bool>{true});
        // 92 reports are one 0.0 at the start, one for each of the 90 images, and a closing 1.0.
        EXPECT_EQ(reports.progress.size(), 92u);
        EXPECT_TRUE(output->IsOpen()) << "the exporter leaves the output open";

        const std::vector<double> psnr = DecodedPsnr(output, *clip);
        ASSERT_EQ(psnr.size(), 90u);
        // H.264 at this bit rate loses detail, so the test sets a lower bound in dB instead of
        // asking for equal images.
        for (size_t i = 0; i < psnr.size(); ++i)
            EXPECT_GE(psnr[i], 38.0) << "frame " << i;
    }
    // Closing the stream hands any buffered bytes to the file before ffprobe opens it by path.
    file->Close();
    ExpectBt709Export(filePath, "tv");
    const std::string memoryPath = exportfixtures::TempPath("memory.mp4");
    Save(*bytes, memoryPath);
    ExpectBt709Export(memoryPath, "tv");
}

// The colour description reaches the stream as code points: full range sets
// the flag, a reserved 0 goes out as unspecified, and the key-frame
// interval stays 30 at another rate.
TEST(VideoExporter, WritesTheColourDescriptionIntoTheStream)
{
    struct Case
    {
        ColorDescription color;
        int frameRate;
        const char* primaries;
        const char* transfer;
        const char* matrix;
        const char* range;
    };
    // The expected names follow the H.273 codes: {9, 16, 9, 1, 0} reads back as bt2020, smpte2084,
    // bt2020nc and tv. The last two cases have range 0 and still read back as "tv". The pictures'
    // colours do not matter here, so the copying table will do.
    const Case cases[] = {
        {{1, 1, 1, 2, 0}, 30, "bt709", "bt709", "bt709", "pc"},
        {{9, 16, 9, 1, 0}, 10, "bt2020", "smpte2084", "bt2020nc", "tv"},
        {{6, 6, 6, 0, 0}, 25, "smpte170m", "smpte170m", "smpte170m", "tv"},
        {{0, 0, 2, 0, 0}, 30, "unknown", "unknown", "unknown", "tv"},
    };
    const auto clip = Clip(40, 64, 48);
    const std::unique_ptr<IVideoExporter> exporter = MakeExporter();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string path = exportfixtures::TempPath("colour" + std::to_string(n++) + ".mp4");
        {
            // The options hold this test's only reference to the new stream. Leaving the block
            // drops it, so the file can be closed before ffprobe looks at it.
            EncodingOptions options = Options(NewFile(path), exportfixtures::CopyTable(), c.color);
            options.frameRate = c.frameRate;
            ASSERT_TRUE(exporter->Export(clip, options));
        }
        auto probe = exportfixtures::Probe(path);
        EXPECT_EQ(probe["color_primaries"], c.primaries);
        EXPECT_EQ(probe["color_transfer"], c.transfer);
        EXPECT_EQ(probe["color_space"], c.matrix);
        EXPECT_EQ(probe["color_range"], c.range);
        EXPECT_EQ(probe["nb_read_frames"], "40");
        EXPECT_EQ(probe["r_frame_rate"], std::to_string(c.frameRate) + "/1");
        const std::vector<int> keys = exportfixtures::KeyFrames(path);
        // 40 frames with at most 30 between key frames need a second key frame, so a list of one
        // is already wrong.
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys[0], 0);
        EXPECT_LE(keys[1], 30);
    }
}

// Every refused preparation reports 0 and false exactly once, on both entry
// points, and writes nothing.
TEST(VideoExporter, RefusedPreparationReportsOnce)
{
    const std::vector<uint8_t>& table = exportfixtures::CopyTable();
    const auto clip = ArrayOf({Solid(16, 16, 3, 9)});
    struct Case
    {
        const char* name;
        std::shared_ptr<vimage::IImageArray> images;
        // Spoils one setting after the callbacks are attached. Cases whose images are at fault
        // leave it empty, and the loop skips the call, since calling an empty std::function
        // throws.
        std::function<void(EncodingOptions&)> change;
    };
    const std::vector<Case> cases = {
        {"no images", nullptr, {}},
        {"empty array", ArrayOf({}), {}},
        {"missing first image", ArrayOf({nullptr, Solid(16, 16, 3, 9)}), {}},
        {"four channels", ArrayOf({Solid(16, 16, 4, 9)}), {}},
        {"grey", ArrayOf({Solid(16, 16, 1, 9)}), {}},
        {"odd width, which 4:2:0 H.264 cannot take", ArrayOf({Solid(15, 16, 3, 9)}), {}},
        {"table short", clip, [](EncodingOptions& o) { o.lut.pop_back(); }},
        {"table long", clip, [](EncodingOptions& o) { o.lut.push_back(0); }},
        {"bit rate 0", clip, [](EncodingOptions& o) { o.bitRate = 0; }},
        {"frame rate 0", clip, [](EncodingOptions& o) { o.frameRate = 0; }},
        {"frame rate negative", clip, [](EncodingOptions& o) { o.frameRate = -30; }},
        {"no output", clip, [](EncodingOptions& o) { o.output.reset(); }},
        {"closed output", clip, [](EncodingOptions& o) { o.output->Close(); }},
        {"colour code out of range", clip, [](EncodingOptions& o) { o.color.primaries = 300; }},
    };
    const std::unique_ptr<IVideoExporter> exporter = MakeExporter();
    for (const Case& c : cases)
        for (const bool async : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (async ? " async" : ""));
            auto bytes = std::make_shared<QByteArray>();
            Reports reports;
            // Built anew for each run because change alters it: pop_back shortens the options' own
            // copy of the table and leaves the shared one whole.
            EncodingOptions options = Options(vstreams::MakeMemoryStream(bytes), table);
            reports.Attach(options);
            if (c.change)
                c.change(options);
            // Nothing waits for a worker here: the checks below rely on a refused ExportAsync
            // having made both reports before it returns.
            if (async)
                exporter->ExportAsync(c.images, options);
            else
                EXPECT_FALSE(exporter->Export(c.images, options));
            // Comparing whole vectors also catches a report made twice, which looking at the last
            // entry would miss.
            EXPECT_EQ(reports.progress, std::vector<double>{0.0});
            EXPECT_EQ(reports.finished, std::vector<bool>{false});
            EXPECT_TRUE(bytes->isEmpty());
        }
}

TEST(VideoExporter, ReportsProgressPerImage)
{
    const std::unique_ptr<IVideoExporter> exporter = MakeExporter();
    // Between the opening 0.0 and the closing 1.0, image i of n reports i / (n - 1), so three
    // images give 0, 0.5 and 1. A single image would divide by zero and gets no report of its own.
    // These fractions are exact in binary, so the vectors can be compared with ==.
    const std::vector<std::pair<int, std::vector<double>>> cases = {
        {1, {0.0, 1.0}},
        {3, {0.0, 0.0, 0.5, 1.0, 1.0}},
    };
    for (const auto& c : cases) {
        Reports reports;
        EncodingOptions options = Options(vstreams::MakeMemoryStream(), exportfixtures::CopyTable());
        reports.Attach(options);
        EXPECT_TRUE(exporter->Export(Clip(c.first, 32, 32), options));
        EXPECT_EQ(reports.progress, c.second) << c.first << " images";
        EXPECT_EQ(reports.finished, std::vector<bool>{true});
    }
}

// A later image the frame source refuses ends the export there; what the
// muxer had handed to the output stays (the MP4 begins with its "ftyp"
// box), and the output is left open.
TEST(VideoExporter, LaterUnusableImageEndsTheExport)
{
    for (const int channels : {4, 3}) {
        SCOPED_TRACE(channels);
        std::vector<std::shared_ptr<vimage::IImage>> images;
        for (int i = 0; i < 80; ++i)
            images.push_back(exportfixtures::Picture(i, 320, 240));
        // The two passes differ in what is wrong with image 70: four channels at the right size,
        // or three channels at a width of 322 instead of 320.
        images[70] = channels == 4 ? Solid(320, 240, 4, 9) : Solid(322, 240, 3, 9);
        auto bytes = std::make_shared<QByteArray>();
        auto output = vstreams::MakeMemoryStream(bytes);
        Reports reports;
        EncodingOptions options = Options(output, exportfixtures::CopyTable());
        reports.Attach(options);
        const std::unique_ptr<IVideoExporter> exporter = MakeExporter();
        EXPECT_FALSE(exporter->Export(ArrayOf(images), options));
        EXPECT_EQ(reports.finished, std::vector<bool>{false});
        // Images 0 to 69 were encoded, which makes 70 reports after the opening 0.0. The last is
        // 69 / 79, since the fractions are taken over all 80 images, and no closing 1.0 follows.
        ASSERT_EQ(reports.progress.size(), 71u) << "0.0, then one per encoded image";
        EXPECT_DOUBLE_EQ(reports.progress.back(), 69.0 / 79.0);
        // An MP4 box starts with a four-byte size followed by its four-letter type, so "ftyp"
        // stands at offset 4; the size check makes sure those bytes exist.
        ASSERT_GT(bytes->size(), 8);
        EXPECT_EQ(bytes->mid(4, 4), QByteArray("ftyp"));
        EXPECT_TRUE(output->IsOpen());
    }
}

// A second asynchronous export waits for the first, which has finished by
// the time the second call returns; both outputs are whole MP4 files.
TEST(VideoExporter, SecondAsyncExportWaitsForTheFirst)
{
    const auto clip = Clip(90, 64, 48);
    const std::string first = exportfixtures::TempPath("async1.mp4");
    const std::string second = exportfixtures::TempPath("async2.mp4");
    Reports one;
    Reports two;
    std::future<bool> oneDone = one.done.get_future();
    std::future<bool> twoDone = two.done.get_future();
    // Declared after both Reports, so it is destroyed before them: if an assertion returns early,
    // the worker is joined while the objects its callbacks write to still exist.
    std::unique_ptr<IVideoExporter> exporter = MakeExporter();
    {
        EncodingOptions options = Options(NewFile(first), exportfixtures::CopyTable());
        one.Attach(options);
        exporter->ExportAsync(clip, options);
    }
    {
        EncodingOptions options = Options(NewFile(second), exportfixtures::CopyTable());
        two.Attach(options);
        exporter->ExportAsync(clip, options);
    }
    // A wait of zero seconds just polls the future. If the second call had returned while the
    // first export was still running, this would give timeout.
    ASSERT_EQ(oneDone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(oneDone.get());
    EXPECT_TRUE(twoDone.get());
    exporter.reset(); // joins the worker: the streams are released
    for (const std::string& path : {first, second}) {
        auto probe = exportfixtures::Probe(path);
        EXPECT_EQ(probe["nb_read_frames"], "90") << path;
        EXPECT_EQ(probe["duration"], "3.000000") << path;
    }
    // The worker has been joined by now, so the vectors can be read without the lock.
    EXPECT_EQ(one.progress.size(), 92u);
    EXPECT_EQ(two.progress.size(), 92u);
}

// Inside the callbacks of an asynchronous export, from the first one on,
// the exporter refuses new exports instead of joining its own thread.
TEST(VideoExporter, RefusesExportsFromItsOwnWorker)
{
    std::unique_ptr<IVideoExporter> exporter = MakeExporter();
    const auto clip = Clip(2, 32, 32);
    std::promise<bool> nested;
    std::future<bool> nestedResult = nested.get_future();
    EncodingOptions options = Options(vstreams::MakeMemoryStream(), exportfixtures::CopyTable());
    // Copied before the outer callbacks are set, so the inner options share the output and the
    // table's contents but report to a counter of their own.
    EncodingOptions inner = options;
    int innerReports = 0;
    inner.onProgress = [&innerReports](double) { ++innerReports; };
    inner.onFinished = [&innerReports](bool) { ++innerReports; };
    IVideoExporter* self = exporter.get();
    bool first = true;
    // Tries the nested export on the first report and not again. The asynchronous entry point is
    // tested here, the synchronous one in onFinished.
    options.onProgress = [&, self](double) {
        if (first)
            self->ExportAsync(clip, inner);
        first = false;
    };
    options.onFinished = [&, self](bool success) {
        EXPECT_TRUE(success);
        // Passes the nested call's result to the test thread, which waits for it in
        // nestedResult.get().
        nested.set_value(self->Export(clip, inner));
    };
    exporter->ExportAsync(clip, options);
    EXPECT_FALSE(nestedResult.get());
    // Joins the worker before innerReports is read. The callbacks capture locals declared after
    // the exporter, which would be destroyed before it, so the join cannot be left to the end of
    // the scope.
    exporter.reset();
    // This refusal is silent, unlike a refused preparation, which reports 0 and false: neither
    // inner callback was called.
    EXPECT_EQ(innerReports, 0);
}

// An output that takes no bytes fails the export instead of reporting a
// video that was never written.
TEST(VideoExporter, OutputRefusingWritesFailsTheExport)
{
    const std::string path = exportfixtures::TempPath("readonly.mp4");
    {
        // Creates an empty file and closes it again, because opening for reading needs a file that
        // exists. The stream opened next is valid and open, so the export fails on writing and not
        // for want of an output.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto output = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    ASSERT_TRUE(output && output->IsOpen());
    Reports reports;
    EncodingOptions options = Options(output, exportfixtures::CopyTable());
    reports.Attach(options);
    EXPECT_FALSE(MakeExporter()->Export(Clip(3, 32, 32), options));
    EXPECT_EQ(reports.finished, std::vector<bool>{false});
}
