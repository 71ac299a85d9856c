/*
 * Checks the path shots take through fusion, from raw or JPEG bytes to decoded textures, stored
 * records and bitmap files. The pointer-and-size AddShot() puts captures into FirstShots();
 * DecodeCapturedShots() then adds them to the texture list that GetShot() and GetShotPixels()
 * read, and PrepareStoredShots() fills CompressedShots() from that list. The placeholder calls and
 * the AddShot() taking a width, height and vector go straight to the texture list, so the order of
 * calls decides the indices the tests expect.
 */
#include "Sources/Mesh/Fusion/FusionShotPixels.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace fusionshots;

// Leaves the pixel data empty: the record brings only size and kind, and the decoding call under
// test has to supply the bytes.
FusionShot Template(int width, int height, int32_t kind = FusionShot::kCameraShot)
{
    FusionShot shot = FusionShot::Default();
    shot.SetSize(width, height);
    shot.SetKind(kind);
    return shot;
}

// A flat colour at quality 100 keeps the JPEG loss to a few units, and red 200 against blue 10
// makes exchanged channels obvious.
std::vector<uint8_t> Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return {bytes.begin(), bytes.end()};
}

TEST(FusionShots, DefaultRecord)
{
    const FusionShot shot = FusionShot::Default();
    EXPECT_EQ(shot.Int32At(0), -1);
    EXPECT_EQ(shot.Width(), 0);
    EXPECT_TRUE(shot.data.empty());
    EXPECT_EQ(shot.Pose(), (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(shot.ColourCamera().width, 0);
    EXPECT_EQ(shot.DepthCamera().height, 0);

    // The camera models sit where session files keep them.
    FusionShot placed = shot;
    CameraParams colour;
    colour.width = 1920;
    colour.height = 1080;
    colour.fx = 1400.5f;
    colour.pose[12] = 0.25f;
    placed.SetColourCamera(colour);
    // The record was 0 wide before, so setting the colour camera also sets the size that Width()
    // and Height() report.
    EXPECT_EQ(placed.Width(), 1920);
    EXPECT_EQ(placed.Height(), 1080);
    EXPECT_EQ(placed.ColourCamera().fx, 1400.5f);
    EXPECT_EQ(placed.ColourCamera().pose[12], 0.25f);
    CameraParams depth;
    depth.width = 640;
    placed.SetDepthCamera(depth);
    // The width is the first integer of the depth camera's block, and writing that block must
    // leave the colour camera's 1920 alone.
    EXPECT_EQ(placed.Int32At(FusionShot::kDepthCameraAt), 640);
    EXPECT_EQ(placed.Width(), 1920);
}

TEST(FusionShots, FormatsDecodeToTheInternalOrder)
{
    // One pixel per case. The three- and four-byte formats exchange the first and third bytes and
    // force the last to 255, so the 4 in {1, 2, 3, 4} is lost; the internal format is copied as it
    // is, fourth byte included.
    struct Case { int format; std::vector<uint8_t> in; std::vector<uint8_t> out; };
    const Case cases[] = {
        {kThreeBytes, {1, 2, 3}, {3, 2, 1, 255}},
        {kFourBytes, {1, 2, 3, 4}, {3, 2, 1, 255}},
        {kInternal, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        FusionShot shot = Template(1, 1);
        ASSERT_TRUE(DecodeShotPixels(c.in.data(), c.in.size(), c.format, shot)) << c.format;
        EXPECT_EQ(shot.data, c.out) << c.format;
        EXPECT_EQ(shot.DataLength(), 4);
        EXPECT_FALSE(shot.IsCompressed());
    }
    // Short sources, unknown formats and sizes out of range change nothing.
    FusionShot shot = Template(2, 2);
    // Eleven bytes are one short of the 2 * 2 * 3 = 12 that a three-byte image of this size needs.
    const std::vector<uint8_t> three(11, 7);
    EXPECT_FALSE(DecodeShotPixels(three.data(), three.size(), kThreeBytes, shot));
    EXPECT_FALSE(DecodeShotPixels(three.data(), three.size(), 5, shot));
    EXPECT_FALSE(DecodeShotPixels(three.data(), 3, kJpeg, shot));
    FusionShot empty = Template(0, 4);
    // A width of 0 needs 0 bytes, so a check of the length alone would let it through; the size
    // itself has to be refused.
    EXPECT_FALSE(DecodeShotPixels(three.data(), three.size(), kInternal, empty));
    EXPECT_TRUE(shot.data.empty());
}

TEST(FusionShots, JpegStaysCompressedUntilDecoded)
{
    OrbFusion fusion;
    const std::vector<uint8_t> jpeg = Jpeg(8, 4);
    ASSERT_TRUE(fusion.AddShot(jpeg.data(), jpeg.size(), kJpeg, Template(8, 4)));
    const std::vector<uint8_t> raw{9, 8, 7, 6, 5, 4};
    ASSERT_TRUE(fusion.AddShot(raw.data(), raw.size(), kThreeBytes, Template(2, 1)));
    // Two bytes cannot fill a 2 x 1 image, which takes six. The refused shot must not be added, or
    // the count below would be 3.
    EXPECT_FALSE(fusion.AddShot(raw.data(), 2, kThreeBytes, Template(2, 1)));
    ASSERT_EQ(fusion.FirstShots().size(), 2u);
    EXPECT_TRUE(fusion.FirstShots()[0].IsCompressed());
    EXPECT_EQ(fusion.FirstShots()[0].data, jpeg);

    ASSERT_TRUE(fusion.DecodeCapturedShots());
    ASSERT_EQ(fusion.GetShotCount(), 2);
    EXPECT_EQ(fusion.GetShotByteCount(0), 8 * 4 * 4);
    // The internal order is blue, green, red, alpha, so index 0 holds the 10 and index 2 the 200;
    // the tolerance of 3 covers the JPEG loss.
    const uint8_t* px = fusion.GetShot(0)->pixels;
    EXPECT_NEAR(px[0], 10, 3); // blue
    EXPECT_NEAR(px[2], 200, 3); // red
    EXPECT_EQ(fusion.GetShotRecord(1)->data, (std::vector<uint8_t>{7, 8, 9, 255, 4, 5, 6, 255}));
}

TEST(FusionShots, StoredShotsKeepPlaceholdersRaw)
{
    OrbFusion fusion;
    const std::vector<uint8_t> raw(4 * 4 * 4, 90);
    ASSERT_TRUE(fusion.AddShot(raw.data(), raw.size(), kInternal, Template(4, 4)));
    fusion.AddBlackShot();
    ASSERT_TRUE(fusion.DecodeCapturedShots());
    // Added after decoding, so the list runs black, camera, grey, logo: decoding appends the
    // capture behind the black shot that was already there.
    fusion.AddGreyShot();
    FusionShot logo = Template(2, 2, FusionShot::kLogoShot);
    ASSERT_TRUE(fusion.DecodeShotImage(raw.data(), 16, kInternal, logo));

    ASSERT_TRUE(fusion.PrepareStoredShots());
    // The capture went in raw, so preparing the store also compresses the records in FirstShots()
    // in place.
    EXPECT_TRUE(fusion.FirstShots()[0].IsCompressed());
    const auto& stored = fusion.CompressedShots();
    ASSERT_EQ(stored.size(), 4u);
    const int32_t kinds[] = {0, 1, 2, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stored[i].GetKind(), kinds[i]);
        EXPECT_EQ(stored[i].IsCompressed(), kinds[i] == 1) << i;
    }
    // Exact bytes, with the fourth of each pixel also 180, show that the placeholder never went
    // through lossy JPEG.
    EXPECT_EQ(stored[2].data, std::vector<uint8_t>(64 * 64 * 4, 180));

    // The pedestal's shots after the mark join a stored list.
    fusion.SetShotMark(4);
    fusion.AddGreyShot();
    fusion.AppendStoredShotsAfterMark();
    EXPECT_EQ(fusion.CompressedShots().size(), 5u);
}

TEST(FusionShots, TrimAndMark)
{
    OrbFusion fusion;
    for (int i = 0; i < 5; ++i)
        fusion.AddGreyShot();
    // A mark of 0 means no trimming, not an empty list; a mark of 3 keeps indices 0 to 2.
    fusion.SetShotMark(0);
    fusion.TrimShotsToMark();
    EXPECT_EQ(fusion.GetShotCount(), 5);
    fusion.SetShotMark(3);
    fusion.TrimShotsToMark();
    EXPECT_EQ(fusion.GetShotCount(), 3);

    fusion.UpdateShotMark();
    EXPECT_EQ(fusion.GetShotMark(), 0); // no mesh
    fusion.FirstShots().resize(10);
    // Both marks fit the larger of label + 2 and captured shots + 1. With 10 captures, label 14
    // gives 16 against 11, while label 5 gives 7 and 11 wins.
    struct Case { int label; int64_t mark; };
    for (const Case c : {Case{14, 16}, Case{5, 11}}) {
        auto mesh = std::make_unique<OrbMesh>();
        mesh->AddPosition({0, 0, 0});
        mesh->AddPosition({1, 0, 0});
        mesh->AddPosition({0, 1, 0});
        mesh->AddFace(0, 1, 2, c.label);
        fusion.SetBackupMesh(std::move(mesh));
        fusion.UpdateShotMark();
        EXPECT_EQ(fusion.GetShotMark(), c.mark) << c.label;
    }
}

TEST(FusionShots, ShotImagesAsBitmaps)
{
    QTemporaryDir dir;
    OrbFusion fusion;
    for (int i = 0; i < 12; ++i) {
        // Each shot has its own grey level, ten times its index, so a file loaded into the wrong
        // slot would show.
        const std::vector<uint8_t> raw(3 * 2 * 3, uint8_t(i * 10));
        ASSERT_TRUE(fusion.AddShot(raw.data(), raw.size(), kThreeBytes, Template(3, 2)));
    }
    const std::vector<uint8_t> jpeg = Jpeg(3, 2);
    ASSERT_TRUE(fusion.SaveShotImages(dir.path()));
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 12);
    // Padded names sort in shot order. Twelve shots are enough to test this, since a plain "10"
    // would sort before "2".
    EXPECT_EQ(names.front(), "00000.bmp");
    EXPECT_EQ(names.back(), "00011.bmp");

    // Edit one file, load them back: its pixels arrive.
    QImage edited(dir.filePath("00003.bmp"));
    edited.fill(QColor(1, 2, 3));
    ASSERT_TRUE(edited.save(dir.filePath("00003.bmp")));
    ASSERT_TRUE(fusion.LoadShotImages(dir.path()));
    // QColor(1, 2, 3) arrives with blue first, so byte 0 is 3 and byte 2 is 1. Shot 4 keeps its 4
    // * 10 = 40.
    EXPECT_EQ(fusion.FirstShots()[3].data[0], 3);
    EXPECT_EQ(fusion.FirstShots()[3].data[2], 1);
    EXPECT_EQ(fusion.FirstShots()[4].data[0], 40);

    // One file short, or one of another size: false, nothing changed.
    const std::vector<FusionShot> before = fusion.FirstShots();
    QTemporaryDir shortDir;
    for (int i = 0; i < 11; ++i)
        QFile::copy(dir.filePath(names[i]), shortDir.filePath(names[i]));
    EXPECT_FALSE(fusion.LoadShotImages(shortDir.path()));
    // The last file gets the wrong width while the first, rewritten white below, stays valid. A
    // loader that applied files as it read them would change shot 0 before failing on shot 11.
    QImage(4, 2, QImage::Format_RGB32).save(dir.filePath("00011.bmp"));
    QImage blank(3, 2, QImage::Format_RGB32);
    blank.fill(Qt::white);
    blank.save(dir.filePath("00000.bmp"));
    EXPECT_FALSE(fusion.LoadShotImages(dir.path()));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(fusion.FirstShots()[i].data, before[i].data) << i;
}

} // namespace

