// The studio in-process on the X server, photo road: photos imported
// through the main window go through the crop screen and the editor (a
// brightness edit) to the 3D View player, which exports the video and saves
// the session with Save As through the session manager. The container is
// read back, the MP4 decoded by ffmpeg; each screen's screenshot is kept
// below the build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/PhotoImportRoad.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/vxm/IVXMContainer.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/naming/NameVXMView.h"
#include "screens/showview/VexaShowView.h"
#include "screens/showview/VexaShowViewSettings.h"
#include "screens/sku/VexaEditSKU.h"
#include "screens/videoexport/VideoExportService.h"
#include "tests/screens/support/StudioIds.h"
#include "tests/screens/support/XServerPlatform.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/controls/VexaSlider.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace {

using rendershots::ReadSurface;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Defined above kOnXServer on purpose: objects in one source file are initialised in the order
// they are written, so this one is constructed first.
velmoratest::SandboxHome g_home;

// Runs during static initialisation, before any test body. The test asserts the result only after
// its DISPLAY check, so a machine with no X server skips instead of failing.
const bool kOnXServer = screentest::DrawOnTheXServerWhenThere();

using namespace studioids;
// Bounds the marker's path: photo k has it at x = 40 + 20k, 90 wide, so the last one (k = 11) ends
// at x = 350. With the width of 480 there is room for 18 photos before the marker gets cut off.
constexpr int kPhotos = 12;
// The grey patch measured in the exported video is placed from these sizes, so changing them means
// checking that patch again.
constexpr int kPhotoWidth = 480;
constexpr int kPhotoHeight = 320;
// Baseline of the brightness check: the decoded video has to be more than 15 levels above this
// value.
constexpr int kGrey = 150;

// Photo k: grey with a red marker that moves from photo to photo and a
// blue disc at the centre.
cv::Mat MarkedPhoto(int k)
{
    cv::Mat photo(kPhotoHeight, kPhotoWidth, CV_8UC3, cv::Scalar::all(kGrey));
    // Colours are in BGR order, so this is red. The marker fills rows 40 to 109 and the disc
    // starts at row 110, so the two never overlap, even when the marker passes over the centre
    // columns (k = 8 covers x 200 to 289).
    cv::rectangle(photo, cv::Rect(40 + 20 * k, 40, 90, 70), cv::Scalar(30, 30, 230), cv::FILLED);
    cv::circle(photo, cv::Point(kPhotoWidth / 2, kPhotoHeight / 2), 50, cv::Scalar(200, 120, 40), cv::FILLED);
    return photo;
}

// Stands in for the desktop's file browser the export opens at its end.
class IgnoredUrls : public QObject
{
    Q_OBJECT
public slots:
    // The desktop services call this slot by its name, given as the string "Open", so the name and
    // the QUrl parameter must stay as they are. Doing nothing swallows the request.
    void Open(const QUrl&) {}
};

// Joins two sources: the widgets as Qt paints them, and the rendered picture read separately,
// drawn over the place of the render widget. The picture is drawn without scaling, so the surface
// should have the widget's size.
QImage WindowShot(QWidget& window, const QImage& surface)
{
    QImage shot = window.grab().toImage();
    QWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // Without a visible render widget the plain grab is returned. When there is one it must be a
    // descendant of the window, as mapTo requires.
    if (widget && widget->isVisible()) {
        QPainter painter(&shot);
        painter.drawImage(widget->mapTo(&window, QPoint()), surface);
    }
    return shot;
}

// Tells a drawn photo from a blank surface. The disc has blue 200 and red 40 and passes; the grey
// (150, 150) and the marker (blue 30) fail, as does white because of its red. Sampling every
// fourth pixel is enough for a disc this large, and an empty image gives false.
bool HasBlueDisc(const QImage& surface)
{
    for (int y = 0; y < surface.height(); y += 4)
        for (int x = 0; x < surface.width(); x += 4) {
            const QColor c = surface.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 90)
                return true;
        }
    return false;
}

