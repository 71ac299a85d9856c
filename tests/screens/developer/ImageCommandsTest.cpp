// The image family through the console's prompt: grey-level difference,
// the two-stream JPEG file and back, the ChArUco board as OpenCV's own
// detector sees it, and the white-balance gains.
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "screens/developer/ImageCommands.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/support/TempDir.h"

#include <QImage>

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/imgcodecs.hpp>

using namespace developertest;

namespace {

// Makes small pictures or cached frames with known content, runs the image words on them and reads
// the results back through QImage or OpenCV. SavedImage and Pattern return an empty path when
// saving fails. The cache tests share the library's one cache set: each points it at its own
// temporary folder, reopens it, adds frames and closes it before that folder goes out of scope.
// Typed words get their further answers from the queued paths, while tests calling RunCommand
// directly queue the word itself as the first text.
QString SavedImage(velmoratest::TempDir& dir, const char* name, int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QString::fromStdString(dir.File(name));
    return image.save(path) ? path : QString();
}

// A picture with detail, so the two JPEG qualities give different bytes.
QString Pattern(velmoratest::TempDir& dir)
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) * 4 & 255));
    const QString path = QString::fromStdString(dir.File("pattern.png"));
    return image.save(path) ? path : QString();
}

} // namespace

TEST_F(ConsoleTest, FcompareLogsTheMeanGreyDifference)
{
    velmoratest::TempDir dir;
    const QString black = SavedImage(dir, "black.png", 16, 8, Qt::black);
    const QString white = SavedImage(dir, "white.png", 16, 8, Qt::white);
    const QString small = SavedImage(dir, "small.png", 8, 8, Qt::white);
    struct Case
    {
        QString first, second, line;
    };
    // Grey levels are scaled to 0..1, so black against white gives a mean difference of 1, logged
    // with six decimals. 16x8 against 8x8 has no pixel-by-pixel match and gives the message
    // instead of a number.
    for (const Case& c : {Case{black, black, QStringLiteral("0.000000")}, Case{black, white, QStringLiteral("1.000000")},
                          Case{white, small, QStringLiteral("fcompare: the images differ in size")}}) {
        ConsoleLines::Instance().Clear();
        prompts->paths = {c.first, c.second};
        Type(QStringLiteral("fcompare"));
        // Comparing the whole list also shows that nothing else was logged.
        EXPECT_EQ(Lines(), QStringList{c.line}) << c.second.toStdString();
    }
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Any Files"));
    EXPECT_EQ(prompts->asked.back().label, QStringLiteral("Any File (*.*)"));
}

TEST_F(ConsoleTest, JpegTestThenJpegTest2GiveTwoBitmapsOfOneSize)
{
    velmoratest::TempDir dir;
    const QString both = QString::fromStdString(dir.File("both.jpg"));
    // The first path is the picture to read, the second the file to write. That file then becomes
    // the only input of "jpegtest2".
    prompts->paths = {Pattern(dir), both};
    Type(QStringLiteral("jpegtest"));
    prompts->paths = {both};
    Type(QStringLiteral("jpegtest2"));
    const QImage first(Dev(QStringLiteral("Test/out1.bmp")));
    const QImage second(Dev(QStringLiteral("Test/out2.bmp")));
    // An image that failed to load is null, and two null images would have equal sizes, so both
    // are checked before the comparisons.
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.size(), QSize(96, 64));
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(first, second) << "quality 10 must differ from quality 100";
}

TEST_F(ConsoleTest, JpegTest2OnAMissingFileSavesNothing)
{
    // The file is never created, so there is no stream to decode and the first bitmap must not
    // appear.
    prompts->paths = {Dev(QStringLiteral("none.jpg"))};
    Type(QStringLiteral("jpegtest2"));
    EXPECT_FALSE(QFileInfo::exists(Dev(QStringLiteral("Test/out1.bmp"))));
}

TEST_F(ConsoleTest, PrintCharucoBoardIsFoundByOpenCv)
{
    Type(QStringLiteral("printCharucoBoard"));
    const cv::Mat board = cv::imread(Dev(QStringLiteral("deskCharUcoA3.png")).toStdString(), cv::IMREAD_GRAYSCALE);
    // imread returns an empty matrix instead of throwing when a file is missing or unreadable.
    ASSERT_FALSE(board.empty());
    // For the 7 by 5 board below this makes square fields: 2100 / 7 = 300 and 1500 / 5 = 300
    // pixels.
    EXPECT_EQ(board.cols, 2100);
    EXPECT_EQ(board.rows, 1500);
    const cv::Ptr<cv::aruco::Dictionary> dictionary = cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50);
    std::vector<std::vector<cv::Point2f>> markers;
    std::vector<int> ids;
    cv::aruco::detectMarkers(board, dictionary, markers, ids);
    // Markers sit in the white fields only. Of the 35 fields 18 are black, which leaves 17.
    EXPECT_EQ(ids.size(), 17u);
    // Seven fields across and five down, with marker sides half as long as the field sides. The
    // layout has to match the printed board, or corners are looked for in the wrong places.
    const cv::Ptr<cv::aruco::CharucoBoard> layout = cv::aruco::CharucoBoard::create(7, 5, 0.056f, 0.028f, dictionary);
    std::vector<cv::Point2f> corners;
    std::vector<int> cornerIds;
    cv::aruco::interpolateCornersCharuco(markers, ids, board, layout, corners, cornerIds);
    // Counts the inner corners, where four fields meet: (7 - 1) * (5 - 1) = 24, so every one of
    // them was found.
    EXPECT_EQ(cornerIds.size(), 24u);
}

