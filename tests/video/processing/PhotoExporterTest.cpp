/*
 * Checks that no exporter is made without an engine, a width or frames, and that an exporter saves
 * the engine frame nearest a given angle at the requested size. Each frame has its own flat grey
 * level, so one pixel of the saved file tells which frame was picked.
 */
#include "video/processing/PhotoExporter.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/support/TempDir.h"

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

namespace {

PhotoOutputSettings Settings(int width, int height)
{
    PhotoOutputSettings settings;
    settings.width = width;
    settings.height = height;
    settings.flags[PhotoOutputSettings::ExportPhotosFlag] = 1;
    return settings;
}

// Four frames, 90 degrees apart, each of its own grey level.
std::shared_ptr<VexaImgProc::ImgProcLib> EngineWithFourFrames()
{
    auto engine = std::make_shared<VexaImgProc::ImgProcLib>();
    engine->Reset();
    // Levels are 40, 90, 140 and 190 for 0, 90, 180 and 270 degrees.
    for (int k = 0; k < 4; ++k)
        engine->Caches().AddFrame(cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(40 + 50 * k)));
    return engine;
}

TEST(PhotoExporter, NoExporterWithoutEngineSizeOrFrames)
{
    EXPECT_FALSE(MakePhotoExporter(Settings(16, 12), nullptr));
    EXPECT_FALSE(MakePhotoExporter(Settings(0, 12), EngineWithFourFrames()));
    // Refused both before Reset and after it, as long as no frame was added.
    auto empty = std::make_shared<VexaImgProc::ImgProcLib>();
    EXPECT_FALSE(MakePhotoExporter(Settings(16, 12), empty));
    empty->Reset();
    EXPECT_FALSE(MakePhotoExporter(Settings(16, 12), empty));
}

TEST(PhotoExporter, WritesTheFrameNearestTheAngleAtTheOutputSize)
{
    velmoratest::TempDir dir;
    const auto exporter = MakePhotoExporter(Settings(16, 12), EngineWithFourFrames());
    ASSERT_TRUE(exporter);
    struct Case
    {
        float angle;
        int level;
    };
    // 95 is nearest to 90 and 170 to 180; -90 wraps to 270, and 359 wraps round to frame 0.
    for (const Case& c : {Case{0, 40}, Case{95, 90}, Case{170, 140}, Case{-90, 190}, Case{359, 40}}) {
        const std::string path = dir.File("angle" + std::to_string(static_cast<int>(c.angle)) + ".jpg");
        ASSERT_TRUE(exporter->SaveAtAngle(c.angle, path)) << c.angle;
        const cv::Mat written = cv::imread(path, cv::IMREAD_COLOR);
        ASSERT_EQ(written.size(), cv::Size(16, 12)) << c.angle;
        // The centre pixel is compared with a tolerance because JPEG is lossy.
        EXPECT_NEAR(written.at<cv::Vec3b>(6, 8)[1], c.level, 2) << c.angle;
    }
    EXPECT_FALSE(exporter->SaveAtAngle(0, dir.File("no/such/folder/x.jpg")));
}

} // namespace