// The icon, a 4-pixel gap and the text side by side fit where the push
// button's style draws them.
bool ShowsWholeText(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // A button without an icon gets no gap either. With a 16-pixel icon and a 70-pixel text the
    // contents rectangle has to be at least 90 wide.
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    return icon + QFontMetrics(button.font()).horizontalAdvance(button.text()) <= contents.width();
}

// Polls until two reads in a row are identical and show the disc, so equal blank frames do not
// count as settled. On a timeout the last read is returned and nothing fails here; callers get
// whatever was on the surface.
QImage SettledSurface()
{
    QImage last;
    QImage shot;
    (void)QTest::qWaitFor(
        [&] {
            // Waiting runs the event loop, which lets the widgets repaint between two reads.
            QTest::qWait(50);
            shot = ReadSurface();
            const bool same = shot == last && HasBlueDisc(shot);
            last = shot;
            return same;
        },
        30000);
    return shot;
}

// Gives an empty string when the program is not on the PATH, which the test uses to skip.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The first frame of a video as BGR; empty when ffmpeg cannot read it.
cv::Mat FirstFrame(const QString& file, int width, int height)
{
    QProcess decoder;
    // The final "-" sends the raw frame to standard output, and bgr24 matches the byte order of a
    // CV_8UC3 matrix, so no conversion is needed.
    decoder.start(Tool("ffmpeg"), {"-v", "error", "-i", file, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24",
                                   "-"});
    if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return {};
    const QByteArray bytes = decoder.readAllStandardOutput();
    // Raw video carries no header, so the byte count is the only check that the size fits: a 640 x
    // 360 frame must be exactly 691200 bytes.
    if (bytes.size() != width * height * 3)
        return {};
    // The inner matrix only points into the byte array, which is destroyed on return; clone gives
    // the result its own pixels.
    return cv::Mat(height, width, CV_8UC3, const_cast<char*>(bytes.data())).clone();
}

class PlayerRoad : public KeptBuild
{
};

