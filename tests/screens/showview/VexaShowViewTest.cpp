// The player's photo export from its file-bar request: the dialog's answers
// (cancel, not accepted, no size), the single photo through the save dialog
// and the multiple angles on the export thread with the progress plate.
#include "screens/showview/VexaShowView.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/TempDir.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

// Before anything asks for a standard path: the dialogs store their sizes.
velmoratest::SandboxHome g_home;

// Runs during static initialisation, before main, so the attribute is set before any dialog
// exists. The save dialog must be Qt's own widget: the scripts below look up its fileNameEdit
// child, which a native dialog does not offer.
const bool kNoNativeDialogs = [] {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

// Runs the event loop while waiting, because queued signals from the export thread reach the GUI
// thread only that way. A plain sleep would hold them back until the time ran out.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met in the last event pass still counts.
    return done();
}

// The cast is unchecked. Pass only widgets that a script for the class name ExportPhotoView has
// handed over.
ExportPhotoView* View(QWidget* dialog)
{
    return static_cast<ExportPhotoView*>(dialog);
}

// Has the shape of a script step, so it can be listed in a DialogScript directly. Being a click,
// it does nothing while OK is disabled.
void ClickOk(QWidget* dialog)
{
    View(dialog)->OkButton()->click();
}

void ClickCancel(QWidget* dialog)
{
    View(dialog)->CancelButton()->click();
}

// Gives each test six frames, a progress plate on a parent window and an empty target folder.
// Tests that need other answers in the dialog call StoreSettings before ExportPhotos.
class PhotoExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kNoNativeDialogs);
        // The engine is shared by the whole process, so it is reset before the frames are added.
        const auto engine = VexaImgProc::GetImgProcLib();
        engine->Reset();
        // Six flat frames with greys 30, 60, up to 180. Their number sets the angles of the
        // multiple export: 360 / 6 = 60 degrees apart.
        for (int k = 0; k < 6; ++k)
            engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(30 + 30 * k)));
        ReadExportSettingsFile(FixedDataPaths::ExportSettingsFile()); // makes its folder
        m_window.resize(400, 300);
        CreateProgressPlate(GetProgressPlate(), &m_window);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the plate goes while its
        // parent window still exists.
        DestroyProgressPlate(GetProgressPlate());
        // Otherwise a stored choice of multiple angles would be found by the next test, which may
        // expect the single photo.
        QFile::remove(FixedDataPaths::ExportSettingsFile());
    }

    void StoreSettings(bool multipleAngles, const QString& folder, int dimensionsIndex)
    {
        ExportPhotoSettings stored;
        stored.multipleAngles = multipleAngles;
        stored.defaultPath = folder;
        stored.dimensionsIndex = dimensionsIndex;
        ASSERT_TRUE(WriteExportSettingsFile(FixedDataPaths::ExportSettingsFile(), stored));
    }

    QWidget m_window;
    velmoratest::TempDir m_dir;
};

