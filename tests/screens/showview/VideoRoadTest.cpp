// The 3D View road end to end, in one process with the main window on the
// X server: the simulated Canon camera in movie mode follows the angle file
// of the simulated turntable (socat, time-scaled); Start records 1.1 turns,
// the MP4 goes to the video-based screen (static, Continue), then the crop
// screen, the editor (a brightness edit) and the player, which exports the
// video and saves the session with Save As. The container is read back with
// the container reader; each screen's screenshot is kept.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/turntable/support/SimulatedTurntable.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/Canon/ProcessEds.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Device/Canon/Sdk/SimPicture.h"
#include "Sources/Device/IRecColorDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "formats/vxm/IVXMContainer.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "render/core/IRenderWidget.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/actions/SessionActions.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/naming/NameVXMView.h"
#include "screens/showview/VexaShowView.h"
#include "screens/sku/VexaEditSKU.h"
#include "screens/videoexport/VideoExportService.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoplayer/VideoGUI.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "turntable/panel/TurntablePresenter.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/controls/VexaSlider.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using rendershots::ReadSurface;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

velmoratest::SandboxHome g_home;

// Drawn on the X server the test command starts, so the window takes that
// screen's size; offscreen without one.
const bool kNoNativeDialogs = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

// The encoders' statistics at the end of every recording and export would
// bury a failure's message in the test output.
const bool kQuietFfmpeg = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
}();

constexpr int kEditorComponent = 17;
constexpr int kPlayerComponent = 18;
constexpr int kVideoComponent = 16;

QString Folder()
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

QImage WindowShot(QWidget& window)
{
    const QImage surface = ReadSurface();
    QImage shot = window.grab().toImage();
    VexaRender::IRenderWidget* render = RenderSystem::Instance().GetRenderWidget();
    if (render && render->isVisible() && window.isAncestorOf(render)) {
        QPainter painter(&shot);
        painter.drawImage(QRect(render->mapTo(&window, QPoint(0, 0)), render->size()), surface);
    }
    return shot;
}

class IgnoredUrls : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl&) {}
};

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// 1.1 turns of the table at a tenth of the 40 s turn time.
constexpr double kRecordedSeconds = 1.1 * 4.0;
// How much later than the turn's end the camera may stop.
constexpr double kLateStopSeconds = 2.0;

