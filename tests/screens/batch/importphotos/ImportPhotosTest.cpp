#include "screens/batch/importphotos/ImportPhotosPresenter.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/account/SignInGate.h"
#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/cropview/VexaCropView.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/FileDialogAnswer.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/choosers/ColorWidget.h"
#include "widgets/progress/ProgressPlate.h"
#include "widgets/progress/ProgressPlateDialog.h"
#include "widgets/progress/ProgressPlatePresenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

// Drawn on the X server the test command starts, offscreen without one.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

constexpr int kCropComponent = 19;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr double kPi = 3.14159265358979323846;

QString Message(const char* key)
{
    return TranslatorMessage::Tr(QLatin1String(key));
}

// Views of a box turning about its vertical axis, seen from the side: each
// face carries its own part of a smooth random texture, shaded by how much
// it faces the camera. A growing angle moves the front faces leftward.
class TurningBox
{
public:
    TurningBox()
        : m_texture(kFaceRows, 4 * kFaceColumns, CV_8UC3)
    {
        cv::RNG rng(2024);
        rng.fill(m_texture, cv::RNG::UNIFORM, 0, 255);
        cv::GaussianBlur(m_texture, m_texture, cv::Size(0, 0), 2.5);
        cv::normalize(m_texture, m_texture, 20, 235, cv::NORM_MINMAX);
    }

    // Four channels: transparent around the box.
    cv::Mat View(double degrees, bool alpha) const
    {
        cv::Mat view(kHeight, kWidth, alpha ? CV_8UC4 : CV_8UC3,
                     alpha ? cv::Scalar(0, 0, 0, 0) : cv::Scalar(128, 128, 128));
        const double angle = degrees * kPi / 180.0;
        for (int x = 0; x < kWidth; ++x) {
            const double screenX = x + 0.5 - kWidth / 2.0;
            double nearest = -1e9;
            int face = -1;
            double along = 0.0;
            double facing = 0.0;
            for (int i = 0; i < 4; ++i) {
                const double phi = angle + i * kPi / 2.0;
                const double towards = std::sin(phi);
                if (towards < 1e-3)
                    continue;
                const double u = (kHalfSide * std::cos(phi) - screenX) / (kHalfSide * towards);
                if (std::abs(u) > 1.0)
                    continue;
                const double depth = kHalfSide * towards + u * kHalfSide * std::cos(phi);
                if (depth > nearest) {
                    nearest = depth;
                    face = i;
                    along = u;
                    facing = towards;
                }
            }
            if (face < 0)
                continue;
            const int column = face * kFaceColumns + static_cast<int>((along + 1.0) / 2.0 * (kFaceColumns - 1));
            const double shade = 0.45 + 0.55 * facing;
            for (int row = 0; row < kFaceRows; ++row) {
                const cv::Vec3b texel = m_texture.at<cv::Vec3b>(row, column);
                const int y = kTop + row;
                for (int c = 0; c < 3; ++c) {
                    const auto value = cv::saturate_cast<uchar>(texel[c] * shade);
                    if (alpha)
                        view.at<cv::Vec4b>(y, x)[c] = value;
                    else
                        view.at<cv::Vec3b>(y, x)[c] = value;
                }
                if (alpha)
                    view.at<cv::Vec4b>(y, x)[3] = 255;
            }
        }
        return view;
    }

private:
    static constexpr int kFaceColumns = 160;
    static constexpr int kFaceRows = 160;
    static constexpr int kTop = 40;
    static constexpr double kHalfSide = 85.0;
    cv::Mat m_texture;
};

