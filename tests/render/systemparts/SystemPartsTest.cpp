/*
 * Checks MeshMode and ScreenshotComposer together, with no picture files needed. The composer
 * reads a composition from a settings store, has MeshMode render a shot for each part and puts the
 * shots on a canvas, which is white when the background is missing. The MeshMode tests make sure
 * that a shot leaves the scene settings alone and that refused shots are not counted. The composer
 * tests then use that count to tell whether a broken composition was refused before anything was
 * rendered.
 */
#include "render/modes/MeshMode.h"
#include "render/systemparts/ScreenshotComposer.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MeshMode, ScreenshotsChangeTheSceneForOneRenderOnly)
{
    MeshMode mode;
    mode.SetSolid(true);
    mode.SetLighted(true);
    mode.SetModelRotation(0.5f);
    const QImage shot = mode.Screenshot(64, 32, false, true, true, false, true, 0.0f, 0.5f, 1.0f, 1.0f);
    ASSERT_EQ(shot.size(), QSize(64, 32));
    // No mesh was loaded, so the pixel shows the background colour passed as the last four
    // arguments. The green value 0.5 * 255 = 127.5 comes out as 128, rounded and not cut.
    EXPECT_EQ(shot.pixel(10, 10), qRgb(0, 128, 255));
    EXPECT_TRUE(mode.Settings().solid);
    EXPECT_TRUE(mode.Settings().lighted);
    // This and helperVisible were never set on the mode, so they must read false again whatever
    // the shot used.
    EXPECT_FALSE(mode.Settings().textured);
    EXPECT_FALSE(mode.Settings().helperVisible);
    EXPECT_FLOAT_EQ(mode.Settings().modelRotation, 0.5f);

    const QImage plain = mode.PlainScreenshot(8, 8, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_TRUE(mode.Settings().solid);
    // Both kinds of shot add to the same counter.
    EXPECT_EQ(mode.ScreenshotCount(), 2);
}

TEST(MeshMode, RefusesEmptySizesAndOtherThreads)
{
    MeshMode mode;
    EXPECT_TRUE(mode.PlainScreenshot(0, 10, 0, 0, 0, 1).isNull());
    EXPECT_TRUE(mode.Screenshot(10, -1, true, true, true, true, false, 0, 0, 0, 1).isNull());
    // Starts as a real image, so a null one after the join can only have come from the worker's
    // call.
    QImage fromWorker(1, 1, QImage::Format_ARGB32);
    std::thread worker([&] { fromWorker = mode.PlainScreenshot(10, 10, 0, 0, 0, 1); });
    // Joined before the result is read; without it the check would race with the worker's
    // assignment.
    worker.join();
    EXPECT_TRUE(fromWorker.isNull()) << "the render context belongs to the GUI thread";
    EXPECT_EQ(mode.ScreenshotCount(), 0);
}

// Loads the built-in defaults once for the whole suite, for the tests that read
// SettingsStore::Instance(). AddComposition works on the store it is given, so a test can break a
// composition in a store of its own without disturbing the others.
class Compositions : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    // A composition "Test" of `count` parts over a missing background.
    SettingsNode& AddComposition(SettingsStore& store, int count)
    {
        SettingsNode& section = store.CreateNode(QStringLiteral("VexaScreenshot"), QString());
        SettingsNode& node = section.GetOrCreateChild(QStringLiteral("Test"));
        node.SetString(QStringLiteral("/no/such/background.png"));
        node.GetOrCreateChild(QStringLiteral("PartCount")).SetInt(count);
        SettingsNode& parts = node.GetOrCreateChild(QStringLiteral("Parts"));
        for (int i = 0; i < count; ++i) {
            SettingsNode& part = parts.GetOrCreateChild(QStringLiteral("ScreenShotPart%1").arg(i));
            part.GetOrCreateChild(QStringLiteral("ResX")).SetInt(64);
            part.GetOrCreateChild(QStringLiteral("ResY")).SetInt(64);
            // Regions stand side by side, 10 pixels apart: part 0 covers columns 10 to 99 and part
            // 1 columns 110 to 199. With rows 20 to 49, two parts need a canvas of 200 x 50.
            part.GetOrCreateChild(QStringLiteral("RegionX")).SetInt(10 + 100 * i);
            part.GetOrCreateChild(QStringLiteral("RegionY")).SetInt(20);
            part.GetOrCreateChild(QStringLiteral("RegionWidth")).SetInt(90);
            part.GetOrCreateChild(QStringLiteral("RegionHeight")).SetInt(30);
        }
        // The node is handed back by reference, so a test can go on changing the stored
        // composition; it is usable only as long as the store lives.
        return node;
    }
};

TEST_F(Compositions, BuiltInCompositionIsComposedOnACanvasHoldingEveryRegion)
{
    MeshMode mode;
    ScreenshotComposer composer(SettingsStore::Instance(), &mode);
    QImage image;
    ASSERT_TRUE(composer.Compose(QStringLiteral("Sharing"), image));
    // The background picture is not installed beside the test: white canvas
    // up to the right-most region (1090 + 840) and the lowest (50 + 800).
    EXPECT_EQ(image.size(), QSize(1930, 850));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(mode.ScreenshotCount(), 2) << "one screenshot a part";
}

TEST_F(Compositions, UnknownOrBrokenCompositionsLeaveTheImageAndWriteNoFile)
{
    SettingsStore store;
    MeshMode mode;
    ScreenshotComposer composer(&store, &mode);
    // Added after the composer was made and with no load call, so Compose has to read the store
    // when it is called. The changes to the count further down rely on the same.
    SettingsNode& node = AddComposition(store, 2);
    velmoratest::TempDir folder;

    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // A name is matched as a whole: "Test/Parts" would reach an existing node if it were followed
    // as a path.
    for (const char* name : {"Nothing", "", "Test/Parts", "../Test"}) {
        EXPECT_FALSE(composer.Compose(QString::fromLatin1(name), image)) << name;
        const QString path = QString::fromStdString(folder.File("unknown.png"));
        EXPECT_FALSE(composer.Save(QString::fromLatin1(name), path)) << name;
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
    EXPECT_EQ(image.size(), QSize(3, 3));

    // A good run first, which also gives the image a new size for the refusals below to leave
    // alone.
    ASSERT_TRUE(composer.Compose(QStringLiteral("Test"), image));
    EXPECT_EQ(image.size(), QSize(200, 50));

    // More parts announced than stored, a part of zero resolution, a huge
    // count: refused, nothing rendered.
    const int rendered = mode.ScreenshotCount();
    node.Child(QStringLiteral("PartCount")).SetInt(3);
    EXPECT_FALSE(composer.Compose(QStringLiteral("Test"), image));
    node.Child(QStringLiteral("PartCount")).SetInt(1 << 30);
    EXPECT_FALSE(composer.Compose(QStringLiteral("Test"), image));
    // The count is right again, so the zero ResX of part 1 is the only fault left. Part 0 is still
    // good, yet the render count must not move: all parts are checked before the first shot.
    node.Child(QStringLiteral("PartCount")).SetInt(2);
    node.Child(QStringLiteral("Parts")).Child(QStringLiteral("ScreenShotPart1")).Child(QStringLiteral("ResX")).SetInt(0);
    EXPECT_FALSE(composer.Compose(QStringLiteral("Test"), image));
    EXPECT_EQ(mode.ScreenshotCount(), rendered);
    EXPECT_EQ(image.size(), QSize(200, 50));
}

TEST_F(Compositions, SaveWritesAFileOtherToolsRead)
{
    MeshMode mode;
    ScreenshotComposer composer(SettingsStore::Instance(), &mode);
    velmoratest::TempDir folder;
    const QString path = QString::fromStdString(folder.File("shot.jpg"));
    ASSERT_TRUE(composer.Save(QStringLiteral("MultiFullBodyScan"), path));
    const QImage read(path);
    ASSERT_FALSE(read.isNull());
    // JPEG does not keep exact pixel values, so the size is what gets compared.
    EXPECT_EQ(read.size(), QSize(745, 1020));

    const QString missingFolder = QString::fromStdString(folder.File("no/such/folder/shot.png"));
    // Save does not create missing folders; it returns false and leaves nothing at the path.
    EXPECT_FALSE(composer.Save(QStringLiteral("MultiFullBodyScan"), missingFolder));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

} // namespace
