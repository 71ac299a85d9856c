/*
 * Pins down the colour arithmetic between RGB bytes and Y'CbCr codes: quantisation, matrices,
 * transfer curves, primaries and white adaptation. A ColorDescription selects a variant of each
 * step by number. The stages are tested one by one with known values, and the last test sends
 * grids of colours through the whole chain and back. Exact comparisons mark places where a step
 * must be skipped or an entry shared; tolerances cover rounding.
 */
#include "video/colormath/VideoColorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using vvideo::Byte3;
using vvideo::ColorDescription;

namespace {

// Range 1 is limited and 2 is full. The last argument picks the exact transfer curve; left at 0,
// most of the curves tested here are plain powers.
ColorDescription Description(int primaries, int transfer, int matrix, int range, int exactTransfer = 0)
{
    return ColorDescription{primaries, transfer, matrix, range, exactTransfer};
}

void ExpectMatrixNear(const vvideo::Mat3& a, const vvideo::Mat3& b, double tolerance)
{
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], tolerance) << i << "," << j;
}

} // namespace

TEST(VideoColorMath, BlackAndWhiteQuantiseToTheRange)
{
    const ColorDescription limited = Description(1, 1, 1, 1);
    const ColorDescription full = Description(1, 1, 1, 2);
    // Limited luma spans 219 steps from 16, so white is 16 + 219 = 235. Greys have no colour
    // difference and stay at 128 in both ranges.
    EXPECT_EQ(vvideo::RgbToYCbCr({{255, 255, 255}}, limited), (Byte3{{235, 128, 128}}));
    EXPECT_EQ(vvideo::RgbToYCbCr({{0, 0, 0}}, limited), (Byte3{{16, 128, 128}}));
    EXPECT_EQ(vvideo::RgbToYCbCr({{255, 255, 255}}, full), (Byte3{{255, 128, 128}}));
    EXPECT_EQ(vvideo::RgbToYCbCr({{0, 0, 0}}, full), (Byte3{{0, 128, 128}}));
    // Limited-range codes outside 16..235 / 16..240 are clamped first.
    EXPECT_EQ(vvideo::YCbCrToRgb({{0, 128, 128}}, limited), vvideo::YCbCrToRgb({{16, 128, 128}}, limited));
    EXPECT_EQ(vvideo::YCbCrToRgb({{0, 128, 128}}, limited), (Byte3{{0, 0, 0}}));
    EXPECT_EQ(vvideo::YCbCrToRgb({{100, 128, 255}}, limited), vvideo::YCbCrToRgb({{100, 128, 240}}, limited));
    EXPECT_EQ(vvideo::YCbCrToRgb({{235, 128, 128}}, limited), (Byte3{{255, 255, 255}}));
    // Pure red leans to Cr, pure blue saturates Cb.
    const Byte3 red = vvideo::RgbToYCbCr({{255, 0, 0}}, limited);
    // A pure primary reaches the end of its own chroma axis: 128 + 224 * 0.5 = 240.
    EXPECT_EQ(red[2], 240);
    EXPECT_LT(red[1], 128);
    EXPECT_EQ(vvideo::RgbToYCbCr({{0, 0, 255}}, limited)[1], 240);
}

TEST(VideoColorMath, QuantisationRoundsHalfAwayAndClamps)
{
    EXPECT_EQ(vvideo::EncodeYCbCr({0.5, 0.0, 0.0}, 2), (Byte3{{128, 128, 128}})); // 127.5 rounds up
    EXPECT_EQ(vvideo::EncodeYCbCr({2.0, -3.0, 3.0}, 2), (Byte3{{255, 0, 255}}));
    // Limited range has different ceilings: luma stops at 235 and chroma at 240, both with a floor
    // of 16.
    EXPECT_EQ(vvideo::EncodeYCbCr({2.0, -3.0, 3.0}, 1), (Byte3{{235, 16, 240}}));
    // Range 0 is handled as limited: black is 16, not 0.
    EXPECT_EQ(vvideo::EncodeYCbCr({-1.0, 0.0, 0.0}, 0), (Byte3{{16, 128, 128}}));
    // Codes 0 and 255 decode to exactly -0.5 and 0.5, so the zero of full-range chroma lies
    // between codes 127 and 128.
    const vvideo::Vec3 full = vvideo::DecodeYCbCr({{255, 0, 255}}, 2);
    EXPECT_DOUBLE_EQ(full[0], 1.0);
    EXPECT_DOUBLE_EQ(full[1], -0.5);
    EXPECT_DOUBLE_EQ(full[2], 0.5);
}

