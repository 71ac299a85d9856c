#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuProcessorFactory.h"
#include "Module/Filtering/Device/SharpenReference.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

using namespace vexafilter;

namespace {

const std::string kObject = "{}";

std::string ColorFilter(double sharpness)
{
    return "{\"sharpness\": " + std::to_string(sharpness) + ", \"brightness\": 0}";
}

class GpuProcessorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        if (EnumerateGpuDevices(0).empty())
            GTEST_SKIP() << "no OpenCL device";
        ASSERT_TRUE(SelectOpenCLDeviceByVendor(AnyVendor));
        QString description;
        auto factory = GpuProcessorFactory::Create(description);
        ASSERT_TRUE(factory) << description.toStdString();
        image = factory->CreateImageProcessor();
        color = factory->CreateColorProcessor();
        ASSERT_TRUE(image && color);
    }

    std::unique_ptr<ImageProcessorImp> image;
    std::unique_ptr<ColorProcessorImp> color;
};

// A dark picture with one bright dot and a vertical step edge.
cv::Mat DotAndEdge(int type)
{
    cv::Mat picture(40, 60, type, cv::Scalar::all(30));
    picture(cv::Rect(35, 0, 25, 40)).setTo(cv::Scalar::all(200));
    picture.at<uchar>(10, 10 * picture.channels()) = 255;
    return picture;
}

bool Same(const cv::Mat& a, const cv::Mat& b)
{
    return cv::countNonZero(a.reshape(1) != b.reshape(1)) == 0;
}

} // namespace

TEST_F(GpuProcessorsTest, FilterTextsMustBeJsonObjects)
{
    EXPECT_TRUE(image->Prepare(kObject, kObject, kObject));
    for (const char* bad : {"not json", "[1]", "", "5"}) {
        EXPECT_FALSE(image->Prepare(kObject, bad, kObject)) << bad;
        cv::Mat picture = DotAndEdge(CV_8UC3);
        EXPECT_FALSE(image->Process(picture, true, QRectF(0, 0, 60, 40))) << "not prepared after " << bad;
    }
    EXPECT_EQ(color->Process(QColor(10, 20, 30), kObject), QColor(10, 20, 30));
    EXPECT_FALSE(color->Process(QColor(10, 20, 30), "nope").isValid());
}

TEST_F(GpuProcessorsTest, NothingChangesWithoutSharpening)
{
    cv::Mat picture = DotAndEdge(CV_8UC3);
    const cv::Mat original = picture.clone();
    ASSERT_TRUE(image->Prepare(ColorFilter(0.0), kObject, kObject));
    ASSERT_TRUE(image->Process(picture, true, QRectF(0, 0, 60, 40)));
    EXPECT_TRUE(Same(picture, original)) << "sharpness 0";

    ASSERT_TRUE(image->Prepare(ColorFilter(0.8), kObject, kObject));
    ASSERT_TRUE(image->Process(picture, false, QRectF(0, 0, 60, 40)));
    EXPECT_TRUE(Same(picture, original)) << "sharpen off";

    cv::Mat flat(30, 30, CV_8UC3, cv::Scalar(12, 140, 250));
    const cv::Mat flatOriginal = flat.clone();
    ASSERT_TRUE(image->Process(flat, true, QRectF(0, 0, 30, 30)));
    EXPECT_TRUE(Same(flat, flatOriginal)) << "a flat image has no laplacian";

    cv::Mat wrongDepth(4, 4, CV_16UC1, cv::Scalar::all(1));
    EXPECT_FALSE(image->Process(wrongDepth, true, QRectF(0, 0, 4, 4)));
}

TEST_F(GpuProcessorsTest, MatchesTheCpuReferenceInsideTheRectangleOnly)
{
    struct Case
    {
        int type;
        QRectF rect;
        float sharpness;
    };
    const Case cases[] = {
        {CV_8UC3, QRectF(0, 0, 60, 40), 0.5f},        // whole image, edges clamp
        {CV_8UC3, QRectF(5.5, 3.25, 40.5, 20.5), 0.3f}, // crop over dot and edge
        {CV_8UC1, QRectF(30, 0, 10, 40), 1.0f},       // the step edge alone
        {CV_8UC4, QRectF(0, 0, 60, 40), 0.25f},       // alpha stays
    };
    for (const Case& c : cases) {
        cv::Mat picture = DotAndEdge(c.type);
        const cv::Mat original = picture.clone();
        cv::Mat expected = picture.clone();
        SharpenReference(expected, PixelRectOf(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), 60, 40),
                         c.sharpness);
        ASSERT_TRUE(image->Prepare(ColorFilter(c.sharpness), kObject, kObject));
        ASSERT_TRUE(image->Process(picture, true, c.rect));
        EXPECT_TRUE(Same(picture, expected)) << c.rect.x() << " " << c.type;
        EXPECT_FALSE(Same(picture, original)) << "the dot or the edge must change";

        const cv::Rect inside = PixelRectOf(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), 60, 40);
        cv::Mat outside = cv::Mat::ones(picture.size(), CV_8U);
        outside(inside).setTo(0);
        for (int ch = 0; ch < picture.channels(); ++ch) {
            cv::Mat a, b;
            cv::extractChannel(picture, a, ch);
            cv::extractChannel(original, b, ch);
            EXPECT_EQ(cv::countNonZero((a != b) & outside), 0) << "changed outside the rectangle";
        }
    }
}

TEST(SharpenReferenceTest, DotAndEdgeValues)
{
    cv::Mat dot(3, 3, CV_8UC1, cv::Scalar::all(0));
    dot.at<uchar>(1, 1) = 100;
    SharpenReference(dot, cv::Rect(0, 0, 3, 3), 0.5f);
    EXPECT_EQ(dot.at<uchar>(1, 1), 255); // 100 + 0.5 × 800, clamped
    EXPECT_EQ(dot.at<uchar>(0, 0), 0);   // 0 − 0.5 × 100, clamped

    cv::Mat edge(1, 4, CV_8UC1);
    edge.at<uchar>(0, 0) = edge.at<uchar>(0, 1) = 100;
    edge.at<uchar>(0, 2) = edge.at<uchar>(0, 3) = 200;
    SharpenReference(edge, cv::Rect(0, 0, 4, 1), 0.1f);
    // Pixel 1: neighbours 100, 200 (twice each row clamped): 3 × 100 + 3 × 200 + 2 × 100 = 1100 − 800 = 300.
    EXPECT_EQ(edge.at<uchar>(0, 1), 70);
    EXPECT_EQ(edge.at<uchar>(0, 2), 230);
    EXPECT_EQ(PixelRectOf(-3, 2.5, 100, 1.2, 10, 10), cv::Rect(0, 2, 10, 2));
}
