// The frame exporter over engines of generated photos: which frame an angle
// or index writes, what a failed save leaves behind.
#include "video/processing/export/ProcessedFrameExporter.h"

#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

namespace {

// Photo i is a flat grey of 7 * i, which survives JPEG within a few levels.
std::shared_ptr<revidovuz::ParamsAggregator> EngineWithFrames(int count)
{
    auto engine = std::make_shared<VexaImgProc::ImgProcLib>();
    EXPECT_TRUE(engine->Reset());
    // Mat takes rows before columns, so this is 32 wide and 24 high. 7 * 35 = 245 still fits a
    // byte; from frame 37 on, 7 * 37 = 259 would be clipped and the frames could not be told
    // apart.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(7 * i))));
    return std::make_shared<revidovuz::ParamsAggregator>(engine);
}

ExportPhotoSettings Size(int width, int height)
{
    ExportPhotoSettings settings;
    settings.width = width;
    settings.height = height;
    return settings;
}

// The frame a written photo shows, -1 when there is none.
int FrameShown(const std::string& path)
{
    const cv::Mat photo = cv::imread(path);
    if (photo.empty())
        return -1;
    // Rounds to the nearest multiple of 7, so an error of 3 levels does no harm: frame 10 is 70,
    // and both 67 / 7 + 0.5 = 10.07 and 73 / 7 + 0.5 = 10.93 give 10.
    return static_cast<int>(cv::mean(photo)[1] / 7.0 + 0.5);
}

TEST(ProcessedFrameExporter, AnglesAndIndexesPickTheirFrame)
{
    velmoratest::TempDir dir;
    const auto exporter = CreateProcessedFrameExporter(Size(32, 24), EngineWithFrames(36));
    ASSERT_TRUE(exporter);
    ASSERT_EQ(exporter->Count(), 36u);
    struct Case
    {
        float angle;
        int frame;
    };
    // The nearest of the ten-degree steps is taken, halves going up, and the result wraps around:
    // 95 is 9.5 and gives 10, 355 is 35.5 and gives 36, which is frame 0, and -10 is -1, which is
    // frame 35.
    for (const Case& c : {Case{95, 10}, Case{355, 0}, Case{-10, 35}, Case{0, 0}, Case{60, 6}}) {
        const std::string path = dir.File("a" + std::to_string(int(c.angle)) + ".jpg");
        ASSERT_TRUE(exporter->SaveFrameAtAngle(c.angle, path)) << c.angle;
        EXPECT_EQ(FrameShown(path), c.frame) << c.angle;
        EXPECT_EQ(cv::imread(path).size(), cv::Size(32, 24));
    }
    ASSERT_TRUE(exporter->SaveFrame(35, dir.File("last.jpg")));
    EXPECT_EQ(FrameShown(dir.File("last.jpg")), 35);
}

TEST(ProcessedFrameExporter, FailedSavesKeepTheOldPhotoAndLeaveNoFile)
{
    velmoratest::TempDir dir;
    const auto exporter = CreateProcessedFrameExporter(Size(32, 24), EngineWithFrames(36));
    ASSERT_TRUE(exporter);
    const std::string kept = dir.File("kept.jpg");
    ASSERT_TRUE(exporter->SaveFrame(4, kept));
    // The byte size is kept besides the picture, since a file written again could show the same
    // grey.
    const qint64 keptSize = QFileInfo(QString::fromStdString(kept)).size();

    // Valid indices end at 35. The refused save must leave the photo already at this path as it
    // was.
    EXPECT_FALSE(exporter->SaveFrame(36, kept)) << "an index equal to Count()";
    EXPECT_EQ(FrameShown(kept), 4);
    EXPECT_EQ(QFileInfo(QString::fromStdString(kept)).size(), keptSize);

    EXPECT_FALSE(exporter->SaveFrame(36, dir.File("new.jpg")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("new.jpg"))));
    // The missing folders are not created on the way.
    EXPECT_FALSE(exporter->SaveFrameAtAngle(0, dir.File("no/such/folder/x.jpg")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("no/such/folder/x.jpg"))));
    // Only the kept photo remains: no temporary file is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files), QStringList{"kept.jpg"});
}

TEST(ProcessedFrameExporter, NoPipelineNoExporter)
{
    // No aggregator, an aggregator without an engine and an engine without frames all give a null
    // exporter, so callers must test the pointer before use.
    EXPECT_FALSE(CreateProcessedFrameExporter(Size(32, 24), nullptr));
    EXPECT_FALSE(CreateProcessedFrameExporter(Size(32, 24), std::make_shared<revidovuz::ParamsAggregator>(nullptr)));
    EXPECT_FALSE(CreateProcessedFrameExporter(Size(32, 24), EngineWithFrames(0))) << "an empty cache";
}

} // namespace
