/*
 * Tests a chain of image actions, where the output of one step is the input of the next. The steps
 * write a decimal trace into a single gray pixel, so the final value tells which steps ran and in
 * what order. Call counters cover the steps that must not run at all.
 */
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageCompositeAction.h"

#include <gtest/gtest.h>

using vimage::IImage;
using vimage::PixelFormat;

namespace {

// Appends its mark to the pixel bytes as a trace: pixel = pixel * 10 + mark.
class Mark : public vimage::IImageAction
{
public:
    explicit Mark(int mark) : m_mark(mark) {}
    std::shared_ptr<IImage> Apply(const IImage* image) override
    {
        ++calls;
        if (!image)
            ++nullInputs;
        auto result = image->Clone();
        uint8_t* data = result->LockData();
        data[0] = static_cast<uint8_t>(data[0] * 10 + m_mark);
        result->UnlockData();
        return result;
    }
    int calls = 0;
    int nullInputs = 0;

private:
    int m_mark;
};

class Fails : public vimage::IImageAction
{
public:
    std::shared_ptr<IImage> Apply(const IImage*) override { return {}; }
};

std::shared_ptr<IImage> Pixel(uint8_t value)
{
    auto image = vimage::opencv::CreateImage(1, 1, PixelFormat::Gray);
    // SetData copies the byte, so passing the address of a parameter is fine.
    image->SetData(&value, 1);
    return image;
}

uint8_t PixelOf(const std::shared_ptr<IImage>& image)
{
    uint8_t value = 0;
    image->GetData(&value, 1);
    return value;
}

} // namespace

TEST(ImageCompositeActionTest, EmptyChainGivesANewEqualImage)
{
    const auto chain = vimage::CreateImageCompositeAction();
    const auto input = Pixel(7);
    const auto output = chain->Apply(input.get());
    ASSERT_TRUE(output);
    // Even with no steps the caller gets an image of its own, not the input.
    EXPECT_NE(output.get(), input.get());
    EXPECT_EQ(PixelOf(output), 7);
}

TEST(ImageCompositeActionTest, AppliesInOrderAndIgnoresEmptyActions)
{
    const auto chain = vimage::CreateImageCompositeAction();
    auto first = std::make_shared<Mark>(1);
    chain->AddAction(first);
    chain->AddAction(std::shared_ptr<vimage::IImageAction>());
    chain->AddAction(std::make_shared<Mark>(2));
    // 0 x 10 + 1 = 1, then 1 x 10 + 2 = 12. The reverse order would give 21.
    EXPECT_EQ(PixelOf(chain->Apply(Pixel(0).get())), 12);

    // The same chain is used again; a step left over from before would add further digits to 3 x
    // 10 + 1 = 31.
    chain->ClearActions();
    chain->AddAction(first);
    EXPECT_EQ(PixelOf(chain->Apply(Pixel(3).get())), 31) << "one action gives exactly its result";
    // One call from each of the two chains run so far.
    EXPECT_EQ(first->calls, 2);
}

TEST(ImageCompositeActionTest, StopsWhenAStepYieldsNoImage)
{
    const auto chain = vimage::CreateImageCompositeAction();
    auto after = std::make_shared<Mark>(5);
    chain->AddAction(std::make_shared<Mark>(1));
    chain->AddAction(std::make_shared<Fails>());
    chain->AddAction(after);
    EXPECT_FALSE(chain->Apply(Pixel(0).get()));
    // The counter separates a chain that stopped from one that ran on and lost its result.
    EXPECT_EQ(after->calls, 0) << "a step after a failed one ran";
    EXPECT_EQ(after->nullInputs, 0);
    // A missing input gives no image, even though the chain still holds its steps.
    EXPECT_FALSE(chain->Apply(nullptr));
}