TEST(WhiteBalanceGains, NeutralTemperatureAndTintKeepEveryChannel)
{
    // A gain of 255 leaves a channel unchanged, so zero temperature and zero tint must give it for
    // all three.
    const WhiteBalanceGains neutral = ComputeWhiteBalanceGains(0.0f, 0.0f);
    EXPECT_NEAR(neutral.red, 255.0f, 1e-3f);
    EXPECT_NEAR(neutral.green, 255.0f, 1e-3f);
    EXPECT_NEAR(neutral.blue, 255.0f, 1e-3f);
    // At the ends of the sliders some gain reaches 0; it is held at 1.
    for (float t : {-201.0f, 201.0f})
        for (float n : {-201.0f, 201.0f}) {
            const WhiteBalanceGains g = ComputeWhiteBalanceGains(t, n);
            for (float gain : {g.red, g.green, g.blue}) {
                EXPECT_GE(gain, 1.0f) << t << " " << n;
                EXPECT_LE(gain, 255.0f) << t << " " << n;
            }
        }
}

TEST_F(ConsoleTest, WbEndsAtQBeforeAnyWindow)
{
    // The word comes first, then 10 for red and "q" for green. Three prompts in total mean that
    // blue was never asked for.
    prompts->texts = {QStringLiteral("wb"), QStringLiteral("10"), QStringLiteral("q")};
    console->RunCommand();
    EXPECT_EQ(prompts->asked.size(), 3u);
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Red"));
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Green"));
    EXPECT_EQ(prompts->asked[2].label, QStringLiteral("label"));
}

TEST_F(ConsoleTest, SaveUncompressedImagesNumbersEveryCachedFrame)
{
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    velmoratest::TempDir dir;
    // The folder must be set before reopening, so that the caches open there and not where they
    // were before.
    caches.SetCacheFolder(QString::fromStdString(dir.File("cache")));
    ASSERT_TRUE(caches.ReopenCaches());
    // An empty cache writes nothing.
    const QString out = QString::fromStdString(dir.File("out"));
    // The export folder is made here, so the empty listing after the first run speaks of an
    // existing folder.
    ASSERT_TRUE(QDir().mkpath(out));
    prompts->paths = {out};
    prompts->texts = {QStringLiteral("saveuncompressedimages"), QStringLiteral("png")};
    console->RunCommand();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(prompts->asked[1].title, QStringLiteral("Choose export directory"));
    EXPECT_EQ(prompts->asked[2].title, QStringLiteral("Extension"));

    // Numbers 0 to 1000 cross from three digits to four. The first channel carries i % 256, so a
    // file's content can be traced back to its frame.
    for (int i = 0; i < 1001; ++i)
        ASSERT_TRUE(caches.AddFrame(cv::Mat(2, 3, CV_8UC3, cv::Scalar(i % 256, 7, 9))));
    // The first run used up its answers, so path and texts are queued again.
    prompts->paths = {out};
    prompts->texts = {QStringLiteral("saveuncompressedimages"), QStringLiteral("png")};
    console->RunCommand();
    const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 1001);
    EXPECT_EQ(files.front(), QStringLiteral("000.png"));
    EXPECT_TRUE(files.contains(QStringLiteral("999.png")));
    // Looked up by name because the listing is sorted as text: "1000.png" comes right after
    // "100.png", not at the end.
    EXPECT_TRUE(files.contains(QStringLiteral("1000.png")));
    const cv::Mat last = cv::imread((out + QStringLiteral("/1000.png")).toStdString(), cv::IMREAD_COLOR);
    ASSERT_EQ(last.cols, 3);
    // 1000 % 256 = 232. PNG is lossless, so the pixel can be compared exactly, in OpenCV's blue,
    // green, red order.
    EXPECT_EQ(last.at<cv::Vec3b>(0, 0), cv::Vec3b(1000 % 256, 7, 9));
    // Closed while the temporary folder still exists, since it goes away at the end of the scope.
    caches.CloseAll();
}

// The built-in pack bounds (1024, 1200, 2048, 2268 on the longer side).
TEST_F(ConsoleTest, SapQualityGradesTheFirstCachedFrame)
{
    ASSERT_TRUE(LoadBuiltInDefaults());
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    struct Case
    {
        int longSide; // 0: an empty cache
        const char* line;
    };
    // The sides lie exactly on pack bounds, where an off-by-one comparison would show: 1024 still
    // gets 1, while 1200 already gets 2. An empty cache has no frame to grade and falls back to 1.
    const Case cases[] = {{0, "Quality 1"}, {1024, "Quality 1"}, {1200, "Quality 2"}, {2268, "Quality 3"}};
    for (const Case& c : cases) {
        // A new folder for each round, so the frame added below is the first in its cache and not
        // one behind the last round's.
        velmoratest::TempDir dir;
        caches.SetCacheFolder(QString::fromStdString(dir.File("cache")));
        ASSERT_TRUE(caches.ReopenCaches());
        if (c.longSide > 0) {
            // cv::Mat takes rows first, so the width is the longer side: 1200 gives 800 rows by
            // 1200 columns, and 1024 gives 682 rows after integer division.
            ASSERT_TRUE(caches.AddFrame(cv::Mat(c.longSide * 2 / 3, c.longSide, CV_8UC3, cv::Scalar::all(90))));
        }
        ConsoleLines::Instance().Clear();
        Type(QStringLiteral("sapquality"));
        EXPECT_EQ(Lines(), QStringList{QLatin1String(c.line)}) << c.longSide;
        caches.CloseAll();
    }
}