TEST_F(PlayerRoad, ImportedPhotosReachThePlayerWhichExportsTheEditedVideoAndSavesTheSession)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    if (Tool("ffmpeg").isEmpty() || Tool("ffprobe").isEmpty())
        GTEST_SKIP() << "no ffmpeg or ffprobe";
    ASSERT_TRUE(kOnXServer);
    // Each edition in its own language: the world edition's is English.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(IsRegionalEdition() ? QStringLiteral("ru") : QStringLiteral("en")));
    ModeHistory::Global().Reset();
    Settings::General().DeveloperMode = false;
    auto user = std::make_shared<UserInfo>();
    user->username = QStringLiteral("operator");
    user->jwt = QStringLiteral("token-1");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    UserSettings::Instance()->SetValue(QStringLiteral("ShowSetStartFrameMsg"), true);
    IgnoredUrls urls;
    // The handler is registered by pointer to a local object, so it has to be unset before the
    // test returns.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
    // Must come before the engine starts, because the engine is handed this system's manager and
    // render widget.
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
              0);
    ASSERT_TRUE(engine->GetColorSettings().GetImageProcessor()) << "the colour edit needs the GPU processors";
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("storage"));
    auto storage = std::make_shared<TemporaryStorage>([root] { return root; });
    ASSERT_TRUE(storage->Create());
    const QString folder = dir.filePath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    QStringList names;
    for (int k = 0; k < kPhotos; ++k) {
        // Counting from 10 keeps the numbers at two digits (photo10 to photo21), so sorting by
        // name gives the same order as sorting by number.
        names << QStringLiteral("photo%1.png").arg(k + 10);
        ASSERT_TRUE(cv::imwrite((folder + QLatin1Char('/') + names.last()).toStdString(), MarkedPhoto(k)));
    }
    {
        // The block ends the window's life before the engine is shut down and the render system
        // released below.
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        CommonActions* actions = window.GetCommonActions();
        ASSERT_TRUE(actions && actions->PhotoImport() && actions->PhotoImport()->View());

        // Import files -> images -> the file order -> Continue: the crop screen.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::Second);
        // A fatal assertion inside a helper only leaves the helper; this wrapper stops the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(screentest::ImportPhotosToTheCrop(*actions, folder, names));
        EXPECT_TRUE(WindowShot(window, SettledSurface()).save(shots + QStringLiteral("/road-crop.png")));

        // Crop -> editor, where the brightness is raised.
        ui.btnContinueCrop->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 11; }, 30000));
        auto* editor = GetModeScreen<Vexa3DViewEditor>(kEditorComponent);
        ASSERT_TRUE(editor);
        auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(editor->Session());
        ASSERT_TRUE(session);
        editor->Form().sliderBrightness->setValue(25);
        EXPECT_TRUE(WindowShot(window, SettledSurface()).save(shots + QStringLiteral("/road-editor.png")));

        // Editor -> player.
        ui.btnContinueEdit->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 12; }, 60000));
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_TRUE(player);
        // Compares pointers: the player must hold the very session the editor had, since the later
        // save checks look at this one.
        EXPECT_EQ(player->Session(), session);
        EXPECT_TRUE(player->IsRenderWidgetAttached());
        EXPECT_TRUE(player->ViewWidget()->isAncestorOf(RenderSystem::Instance().GetRenderWidget()));
        EXPECT_FALSE(player->ToolBar()->isHidden());
        EXPECT_TRUE(ui.btnSetStart->isHidden()) << "the tool bar sets the start frame";
        EXPECT_TRUE(ui.btnResetViewSV->isHidden());
        EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 14);
        const QImage played = SettledSurface();
        EXPECT_TRUE(WindowShot(window, played).save(shots + QStringLiteral("/road-player.png")));
        // The tool bar under the picture, at the window's size on this
        // screen: each button shows its whole text, nothing covers it.
        const VexaShowViewSettingsForm& bar = player->ToolBar()->Form();
        for (const QPushButton* button : {bar.btnSetStartFrame, bar.btnReset, bar.btnZoomIn}) {
            EXPECT_TRUE(ShowsWholeText(*button)) << button->text().toStdString();
            // The visible region shrinks when a sibling covers the button or a parent clips it, so
            // only a fully exposed button equals its own rectangle.
            EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << button->text().toStdString();
        }
        EXPECT_TRUE(player->ToolBar()->grab().save(shots + QStringLiteral("/road-player-toolbar.png")));
        // The main window's left bar beside it: each shown button is as wide
        // as its text needs and lies across the bar's whole viewport width.
        const QWidget* viewport = ui.leftScroll->viewport();
        for (const QToolButton* button : ui.leftToolBar->findChildren<QToolButton*>()) {
            // Visibility is asked relative to the bar. Buttons without text are left out, as there
            // is no text to measure.
            if (!button->isVisibleTo(ui.leftToolBar) || button->text().isEmpty())
                continue;
            const QRect inViewport(button->mapTo(viewport, QPoint()), button->size());
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            EXPECT_GE(inViewport.left(), 0) << button->text().toStdString();
            // QRect::right() is the last column inside the rectangle, so in a viewport 200 wide
            // the limit is 199.
            EXPECT_LE(inViewport.right(), viewport->width() - 1) << button->text().toStdString();
        }

        // The start frame from the tool bar: the message once, the session unsaved.
        engine->GetPreviewRenderer()->ShowFrame(3);
        // The box texts add up over the whole test, so checks compare with a count taken just
        // before the step.
        const size_t asked = boxes->Texts().size();
        player->ToolBar()->Form().btnSetStartFrame->click();
        EXPECT_EQ(boxes->Texts().size(), asked + 1);
        EXPECT_EQ(GetStartFrameIndex(*engine), 3);
        // Also gives the later wait its meaning: the session starts out unsaved, so only a save
        // can end that wait.
        EXPECT_FALSE(session->IsSessionSaved());

        // Export -> video: 2 seconds into the temporary folder.
        const QString video = dir.filePath(QStringLiteral("turn.mp4"));
        // Both scripts are set up before the call that opens the dialogs. The cast relies on the
        // class name given to the script.
        DialogScript options("ExportVideoDialog", {[](QWidget* widget) {
                                 auto* dialog = static_cast<ExportVideoDialog*>(widget);
                                 dialog->DurationSlider()->setValue(2);
                                 dialog->ExportButton()->click();
                             }});
        DialogScript target("QFileDialog", {[video](QWidget* widget) {
                                widget->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(video);
                                static_cast<QDialog*>(widget)->accept();
                            }});
        const size_t beforeExport = boxes->Texts().size();
        // The export chooser's video choice.
        actions->OnClickExportVideo();
        // The file dialog must have been answered before the longer wait for the export begins.
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.StepsRun() == 1; }, 30000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The file bar comes back when the result box has closed.
                return boxes->Texts().size() > beforeExport && !player->VideoExport()->IsRunning()
                       && ui.btnSaveAs->isEnabled();
            },
            300000));
        ASSERT_TRUE(QFileInfo::exists(video));
        QProcess probe;
        probe.start(Tool("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                      "stream=codec_name,width,height", "-of", "csv=p=0", video});
        ASSERT_TRUE(probe.waitForFinished(60000));
        // The probe prints one line such as "h264,1280,720"; trimming removes the line end so that
        // the height converts to a number.
        const QStringList stream = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split(',');
        ASSERT_EQ(stream.size(), 3);
        EXPECT_EQ(stream[0], QStringLiteral("h264"));
        const int width = stream[1].toInt();
        const int height = stream[2].toInt();
        const cv::Mat first = FirstFrame(video, width, height);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(cv::imwrite(shots.toStdString() + "/road-video-first-frame.png", first));
        // A patch of the photo's plain grey, right of the disc and below the
        // markers: the photo stands unscaled at the centre of the frame.
        const cv::Rect grey(width / 2 + 120, height / 2 + 80, 40, 40);
        // In photo coordinates the patch starts at (360, 240) and is 40 square, so it ends inside
        // the 480 x 320 photo. The disc reaches only x = 290 and y = 210.
        cv::Mat patch;
        cv::cvtColor(first(grey), patch, cv::COLOR_BGR2GRAY);
        // An unedited photo would average about 150; requiring more than 165 keeps small shifts
        // from lossy encoding from passing as the edit.
        EXPECT_GT(cv::mean(patch)[0], kGrey + 15.0) << "the video shows the brightness edit";

        // Save As: a name and no SKU; the session manager writes the container.
        DialogScript name("NameVXMView", {[](QWidget* widget) {
                              auto* view = static_cast<NameVXMView*>(widget);
                              view->SetName(QStringLiteral("road-turn"));
                              view->SaveButton()->click();
                          }});
        DialogScript sku("VexaEditSKU",
                         {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
        ui.btnSaveAs->click();
        // Checked straight after the click with no wait, so both dialogs have to be answered
        // before click() returns. The writing itself may finish later, hence the wait that
        // follows.
        EXPECT_EQ(name.StepsRun(), 1);
        EXPECT_EQ(sku.StepsRun(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->IsSessionSaved(); }, 120000))
            << boxes->Texts().back().toStdString();
        const QString saved = session->GetSessionPath();
        EXPECT_TRUE(saved.endsWith(QStringLiteral("road-turn.vxm"))) << saved.toStdString();
        // Reopens the file from its path, so the checks see what was written and not the session
        // in memory.
        const auto container = vexaformat::OpenVXMContainer(saved.toStdString());
        ASSERT_TRUE(container);
        EXPECT_TRUE(container->IsType("3DView"));
        EXPECT_EQ(container->GetFrameOrder().size(), size_t(kPhotos));
        EXPECT_TRUE(WindowShot(window, ReadSurface()).save(shots + QStringLiteral("/road-player-saved.png")));

        QApplication::processEvents();
        window.Clear();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Shut down before the render system is released, the reverse of the start order, because the
    // engine was started with that system's manager and widget.
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace

#include "PlayerRoadTest.moc"
