#include "Module/Filtering/Processors/CVMatHostAdapter.h"
#include "Module/Filtering/Processors/ImageProcessors.h"
#include "Module/Filtering/Processors/ImgProcFactory.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"

#include <vector>

using namespace VexaImgProc;

namespace {

// Keeps every image it is handed.
struct KeepingConsumer : IHistogramImageConsumer
{
    std::vector<cv::Mat>* images;
    explicit KeepingConsumer(std::vector<cv::Mat>* images)
        : images(images)
    {
    }
    void Consume(cv::Mat image) override { images->push_back(image); }
};

using Processors = KeptBuild;

} // namespace

TEST(CVMatHostAdapter, DescribesContinuousMatricesAndRefusesViews)
{
    cv::Mat bgr(3, 5, CV_8UC3);
    orbq::filters::CVMatHostAdapter host(bgr);
    const orbq::filters::FilterImageDesc desc = host.GetDescription();
    EXPECT_EQ(desc.width, 5);
    EXPECT_EQ(desc.height, 3);
    EXPECT_EQ(desc.stride, 15);
    EXPECT_EQ(desc.channels, 3);
    EXPECT_EQ(host.GetDataSize(), 45u);
    EXPECT_EQ(host.GetData(), bgr.data);
    EXPECT_EQ(host.GetMutableData(), bgr.data);

    // A region of a larger image has gaps between its rows: uploading it as
    // back-to-back rows would take the wrong pixels.
    cv::Mat big(10, 10, CV_8UC4);
    orbq::filters::CVMatHostAdapter view(big(cv::Rect(2, 2, 4, 4)));
    EXPECT_FALSE(orbq::filters::IsValid(view.GetDescription()));
    EXPECT_EQ(view.GetDataSize(), 0u);

    orbq::filters::CVMatHostAdapter empty{cv::Mat()};
    EXPECT_EQ(empty.GetDescription().width, 0);
    EXPECT_EQ(empty.GetDescription().stride, 0);
    EXPECT_EQ(empty.GetDataSize(), 0u);

    // A row of whole pixels is continuous even as a region.
    orbq::filters::CVMatHostAdapter row(big.row(3));
    EXPECT_EQ(row.GetDescription().stride, 40);
    EXPECT_EQ(row.GetDataSize(), 40u);
}

TEST(ProcessorFactory, NothingWithoutAKeptBuild)
{
    vexafilter::TheSelectedBuildSlot().record.reset();
    std::string log = "untouched";
    EXPECT_FALSE(MakeImgProcFactory(log));
    EXPECT_EQ(log, "untouched");
}

TEST_F(Processors, ProcessRunsBothColourPassesThenSharpensAndFeedsTheHistogramsBetween)
{
    std::string log;
    auto factory = MakeImgProcFactory(log);
    ASSERT_TRUE(factory) << log;
    EXPECT_NE(log.find("OpenCL program creation log:"), std::string::npos);
    auto processor = factory->NewImageProcessor();
    ASSERT_TRUE(processor);
    factory.reset(); // the processor keeps its context and filters
    ASSERT_TRUE(processor->SetParameters(kFirstText, kSecondText, kSharpenText));
    std::vector<cv::Mat> copies;
    processor->SetHistogramConsumer(std::make_unique<KeepingConsumer>(&copies));

    for (int channels : {3, 4})
        for (bool skipSharpen : {false, true}) {
            SCOPED_TRACE(testing::Message() << channels << " channels, skipSharpen " << skipSharpen);
            const cv::Mat input = RandomImage(37, 53, channels, unsigned(channels + skipSharpen));
            const cv::Mat pass1 = Reference(input, "color", kFirstText);
            const cv::Mat pass2 = Reference(pass1, "color", kSecondText);
            const cv::Mat expected = skipSharpen ? pass2 : Reference(pass2, "sharpen", kSharpenText);
            ASSERT_FALSE(Same(pass2, Reference(pass2, "sharpen", kSharpenText))) << "sharpening shows";

            cv::Mat image = input.clone();
            copies.clear();
            const cv::Rect region(5, 7, 20, 11);
            ASSERT_TRUE(processor->Process(image, skipSharpen, region));
            EXPECT_TRUE(Same(image, expected));
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(Same(copies[0], pass1(region))) << "the region after the first pass";
            EXPECT_NE(copies[0].data, image.data + (region.y * image.cols + region.x) * channels) << "a deep copy";
        }

    // A region reaching outside the image is clipped to it.
    cv::Mat image = RandomImage(20, 30, 3, 9);
    const cv::Mat pass1 = Reference(image, "color", kFirstText);
    copies.clear();
    ASSERT_TRUE(processor->Process(image, true, cv::Rect(25, 15, 100, 100)));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(Same(copies[0], pass1(cv::Rect(25, 15, 5, 5))));

    // Without a consumer the pixels come out the same.
    processor->SetHistogramConsumer(nullptr);
    cv::Mat again = RandomImage(20, 30, 3, 9);
    ASSERT_TRUE(processor->Process(again, true, cv::Rect(0, 0, 30, 20)));
    EXPECT_TRUE(Same(again, image));
}

