// The 3D View road end to end, in one process with the main window on the
// X server: the simulated Canon camera in movie mode follows the angle file
// of the simulated turntable (socat, time-scaled); Start records 1.1 turns,
// the MP4 goes to the video-based screen (static, Continue), then the crop
// screen, the editor (a brightness edit) and the player, which exports the
// video and saves the session with Save As. The container is read back with
// the container reader; each screen's screenshot is kept. A second road
// saves a recorded and an imported 3D View, each cropped and edited (a turn
// recorded after them starts uncropped), and starts the program anew to
// reopen them from the session browser.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/NextProgram.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/StudioIds.h"
#include "tests/screens/support/StudioServices.h"
#include "tests/screens/support/XServerPlatform.h"
#include "tests/turntable/support/SimulatedTurntable.h"
#include "tests/widgets/tone/ToneTestSupport.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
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
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "imageprocessing/vimage/CvImage.h"
#include "render/core/IRenderWidget.h"
#include "render/multiview/View.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "screens/account/SignInGate.h"
#include "screens/browser/VexaBrowserDialog.h"
#include "screens/browser/items/BrowserItems.h"
#include "screens/browser/manager/FileBrowsingManager.h"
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
#include "screens/videosloader/VideosLoaderPresenter.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "turntable/panel/TurntablePresenter.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/binders/CurvesWidgetBinder.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/tone/CurvesWidget.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTableView>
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

const bool kNoNativeDialogs = screentest::DrawOnTheXServerWhenThere();

// The encoders' statistics at the end of every recording and export would
// bury a failure's message in the test output.
const bool kQuietFfmpeg = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
}();

using namespace studioids;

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

