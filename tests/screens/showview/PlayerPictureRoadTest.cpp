// The player's picture against the edited frame, walked in the studio's
// window on the X server: ffmpeg's test pattern imported through the main
// window's video import, cropped on the crop screen by its top-left handle,
// then turned a quarter and mirrored; after each edit the player's picture,
// read back from the surface, is laid beside the photo the player's own
// export writes of the same frame at the picture's size. The session is
// saved, and every new session starts uncropped: a new import in the same
// program; a photo import of another size after a cropped session left
// unsaved, and its player's Crop; a new program reopens the saved 3D View,
// shows the same picture, and a photo import after it. Screenshots below the
// build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/FileDialogAnswer.h"
#include "tests/screens/support/NextProgram.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/StudioIds.h"
#include "tests/screens/support/StudioServices.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "render/multiview/View.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "screens/account/SignInGate.h"
#include "screens/browser/VexaBrowserDialog.h"
#include "screens/browser/items/VexaTableView.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "screens/exportdialog/chooseexport/ChooseExportView.h"
#include "screens/exportdialog/photo/ExportPhotoView.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/naming/NameVXMView.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "screens/showview/VexaShowView.h"
#include "screens/sku/VexaEditSKU.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoplayer/VideoGUI.h"
#include "tests/screens/support/XServerPlatform.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/dimensions/VexaDimensionsWidget.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

extern "C" {
#include <libavutil/log.h>
}

// Rectangles as numbers in failure messages.
inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << " " << rect.width() << " x " << rect.height() << ")";
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << " " << rect.width() << " x " << rect.height() << ")";
}

