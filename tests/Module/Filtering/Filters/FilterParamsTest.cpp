#include "Module/Filtering/Filters/FilterParams.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orbq::filters;

namespace {

ColorFilterParams Read(const std::string& text)
{
    ColorFilterParams params;
    EXPECT_TRUE(ReadColorFilterParams(text, params)) << text;
    return params;
}

bool SameLevels(const LevelsParams& a, const LevelsParams& b)
{
    return a.gamma == b.gamma && a.inputBlack == b.inputBlack && a.inputWhite == b.inputWhite
        && a.outputBlack == b.outputBlack && a.outputWhite == b.outputWhite;
}

} // namespace

TEST(ColorFilterParams, AnEmptyObjectReadsAsTheDefaults)
{
    const ColorFilterParams p = Read("{}");
    EXPECT_FALSE(p.skipBalance || p.skipRest || p.skipLevelsCurves);
    EXPECT_EQ(p.temperature, 0.0f);
    EXPECT_EQ(p.tint, 0.0f);
    EXPECT_EQ(p.whitePoint, (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(p.blackPoint, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(p.brightness + p.contrast + p.saturation + p.vibrance, 0.0f);
    for (const LevelsParams* l : {&p.redLevels, &p.greenLevels, &p.blueLevels, &p.masterLevels})
        EXPECT_TRUE(SameLevels(*l, LevelsParams()));
    ASSERT_EQ(p.curve.size(), 4u);
    EXPECT_EQ(p.curve[1].x, 0.25f);
    EXPECT_EQ(p.curve[2].y, 0.75f);
}

TEST(ColorFilterParams, PointsTakeNumbersAndKeepDefaultsElsewhere)
{
    struct Case
    {
        const char* text;
        std::array<float, 3> white;
        std::array<float, 3> black;
    } cases[] = {
        {R"({"whitePoint": [0.9, true, "a"]})", {0.9f, 1, 1}, {0, 0, 0}},
        {R"({"whitePoint": [0.9, 0.8]})", {1, 1, 1}, {0, 0, 0}},
        {R"({"whitePoint": "white", "blackPoint": [0.1, 2, -1]})", {1, 1, 1}, {0.1f, 2, -1}},
        {R"({"blackPoint": [1, 2, 3, 4]})", {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ColorFilterParams p = Read(c.text);
        EXPECT_EQ(p.whitePoint, c.white) << c.text;
        EXPECT_EQ(p.blackPoint, c.black) << c.text;
    }
}

TEST(ColorFilterParams, WrongTypesAreTheJsonLibrarysTypeErrors)
{
    for (const char* text : {R"({"skipBalance": 1})", R"({"brightness": "1"})", R"([1, 2])",
                             R"({"whitePoint": {"a": 1, "b": 2, "c": 3}})", R"({"curves": [[0, "a"]]})",
                             R"({"levels": {"red": {"gamma": 1, "input": {"black": 10}}}})",
                             R"({"levels": {"rgb": {"gamma": 1, "input": 3, "output": {}}}})"}) {
        ColorFilterParams p;
        EXPECT_THROW(ReadColorFilterParams(std::string(text), p), nlohmann::json::type_error) << text;
    }
}

TEST(ColorFilterParams, BooleansCountAsNumbersAndBadCurvesFailTheRead)
{
    EXPECT_EQ(Read(R"({"brightness": true, "contrast": false})").brightness, 1.0f);
    EXPECT_TRUE(Read(R"({"curves": []})").curve.empty());

    ColorFilterParams p;
    p.brightness = 7.0f;
    EXPECT_FALSE(ReadColorFilterParams(std::string(R"({"brightness": 0.5, "curves": [[0, 0], [1]]})"), p));
    EXPECT_EQ(p.brightness, 0.5f);
    EXPECT_EQ(p.curve.size(), 4u); // unchanged
    EXPECT_FALSE(ReadColorFilterParams(std::string(R"({"curves": 3})"), p));
    EXPECT_FALSE(ReadColorFilterParams(std::string("not json"), p));
}

TEST(ColorFilterParams, LevelsReadOnlyTheChannelsPresentAndTruncateFloats)
{
    const ColorFilterParams p = Read(
        R"({"levels": {"green": {"gamma": 2, "input": {"black": 10.9, "white": 250}, "output": {"black": -3.7, "white": true}}}})");
    EXPECT_TRUE(SameLevels(p.redLevels, LevelsParams()));
    EXPECT_EQ(p.greenLevels.gamma, 2.0f);
    EXPECT_EQ(p.greenLevels.inputBlack, 10);
    EXPECT_EQ(p.greenLevels.inputWhite, 250);
    EXPECT_EQ(p.greenLevels.outputBlack, -3);
    EXPECT_EQ(p.greenLevels.outputWhite, 1);
}

TEST(ColorFilterParams, WritersReadBackEqual)
{
    ColorFilterParams p;
    p.skipRest = true;
    p.temperature = -0.25f;
    p.tint = 0.5f;
    p.whitePoint = {0.9f, 0.8f, 0.7f};
    p.blackPoint = {0.1f, 0.0f, 0.05f};
    p.brightness = 0.125f;
    p.contrast = -0.3f;
    p.saturation = 0.4f;
    p.vibrance = -0.6f;
    p.blueLevels = {1.5f, 5, 240, 10, 200};
    p.masterLevels = {0.7f, 0, 255, 3, 250};
    p.curve = {{0, 0.1f}, {0.5f, 0.6f}, {1, 0.9f}};

    const std::string text = ColorFilterParamsToText(p);
    EXPECT_NE(text.find("\n  \"blackPoint\""), std::string::npos) << text; // two-space indent, sorted keys
    ColorFilterParams back;
    ASSERT_TRUE(ReadColorFilterParams(text, back));
    EXPECT_EQ(ColorFilterParamsToJson(back), ColorFilterParamsToJson(p));
    EXPECT_TRUE(SameLevels(back.blueLevels, p.blueLevels));
    EXPECT_EQ(back.curve.size(), 3u);
    EXPECT_EQ(back.curve[1].y, 0.6f);

    LevelsParams levels;
    ASSERT_TRUE(ReadLevels(LevelsToText(p.blueLevels), levels));
    EXPECT_TRUE(SameLevels(levels, p.blueLevels));
    CurvePoints curve;
    ASSERT_TRUE(ReadCurve(CurveToText(p.curve), curve));
    EXPECT_EQ(curve.size(), 3u);
    float sharpness = 0.0f;
    ASSERT_TRUE(ReadSharpness(SharpnessToText(0.75f), sharpness));
    EXPECT_EQ(sharpness, 0.75f);
    EXPECT_TRUE(ReadSharpness(std::string("{}"), sharpness));
    EXPECT_EQ(sharpness, 0.0f);
    EXPECT_FALSE(ReadSharpness(std::string("{"), sharpness));
    EXPECT_FALSE(ReadLevels(std::string("{"), levels));
}

TEST(ColorArithmetic, CurvesLevelsAndBalance)
{
    // The tone curve is the colour tools' own: identity through two points
    // and through the default four, 0 everywhere without points.
    const CurvePoints two = {{0, 0}, {1, 1}};
    const CurvePoints four = vfilter::MakeDefaultCurvePoints();
    for (float x : {0.0f, 0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(vfilter::EvaluateCurve(two, x), x, 1e-6f);
        EXPECT_NEAR(vfilter::EvaluateCurve(four, x), x, 1e-6f);
        EXPECT_EQ(vfilter::EvaluateCurve({}, x), 0.0f);
    }

    LevelsParams gamma2;
    gamma2.gamma = 2.0f;
    EXPECT_NEAR(ApplyLevels(gamma2, 0.25f), 0.5f, 1e-6f);
    LevelsParams squeeze{1.0f, 0, 255, 0, 127};
    EXPECT_NEAR(ApplyLevels(squeeze, 1.0f), 127.0f / 255.0f, 1e-6f);
    EXPECT_EQ(ApplyLevels(LevelsParams(), 1.5f), 1.0f);

    const auto neutral = BalanceFactors(0.0f, 0.0f);
    for (float f : neutral)
        EXPECT_NEAR(f, 1.0f, 1e-5f);
    const auto warm = BalanceFactors(0.5f, 0.0f);
    EXPECT_NEAR(warm[0], 2.25f, 1e-5f);
    EXPECT_NEAR(warm[1], 9.0f / 7.0f, 1e-5f);
    EXPECT_NEAR(warm[2], 1.0f, 1e-5f);
    const auto green = BalanceFactors(0.0f, 0.5f); // more green share: red and blue rise
    EXPECT_GT(green[0], 1.0f);
    EXPECT_NEAR(green[1], 1.0f, 1e-5f);
    EXPECT_GT(green[2], 1.0f);
}
