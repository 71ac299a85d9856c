/*
 * Checks the state fusion keeps beside the mesh: vertex budget, texture count, shot lists and the
 * selected calibration data. For shots, the round trip is AddShot() or a placeholder call,
 * ComputeShotColors() to fill CompressedShots(), ClearShots(), then ReloadShotImages() to rebuild
 * the list from that store. Kinds and order must survive it, because textures are addressed by
 * index, and a failed reload leaves an empty list.
 */
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(FusionStateTest, VertexBudgetIsRoundedToTheStepAndClampedToThePresetRange)
{
    auto preset = std::make_shared<Preset>();
    preset->RemeshingVertexBudget = 40000;
    preset->RemeshingVertexBudgetStep = 1000;
    preset->RemeshingMinVertexBudget = 3000;
    preset->RemeshingMaxVertexBudget = 150000;
    OrbFusion fusion;
    struct Case
    {
        int in;
        int out;
    };
    // Zero asks for the preset's own budget. 12345 goes to 12000 with a step of 1000; 999 is still
    // under 3000 however it is rounded, so it is raised to the minimum, as is -5.
    for (const Case& c : std::vector<Case>{{0, 40000}, {12345, 12000}, {999, 3000}, {1000000, 150000}, {-5, 3000}}) {
        fusion.SetPreset(preset);
        int budget = c.in;
        fusion.ClampVertexBudget(budget);
        EXPECT_EQ(budget, c.out) << c.in;
    }
    // The fusion shares this preset object, so the change reaches it without another SetPreset().
    // A step of 0 must switch rounding off instead of being used as a divisor.
    preset->RemeshingVertexBudgetStep = 0;
    int unstepped = 12345;
    fusion.ClampVertexBudget(unstepped);
    EXPECT_EQ(unstepped, 12345);
    fusion.SetPreset(nullptr);
    int none = 0;
    fusion.ClampVertexBudget(none);
    EXPECT_EQ(none, OrbFusion::kDefaultVertexBudget);
}

TEST(FusionStateTest, TextureCountFollowsTagsAndFirstShots)
{
    OrbFusion fusion;
    fusion.FirstShots().resize(3);
    fusion.UpdateTextureCount();
    EXPECT_EQ(fusion.GetTextureCount(), 0) << "no processed mesh";
    auto mesh = std::make_unique<OrbMesh>();
    for (int i = 0; i < 3; ++i) {
        mesh->AddPosition({float(i), 0, 0});
        mesh->AddVertexRecord(i, -1, -1, -1);
    }
    // Label -1 refers to no shot, so the count comes from the three captures plus one, which is 4.
    mesh->AddFace(0, 1, 2, -1);
    fusion.SetBackupMesh(std::move(mesh));
    fusion.UpdateTextureCount();
    EXPECT_EQ(fusion.GetTextureCount(), 4);
    // Label 9 needs 9 + 2 = 11 textures, more than the 4 from the captures. The count is not live:
    // it changes when UpdateTextureCount() runs again.
    fusion.GetBackupMesh()->AddFace(0, 1, 2, 9);
    fusion.UpdateTextureCount();
    EXPECT_EQ(fusion.GetTextureCount(), 11);
}

