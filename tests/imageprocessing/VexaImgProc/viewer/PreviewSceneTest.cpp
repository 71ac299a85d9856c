/*
 * Renders small pictures through the preview scene and compares the pixels read back with expected
 * values. It covers the path from shader files to linked programs, from cv::Mat and QImage to
 * textures, and from both to the output framebuffer with sharpening, background and overlay. Scene
 * calls follow a fixed order: Init, Resize, SetImage, the overlay and sharpen settings, then
 * Render. Colours need care, as QColor is given in RGB while OpenCV pixels are in BGR order.
 */
#include "imageprocessing/VexaImgProc/viewer/PreviewScene.h"
#include "render/shaderspool/ShadersPool.h"
#include "tests/imageprocessing/VexaImgProc/viewer/FakeProcessors.h"
#include "tests/imageprocessing/VexaImgProc/viewer/ViewerGlFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QOpenGLShaderProgram>
#include <QTemporaryDir>

#include <string>

using namespace VexaImgProc;
using viewertest::MaxDifference;

namespace {

const char* const kProgramNames[] = {"simple", "sharpness", "simpletex", "colormap"};

class PreviewSceneGl : public viewertest::ViewerGl
{
protected:
    void SetUp() override
    {
        ViewerGl::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The scene takes the engine and the manager, so it can be made only after the base SetUp
        // has succeeded.
        scene = std::make_unique<PreviewScene>(engine.get(), manager);
    }
    // The scene owns GL objects, so it is dropped in this hook rather than left to the destruction
    // of the members.
    void ReleaseGlObjects() override { scene.reset(); }

    // Draws the photo with identity matrices into framebuffers of its size.
    cv::Mat RenderPhoto(const cv::Mat& photo, float sharpness, bool sharpen = true)
    {
        engine->GetColorSettings().SetSharpness(sharpness);
        scene->Init();
        // With a framebuffer as large as the photo, one photo pixel falls on one output pixel and
        // results can be compared without scaling.
        scene->Resize(photo.cols, photo.rows);
        EXPECT_TRUE(scene->SetImage(photo));
        scene->ClearOverlay();
        scene->SetSharpen(sharpen);
        scene->Render();
        return ReadBgr(scene->OutputTexture().get());
    }

    std::unique_ptr<PreviewScene> scene;
};

// A dark picture with one bright dot and a vertical step edge, colours
// differing per channel.
cv::Mat DotAndEdge()
{
    cv::Mat picture(40, 60, CV_8UC3, cv::Scalar(30, 40, 50));
    // The bright part covers columns 35 to 59 over the full height, so the step lies between
    // columns 34 and 35, well away from the dot. Unequal channel values would reveal swapped
    // channels.
    picture(cv::Rect(35, 0, 25, 40)).setTo(cv::Scalar(200, 180, 160));
    picture.at<cv::Vec3b>(10, 10) = cv::Vec3b(255, 250, 245);
    return picture;
}

std::array<float, 32> ScaledWorld(float scale)
{
    // Two 4x4 matrices in a row, with their diagonals at 0, 5, 10, 15 and 16, 21, 26, 31. Only x
    // and y are scaled.
    std::array<float, 32> pair{};
    for (int half = 0; half < 2; ++half) {
        pair[half * 16 + 0] = scale;
        pair[half * 16 + 5] = scale;
        pair[half * 16 + 10] = 1;
        pair[half * 16 + 15] = 1;
    }
    return pair;
}

} // namespace

TEST_F(PreviewSceneGl, ProgramsLinkFromTheResourceFilesAndAMissingFileFailsThem)
{
    VexaRender::IShadersPool* pool = manager->GetShadersPool();
    for (const char* name : kProgramNames) {
        auto program = pool->Get(QLatin1String(name));
        ASSERT_TRUE(program) << name;
        EXPECT_TRUE(program->isLinked()) << name;
    }

    // A private copy lets the test rename shader files without touching the real ones.
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    const QDir resources(ViewerShaderFolder());
    for (const QString& file : resources.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(resources.filePath(file), copy.filePath(file))) << file.toStdString();
    const QString folder = copy.path() + QLatin1Char('/');
    for (const char* missing : {"colormap_ps.glsl", "genericImageVs.glsl"}) {
        // The programs from an earlier registration have to go first, or Get would find them and
        // hide a failed one.
        for (const char* name : kProgramNames)
            pool->RemoveByName(QLatin1String(name));
        QFile moved(folder + QLatin1String(missing));
        // QFile::rename also updates the object's own file name, so the same object can move the
        // file back at the end of the round.
        ASSERT_TRUE(moved.rename(folder + QLatin1String("aside.glsl")));
        EXPECT_FALSE(RegisterViewerPrograms(pool, folder)) << missing;
        for (const char* name : kProgramNames)
            EXPECT_FALSE(pool->Get(QLatin1String(name))) << "nothing added without " << missing;
        ASSERT_TRUE(moved.rename(folder + QLatin1String(missing)));
    }
    // With both files back in place the same folder works, so the failures above came from the
    // missing file alone.
    EXPECT_TRUE(RegisterViewerPrograms(pool, folder));
    EXPECT_TRUE(pool->Get(QStringLiteral("colormap")));
}