namespace {

using rendershots::ReadSurface;
using rendershots::WindowWithSurface;
using screentest::AnswerFileDialog;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

velmoratest::SandboxHome g_home;

// The encoders' statistics would bury a failure's message in the output.
const bool kOnXServer = [] {
    av_log_set_level(AV_LOG_ERROR);
    return screentest::DrawOnTheXServerWhenThere();
}();

using namespace studioids;

constexpr int kHomeMode = Revidovuz::kHomeViewMode;

// The note the saving program leaves for the one that reopens its work.
constexpr char kReopenNote[] = "VELMORA_PICTURE_REOPEN_NOTE";

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

QString ShotFolder()
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

// ffmpeg's test pattern, 1280x720 at 25 frames a second, 4 s.
bool MakeTestPattern(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(Tool("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25", "-t",
                                  "4", "-pix_fmt", "yuv420p", "-c:v", "libx264", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

// ffmpeg's test pattern as a folder of PNG photos, the first frames of the
// pattern at 25 a second.
bool MakeTestPhotos(const QString& folder, const QString& size, int count)
{
    QProcess ffmpeg;
    ffmpeg.start(Tool("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                  QStringLiteral("testsrc=size=%1:rate=25").arg(size), "-frames:v",
                                  QString::number(count), folder + QStringLiteral("/photo%02d.png")});
    return QDir().mkpath(folder) && ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0
           && QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files).size() == count;
}

class IgnoredUrls : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl&) {}
};

VexaRender::RenderWindow* RenderWindow()
{
    auto* widget = dynamic_cast<VexaRender::RenderWidget*>(RenderSystem::Instance().GetRenderWidget());
    return widget ? widget->Window() : nullptr;
}

bool WaitForMode(int mode, int ms = 120000)
{
    return QTest::qWaitFor([mode] { return GetCurrentViewModeId() == mode; }, ms);
}

// A left-button drag on the render window in small steps, as a hand moves,
// in the render window's own coordinates.
void Drag(QPoint from, QPoint to)
{
    VexaRender::RenderWindow* window = RenderWindow();
    ASSERT_NE(window, nullptr);
    const qreal ratio = RenderSystem::Instance().GetRenderWidget()->devicePixelRatioF();
    const auto at = [ratio](QPoint p) { return QPoint(int(p.x() / ratio), int(p.y() / ratio)); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(from));
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        QTest::mouseMove(window, at(from + (to - from) * i / kSteps));
        QTest::qWait(10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(to));
    QCoreApplication::processEvents();
}

void Shoot(QWidget& window, const QString& name)
{
    QCoreApplication::processEvents();
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    const int updateMode = manager->GetUpdateMode();
    EXPECT_TRUE(WindowWithSurface(window, ReadSurface()).save(ShotFolder() + QStringLiteral("/picture-road-") + name
                                                              + QStringLiteral(".png")));
    manager->SetUpdateMode(updateMode);
}

cv::Mat ToMat(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()), size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(wrapped, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

// The pixels of the player's view that the picture's quad covers, in the
// view's own pixels (origin top-left), by OpenGL's rule that a pixel belongs
// to the quad whose area holds its centre.
QRect CoveredPixels(const VexaImgProc::Matrix4& m, int width, int height)
{
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const double qx : {-1.0, 1.0})
        for (const double qy : {-1.0, 1.0}) {
            const double x = m[0] * qx + m[4] * qy + m[12];
            const double y = m[1] * qx + m[5] * qy + m[13];
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    const auto first = [](double ndc, int size) { return int(std::ceil((ndc + 1.0) / 2.0 * size - 0.5)); };
    const auto last = [](double ndc, int size) { return int(std::ceil((ndc + 1.0) / 2.0 * size - 0.5)) - 1; };
    const int x0 = std::max(0, first(left, width));
    const int x1 = std::min(width - 1, last(right, width));
    // Rows counted from the bottom, as OpenGL counts them.
    const int y0 = std::max(0, first(bottom, height));
    const int y1 = std::min(height - 1, last(top, height));
    return QRect(QPoint(x0, height - 1 - y1), QPoint(x1, height - 1 - y0));
}

// What the player's single view shows once the frame on screen has been
// redrawn from the full-size cache, and where its picture stands in it.
struct PlayerPicture
{
    cv::Mat view;
    QRect picture;
    cv::Vec3b background;
};

PlayerPicture ReadPlayerPicture(VexaImgProc::ImgProcLib& engine)
{
    PlayerPicture shown;
    VexaImgProc::PreviewRenderer* renderer = engine.GetPreviewRenderer();
    const auto view = renderer ? renderer->View().View(1) : nullptr;
    if (!view || view->GetWidth() < 2 || view->GetHeight() < 2)
        return shown;
    QImage surface;
    for (int k = 0; k <= VexaImgProc::PreviewRenderer::UpgradeRepeats + 1; ++k)
        surface = ReadSurface();
    const QRect area(view->GetX(), view->GetTop(), view->GetWidth(), view->GetHeight());
    if (!surface.rect().contains(area))
        return shown;
    shown.view = ToMat(surface.copy(area));
    shown.picture = CoveredPixels(engine.GetTransform().GetCropViewMatrices().adjusted, area.width(), area.height());
    const QColor background = renderer->View().BackgroundColor();
    shown.background = cv::Vec3b(uchar(background.blue()), uchar(background.green()), uchar(background.red()));
    return shown;
}

// Export, the photo button, the picture's size typed in with "resize to
// fit", OK, the path typed into the save dialog: the photo of the frame on
// screen as the player's export writes it.
void ExportShownPhoto(RevidovuzClass& ui, QSize size, const QString& path)
{
    DialogScript chooser("ChooseExportView",
                         {[](QWidget* widget) { static_cast<ChooseExportView*>(widget)->PhotoButton()->click(); }});
    DialogScript options("ExportPhotoView", {[size](QWidget* widget) {
                             auto* view = static_cast<ExportPhotoView*>(widget);
                             VexaDimensionsWidget* dimensions = view->Dimensions();
                             for (const auto& [field, value] : {std::make_pair(dimensions->WidthField(), size.width()),
                                                                std::make_pair(dimensions->HeightField(), size.height())}) {
                                 field->selectAll();
                                 QTest::keyClicks(field, QString::number(value));
                                 QTest::keyClick(field, Qt::Key_Tab);
                             }
                             dimensions->SetResizeChecked(true);
                             view->OkButton()->click();
                         }});
    auto file = AnswerFileDialog(path);
    QFile::remove(path);
    ui.btnExportCommon->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 120000)) << "no photo at " << path.toStdString();
    EXPECT_EQ(chooser.StepsRun(), 1);
    EXPECT_EQ(options.StepsRun(), 1);
}