TEST(FusionStateTest, ShotsCompressAndDecodeBack)
{
    OrbFusion fusion;
    FusionShot raw;
    raw.SetSize(4, 2);
    raw.SetData(std::vector<uint8_t>(4 * 2 * 3, 100)); // B, G, R
    FusionShot odd;
    odd.SetSize(4, 2);
    odd.SetData({1, 2, 3}); // not an image
    // These two go into the captured list, while the AddShot() below fills the texture list;
    // ComputeShotColors() handles both.
    fusion.FirstShots() = {raw, odd};
    ASSERT_TRUE(fusion.AddShot(4, 2, std::vector<uint8_t>(4 * 2 * 4, 200)));

    // One bad shot makes the result false but does not stop the others: the raw capture and the
    // texture shot are still compressed.
    EXPECT_FALSE(fusion.ComputeShotColors()) << "the odd shot cannot be compressed";
    EXPECT_TRUE(fusion.FirstShots()[0].IsCompressed());
    EXPECT_EQ(fusion.FirstShots()[0].DataLength(), static_cast<int32_t>(fusion.FirstShots()[0].data.size()));
    EXPECT_FALSE(fusion.FirstShots()[1].IsCompressed());
    EXPECT_EQ(fusion.FirstShots()[1].data.size(), 3u);
    // Captures are compressed where they lie; the single entry here comes from the texture list.
    ASSERT_EQ(fusion.CompressedShots().size(), 1u);

    // Clearing drops the decoded textures but not CompressedShots(), which the reload needs as its
    // source.
    fusion.ClearShots();
    ASSERT_TRUE(fusion.ReloadShotImages());
    ASSERT_EQ(fusion.GetShotCount(), 1);
    EXPECT_EQ(fusion.GetShot(0)->width, 4);
    EXPECT_EQ(fusion.GetShotByteCount(0), 32);
    EXPECT_NEAR(fusion.GetShot(0)->pixels[0], 200, 3);

    // The bytes open with the JPEG start marker but hold no image, so decoding fails. The shot
    // loaded a moment ago must go as well, hence the count of 0.
    fusion.CompressedShots()[0].SetData({0xFF, 0xD8, 0x00});
    EXPECT_FALSE(fusion.ReloadShotImages());
    EXPECT_EQ(fusion.GetShotCount(), 0) << "no half-rebuilt list that would shift texture indices";
}

TEST(FusionStateTest, CalibrationReplacesCutDataBySerialInPlace)
{
    MultiFusionCalibration calibration;
    CutData a{"A"}, b{"B"}, again{"A"};
    again.RadiusSq = 2.0f;
    calibration.AddCutData(a);
    calibration.AddCutData(b);
    // Same serial as the first entry, so it overwrites index 0 instead of being appended, and B
    // keeps its place.
    calibration.AddCutData(again);
    ASSERT_EQ(calibration.CutDataList().size(), 2u);
    EXPECT_EQ(calibration.CutDataList()[0].Serial, "A");
    EXPECT_FLOAT_EQ(calibration.FindBySerial("A")->RadiusSq, 2.0f);
    EXPECT_EQ(calibration.FindBySerial("C"), nullptr);

    OrbFusion fusion;
    // The selection is kept as a serial and looked up on each request. It can therefore be made
    // before a calibration exists, starts to resolve once one is set, and gives null again after
    // Clear().
    fusion.SelectCutData("B");
    EXPECT_EQ(fusion.GetSelectedCutData(), nullptr) << "no calibration yet";
    fusion.SetCalibration(std::make_unique<MultiFusionCalibration>(calibration));
    ASSERT_NE(fusion.GetSelectedCutData(), nullptr);
    fusion.GetCalibration()->Clear();
    EXPECT_EQ(fusion.GetSelectedCutData(), nullptr);
}

} // namespace