// The whole main window with every mode and its screens, as the program
// builds it; the photo import is the one its common actions made.
class ImportPhotosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kOnXServer);
        // The edition's catalogue, so shown keys are looked up, not echoed.
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        m_window = std::make_unique<Revidovuz>(m_storage);
        m_window->Ready();
        m_actions = m_window->GetCommonActions();
        ASSERT_TRUE(m_actions);
        m_import = m_actions->PhotoImport();
        ASSERT_TRUE(m_import && m_import->View());
    }

    void TearDown() override
    {
        QApplication::processEvents();
        m_window->Clear();
        m_window.reset();
        ModeHistory::Global().Reset();
    }

    QString Folder(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // view1 ... viewN, turning by `step` degrees from photo to photo.
    QStringList WriteSeries(const QString& folder, int count, double step, bool mirrored, bool alpha) const
    {
        QStringList names;
        for (int k = 0; k < count; ++k) {
            cv::Mat view = m_box.View(k * step, alpha);
            if (mirrored)
                cv::flip(view, view, 1);
            const QString name = QStringLiteral("view%1.png").arg(k + 1);
            EXPECT_TRUE(cv::imwrite((folder + QLatin1Char('/') + name).toStdString(), view));
            names << name;
        }
        return names;
    }

    static void Reject(QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }

    static FileList Paths(const QString& folder, const QStringList& names)
    {
        FileList paths;
        for (const QString& name : names)
            paths.push_back(folder + QLatin1Char('/') + name);
        return paths;
    }

    // Chooses the photos through the common actions: the sorted list shows.
    void ChooseThroughTheActions(const QString& folder, const QStringList& names)
    {
        DialogScript files("QFileDialog", {screentest::ChooseFilesAndAccept(folder, names)});
        m_actions->OnClickImportPhotos();
        ASSERT_EQ(files.StepsRun(), 1);
        ASSERT_TRUE(View().isVisible());
    }

    FilesSortView& View() const { return *m_import->View(); }
    void Select(std::initializer_list<int> rows) const
    {
        QListWidget* list = View().Form().listWgt;
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    static bool WaitForCropScreen() { return QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 120000); }

    static std::shared_ptr<orbsession::Photo3DSessionHandler> CropSession()
    {
        // View mode 13 shows the crop screen component.
        auto* crop = GetModeScreen<VexaCropView>(kCropComponent);
        return crop ? std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(crop->Session()) : nullptr;
    }

    static int EngineFrames()
    {
        const auto cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
        return cache ? static_cast<int>(cache->Count()) : 0;
    }

    static cv::Mat EngineFrame(int index)
    {
        cv::Mat frame;
        const auto cache = VexaImgProc::GetImgProcLib()->Caches().GetCache(VexaImgProc::UncompressedImages);
        if (cache)
            cache->GetImageByOriginalIndex(index, frame);
        return frame;
    }

    static void SaveScreenshot(const QImage& image, const QString& name)
    {
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name));
    }


    void ImportTurningBox(bool mirrored)
    {
        const QString folder = Folder(QStringLiteral("box"));
        const QStringList names = WriteSeries(folder, 36, 10.0, mirrored, false);
        QStringList shuffled = names;
        std::reverse(shuffled.begin(), shuffled.end());
        ChooseThroughTheActions(folder, shuffled);
        const FileList ordered = Paths(folder, names);
        ASSERT_EQ(m_import->GetPhotos(), ordered);
        ASSERT_EQ(View().GetFiles(), ordered);
        if (!mirrored)
            SaveScreenshot(View().grab().toImage(), QStringLiteral("import-photos-list.png"));

        auto boxes = ScriptedBoxes::Install();
        View().Form().btnImport->click();
        EXPECT_FALSE(View().isEnabled()) << "no second import while this one runs";
        // The plate shows at once; the import's end is queued behind it.
        ProgressPlatePresenter* plate = GetProgressPlate().Presenter();
        ASSERT_TRUE(plate && plate->Plate());
        EXPECT_TRUE(plate->Plate()->isVisible());
        EXPECT_EQ(plate->Plate()->CaptionLabel()->text(), VexaPhrases::Importing());
        if (!mirrored) {
            // Layouts only, so the import's own queued reports stay queued.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The plate is a tool window of its own: drawn where it stands
            // over the main window.
            QImage shot = m_window->grab().toImage();
            const QImage plateShot = plate->Plate()->grab().toImage();
            QPainter painter(&shot);
            painter.drawImage(plate->Plate()->mapToGlobal(QPoint()) - m_window->mapToGlobal(QPoint()), plateShot);
            painter.end();
            SaveScreenshot(shot, QStringLiteral("import-photos-plate.png"));
        }
        ASSERT_TRUE(WaitForCropScreen());
        EXPECT_FALSE(plate->Plate()->isVisible());
        EXPECT_TRUE(boxes->Texts().empty());
        EXPECT_FALSE(View().isVisible());
        EXPECT_TRUE(View().isEnabled());

        const auto session = CropSession();
        ASSERT_TRUE(session);
        EXPECT_TRUE(session->GetSession()) << "the handler made its session";
        EXPECT_EQ(session->GetDetectedClockwise(), !mirrored);
        EXPECT_FALSE(session->HasSourceMasks());
        ASSERT_EQ(EngineFrames(), 36);
        for (int k : {0, 1, 9, 10, 35}) {
            const cv::Mat photo = cv::imread((folder + QLatin1Char('/') + names[k]).toStdString(), cv::IMREAD_COLOR);
            const cv::Mat frame = EngineFrame(k);
            ASSERT_EQ(frame.size(), photo.size()) << k;
            ASSERT_EQ(frame.type(), photo.type()) << k;
            EXPECT_EQ(cv::norm(frame, photo, cv::NORM_INF), 0.0) << "frame " << k << " is " << names[k].toStdString();
        }
    }

    QTemporaryDir m_dir;
    TurningBox m_box;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<Revidovuz> m_window;
    CommonActions* m_actions = nullptr;
    ImportPhotosPresenter* m_import = nullptr;
};

