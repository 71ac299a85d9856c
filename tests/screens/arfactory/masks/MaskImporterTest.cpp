/*
 * Drives the mask importer from creation to result and compares the result code, failing index,
 * boundary and stored masks with values worked out from the drawn shapes. The fixture supplies the
 * inputs: frames that repeat one picture, PNG files in a temporary directory, a new output stream
 * and crop settings. CreateMaskImporter gives null for inputs it refuses; otherwise Run() returns
 * the result and Start() hands it to a callback. The import goes over the images twice, first for
 * the common boundary and then for the masks, and several expectations depend on which pass meets
 * a problem.
 */
#include "screens/arfactory/masks/MaskImporter.h"

#include "screens/arfactory/masks/ImportedImages.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimagecvarrays/CvMaskBoundary.h"
#include "Sources/Utils/Indexers/Indexers.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>

namespace {

using Result = MaskImporter::Result;

// The built-in geometry of the cases: a 4000 x 3000 frame cropped to its
// middle quarter.
constexpr int kFrameWidth = 4000;
constexpr int kFrameHeight = 3000;
// The fraction is applied to the last pixel index, not to the size: 3999 * 0.25 = 999.75 is cut to
// 999, while 4000 * 0.25 would give 1000. Expected boundaries are off by one if this is changed to
// the plain product.
constexpr int kCropX = 999;  // trunc(3999 * 0.25)
constexpr int kCropY = 749;  // trunc(2999 * 0.25)

// Half the width by half the height, so an unturned import expects images of 2000 x 1500. Tests
// that need another geometry overwrite single fields of the returned settings or pass their own
// profile JSON.
MaskImportSettings QuarterCrop(const std::string& profile = "{}")
{
    MaskImportSettings settings;
    settings.frameWidth = kFrameWidth;
    settings.frameHeight = kFrameHeight;
    settings.cropX = 0.25;
    settings.cropY = 0.25;
    settings.cropWidth = 0.5;
    settings.cropHeight = 0.5;
    settings.pipeline.profile = profile;
    return settings;
}

// Counts the reads of its source: the count check must come before any.
class CountingArray : public vimage::IImageArray
{
public:
    explicit CountingArray(std::shared_ptr<vimage::IImageArray> source) : m_source(std::move(source)) {}
    size_t Count() override { return m_source->Count(); }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        // Only fetching an image counts as a read; Count() stays free, since the importer has to
        // ask for it to compare the numbers.
        ++reads;
        return m_source->GetImage(index);
    }
    // Atomic, so the number holds even when images are fetched from several threads.
    std::atomic<int> reads{0};

private:
    std::shared_ptr<vimage::IImageArray> m_source;
};

// Holds one image in memory and maps every index below count to it, so 36 frames of 4000 x 3000
// cost the 36 MB of a single BGR frame.
std::shared_ptr<vimage::IImageArray> Repeated(std::shared_ptr<vimage::IImage> image, size_t count)
{
    auto memory = vimage::CreateMemoryImageArray();
    memory->Append(std::move(image));
    return vimage::CreateIndexedImageArray(memory, vutil::MakeRepeatIndexer(vutil::MakeIdentityIndexer(1), count));
}

