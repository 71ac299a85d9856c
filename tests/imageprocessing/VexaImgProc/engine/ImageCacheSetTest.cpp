#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include "imageprocessing/vimage/CvImage.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>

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
    ASSERT_TRUE(caches.GetCache(PreviewImages));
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
    for (const Case& c : {Case{1024, 700, {1024, 700}}, Case{1025, 700, {1024, 699}}, Case{300, 2050, {150, 1024}}}) {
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

TEST(ImageCacheSet, ReopenTruncatesBothFilesToTheEmptyHeader)
{
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.File("cache"));
    ImageCacheSet caches;
    caches.SetCacheFolder(folder);
    ASSERT_TRUE(caches.ReopenCaches());
    ASSERT_TRUE(caches.AddFrame(cv::Mat(20, 30, CV_8UC3, cv::Scalar(1, 2, 3))));
    caches.CloseAll();
    EXPECT_GT(QFile(folder + "/u.cch").size(), 40);
    ASSERT_TRUE(caches.ReopenCaches());
    for (const char* name : {"/c.cch", "/u.cch"}) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll().toHex(), QByteArray("0000000000000000" "2800000000000000" "ffffffffffffffff"
                                                     "ffffffffffffffff" "ffffffffffffffff"))
            << name;
    }
    EXPECT_EQ(caches.GetFrameSize(), QSize());
    ASSERT_TRUE(caches.AddFrame(cv::Mat(20, 30, CV_8UC3, cv::Scalar(1, 2, 3))));
    EXPECT_EQ(caches.GetFrameSize(), QSize(30, 20));

    // A folder below a plain file cannot hold the cache files.
    QFile blocker(QString::fromStdString(dir.File("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ImageCacheSet blocked;
    blocked.SetCacheFolder(QString::fromStdString(dir.File("plain/cache")));
    EXPECT_FALSE(blocked.ReopenCaches());
}

TEST(ImageCacheSet, DisplayOrderMovesAllThreeCaches)
{
    ImageCacheSet caches;
    ASSERT_TRUE(caches.ReopenCaches());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(caches.AddFrame(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(i * 40))));
    const std::vector<int32_t> identity{0, 1, 2, 3};
    for (int k : {0, 4, -2}) {
        caches.SetStartFrame(k);
        EXPECT_EQ(caches.GetFramesOrder(), identity) << k;
    }
    caches.SetStartFrame(2);
    for (int type : {PreviewImages, CompressedImages, UncompressedImages})
        EXPECT_EQ(caches.GetFrameCache(type)->Order(), (std::vector<int32_t>{2, 3, 0, 1})) << type;
    cv::Mat shown;
    ASSERT_TRUE(caches.GetCache(UncompressedImages)->GetImage(0, shown));
    EXPECT_EQ(shown.at<cv::Vec3b>(0, 0), cv::Vec3b(80, 80, 80));

    ASSERT_TRUE(caches.AddFrame(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(200))));
    ASSERT_TRUE(caches.SetFramesOrder({0, 1, 2, 3, 4}));
    caches.ReverseFrames();
    for (int type : {PreviewImages, CompressedImages, UncompressedImages})
        EXPECT_EQ(caches.GetFrameCache(type)->Order(), (std::vector<int32_t>{0, 4, 3, 2, 1})) << type;

    // Unequal caches refuse every order.
    ImageCacheSet unequal;
    ASSERT_TRUE(unequal.ReopenCaches());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(unequal.AddFrame(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(i))));
    ASSERT_TRUE(unequal.AddFrameTo(PreviewImages, cv::Mat(8, 8, CV_8UC3)));
    ASSERT_TRUE(unequal.AddFrameTo(CompressedImages, cv::Mat(8, 8, CV_8UC3)));
    EXPECT_FALSE(unequal.SetFramesOrder({4, 3, 2, 1, 0}));
    EXPECT_EQ(unequal.GetFrameCache(PreviewImages)->Order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(unequal.GetFrameCache(UncompressedImages)->Order(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(ImageCacheSet, GradesTheFirstFrameBySide)
{
    ImgProcLib engine;
    ImageCacheSet& caches = engine.Caches();
    EXPECT_EQ(caches.GradeFirstFrame(UncompressedImages, 100, 100, 300, 300), 1) << "closed";
    ASSERT_TRUE(caches.ReopenCaches());
    EXPECT_EQ(caches.GradeFirstFrame(UncompressedImages, 100, 100, 300, 300), 1) << "empty";
    ASSERT_TRUE(caches.AddFrame(cv::Mat(200, 400, CV_8UC3, cv::Scalar::all(5))));
    EXPECT_EQ(caches.GradeFirstFrame(UncompressedImages, 100, 100, 300, 300), 3);
    EXPECT_EQ(caches.GradeFirstFrame(UncompressedImages, 100, 100, 400, 400), 2);
    EXPECT_EQ(caches.GradeFirstFrame(UncompressedImages, 400, 100, 500, 500), 1);
    engine.GetTransform().SetCropRect(QRectF(0, 0, 0.5, 0.5));
    EXPECT_EQ(caches.GradeFirstFrame(UncompressedImages, 100, 100, 300, 300), 2);
    EXPECT_EQ(caches.GradeFirstFrame(7, 100, 100, 300, 300), 1);
}

TEST(ImageCacheSet, PropertyStreamBytes)
{
    ImageCacheSet caches;
    caches.SetProperty("Frames", 0, 2, 9);
    caches.SetPropertyText("Name", "ab");
    caches.SetPropertyDouble("Scale", 0.5);
    EXPECT_EQ(caches.Property("Missing").kind, 6);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(caches.WriteProperties(&buffer));
    // Count, then per key: kind (LE), the key as QDataStream writes it, the value.
    EXPECT_EQ(buffer.data().toHex(),
              QByteArray("0400000000000000"
                         "00000000" "0000000c004600720061006d00650073" "0200000009000000"
                         "06000000" "0000000e004d0069007300730069006e0067" "ffffffff"
                         "07000000" "00000008004e0061006d0065" "0000000400610062"
                         "05000000" "0000000a005300630061006c0065" "000000000000e03f")
                  );

    ImageCacheSet read;
    buffer.seek(0);
    ASSERT_TRUE(read.ReadProperties(&buffer));
    ASSERT_EQ(read.Properties().size(), 4u);
    EXPECT_EQ(read.Property("Frames").first, 2);
    EXPECT_EQ(read.Property("Frames").second, 9);
    EXPECT_EQ(read.Property("Name").text, "ab");
    EXPECT_EQ(read.Property("Scale").real, 0.5);

    // Two entries announced, the second with kind -1.
    QByteArray damaged = QByteArray::fromHex("0200000000000000" "00000000" "00000002" "0041" "0100000002000000");
    damaged += QByteArray::fromHex("ffffffff" "00000002" "0042");
    QBuffer input(&damaged);
    input.open(QIODevice::ReadOnly);
    EXPECT_FALSE(read.ReadProperties(&input));
    ASSERT_EQ(read.Properties().size(), 1u);
    EXPECT_EQ(read.Properties().begin()->first, "A");
    EXPECT_EQ(read.Properties().begin()->second.second, 2);

    for (const QByteArray& broken : {QByteArray::fromHex("0100"), QByteArray::fromHex("ffffffffffffff7f00000000"),
                                     QByteArray::fromHex("0100000000000000" "00000000" "00000002" "0041" "0100")}) {
        QByteArray bytes = broken;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_FALSE(read.ReadProperties(&in)) << broken.toHex().constData();
    }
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
