// The studio in-process on the X server: photos imported through the main
// window reach the crop screen, which turns and crops them in the image
// engine's preview and continues to the editor. Screenshots of both screens
// go below the build folder.
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/PhotoImportRoad.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/RenderedShots.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewView.h"
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/multiview/View.h"
#include "render/surface/RenderSurface.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SignInGate.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/cropview/VexaCropView.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "tests/screens/support/StudioIds.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/controls/VexaSlider.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace {

using rendershots::ReadSurface;

velmoratest::SandboxHome g_home;

// Drawn on the X server the test command starts, so the window takes that
// screen's size; offscreen without one.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

using namespace studioids;
constexpr int kPhotoWidth = 480;
constexpr int kPhotoHeight = 320;

// Photo k: grey with a red marker in the upper-left quarter that moves a
// little from photo to photo.
cv::Mat MarkedPhoto(int k)
{
    cv::Mat photo(kPhotoHeight, kPhotoWidth, CV_8UC3, cv::Scalar(170, 170, 170));
    cv::rectangle(photo, cv::Rect(40 + 4 * k, 40, 90, 70), cv::Scalar(30, 30, 230), cv::FILLED);
    cv::circle(photo, cv::Point(kPhotoWidth / 2, kPhotoHeight / 2), 50, cv::Scalar(200, 120, 40), cv::FILLED);
    return photo;
}