// Compared exactly: with equal whites the function must return the identity itself, not a product
// that comes close to it. Codes 1 and 9 have different primaries but share the D65 white.
TEST(VideoColorMath, AdaptationRunsOnlyBetweenDifferentWhites)
{
    const vvideo::Mat3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_EQ(vvideo::ChromaticAdaptationMatrix(1, 2), identity);
    EXPECT_EQ(vvideo::ChromaticAdaptationMatrix(1, 9), identity);
    EXPECT_EQ(vvideo::ChromaticAdaptationMatrix(11, 11), identity);

    // DCI white to D65: the adapted source white lands on the destination's.
    const vvideo::Mat3 adapt = vvideo::ChromaticAdaptationMatrix(11, 1);
    EXPECT_NE(adapt, identity);
    const vvideo::Mat3 dci = vvideo::PrimariesToXyzMatrix(11);
    const vvideo::Mat3 bt709 = vvideo::PrimariesToXyzMatrix(1);
    // White is RGB (1, 1, 1), so its XYZ value is the sum of each matrix row.
    const vvideo::Vec3 dciWhite{dci[0][0] + dci[0][1] + dci[0][2], dci[1][0] + dci[1][1] + dci[1][2],
                                dci[2][0] + dci[2][1] + dci[2][2]};
    for (size_t i = 0; i < 3; ++i) {
        const double adapted = adapt[i][0] * dciWhite[0] + adapt[i][1] * dciWhite[1] + adapt[i][2] * dciWhite[2];
        EXPECT_NEAR(adapted, bt709[i][0] + bt709[i][1] + bt709[i][2], 1e-9);
    }
    // The BT.709 matrix of SMPTE RP 177: white at Y = 1, the familiar luma row.
    EXPECT_NEAR(bt709[1][0], 0.2126, 1e-4);
    EXPECT_NEAR(bt709[1][1], 0.7152, 1e-4);
    EXPECT_NEAR(bt709[1][2], 0.0722, 1e-4);

    // Adapted DCI grey is display grey, while colours of the two P3 codes
    // (same primaries, different whites) part.
    const Byte3 dciGrey = vvideo::YCbCrToRgb({{128, 128, 128}}, Description(11, 1, 1, 2));
    // One step of difference is allowed, because full-range code 128 is not quite neutral.
    EXPECT_LE(std::abs(int(dciGrey[0]) - int(dciGrey[1])), 1);
    EXPECT_LE(std::abs(int(dciGrey[2]) - int(dciGrey[1])), 1);
    // The chroma is far from neutral on purpose; greys would look alike under both codes once
    // adapted.
    EXPECT_NE(vvideo::YCbCrToRgb({{128, 90, 170}}, Description(11, 1, 1, 2)),
              vvideo::YCbCrToRgb({{128, 90, 170}}, Description(12, 1, 1, 2)));
    const Byte3 p3Grey = vvideo::YCbCrToRgb({{128, 128, 128}}, Description(12, 1, 1, 2));
    EXPECT_LE(std::abs(int(p3Grey[0]) - int(p3Grey[1])), 1);
    EXPECT_LE(std::abs(int(p3Grey[2]) - int(p3Grey[1])), 1);
}