class MaskImport : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so the tests may use m_dir and m_temp
    // without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_temp = vstreams::MakeTempFolder(m_dir.filePath(QStringLiteral("temp")).toStdString());
        ASSERT_TRUE(m_temp);
    }

    // Nothing is drawn into the frames: the expected values depend on their number and size alone.
    std::shared_ptr<vimage::IImageArray> Frames(size_t count, int width = kFrameWidth, int height = kFrameHeight)
    {
        return Repeated(vimage::opencv::CreateImage(width, height, vimage::PixelFormat::BGR), count);
    }

    // Each call gives a new file, so a test with two importers does not let them write into the
    // same stream.
    std::shared_ptr<vstreams::IStream> Output() { return m_temp->CreateTempFile(std::string(), false); }

    // An RGBA PNG whose alpha keeps an ellipse centred at (cx, cy) with
    // the half axes (ax, ay); written once per name.
    std::string Png(const std::string& name, int width, int height, int cx, int cy, int ax, int ay,
                    int channels = 4)
    {
        const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
        cv::Mat alpha = cv::Mat::zeros(height, width, CV_8UC1);
        // With a half axis of 0 the plane stays at zero everywhere, which is how the fully
        // transparent images are made. Drawing a zero-sized ellipse could still set the centre
        // pixel.
        if (ax > 0)
            cv::ellipse(alpha, cv::Point(cx, cy), cv::Size(ax, ay), 0, 0, 360, cv::Scalar(255), cv::FILLED);
        // The copies of one cv::Mat share their pixels, which is enough here because cv::merge
        // only reads them. The value 90 differs from the alpha's 0 and 255, so a mask taken from a
        // wrong plane does not pass for the drawn one.
        std::vector<cv::Mat> planes(static_cast<size_t>(channels - 1), cv::Mat(height, width, CV_8UC1, cv::Scalar(90)));
        // cv::merge keeps the order of the planes, so the drawing must come last. With channels =
        // 3 the file has no alpha and the ellipse sits in the third colour plane.
        planes.push_back(alpha);
        cv::Mat image;
        cv::merge(planes, image);
        EXPECT_TRUE(cv::imwrite(path, image, {cv::IMWRITE_PNG_COMPRESSION, 1}));
        return path;
    }

    // The box the drawing of Png() keeps.
    static cv::Rect EllipseBox(int width, int height, int cx, int cy, int ax, int ay)
    {
        // Measured on the same drawing rather than computed from the axes, because the filled
        // shape's outermost pixels depend on how OpenCV rounds the curve. The ellipse call has to
        // stay identical to the one in Png().
        cv::Mat alpha = cv::Mat::zeros(height, width, CV_8UC1);
        cv::ellipse(alpha, cv::Point(cx, cy), cv::Size(ax, ay), 0, 0, 360, cv::Scalar(255), cv::FILLED);
        return cv::boundingRect(alpha);
    }

    // The centre lies at y = 700, above the middle row 750, so a mask stored upside down would not
    // match the expected box.
    std::string Ellipse2000x1500() { return Png("ellipse.png", 2000, 1500, 1000, 700, 600, 400); }

    // Declared before m_temp and therefore destroyed after it, so the directory outlasts the
    // fixture's hold on the temp folder inside it.
    QTemporaryDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
};

TEST_F(MaskImport, MoreFramesThanImagesFailsBeforeAnyDecode)
{
    // Kept under its own type, since the read count is checked after the run. 35 images stand
    // against 36 frames, the smallest possible mismatch.
    auto images = std::make_shared<CountingArray>(
        Repeated(vimage::opencv::CreateImage(2000, 1500, vimage::PixelFormat::BGRA), 35));
    auto importer = CreateMaskImporter(images, Frames(36), Output(), QuarterCrop());
    ASSERT_TRUE(importer);
    const Result result = importer->Run({});
    EXPECT_EQ(result.type, Result::kCountMismatch);
    // A wrong count is no single image's fault, so the result carries no index.
    EXPECT_EQ(result.index, Result::kNoIndex);
    EXPECT_EQ(images->reads.load(), 0);
}

TEST_F(MaskImport, CroppedImagesBecomeFrameMasksWithTheEllipseBoxAsBoundary)
{
    const std::string ellipse = Ellipse2000x1500();
    const size_t count = 4;
    std::vector<double> progress;
    auto importer = CreateMaskImporter(std::vector<std::string>(count, ellipse), Frames(count), Output(),
                                       QuarterCrop(R"({"transform":{"rotation":0}})"));
    ASSERT_TRUE(importer);
    const Result result = importer->Run([&](double value) { progress.push_back(value); });
    ASSERT_EQ(result.type, Result::kSuccess);
    EXPECT_EQ(result.index, Result::kNoIndex);
    const cv::Rect box = EllipseBox(2000, 1500, 1000, 700, 600, 400);
    // The boundary is in frame coordinates: the crop origin is added to the box within the image.
    // The ellipse starts near (400, 300), so the boundary starts near (999 + 400, 749 + 300) =
    // (1399, 1049), while its size stays that of the box.
    EXPECT_EQ(result.boundary, (std::array<int32_t, 4>{{kCropX + box.x, kCropY + box.y, box.width, box.height}}));

    // Progress rises after every image, is half-way after the first pass
    // and ends at 1.
    ASSERT_EQ(progress.size(), 2 * count + 1);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]);
    // Index 3 is the call after the fourth and last image of the first pass.
    EXPECT_DOUBLE_EQ(progress[count - 1], 0.5);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    ASSERT_TRUE(result.container);
    const auto masks = result.container->GetImages();
    ASSERT_TRUE(masks);
    ASSERT_EQ(masks->Count(), count);
    // The last mask is looked at because it is there only if the second pass went through to the
    // end.
    const auto last = masks->GetImage(count - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Format(), vimage::PixelFormat::Gray);
    EXPECT_EQ(last->Width(), kFrameWidth);
    EXPECT_EQ(last->Height(), kFrameHeight);
    // Measured from the stored pixels, independently of the boundary the importer reported, so the
    // two checks can't share a mistake in the reported numbers.
    const cv::Rect stored = vimage::opencv::CalculateMaskBoundary(last);
    EXPECT_EQ(stored, cv::Rect(kCropX + box.x, kCropY + box.y, box.width, box.height));
}