// The centre of the pixels of one colour left of column `width`; (-1, -1)
// without any.
QPointF CentreOf(const QImage& image, int width, bool (*match)(const QColor&))
{
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < width; x += 2)
            if (match(image.pixelColor(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

bool IsMarkerRed(const QColor& c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

bool IsCentreBlue(const QColor& c)
{
    return c.blue() > 150 && c.red() < 90;
}

// Where the red marker stands from the blue disc at the photo's centre, in
// the first view of the surface (the crop screen shows a second one on the
// right); null when either is missing.
QPointF MarkerOffset(const QImage& surface, bool firstViewOnly)
{
    const int width = firstViewOnly ? surface.width() / 2 : surface.width();
    const QPointF red = CentreOf(surface, width, IsMarkerRed);
    const QPointF blue = CentreOf(surface, width, IsCentreBlue);
    if (red.x() < 0 || blue.x() < 0)
        return QPointF();
    return red - blue;
}

// The mean grey level of a surface.
double MeanGrey(const QImage& image)
{
    double sum = 0;
    long n = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            sum += qGray(image.pixel(x, y));
            ++n;
        }
    return n ? sum / n : 0.0;
}

// The window with the render surface drawn where the render widget sits.
QImage WindowShot(QWidget& window, const QImage& surface)
{
    QImage shot = window.grab().toImage();
    QWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (widget && widget->isVisible()) {
        QPainter painter(&shot);
        painter.drawImage(widget->mapTo(&window, QPoint()), surface);
    }
    return shot;
}

QImage SettledSurface()
{
    QImage last;
    QImage shot;
    (void)QTest::qWaitFor(
        [&] {
            QTest::qWait(50);
            shot = ReadSurface();
            const bool same = shot == last && !MarkerOffset(shot, false).isNull();
            last = shot;
            return same;
        },
        30000);
    return shot;
}

// The crop handler's frame in window pixels of the render widget.
QRect CropFrameOnScreen()
{
    const auto handler = VexaImgProc::GetImgProcLib()->GetHandlers()->GetSelectCrop();
    return handler ? handler->Selection() : QRect();
}

// Drags the crop frame in to the upper-left part of the picture, as the
// operator does, then flips and turns it with the screen's
// buttons. Each step keeps the crop's pixels (the normalized crop of the
// photo) and shows the frame where those pixels went; undoing the step
// gives the drawn frame back.
void ExpectCropFollowsThePicture(QWidget& window, RevidovuzClass& ui, const QString& shots)
{
    auto engine = VexaImgProc::GetImgProcLib();
    VexaImgProc::ImageTransform& transform = engine->GetTransform();
    const auto handler = engine->GetHandlers()->GetSelectCrop();
    ASSERT_TRUE(handler);
    auto* widget = dynamic_cast<VexaRender::RenderWidget*>(RenderSystem::Instance().GetRenderWidget());
    ASSERT_TRUE(widget && widget->Window());
    const QRect picture = handler->PictureRect();
    ASSERT_GT(picture.width(), 100) << "the picture is laid out";
    // The crop frame is drawn and dragged in the second view (the first
    // one shows the cropped result); events reach it in its own pixels.
    const auto cropView = engine->GetPreviewRenderer()->View().View(3);
    ASSERT_TRUE(cropView);
    const QPoint offset = widget->ToLogicalPixels(QPoint(cropView->GetX(), cropView->GetTop()));
    const QPoint from = picture.topLeft() + QPoint(picture.width() / 10, picture.height() / 8);
    const QPoint to = picture.topLeft() + QPoint(picture.width() * 2 / 5, picture.height() / 2);
    // The frame starts as the whole picture: its top-left and bottom-right
    // handles are dragged in.
    const auto drag = [&](QPoint start, QPoint end) {
        QTest::mousePress(widget->Window(), Qt::LeftButton, Qt::NoModifier, start + offset);
        QTest::mouseMove(widget->Window(), (start + end) / 2 + offset);
        QTest::mouseMove(widget->Window(), end + offset);
        QTest::mouseRelease(widget->Window(), Qt::LeftButton, Qt::NoModifier, end + offset);
    };
    drag(CropFrameOnScreen().topLeft(), from);
    drag(CropFrameOnScreen().bottomRight(), to);
    const QRectF drawnCrop = transform.GetCropRect();
    const QRect drawnFrame = CropFrameOnScreen();
    ASSERT_LT(drawnCrop.width(), 0.5) << "the drag sets the crop";
    ASSERT_LT(drawnCrop.right(), 0.5);
    EXPECT_NEAR(drawnFrame.left(), from.x(), 1);
    EXPECT_NEAR(drawnFrame.bottom(), to.y(), 1);

    const auto expectSameCrop = [&](const char* step) {
        const QRectF crop = transform.GetCropRect();
        EXPECT_NEAR(crop.left(), drawnCrop.left(), 1e-3) << step;
        EXPECT_NEAR(crop.top(), drawnCrop.top(), 1e-3) << step;
        EXPECT_NEAR(crop.width(), drawnCrop.width(), 1e-3) << step;
        EXPECT_NEAR(crop.height(), drawnCrop.height(), 1e-3) << step;
    };
    const auto expectFrame = [](const QRect& frame, const QRect& expected, const char* step) {
        EXPECT_NEAR(frame.left(), expected.left(), 2) << step;
        EXPECT_NEAR(frame.top(), expected.top(), 2) << step;
        EXPECT_NEAR(frame.right(), expected.right(), 2) << step;
        EXPECT_NEAR(frame.bottom(), expected.bottom(), 2) << step;
    };
    // The drawn frame mirrored about the picture's vertical, or horizontal, middle line.
    const int sumX = picture.left() + picture.right();
    const int sumY = picture.top() + picture.bottom();
    const QRect mirroredFrame(QPoint(sumX - drawnFrame.right(), drawnFrame.top()),
                              QPoint(sumX - drawnFrame.left(), drawnFrame.bottom()));
    const QRect upsideDownFrame(QPoint(drawnFrame.left(), sumY - drawnFrame.bottom()),
                                QPoint(drawnFrame.right(), sumY - drawnFrame.top()));

    ui.btnHFlip->click();
    expectSameCrop("after Flip Horizontal");
    expectFrame(CropFrameOnScreen(), mirroredFrame, "after Flip Horizontal");
    EXPECT_TRUE(WindowShot(window, SettledSurface()).save(shots + QStringLiteral("/crop-screen-crop-flipped.png")));
    ui.btnHFlip->click();
    expectSameCrop("after flipping back");
    expectFrame(CropFrameOnScreen(), drawnFrame, "after flipping back");

    ui.btnVFlip->click();
    expectSameCrop("after Flip Vertical");
    expectFrame(CropFrameOnScreen(), upsideDownFrame, "after Flip Vertical");
    ui.btnVFlip->click();
    expectSameCrop("after Flip Vertical back");
    expectFrame(CropFrameOnScreen(), drawnFrame, "after Flip Vertical back");

    // Four quarter turns come back to the start; each keeps the crop's pixels.
    for (int turn = 1; turn <= 4; ++turn) {
        ui.btnRotateCrop->click();
        expectSameCrop("after a quarter turn");
        if (turn == 1) {
            EXPECT_TRUE(WindowShot(window, SettledSurface()).save(shots + QStringLiteral("/crop-screen-crop-turned.png")));
        }
    }
    expectFrame(CropFrameOnScreen(), drawnFrame, "after four quarter turns");
}

TEST(ThreeDViewRoad, ImportedPhotosGoThroughTheCropScreenToTheEditor)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(kOnXServer);
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    ModeHistory::Global().Reset();
    Settings::General().DeveloperMode = false;
    SignInGate::Instance().SetState(0);
    RegService::Instance().SetCurrentUser(nullptr);
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    // Without an OpenCL device the colour filters stay off; the road is the same.
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) {
                                  (void)InstallGpuProcessors(lib);
                                  return 0;
                              }),
              0);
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
    for (int k = 0; k < 12; ++k) {
        names << QStringLiteral("photo%1.png").arg(k + 10);
        ASSERT_TRUE(cv::imwrite((folder + QLatin1Char('/') + names.last()).toStdString(), MarkedPhoto(k)));
    }
    {
        Revidovuz window(storage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        RevidovuzClass& ui = *window.Ui();
        CommonActions* actions = window.GetCommonActions();
        ASSERT_TRUE(actions && actions->PhotoImport() && actions->PhotoImport()->View());

        // Import files -> "Create a 3D view from images" -> the file order -> Continue.
        auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Second);
        ASSERT_NO_FATAL_FAILURE(screentest::ImportPhotosToTheCrop(*actions, folder, names));

        auto* crop = GetModeScreen<VexaCropView>(kCropComponent);
        ASSERT_TRUE(crop);
        auto session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(crop->Session());
        ASSERT_TRUE(session);
        EXPECT_EQ(session->GetCropAspectRatioFlag(), 2);
        EXPECT_TRUE(crop->IsRenderWidgetAttached());
        EXPECT_TRUE(crop->isAncestorOf(RenderSystem::Instance().GetRenderWidget()));
        EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 14);
        EXPECT_FALSE(ui.btnRotateCrop->isHidden());

        // The photo as imported: the marker sits left of the centre, above it.
        const QImage plain = SettledSurface();
        const QPointF marker = MarkerOffset(plain, true);
        ASSERT_FALSE(marker.isNull()) << "the preview shows the photo";
        EXPECT_LT(marker.x(), 0);
        EXPECT_LT(marker.y(), 0);
        EXPECT_GT(std::abs(marker.x()), std::abs(marker.y()));
        EXPECT_TRUE(WindowShot(window, plain).save(shots + QStringLiteral("/crop-screen.png")));

        // The upper-left quarter as the crop: the cropped view shows the
        // marker larger.
        const auto redArea = [](const QImage& surface) {
            long n = 0;
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width() / 2; ++x)
                    n += IsMarkerRed(surface.pixelColor(x, y)) ? 1 : 0;
            return n;
        };
        const long fullArea = redArea(plain);
        engine->GetTransform().SetCropRect(QRectF(0.0, 0.0, 0.5, 0.5));
        engine->GetPreviewRenderer()->UpdateViewMatrices();
        QImage cropped;
        EXPECT_TRUE(QTest::qWaitFor([&] { return redArea(cropped = ReadSurface()) > 2 * fullArea; }, 30000))
            << fullArea << " -> " << redArea(cropped);
        EXPECT_TRUE(cropped.save(shots + QStringLiteral("/crop-surface-quarter.png")));
        engine->GetTransform().SetCropRect(QRectF(0.0, 0.0, 1.0, 1.0));
        engine->GetPreviewRenderer()->UpdateViewMatrices();

        // A crop drawn with the mouse stays through every flip and turn:
        // it follows the picture on screen and keeps the same pixels.
        ExpectCropFollowsThePicture(window, ui, shots);
        // The aspect box fits that crop to 3 : 2 on screen, and the crop
        // follows the frame.
        crop->Form().chbAspectRatio->click();
        ASSERT_TRUE(crop->Form().chbAspectRatio->isChecked());
        const QRect fitted = CropFrameOnScreen();
        EXPECT_NEAR(double(fitted.width()) / fitted.height(), 1.5, 0.03) << fitted.width() << " x " << fitted.height();
        EXPECT_TRUE(engine->GetTransform().Current().useCropAspect);
        EXPECT_NEAR(engine->GetTransform().GetCropRect().width() * kPhotoWidth /
                        (engine->GetTransform().GetCropRect().height() * kPhotoHeight),
                    1.5, 0.03);
        crop->Form().chbAspectRatio->click();
        EXPECT_FALSE(engine->GetTransform().Current().useCropAspect);
        engine->GetTransform().SetCropRect(QRectF(0.0, 0.0, 1.0, 1.0));
        engine->GetPreviewRenderer()->UpdateViewMatrices();

        // Flip Horizontal: the marker goes right of the centre.
        ui.btnHFlip->click();
        const QPointF flipped = MarkerOffset(SettledSurface(), true);
        EXPECT_GT(flipped.x(), 0);
        EXPECT_LT(flipped.y(), 0);
        EXPECT_TRUE(crop->IsReversed());
        // A quarter turn back: the upper right comes to the upper left, the
        // photo on its side.
        ui.btnRotateCrop->click();
        const QImage turnedSurface = SettledSurface();
        const QPointF turned = MarkerOffset(turnedSurface, true);
        EXPECT_LT(turned.x(), 0);
        EXPECT_LT(turned.y(), 0);
        EXPECT_GT(std::abs(turned.y()), std::abs(turned.x()));
        EXPECT_EQ(engine->GetTransform().Current().rotation, 270);
        EXPECT_TRUE(WindowShot(window, turnedSurface).save(shots + QStringLiteral("/crop-screen-turned.png")));

        // Continue: the edits are committed, the editor opens on the session.
        ui.btnContinueCrop->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 11; }, 30000));
        EXPECT_EQ(engine->GetTransform().Saved().rotation, 270);
        EXPECT_EQ(engine->GetTransform().Saved().mirror, 1);
        auto* editor = GetModeScreen<Vexa3DViewEditor>(kEditorComponent);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Session(), session);
        EXPECT_FALSE(session->IsSessionSaved());
        EXPECT_TRUE(editor->isAncestorOf(RenderSystem::Instance().GetRenderWidget()));
        EXPECT_FALSE(crop->IsRenderWidgetAttached());
        EXPECT_TRUE(editor->IsUnchanged());
        const QImage edited = SettledSurface();
        const QPointF inEditor = MarkerOffset(edited, false);
        EXPECT_LT(inEditor.x(), 0) << "the editor shows the turned, mirrored photo";
        EXPECT_LT(inEditor.y(), 0);
        EXPECT_GT(std::abs(inEditor.y()), std::abs(inEditor.x()));
        EXPECT_TRUE(WindowShot(window, edited).save(shots + QStringLiteral("/editor-screen.png")));

        // Back from the untouched editor returns to the crop screen at once.
        const size_t asked = boxes->Texts().size();
        ui.btnBackEditor->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 30000));
        EXPECT_EQ(boxes->Texts().size(), asked) << boxes->Texts().back().toStdString();
        EXPECT_EQ(crop->Session(), session);
        EXPECT_TRUE(crop->IsRenderWidgetAttached());

        // Into the editor again: a brightness edit shows in the preview at
        // once (the colour filters need the GPU processors).
        ui.btnContinueCrop->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 11; }, 30000));
        if (engine->GetColorSettings().GetImageProcessor()) {
            const double before = MeanGrey(SettledSurface());
            editor->Form().sliderBrightness->setValue(60);
            QImage brighter;
            EXPECT_TRUE(QTest::qWaitFor([&] { return MeanGrey(brighter = ReadSurface()) > before + 10.0; }, 30000))
                << "the edit does not show: " << before << " -> " << MeanGrey(brighter);
            EXPECT_TRUE(WindowShot(window, brighter).save(shots + QStringLiteral("/editor-screen-brighter.png")));
        } else {
            std::cout << "No GPU image processor: the brightness edit is not drawn here\n";
        }

        QApplication::processEvents();
        window.Clear();
    }
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace
