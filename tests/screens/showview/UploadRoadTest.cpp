// The studio in-process on the X server, upload road: photos imported
// through the main window reach the 3D View player, whose file-bar upload
// runs the upload dialog (a client token of another account chosen), then
// the pipeline against the loopback HTTPS cloud, which sees that token as
// "Bearer" and stores the packs; the model's link box follows and the log
// never holds the token. Screenshots below the build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/UserTokensManager.h"
#include "screens/account/tokens/UserTokensView.h"
#include "screens/cloud/upload/CloudDialogsInstall.h"
#include "screens/cloud/upload/UploadDialogView.h"
#include "screens/batch/importphotos/ImportPhotosPresenter.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/showview/VexaShowView.h"
#include "screens/showview/VexaShowViewSettings.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/modes/ModePrototype.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/controls/VexaSlider.h"

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QNetworkProxy>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace {

using rendershots::ReadSurface;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

velmoratest::SandboxHome g_home;

// Drawn on the X server the test command starts, so the window takes that
// screen's size; offscreen without one.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

constexpr int kCropComponent = 19;
constexpr int kEditorComponent = 17;
constexpr int kPlayerComponent = 18;
constexpr int kPhotos = 12;
constexpr int kPhotoWidth = 480;
constexpr int kPhotoHeight = 320;
constexpr int kGrey = 150;

// Photo k: grey with a red marker that moves from photo to photo and a
// blue disc at the centre.
cv::Mat MarkedPhoto(int k)
{
    cv::Mat photo(kPhotoHeight, kPhotoWidth, CV_8UC3, cv::Scalar::all(kGrey));
    cv::rectangle(photo, cv::Rect(40 + 20 * k, 40, 90, 70), cv::Scalar(30, 30, 230), cv::FILLED);
    cv::circle(photo, cv::Point(kPhotoWidth / 2, kPhotoHeight / 2), 50, cv::Scalar(200, 120, 40), cv::FILLED);
    return photo;
}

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

// Every log line of the run, to look for the token in.
std::mutex g_logMutex;
QStringList g_logLines;
void RecordLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines << text;
}

// The other account the client token belongs to, as the users endpoint
// answers for it.
velmoratest::CloudPeer::Response ShopAccount()
{
    return velmoratest::CloudPeer::Json(
        200, R"({"data":{"type":"user","id":"shop-1","attributes":{"username":"shop%40x.org","alias":"shop-a"}}})");
}

// Each time a top-level widget of the class is shown, the next step runs
// on it from inside its own modal loop.
class OnShow : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;
    OnShow(const char* className, std::vector<Step> steps) : m_className(className), m_steps(std::move(steps))
    {
        qApp->installEventFilter(this);
    }
    ~OnShow() override { qApp->removeEventFilter(this); }
    int StepsRun() const { return m_done; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow() || !widget->inherits(m_className.constData()) ||
            m_done >= static_cast<int>(m_steps.size()))
            return false;
        const Step step = m_steps[m_done++];
        QPointer<QWidget> guard(widget);
        QMetaObject::invokeMethod(
            this, [guard, step] { if (guard) step(guard.data()); }, Qt::QueuedConnection);
        return false;
    }

private:
    QByteArray m_className;
    std::vector<Step> m_steps;
    int m_done = 0;
};

class UploadRoad : public KeptBuild
{
protected:
    void SetUp() override
    {
        KeptBuild::SetUp();
        // As start-up does: the cloud flows show the screens' dialogs.
        InstallCloudDialogs();
    }
};