// A connection to a test's local state, ended with the scope that holds it.
struct ScopedConnection
{
    QMetaObject::Connection connection;
    ~ScopedConnection() { QObject::disconnect(connection); }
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

// The mean grey of the picture's centre quarter.
double CentreGrey(const cv::Mat& picture)
{
    cv::Mat grey = picture;
    if (picture.channels() > 1)
        cv::cvtColor(picture, grey, picture.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return cv::mean(grey(cv::Rect(grey.cols * 3 / 8, grey.rows * 3 / 8, grey.cols / 4, grey.rows / 4)))[0];
}

// The mean grey of the centre quarter of the first frame ffmpeg decodes.
double FirstFrameCentreGrey(const QString& file, const QString& shot)
{
    QProcess decoder;
    decoder.start(Tool("ffmpeg"), {"-v", "error", "-y", "-i", file, "-frames:v", "1", shot});
    if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return -1;
    const cv::Mat frame = cv::imread(shot.toStdString(), cv::IMREAD_GRAYSCALE);
    return frame.empty() ? -1 : CentreGrey(frame);
}

// The 3D View as the player shows it: the frames at a quarter turn apart,
// rendered as the surface holds them once the full-size picture replaced
// the preview, and the edit the engine holds. Pictures go to the folder.
QJsonObject ShownState(VexaImgProc::ImgProcLib& engine, const QString& folder, const QString& prefix)
{
    QJsonObject state;
    const auto cache = engine.Caches().GetCache(VexaImgProc::PreviewImages);
    const int count = cache ? int(cache->Count()) : 0;
    state[QStringLiteral("frames")] = count;
    QJsonArray order;
    for (int index : engine.Caches().DisplayOrder(VexaImgProc::PreviewImages))
        order.append(index);
    state[QStringLiteral("order")] = order;
    QJsonArray shots;
    QJsonArray shown;
    for (int quarter = 0; quarter < 4 && count > 0; ++quarter) {
        // The spin, as a drag leaves it, and the frame it stands for.
        const int index = quarter * count / 4;
        if (const auto spin = engine.GetHandlers() ? engine.GetHandlers()->GetImageView() : nullptr)
            spin->SetFrame(index);
        engine.GetPreviewRenderer()->ShowFrame(index);
        QImage shot;
        for (int k = 0; k <= VexaImgProc::PreviewRenderer::UpgradeRepeats + 1; ++k)
            shot = ReadSurface();
        const QString file = folder + QStringLiteral("/%1-frame%2.png").arg(prefix).arg(quarter);
        shot.save(file);
        shots.append(file);
        shown.append(engine.GetPreviewRenderer()->CurrentIndex());
    }
    state[QStringLiteral("shots")] = shots;
    state[QStringLiteral("shown")] = shown;
    state[QStringLiteral("parameters")] =
        QJsonDocument::fromJson(QByteArray::fromStdString(BuildSessionParametersJson(engine))).object();
    state[QStringLiteral("strokes")] = QString::fromStdString(engine.GetBrushStrokesJson());
    state[QStringLiteral("brightness")] = double(engine.GetColorSettings().GetBrightness());
    const QRectF crop = engine.GetTransform().GetCropRect();
    state[QStringLiteral("crop")] = QJsonArray{crop.x(), crop.y(), crop.width(), crop.height()};
    state[QStringLiteral("rotation")] = engine.GetTransform().Current().rotation;
    return state;
}

// A left-button drag through the points on a view of the engine's preview
// (1 the single one, 2 and 3 the dual pair), in the view's own pixels, as
// the pointer gives it to the render window; false without the view.
bool DragOnView(VexaImgProc::ImgProcLib& engine, int viewNumber, const std::vector<QPoint>& points)
{
    auto* widget = dynamic_cast<VexaRender::RenderWidget*>(RenderSystem::Instance().GetRenderWidget());
    const auto view = engine.GetPreviewRenderer() ? engine.GetPreviewRenderer()->View().View(viewNumber) : nullptr;
    if (!widget || !widget->Window() || !view || points.empty())
        return false;
    const qreal ratio = widget->devicePixelRatioF();
    const auto at = [&](const QPoint& p) {
        return QPoint(int((view->GetX() + p.x()) / ratio), int((view->GetTop() + p.y()) / ratio));
    };
    QTest::mousePress(widget->Window(), Qt::LeftButton, Qt::NoModifier, at(points.front()));
    for (const QPoint& p : points)
        QTest::mouseMove(widget->Window(), at(p));
    QTest::mouseRelease(widget->Window(), Qt::LeftButton, Qt::NoModifier, at(points.back()));
    return true;
}

// The mean difference of two pictures per channel (0..255); -1 when their
// sizes differ or either is missing.
double MeanDifference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.empty() || b.empty() || a.size() != b.size() || a.type() != b.type())
        return -1;
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

// How many pixels of two same-sized pictures differ by more than a fifth of
// the scale in some channel, inside a patch at least five pixels across
// that does: a lost stroke or edit, not the stored frames' compression,
// which blurs sharp edges by a pixel or two.
int StronglyDifferentPixels(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    std::vector<cv::Mat> channels;
    cv::split(difference, channels);
    cv::Mat largest = channels.front();
    for (const cv::Mat& channel : channels)
        largest = cv::max(largest, channel);
    cv::Mat patches;
    cv::erode(largest > 48, patches, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    return cv::countNonZero(patches);
}

// The reopened view against the one saved: the same edit, the same frames
// in the same order, and the same pictures on the surface.
void ExpectSameState(const QJsonObject& saved, const QJsonObject& reopened)
{
    for (const char* key : {"frames", "order", "shown", "parameters", "strokes", "brightness", "crop", "rotation"})
        EXPECT_EQ(saved[QLatin1String(key)], reopened[QLatin1String(key)])
            << key << ": saved " << QJsonDocument(QJsonObject{{"v", saved[QLatin1String(key)]}}).toJson().toStdString()
            << " reopened "
            << QJsonDocument(QJsonObject{{"v", reopened[QLatin1String(key)]}}).toJson().toStdString();
    const QJsonArray before = saved[QStringLiteral("shots")].toArray();
    const QJsonArray after = reopened[QStringLiteral("shots")].toArray();
    ASSERT_EQ(before.size(), after.size());
    for (int i = 0; i < before.size(); ++i) {
        const cv::Mat a = cv::imread(before[i].toString().toStdString(), cv::IMREAD_COLOR);
        const cv::Mat b = cv::imread(after[i].toString().toStdString(), cv::IMREAD_COLOR);
        const double difference = MeanDifference(a, b);
        ASSERT_GE(difference, 0.0) << before[i].toString().toStdString();
        EXPECT_LT(difference, 1.0) << "the player shows another picture at " << i << "/4 of the turn: "
                                   << before[i].toString().toStdString() << " against "
                                   << after[i].toString().toStdString();
        EXPECT_LT(StronglyDifferentPixels(a, b), int(a.total() / 10000))
            << "a part of the picture changed at " << i << "/4 of the turn: " << before[i].toString().toStdString()
            << " against " << after[i].toString().toStdString();
    }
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
protected:
    void SetUp() override
    {
        KeptBuild::SetUp();
        if (IsSkipped())
            return;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        if (Tool("ffmpeg").isEmpty() || Tool("ffprobe").isEmpty())
            GTEST_SKIP() << "no ffmpeg or ffprobe";
    }

    // The services start-up leaves running, for an operator who is signed
    // in and has enabled the Canon camera and the turntable.
    void StartServices()
    {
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
        screentest::SignInOperator();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "Open");
        ASSERT_NO_FATAL_FAILURE(screentest::StartRenderAndEngine(m_engine));
    }

    void StopServices()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        screentest::StopRenderAndEngine(m_engine);
    }