// The player's view against the exported photo of its frame laid where the
// picture stands. Around the picture every pixel is the background: a
// single column of the picture drawn past its edge fails. Inside it the two
// differ only by resampling and the JPEG's rounding, which stay on thin
// lines along sharp edges, never in patches.
void ExpectThePlayerShowsTheExport(RevidovuzClass& ui, VexaImgProc::ImgProcLib& engine, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    const PlayerPicture shown = ReadPlayerPicture(engine);
    ASSERT_FALSE(shown.view.empty());
    ASSERT_FALSE(shown.picture.isEmpty());
    const QString folder = ShotFolder();
    cv::imwrite((folder + QStringLiteral("/picture-road-%1-player.png").arg(name)).toStdString(), shown.view);
    const QString photoPath = folder + QStringLiteral("/picture-road-%1-export.jpg").arg(name);
    ASSERT_NO_FATAL_FAILURE(ExportShownPhoto(ui, shown.picture.size(), photoPath));
    const cv::Mat photo = cv::imread(photoPath.toStdString(), cv::IMREAD_COLOR);
    ASSERT_EQ(photo.cols, shown.picture.width());
    ASSERT_EQ(photo.rows, shown.picture.height());

    cv::Mat expected(shown.view.size(), CV_8UC3, cv::Scalar(shown.background));
    photo.copyTo(expected(cv::Rect(shown.picture.x(), shown.picture.y(), photo.cols, photo.rows)));
    cv::imwrite((folder + QStringLiteral("/picture-road-%1-expected.png").arg(name)).toStdString(), expected);
    cv::Mat difference;
    cv::absdiff(shown.view, expected, difference);
    std::vector<cv::Mat> channels;
    cv::split(difference, channels);
    cv::Mat largest = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    cv::imwrite((folder + QStringLiteral("/picture-road-%1-difference.png").arg(name)).toStdString(), largest);

    // The view's own frame is painted over its outermost two pixels.
    cv::Mat outside(shown.view.size(), CV_8U, cv::Scalar(0));
    outside(cv::Rect(2, 2, outside.cols - 4, outside.rows - 4)).setTo(255);
    outside(cv::Rect(shown.picture.x(), shown.picture.y(), shown.picture.width(), shown.picture.height())).setTo(0);
    cv::Mat strayed = (largest > 24) & outside;
    const int stray = cv::countNonZero(strayed);
    if (stray > 0) {
        cv::Mat points;
        cv::findNonZero(strayed, points);
        const cv::Rect box = cv::boundingRect(points);
        ADD_FAILURE() << stray << " pixels around the picture " << shown.picture.x() << "," << shown.picture.y() << " "
                      << shown.picture.width() << "x" << shown.picture.height() << " are not the background, within "
                      << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
    const cv::Rect inside(shown.picture.x(), shown.picture.y(), shown.picture.width(), shown.picture.height());
    EXPECT_LT(cv::mean(largest(inside))[0], 4.0) << "the picture against the exported photo";
    cv::Mat patches;
    cv::erode(largest(inside) > 48, patches, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    EXPECT_EQ(cv::countNonZero(patches), 0) << "parts of the picture are not the exported photo's";
}

class PlayerPictureRoad : public KeptBuild
{
protected:
    void SetUp() override
    {
        KeptBuild::SetUp();
        if (IsSkipped())
            return;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        if (Tool("ffmpeg").isEmpty())
            GTEST_SKIP() << "no ffmpeg";
    }

    // As start-up leaves them for a signed-in operator: the photo export
    // asks for an account.
    void StartServices()
    {
        ASSERT_TRUE(kOnXServer);
        ASSERT_TRUE(LoadBuiltInDefaults());
        UserSettings* settings = UserSettings::Instance();
        settings->SetValue(QStringLiteral("FirstLaunch"), false);
        settings->SetValue(QStringLiteral("ShowSetStartFrameMsg"), false);
        Settings::General().DeveloperMode = false;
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

    // The clip chosen with Load 3D View, listed, Continue; on the video
    // screen a static object, Continue: the crop screen.
    void ImportToTheCropScreen(RevidovuzClass& ui, const QString& clip)
    {
        {
            auto file = AnswerFileDialog(clip);
            DialogScript list("FilesSortView", {[](QWidget* widget) {
                                  widget->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
                              }});
            ui.btnLoad3DView->click();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    auto* video = GetModeScreen<VexaVideoPlayerDialog>(kVideoComponent);
                    return GetCurrentViewModeId() == kVideoMode && video && video->GetVideoGUI()->GetPlayer();
                },
                180000))
                << GetCurrentViewModeId();
        }
        ui.rBtnStatic->setChecked(true);
        ui.btnContinueVideoPlayer->click();
        ASSERT_TRUE(WaitForMode(kCropMode, 300000)) << GetCurrentViewModeId();
        QTest::qWait(300);
    }

    // Import files on the home screen, photos, every photo of the folder,
    // Import: the crop screen.
    void ImportPhotosToTheCropScreen(RevidovuzClass& ui, const QString& folder)
    {
        const QStringList names = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        ASSERT_GE(names.size(), 2);
        DialogScript way("ChooseImportWay", {[](QWidget* widget) {
                             widget->findChild<QPushButton*>(QStringLiteral("btnBrowseLeft"))->click();
                         }});
        auto files = screentest::AnswerFileDialogWithFiles(folder, names);
        DialogScript list("FilesSortView", {[](QWidget* widget) {
                              widget->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
                          }});
        ui.btnImportFiles->click();
        ASSERT_TRUE(WaitForMode(kCropMode, 300000)) << GetCurrentViewModeId();
        EXPECT_EQ(files.StepsRun(), 1);
        QTest::qWait(300);
    }

    // Continue on the crop screen, Continue in the editor: the player.
    void ContinueToThePlayer(RevidovuzClass& ui)
    {
        ui.btnContinueCrop->click();
        ASSERT_TRUE(WaitForMode(kEditorMode)) << GetCurrentViewModeId();
        ui.btnContinueEdit->click();
        ASSERT_TRUE(WaitForMode(kPlayerMode)) << GetCurrentViewModeId();
    }

    // The crop screen of a session that was never cropped: the engine's crop
    // and the handles' selection are the whole frame.
    void ExpectTheWholeFrameSelected(QWidget& window, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        Shoot(window, name);
        EXPECT_EQ(m_engine->GetTransform().GetCropRect(), QRectF(0, 0, 1, 1)) << "the engine's crop";
        std::shared_ptr<VexaImgProc::SelectCropHandler> crop;
        QPoint origin;
        ASSERT_NO_FATAL_FAILURE(CropHandles(crop, origin));
        EXPECT_EQ(crop->Selection(), crop->PictureRect()) << "the crop screen's selection covers the whole frame";
    }

    // The crop screen's selection and the picture it lies on, in the crop
    // view's pixels, and that view's place on the surface.
    void CropHandles(std::shared_ptr<VexaImgProc::SelectCropHandler>& crop, QPoint& origin)
    {
        crop = m_engine->GetHandlers() ? m_engine->GetHandlers()->GetSelectCrop() : nullptr;
        const auto view = m_engine->GetPreviewRenderer()->View().View(3);
        ASSERT_TRUE(crop && view);
        origin = QPoint(view->GetX(), view->GetTop());
    }

    IgnoredUrls m_urls;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};