TEST_F(PhotoExport, CancelNoSizeAndNotAcceptedWriteNothing)
{
    VexaShowView view{ModeDialogInfo{}};
    QSignalSpy complete(&view, &VexaShowView::SignalCompletePhotoExport);
    auto boxes = screentest::ScriptedBoxes::Install();
    {
        // The second script is a guard. No save dialog should open, but if one did, it would be
        // rejected and counted instead of blocking the test in its modal loop.
        screentest::DialogScript dialog("ExportPhotoView", {ClickCancel});
        screentest::DialogScript save("QFileDialog", {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        view.ExportPhotos();
        EXPECT_EQ(dialog.StepsRun(), 1);
        EXPECT_EQ(save.StepsRun(), 0);
    }
    {
        // A size of 0 (the dialog's OK is disabled then; its handler is not).
        bool closed = false;
        screentest::DialogScript dialog("ExportPhotoView", {[&](QWidget* w) {
                                            View(w)->Dimensions()->WidthField()->setText(QStringLiteral("0"));
                                            View(w)->OnClickOk();
                                            // Visibility is read inside the step, while the dialog
                                            // is sure to exist; it may be gone once ExportPhotos
                                            // returns.
                                            closed = !w->isVisible();
                                            // If the dialog did not accept, it has to be cancelled
                                            // here, or its modal loop would never end and
                                            // ExportPhotos would not return.
                                            if (!closed)
                                                ClickCancel(w);
                                        }});
        screentest::DialogScript save("QFileDialog", {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
        view.ExportPhotos();
        EXPECT_EQ(dialog.StepsRun(), 1);
        EXPECT_TRUE(closed) << "accepted with no size";
        EXPECT_EQ(save.StepsRun(), 0) << "nothing to export";
    }
    {
        // Multiple angles into a folder that cannot be used: not accepted,
        // the dialog stays with the operator.
        StoreSettings(true, QString::fromStdString(m_dir.File("missing/deeper")), 2);
        bool stayed = false;
        // The handler is called first and the visibility read next. Cancelling only afterwards
        // keeps the script's own closing apart from an acceptance.
        screentest::DialogScript dialog("ExportPhotoView", {[&](QWidget* w) {
                                            View(w)->OnClickOk();
                                            stayed = w->isVisible();
                                            ClickCancel(w);
                                        }});
        // The boxes are collected over the whole test, so the check is on one more than before
        // this export.
        const size_t asked = boxes->Texts().size();
        view.ExportPhotos();
        EXPECT_EQ(dialog.StepsRun(), 1);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(boxes->Texts().size(), asked + 1) << "the folder problem is explained";
    }
    // Lets a completion signal that is still queued arrive before its absence is checked.
    QApplication::processEvents();
    EXPECT_EQ(complete.count(), 0);
    EXPECT_TRUE(QDir(QString::fromStdString(m_dir.Path())).entryList(QDir::Files).isEmpty());
}

TEST_F(PhotoExport, ASinglePhotoGoesWhereTheSaveDialogSaysUnderTheProposedName)
{
    VexaShowView view{ModeDialogInfo{}};
    QSignalSpy complete(&view, &VexaShowView::SignalCompletePhotoExport);
    auto boxes = screentest::ScriptedBoxes::Install();
    QString proposed;
    {
        // Cancelled save dialog: nothing written, no error.
        screentest::DialogScript dialog("ExportPhotoView", {ClickOk});
        screentest::DialogScript save("QFileDialog", {[&](QWidget* w) {
                                          auto* files = static_cast<QFileDialog*>(w);
                                          // The proposal is read from Qt's file name field before
                                          // the dialog is rejected.
                                          proposed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                                          files->reject();
                                      }});
        view.ExportPhotos();
        ASSERT_EQ(save.StepsRun(), 1);
    }
    EXPECT_EQ(proposed, QStringLiteral("3DView_000_1920_1080.jpg"));
    // The completion is read only after the event loop has run, so a queued one is counted as
    // well.
    QApplication::processEvents();
    EXPECT_TRUE(boxes->Texts().empty());
    // Cancelling the save dialog still reports completion, with true. Cancelling the options
    // dialog, as the previous test does, reports nothing at all.
    ASSERT_EQ(complete.count(), 1);
    EXPECT_TRUE(complete.at(0).at(0).toBool()) << "a cancelled save is no failure";

    // The name without its suffix gets ".jpg".
    const QString target = QString::fromStdString(m_dir.File("front"));
    // The scripts of the first round ended with their block, so these are the only ones watching
    // for the two dialogs now.
    screentest::DialogScript dialog("ExportPhotoView", {ClickOk});
    screentest::DialogScript save("QFileDialog", {[&](QWidget* w) {
                                      w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
                                      static_cast<QDialog*>(w)->accept();
                                  }});
    view.ExportPhotos();
    ASSERT_EQ(save.StepsRun(), 1);
    // The frames are 32 x 24, so this size proves the scaling to the chosen one. A missing file
    // fails here too, because imread then returns an empty image.
    EXPECT_EQ(cv::imread(m_dir.File("front.jpg")).size(), cv::Size(1920, 1080));
    QApplication::processEvents();
    // The spy still holds the first round's completion, so this export's is the second entry, at
    // index 1.
    ASSERT_EQ(complete.count(), 2);
    EXPECT_TRUE(complete.at(1).at(0).toBool());
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(PhotoExport, MultipleAnglesRunOnTheExportThreadWithTheirProgressOnThePlate)
{
    // The index 2 is what gives the 1024 x 1024 seen in the file names below.
    StoreSettings(true, QString::fromStdString(m_dir.Path()), 2); // 1024 x 1024
    ProgressPlatePresenter* plate = GetProgressPlate().Presenter();
    ASSERT_TRUE(plate);
    // Both spies are attached before the export starts, so the first show of the plate is not
    // missed.
    QSignalSpy values(plate, &ProgressPlatePresenter::SignalSetProgressValue);
    QSignalSpy shown(plate, &ProgressPlatePresenter::SignalSetVisible);

    VexaShowView view{ModeDialogInfo{}};
    // 0 means not yet reported, 1 success and -1 failure. Both values are atomic because the
    // lambda runs on whichever thread emits the signal.
    std::atomic<int> emitted{0};
    std::atomic<bool> onGuiThread{false};
    QThread* gui = QThread::currentThread();
    // A direct connection runs the lambda on the emitting thread, which is what the test asks
    // about. With a queued one it would run on the view's thread whoever emitted, and the check
    // would always pass.
    QObject::connect(&view, &VexaShowView::SignalCompletePhotoExport, &view,
            [&](bool succeeded) {
                // Stored before emitted, because the wait ends as soon as emitted is not 0 and the
                // thread check must be valid by then.
                onGuiThread = QThread::currentThread() == gui;
                emitted = succeeded ? 1 : -1;
            },
            Qt::DirectConnection);
    screentest::DialogScript dialog("ExportPhotoView", {ClickOk});
    view.ExportPhotos();
    ASSERT_EQ(dialog.StepsRun(), 1);
    ASSERT_TRUE(WaitFor([&] { return emitted != 0; }));
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(onGuiThread);
    // Checks six files, from 3DView_1024_1024_0.jpg to 3DView_1024_1024_300.jpg.
    for (int angle = 0; angle < 360; angle += 60)
        EXPECT_EQ(cv::imread(m_dir.File("3DView_1024_1024_" + std::to_string(angle) + ".jpg")).size(), cv::Size(1024, 1024))
            << angle;
    // Delivers plate updates still in the queue, so that the last value and the final hide are
    // recorded.
    QApplication::processEvents();
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last().at(0).toInt(), 100);
    ASSERT_GE(shown.count(), 2);
    EXPECT_TRUE(shown.first().at(0).toBool());
    EXPECT_FALSE(shown.last().at(0).toBool()) << "hidden at the end";
}

TEST_F(PhotoExport, ClosingDuringAnExportWaitsAndDropsTheLateUpdates)
{
    StoreSettings(true, QString::fromStdString(m_dir.Path()), 2);
    {
        // The view goes out of scope with no wait for the export, so its destructor may run while
        // the thread is still writing.
        VexaShowView view{ModeDialogInfo{}};
        screentest::DialogScript dialog("ExportPhotoView", {ClickOk});
        view.ExportPhotos();
        ASSERT_EQ(dialog.StepsRun(), 1);
    }
    QApplication::processEvents(); // nothing may reach the destroyed view
    // 300 is the last of the six angles. That it is there and readable right after the block shows
    // that closing waited for the whole export.
    EXPECT_FALSE(cv::imread(m_dir.File("3DView_1024_1024_300.jpg")).empty());
}

} // namespace