TEST(VideoColorMath, PrimariesConversionClampsOnlyBetweenDifferentCodes)
{
    const vvideo::Vec3 outside{1.5, -0.25, 0.5};
    // With equal codes the values pass through untouched, even 1.5 and -0.25, so out-of-range
    // colours survive.
    EXPECT_EQ(vvideo::ConvertPrimaries(outside, 9, 9), outside);
    // 1 and 2 share the BT.709 entry: an identity product, but clamped.
    const vvideo::Vec3 same = vvideo::ConvertPrimaries(outside, 1, 2);
    EXPECT_NEAR(same[0], 1.0, 1e-12);
    EXPECT_NEAR(same[1], 0.0, 1e-12);
    EXPECT_NEAR(same[2], 0.5, 1e-9);
    const vvideo::Vec3 nan = vvideo::ConvertPrimaries({std::nan(""), 0.5, 0.5}, 1, 9);
    // NaN compares false with any bound, so a carelessly written clamp would let it through; it
    // has to end up as 0.
    EXPECT_EQ(nan[0], 0.0);
    // BT.709 white is the white of every D65 space.
    const vvideo::Vec3 white = vvideo::ConvertPrimaries({1, 1, 1}, 1, 9);
    for (double v : white)
        EXPECT_NEAR(v, 1.0, 1e-9);
}

TEST(VideoColorMath, CodesWithoutChromaticitiesUseEbu3213)
{
    const vvideo::Mat3 ebu = vvideo::PrimariesToXyzMatrix(22);
    // Unassigned and negative codes are included: an unknown number must fall back to the shared
    // entry rather than index outside a table.
    for (int code : {3, 4, 7, 8, 10, 13, 21, 200, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(vvideo::PrimariesToXyzMatrix(code), ebu);
    }
    for (int code : {0, 2})
        EXPECT_EQ(vvideo::PrimariesToXyzMatrix(code), vvideo::PrimariesToXyzMatrix(1));
    for (int code : {5, 6, 9, 11, 12})
        EXPECT_NE(vvideo::PrimariesToXyzMatrix(code), ebu) << code;
    // Same entry, same colours, whatever the code.
    const Byte3 sample{{90, 150, 170}};
    const Byte3 ebuColour = vvideo::YCbCrToRgb(sample, Description(22, 1, 1, 1));
    for (int code : {7, 8, 10, 200, -1})
        EXPECT_EQ(vvideo::YCbCrToRgb(sample, Description(code, 1, 1, 1)), ebuColour) << code;
}

// With true the curve turns a signal into linear light, with false it goes back. The third
// argument is the transfer code, the last one the exact flag.
TEST(VideoColorMath, TransferCurves)
{
    // sRGB ignores the exact flag.
    for (double v : {0.0, 0.02, 0.3, 0.8, 1.0}) {
        EXPECT_EQ(vvideo::ApplyTransfer(v, true, 13, 0), vvideo::ApplyTransfer(v, true, 13, 1));
        EXPECT_EQ(vvideo::ApplyTransfer(v, false, 13, 0), vvideo::ApplyTransfer(v, false, 13, 1));
        // Code 8 is linear and must return the value unchanged, bit for bit.
        EXPECT_EQ(vvideo::ApplyTransfer(v, true, 8, 1), v);
    }
    // Without the exact flag the curve is a single power, and the way back uses the reciprocal
    // exponent.
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, true, 1, 0), std::pow(0.5, 1.960938));
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, false, 1, 0), std::pow(0.5, 1 / 1.960938));
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, true, 1, 1), std::pow((0.5 + 0.099) / 1.099, 1 / 0.45));
    // The exact curve is straight near black: 0.05 lies below 4.5 * 0.018 = 0.081, so it is just
    // divided by 4.5. On the way back 0.01 is below 0.018 and becomes 0.045.
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.05, true, 1, 1), 0.05 / 4.5);
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.01, false, 1, 1), 0.045);
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, true, 17, 0), std::pow(0.5, 2.601563));
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, true, 9, 0), std::pow(0.5, 1.800781));
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, true, 4, 1), std::pow(0.5, 2.2));
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.5, true, 7, 1), std::pow((0.5 + 0.1115) / 1.1115, 1 / 0.45));
    // Logarithmic 100:1.
    EXPECT_EQ(vvideo::ApplyTransfer(0.0099, false, 9, 1), 0.0);
    EXPECT_EQ(vvideo::ApplyTransfer(0.0, false, 9, 1), 0.0);
    // Zero does not survive the round trip: linear values below 0.01 encode to 0, and 0 decodes to
    // 0.01, the bottom of the curve.
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.0, true, 9, 1), 0.01);
    // 1 + log10(0.1) / 2 = 0.5.
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.1, false, 9, 1), 0.5);
    // Code 10 spans two and a half decades instead of two, so its bottom is about 0.00316.
    EXPECT_DOUBLE_EQ(vvideo::ApplyTransfer(0.0, true, 10, 1), std::pow(10.0, -2.5));
}