    // The window shown and ready, the camera found and the table connected.
    void OpenStudio(Revidovuz& window, mode3dview::Vexa3DViewDialog*& recorder)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        recorder = GetModeScreen<mode3dview::Vexa3DViewDialog>(20);
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(RecDeviceManager::Instance().GetColorDevice().lock()) << "the simulated Canon camera";
        ASSERT_TRUE(turntabletest::WaitFor([&] { return recorder->Turntable()->IsConnected(); }, 60000))
            << "the simulated turntable was not found";
        ASSERT_TRUE(turntabletest::WaitFor([&] { return ui.btnStartVideo->isVisible() && ui.btnStartVideo->isEnabled(); }));
    }

    // Start: a turn recorded, its MP4 on the video-based screen; the camera's
    // clip and the angles its frames show.
    void RecordTurn(RevidovuzClass& ui, mode3dview::Vexa3DViewDialog* recorder, const QString& folder,
                    QByteArray& cameraBytes, std::string& cameraListing)
    {
        QString received;
        const ScopedConnection receiving{QObject::connect(recorder, &mode3dview::Vexa3DViewDialog::SignalReceiveFileName,
                                                          recorder, [&](const QString& path) { received = path; })};
        auto* videoScreen = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
        // The table's end of turn stops the camera through the window's event
        // loop; on a machine so busy that software OpenGL holds that loop for
        // seconds, the stop comes late and the clip ends in a long still tail
        // no turn search is meant for. Like an operator who sees the camera
        // run on, go back and record again.
        const int recorderMode = GetCurrentViewModeId();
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
            const QString recorded = folder + QStringLiteral("/recorded.mp4");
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
    }

    // On the crop screen: a quarter turn and a corner handle dragged in,
    // Continue; in the editor a brighter picture, a raised curve and a brush
    // stroke, Continue; the player shows the session.
    void CropAndEdit(Revidovuz& window, const QString& name)
    {
        RevidovuzClass& ui = *window.Ui();
        const int rotation = m_engine->GetTransform().Current().rotation;
        ui.btnRotateCrop->click();
        ASSERT_NE(m_engine->GetTransform().Current().rotation, rotation) << "the quarter turn";
        QTest::qWait(200);
        const auto crop = m_engine->GetHandlers() ? m_engine->GetHandlers()->GetSelectCrop() : nullptr;
        ASSERT_TRUE(crop) << "the crop screen's handles";
        const QRect picture = crop->PictureRect();
        const QPoint corner = crop->Handle(0);
        const QPoint inward = corner + QPoint(picture.width() / 8, picture.height() / 10);
        ASSERT_TRUE(DragOnView(*m_engine, 3, {corner, (corner + inward) / 2, inward}));
        ASSERT_NE(m_engine->GetTransform().GetCropRect(), QRectF(0, 0, 1, 1)) << "the handle's drag crops";
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/reopen-%1-crop.png").arg(name)));
        ui.btnContinueCrop->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 11; }, 60000));
        auto* editor = GetModeScreen<Vexa3DViewEditor>(kEditorComponent);
        ASSERT_TRUE(editor);

        editor->Form().sliderBrightness->setValue(25);
        ui.btnCurves->click();
        QWidget* curves = editor->CurvesBinder()->Widget();
        ASSERT_TRUE(curves && curves->isVisible());
        // The editor lays its points out as it paints them.
        curves->repaint();
        const std::string flatParameters = BuildSessionParametersJson(*m_engine);
        // The shadows' point, found as the operator finds it: the pointer
        // over it turns into a hand. Dragged up, it lifts the dark tones.
        QPoint grip(-1, -1);
        for (int y = curves->height() / 2; y < curves->height() * 7 / 8 && grip.x() < 0; ++y)
            for (int x = curves->width() / 8; x < curves->width() / 2 && grip.x() < 0; ++x) {
                velmoratest::Move(curves, QPoint(x, y));
                if (curves->cursor().shape() == Qt::PointingHandCursor)
                    grip = QPoint(x, y);
            }
        ASSERT_GE(grip.x(), 0) << "no curve point under the pointer";
        const QPoint raised = grip - QPoint(0, curves->height() / 5);
        velmoratest::Press(curves, grip);
        velmoratest::Move(curves, raised);
        velmoratest::Release(curves, raised);
        EXPECT_NE(BuildSessionParametersJson(*m_engine), flatParameters) << "the curve's drag";

        ui.btnPaintbrush->click();
        editor->Form().btnPaintDone->click();
        ASSERT_TRUE(editor->IsPainting());
        const std::string noStrokes = m_engine->GetBrushStrokesJson();
        const int edited = m_engine->GetPreviewRenderer()->View().IsDualView() ? 2 : 1;
        const auto view = m_engine->GetPreviewRenderer()->View().View(edited);
        ASSERT_TRUE(view);
        std::vector<QPoint> stroke;
        for (int step = 0; step <= 8; ++step)
            stroke.push_back(QPoint(view->GetWidth() * (3 + step) / 12, view->GetHeight() / 2 + step * 4));
        ASSERT_TRUE(DragOnView(*m_engine, edited, stroke));
        EXPECT_NE(m_engine->GetBrushStrokesJson(), noStrokes) << "the brush stroke";
        editor->Form().btnPaintDone->click();
        QTest::qWait(200);
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/reopen-%1-editor.png").arg(name)));
        ui.btnContinueEdit->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 12; }, 60000));
        ASSERT_TRUE(GetModeScreen<VexaShowView>(kPlayerComponent));
        QTest::qWait(300);
    }

    // Save As from the player: a name, the SKU skipped; the saved file.
    void SaveAs(RevidovuzClass& ui, const std::shared_ptr<orbsession::Photo3DSessionHandler>& session,
                const QString& name, QString& saved)
    {
        DialogScript naming("NameVXMView", {[name](QWidget* widget) {
                                auto* view = static_cast<NameVXMView*>(widget);
                                view->SetName(name);
                                view->SaveButton()->click();
                            }});
        DialogScript sku("VexaEditSKU",
                         {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
        ui.btnSaveAs->click();
        EXPECT_EQ(naming.StepsRun(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->IsSessionSaved(); }, 300000));
        saved = session->GetSessionPath();
    }

    IgnoredUrls m_urls;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};