TEST_F(PlayerPictureRoad, ThePlayerShowsTheEditedFrameBeforeTheSaveAndAfterTheReopen)
{
    velmoratest::TempDir dir;
    // The operator's folders outlive the program: the saved sessions and
    // the engine's colour tables are where the next program finds them.
    const QString sessions = QString::fromStdString(dir.File("vxm"));
    const QString caches = QString::fromStdString(dir.File("cache"));
    ASSERT_TRUE(QDir().mkpath(sessions) && QDir().mkpath(caches));
    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), sessions);
    UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), caches);
    ASSERT_NO_FATAL_FAILURE(StartServices());
    const QString clip = QString::fromStdString(dir.File("testsrc.mp4"));
    ASSERT_TRUE(MakeTestPattern(clip));
    // Upright photos, neither the clip's size nor its shape.
    const QString photos = QString::fromStdString(dir.File("photos"));
    ASSERT_TRUE(MakeTestPhotos(photos, QStringLiteral("480x640"), 24));
    QString saved;
    QRectF savedCrop;
    auto storage = std::make_shared<TemporaryStorage>();
    {
        auto boxes = ScriptedBoxes::Install();
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        ASSERT_TRUE(WaitForMode(kHomeMode));
        RevidovuzClass& ui = *window.Ui();

        // The top-left handle dragged about 39 % in from the left and 14 %
        // down from the top, Continue through the editor to the player.
        ASSERT_NO_FATAL_FAILURE(ImportToTheCropScreen(ui, clip));
        EXPECT_EQ(m_engine->GetTransform().GetCropRect(), QRectF(0, 0, 1, 1)) << "the first import is uncropped";
        std::shared_ptr<VexaImgProc::SelectCropHandler> crop;
        QPoint origin;
        ASSERT_NO_FATAL_FAILURE(CropHandles(crop, origin));
        const QRect picture = crop->PictureRect();
        const QPoint inward(picture.left() + int(0.39 * picture.width()), picture.top() + int(0.14 * picture.height()));
        ASSERT_NO_FATAL_FAILURE(Drag(origin + crop->Handle(0), origin + inward));
        const QRectF cropped = m_engine->GetTransform().GetCropRect();
        EXPECT_NEAR(cropped.x(), 0.39, 0.01);
        EXPECT_NEAR(cropped.y(), 0.14, 0.01);
        EXPECT_NEAR(cropped.right(), 1.0, 0.005);
        EXPECT_NEAR(cropped.bottom(), 1.0, 0.005);
        Shoot(window, QStringLiteral("1-crop"));
        ASSERT_NO_FATAL_FAILURE(ContinueToThePlayer(ui));
        QTest::qWait(300);
        Shoot(window, QStringLiteral("2-player-cropped"));
        ExpectThePlayerShowsTheExport(ui, *m_engine, QStringLiteral("cropped"));

        // The player's Crop: a quarter turn, Continue back to the player;
        // again, a horizontal flip.
        const struct
        {
            QToolButton* button;
            const char* name;
        } edits[] = {{ui.btnRotateCrop, "turned"}, {ui.btnHFlip, "mirrored"}};
        int step = 3;
        for (const auto& edit : edits) {
            ui.btnCrop->click();
            ASSERT_TRUE(WaitForMode(kCropMode)) << GetCurrentViewModeId();
            QTest::qWait(200);
            edit.button->click();
            QTest::qWait(200);
            Shoot(window, QStringLiteral("%1-crop-%2").arg(step++).arg(QLatin1String(edit.name)));
            ui.btnContinueCrop->click();
            ASSERT_TRUE(WaitForMode(kPlayerMode)) << GetCurrentViewModeId();
            QTest::qWait(300);
            Shoot(window, QStringLiteral("%1-player-%2").arg(step++).arg(QLatin1String(edit.name)));
            ExpectThePlayerShowsTheExport(ui, *m_engine, QLatin1String(edit.name));
        }
        EXPECT_NE(m_engine->GetTransform().Current().rotation, 0);
        EXPECT_NE(m_engine->GetTransform().Current().mirror, 0);

        // Save As, the SKU skipped.
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_NE(player, nullptr);
        {
            DialogScript naming("NameVXMView", {[](QWidget* widget) {
                                    auto* view = static_cast<NameVXMView*>(widget);
                                    view->SetName(QStringLiteral("picture-road"));
                                    view->SaveButton()->click();
                                }});
            DialogScript sku("VexaEditSKU",
                             {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
            ui.btnSaveAs->click();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return player->Session() && player->Session()->IsSessionSaved(); }, 300000));
        }
        saved = player->Session()->GetSessionPath();
        savedCrop = m_engine->GetTransform().GetCropRect();

        // A new import in the same program starts with the whole frame.
        // The left bar's Back, once the save has given the buttons back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui.btnBackSV->isVisible() && ui.btnBackSV->isEnabled(); }, 60000));
        ui.btnBackSV->click();
        ASSERT_TRUE(WaitForMode(kHomeMode)) << GetCurrentViewModeId();
        ASSERT_NO_FATAL_FAILURE(ImportToTheCropScreen(ui, clip));
        ExpectTheWholeFrameSelected(window, QStringLiteral("7-crop-new-import"));

        // This one cropped too and played, then left unsaved: Back, "No" to
        // the question to save. The photos imported on the home screen start
        // with their whole frame, on the import's crop screen and on the one
        // their player's Crop opens.
        ASSERT_NO_FATAL_FAILURE(CropHandles(crop, origin));
        ASSERT_NO_FATAL_FAILURE(Drag(origin + crop->Handle(0), origin + (crop->Handle(0) + crop->Handle(3)) / 2));
        ASSERT_NE(m_engine->GetTransform().GetCropRect(), QRectF(0, 0, 1, 1));
        ASSERT_NO_FATAL_FAILURE(ContinueToThePlayer(ui));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui.btnBackSV->isVisible() && ui.btnBackSV->isEnabled(); }, 60000));
        boxes.reset();
        boxes = ScriptedBoxes::Install({screentest::BoxAnswer::Second});
        ui.btnBackSV->click();
        ASSERT_TRUE(WaitForMode(kHomeMode)) << GetCurrentViewModeId();
        ASSERT_FALSE(boxes->Texts().empty());
        EXPECT_EQ(boxes->Texts().front(), QStringLiteral("#OrbSave3DViewQuestion"));
        ASSERT_NO_FATAL_FAILURE(ImportPhotosToTheCropScreen(ui, photos));
        ExpectTheWholeFrameSelected(window, QStringLiteral("8-crop-photos-after-an-unsaved-crop"));
        ASSERT_NO_FATAL_FAILURE(ContinueToThePlayer(ui));
        ui.btnCrop->click();
        ASSERT_TRUE(WaitForMode(kCropMode)) << GetCurrentViewModeId();
        QTest::qWait(300);
        ExpectTheWholeFrameSelected(window, QStringLiteral("9-crop-photos-from-their-player"));

        boxes.reset();
        window.Clear();
    }
    StopServices();
    ASSERT_FALSE(saved.isEmpty());

    // The program has ended; the next one reopens the saved 3D View.
    screentest::RunNextProgram(QString::fromStdString(dir.File("note.json")),
                               QJsonObject{{"path", saved},
                                           {"crop", QJsonArray{savedCrop.x(), savedCrop.y(), savedCrop.width(),
                                                               savedCrop.height()}},
                                           {"vxm", sessions},
                                           {"cache", caches},
                                           {"photos", photos}},
                               kReopenNote, QStringLiteral("PlayerPictureRoad.TheNextProgramReopensTheSavedPicture"));
}

