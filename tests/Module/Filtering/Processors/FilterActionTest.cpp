/*
 * Checks the action that runs the colour filter and, if asked, the sharpen filter after it, and
 * returns a new image. It is built from one JSON text and a flag while a device build is kept in a
 * shared slot. Results are compared with references made in the same order of steps, and the last
 * test shares one action between threads.
 */
#include "Module/Filtering/Processors/FilterAction.h"
#include "imageprocessing/vimage/CvImage.h"
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"

#include <thread>
#include <vector>

using orbq::filters::BuildFilterAction;

namespace {

using FilterAction = KeptBuild;

const char* const kFullText = R"({"temperature": -0.2, "saturation": 0.3, "contrast": 0.25, "sharpness": 0.4,
    "curves": [[0, 0.05], [1, 0.95]]})";

cv::Mat MatOf(const std::shared_ptr<vimage::IImage>& image)
{
    return vimage::opencv::ToMat(image.get());
}

} // namespace

TEST(FilterActionBuild, NothingWithoutAKeptBuild)
{
    // The slot outlives a single test, so it is emptied here in case an earlier one left a build
    // in it.
    vexafilter::TheSelectedBuildSlot().record.reset();
    EXPECT_FALSE(BuildFilterAction("{}", true));
}

TEST_F(FilterAction, FiltersACopyAndKeepsTheInput)
{
    const auto sharpening = BuildFilterAction(kFullText, true);
    const auto colourOnly = BuildFilterAction(kFullText, false);
    ASSERT_TRUE(sharpening && colourOnly);

    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        const cv::Mat pixels = RandomImage(24, 40, channels, 5 + unsigned(channels));
        // The image gets its own clone, so pixels stays an independent copy to compare the input
        // with afterwards.
        const auto input = vimage::opencv::MakeImage(pixels.clone());
        const cv::Mat colour = Reference(pixels, "color", kFullText);

        const auto sharpened = sharpening->Apply(input.get());
        ASSERT_TRUE(sharpened);
        EXPECT_NE(sharpened, input);
        EXPECT_EQ(sharpened->BytesPerPixel(), channels);
        // The reference sharpens the colour result, which fixes the order of the two steps.
        EXPECT_TRUE(Same(MatOf(sharpened), Reference(colour, "sharpen", kFullText)));
        EXPECT_TRUE(Same(MatOf(input), pixels)) << "the input is never changed";

        const auto corrected = colourOnly->Apply(input.get());
        ASSERT_TRUE(corrected);
        EXPECT_TRUE(Same(MatOf(corrected), colour)) << "without sharpening only the colour changes";
    }

    EXPECT_FALSE(sharpening->Apply(nullptr));
    const auto grey = vimage::opencv::MakeImage(cv::Mat(8, 8, CV_8UC1, cv::Scalar(3)));
    EXPECT_FALSE(sharpening->Apply(grey.get())) << "one channel";
}

TEST_F(FilterAction, RefusedTextsGiveNoAction)
{
    EXPECT_FALSE(BuildFilterAction("not json", false));
    EXPECT_FALSE(BuildFilterAction(R"({"sharpness": "high"})", false)) << "the sharpen filter must accept it too";
    EXPECT_TRUE(BuildFilterAction("{}", false));
}

TEST_F(FilterAction, OneActionSharedByEightThreadsEqualsASerialRun)
{
    const auto action = BuildFilterAction(kFullText, true);
    ASSERT_TRUE(action);
    constexpr int kThreads = 8;
    constexpr int kRounds = 4;
    std::vector<std::shared_ptr<vimage::IImage>> inputs;
    std::vector<cv::Mat> serial;
    for (int i = 0; i < kThreads; ++i) {
        // Different sizes make the pool hand out and take back mixed buffers.
        inputs.push_back(vimage::opencv::MakeImage(RandomImage(30 + i, 50 + 3 * i, 3 + i % 2, 40 + unsigned(i))));
        const auto result = action->Apply(inputs.back().get());
        ASSERT_TRUE(result);
        // The clone keeps the pixels valid after result goes out of scope and its image is
        // released.
        serial.push_back(MatOf(result).clone());
    }
    // The outer vector has its full size before the threads start, and each thread appends only to
    // its own entry, so no lock is needed.
    std::vector<std::vector<cv::Mat>> parallel(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                const auto result = action->Apply(inputs[size_t(i)].get());
                // A failed run is stored as an empty matrix, so it shows up as a difference in the
                // comparison after the join.
                parallel[size_t(i)].push_back(result ? MatOf(result).clone() : cv::Mat());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
        for (const cv::Mat& result : parallel[size_t(i)])
            EXPECT_TRUE(Same(result, serial[size_t(i)])) << "thread " << i;
}
