/*
 * Checks the image arrays, frame orders, crop sizes and quality level that are derived from an
 * engine's caches and transform. GeneratedEngine paints each photo's capture index into its first
 * colour channel, so CaptureIndices can read from the pixels which photo an array returned. Arrays
 * look at the caches on each access, while order indexers and the reversal of a reversible array
 * are fixed when they are made.
 */
#include "Module/Filtering/View3DHelpers/EngineImageArrays.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Module/Filtering/View3DHelpers/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using EngineArrays = GeneratedEngine;

// A null indexer gives an empty list, just like one without entries, so tests that expect null
// check the pointer itself.
std::vector<size_t> Entries(const vutil::IndexerPtr& indexer)
{
    std::vector<size_t> entries;
    for (size_t i = 0; indexer && i < indexer->Count(); ++i)
        entries.push_back(indexer->Index(i));
    return entries;
}

// A missing image appears as -1, and a null array gives an empty list.
std::vector<int> CaptureIndices(const std::shared_ptr<vimage::IImageArray>& array)
{
    std::vector<int> indices;
    for (size_t i = 0; array && i < array->Count(); ++i)
        indices.push_back(GeneratedEngine::CaptureIndexOf(array->GetImage(i)));
    return indices;
}

TEST_F(EngineArrays, DisplayCaptureAndReversibleAddressing)
{
    AddPhotos(5);
    // Display position 0 shows capture 2, position 1 shows capture 1, and so on. The order steps
    // downwards with a wrap from 0 to 4, which is what makes the reversible array run backwards.
    SetOrder({2, 1, 0, 4, 3});
    const auto display = CreatePreviewCacheArray(m_engine);
    const auto capture = CreateCaptureIndexArray(m_engine);
    const auto reversible = CreateReversibleCaptureIndexArray(m_engine);
    EXPECT_EQ(CaptureIndices(display), (std::vector<int>{2, 1, 0, 4, 3}));
    EXPECT_EQ(CaptureIndices(capture), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(CaptureIndices(reversible), (std::vector<int>{4, 3, 2, 1, 0})) << "the order runs backwards";
    // The start index counts within the reversible array: in 4, 3, 2, 1, 0 capture 2 sits at index
    // 2. After the change to a forward order, capture 3 is at index 3 of the new array.
    EXPECT_EQ(CaptureIndexOf(reversible->GetImage(size_t(GetStartFrameIndex(Engine())))), 2)
        << "the start frame is the first displayed photo";
    EXPECT_FALSE(display->GetImage(5));
    EXPECT_FALSE(reversible->GetImage(5));

    SetOrder({3, 4, 0, 1, 2});
    EXPECT_EQ(CaptureIndices(reversible), (std::vector<int>{4, 3, 2, 1, 0})) << "reversal is fixed when made";
    const auto forward = CreateReversibleCaptureIndexArray(m_engine);
    EXPECT_EQ(CaptureIndices(forward), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(CaptureIndexOf(forward->GetImage(size_t(GetStartFrameIndex(Engine())))), 3);
    EXPECT_EQ(CaptureIndices(display), (std::vector<int>{3, 4, 0, 1, 2})) << "arrays read the cache when asked";
}

TEST_F(EngineArrays, ArraysOutliveTheEnginesShutdown)
{
    AddPhotos(2);
    const auto display = CreatePreviewCacheArray(m_engine);
    m_engine->Shutdown();
    // The array was made before the shutdown and is still held, so it must notice that the caches
    // are gone and report no images.
    EXPECT_EQ(display->Count(), 0u) << "the dropped caches are not read through a stale pointer";
    EXPECT_FALSE(display->GetImage(0));
    EXPECT_FALSE(CreatePreviewCacheArray(nullptr));
}

TEST_F(EngineArrays, OrderIndexersAreSnapshots)
{
    EXPECT_FALSE(GetFramesOrder(Engine())) << "no order";
    EXPECT_FALSE(GetCanonicalFramesOrder(Engine()));
    AddPhotos(6);
    // Canonical order is the same cycle turned to a fixed start: a forward order is rotated to
    // begin with 0, a backward one to end with 0. So 2, 1, 0, 5, 4, 3 becomes 5, 4, 3, 2, 1, 0.
    const std::vector<std::pair<std::vector<int32_t>, std::vector<size_t>>> canonical = {
        {{3, 4, 5, 0, 1, 2}, {0, 1, 2, 3, 4, 5}},
        {{2, 1, 0, 5, 4, 3}, {5, 4, 3, 2, 1, 0}},
        {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {{5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
        {{0, 5, 4, 3, 2, 1}, {5, 4, 3, 2, 1, 0}},
    };
    for (const auto& c : canonical) {
        SetOrder(c.first);
        EXPECT_EQ(Entries(GetCanonicalFramesOrder(Engine())), c.second) << ::testing::PrintToString(c.first);
    }
    SetOrder({3, 4, 5, 0, 1, 2});
    const auto order = GetFramesOrder(Engine());
    SetOrder({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(Entries(order), (std::vector<size_t>{3, 4, 5, 0, 1, 2})) << "a later edit is not seen";
    EXPECT_EQ(order->Index(6), vutil::kInvalidIndex);
}

TEST_F(EngineArrays, CanonicalOrderWithoutZeroStaysAsItIs)
{
    AddPhotos(3);
    // Photo 0 is left out and photo 2 appears twice, so there is no 0 to rotate to.
    ASSERT_TRUE(Engine().Caches().SetDisplayOrder(VexaImgProc::PreviewImages, {2, 1, 2}));
    EXPECT_EQ(Entries(GetCanonicalFramesOrder(Engine())), (std::vector<size_t>{2, 1, 2}));
}

TEST_F(EngineArrays, CropGeometryOfTheFirstDisplayedPhoto)
{
    EXPECT_EQ(GetCropPixelRect(Engine()), QRect(0, 0, 0, 0)) << "no photo";
    EXPECT_DOUBLE_EQ(ComputeFitScale(Engine(), 500, 2000), 1.0) << "an empty crop is left as it is";
    // cv::Mat takes rows before columns, so this photo is 1000 wide and 800 high.
    ASSERT_TRUE(Engine().Caches().AddFrame(cv::Mat(800, 1000, CV_8UC3, cv::Scalar::all(7))));
    EXPECT_EQ(GetCropRect(Engine()), QRectF(0, 0, 1, 1));
    EXPECT_EQ(GetCropPixelRect(Engine()), QRect(0, 0, 1000, 800));
    EXPECT_EQ(GetCropLongestSide(Engine()), 1000);

    // The longest side is 1000. Within the range the scale stays 1; above it the side is brought
    // to the maximum, 800 / 1000 = 0.8. Below it the maximum is the target too, 2000 / 1000 = 2.0
    // and not 1.2. A maximum below the minimum, or a negative minimum, leaves the scale at 1.
    const struct
    {
        int min, max;
        double scale;
    } fits[] = {{500, 2000, 1.0}, {100, 800, 0.8}, {1200, 2000, 2.0}, {800, 100, 1.0}, {-1, 800, 1.0}};
    for (const auto& fit : fits)
        EXPECT_DOUBLE_EQ(ComputeFitScale(Engine(), fit.min, fit.max), fit.scale) << fit.min << ".." << fit.max;

    Engine().GetTransform().SetCropRect(QRectF(0.5, 0.25, 0.25, 0.5));
    EXPECT_EQ(GetCropPixelRect(Engine()), QRect(499, 199, 250, 400)) << "the current crop, truncated";
    EXPECT_EQ(GetCropLongestSide(Engine()), 400);
}

TEST_F(EngineArrays, PackLevelAgainstTheQualitySettings)
{
    Image3DViewParams& view = Settings::Image3DView();
    // The settings are reached by reference and outlive this test, so the old values are noted
    // here and written back by its last lines.
    const int kept[] = {view.AdvancedBaseQualityMax, view.AdvancedSDQualityMin, view.AdvancedSDQualityMax,
                        view.AdvancedHDQualityMin};
    view.AdvancedBaseQualityMax = 1024;
    view.AdvancedSDQualityMin = 1200;
    view.AdvancedSDQualityMax = 2048;
    view.AdvancedHDQualityMin = 2268;
    EXPECT_EQ(GetAdvancedPackQualityLevel(Engine()), 0) << "no photo";
    ASSERT_TRUE(Engine().Caches().AddFrame(cv::Mat(2000, 3000, CV_8UC3, cv::Scalar::all(1))));
    // The longest side of 3000 is above the HD minimum of 2268. The crops below give 1500, between
    // 1200 and 2048, and then 1000, which is under 1024: the larger of 0.3 * 3000 = 900 and 0.5 *
    // 2000 = 1000.
    EXPECT_EQ(GetAdvancedPackQualityLevel(Engine()), 2);
    Engine().GetTransform().SetCropRect(QRectF(0.5, 0.0, 0.5, 1.0));
    EXPECT_EQ(GetAdvancedPackQualityLevel(Engine()), 1) << "1500 of the crop";
    Engine().GetTransform().SetCropRect(QRectF(0.0, 0.0, 0.3, 0.5));
    EXPECT_EQ(GetAdvancedPackQualityLevel(Engine()), 0) << "1000 of the crop";
    view.AdvancedBaseQualityMax = 800;
    view.AdvancedSDQualityMin = 900;
    EXPECT_EQ(GetAdvancedPackQualityLevel(Engine()), 1) << "the settings are read on every call";
    view.AdvancedBaseQualityMax = kept[0];
    view.AdvancedSDQualityMin = kept[1];
    view.AdvancedSDQualityMax = kept[2];
    view.AdvancedHDQualityMin = kept[3];
}

TEST_F(EngineArrays, CurrentFrameAndSavedShift)
{
    EXPECT_EQ(GetCurrentFrameIndex(Engine()), 0) << "no viewer";
    VexaImgProc::ImageTransform& transform = Engine().GetTransform();
    transform.SetShift(0.25, -0.5);
    transform.SaveState();
    // Moves the current shift away from the saved one, so that reading the wrong pair would give
    // 0.75 twice.
    transform.SetShift(0.75, 0.75);
    double x = 1.0;
    double y = 1.0;
    GetSavedShift(Engine(), x, y);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(y, -0.5);
}

} // namespace