TEST(VideoColorMath, MatrixCodesPickTheirCoefficients)
{
    EXPECT_EQ(vvideo::ForwardColorMatrix(9), vvideo::ForwardColorMatrix(6));
    EXPECT_EQ(vvideo::ForwardColorMatrix(9)[0][0], 0.299);
    EXPECT_EQ(vvideo::ForwardColorMatrix(0)[0][0], 0.2126);
    EXPECT_EQ(vvideo::ForwardColorMatrix(7)[0][0], 0.212);
    for (int code : {1, 7, 9}) {
        // The inverse undoes the forward matrix up to the rounding of its
        // published coefficients.
        const vvideo::Mat3 f = vvideo::ForwardColorMatrix(code);
        const vvideo::Mat3 i = vvideo::InverseColorMatrix(code);
        // Inverse times forward, the order in which a colour is encoded and then decoded.
        vvideo::Mat3 product{};
        for (size_t r = 0; r < 3; ++r)
            for (size_t c = 0; c < 3; ++c)
                product[r][c] = i[r][0] * f[0][c] + i[r][1] * f[1][c] + i[r][2] * f[2][c];
        ExpectMatrixNear(product, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 2e-3);
    }
}

TEST(VideoColorMath, InGamutColoursRoundTrip)
{
    // The limits apply to all three channels. They are narrower for some descriptions, so that the
    // colours stay within what the codes can hold; a clipped colour could not come back.
    struct Case
    {
        ColorDescription description;
        int low, high;
    } cases[] = {
        {Description(1, 1, 1, 1, 1), 32, 224}, {Description(1, 1, 1, 2, 0), 32, 224},
        {Description(2, 13, 1, 2, 0), 32, 224}, {Description(6, 6, 6, 1, 1), 64, 192},
        {Description(5, 4, 5, 2, 1), 48, 208}, {Description(7, 7, 7, 2, 1), 64, 192},
        {Description(9, 1, 9, 2, 1), 80, 176}, {Description(12, 13, 1, 2, 0), 64, 192},
    };
    for (const Case& c : cases) {
        const ColorDescription& d = c.description;
        SCOPED_TRACE(testing::Message() << d.primaries << "-" << d.transfer << "-" << d.matrix << " range " << d.range
                                        << " exact " << d.exactTransfer);
        int worst = 0;
        // Each span is a multiple of 16, so the upper limit is tested too: 32..224 gives 13 values
        // per channel, 2197 colours.
        for (int r = c.low; r <= c.high; r += 16)
            for (int g = c.low; g <= c.high; g += 16)
                for (int b = c.low; b <= c.high; b += 16) {
                    const Byte3 in{{uint8_t(r), uint8_t(g), uint8_t(b)}};
                    // The same description must serve both directions, since the codes do not
                    // carry it.
                    const Byte3 back = vvideo::YCbCrToRgb(vvideo::RgbToYCbCr(in, d), d);
                    for (size_t i = 0; i < 3; ++i)
                        worst = std::max(worst, std::abs(int(back[i]) - int(in[i])));
                }
        // Two steps are allowed, since the colour is rounded to bytes once on the way out and once
        // on the way back.
        EXPECT_LE(worst, 2);
    }
}
