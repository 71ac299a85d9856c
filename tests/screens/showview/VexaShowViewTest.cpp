#include "screens/showview/VexaShowView.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QProgressBar>
#include <QSignalSpy>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Before anything asks for a standard path: the video dialog stores its size.
velmoratest::SandboxHome g_home;

AngleFolder Item(const std::string& path, int angle)
{
    AngleFolder item;
    item.file = QString::fromStdString(path);
    item.angle = angle;
    return item;
}

bool WaitForSignal(QSignalSpy& spy)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (spy.isEmpty() && std::chrono::steady_clock::now() < end)
        spy.wait(50);
    return !spy.isEmpty();
}

TEST(VexaShowView, PhotoExportReachesTheProgressDisplayAndTheSignal)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    for (int k = 0; k < 4; ++k)
        engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(30 + 40 * k)));

    velmoratest::TempDir dir;
    VexaShowView view{ModeDialogInfo{}};
    QSignalSpy complete(&view, &VexaShowView::SignalCompletePhotoExport);

    ExportPhotoSettings choice;
    choice.accepted = true;
    choice.width = 20;
    choice.height = 10;
    choice.aspects = {Item(dir.File("front.jpg"), 0), Item(dir.File("side.jpg"), 90)};
    ASSERT_TRUE(view.OnPhotoExportChosen(choice));
    ASSERT_TRUE(WaitForSignal(complete));
    EXPECT_TRUE(complete.at(0).at(0).toBool());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.ProgressDisplay()->value(), 100);
    EXPECT_EQ(cv::imread(dir.File("side.jpg")).size(), cv::Size(20, 10));
}

TEST(VexaShowView, CancelledOrEmptySizeStartsNothing)
{
    VexaShowView view{ModeDialogInfo{}};
    ExportPhotoSettings choice;
    choice.width = 20;
    choice.height = 10;
    EXPECT_FALSE(view.OnPhotoExportChosen(choice)) << "not accepted";
    choice.accepted = true;
    choice.height = 0;
    EXPECT_FALSE(view.OnPhotoExportChosen(choice)) << "no height";
}

TEST(VexaShowView, ClosingDuringAnExportWaitsAndDropsTheLateUpdates)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(90)));
    velmoratest::TempDir dir;
    {
        VexaShowView view{ModeDialogInfo{}};
        ExportPhotoSettings choice;
        choice.accepted = true;
        choice.width = 8;
        choice.height = 8;
        for (int k = 0; k < 8; ++k)
            choice.aspects.push_back(Item(dir.File("p" + std::to_string(k) + ".jpg"), k * 45));
        ASSERT_TRUE(view.OnPhotoExportChosen(choice));
    }
    QCoreApplication::processEvents(); // nothing may reach the destroyed view
    EXPECT_FALSE(cv::imread(dir.File("p7.jpg")).empty());
}

void ClickOk(QWidget* dialog)
{
    static_cast<ExportPhotoView*>(dialog)->OkButton()->click();
}

TEST(VexaShowView, ExportPhotosRunsTheDialogAndWritesWhatItChose)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    for (int k = 0; k < 6; ++k)
        engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(30 + 30 * k)));
    velmoratest::TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());

    // One photo, the frame on screen, into the file the save dialog names.
    VexaShowView view{ModeDialogInfo{}};
    QString proposed;
    view.SetSinglePhotoPathChooser([&](const QString& name) {
        proposed = name;
        return QString::fromStdString(dir.File("single.jpg"));
    });
    screentest::DialogScript answers("ExportPhotoView", {ClickOk, ClickOk});
    view.ExportPhotos();
    EXPECT_EQ(proposed, QStringLiteral("3DView_1920_1080_0.jpg"));
    EXPECT_EQ(cv::imread(dir.File("single.jpg")).size(), cv::Size(1920, 1080));

    // Multiple angles: one photo per angle into the default folder, on the
    // export thread.
    ExportPhotoSettings stored;
    stored.multipleAngles = true;
    stored.defaultPath = folder;
    stored.dimensionsIndex = 2; // 1024 x 1024
    ReadExportSettingsFile(FixedDataPaths::ExportSettingsFile()); // makes its folder
    ASSERT_TRUE(WriteExportSettingsFile(FixedDataPaths::ExportSettingsFile(), stored));
    QSignalSpy complete(&view, &VexaShowView::SignalCompletePhotoExport);
    view.ExportPhotos();
    EXPECT_EQ(answers.StepsRun(), 2);
    ASSERT_TRUE(WaitForSignal(complete));
    EXPECT_TRUE(complete.at(0).at(0).toBool());
    for (int angle = 0; angle < 360; angle += 60)
        EXPECT_EQ(cv::imread(dir.File("_1024_1024_" + std::to_string(angle) + ".jpg")).size(), cv::Size(1024, 1024))
            << angle;
    QFile::remove(FixedDataPaths::ExportSettingsFile());
}

} // namespace
