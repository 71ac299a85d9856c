/*
 * Pins the JSON text that the stage builders write for a processing profile, mostly by comparing
 * whole strings, so member order, spacing and number format are part of the contract. The
 * ProfileAssembly tests feed stage texts straight to the joining functions and need no engine. The
 * ProfileJson tests set state on the fixture's engine and then check what the builders, called
 * directly or through ParamsAggregator, read from it. Transform edits have to be saved before a
 * builder sees them.
 */
#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "tests/Module/Filtering/View3DHelpers/EngineFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <clocale>

namespace {

using ProfileJson = GeneratedEngine;

// Applies a transform as the user's "apply" does: edits, then saves.
void ApplyTransform(VexaImgProc::ImgProcLib& engine, bool mirror, bool upsideDown, int rotation, double shiftX,
                    double shiftY)
{
    // The builders read the saved transform, so without the closing SaveState these edits would
    // stay pending and the stage text would show the previous state.
    VexaImgProc::ImageTransform& transform = engine.GetTransform();
    transform.SetMirror(mirror);
    transform.SetUpsideDown(upsideDown);
    transform.SetRotation(rotation);
    transform.SetShift(shiftX, shiftY);
    transform.SaveState();
}

// The five arguments are the resize, filter, paint, transform and output stages in that order,
// while the result is sorted by key, so argument order does not show in the text.
TEST(ProfileAssembly, StagesUnderTheirNamesSortedAndEmptyOrBrokenOnesLeftOut)
{
    EXPECT_EQ(BuildProcessingProfileJson("", "", "", "", ""), "{}");
    EXPECT_EQ(BuildProcessingProfileJson("abc", "", R"({"enabled":false})", "", ""), R"({"paint":{"enabled":false}})");

    const std::string resize = BuildResizeStageJson(0.5);
    const std::string output = BuildOutputStageJson(1080, 1080, true, false, true);
    // Sorting gives filter, output, paint, resize, transform. Spaces inside a stage vanish too,
    // because [1, 2, 3] is parsed and written again as [1,2,3].
    const std::string expected = R"({"filter":{"background":[1,2,3]},"output":)" + output
                                 + R"(,"paint":{"enabled":true},"resize":{"enabled":true,"scale":0.5},)"
                                 + R"("transform":{"rotation":90}})";
    EXPECT_EQ(BuildProcessingProfileJson(resize, R"({"background": [1, 2, 3]})", R"({"enabled":true})",
                                         R"({"rotation":90})", output),
              expected);
    // The same stages written with their members in another order.
    EXPECT_EQ(BuildProcessingProfileJson(R"({"scale":0.5,"enabled":true})", R"({"background":[1,2,3]})",
                                         R"({"enabled":true})", R"({ "rotation" : 90 })",
                                         R"({"width":1080,"upscale":false,"logo":true,"height":1080,)"
                                         R"("enabled":true,"downscale":true})"),
              expected);
}

TEST(ProfileAssembly, FixedStageTexts)
{
    EXPECT_EQ(BuildOutputStageJson(1080, 1080, true, false, true),
              R"({"downscale":true,"enabled":true,"height":1080,"logo":true,"upscale":false,"width":1080})");
    EXPECT_EQ(BuildMaskedBackgroundJson({{10, 20, 30, 255}}), R"({"color":[10,20,30,255]})");
    EXPECT_EQ(BuildBlackBackgroundJson(), R"({"background":[0,0,0]})");
    EXPECT_EQ(BuildResizeStageJson(0.25), R"({"enabled":true,"scale":0.25})");
    EXPECT_EQ(BuildResizeStageJson(2.0), R"({"enabled":true,"scale":2.0})") << "a float stays a float";
}

TEST(ProfileAssembly, MaskedBackgroundJoinsTheProfile)
{
    // The extra spaces would be lost in a parse and rewrite, so they reveal whether a call
    // returned the caller's text or a rewritten one.
    const std::string spaced = R"({ "paint" : {"enabled": true} })";
    EXPECT_EQ(AddMaskedBackgroundStage(spaced, ""), spaced) << "byte for byte";
    EXPECT_EQ(AddMaskedBackgroundStage(spaced, R"({"color":[255,255,255,0]})"),
              R"({"maskedbackground":{"color":[255,255,255,0]},"paint":{"enabled":true}})");
    EXPECT_EQ(AddMaskedBackgroundStage(R"({"maskedbackground":{"color":[1,1,1,1]}})", BuildMaskedBackgroundJson({{2, 3, 4, 5}})),
              R"({"maskedbackground":{"color":[2,3,4,5]}})")
        << "an earlier stage is replaced";
    // The content survives but the spaces do not: unlike with an empty stage, the profile is
    // parsed and rewritten here.
    EXPECT_EQ(AddMaskedBackgroundStage(spaced, "not json"), R"({"paint":{"enabled":true}})")
        << "an unreadable stage leaves the document as it was";
    // A stage needs an object to be added to. An array and a bare number are valid JSON yet still
    // come back unchanged, like unreadable or empty text.
    for (const std::string profile : {"not json", "[1,2]", "7", ""})
        EXPECT_EQ(AddMaskedBackgroundStage(profile, R"({"color":[1,2,3,4]})"), profile) << profile;
}

TEST_F(ProfileJson, TransformStagesReadTheAppliedState)
{
    VexaImgProc::ImageTransform& transform = Engine().GetTransform();
    // The crop is not saved here; the SaveState inside ApplyTransform puts it into effect together
    // with the rotation and shift.
    transform.SetCropRect(QRectF(0.25, 0.0, 0.5, 1.0));
    ApplyTransform(Engine(), false, false, 90, 0.25, -0.5);
    EXPECT_EQ(BuildTransformStageJson(Engine()),
              R"({"crop":{"height":1.0,"width":0.5,"x":0.25,"y":0.0},)"
              R"("cropaspectratio":{"cropheightaspect":2,"cropuseaspectratio":false,"cropwidthaspect":3},)"
              R"("flip":"no","rotation":90,"shift":{"x":0.25,"y":-0.5}})");
    // The inverse negates the rotation and both shift parts, 90 to -90 and (0.25, -0.5) to (-0.25,
    // 0.5), keeps the flip and carries no crop.
    EXPECT_EQ(BuildInverseTransformJson(Engine()), R"({"flip":"no","rotation":-90,"shift":{"x":-0.25,"y":0.5}})");
    EXPECT_EQ(BuildTransformStageJsonForCrop(Engine(), 0.1, 0.2, 0.3, 0.4),
              R"({"crop":{"height":0.4,"width":0.3,"x":0.1,"y":0.2},)"
              R"("cropaspectratio":{"cropheightaspect":2,"cropuseaspectratio":false,"cropwidthaspect":3},)"
              R"("flip":"no","rotation":90,"shift":{"x":0.25,"y":-0.5}})");

    const std::string applied = BuildTransformStageJson(Engine());
    transform.SetRotation(180);
    transform.SetCropRect(QRectF(0, 0, 0.5, 0.5));
    EXPECT_EQ(BuildTransformStageJson(Engine()), applied) << "an edit in progress is not written";

    const struct
    {
        bool mirror, upsideDown;
        const char* flip;
    } flips[] = {{true, true, "both"}, {true, false, "mirror"}, {false, true, "upsideDown"}, {false, false, "no"}};
    for (const auto& f : flips) {
        ApplyTransform(Engine(), f.mirror, f.upsideDown, 0, 0.0, 0.0);
        // The closing quote is part of the search text, so a flip name matches as a whole and not
        // as the start of a longer one.
        const std::string flip = std::string(R"("flip":")") + f.flip + '"';
        EXPECT_NE(BuildTransformStageJson(Engine()).find(flip), std::string::npos) << f.flip;
        EXPECT_NE(BuildInverseTransformJson(Engine()).find(flip), std::string::npos) << "a flip undoes itself";
    }
}

TEST_F(ProfileJson, TransformStageLoadsBackIntoTheEngine)
{
    // No SaveState follows, yet the stage below is built from saved state, so LoadJson itself has
    // to apply what it reads.
    ASSERT_TRUE(Engine().GetTransform().LoadJson(
        R"({"crop":{"x":0.125,"y":0.25,"width":0.5,"height":0.625},"flip":"mirror","rotation":270,)"
        R"("shift":{"x":-0.125,"y":0.375},)"
        R"("cropaspectratio":{"cropuseaspectratio":true,"cropwidthaspect":4,"cropheightaspect":3}})"));
    const std::string stage = BuildTransformStageJson(Engine());

    VexaImgProc::ImgProcLib other;
    ASSERT_TRUE(other.GetTransform().LoadJson(stage));
    const VexaImgProc::TransformState& loaded = other.GetTransform().Saved();
    EXPECT_EQ(loaded.crop, QRectF(0.125, 0.25, 0.5, 0.625));
    EXPECT_EQ(loaded.mirror, 1);
    EXPECT_EQ(loaded.upsideDown, 0);
    EXPECT_EQ(loaded.rotation, 270);
    EXPECT_DOUBLE_EQ(loaded.shiftX, -0.125);
    EXPECT_DOUBLE_EQ(loaded.shiftY, 0.375);
    EXPECT_TRUE(loaded.useCropAspect);
    EXPECT_EQ(loaded.cropAspectWidth, 4);
    EXPECT_EQ(loaded.cropAspectHeight, 3);
}

TEST_F(ProfileJson, PaintStageAndBrushImageFollowTheStrokes)
{
    AddPhotos(2, 64, 48);
    EXPECT_EQ(BuildPaintStageJson(Engine()), R"({"enabled":false})");
    EXPECT_FALSE(RenderBrushMaskImage(Engine()));

    VexaImgProc::BrushStroke stroke;
    // On a 64 x 48 photo the points are (16, 24) and (48, 24), a level line whose middle is column
    // 32, row 24.
    stroke.points = {QPointF(0.25, 0.5), QPointF(0.75, 0.5)};
    stroke.color = 0xFFFF0000u;
    stroke.brushRadius = 0.1f;
    Engine().GetMaskPainter().SetStrokes(VexaImgProc::BrushStrokes{stroke});
    EXPECT_EQ(BuildPaintStageJson(Engine()), R"({"enabled":true})");
    const auto brush = RenderBrushMaskImage(Engine());
    ASSERT_TRUE(brush);
    const cv::Mat pixels = vimage::opencv::ToMat(brush.get());
    ASSERT_EQ(pixels.type(), CV_8UC4);
    EXPECT_EQ(pixels.size(), cv::Size(64, 48));
    // The arguments are row, then column, so this is the middle of the stroke. 0xFFFF0000 is
    // alpha, red, green, blue, and comes out as 0, 0, 255, 255.
    EXPECT_EQ(pixels.at<cv::Vec4b>(24, 32), cv::Vec4b(0, 0, 255, 255)) << "the stroke, as B, G, R, A";
    EXPECT_EQ(pixels.at<cv::Vec4b>(2, 2), cv::Vec4b(0, 0, 0, 0)) << "transparent elsewhere";
}

TEST_F(ProfileJson, BrushImageNeedsAPhoto)
{
    VexaImgProc::BrushStroke stroke;
    stroke.points = {QPointF(0.5, 0.5)};
    stroke.color = 0xFF00FF00u;
    stroke.brushRadius = 0.1f;
    // Stroke points are fractions and the brush image takes its size from the photo, so strokes
    // alone give no image.
    Engine().GetMaskPainter().SetStrokes(VexaImgProc::BrushStrokes{stroke});
    EXPECT_FALSE(RenderBrushMaskImage(Engine()));
}

TEST_F(ProfileJson, FilterStagesWithoutAColourProcessor)
{
    VexaImgProc::ColorSettings& colours = Engine().GetColorSettings();
    colours.SetAdjustmentColor(QColor(10, 120, 250));
    colours.SetBrightness(0.2f);
    // The brightness does not touch the background here, since there is no colour processor to
    // filter it.
    EXPECT_EQ(BuildBackgroundJson(Engine()), R"({"background":[10,120,250]})");

    const nlohmann::json batch = nlohmann::json::parse(BuildFilterSettingsJson(Engine()));
    EXPECT_EQ(batch.at("background"), nlohmann::json::array({10, 120, 250}));
    EXPECT_FLOAT_EQ(batch.at("brightness").get<float>(), 0.2f);
    EXPECT_FALSE(batch.at("skipBalance").get<bool>());
    EXPECT_FALSE(batch.at("skipRest").get<bool>());
    EXPECT_FALSE(batch.at("skipLevelsCurves").get<bool>());
    EXPECT_TRUE(batch.contains("curves") && batch.contains("levels"));
}

TEST_F(ProfileJson, AggregatorReadsTheEngineOnEveryCall)
{
    AddPhotos(3);
    const revidovuz::ParamsAggregator aggregator(m_engine);
    ASSERT_TRUE(aggregator.IsValid());
    EXPECT_EQ(aggregator.PaintStageJson(), R"({"enabled":false})");
    ApplyTransform(Engine(), true, false, 90, 0.0, 0.0);
    EXPECT_EQ(aggregator.TransformStageJson(), BuildTransformStageJson(Engine())) << "not a snapshot";
    EXPECT_EQ(aggregator.PreviewCacheArray()->Count(), 3u);
    EXPECT_EQ(aggregator.FramesOrder()->Count(), 3u);

    // Without an engine the stage texts tried here are empty, which BuildProcessingProfileJson
    // leaves out of a profile, and the objects are null.
    const revidovuz::ParamsAggregator empty(nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.FilterStageJson().empty() && empty.TransformStageJson().empty());
    EXPECT_FALSE(empty.FramesOrder() || empty.CaptureIndexArray() || empty.BrushMaskImage() || empty.ColorFilterAction());
}

// Locale-free numbers: a decimal comma would make the stage unreadable.
TEST_F(ProfileJson, NumbersIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the string setlocale returns may be overwritten by the next call to it.
    const std::string kept = previous ? previous : "C";
    for (const char* name : {"C", "de_DE.UTF-8", "ru_RU.UTF-8"}) {
        // A locale that is not installed makes setlocale return null and change nothing, so it is
        // skipped. The C locale exists everywhere, so at least one name is checked.
        if (!std::setlocale(LC_NUMERIC, name))
            continue;
        EXPECT_EQ(BuildResizeStageJson(0.75), R"({"enabled":true,"scale":0.75})") << name;
        EXPECT_EQ(BuildProcessingProfileJson(R"({"scale":0.75})", "", "", "", ""), R"({"resize":{"scale":0.75}})")
            << name;
    }
    // The locale belongs to the whole process, and later tests would inherit the last one set.
    std::setlocale(LC_NUMERIC, kept.c_str());
}

} // namespace