// The second program of the case above; without its note it has nothing to
// open.
TEST_F(PlayerPictureRoad, TheNextProgramReopensTheSavedPicture)
{
    if (qEnvironmentVariableIsEmpty(kReopenNote))
        GTEST_SKIP() << "runs in the program the road above starts";
    QJsonObject note;
    ASSERT_TRUE(screentest::ReadNote(kReopenNote, note));
    UserSettings::Instance()->SetValue(QStringLiteral("VXMDir"), note[QStringLiteral("vxm")].toString());
    UserSettings::Instance()->SetValue(QStringLiteral("ImgProcCacheDir"), note[QStringLiteral("cache")].toString());
    ASSERT_NO_FATAL_FAILURE(StartServices());
    {
        // Nothing reopened has changed: a question to save would answer no.
        auto boxes = ScriptedBoxes::Install({}, screentest::BoxAnswer::Second);
        auto storage = std::make_shared<TemporaryStorage>();
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        // Open, the session's tile, Open.
        ui.btnOpen->click();
        VexaBrowserDialog* browser = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                browser = GetModeScreen<VexaBrowserDialog>(kBrowserComponent);
                return GetCurrentViewModeId() == kBrowserMode && browser && browser->TableView()
                       && browser->TableView()->isVisible() && browser->BrowsingManager()->GetItemsCount() >= 1;
            },
            60000));
        auto manager = browser->BrowsingManager();
        int position = -1;
        for (int i = 0; i < manager->GetItemsCount(); ++i)
            if (manager->GetItem(i)
                && QFileInfo(manager->GetItem(i)->path) == QFileInfo(note[QStringLiteral("path")].toString()))
                position = i;
        ASSERT_GE(position, 0);
        VexaTableView* tiles = browser->TableView();
        const int columns = tiles->model()->columnCount();
        tiles->clearSelection();
        tiles->selectionModel()->select(tiles->model()->index(position / columns, position % columns),
                                        QItemSelectionModel::Select);
        QTest::qWait(200);
        browser->Form().btnOpen->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
                return GetCurrentViewModeId() == kReopenedPlayerMode && player && player->Session()
                       && !browser->SessionManager()->IsBusy();
            },
            300000))
            << GetCurrentViewModeId();
        QTest::qWait(300);
        const QJsonArray crop = note[QStringLiteral("crop")].toArray();
        EXPECT_EQ(m_engine->GetTransform().GetCropRect(),
                  QRectF(crop[0].toDouble(), crop[1].toDouble(), crop[2].toDouble(), crop[3].toDouble()))
            << "the saved crop comes back";
        Shoot(window, QStringLiteral("10-player-reopened"));
        ExpectThePlayerShowsTheExport(ui, *m_engine, QStringLiteral("reopened"));

        // The reopen gave the engine the saved crop; the photos imported
        // next start with their whole frame.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui.btnBackSV->isVisible() && ui.btnBackSV->isEnabled(); }, 60000));
        ui.btnBackSV->click();
        ASSERT_TRUE(WaitForMode(kHomeMode)) << GetCurrentViewModeId();
        ASSERT_NO_FATAL_FAILURE(ImportPhotosToTheCropScreen(ui, note[QStringLiteral("photos")].toString()));
        ExpectTheWholeFrameSelected(window, QStringLiteral("11-crop-photos-after-the-reopen"));
        boxes.reset();
        window.Clear();
    }
    StopServices();
}

} // namespace

#include "PlayerPictureRoadTest.moc"
