/*
 * Tests the functions that render the mesh or a named composition to an image or file, called from
 * the GUI thread and from workers. The render system is started once for the suite and needs an X
 * server; without one the tests are skipped. Each test begins in mesh mode and ends with no mode
 * shown. Where the work ran is judged by whether a result arrives while the GUI thread serves
 * events or blocks, and the mesh mode's screenshot counter tells how many renders took place.
 */
#include "widgets/snapshots/RenderSnapshots.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

class RenderSnapshots : public ::testing::Test
{
protected:
    // The render record is built on the X server's OpenGL; its mesh mode
    // renders the screenshots.
    static void SetUpTestSuite()
    {
        // Comes before Init(): if the defaults fail to load, the ASSERT returns from this function
        // and the render system is not started.
        ASSERT_TRUE(LoadBuiltInDefaults());
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            RenderSystem::Instance().Init();
    }
    static void TearDownTestSuite() { RenderSystem::Instance().Release(); }
    void SetUp() override
    {
        if (!RenderSystem::Instance().GetRenderModes())
            GTEST_SKIP() << "the render record needs OpenGL through an X server (DISPLAY)";
        ShowMode(MeshKind);
    }
    void TearDown() override
    {
        // TearDown() also runs after a skipped SetUp(), so the render modes have to be checked for
        // again.
        if (RenderSystem::Instance().GetRenderModes())
            ShowMode(NoRenderMode);
    }

    // Uses the render modes without a check, as Rendered() does, so both may be called only once
    // they are known to exist.
    static void ShowMode(int index) { RenderSystem::Instance().GetRenderModes()->SwitchMode(index); }
    static int Rendered() { return RenderSystem::Instance().GetRenderModes()->GetMeshMode().ScreenshotCount(); }

    // Runs the call on a worker while the GUI thread serves its event loop.
    template <class T, class Call>
    static T OnWorker(Call call)
    {
        // The async policy forces a real second thread; a deferred call would run on this one
        // inside get().
        std::future<T> result = std::async(std::launch::async, call);
        // Polls the future without blocking, so queued renders are served between the checks.
        // Calling get() straight away would leave the worker waiting for the GUI thread and the
        // GUI thread for the worker.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 20000));
        return result.get();
    }
};

TEST_F(RenderSnapshots, OtherRenderModesAndEmptySizesGiveNullImagesWithoutQueuing)
{
    const int before = Rendered();
    for (int mode : {int(NoRenderMode), int(SensorViewKind), int(FusionKind)}) {
        ShowMode(mode);
        EXPECT_TRUE(RenderMeshPreview(true, Qt::white).isNull()) << mode;
        // A worker gets its answer although the GUI thread serves no events:
        // nothing was handed to it.
        std::future<QImage> fromWorker = std::async(std::launch::async, [] { return RenderMeshThumbnail(false, Qt::black); });
        // Blocks this thread without serving events, unlike OnWorker(), so a render handed over to
        // it would run into the timeout.
        ASSERT_EQ(fromWorker.wait_for(std::chrono::seconds(20)), std::future_status::ready) << mode;
        EXPECT_TRUE(fromWorker.get().isNull()) << mode;
    }
    ShowMode(MeshKind);
    // Back in mesh mode, so only the size can be the cause: a zero or negative side gives a null
    // image.
    EXPECT_TRUE(RenderMeshImage(0, 10, true, Qt::white).isNull());
    EXPECT_TRUE(RenderMeshImage(10, -3, false, Qt::white).isNull());
    // An unchanged counter shows that the null images came from refusing the work, not from
    // rendering and dropping the result.
    EXPECT_EQ(Rendered(), before);
}

TEST_F(RenderSnapshots, WorkerCallsRenderOnTheGuiThreadAndGuiCallsRenderAtOnce)
{
    const int before = Rendered();
    // The mesh mode renders nothing off the GUI thread: an image proves the
    // work went there.
    const QImage thumbnail = OnWorker<QImage>([] { return RenderMeshThumbnail(true, QColor(10, 20, 30)); });
    ASSERT_EQ(thumbnail.size(), QSize(512, 512));
    // This pixel shows the background colour, as the suite loads no mesh.
    EXPECT_EQ(thumbnail.pixelColor(100, 100), QColor(10, 20, 30));

    // No event loop runs here: a queued render would never come back.
    const QImage preview = RenderMeshPreview(false, QColor(200, 0, 0, 128));
    ASSERT_EQ(preview.size(), QSize(1280, 960));
    // The half-transparent background keeps its alpha in the image; it is not blended onto an
    // opaque colour.
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(200, 0, 0, 128));
    EXPECT_EQ(Rendered(), before + 2);
}

TEST_F(RenderSnapshots, ScreenshotsOfCompositions)
{
    velmoratest::TempDir folder;
    const QString unknown = QString::fromStdString(folder.File("unknown.png"));
    // An unknown name is reported by the return value, and no file is left behind.
    EXPECT_FALSE(TakeScreenshot(unknown, QStringLiteral("NoSuchComposition")));
    EXPECT_FALSE(QFile::exists(unknown));

    const QString sharing = QString::fromStdString(folder.File("sharing.png"));
    EXPECT_TRUE(OnWorker<bool>([&] { return TakeScreenshot(sharing, QStringLiteral("Sharing")); }));
    EXPECT_EQ(QImage(sharing).size(), QSize(2000, 900)) << "the designed background";

    std::unique_ptr<QImage> missing = GrabScreenshotImage(QStringLiteral("NoSuchComposition"));
    // For an unknown name the pointer is set but the image in it is null, so a caller has to test
    // isNull() and not just the pointer.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isNull());
    std::unique_ptr<QImage> grabbed =
        OnWorker<std::unique_ptr<QImage>>([] { return GrabScreenshotImage(QStringLiteral("Sharing")); });
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(grabbed->size(), QSize(2000, 900));
}

TEST_F(RenderSnapshots, SaveMeshImageRendersOnTheGuiThreadWhateverModeIsShown)
{
    // In this mode RenderMeshPreview() gives a null image; saving the mesh must work all the same.
    ShowMode(SensorViewKind);
    velmoratest::TempDir folder;
    const QString path = QString::fromStdString(folder.File("mesh.png"));
    // Red, green, blue and alpha from 0 to 1, so 1.0 in the second place reads back as green 255.
    const float background[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_TRUE(OnWorker<bool>([&] { return SaveMeshImage(path, 40, 30, background, true, false, true, true); }));
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(40, 30));
    EXPECT_EQ(saved.pixelColor(20, 15), QColor(0, 255, 0));

    // The folder in this path does not exist and is not created, so the save fails.
    const QString nowhere = QString::fromStdString(folder.File("missing/mesh.png"));
    EXPECT_FALSE(SaveMeshImage(nowhere, 40, 30, background, true, true, true, true));
    const QString empty = QString::fromStdString(folder.File("empty.png"));
    // A width of 0 is refused even though the path could be written, and no empty file appears.
    EXPECT_FALSE(SaveMeshImage(empty, 0, 30, background, true, true, true, true));
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QFile::exists(empty));
}

} // namespace