TEST_F(VideoRoad, ARecordedTurnBecomesAPlayedEditedExportedAndSaved3DView)
{
    ASSERT_NO_FATAL_FAILURE(StartServices());
    auto engine = m_engine;
    Studio studio;
    ASSERT_TRUE(studio.IsReady()) << "socat and the turntable simulator are part of the test install";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto storage = std::make_shared<TemporaryStorage>();
    auto boxes = ScriptedBoxes::Install();
    {
        Revidovuz window(storage);
        mode3dview::Vexa3DViewDialog* recorder = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenStudio(window, recorder));
        RevidovuzClass& ui = *window.Ui();
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/video-road-recording.png")));

        QByteArray cameraBytes;
        std::string cameraListing;
        ASSERT_NO_FATAL_FAILURE(RecordTurn(ui, recorder, dir.path(), cameraBytes, cameraListing));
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
        const double plain = CentreGrey(first);
        cv::imwrite(plainShot.toStdString(), first);
        EXPECT_GT(edited, plain + 10.0) << "the exported video shows the brightness edit";

        // Save As through the session manager.
        QString saved;
        ASSERT_NO_FATAL_FAILURE(SaveAs(ui, session, QStringLiteral("video-road"), saved));

        // The container as the reader sees it.
        const auto container = vexaformat::OpenVXMContainer(saved.toStdString());
        ASSERT_TRUE(container);
        EXPECT_TRUE(container->IsType("3DView"));
        EXPECT_EQ(container->GetFrameOrder().size(), 120u);
        // The tile's picture is the frame as the player shows it, edit included.
        const auto thumbnail = container->GetThumbnail();
        const cv::Mat tile = thumbnail ? vimage::opencv::CopyToMat(thumbnail.get()) : cv::Mat();
        ASSERT_FALSE(tile.empty());
        cv::imwrite((Folder() + QStringLiteral("/video-road-tile.png")).toStdString(), tile);
        EXPECT_GT(CentreGrey(tile), plain + 10.0) << "the tile shows the brightness edit";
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
    StopServices();
}

