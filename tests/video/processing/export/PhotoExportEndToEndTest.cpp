// Six angles of an edited 3D View through the photo export service, read
// back by ffprobe and ffmpeg and compared with what the pipeline renders.
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/PhotoExport/PhotoExportService.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CvImage.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <opencv2/imgproc.hpp>

#include <condition_variable>
#include <mutex>

namespace {

// Photo and output are both 4:3, but the crop keeps half the width: 100 x 150 pixels, which fit
// 400 x 300 at a scale of 2 as 200 x 300.
constexpr int kPhotoWidth = 200;
constexpr int kPhotoHeight = 150;
constexpr int kOutWidth = 400;
constexpr int kOutHeight = 300;

// Frame i carries a red bar at column 60 + 2 i, inside the crop.
int BarColumn(int frame)
{
    // Frames 0 to 35 put the bar's left column at 60 to 130. It is two columns wide and the crop
    // keeps columns 50 to 149, so no frame loses any of it.
    return 60 + 2 * frame;
}

// The mean column of the pixels far more red than blue; -1 without any.
double RedColumn(const cv::Mat& image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
            const cv::Vec3b& p = image.at<cv::Vec3b>(y, x);
            // Pixels are stored B, G, R. The bar's 200 - 40 = 160 passes the limit, while the grey
            // background gives about 0 and never counts.
            if (int(p[2]) - int(p[0]) > 100) {
                sum += x;
                ++count;
            }
        }
    return count ? sum / count : -1;
}

