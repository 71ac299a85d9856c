#include "video/colormath/VideoColorMath.h"

#include <gtest/gtest.h>

#include <cstdlib>

using revidovuz::ConvertDisplayToVideo;
using revidovuz::ConvertVideoToDisplay;
using revidovuz::LUTGenerationParams;
using Pixel = std::array<uint8_t, 3>;

namespace {

LUTGenerationParams Space(int primaries, int transfer, int matrix, int range, int curveMode)
{
    LUTGenerationParams params;
    params.primaries = primaries;
    params.transfer = transfer;
    params.matrix = matrix;
    params.range = range;
    params.curveMode = curveMode;
    return params;
}

} // namespace

TEST(VideoColorMath, BlackAndWhiteQuantiseToTheRange)
{
    const LUTGenerationParams limited = Space(1, 1, 1, 1, 1);
    const LUTGenerationParams full = Space(1, 1, 1, 2, 0);
    EXPECT_EQ(ConvertDisplayToVideo({{0, 0, 0}}, limited), (Pixel{{16, 128, 128}}));
    EXPECT_EQ(ConvertDisplayToVideo({{255, 255, 255}}, limited), (Pixel{{235, 128, 128}}));
    EXPECT_EQ(ConvertDisplayToVideo({{255, 255, 255}}, full), (Pixel{{255, 128, 128}}));
    EXPECT_EQ(ConvertDisplayToVideo({{0, 0, 0}}, full), (Pixel{{0, 128, 128}}));
    // Limited-range input beyond its codes is clamped before decoding.
    EXPECT_EQ(ConvertVideoToDisplay({{0, 128, 128}}, limited), (Pixel{{0, 0, 0}}));
    EXPECT_EQ(ConvertVideoToDisplay({{255, 128, 128}}, limited), (Pixel{{255, 255, 255}}));
    // Pure red leans to Cr, pure blue to Cb.
    const Pixel red = ConvertDisplayToVideo({{255, 0, 0}}, limited);
    EXPECT_GT(red[2], 200);
    EXPECT_LT(red[1], 128);
    const Pixel blue = ConvertDisplayToVideo({{0, 0, 255}}, limited);
    EXPECT_EQ(blue[1], 240);
}

TEST(VideoColorMath, DecodingAnEncodedColourReturnsIt)
{
    // Colours inside each space's gamut: wide-gamut spaces spread the same
    // colours over fewer 8-bit codes, so they round-trip only coarsely.
    struct Case
    {
        LUTGenerationParams space;
        int low, high;
    } cases[] = {
        {Space(1, 1, 1, 1, 1), 48, 208},  {Space(1, 1, 1, 2, 0), 48, 208}, {Space(1, 13, 1, 2, 1), 48, 208},
        {Space(5, 4, 5, 2, 0), 64, 192},  {Space(6, 6, 6, 1, 1), 96, 160}, {Space(7, 7, 7, 2, 1), 96, 160},
    };
    for (const Case& c : cases) {
        const LUTGenerationParams& space = c.space;
        SCOPED_TRACE(testing::Message() << space.primaries << "-" << space.transfer << "-" << space.matrix << " range "
                                        << space.range << " curve " << space.curveMode);
        int worst = 0;
        for (int r = c.low; r <= c.high; r += 16)
            for (int g = c.low; g <= c.high; g += 16)
                for (int b = c.low; b <= c.high; b += 16) {
                    const Pixel in{{uint8_t(r), uint8_t(g), uint8_t(b)}};
                    const Pixel back = ConvertVideoToDisplay(ConvertDisplayToVideo(in, space), space);
                    for (int i = 0; i < 3; ++i)
                        worst = std::max(worst, std::abs(int(back[size_t(i)]) - int(in[size_t(i)])));
                }
        EXPECT_LE(worst, 2);
    }
}