TEST_F(ImportPhotosTest, OnePhotoAsksForMoreAndACancelledDialogLeavesNothing)
{
    const QString folder = Folder(QStringLiteral("one"));
    const QStringList names = WriteSeries(folder, 1, 10.0, false, false);
    auto boxes = ScriptedBoxes::Install();
    DialogScript files("QFileDialog", {screentest::ChooseFilesAndAccept(folder, names), Reject});
    m_actions->OnClickImportPhotos();
    EXPECT_EQ(files.StepsRun(), 2);
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#ImportPhotosHint")});
    EXPECT_NE(Message("#ImportPhotosHint"), QStringLiteral("#ImportPhotosHint"));
    EXPECT_FALSE(View().isVisible());
    EXPECT_TRUE(m_import->GetPhotos().empty());
    EXPECT_EQ(View().GetFilesCount(), 0);
    EXPECT_NE(GetCurrentViewModeId(), 13);
}

// 36 views, chosen in reverse name order, imported and opened in the crop
// screen; the plate is shot while the import runs.

TEST_F(ImportPhotosTest, ATurningBoxOpensTheCropScreenInNaturalOrderTurningClockwise)
{
    ImportTurningBox(false);
}

TEST_F(ImportPhotosTest, AMirroredBoxTurnsTheOtherWay)
{
    ImportTurningBox(true);
}

TEST_F(ImportPhotosTest, TheListCanBeReorderedExtendedAndPrunedBeforeContinue)
{
    const QString folder = Folder(QStringLiteral("series"));
    const QStringList names = WriteSeries(folder, 4, 10.0, false, false);
    ChooseThroughTheActions(folder, {names[0], names[1], names[2]});

    // Up and Down go through the presenter, which keeps its copy in step.
    Select({2});
    View().Form().btnUp->click();
    EXPECT_EQ(m_import->GetPhotos(), Paths(folder, {names[0], names[2], names[1]}));
    View().Form().btnDown->click();
    EXPECT_EQ(m_import->GetPhotos(), Paths(folder, {names[0], names[1], names[2]}));

    // Added photos go last, unsorted; a listed name is refused.
    const QString other = Folder(QStringLiteral("other"));
    QFile::copy(folder + QStringLiteral("/view4.png"), other + QStringLiteral("/aaa.png"));
    QFile::copy(folder + QStringLiteral("/view1.png"), other + QStringLiteral("/VIEW1.PNG"));
    {
        auto boxes = ScriptedBoxes::Install();
        DialogScript files("QFileDialog", {screentest::ChooseFilesAndAccept(other, {"VIEW1.PNG"}),
                                            screentest::ChooseFilesAndAccept(other, {"aaa.png"})});
        View().Form().btnAddFiles->click();
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#FilenamesAreNotUnique")});
        EXPECT_EQ(m_import->GetPhotos().size(), 3u);
        View().Form().btnAddFiles->click();
        EXPECT_EQ(files.StepsRun(), 2);
    }
    FileList expected = Paths(folder, {names[0], names[1], names[2]});
    expected.push_back(other + QStringLiteral("/aaa.png"));
    EXPECT_EQ(m_import->GetPhotos(), expected);
    EXPECT_EQ(View().GetFiles(), expected);

    // Remove with nothing selected says the list is empty of choices; with
    // one photo left Continue asks for more and imports nothing.
    auto boxes = ScriptedBoxes::Install();
    View().Form().listWgt->clearSelection();
    View().Form().btnRemoveFiles->click();
    Select({0, 1, 2});
    View().Form().btnRemoveFiles->click();
    EXPECT_EQ(m_import->GetPhotos(), FileList({other + QStringLiteral("/aaa.png")}));
    View().Form().btnImport->click();
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{Message("#FileListEmpty"), Message("#ImportPhotosHint")}));
    EXPECT_TRUE(View().isVisible());
    EXPECT_TRUE(View().isEnabled());
    QApplication::processEvents();
    EXPECT_NE(GetCurrentViewModeId(), 13);

    // Cancel only hides the list.
    View().Form().btnCancel->click();
    EXPECT_FALSE(View().isVisible());
    EXPECT_EQ(m_import->GetPhotos().size(), 1u);
}

