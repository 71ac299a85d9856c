#include "screens/showview/VexaShowView.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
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

revidovuz::PhotoExportItem Item(const std::string& path, int angle)
{
    revidovuz::PhotoExportItem item;
    item.path = QString::fromStdString(path);
    item.angleDegrees = angle;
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

    PhotoExportChoice choice;
    choice.accepted = true;
    choice.width = 20;
    choice.height = 10;
    choice.items = {Item(dir.File("front.jpg"), 0), Item(dir.File("side.jpg"), 90)};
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
    PhotoExportChoice choice;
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
        PhotoExportChoice choice;
        choice.accepted = true;
        choice.width = 8;
        choice.height = 8;
        for (int k = 0; k < 8; ++k)
            choice.items.push_back(Item(dir.File("p" + std::to_string(k) + ".jpg"), k * 45));
        ASSERT_TRUE(view.OnPhotoExportChosen(choice));
    }
    QCoreApplication::processEvents(); // nothing may reach the destroyed view
    EXPECT_FALSE(cv::imread(dir.File("p7.jpg")).empty());
}

} // namespace
