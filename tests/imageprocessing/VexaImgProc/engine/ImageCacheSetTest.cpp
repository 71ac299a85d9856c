#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include "imageprocessing/vimage/CvImage.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace VexaImgProc;

std::shared_ptr<vimage::IImage> Solid(int width, int height, vimage::PixelFormat format, int value)
{
    auto image = vimage::opencv::CreateImage(width, height, format);
    vimage::opencv::ToMat(image.get()).setTo(cv::Scalar::all(value));
    return image;
}

TEST(ImageCacheSet, ClosedUntilReopenedThenEveryFrameGoesToAllThree)
{
    ImageCacheSet caches;
    EXPECT_FALSE(caches.GetCache(PreviewImages));
    EXPECT_FALSE(caches.AddImage(Solid(4, 4, vimage::PixelFormat::BGR, 9)));

    ASSERT_TRUE(caches.ReopenCaches());
    EXPECT_TRUE(caches.AddImage(Solid(6, 4, vimage::PixelFormat::BGRA, 50)));
    EXPECT_TRUE(caches.AddImage(Solid(6, 4, vimage::PixelFormat::Gray, 80)));
    EXPECT_FALSE(caches.AddImage(nullptr));
    for (int type : {PreviewImages, CompressedImages, UncompressedImages}) {
        const auto cache = caches.GetCache(type);
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->Count(), 2) << type;
    }
    cv::Mat frame;
    ASSERT_TRUE(caches.GetCache(UncompressedImages)->GetImage(1, frame));
    EXPECT_EQ(frame.type(), CV_8UC3);
    EXPECT_EQ(frame.at<cv::Vec3b>(2, 3), cv::Vec3b(80, 80, 80));
    EXPECT_FALSE(caches.GetCache(3));

    caches.CloseAll();
    EXPECT_FALSE(caches.GetCache(UncompressedImages)->GetImage(0, frame));
    ASSERT_TRUE(caches.ReopenCaches());
    EXPECT_EQ(caches.GetCache(UncompressedImages)->Count(), 0);
}

TEST(ImageCacheSet, PreviewKeepsTheLongerSideWithinTheLimit)
{
    struct Case
    {
        int width;
        int height;
        cv::Size preview;
    };
    for (const Case& c : {Case{1024, 700, {1024, 700}}, Case{1025, 700, {1024, 699}}, Case{300, 2050, {149, 1024}}}) {
        ImageCacheSet caches;
        caches.ReopenCaches();
        ASSERT_TRUE(caches.AddImage(Solid(c.width, c.height, vimage::PixelFormat::BGR, 1)));
        cv::Mat preview;
        cv::Mat full;
        ASSERT_TRUE(caches.GetCache(PreviewImages)->GetImage(0, preview));
        ASSERT_TRUE(caches.GetCache(UncompressedImages)->GetImage(0, full));
        EXPECT_EQ(preview.size(), c.preview) << c.width << "x" << c.height;
        EXPECT_EQ(full.size(), cv::Size(c.width, c.height));
    }
}

TEST(ImageCacheSet, CacheFolderIsCreatedWithItsParents)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.File("a/b/cache"));
    ImageCacheSet caches;
    caches.SetCacheFolder(folder);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(caches.CacheFolder(), folder);
}

TEST(ImgProcLib, ResetEmptiesTheCachesAndIsCounted)
{
    const auto engine = GetImgProcLib();
    ASSERT_EQ(engine, GetImgProcLib());
    engine->Caches().ReopenCaches();
    ASSERT_TRUE(engine->Caches().AddImage(Solid(4, 4, vimage::PixelFormat::BGR, 3)));
    const int before = engine->ResetCount();
    engine->Reset();
    EXPECT_EQ(engine->ResetCount(), before + 1);
    EXPECT_EQ(engine->Caches().GetCache(PreviewImages)->Count(), 0);
}

} // namespace