TEST_F(PreviewSceneGl, TexturesTakeOnlyTheirLayoutAndAllocateOncePerSize)
{
    TextureFromMat image(engine.get(), manager);
    // One channel, four channels and 16-bit depth each differ from the accepted CV_8UC3. A refused
    // picture leaves a black 32x32 texture instead of the old contents.
    for (int type : {CV_8UC1, CV_8UC4, CV_16UC3}) {
        EXPECT_FALSE(image.Upload(cv::Mat(20, 24, type, cv::Scalar::all(90)))) << type;
        EXPECT_EQ(image.Width(), 32);
        EXPECT_EQ(image.Height(), 32);
        const cv::Mat pixels = ReadBgr(image.Texture().get());
        ASSERT_EQ(pixels.size(), cv::Size(32, 32));
        // countNonZero takes a single channel only, hence the reshape.
        EXPECT_EQ(cv::countNonZero(pixels.reshape(1)), 0) << "black after type " << type;
    }
    EXPECT_FALSE(image.Upload(cv::Mat()));

    TextureFromMat photo(engine.get(), manager);
    const cv::Mat first = DotAndEdge();
    ASSERT_TRUE(photo.Upload(first));
    ASSERT_TRUE(photo.Upload(cv::Mat(first.size(), CV_8UC3, cv::Scalar(1, 2, 3))));
    EXPECT_EQ(photo.StorageAllocations(), 1) << "same size: level 0 replaced only";
    EXPECT_EQ(MaxDifference(ReadBgr(photo.Texture().get()), cv::Mat(first.size(), CV_8UC3, cv::Scalar(1, 2, 3))),
              0);
    // Odd widths upload tightly packed; a view into a larger picture too.
    cv::Mat wide(7, 13, CV_8UC3);
    cv::randu(wide, 0, 256);
    // A row of this view has 27 bytes, no multiple of GL's default alignment of 4, and rows start
    // 39 bytes apart in the parent. A wrong alignment or row length would shear the picture.
    const cv::Mat inner = wide(cv::Rect(2, 1, 9, 5));
    ASSERT_TRUE(photo.Upload(inner));
    EXPECT_EQ(photo.StorageAllocations(), 2);
    EXPECT_EQ(MaxDifference(ReadBgr(photo.Texture().get(), false), inner.clone()), 0) << "uploaded row 0 first";

    TextureFromQImage overlay(engine.get(), manager);
    QImage rgba(5, 3, QImage::Format_RGBA8888);
    rgba.fill(QColor(10, 20, 30, 40));
    EXPECT_TRUE(overlay.Upload(rgba));
    EXPECT_EQ(overlay.Width(), 5);
    // Another byte order, a missing alpha channel and premultiplied alpha: each is close to the
    // accepted format but would give wrong colours.
    for (QImage::Format other : {QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_RGBA8888_Premultiplied}) {
        EXPECT_FALSE(overlay.Upload(rgba.convertToFormat(other))) << other;
        EXPECT_EQ(overlay.Width(), 32);
    }
    EXPECT_FALSE(overlay.Upload(QImage()));
}

TEST_F(PreviewSceneGl, SharpnessZeroShowsThePhotoAsItIs)
{
    const cv::Mat photo = DotAndEdge();
    // Amount 0 still runs the sharpening program, which must then return each pixel unchanged. The
    // next check turns sharpening off, where the amount of 0.7 must have no effect.
    EXPECT_EQ(MaxDifference(RenderPhoto(photo, 0.0f), photo), 0) << "sharpen path";
    EXPECT_EQ(MaxDifference(RenderPhoto(photo, 0.7f, false), photo), 0) << "plain path";
}