TEST_F(UploadRoad, ThePlayersUploadGoesToTheChosenClientTokensAccount)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    ASSERT_TRUE(kOnXServer);
    LogHub::AddLogListener(&RecordLog);
    // The regional edition's language, in which the operator is told why an upload ended.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    ModeHistory::Global().Reset();
    Settings::General().DeveloperMode = false;
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    cloud::CheckingClock::Install(std::make_shared<cloud::SteadyCheckingClock>(1000.0));

    // The cloud: uploads, storage, the users endpoint for the token, the
    // model status and the connection check, all on one HTTPS server.
    const QString token = QStringLiteral("shop-token-5e1f");
    velmoratest::ModelUploadPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    peer.Server().Script("GET", "/probe", velmoratest::CloudPeer::Json(200, "ok"));
    CloudEndpoints endpoints = CloudEndpoints::Current();
    endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
    CloudEndpoints::Install(endpoints);
    peer.Server().Script("GET", "/api/users/me", ShopAccount());
    peer.Server().Script("GET", velmoratest::CloudPeer::InfoPath("shop-1", "model-9"),
                         std::vector<velmoratest::CloudPeer::Response>{
                             velmoratest::CloudPeer::ModelStatus("pending"),
                             velmoratest::CloudPeer::ModelStatus("processed")});

    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("user-7");
    user->username = QStringLiteral("operator");
    user->alias = QStringLiteral("operator-a");
    user->jwt = QStringLiteral("token-1");
    user->tokenType = QStringLiteral("JWT");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    {
        UserTokensManager store;
        store.SetUser(*user);
        store.Load();
        ASSERT_TRUE(store.AddToken(QStringLiteral("shop"), token));
        ASSERT_TRUE(store.Save());
    }
    UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
    RenderSystem::Instance().Init();
    ASSERT_TRUE(RenderSystem::Instance().Check());
    auto engine = VexaImgProc::GetImgProcLib();
    ASSERT_EQ(StartImgProcLib(*engine, RenderSystem::Instance().Manager(), RenderSystem::Instance().GetRenderWidget(),
                              [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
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
    for (int k = 0; k < kPhotos; ++k) {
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

        // Import -> crop -> editor -> player.
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        DialogScript files("QFileDialog", {[&](QWidget* widget) {
                               auto* dialog = qobject_cast<QFileDialog*>(widget);
                               ASSERT_TRUE(dialog);
                               dialog->setDirectory(folder);
                               QStringList quoted;
                               for (const QString& name : names)
                                   quoted << QStringLiteral("\"%1\"").arg(name);
                               dialog->selectFile(quoted.join(QLatin1Char(' ')));
                               static_cast<QDialog*>(dialog)->accept();
                           }});
        actions->OnClickImportPhotos();
        ASSERT_EQ(files.StepsRun(), 1);
        actions->PhotoImport()->View()->Form().btnImport->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 13; }, 120000));
        ui.btnContinueCrop->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 11; }, 30000));
        ui.btnContinueEdit->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 12; }, 60000));
        auto* player = GetModeScreen<VexaShowView>(kPlayerComponent);
        ASSERT_TRUE(player);

        // The first try: the cloud goes away for the first pack while the
        // preview is stored. The model it created for the try goes, and the
        // operator is told in the studio's language.
        std::atomic<bool> away{true};
        peer.MultiPart().SetFault([&away](const QByteArray& path, int, velmoratest::MultiPartStore::Response& answer) {
            if (!away.load() || !path.startsWith("PUT /store/1/"))
                return false;
            answer.status = 404;
            return true;
        });
        const size_t beforeFailure = boxes->Texts().size();
        OnShow failingDialog("UploadDialogView", {[&](QWidget* widget) {
                                 auto* view = static_cast<UploadDialogView*>(widget);
                                 auto* accounts = view->TokensWidget()->findChild<QComboBox*>();
                                 ASSERT_TRUE(accounts);
                                 accounts->setCurrentIndex(accounts->findText(QStringLiteral("shop")));
                                 view->TitleEdit()->setText(QStringLiteral("Road turn"));
                                 view->SkuEdit()->clear();
                                 view->TagsEdit()->clear();
                                 view->DescriptionEdit()->setPlainText(QStringLiteral("Turned on the road"));
                                 view->UploadButton()->click();
                             }});
        ui.btnUpload->click();
        EXPECT_EQ(failingDialog.StepsRun(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes->Texts().size() > beforeFailure; }, 300000)) << "no failure came";
        const QString failure = boxes->Texts().back();
        EXPECT_TRUE(failure.startsWith(TranslatorStatus::Tr(QStringLiteral("#UploadingFailed")) + QLatin1Char('\n')))
            << failure.toStdString();
        EXPECT_FALSE(failure.contains(QLatin1Char('#'))) << "every word translated: " << failure.toStdString();
        EXPECT_EQ(peer.RequestsTo("DELETE", "/api/files/model-9").size(), 1u);
        EXPECT_TRUE(peer.Models().empty()) << "no half model is left";
        {
            VexaMessageBox box(QString(), failure);
            box.show();
            QApplication::processEvents();
            EXPECT_TRUE(box.grab().toImage().save(shots + QStringLiteral("/upload-road-failed-box.png")));
        }
        EXPECT_TRUE(WindowShot(window, ReadSurface()).save(shots + QStringLiteral("/upload-road-failed.png")));
        away = false;

        // The file bar's upload again: the dialog keeps what was typed, with
        // the shop's client token.
        const size_t before = boxes->Texts().size();
        OnShow dialog("UploadDialogView", {[&](QWidget* widget) {
                                auto* view = static_cast<UploadDialogView*>(widget);
                                EXPECT_EQ(view->TitleEdit()->text(), QStringLiteral("Road turn"));
                                EXPECT_EQ(view->DescriptionEdit()->toPlainText(), QStringLiteral("Turned on the road"));
                                auto* accounts = view->TokensWidget()->findChild<QComboBox*>();
                                ASSERT_TRUE(accounts);
                                const int shop = accounts->findText(QStringLiteral("shop"));
                                ASSERT_GE(shop, 0);
                                accounts->setCurrentIndex(shop);
                                view->SkuEdit()->clear();
                                view->TagsEdit()->clear();
                                EXPECT_TRUE(view->grab().toImage().save(shots + QStringLiteral("/upload-road-dialog.png")));
                                view->UploadButton()->click();
                            }});
        ui.btnUpload->click();
        EXPECT_EQ(dialog.StepsRun(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes->Texts().size() > before; }, 300000)) << "no result came";
        const QString shown = boxes->Texts().back();
        EXPECT_TRUE(shown.contains(QStringLiteral("shop-a/model-9"))) << shown.toStdString() << [] {
            std::lock_guard<std::mutex> lock(g_logMutex);
            return g_logLines.filter(QStringLiteral("status")).join('\n').toStdString();
        }();
        EXPECT_TRUE(WindowShot(window, ReadSurface()).save(shots + QStringLiteral("/upload-road-done.png")));

        // The cloud saw the token's account on every API request and holds
        // the preview and the packs.
        EXPECT_TRUE(peer.MultiPart().Complaints().isEmpty()) << peer.MultiPart().Complaints().join('\n').toStdString();
        ASSERT_FALSE(peer.RequestsTo("POST", "/multipart/api/files").empty()) << "the upload request";
        size_t api = 0;
        for (const auto& request : peer.Server().Requests()) {
            if (!request.target.startsWith("/api/") && !request.target.startsWith("/multipart/api/"))
                continue;
            ++api;
            EXPECT_EQ(request.headers.value("authorization"), "Bearer " + token.toUtf8()) << request.target.constData();
        }
        EXPECT_GE(api, 3u) << "the account, the upload and its status at least";
        EXPECT_FALSE(peer.MultiPart().Object(QStringLiteral("key-0")).isEmpty()) << "the preview";
        EXPECT_GE(peer.MultiPart().CompletedObjects(), 2) << "the preview and at least one pack";
        EXPECT_EQ(peer.Models(), std::vector<QByteArray>{"model-9"}) << "exactly one model after the second try";

        QApplication::processEvents();
        window.Clear();
    }
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        ASSERT_FALSE(g_logLines.isEmpty());
        for (const QString& line : g_logLines)
            EXPECT_FALSE(line.contains(token)) << line.toStdString();
    }
    SignInGate::Instance().SetState(0);
    RegService::Instance().SetCurrentUser(nullptr);
    cloud::CheckingClock::Install(std::make_shared<cloud::SteadyCheckingClock>());
    engine->Shutdown();
    RenderSystem::Instance().Release();
}

} // namespace