TEST_F(Processors, FailuresLeaveTheFirstPassOrTheInput)
{
    std::string log;
    auto factory = MakeImgProcFactory(log);
    ASSERT_TRUE(factory) << log;
    auto processor = factory->NewImageProcessor();
    std::vector<cv::Mat> copies;
    processor->SetHistogramConsumer(std::make_unique<KeepingConsumer>(&copies));

    // The second text is refused: the second pass cannot run.
    EXPECT_FALSE(processor->SetParameters(kFirstText, "not json", kSharpenText));
    const cv::Mat input = RandomImage(16, 16, 4, 3);
    cv::Mat image = input.clone();
    EXPECT_FALSE(processor->Process(image, false, cv::Rect(0, 0, 16, 16)));
    EXPECT_TRUE(Same(image, Reference(input, "color", kFirstText))) << "the first pass stays";
    ASSERT_EQ(copies.size(), 1u) << "the consumer was fed before the failure";

    // Images the upload refuses stay as they are.
    ASSERT_TRUE(processor->SetParameters(kFirstText, kSecondText, kSharpenText));
    copies.clear();
    cv::Mat grey(8, 8, CV_8UC1, cv::Scalar(77));
    EXPECT_FALSE(processor->Process(grey, false, cv::Rect(0, 0, 8, 8)));
    EXPECT_EQ(cv::countNonZero(grey != 77), 0);
    EXPECT_FALSE(processor->Process(cv::Mat(), false, cv::Rect()));
    cv::Mat big = RandomImage(10, 10, 3, 4);
    const cv::Mat view = big(cv::Rect(1, 1, 5, 5));
    const cv::Mat before = big.clone();
    EXPECT_FALSE(processor->Process(view, false, cv::Rect(0, 0, 5, 5)));
    EXPECT_TRUE(Same(big, before));
    EXPECT_TRUE(copies.empty());
}

TEST_F(Processors, ARefusedFirstTextLeavesTheOtherFiltersUntouched)
{
    std::string log;
    auto context = orbq::filters::NewFilterContext(Build(), log);
    ASSERT_TRUE(context) << log;
    auto first = context->NewFilter("color");
    auto second = context->NewFilter("color");
    auto sharpen = context->NewFilter("sharpen");
    ImageProcessorImp processor(context, first, second, sharpen);
    ASSERT_TRUE(processor.SetParameters(kFirstText, kSecondText, kSharpenText));
    const auto* secondBase = static_cast<orbq::filters::OpenCLFilterBase*>(second.get());
    const auto* sharpenBase = static_cast<orbq::filters::OpenCLFilterBase*>(sharpen.get());
    const auto secondBuffer = secondBase->ParameterBuffer();
    const auto sharpenBuffer = sharpenBase->ParameterBuffer();
    const std::string secondKernel = secondBase->KernelName();

    EXPECT_FALSE(processor.SetParameters("not json", "{}", R"({"sharpness": 0})"));
    EXPECT_EQ(secondBase->ParameterBuffer(), secondBuffer);
    EXPECT_EQ(secondBase->KernelName(), secondKernel);
    EXPECT_EQ(sharpenBase->ParameterBuffer(), sharpenBuffer);
    std::vector<std::uint8_t> amount(4);
    ASSERT_TRUE(sharpenBuffer->Read(amount.data(), 4));
    EXPECT_EQ(amount[0], 60) << "the sharpen filter kept its amount";

    EXPECT_FALSE(processor.SetParameters(kFirstText, "not json", R"({"sharpness": 0})"));
    EXPECT_EQ(sharpenBase->ParameterBuffer(), sharpenBuffer);
}

TEST_F(Processors, ColoursGoThroughTheThirdColourFilter)
{
    std::string log;
    auto factory = MakeImgProcFactory(log);
    ASSERT_TRUE(factory) << log;
    auto colors = factory->NewColorProcessor();
    ASSERT_TRUE(colors);
    const QColor input(200, 100, 50, 128);
    const QColor output = colors->ProcessColor(input, kFirstText);
    ASSERT_TRUE(output.isValid());
    cv::Mat pixel(1, 1, CV_8UC4, cv::Scalar(50, 100, 200, 128)); // blue, green, red, alpha
    const cv::Vec4b expected = Reference(pixel, "color", kFirstText).at<cv::Vec4b>(0, 0);
    EXPECT_EQ(output, QColor(expected[2], expected[1], expected[0], expected[3]));
    EXPECT_NE(output, input);
    EXPECT_EQ(colors->ProcessColor(input, "{}"), input) << "neutral parameters keep the colour";

    EXPECT_FALSE(colors->ProcessColor(input, "not json").isValid());
    EXPECT_FALSE(colors->ProcessColor(input, R"({"temperature": "warm"})").isValid()) << "a wrongly typed value";
}

TEST(PixelWord, PacksAlphaRedGreenBlue)
{
    EXPECT_EQ(PixelWord(QColor(0x12, 0x34, 0x56, 0x78)), 0x78123456u);
    EXPECT_EQ(ColorOfWord(0x78123456u), QColor(0x12, 0x34, 0x56, 0x78));
}