// The note the recording program leaves for the one that reopens its work.
constexpr char kReopenNote[] = "VELMORA_REOPEN_NOTE";

// A recorded and an imported 3D View, each cropped and edited in the player
// and saved with Save As; then the program ends, and a new one (this test
// program again, running the next case alone) opens both from the session
// browser and must show what this one showed before the save.
TEST_F(VideoRoad, ARecordedAndAnImported3DViewReopenInTheNextProgramAsSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The operator's folders outlive the program: the saved sessions and
    // the engine's colour tables are where the next program finds them.
    const QString sessions = dir.filePath(QStringLiteral("vxm"));
    const QString caches = dir.filePath(QStringLiteral("cache"));
    QJsonArray saved;
    {
        ASSERT_TRUE(QDir().mkpath(sessions) && QDir().mkpath(caches));
        UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), sessions);
        UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), caches);
        ASSERT_NO_FATAL_FAILURE(StartServices());
        Studio studio;
        ASSERT_TRUE(studio.IsReady()) << "socat and the turntable simulator are part of the test install";
        const QString clip = dir.filePath(QStringLiteral("testsrc.mp4"));
        QProcess encoder;
        encoder.start(Tool("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25",
                                       "-t", "4", "-pix_fmt", "yuv420p", clip});
        ASSERT_TRUE(encoder.waitForFinished(120000) && encoder.exitCode() == 0) << encoder.readAllStandardError().data();
        auto storage = std::make_shared<TemporaryStorage>();
        auto boxes = ScriptedBoxes::Install();
        Revidovuz window(storage);
        mode3dview::Vexa3DViewDialog* recorder = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenStudio(window, recorder));
        RevidovuzClass& ui = *window.Ui();

        const auto saveFromThePlayer = [&](const QString& name) {
            auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
            auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(player->Session());
            ASSERT_TRUE(session);
            QJsonObject state = ShownState(*m_engine, Folder(), QStringLiteral("reopen-%1-saved").arg(name));
            EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/reopen-%1-before-save.png").arg(name)));
            cv::Mat plain;
            ASSERT_TRUE(m_engine->Caches().GetCache(VexaImgProc::UncompressedImages)->GetImage(0, plain));
            QString path;
            ASSERT_NO_FATAL_FAILURE(SaveAs(ui, session, name, path));
            const auto container = vexaformat::OpenVXMContainer(path.toStdString());
            ASSERT_TRUE(container);
            const auto thumbnail = container->GetThumbnail();
            const cv::Mat tile = thumbnail ? vimage::opencv::CopyToMat(thumbnail.get()) : cv::Mat();
            ASSERT_FALSE(tile.empty());
            EXPECT_GT(CentreGrey(tile), CentreGrey(plain) + 10.0) << "the saved thumbnail shows the edit";
            state[QStringLiteral("name")] = name;
            state[QStringLiteral("path")] = path;
            state[QStringLiteral("plainGrey")] = CentreGrey(plain);
            state[QStringLiteral("tileGrey")] = CentreGrey(tile);
            saved.append(state);
        };

        // Recorded: a turn of the table, static, Continue.
        QByteArray cameraBytes;
        std::string cameraListing;
        ASSERT_NO_FATAL_FAILURE(RecordTurn(ui, recorder, dir.path(), cameraBytes, cameraListing));
        ui.rBtnStatic->setChecked(true);
        ui.btnContinueVideoPlayer->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 300000));
        ASSERT_NO_FATAL_FAILURE(CropAndEdit(window, QStringLiteral("recorded")));
        ASSERT_NO_FATAL_FAILURE(saveFromThePlayer(QStringLiteral("recorded")));

        // Imported: the video loader from the home screen, Continue.
        ::SwitchViewMode(Revidovuz::kHomeViewMode);
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, 60000));
        VideosLoaderPresenter* loader = window.GetCommonActions()->VideoLoader();
        loader->SetFiles({clip});
        loader->StartLoading();
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                auto* screen = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
                return GetCurrentViewModeId() == 10 && screen && screen->GetVideoGUI()->GetPlayer();
            },
            300000));
        ui.rBtnStatic->setChecked(true);
        ui.btnContinueVideoPlayer->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 300000))
            << GetCurrentViewModeId();
        ASSERT_NO_FATAL_FAILURE(CropAndEdit(window, QStringLiteral("imported")));
        ASSERT_NO_FATAL_FAILURE(saveFromThePlayer(QStringLiteral("imported")));

        // A turn recorded after the cropped import starts with its whole frame.
        ::SwitchViewMode(Revidovuz::kHomeViewMode);
        ASSERT_TRUE(turntabletest::WaitFor(
            [&] {
                return GetCurrentViewModeId() == Revidovuz::kHomeViewMode && recorder->Turntable()->IsConnected()
                       && ui.btnStartVideo->isVisible() && ui.btnStartVideo->isEnabled();
            },
            120000));
        ASSERT_NO_FATAL_FAILURE(RecordTurn(ui, recorder, dir.path(), cameraBytes, cameraListing));
        ui.rBtnStatic->setChecked(true);
        ui.btnContinueVideoPlayer->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 300000));
        QTest::qWait(300);
        EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/reopen-recorded-after-import-crop.png")));
        EXPECT_EQ(m_engine->GetTransform().GetCropRect(), QRectF(0, 0, 1, 1)) << "the new turn's crop";
        const auto crop = m_engine->GetHandlers() ? m_engine->GetHandlers()->GetSelectCrop() : nullptr;
        ASSERT_TRUE(crop);
        EXPECT_EQ(crop->Selection(), crop->PictureRect()) << "the crop screen's selection covers the whole frame";

        QApplication::processEvents();
        window.Clear();
    }
    StopServices();

    // The program has ended; the next one reads what it saw.
    screentest::RunNextProgram(dir.filePath(QStringLiteral("note.json")),
                               QJsonObject{{"sessions", saved}, {"vxm", sessions}, {"cache", caches}}, kReopenNote,
                               QStringLiteral("VideoRoad.TheNextProgramReopensTheSaved3DViewsFromTheBrowser"));
}