// The shader and the sharpen filter kernel agree, checked against the
// kernel's own CPU twin.
TEST_F(PreviewSceneGl, SharpeningMatchesTheFilterKernel)
{
    const cv::Mat photo = DotAndEdge();
    for (float amount : {0.1f, 0.5f, 1.0f}) {
        const cv::Mat expected = viewertest::SharpenedOnce(photo, amount);
        const cv::Mat shown = RenderPhoto(photo, amount);
        // One level of difference is allowed for rounding between the GPU and the CPU.
        EXPECT_LE(MaxDifference(shown, expected), 1) << amount;
        // Without this, a shader and a kernel that both did nothing would pass.
        EXPECT_GT(MaxDifference(shown, photo), 10) << "the dot and the edge change at " << amount;
    }
}

TEST_F(PreviewSceneGl, BackgroundKeepsTheClearColourAroundTheSharpenedPhoto)
{
    scene->Init();
    scene->Resize(80, 60);
    scene->SetBackgroundColor(QColor(0, 128, 255));
    engine->GetColorSettings().SetSharpness(1.0f);
    ASSERT_TRUE(scene->SetImage(cv::Mat(40, 40, CV_8UC3, cv::Scalar(20, 30, 40))));
    scene->ClearOverlay();
    // At half scale the photo covers the middle 40x30 of the 80x60 output, so both corner pixels
    // show the background and the pixel at row 30, column 40 shows the photo.
    scene->SetWorldPair(ScaledWorld(0.5f));
    for (bool sharpen : {true, false}) {
        scene->SetSharpen(sharpen);
        scene->Render();
        const cv::Mat shown = ReadBgr(scene->OutputTexture().get());
        ASSERT_EQ(shown.size(), cv::Size(80, 60));
        // The background QColor(0, 128, 255) read back in BGR order.
        EXPECT_EQ(shown.at<cv::Vec3b>(2, 2), cv::Vec3b(255, 128, 0)) << sharpen;
        EXPECT_EQ(shown.at<cv::Vec3b>(58, 78), cv::Vec3b(255, 128, 0)) << sharpen;
        // The photo's inside is flat, so sharpening leaves it.
        EXPECT_EQ(shown.at<cv::Vec3b>(30, 40), cv::Vec3b(20, 30, 40)) << sharpen;
    }
}

TEST_F(PreviewSceneGl, OverlayAlphaZeroKeepsThePixelAndOpaqueReplacesIt)
{
    const cv::Mat photo(4, 4, CV_8UC3, cv::Scalar(10, 20, 30));
    QImage mask(4, 4, QImage::Format_RGBA8888);
    // Transparent red rather than black: if alpha were ignored, the red would show up at once.
    mask.fill(QColor(255, 0, 0, 0));
    // setPixelColor takes x, y, whereas cv::Mat::at takes row, column, so this pixel is read as
    // (2, 1) below.
    mask.setPixelColor(1, 2, QColor(0, 255, 0, 255));
    for (bool sharpen : {true, false}) {
        RenderPhoto(photo, 0.8f, sharpen);
        // RenderPhoto clears the overlay, so the mask has to be set after it and the scene drawn a
        // second time.
        ASSERT_TRUE(scene->SetOverlay(mask));
        scene->Render();
        const cv::Mat shown = ReadBgr(scene->OutputTexture().get());
        ASSERT_EQ(shown.size(), cv::Size(4, 4));
        EXPECT_EQ(shown.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 20, 30)) << sharpen;
        EXPECT_EQ(shown.at<cv::Vec3b>(2, 1), cv::Vec3b(0, 255, 0)) << "never smoothed, never sharpened " << sharpen;
        // The direct neighbour of the opaque pixel; a smoothed overlay would bleed green into it.
        EXPECT_EQ(shown.at<cv::Vec3b>(2, 2), cv::Vec3b(10, 20, 30)) << sharpen;
    }
}

TEST_F(PreviewSceneGl, ResizeNeedsBothSidesAndNoInitMeansNoOutput)
{
    scene->Render(); // no programs, no framebuffers: nothing to draw into
    EXPECT_FALSE(scene->OutputTexture());

    scene->Init();
    auto output = scene->OutputTexture();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->width(), 100);
    // A zero or negative side makes the whole call ineffective, even though the other side is
    // valid, so the same texture object stays.
    scene->Resize(0, 300);
    scene->Resize(300, -1);
    EXPECT_EQ(scene->OutputTexture(), output);
    scene->Resize(64, 48);
    ASSERT_TRUE(scene->OutputTexture());
    // A valid new size replaces the output texture, so a pointer fetched before Resize no longer
    // stands for the current output.
    EXPECT_NE(scene->OutputTexture(), output);
    EXPECT_EQ(scene->OutputTexture()->height(), 48);
}