// The tool's full path found through PATH, or an empty string, on which SetUp skips the tests.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The size ffprobe reads from the file, printed as one line such as "400,300". A failed run or
// unexpected text gives an invalid QSize, which equals no real size, so the caller's comparison
// fails.
QSize ProbedSize(const QString& file)
{
    QProcess probe;
    probe.start(Tool("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                                  "-of", "csv=p=0", file});
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0)
        return {};
    const QStringList sides = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split(',');
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

// Decodes the file to bare B, G, R bytes. Raw video has no header, so the caller must pass the
// right size; the result is empty when ffmpeg fails or the byte count differs.
cv::Mat Decoded(const QString& file, const QSize& size)
{
    QProcess decoder;
    decoder.start(Tool("ffmpeg"), {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
    if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return {};
    const QByteArray bytes = decoder.readAllStandardOutput();
    // The count is the only check on the size: 400 x 300 needs 400 * 300 * 3 = 360000 bytes.
    if (bytes.size() != size.width() * size.height() * 3)
        return {};
    // The Mat built here only borrows the buffer of bytes, which goes away on return; clone()
    // gives the caller pixels of its own.
    return cv::Mat(size.height(), size.width(), CV_8UC3, const_cast<char*>(bytes.data())).clone();
}

// Gives each test an engine with 36 photos, a brightness edit and a crop, so that the export has
// both a colour and a geometry change to carry over.
class PhotoExportEndToEnd : public KeptBuild
{
protected:
    void SetUp() override
    {
        KeptBuild::SetUp();
        // A skip in the base class only leaves the base's SetUp, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        if (Tool("ffprobe").isEmpty() || Tool("ffmpeg").isEmpty())
            GTEST_SKIP() << "no ffprobe or ffmpeg";
        std::string log;
        m_factory = VexaImgProc::MakeImgProcFactory(log);
        ASSERT_TRUE(m_factory) << log;
        m_engine = std::make_shared<VexaImgProc::ImgProcLib>();
        ASSERT_TRUE(m_engine->Reset());
        // 36 photos share a full turn, ten degrees each, which makes angle 60 frame 6.
        for (int i = 0; i < 36; ++i) {
            cv::Mat photo(kPhotoHeight, kPhotoWidth, CV_8UC3, cv::Scalar(90, 90, 90));
            photo(cv::Rect(BarColumn(i), 20, 2, 100)).setTo(cv::Scalar(40, 60, 200));
            ASSERT_TRUE(m_engine->Caches().AddFrame(photo));
        }
        VexaImgProc::ColorSettings& colours = m_engine->GetColorSettings();
        colours.SetColorProcessor(m_factory->NewColorProcessor().release());
        colours.SetBrightness(0.3f);
        colours.SaveState();
        VexaImgProc::ImageTransform& transform = m_engine->GetTransform();
        // The rectangle is in fractions of the photo: x from 0.25 * 200 = 50, width 0.5 * 200 =
        // 100, full height.
        transform.SetCropRect(QRectF(0.25, 0.0, 0.5, 1.0));
        transform.SaveState();
    }

    // Frame i as the viewer's pipeline renders it at the export's size.
    cv::Mat Rendered(int frame)
    {
        // Builds the stages from the engine's current edits, at the export's size, and runs one
        // frame through them. A missing pipeline or image gives an empty Mat, which the caller's
        // size check turns into a failure.
        VexaImgProc::ImgProcLib& engine = *m_engine;
        vexaprocess::ProcessingProfile bundle;
        bundle.profile = BuildProcessingProfileJson("", BuildBackgroundJson(engine), BuildPaintStageJson(engine),
                                                    BuildTransformStageJson(engine),
                                                    BuildOutputStageJson(kOutWidth, kOutHeight, true, true, false));
        bundle.filterAction = CreateColorFilterAction(engine);
        const auto processed =
            vexaprocess::CreateComplexActionArray(CreatePreviewCacheArray(m_engine), GetFramesOrder(engine), bundle);
        const auto image = processed ? processed->GetImage(size_t(frame)) : nullptr;
        return image ? vimage::opencv::CopyToMat(image.get()) : cv::Mat();
    }

    // Members are destroyed in reverse order, so this fixture lets go of the engine before the
    // factory that made its colour processor.
    std::unique_ptr<VexaImgProc::IImgProcFactory> m_factory;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};

TEST_F(PhotoExportEndToEnd, SixAnglesWriteTheRenderedFrames)
{
    velmoratest::TempDir dir;
    revidovuz::AsyncPhotoParams params;
    params.engine = m_engine;
    params.settings.width = kOutWidth;
    params.settings.height = kOutHeight;
    params.settings.fitToResize = true;
    params.settings.accepted = true;
    for (int angle = 0; angle < 360; angle += 60) {
        AngleFolder item;
        item.angle = angle;
        item.file = QString::fromStdString(dir.File("Sneaker_400_300_" + std::to_string(angle) + ".jpg"));
        params.settings.aspects.push_back(item);
    }
    // The callback may come from another thread, so outcome is read and written under the mutex:
    // -1 while running, then 0 for failure or 1 for success.
    std::mutex mutex;
    std::condition_variable finished;
    int outcome = -1;
    params.onFinished = [&](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        outcome = ok ? 1 : 0;
        finished.notify_all();
    };
    // Declared after the mutex, the condition and outcome, so it is destroyed before the locals
    // its callback refers to.
    revidovuz::PhotoExportService service;
    ASSERT_TRUE(service.ExportAsync(params));
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers an export that finished before the wait began, as well as spurious
        // wakeups.
        ASSERT_TRUE(finished.wait_for(lock, std::chrono::minutes(5), [&] { return outcome >= 0; }));
    }
    ASSERT_EQ(outcome, 1);

    for (int k = 0; k < 6; ++k) {
        const AngleFolder& item = params.settings.aspects[size_t(k)];
        ASSERT_EQ(ProbedSize(item.file), QSize(kOutWidth, kOutHeight)) << item.angle;
        const cv::Mat photo = Decoded(item.file, QSize(kOutWidth, kOutHeight));
        ASSERT_FALSE(photo.empty()) << item.angle;
        // Angle 60 * k is frame 6 * k, with 36 frames to the turn.
        const cv::Mat expected = Rendered(6 * k);
        // The norm needs equal sizes. It sums absolute differences over all channels, so dividing
        // by total() * 3 gives the mean error per channel value, which must stay below 2 levels.
        ASSERT_EQ(expected.size(), photo.size());
        // Quality 100: only the JPEG's rounding separates the two.
        EXPECT_LT(cv::norm(photo, expected, cv::NORM_L1) / double(photo.total() * 3), 2.0) << item.angle;
        EXPECT_NEAR(RedColumn(photo), RedColumn(expected), 0.5) << item.angle;
        // The brightness edit reaches the photo: its grey is no longer the
        // photo's own.
        const cv::Vec3b centre = photo.at<cv::Vec3b>(kOutHeight / 2, 10 + kOutWidth / 2);
        // The sample lies ten columns right of the middle. If the crop is centred, that is photo
        // column 50 + (210 - 100) / 2 = 105, free of the nearest bars: frame 18 has columns 96 and
        // 97, frame 24 has 108 and 109.
        EXPECT_GT(std::abs(int(centre[1]) - 90), 10) << item.angle;
    }
    // The bar moves two photo columns per frame; the crop is fitted twice
    // as large, so six frames apart is 24 columns of the output.
    const double first = RedColumn(Decoded(params.settings.aspects[0].file, QSize(kOutWidth, kOutHeight)));
    const double second = RedColumn(Decoded(params.settings.aspects[1].file, QSize(kOutWidth, kOutHeight)));
    EXPECT_NEAR(second - first, 24.0, 1.0);
}

TEST_F(PhotoExportEndToEnd, UnwritableFolderFailsAndWritesNothing)
{
    velmoratest::TempDir dir;
    revidovuz::AsyncPhotoParams params;
    params.engine = m_engine;
    params.settings.width = kOutWidth;
    params.settings.height = kOutHeight;
    params.settings.accepted = true;
    AngleFolder item;
    // Nothing creates the folder "missing", so the photo has nowhere to go.
    item.file = QString::fromStdString(dir.File("missing/a.jpg"));
    params.settings.aspects.push_back(item);
    // Starts as true so that only a reported failure can turn it false.
    bool ok = true;
    params.onFinished = [&ok](bool succeeded) { ok = succeeded; };
    // Unlike ExportAsync this returns after the callback has run, so ok is read without a wait.
    revidovuz::PhotoExportService::Export(params);
    EXPECT_FALSE(ok);
    // Folders are listed too, so the export must not have created "missing" either.
    EXPECT_TRUE(QDir(QString::fromStdString(dir.Path())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
