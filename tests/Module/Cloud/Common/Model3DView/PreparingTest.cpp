/*
 * Runs Generator::Prepare on six plain-coloured 2400 x 1600 frames and decodes single chunks of
 * the resulting banks, so that cropping, masking, scaling and encoding are checked together on
 * real pixels. The fixture fills the engine and the mask array in step, one mask per frame, and
 * Input builds a fresh request around them. A test adjusts the engine or the request before
 * calling Prepare, and the progress callback logs into the fixture.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QFile>
#include <QProcess>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

using namespace cloud;
using namespace cloud::model3dview;

namespace {

// The width divides by 3 into whole columns of 800, so the mask edges fall exactly on x = 800 and
// x = 1600.
constexpr int kWidth = 2400;
constexpr int kHeight = 1600;

// A series of frames of a test pattern and masks that keep the middle
// third of each frame.
class PreparingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_temp = vstreams::MakeTempFolder(m_dir.File("scratch"));
        ASSERT_TRUE(m_temp);
        m_engine = std::make_shared<VexaImgProc::ImgProcLib>();
        m_engine->Reset();
        m_masks = vimage::CreateMemoryImageArray();
        for (int i = 0; i < kFrames; ++i) {
            // OpenCV stores the channels as blue, green, red: blue is 200, red is 50, and green
            // rises by one per frame.
            ASSERT_TRUE(m_engine->Caches().AddFrame(cv::Mat(kHeight, kWidth, CV_8UC3, cv::Scalar(200, 100 + i, 50))));
            cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0));
            mask(cv::Rect(kWidth / 3, 0, kWidth / 3, kHeight)).setTo(255);
            m_masks->Append(vimage::opencv::MakeImage(mask));
        }
    }

    PreparingInput Input(bool withAR)
    {
        PreparingInput input;
        input.progress = [this](double f) { m_progress.push_back(f); };
        input.tempFolder = m_temp;
        input.engine = m_engine;
        input.sourceImages = CreateCaptureIndexArray(m_engine);
        input.frameOrder = GetFramesOrder(*m_engine);
        // Given directly, so the number of levels here depends on the image size and not on a
        // level limit derived by polling.
        input.levelLimit = 2;
        input.imageWidth = kWidth;
        input.imageHeight = kHeight;
        input.uploadJpeg = {70, true, false};
        input.previewJpeg = {70, true, false};
        input.previewSize = 600;
        if (withAR) {
            input.arMaskImages = m_masks;
            // The values are x, y, width and height, and they cover the same middle third that the
            // masks keep.
            input.arBoundary = {{800, 0, 800, 1600}};
        }
        return input;
    }

    static cv::Mat Decode(const vpack::ICompressedDataBank& bank, const std::string& name, uint64_t record,
                          uint64_t chunk)
    {
        std::vector<char> bytes;
        // EXPECT_TRUE is used because ASSERT_TRUE cannot leave a function that returns a value.
        // The matrix passed to imdecode only wraps the byte vector, but the decoded image has its
        // own memory and outlives it. IMREAD_UNCHANGED keeps the stored channel count instead of
        // forcing colour.
        EXPECT_TRUE(bank.ReadChunk(name, record, chunk, bytes));
        return cv::imdecode(cv::Mat(1, int(bytes.size()), CV_8UC1, bytes.data()), cv::IMREAD_UNCHANGED);
    }

    static constexpr int kFrames = 6;
    velmoratest::TempDir m_dir;
    std::shared_ptr<vstreams::ITempFolder> m_temp;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
    std::shared_ptr<vimage::IMemoryImageArray> m_masks;
    std::vector<double> m_progress;
};

TEST_F(PreparingTest, WebLevelsARBanksAndPreview)
{
    m_engine->GetTransform().SetCropRect(QRectF(0.0, 0.0, 0.5, 1.0)); // 1200 x 1600
    m_engine->GetTransform().SaveState(); // the profile takes the applied crop
    PreparingInput input = Input(true);
    input.useMasks = true;
    input.maskSet = m_masks;
    input.backgroundColor = {{0, 255, 0, 255}};
    const PreparingResult result = Generator().Prepare(input);
    ASSERT_EQ(result.code, PreparingOk);
    ASSERT_EQ(result.preparedData.size(), 3u);
    EXPECT_EQ(result.preparedData[0].description.name, QStringLiteral("c-pack"));
    EXPECT_EQ(result.preparedData[1].description.name, QStringLiteral("c-ar-color"));
    EXPECT_EQ(result.preparedData[2].description.name, QStringLiteral("c-ar-masks"));

    // Long side 1600: base scaled to 1024 and SD at full size (within
    // [1200, 2048]); below HD, so two levels.
    const auto& web = *result.preparedData[0].bank;
    ASSERT_EQ(web.GetNames(), std::vector<std::string>{"jpg"});
    ASSERT_EQ(web.GetRecordCount("jpg"), 2u);
    // The crop is 1200 x 1600, so the base factor is 1024/1600 = 0.64 and the width becomes 1200 *
    // 0.64 = 768. SD keeps the full crop.
    const std::vector<cv::Size> sizes = {cv::Size(768, 1024), cv::Size(1200, 1600)};
    for (uint64_t level = 0; level < 2; ++level) {
        ASSERT_EQ(web.GetChunkCount("jpg", level), uint64_t(kFrames));
        const cv::Mat frame = Decode(web, "jpg", level, 3);
        ASSERT_EQ(frame.size(), sizes[level]) << level;
        // Left of x = 800 lies outside the mask: the background colour.
        const cv::Vec3b outside = frame.at<cv::Vec3b>(frame.rows / 2, 10);
        // The background is given as red, green, blue, alpha, but the decoded pixel is blue,
        // green, red; green has index 1 in both. The tolerance of 6 allows for JPEG loss.
        EXPECT_NEAR(outside[1], 255, 6);
        EXPECT_NEAR(outside[0], 0, 6);
        // Ten columns from the right edge is x = 1190 at full size and about 1184 when scaled back
        // from the base level, both inside the mask, which starts at 800.
        const cv::Vec3b inside = frame.at<cv::Vec3b>(frame.rows / 2, frame.cols - 10);
        EXPECT_NEAR(inside[0], 200, 6);
        EXPECT_NEAR(inside[2], 50, 6);
    }

    // The AR banks: one level of the boundary, 800 x 1600 scaled to 1024 long.
    const auto& arColor = *result.preparedData[1].bank;
    ASSERT_EQ(arColor.GetRecordCount("jpg"), 1u);
    // 800 x 1600 times 0.64 is 512 x 1024. The boundary reaches x = 1600 while the crop ends at
    // 1200, so the full width shows that the crop does not narrow the AR images.
    EXPECT_EQ(Decode(arColor, "jpg", 0, 0).size(), cv::Size(512, 1024));
    const auto& arMasks = *result.preparedData[2].bank;
    ASSERT_EQ(arMasks.GetNames(), std::vector<std::string>{"png"});
    const cv::Mat mask = Decode(arMasks, "png", 0, 0);
    EXPECT_EQ(mask.size(), cv::Size(512, 1024));

    // Progress: web 0 .. 0.7, AR colour 0.7 .. 0.85, AR masks 0.85 .. 1.
    ASSERT_FALSE(m_progress.empty());
    // The small slack absorbs rounding when each stage's own progress is mapped into its share of
    // the whole.
    for (size_t i = 1; i < m_progress.size(); ++i)
        EXPECT_LE(m_progress[i - 1], m_progress[i] + 1e-12);
    EXPECT_GE(m_progress.front(), 0.0);
    EXPECT_NEAR(m_progress.back(), 1.0, 1e-9);
    bool at07 = false;
    bool at085 = false;
    // Looks for a report at each hand-over between stages. The comparison uses a tolerance because
    // 0.7 and 0.85 have no exact binary form.
    for (double f : m_progress) {
        at07 = at07 || std::abs(f - 0.7) < 1e-9;
        at085 = at085 || std::abs(f - 0.85) < 1e-9;
    }
    EXPECT_TRUE(at07);
    EXPECT_TRUE(at085);

    // The preview: the 2400 x 1600 frames scaled to 600 long, then cropped
    // to their left half; a real JPEG for djpeg.
    ASSERT_TRUE(result.previewProvider);
    // The factor is 600/2400 = 0.25, which gives 600 x 400, and the crop then halves the width to
    // 300.
    EXPECT_EQ(result.previewHeight, 400);
    EXPECT_EQ(result.previewWidth, 300);
    const QString path = QString::fromStdString(m_dir.File("preview.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(result.previewProvider->GetData());
    file.close();
    QProcess djpeg;
    djpeg.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), path});
    ASSERT_TRUE(djpeg.waitForFinished(60000));
    EXPECT_EQ(djpeg.exitCode(), 0);
    // The output starts with the binary PPM header, which names the width before the height.
    EXPECT_TRUE(djpeg.readAllStandardOutput().startsWith("P6\n300 400\n"));
}

TEST_F(PreparingTest, WithoutAROneBankOverTheWholeProgress)
{
    PreparingInput input = Input(false);
    input.useMasks = true; // an empty mask set: no masked stage
    input.maskSet = vimage::CreateMemoryImageArray();
    input.previewSize = -1;
    const PreparingResult result = Generator().Prepare(input);
    ASSERT_EQ(result.code, PreparingOk);
    ASSERT_EQ(result.preparedData.size(), 1u);
    const auto& web = *result.preparedData[0].bank;
    // Long side 2400 reaches HD: base 1024, SD 2048, HD unscaled.
    ASSERT_EQ(web.GetRecordCount("jpg"), 3u);
    // The height is 1600 * 1024/2400 = 682.67, rounded to 683.
    EXPECT_EQ(Decode(web, "jpg", 0, 0).size(), cv::Size(1024, 683));
    EXPECT_EQ(Decode(web, "jpg", 2, 0).size(), cv::Size(kWidth, kHeight));
    // The point (10, 10) lies outside the middle third, so finding the photo's blue of 200 there
    // proves that no mask was applied.
    const cv::Vec3b pixel = Decode(web, "jpg", 2, 0).at<cv::Vec3b>(10, 10);
    EXPECT_NEAR(pixel[0], 200, 6); // the photo everywhere
    EXPECT_NEAR(m_progress.back(), 1.0, 1e-9);
    EXPECT_EQ(result.previewWidth, kWidth); // preview size -1 keeps the size
    EXPECT_EQ(result.previewHeight, kHeight);
}

TEST_F(PreparingTest, MissingInputsAndEmptySeries)
{
    PreparingInput input = Input(false);
    input.frameOrder = nullptr;
    // A null input is refused as invalid, whereas the present but empty series below passes that
    // check and fails later, with PreparingFailed.
    EXPECT_EQ(Generator().Prepare(input).code, PreparingInvalidInputs);

    // An engine without frames: no bank can be built over an empty series.
    auto empty = std::make_shared<VexaImgProc::ImgProcLib>();
    empty->Reset();
    // The request is rebuilt to bring back the frame order that was cleared above; otherwise the
    // call would stop at the null check again.
    input = Input(false);
    input.engine = empty;
    input.sourceImages = vimage::CreateMemoryImageArray();
    const PreparingResult result = Generator().Prepare(input);
    EXPECT_EQ(result.code, PreparingFailed);
    EXPECT_TRUE(result.preparedData.empty());
    EXPECT_FALSE(result.previewProvider);
}

} // namespace