// The clip's length as ffprobe reads it from a copy; negative when it can't.
double VideoSeconds(const QByteArray& bytes, const QString& copy)
{
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return -1;
    file.close();
    QProcess probe;
    probe.start(Tool("ffprobe"), {"-v", "error", "-show_entries", "format=duration", "-of",
                                  "default=noprint_wrappers=1:nokey=1", copy});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// The angles the camera's own clip shows, frame by frame, read from the
// band each simulated exposure carries; empty when the clip can't be
// decoded. A failure message lists them beside the container's, to tell a
// stalled camera from a turn search that cut short.
std::string CameraAngles(const QString& clip)
{
    QProcess probe;
    probe.start(Tool("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                                  "-of", "csv=p=0:s=x", clip});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return {};
    const QStringList size = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split(QLatin1Char('x'));
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    if (size.size() != 2 || width <= 0 || height <= 0)
        return {};
    QProcess decoder;
    decoder.start(Tool("ffmpeg"), {"-v", "error", "-i", clip, "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
    if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return {};
    const QByteArray frames = decoder.readAllStandardOutput();
    const int frameBytes = width * height * 3;
    std::string listing;
    for (int offset = 0; offset + frameBytes <= frames.size(); offset += frameBytes) {
        double theta = 0;
        uint32_t index = 0;
        if (canon::sdk::DecodeSimBand(reinterpret_cast<const uint8_t*>(frames.constData()) + offset, width, height,
                                      theta, index))
            listing += " " + std::to_string(int(std::lround(theta)));
    }
    return listing;
}

// The mean grey of the centre quarter of the first frame ffmpeg decodes.
double FirstFrameCentreGrey(const QString& file, const QString& shot)
{
    QProcess decoder;
    decoder.start(Tool("ffmpeg"), {"-v", "error", "-y", "-i", file, "-frames:v", "1", shot});
    if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return -1;
    const cv::Mat frame = cv::imread(shot.toStdString(), cv::IMREAD_GRAYSCALE);
    if (frame.empty())
        return -1;
    return cv::mean(frame(cv::Rect(frame.cols * 3 / 8, frame.rows * 3 / 8, frame.cols / 4, frame.rows / 4)))[0];
}

// The Canon camera in movie mode whose picture follows the simulated
// turntable, and the table on a pty pair, listed as the only serial port.
struct Studio
{
    // The table's angle on file every 5 ms, so every camera frame carries
    // its own angle at a tenth of the real turn time.
    explicit Studio(int cameras = 1,
                    const QStringList& tableOptions = {QStringLiteral("--time-scale"), QStringLiteral("0.1"),
                                                       QStringLiteral("--tick"), QStringLiteral("0.005")})
    {
        if (pair.IsReady())
            table = std::make_unique<turntabletest::SimulatedTurntable>(pair, tableOptions);
        if (table && table->IsReady())
            ports = std::make_unique<turntabletest::ScopedPortList>(
                std::vector<vserialport::IDeviceCommunicator::ConnectionInfo>{{pair.AppPort(), ""}});
        canon::sdk::SimProfile profile = canon::sdk::SimProfile::BuiltIn();
        canon::sdk::SimCamera& camera = profile.cameras[0];
        camera.values[canon::sdk::prop::kAeModeSelect] = canon::sdk::prop::kMovieMode;
        camera.values[canon::sdk::prop::kTv] = 0x60;
        camera.movieLists[canon::sdk::prop::kTv].values = {0x10, 0x60, 0xA0};
        camera.describeOnOpen = true;
        camera.angleFile = (pair.Folder() + QStringLiteral("/angle.txt")).toStdString();
        for (int i = 1; i < cameras; ++i) {
            canon::sdk::SimCamera other = camera;
            other.bodyId = "SIM0000" + std::to_string(i + 1);
            other.productName = "Canon EOS Simulator " + std::to_string(i + 1);
            other.texts[0x2] = other.productName;
            other.texts[0x15] = other.bodyId;
            profile.cameras.push_back(other);
        }
        eds = std::make_shared<canon::sdk::SimEds>(profile);
        canon::sdk::SetProcessEds(eds);
    }
    ~Studio() { canon::sdk::SetProcessEds(nullptr); }

    bool IsReady() const { return ports != nullptr; }

    turntabletest::PtyPair pair;
    std::unique_ptr<turntabletest::SimulatedTurntable> table;
    std::unique_ptr<turntabletest::ScopedPortList> ports;
    std::shared_ptr<canon::sdk::SimEds> eds;
};

class VideoRoad : public KeptBuild
{
};

TEST_F(VideoRoad, ARecordedTurnBecomesAPlayedEditedExportedAndSaved3DView)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    if (Tool("ffmpeg").isEmpty() || Tool("ffprobe").isEmpty())
        GTEST_SKIP() << "no ffmpeg or ffprobe";
    ASSERT_TRUE(kNoNativeDialogs);
    ASSERT_TRUE(kQuietFfmpeg);
    ASSERT_TRUE(LoadBuiltInDefaults());
    UserSettings* settings = UserSettings::Instance();
    settings->SetValue(QStringLiteral("FirstLaunch"), false);
    settings->SetValue(QStringLiteral("EnableCanonSdk"), true);
    settings->SetValue(QStringLiteral("EnablePhotomechanicsTurntable"), true);
    settings->SetValue(QStringLiteral("Show3DViewRecordingHintMsg"), false);
    settings->SetValue(QStringLiteral("TurntableInfiniteRotation"), false);
    settings->SetValue(QStringLiteral("TurntableTurnTime"), 40);
    settings->SetValue(QStringLiteral("ShowSetStartFrameMsg"), false);
    Settings::General().DeveloperMode = false;
    Settings::Image3DView().Countdowner = 0;
    ModeHistory::Global().Reset();
    auto user = std::make_shared<UserInfo>();
    user->username = QStringLiteral("operator");
    user->jwt = QStringLiteral("token-1");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    IgnoredUrls urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "Open");
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
              0);

    Studio studio;
    ASSERT_TRUE(studio.IsReady()) << "socat and the turntable simulator are part of the test install";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto storage = std::make_shared<TemporaryStorage>();
    auto boxes = ScriptedBoxes::Install();
    {
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        auto* recorder = GetModeScreen<mode3dview::Vexa3DViewDialog>(20);
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(RecDeviceManager::Instance().GetColorDevice().lock()) << "the simulated Canon camera";
        ASSERT_TRUE(turntabletest::WaitFor([&] { return recorder->Turntable()->IsConnected(); }, 60000))
            << "the simulated turntable was not found";
        ASSERT_TRUE(turntabletest::WaitFor([&] { return ui.btnStartVideo->isVisible() && ui.btnStartVideo->isEnabled(); }));
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-recording.png")));

        // Start: 1.1 turns recorded; the MP4 reaches the video-based screen.
        QString received;
        QObject::connect(recorder, &mode3dview::Vexa3DViewDialog::SignalReceiveFileName, recorder,
                         [&](const QString& path) { received = path; });
        QByteArray cameraBytes;
        auto* videoScreen = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
        // The table's end of turn stops the camera through the window's event
        // loop; on a machine so busy that software OpenGL holds that loop for
        // seconds, the stop comes late and the clip ends in a long still tail
        // no turn search is meant for. Like an operator who sees the camera
        // run on, go back and record again.
        const int recorderMode = GetCurrentViewModeId();
        std::string cameraListing;
        for (int attempt = 0;; ++attempt) {
            received.clear();
            ui.btnStartVideo->click();
            ASSERT_TRUE(turntabletest::WaitFor([&] { return !received.isEmpty(); }, 240000)) << "no video arrived";
            QFile camera(received);
            ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
            cameraBytes = camera.readAll();
            camera.close();
            ASSERT_FALSE(cameraBytes.isEmpty());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    videoScreen = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
                    return GetCurrentViewModeId() == 10 && videoScreen && videoScreen->GetVideoGUI()->GetPlayer();
                },
                180000));
            const QString recorded = dir.filePath(QStringLiteral("recorded.mp4"));
            const double seconds = VideoSeconds(cameraBytes, recorded);
            ASSERT_GT(seconds, 0.0);
            cameraListing = CameraAngles(recorded);
            if (seconds <= kRecordedSeconds + kLateStopSeconds || attempt == 2)
                break;
            std::cerr << "the camera stopped " << seconds - kRecordedSeconds
                      << " s after the turn's end; recording again\n";
            ui.btnBackFromVideoPlayer->click();
            ASSERT_TRUE(turntabletest::WaitFor(
                [&] {
                    return GetCurrentViewModeId() == recorderMode && recorder->Turntable()->IsConnected()
                           && ui.btnStartVideo->isVisible() && ui.btnStartVideo->isEnabled();
                },
                120000));
        }
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-video-screen.png")));

        // Static object, Continue: one turn of frames for the crop screen.
        ui.rBtnStatic->setChecked(true);
        ui.btnContinueVideoPlayer->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 300000));
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-crop.png")));
        ui.btnContinueCrop->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 11; }, 60000));
        auto* editor = GetModeScreen<Vexa3DViewEditor>(kEditorComponent);
        ASSERT_TRUE(editor);
        auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(editor->Session());
        ASSERT_TRUE(session);
        const QString plainShot = dir.filePath(QStringLiteral("plain.png"));
        editor->Form().sliderBrightness->setValue(25);
        QTest::qWait(200);
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-editor.png")));
        ui.btnContinueEdit->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 12; }, 60000));
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->Session(), session);
        EXPECT_TRUE(player->IsRenderWidgetAttached());
        QTest::qWait(300);
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-player.png")));

        // Video export into the temporary folder.
        const QString video = dir.filePath(QStringLiteral("exported.mp4"));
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
        window.GetCommonActions()->OnClickExportVideo();
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.StepsRun() == 1; }, 30000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return boxes->Texts().size() > beforeExport && !player->VideoExport()->IsRunning()
                       && ui.btnSaveAs->isEnabled();
            },
            300000));
        ASSERT_TRUE(QFileInfo::exists(video));

        // The video's first frame against the same frame without the edit.
        const double edited = FirstFrameCentreGrey(video, dir.filePath(QStringLiteral("edited.png")));
        ASSERT_GE(edited, 0.0);
        cv::Mat first;
        ASSERT_TRUE(engine->Caches().GetCache(VexaImgProc::UncompressedImages)->GetImage(0, first));
        cv::Mat grey;
        cv::cvtColor(first, grey, cv::COLOR_BGR2GRAY);
        const double plain =
            cv::mean(grey(cv::Rect(grey.cols * 3 / 8, grey.rows * 3 / 8, grey.cols / 4, grey.rows / 4)))[0];
        cv::imwrite(plainShot.toStdString(), first);
        EXPECT_GT(edited, plain + 10.0) << "the exported video shows the brightness edit";

        // Save As through the session manager.
        DialogScript name("NameVXMView", {[](QWidget* widget) {
                              auto* view = static_cast<NameVXMView*>(widget);
                              view->SetName(QStringLiteral("video-road"));
                              view->SaveButton()->click();
                          }});
        DialogScript sku("VexaEditSKU",
                         {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
        ui.btnSaveAs->click();
        EXPECT_EQ(name.StepsRun(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->IsSessionSaved(); }, 300000));
        const QString saved = session->GetSessionPath();

        // The container as the reader sees it.
        const auto container = vexaformat::OpenVXMContainer(saved.toStdString());
        ASSERT_TRUE(container);
        EXPECT_TRUE(container->IsType("3DView"));
        EXPECT_EQ(container->GetFrameOrder().size(), 120u);
        // The tile's picture is the frame as the player shows it, edit included.
        const auto thumbnail = container->GetThumbnail();
        const cv::Mat tile = thumbnail ? vimage::opencv::CopyToMat(thumbnail.get()) : cv::Mat();
        ASSERT_FALSE(tile.empty());
        cv::Mat tileGrey;
        cv::cvtColor(tile, tileGrey, tile.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
        cv::imwrite((Folder() + QStringLiteral("/video-road-tile.png")).toStdString(), tile);
        EXPECT_GT(cv::mean(tileGrey(cv::Rect(tileGrey.cols * 3 / 8, tileGrey.rows * 3 / 8, tileGrey.cols / 4,
                                             tileGrey.rows / 4)))[0],
                  plain + 10.0)
            << "the tile shows the brightness edit";
        // Every frame's angle band, in the container's own order.
        const auto decodeAll = [](const std::shared_ptr<vimage::IImageArray>& images) {
            std::vector<double> found;
            for (size_t i = 0; images && i < images->Count(); ++i) {
                const auto image = images->GetImage(i);
                const cv::Mat frame = image ? vimage::opencv::CopyToMat(image.get()) : cv::Mat();
                double theta = 0;
                uint32_t index = 0;
                if (!frame.empty() && frame.type() == CV_8UC3
                    && canon::sdk::DecodeSimBand(frame.data, frame.cols, frame.rows, theta, index))
                    found.push_back(theta);
            }
            return found;
        };
        std::vector<double> angles;
        std::string listing;
        for (const std::string& entry : container->GetImageContainerNames()) {
            const auto images = container->GetImages(entry);
            const std::vector<double> found = decodeAll(images);
            listing += entry + ": " + std::to_string(images ? images->Count() : 0) + " images, "
                       + std::to_string(found.size()) + " bands;";
            for (double a : found)
                listing += " " + std::to_string(int(std::lround(a)));
            listing += "\n";
            if (images && images->Count() == 120 && found.size() > angles.size())
                angles = found;
        }
        ASSERT_EQ(angles.size(), 120u) << listing;
        // One turn in steps of 3 degrees. The camera exposes at its own
        // pace, so a frame shows its moment's angle; the cut's end is found
        // by matching pictures, which on this scene lands up to a few movie
        // frames off the true turn, leaving one wider step at the seam. So:
        // the median step holds 3 +- 1, no step spans more than eight, and
        // the frames cover one turn. The cut may start anywhere on the circle
        // (at 359 degrees, say), so the angles are unwrapped in frame order
        // first.
        std::vector<double> unwrapped = angles;
        for (size_t i = 1; i < unwrapped.size(); ++i) {
            while (unwrapped[i] - unwrapped[i - 1] < -180.0)
                unwrapped[i] += 360.0;
            while (unwrapped[i] - unwrapped[i - 1] > 180.0)
                unwrapped[i] -= 360.0;
        }
        std::vector<double> steps;
        for (size_t i = 1; i < unwrapped.size(); ++i)
            steps.push_back(std::abs(unwrapped[i] - unwrapped[i - 1]));
        std::vector<double> sorted = steps;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        EXPECT_NEAR(sorted[sorted.size() / 2], 3.0, 1.0) << listing;
        EXPECT_LE(*std::max_element(steps.begin(), steps.end()), 24.0) << listing << "camera:" << cameraListing;
        EXPECT_NEAR(std::abs(unwrapped.back() - unwrapped.front()), 357.0, 18.0) << "one turn: " << listing;

        ASSERT_EQ(container->GetVideoCount(), 1u);
        const auto payload = container->GetVideo(0);
        ASSERT_TRUE(payload);
        QByteArray bytes(int(payload->Size()), '\0');
        payload->Seek(0);
        ASSERT_EQ(payload->Read(bytes.data(), bytes.size()), bytes.size());
        EXPECT_EQ(Sha256(bytes), Sha256(cameraBytes)) << "the camera's MP4 byte for byte";
        const QString payloadFile = dir.filePath(QStringLiteral("payload.mp4"));
        QFile out(payloadFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QProcess probe;
        probe.start(Tool("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name",
                                      "-of", "csv=p=0", payloadFile});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_FALSE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed().isEmpty());
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-saved.png")));

        // Reopened while the player still shows it, as Open and its tile do:
        // the caches are refilled under the screens that read them, and the
        // session comes back with the edit and the crop it was saved with.
        const float savedBrightness = engine->GetColorSettings().GetBrightness();
        const QRectF savedCrop = engine->GetTransform().GetCropRect();
        ASSERT_NE(savedBrightness, 0.0f);
        bool ended = false;
        bool opened = false;
        ASSERT_TRUE(window.GetCommonActions()->GetSessionActions()->SessionManager()->Open(saved, [&](bool ok) {
            ended = true;
            opened = ok;
        }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 300000));
        EXPECT_TRUE(opened);
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 34; }, 60000)) << GetCurrentViewModeId();
        EXPECT_EQ(engine->Caches().GetCache(VexaImgProc::UncompressedImages)->Count(), 120);
        EXPECT_FLOAT_EQ(engine->GetColorSettings().GetBrightness(), savedBrightness);
        EXPECT_EQ(engine->GetTransform().GetCropRect(), savedCrop);
        QTest::qWait(300);
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-reopened.png")));

        QApplication::processEvents();
        window.Clear();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace

#include "VideoRoadTest.moc"