namespace {

TEST(FusionStateTest, SyntheticShotsHaveTheirKindSizeAndBytes)
{
    OrbFusion fusion;
    fusion.AddBlackShot();
    fusion.AddGreyShot();
    struct Case
    {
        int index;
        int32_t kind;
        uint8_t byte;
    };
    for (const Case& c : {Case{0, FusionShot::kBlackShot, 0}, Case{1, FusionShot::kGreyShot, 180}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(fusion.GetShotKind(c.index), c.kind);
        // The size checks are assertions because the scan below reads 64 * 64 * 4 bytes and must
        // not run past a smaller image.
        ASSERT_EQ(fusion.GetShot(c.index)->width, 64);
        EXPECT_EQ(fusion.GetShot(c.index)->height, 64);
        ASSERT_EQ(fusion.GetShotByteCount(c.index), 64 * 64 * 4);
        const uint8_t* pixels = fusion.GetShot(c.index)->pixels;
        EXPECT_TRUE(std::all_of(pixels, pixels + 64 * 64 * 4, [&](uint8_t b) { return b == c.byte; }));
    }
    // An index past the end yields 0 instead of failing, so the kind alone does not show that a
    // shot exists.
    EXPECT_EQ(fusion.GetShotKind(2), 0);
}

TEST(FusionStateTest, LogoShotIsTheWatermarkInShotByteOrder)
{
    const QImage file(QStringLiteral(VELMORA_TEST_DATA_DIR "/../../Resources/icons/logo/logo2.png"));
    ASSERT_FALSE(file.isNull());
    OrbFusion fusion;
    fusion.AddBlackShot();
    int width = -1, height = -1;
    // Besides reporting the size, this call appends the logo to the shot list, which is why the
    // count is 2 and the logo sits at index 1 behind the black shot.
    ASSERT_TRUE(fusion.GetLogoImageSize(width, height));
    EXPECT_EQ(width, file.width());
    EXPECT_EQ(height, file.height());
    ASSERT_EQ(fusion.GetShotCount(), 2);
    EXPECT_EQ(fusion.GetShotKind(1), FusionShot::kLogoShot);
    const vmesh::ShotImage* logo = fusion.GetShot(1);
    ASSERT_EQ(logo->width, width);
    ASSERT_EQ(fusion.GetShotByteCount(1), int64_t(width) * height * 4);

    int colouredPixels = 0, seeThroughPixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb expected = file.pixel(x, y);
            // Rows are packed without padding at four bytes a pixel: with a width of 100, pixel
            // (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
            const uint8_t* bgra = logo->pixels + (int64_t(y) * width + x) * 4;
            ASSERT_EQ(bgra[0], qBlue(expected)) << x << "," << y;
            ASSERT_EQ(bgra[1], qGreen(expected)) << x << "," << y;
            ASSERT_EQ(bgra[2], qRed(expected)) << x << "," << y;
            ASSERT_EQ(bgra[3], qAlpha(expected)) << x << "," << y;
            // Where red equals blue, an exchange of the two would go unnoticed, so the comparison
            // proves the order only if some visible pixel differs in them.
            colouredPixels += qRed(expected) != qBlue(expected) && qAlpha(expected) > 0;
            seeThroughPixels += qAlpha(expected) == 0;
        }
    EXPECT_GT(colouredPixels, 0) << "the watermark must show whether red and blue were exchanged";
    EXPECT_GT(seeThroughPixels, 0);
}

TEST(FusionStateTest, SyntheticShotsSurviveStoringUncompressed)
{
    OrbFusion fusion;
    fusion.AddBlackShot();
    ASSERT_TRUE(fusion.AddShot(4, 2, std::vector<uint8_t>(4 * 2 * 4, 90)));
    fusion.AddGreyShot();
    int width = 0, height = 0;
    ASSERT_TRUE(fusion.GetLogoImageSize(width, height));
    // Copied now because ClearShots() below drops the shot that this pixel pointer belongs to.
    const std::vector<uint8_t> logo(fusion.GetShot(3)->pixels, fusion.GetShot(3)->pixels + width * height * 4);

    ASSERT_TRUE(fusion.ComputeShotColors());
    ASSERT_EQ(fusion.CompressedShots().size(), 4u);
    // Indices 0, 2 and 3 are the black, grey and logo shots. JPEG carries no alpha, so the logo
    // would lose its transparency if it were compressed.
    for (int i : {0, 2, 3})
        EXPECT_FALSE(fusion.CompressedShots()[static_cast<size_t>(i)].IsCompressed()) << i;
    EXPECT_TRUE(fusion.CompressedShots()[1].IsCompressed()) << "camera shots are stored as JPEG";

    fusion.ClearShots();
    ASSERT_TRUE(fusion.ReloadShotImages());
    ASSERT_EQ(fusion.GetShotCount(), 4);
    const int32_t kinds[] = {FusionShot::kBlackShot, FusionShot::kCameraShot, FusionShot::kGreyShot,
                             FusionShot::kLogoShot};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fusion.GetShotKind(i), kinds[i]) << i;
    EXPECT_EQ(fusion.GetShot(2)->pixels[100], 180);
    EXPECT_TRUE(std::equal(logo.begin(), logo.end(), fusion.GetShot(3)->pixels)) << "the logo keeps its alpha";

    // A stored raw shot whose bytes do not fill its size is refused whole.
    fusion.CompressedShots()[2].SetData({1, 2, 3});
    EXPECT_FALSE(fusion.ReloadShotImages());
    EXPECT_EQ(fusion.GetShotCount(), 0);
}

} // namespace