// One row of the size table: the size of the files, the place of the odd one and the result
// expected for them.
struct SizeCase
{
    const char* name;
    const char* profile;
    int width;
    int height;
    int wrongAt; // -1: all of the right size
    int expectedType;
};

class ImportSizes : public MaskImport, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(ImportSizes, EveryImageMustHaveTheExportedSize)
{
    const SizeCase& c = GetParam();
    const std::string right = Png("right.png", c.width, c.height, c.width / 2, c.height / 2, c.width / 4,
                                  c.height / 4);
    // One pixel too wide, for example 2001 instead of 2000, so the comparison has to be exact and
    // not within a tolerance.
    const std::string wrong = Png("wrong.png", c.width + 1, c.height, c.width / 2, c.height / 2, 10, 10);
    std::vector<std::string> files(6, right);
    if (c.wrongAt >= 0)
        files[static_cast<size_t>(c.wrongAt)] = wrong;
    auto importer = CreateMaskImporter(files, Frames(files.size()), Output(), QuarterCrop(c.profile));
    ASSERT_TRUE(importer);
    const Result result = importer->Run({});
    EXPECT_EQ(result.type, c.expectedType);
    if (c.wrongAt >= 0) {
        // The reported index is that of the first image that does not fit. In the rows whose
        // common size is already wrong all six files fail, and index 0 is expected.
        EXPECT_EQ(result.index, static_cast<size_t>(c.wrongAt));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CropAndTurn, ImportSizes,
    ::testing::Values(SizeCase{"AllRight", "{}", 2000, 1500, -1, Result::kSuccess},
                      SizeCase{"SixthWrong", "{}", 2000, 1500, 5, Result::kWrongSize},
                      SizeCase{"FirstWrong", "{}", 2000, 1500, 0, Result::kWrongSize},
                      SizeCase{"UnturnedSwapped", "{}", 1500, 2000, 0, Result::kWrongSize},
                      SizeCase{"Turned90", R"({"transform":{"rotation":90}})", 1500, 2000, -1, Result::kSuccess},
                      SizeCase{"Turned270FourthWrong", R"({"transform":{"rotation":270}})", 1500, 2000, 3, Result::kWrongSize},
                      SizeCase{"TurnedMinus90", R"({"transform":{"rotation":-90}})", 1500, 2000, -1, Result::kSuccess},
                      SizeCase{"Turned90Unswapped", R"({"transform":{"rotation":90}})", 2000, 1500, 0, Result::kWrongSize},
                      SizeCase{"HalfTurnCutToWhole", R"({"transform":{"rotation":180.7}})", 2000, 1500, -1, Result::kSuccess}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The third plane holds the ellipse and the first two hold a constant 90, so a mask made from
// either of those could not have the ellipse's box.
TEST_F(MaskImport, ThreeChannelsGiveTheirLastChannel)
{
    const std::string colour = Png("colour.png", 2000, 1500, 1000, 700, 300, 200, 3);
    auto importer = CreateMaskImporter(std::vector<std::string>(2, colour), Frames(2), Output(), QuarterCrop());
    ASSERT_TRUE(importer);
    const Result result = importer->Run({});
    ASSERT_EQ(result.type, Result::kSuccess);
    const cv::Rect box = EllipseBox(2000, 1500, 1000, 700, 300, 200);
    EXPECT_EQ(result.boundary, (std::array<int32_t, 4>{{kCropX + box.x, kCropY + box.y, box.width, box.height}}));
}

TEST_F(MaskImport, TransparentImagesFailTheirPass)
{
    const std::string ellipse = Ellipse2000x1500();
    // Half axes of 0 leave the alpha empty, so the centre given here has no effect.
    const std::string clear = Png("clear.png", 2000, 1500, 0, 0, 0, 0);
    {
        std::vector<double> progress;
        auto importer = CreateMaskImporter(std::vector<std::string>{ellipse, clear, ellipse}, Frames(3), Output(),
                                           QuarterCrop());
        ASSERT_TRUE(importer);
        const Result result = importer->Run([&](double value) { progress.push_back(value); });
        // The two ellipses give the first pass a boundary, so the run goes on and the second pass
        // stops at the clear image, index 1 of 0 to 2.
        EXPECT_EQ(result.type, Result::kEmptyMask);
        EXPECT_EQ(result.index, 1u);
        EXPECT_FALSE(result.container);
        ASSERT_FALSE(progress.empty());
        EXPECT_GE(progress.back(), 0.5); // found in the second pass
    }
    auto importer = CreateMaskImporter(std::vector<std::string>(3, clear), Frames(3), Output(), QuarterCrop());
    ASSERT_TRUE(importer);
    const Result result = importer->Run({});
    // With every image clear there is no boundary at all. That shows only after the whole first
    // pass, so no single image is named.
    EXPECT_EQ(result.type, Result::kEmptyBoundary);
    EXPECT_EQ(result.index, Result::kNoIndex);
}

TEST_F(MaskImport, RefusedSettingsGiveNoImporter)
{
    const std::string ellipse = Ellipse2000x1500();
    const std::vector<std::string> files(2, ellipse);
    struct Case
    {
        double x, y, width, height;
        const char* profile;
    };
    // The files are good in every row, so a refusal comes from the settings. The rows cover a crop
    // past the right edge (0.9 + 0.2 = 1.1) and past the bottom, a zero width, a height below one
    // pixel (0.0001 * 3000 = 0.3), a negative origin, a width far beyond the range of int, and
    // profiles that are not complete JSON.
    for (const Case& c : {Case{0.9, 0.25, 0.2, 0.5, "{}"}, Case{0.25, 0.9, 0.5, 0.2, "{}"},
                          Case{0.25, 0.25, 0.0, 0.5, "{}"}, Case{0.25, 0.25, 0.5, 0.0001, "{}"},
                          Case{-0.5, 0.25, 0.5, 0.5, "{}"}, Case{0.25, 0.25, 1e300, 0.5, "{}"},
                          Case{0.25, 0.25, 0.5, 0.5, ""}, Case{0.25, 0.25, 0.5, 0.5, "{\"transform\":"}}) {
        MaskImportSettings settings = QuarterCrop(c.profile);
        settings.cropX = c.x;
        settings.cropY = c.y;
        settings.cropWidth = c.width;
        settings.cropHeight = c.height;
        EXPECT_FALSE(CreateMaskImporter(files, Frames(2), Output(), settings))
            << c.x << " " << c.y << " " << c.width << " " << c.height << " '" << c.profile << "'";
    }
    // Missing inputs or a closed output.
    EXPECT_FALSE(CreateMaskImporter(std::vector<std::string>(), Frames(2), Output(), QuarterCrop()));
    EXPECT_FALSE(CreateMaskImporter(files, nullptr, Output(), QuarterCrop()));
    EXPECT_FALSE(CreateMaskImporter(files, Frames(2), nullptr, QuarterCrop()));
    // The stream is a real one and only its closed state differs from the accepted calls, so the
    // null result is due to that.
    auto closed = Output();
    closed->Close();
    EXPECT_FALSE(CreateMaskImporter(files, Frames(2), closed, QuarterCrop()));
    EXPECT_FALSE(CreateMaskImporter(std::string("/nonexistent/frames.zip"), Frames(2), Output(), QuarterCrop()));
}

TEST_F(MaskImport, ShiftMovesTheWrittenMasksButNotTheBoundary)
{
    const std::string ellipse = Ellipse2000x1500();
    const size_t count = 3;
    const cv::Rect box = EllipseBox(2000, 1500, 1000, 700, 600, 400);
    // Where the ellipse lies without a shift. Both the reported boundary and the first mask must
    // stay here in each case.
    const cv::Rect placed(kCropX + box.x, kCropY + box.y, box.width, box.height);
    struct Case
    {
        const char* profile;
        // The shift is a fraction of the frame width: 0.01 * 4000 = 40 pixels for the last of the
        // three masks.
        int movedX; // of the last mask
    };
    // The shift grows with the frame index: the last frame takes all of it.
    for (const Case& c : {Case{R"({"transform":{"rotation":0}})", 0},
                          Case{R"({"transform":{"shift":{"x":0.0,"y":0.0}}})", 0},
                          Case{R"({"transform":{"shift":{"x":0.01}}})", 40}}) {
        auto importer = CreateMaskImporter(std::vector<std::string>(count, ellipse), Frames(count), Output(),
                                           QuarterCrop(c.profile));
        ASSERT_TRUE(importer);
        const Result result = importer->Run({});
        ASSERT_EQ(result.type, Result::kSuccess) << c.profile;
        EXPECT_EQ(result.boundary, (std::array<int32_t, 4>{{placed.x, placed.y, placed.width, placed.height}}));
        const auto masks = result.container->GetImages();
        const cv::Rect first = vimage::opencv::CalculateMaskBoundary(masks->GetImage(0));
        const cv::Rect last = vimage::opencv::CalculateMaskBoundary(masks->GetImage(count - 1));
        EXPECT_EQ(first, placed) << c.profile;
        // One pixel of tolerance, as moving the mask may round its edge; the vertical place must
        // match exactly because no row shifts in y.
        EXPECT_NEAR(last.x, placed.x + c.movedX, 1) << c.profile;
        EXPECT_EQ(last.y, placed.y) << c.profile;
    }
}

using velmoratest::FileSizeLimit;

TEST_F(MaskImport, AFullDiskFailsAtTheMaskThatDoesNotFit)
{
    const std::string ellipse = Ellipse2000x1500();
    const size_t count = 4;
    const std::vector<std::string> files(count, ellipse);
    // How much one mask takes: the masks are all alike.
    auto probeOutput = Output();
    auto probe = CreateMaskImporter(files, Frames(count), probeOutput, QuarterCrop());
    ASSERT_TRUE(probe);
    ASSERT_EQ(probe->Run({}).type, Result::kSuccess);
    // The file size over the four masks also contains a share of whatever the container adds, so
    // this is an estimate. The half mask of slack in the limit below absorbs the difference.
    const int64_t perMask = probeOutput->Size() / int64_t(count);
    ASSERT_GT(perMask, 0);

    auto importer = CreateMaskImporter(files, Frames(count), Output(), QuarterCrop());
    ASSERT_TRUE(importer);
    Result result;
    {
        // Two and a half masks fit: at 10000 bytes each the limit is 25000, masks 0 and 1 end by
        // 20000 and mask 2 would need 30000. The limit lives only for this block, so it covers the
        // run and not the checks after it.
        FileSizeLimit limit(static_cast<rlim_t>(perMask * 2 + perMask / 2));
        result = importer->Run({});
    }
    EXPECT_EQ(result.type, Result::kWriteFailed);
    EXPECT_EQ(result.index, 2u);
    EXPECT_FALSE(result.container);
}

TEST_F(MaskImport, StartReportsOnTheWorkerAndWaitsOnDestruction)
{
    const std::string ellipse = Ellipse2000x1500();
    // Declared outside the block, because the callback writes to them from another thread until
    // the importer is gone.
    std::atomic<int> type{-1};
    std::atomic<bool> otherThread{false};
    const auto caller = std::this_thread::get_id();
    {
        auto importer = CreateMaskImporter(std::vector<std::string>(2, ellipse), Frames(2), Output(), QuarterCrop());
        ASSERT_TRUE(importer);
        // Nothing here waits for the callback. The importer's destruction at the end of the block
        // has to do so, or the type could still be -1 when it is checked.
        importer->Start({}, [&](const Result& result) {
            otherThread = std::this_thread::get_id() != caller;
            type = result.type;
        });
    }
    EXPECT_EQ(type.load(), Result::kSuccess);
    EXPECT_TRUE(otherThread.load());
}

TEST_F(MaskImport, OversizedFilesAreNotRead)
{
    // A file far beyond what an image of the export size can need reads as
    // a broken image, not as an allocation of its size.
    const std::string big = m_dir.filePath(QStringLiteral("big.png")).toStdString();
    {
        std::FILE* file = std::fopen(big.c_str(), "wb");
        ASSERT_TRUE(file);
        // Seeking to the limit and writing one byte makes a file one byte longer than allowed,
        // without writing the bytes before it. The limit is that of 20 x 15, half of the 40 x 30
        // frame set below.
        ASSERT_EQ(std::fseek(file, static_cast<long>(ImportedImageArray::ByteLimit(20, 15)), SEEK_SET), 0);
        std::fputc(0, file);
        std::fclose(file);
    }
    MaskImportSettings settings = QuarterCrop();
    settings.frameWidth = 40;
    settings.frameHeight = 30;
    auto importer = CreateMaskImporter(std::vector<std::string>{big}, Frames(1, 40, 30), Output(), settings);
    // The importer is still created: the file's size is judged only when the image is read, so the
    // failure carries index 0.
    ASSERT_TRUE(importer);
    const Result result = importer->Run({});
    EXPECT_EQ(result.type, Result::kImageUnreadable);
    EXPECT_EQ(result.index, 0u);
}

} // namespace
