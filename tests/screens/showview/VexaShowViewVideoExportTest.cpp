/*
 * Drives the player's video export from an empty view to a finished MP4. Four grey pictures go
 * into the shared engine's cache and a photo session gets a temporary work folder; the export is
 * then called once without a session and once with it. Scripts registered beforehand answer the
 * options and file dialogs, the event loop is pumped until the export ends, and ffprobe reads the
 * result.
 */
#include "screens/showview/VexaShowView.h"
#include "screens/videoexport/VideoExportService.h"

#include "Sources/Utils/vstreams/TempFolder.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

// Stands in for the desktop's file browser.
class IgnoredUrls : public QObject
{
    Q_OBJECT
public slots:
    // Qt calls this by the name given to setUrlHandler, so it has to stay a slot that takes a
    // QUrl.
    void Open(const QUrl&) {}
};

} // namespace

TEST(VexaShowView, ExportVideoWritesTheOpenSessionsMp4)
{
    // The file dialog has to be Qt's own widget: the script below finds its fileNameEdit child,
    // which a native dialog doesn't offer.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    IgnoredUrls urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    // Four flat frames with grey levels 30, 90, 150 and 210.
    for (int k = 0; k < 4; ++k)
        engine->Caches().AddFrame(cv::Mat(64, 64, CV_8UC3, cv::Scalar::all(30 + 60 * k)));
    velmoratest::TempDir dir;
    auto session = std::make_shared<orbsession::Photo3DSessionHandler>(vstreams::MakeTempFolder(dir.File("work")));
    session->CreateSession();

    VexaShowView view{ModeDialogInfo{}};
    {
        // Without a session nothing is asked.
        screentest::DialogScript none("ExportVideoDialog", {[](QWidget* w) {
                                          // Should the dialog open after all, Cancel closes it and
                                          // the step count of 1 fails the check below.
                                          static_cast<ExportVideoDialog*>(w)->CancelButton()->click();
                                      }});
        view.ExportVideo();
        EXPECT_EQ(none.StepsRun(), 0);
    }

    view.OpenSession(12, std::make_shared<mode::TransmittedSessionContainer>(session));
    auto boxes = screentest::ScriptedBoxes::Install();
    const QString path = QString::fromStdString(dir.File("player.mp4"));
    screentest::DialogScript options("ExportVideoDialog", {[](QWidget* w) {
                                         auto* dialog = static_cast<ExportVideoDialog*>(w);
                                         dialog->DurationSlider()->setValue(2);
                                         dialog->ExportButton()->click();
                                     }});
    screentest::DialogScript file("QFileDialog", {[path](QWidget* w) {
                                      w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                                      static_cast<QDialog*>(w)->accept();
                                  }});
    // Both dialogs open and close inside this call, so their scripts must exist before it; the
    // step counts are checked before any events are pumped.
    view.ExportVideo();
    EXPECT_EQ(view.LastRequest(), QStringLiteral("ExportVideo"));
    ASSERT_EQ(options.StepsRun(), 1);
    ASSERT_EQ(file.StepsRun(), 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // The export goes on after the call returns and needs events processed. The wait ends once a
    // box has appeared and the service has stopped, or after three minutes, when a missing box
    // fails the next check.
    while ((boxes->Texts().empty() || view.VideoExport()->IsRunning()) && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(boxes->Texts().size(), 1u);

    // With -count_frames ffprobe decodes the stream and counts what it reads, so the frame number
    // doesn't rest on the header.
    const std::string probe = velmora_test::RunCommand(
        "ffprobe -v error -count_frames -select_streams v:0 "
        "-show_entries stream=codec_name,width,height,nb_read_frames "
        "-of default=noprint_wrappers=1 '" + path.toStdString() + "'");
    EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
    // The 64x64 pictures come out scaled up to 1080x1080.
    EXPECT_NE(probe.find("width=1080"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=1080"), std::string::npos) << probe;
    // The length follows the slider, not the cache: a setting of 2 gives 60 frames, 30 per unit,
    // from only four pictures.
    EXPECT_NE(probe.find("nb_read_frames=60"), std::string::npos) << probe;
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "VexaShowViewVideoExportTest.moc"