TEST_F(ImportPhotosTest, AnAlphaFirstPhotoAsksForTheBackgroundColour)
{
    const QString folder = Folder(QStringLiteral("alpha"));
    const QStringList names = WriteSeries(folder, 8, 10.0, false, true);
    ChooseThroughTheActions(folder, names);
    {
        // Cancelled: the list is back in the operator's hands, nothing runs.
        bool disabledWhileAsking = false;
        DialogScript chooser("BackgroundColorSelectionView", {[&](QWidget* widget) {
                                 disabledWhileAsking = !View().isEnabled();
                                 static_cast<BackgroundColorSelectionView*>(widget)->CancelButton()->click();
                             }});
        View().Form().btnImport->click();
        EXPECT_EQ(chooser.StepsRun(), 1);
        EXPECT_TRUE(disabledWhileAsking);
        EXPECT_TRUE(View().isEnabled());
        QApplication::processEvents();
        EXPECT_NE(GetCurrentViewModeId(), 13);
    }
    // Red 30, green 140, blue 200, opaque.
    const std::uint32_t colour = 30u | (140u << 8) | (200u << 16) | (255u << 24);
    DialogScript chooser("BackgroundColorSelectionView", {[&](QWidget* widget) {
                             auto* view = static_cast<BackgroundColorSelectionView*>(widget);
                             EXPECT_EQ(view->GetColor(), 0xFFFFFFFFu) << "white unless chosen";
                             view->SetColor(colour);
                             view->ContinueButton()->click();
                         }});
    View().Form().btnImport->click();
    ASSERT_EQ(chooser.StepsRun(), 1);
    ASSERT_TRUE(WaitForCropScreen());
    const auto session = CropSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetBackgroundFillColor(), (orbsession::Rgba{{30, 140, 200, 255}}));
    EXPECT_TRUE(session->HasSourceMasks());
    ASSERT_EQ(EngineFrames(), 8);
    // Where the photo was transparent the frame shows the chosen colour.
    const cv::Mat frame = EngineFrame(0);
    ASSERT_EQ(frame.channels(), 3);
    const cv::Vec3b corner = frame.at<cv::Vec3b>(2, 2);
    const bool bgr = corner == cv::Vec3b(200, 140, 30);
    const bool rgb = corner == cv::Vec3b(30, 140, 200);
    EXPECT_TRUE(bgr || rgb) << int(corner[0]) << " " << int(corner[1]) << " " << int(corner[2]);
}

TEST_F(ImportPhotosTest, FailuresKeepTheListAndContinueRunsItAllAgain)
{
    const QString folder = Folder(QStringLiteral("failing"));
    const QStringList names = WriteSeries(folder, 5, 10.0, false, false);
    const QString first = folder + QStringLiteral("/view1.png");
    const QString third = folder + QStringLiteral("/view3.png");
    const QByteArray firstPhoto = [&] {
        QFile file(first);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(firstPhoto.isEmpty());
    {
        QFile file(first);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture");
    }
    ChooseThroughTheActions(folder, names);
    const FileList listed = View().GetFiles();

    // The first photo cannot be read: said at once, nothing imported.
    {
        auto boxes = ScriptedBoxes::Install();
        View().Form().btnImport->click();
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#ImportPhotosFailed")});
        EXPECT_TRUE(View().isEnabled());
        EXPECT_EQ(View().GetFiles(), listed);
    }
    // A photo of another size fails the import on the worker; the router says so.
    {
        QFile file(first);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(firstPhoto);
    }
    ASSERT_TRUE(cv::imwrite(third.toStdString(), cv::Mat(60, 80, CV_8UC3, cv::Scalar(10, 200, 10))));
    {
        auto boxes = ScriptedBoxes::Install();
        View().Form().btnImport->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes->Texts().empty(); }, 120000));
        EXPECT_EQ(boxes->Texts(), std::vector<QString>{Message("#ImportPhotosFailed")});
        QApplication::processEvents();
        EXPECT_TRUE(View().isVisible());
        EXPECT_TRUE(View().isEnabled());
        EXPECT_EQ(View().GetFiles(), listed);
        EXPECT_NE(GetCurrentViewModeId(), 13);
        EXPECT_EQ(EngineFrames(), 0);
    }
    // Mended on disc, the same list imports on the next Continue.
    ASSERT_TRUE(cv::imwrite(third.toStdString(), m_box.View(20.0, false)));
    auto boxes = ScriptedBoxes::Install();
    View().Form().btnImport->click();
    ASSERT_TRUE(WaitForCropScreen());
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(EngineFrames(), 5);
    EXPECT_FALSE(View().isVisible());
}

} // namespace