// The second program of the case above; without its note it has nothing to
// open.
TEST_F(VideoRoad, TheNextProgramReopensTheSaved3DViewsFromTheBrowser)
{
    if (qEnvironmentVariableIsEmpty(kReopenNote))
        GTEST_SKIP() << "runs in the program the road above starts";
    QJsonObject note;
    ASSERT_TRUE(screentest::ReadNote(kReopenNote, note));
    const QJsonArray sessions = note[QStringLiteral("sessions")].toArray();
    ASSERT_EQ(sessions.size(), 2);
    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), note[QStringLiteral("vxm")].toString());
    UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), note[QStringLiteral("cache")].toString());
    ASSERT_NO_FATAL_FAILURE(StartServices());
    {
        auto storage = std::make_shared<TemporaryStorage>();
        // Nothing reopened has changed: a question to save would answer no.
        auto boxes = ScriptedBoxes::Install({}, screentest::BoxAnswer::Second);
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        for (const QJsonValue& entry : sessions) {
            const QJsonObject saved = entry.toObject();
            const QString name = saved[QStringLiteral("name")].toString();
            SCOPED_TRACE(name.toStdString());
            // Open, the session's tile, Open.
            ui.btnOpen->click();
            VexaBrowserDialog* browser = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    browser = GetModeScreen<VexaBrowserDialog>(kBrowserComponent);
                    return GetCurrentViewModeId() == 35 && browser && browser->TableView()
                           && browser->TableView()->isVisible() && browser->BrowsingManager()->GetItemsCount() >= 2;
                },
                60000));
            int position = -1;
            auto manager = browser->BrowsingManager();
            for (int i = 0; i < manager->GetItemsCount(); ++i)
                if (manager->GetItem(i) && manager->GetItem(i)->path == saved[QStringLiteral("path")].toString())
                    position = i;
            ASSERT_GE(position, 0) << "no tile for " << saved[QStringLiteral("path")].toString().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->GetItem(position)->preview.isEmpty(); }, 60000));
            // The tile shows the edited start frame, as the saved thumbnail did.
            const cv::Mat tile = cv::imread(manager->GetItem(position)->preview.toStdString(), cv::IMREAD_COLOR);
            ASSERT_FALSE(tile.empty());
            // The tile is the thumbnail scaled to the tile's size.
            EXPECT_NEAR(CentreGrey(tile), saved[QStringLiteral("tileGrey")].toDouble(), 8.0);
            EXPECT_GT(CentreGrey(tile), saved[QStringLiteral("plainGrey")].toDouble() + 10.0) << "the tile is edited";
            QTableView* table = browser->TableView();
            const int columns = table->model()->columnCount();
            table->clearSelection();
            table->selectionModel()->select(table->model()->index(position / columns, position % columns),
                                            QItemSelectionModel::Select);
            QTest::qWait(200);
            EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/reopen-%1-browser.png").arg(name)));
            browser->Form().btnOpen->click();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
                    return GetCurrentViewModeId() == 34 && player && player->Session()
                           && !browser->SessionManager()->IsBusy();
                },
                300000))
                << GetCurrentViewModeId();
            QTest::qWait(300);
            const QJsonObject reopened =
                ShownState(*m_engine, Folder(), QStringLiteral("reopen-%1-reopened").arg(name));
            EXPECT_TRUE(WindowShot(window).save(Folder() + QStringLiteral("/reopen-%1-reopened.png").arg(name)));
            ExpectSameState(saved, reopened);
        }
        QApplication::processEvents();
        window.Clear();
    }
    StopServices();
}

} // namespace

#include "VideoRoadTest.moc"