namespace {

// The denoise filter reaches the camera shots only, and only when the
// preset asks for it or there is none.
TEST(FusionShots, DenoiseShotsFollowsThePresetAndTouchesCameraShotsOnly)
{
    struct Case
    {
        // The filter turns a flat 200 into 201, so that one unit tells whether it ran; 200 means
        // the shot was left alone.
        bool withPreset, sharpen;
        uint8_t expectedCamera;
    };
    for (const Case& c : {Case{false, false, 201}, Case{true, true, 201}, Case{true, false, 200}}) {
        OrbFusion fusion;
        if (c.withPreset) {
            auto preset = std::make_shared<Preset>();
            preset->SharpenAndDenoiseTextures = c.sharpen;
            fusion.SetPreset(preset);
        }
        ASSERT_TRUE(fusion.AddShot(8, 8, std::vector<uint8_t>(8 * 8 * 4, 200), FusionShot::kBlackShot));
        ASSERT_TRUE(fusion.AddShot(8, 8, std::vector<uint8_t>(8 * 8 * 4, 200), FusionShot::kCameraShot));
        fusion.DenoiseShots();
        int64_t w = 0, h = 0;
        const uint8_t* placeholder = fusion.GetShotPixels(0, w, h);
        const uint8_t* camera = fusion.GetShotPixels(1, w, h);
        EXPECT_EQ(placeholder[0], 200);
        EXPECT_EQ(camera[0], c.expectedCamera) << c.withPreset << c.sharpen;
        EXPECT_EQ(camera[3], 200); // alpha
    }
}

} // namespace
