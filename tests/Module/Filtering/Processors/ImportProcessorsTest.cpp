#include "Module/Filtering/Processors/ImportProcessors.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "imageprocessing/vimage/CvImage.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <vector>

using namespace vimport;

namespace {

// Keeps the masks it is handed.
class KeepingReceiver : public vimage::IAlphaImportWrapper
{
public:
    void Add(std::shared_ptr<vimage::IImage> image) override { masks.push_back(std::move(image)); }
    std::shared_ptr<vimage::IImageContainer> Finish() override { return nullptr; }
    std::vector<std::shared_ptr<vimage::IImage>> masks;
};

class ImportProcessors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        Settings::Image3DView().UnlimitedImportSize = false;
    }
    void TearDown() override { Settings::Image3DView().UnlimitedImportSize = false; }
};

std::shared_ptr<vimage::IImage> Image(int width, int height, int channels, const cv::Scalar& value)
{
    return vimage::opencv::MakeImage(cv::Mat(height, width, CV_8UC(channels), value));
}

cv::Mat MatOf(const std::shared_ptr<vimage::IImage>& image)
{
    return vimage::opencv::ToMat(image.get());
}

// Four pixels: opaque, transparent, and two in between.
cv::Mat MaskedPhoto()
{
    cv::Mat photo(1, 4, CV_8UC4);
    photo.at<cv::Vec4b>(0, 0) = {10, 20, 30, 255};
    photo.at<cv::Vec4b>(0, 1) = {40, 50, 60, 0};
    photo.at<cv::Vec4b>(0, 2) = {70, 80, 90, 128};
    photo.at<cv::Vec4b>(0, 3) = {100, 110, 120, 7};
    return photo;
}

} // namespace

TEST_F(ImportProcessors, TheLongerSideIsLimitedUnlessTheUserLiftsTheLimit)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {{5000, 2000, 3840, 1536}, {3840, 3840, 3840, 3840}, {2000, 5000, 1536, 3840}, {3841, 10, 3840, 10},
                 {640, 480, 640, 480}};
    const auto processors = {CreateDefaultImageProcessor(),
                             CreateFillBackgroundAndSaveAlphaMask(nullptr, 0xFFFFFFFFu)};
    for (const auto& processor : processors)
        for (const Case& c : cases) {
            const auto input = Image(c.width, c.height, 3, cv::Scalar(1, 2, 3));
            const auto output = processor->Process(input);
            ASSERT_TRUE(output) << c.width << "x" << c.height;
            EXPECT_EQ(output->Width(), c.expectedWidth) << c.width << "x" << c.height;
            EXPECT_EQ(output->Height(), c.expectedHeight) << c.width << "x" << c.height;
            EXPECT_EQ(input->Width(), c.width) << "the input keeps its size";
        }

    Settings::Image3DView().UnlimitedImportSize = true;
    const auto kept = CreateDefaultImageProcessor()->Process(Image(6000, 4000, 3, cv::Scalar::all(9)));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Width(), 6000);
    EXPECT_EQ(kept->Height(), 4000);

    EXPECT_FALSE(CreateDefaultImageProcessor()->Process(nullptr));
    EXPECT_FALSE(CreateFillBackgroundAndSaveAlphaMask(nullptr, 0)->Process(nullptr));
}

TEST_F(ImportProcessors, TheDefaultProcessorDropsAlphaAndKeepsTheColourBytes)
{
    const cv::Mat photo = MaskedPhoto();
    const auto output = CreateDefaultImageProcessor()->Process(vimage::opencv::MakeImage(photo.clone()));
    ASSERT_TRUE(output);
    ASSERT_EQ(output->BytesPerPixel(), 3);
    for (int x = 0; x < 4; ++x) {
        const cv::Vec4b in = photo.at<cv::Vec4b>(0, x);
        EXPECT_EQ(MatOf(output).at<cv::Vec3b>(0, x), cv::Vec3b(in[0], in[1], in[2])) << x;
    }
    const auto grey = CreateDefaultImageProcessor()->Process(Image(4, 4, 1, cv::Scalar(5)));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->BytesPerPixel(), 1);
}

TEST_F(ImportProcessors, TheFillProcessorComposesOverTheColourAndHandsOnTheMask)
{
    const std::uint32_t colour = 0xFF336699u;
    const cv::Vec3b background(0x33, 0x66, 0x99); // the colour's bytes 2, 1, 0
    auto receiver = std::make_shared<KeepingReceiver>();
    const auto processor = CreateFillBackgroundAndSaveAlphaMask(receiver, colour);

    const cv::Mat photo = MaskedPhoto();
    const auto output = processor->Process(vimage::opencv::MakeImage(photo.clone()));
    ASSERT_TRUE(output);
    ASSERT_EQ(output->BytesPerPixel(), 3);
    const cv::Mat composed = MatOf(output);
    EXPECT_EQ(composed.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 20, 30)) << "opaque keeps its colour";
    EXPECT_EQ(composed.at<cv::Vec3b>(0, 1), background) << "transparent shows the background";
    for (int c = 0; c < 3; ++c) {
        const int low = std::min(int(photo.at<cv::Vec4b>(0, 2)[c]), int(background[c]));
        const int high = std::max(int(photo.at<cv::Vec4b>(0, 2)[c]), int(background[c]));
        EXPECT_GE(composed.at<cv::Vec3b>(0, 2)[c], low - 1);
        EXPECT_LE(composed.at<cv::Vec3b>(0, 2)[c], high + 1);
    }
    ASSERT_EQ(receiver->masks.size(), 1u);
    const cv::Mat mask = MatOf(receiver->masks[0]);
    ASSERT_EQ(mask.type(), CV_8UC1);
    ASSERT_EQ(mask.size(), cv::Size(4, 1));
    EXPECT_EQ(mask.at<uchar>(0, 0), 255);
    EXPECT_EQ(mask.at<uchar>(0, 1), 0);
    EXPECT_EQ(mask.at<uchar>(0, 2), 128);
    EXPECT_EQ(mask.at<uchar>(0, 3), 7);

    // A resized photo hands on a mask of the resized size.
    const auto large = processor->Process(Image(5000, 2000, 4, cv::Scalar(1, 2, 3, 255)));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Width(), 3840);
    ASSERT_EQ(receiver->masks.size(), 2u);
    EXPECT_EQ(receiver->masks[1]->Width(), 3840);
    EXPECT_EQ(receiver->masks[1]->Height(), 1536);

    // Three channels pass unchanged and give no mask.
    const cv::Mat bgr(3, 3, CV_8UC3, cv::Scalar(4, 5, 6));
    const auto plain = processor->Process(vimage::opencv::MakeImage(bgr.clone()));
    ASSERT_TRUE(plain);
    EXPECT_EQ(cv::norm(MatOf(plain), bgr, cv::NORM_INF), 0);
    EXPECT_EQ(receiver->masks.size(), 2u);

    // Without a receiver the photo is still composed.
    const auto unreceived = CreateFillBackgroundAndSaveAlphaMask(nullptr, colour)->Process(
        vimage::opencv::MakeImage(photo.clone()));
    ASSERT_TRUE(unreceived);
    EXPECT_EQ(MatOf(unreceived).at<cv::Vec3b>(0, 1), background);
}
