/*
 * Drives the engine object and its signal relay through their public calls and checks the state
 * they report. One group of tests edits colour, transform or mask and asks HasChanges with bit
 * masks, so that an edit shows up under its own bits. Another looks at engines whose viewer parts
 * were never initialised and at a Reset that fails. The signaler test needs a running event loop,
 * because worker notifications wait there for delivery.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"

#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace VexaImgProc;

namespace {

TEST(ImgProcLib, MaskChangesCountOnlyWhenTheMasksAreAskedFor)
{
    ImgProcLib engine;
    engine.GetMaskPainter().InitMask(40, 30);
    // The empty mask is saved as the baseline first, so the stroke that follows is what counts as
    // the change.
    engine.GetMaskPainter().SaveState();
    engine.GetMaskPainter().BeginStroke(Qt::red, 3.0f);
    engine.GetMaskPainter().AddPoint(5, 5);
    EXPECT_FALSE(engine.HasChanges(ProcessingTransformItems));
    EXPECT_TRUE(engine.HasChanges(ProcessingPaintBrush));
    EXPECT_TRUE(engine.HasChanges(ProcessingAll));
}

TEST(ImgProcLib, ColourAndTransformChangesAnswerForTheirOwnBits)
{
    ImgProcLib engine;
    // Adding to the current contrast gives a value that differs from the starting one, whatever
    // that default is.
    engine.GetColorSettings().SetContrast(engine.GetColorSettings().GetContrast() + 0.3f);
    engine.GetTransform().SetRotation(90);
    EXPECT_TRUE(engine.HasChanges(ProcessingContrast));
    EXPECT_FALSE(engine.HasChanges(ProcessingBrightness));
    EXPECT_TRUE(engine.HasChanges(ProcessingRotation));
    EXPECT_FALSE(engine.HasChanges(ProcessingCropRect | ProcessingPaintBrush));
}

TEST(ImgProcLib, ResetFailsOnAnUnusableCacheFolderAfterEveryOtherStep)
{
    velmoratest::TempDir dir;
    // The path is occupied by an ordinary file, so no folder of that name can be created there and
    // Reset has to report failure.
    const QString blocked = QString::fromStdString(dir.File("cache"));
    {
        QFile file(blocked); // a file where the folder should be
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ImgProcLib engine;
    engine.Caches().SetCacheFolder(blocked);
    engine.SetFullfilled(true);
    engine.GetColorSettings().SetBrightness(0.7f);
    engine.GetTransform().SetRotation(180);
    engine.GetMaskPainter().BeginStroke(Qt::red, 3.0f);
    engine.GetMaskPainter().AddPoint(2, 2);
    EXPECT_FALSE(engine.Reset());
    EXPECT_FALSE(engine.IsFullfilled());
    EXPECT_FALSE(engine.GetMaskPainter().HasStrokes());
    EXPECT_EQ(engine.GetTransform().Current().rotation, 0);
    EXPECT_FALSE(engine.HasChanges(ProcessingAll)) << "every part reset and saved";
}

TEST(ImgProcLib, AnEngineNeverInitialisedHasNoViewerPartsButWorkingDataParts)
{
    ImgProcLib engine;
    EXPECT_FALSE(engine.IsComplete());
    EXPECT_FALSE(engine.GetPreviewRenderer());
    EXPECT_FALSE(engine.GetCacheSet());
    // The returned reference is ignored: the call matters because it creates the cache set, which
    // does not make the engine complete.
    engine.Caches();
    EXPECT_TRUE(engine.GetCacheSet()) << "made on first use by a headless caller";
    EXPECT_FALSE(engine.IsComplete());
}

TEST(ProcessingTypes, NamesAreTheProfileKeys)
{
    const struct
    {
        unsigned type;
        const char* name;
    } rows[] = {
        {0x0, "noprocessing"}, {0x1, "brightness"}, {0x20, "whitepoint"}, {0x40, "blackpoint"},
        {0x60, "whiteblackpointgroup"}, {0x19F, "colorgroup"}, {0x800, "background"}, {0x1000, "croprect"},
        {0x6000, "flipgroup"}, {0x10000, "fittosquare"}, {0x20000, "paintbrush"}, {0x40000, ""},
        {0x7FFFF, "all"}, {0x3, ""},
    };
    // The type is printed in hexadecimal on failure, matching how the table is written; 0x60, for
    // example, is 0x20 and 0x40 combined.
    for (const auto& row : rows)
        EXPECT_EQ(ProcessingTypesName(row.type), QLatin1String(row.name)) << std::hex << row.type;
}

TEST(Signaler, NotificationsFromAWorkerRunTheCallbacksOnItsThread)
{
    ImgProcLib engine;
    Signaler signaler(&engine);
    emit signaler.OnSignalProgress(1, 0.5f); // the do-nothing callbacks
    emit signaler.SignalZoomAction(true);
    QThread* progressThread = nullptr;
    float fraction = 0.0f;
    std::vector<bool> zooms;
    signaler.SetProgressCallback([&](int kind, float value) {
        progressThread = QThread::currentThread();
        fraction = value + float(kind);
    });
    signaler.SetZoomCallback([&](bool zoomedIn) { zooms.push_back(zoomedIn); });
    std::thread worker([&] {
        emit signaler.OnSignalProgress(2, 0.25f);
        emit signaler.SignalZoomAction(true);
    });
    // Joining first makes it certain that both emissions have happened, and that reading fraction
    // cannot race with the worker.
    worker.join();
    EXPECT_EQ(fraction, 0.0f) << "queued, not yet delivered";
    QCoreApplication::processEvents();
    EXPECT_EQ(progressThread, QThread::currentThread());
    // The callback adds kind to value, so 2 + 0.25 proves that both arguments arrived.
    EXPECT_EQ(fraction, 2.25f);
    signaler.ClearZoomCallback();
    emit signaler.SignalZoomAction(false);
    // One entry is left: the first zoom came before the callback was set and the last after it was
    // cleared.
    EXPECT_EQ(zooms, std::vector<bool>{true});
}

} // namespace
