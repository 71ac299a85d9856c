// The studio in-process on the X server, upload road: photos imported
// through the main window reach the 3D View player, whose file-bar upload
// runs the upload dialog (a client token of another account chosen), then
// the pipeline against the loopback HTTPS cloud, which sees that token as
// "Bearer" and stores the packs; the model's link box follows and the log
// never holds the token. A model replaced by its SKU stays until its
// replacement is stored, through an outage of the storage. Screenshots
// below the build folder.
#include "tests/Module/Filtering/Processors/ProcessorFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/PhotoImportRoad.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/screens/support/StudioIds.h"
#include "tests/screens/support/XServerPlatform.h"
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
#include "Module/Cloud/Common/CloudWaitingDialog.h"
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
#include "widgets/waiting/VexaWaitingDialog.h"
#include "widgets/waiting/WaitingDialogPresenter.h"
#include "widgets/waiting/WaitingDialogService.h"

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
#include <QTextBrowser>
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
using velmoratest::LoopbackWebServer;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

velmoratest::SandboxHome g_home;

const bool kOnXServer = screentest::DrawOnTheXServerWhenThere();

using namespace studioids;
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

// The window with a dialog of its own standing over it, where the X server
// shows it (without a window manager nobody else draws them together).
QImage WindowShotWith(QWidget& window, QWidget& top)
{
    QImage shot = WindowShot(window, ReadSurface());
    QPainter painter(&shot);
    painter.drawImage(top.mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), top.grab().toImage());
    return shot;
}

// While away is set, the multi-part store's requests whose path starts
// with the prefix get the answer the function makes of them.
void AnswerPartsWhile(velmoratest::ModelUploadPeer& peer, const std::atomic<bool>& away, const QByteArray& prefix,
                      std::function<void(velmoratest::MultiPartStore::Response&)> answer)
{
    peer.MultiPart().SetFault(
        [&away, prefix, answer](const QByteArray& path, int, velmoratest::MultiPartStore::Response& response) {
            if (!away.load() || !path.startsWith(prefix))
                return false;
            answer(response);
            return true;
        });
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
        // As start-up does: the cloud flows show the screens' dialogs, and
        // the network services' waits show the waiting dialog.
        InstallCloudDialogs();
        WaitingDialogPresenter::Instance();
        CloudWaitingDialog::Install([] { ShowWaitingDialog(); }, [] { HideWaitingDialog(); });
        CloudWaitingDialog::InstallCancelRegistration(&AddWaitingDialogObserver, &RemoveWaitingDialogObserver);
        ASSERT_TRUE(m_dir.isValid());
        m_shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(m_shots);
    }
    void TearDown() override
    {
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        cloud::CheckingClock::Install(std::make_shared<cloud::SteadyCheckingClock>());
        if (m_engine)
            m_engine->Shutdown();
        if (m_rendering)
            RenderSystem::Instance().Release();
        CloudWaitingDialog::Install(nullptr, nullptr);
        CloudWaitingDialog::InstallCancelRegistration(nullptr, nullptr);
        KeptBuild::TearDown();
    }

    // The studio as its start leaves it on the X server, in the regional
    // edition's language, against the peer: the operator signed in past
    // the first run, the render system and the engine on its GPU filters
    // running.
    void StartStudio(velmoratest::ModelUploadPeer& peer)
    {
        ASSERT_TRUE(kOnXServer);
        LogHub::AddLogListener(&RecordLog);
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        cloud::CheckingClock::Install(std::make_shared<cloud::SteadyCheckingClock>(1000.0));
        ASSERT_TRUE(peer.Start());
        peer.Install();
        peer.Server().Script("GET", "/probe", velmoratest::CloudPeer::Json(200, "ok"));
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);

        m_user = std::make_shared<UserInfo>();
        m_user->id = QStringLiteral("user-7");
        m_user->username = QStringLiteral("operator");
        m_user->alias = QStringLiteral("operator-a");
        m_user->jwt = QStringLiteral("token-1");
        m_user->tokenType = QStringLiteral("JWT");
        RegService::Instance().SetCurrentUser(m_user);
        SignInGate::Instance().SetState(1);
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        RenderSystem::Instance().Init();
        m_rendering = true;
        ASSERT_TRUE(RenderSystem::Instance().Check());
        m_engine = VexaImgProc::GetImgProcLib();
        ASSERT_EQ(StartImgProcLib(*m_engine, RenderSystem::Instance().Manager(),
                                  RenderSystem::Instance().GetRenderWidget(),
                                  [](VexaImgProc::ImgProcLib& lib) { return InstallGpuProcessors(lib); }),
                  0);
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
    }

    // The window shown, then the marked photos imported through it, the
    // crop screen and the editor, up to the player. Boxes on the way are
    // answered by the caller's script.
    void OpenPlayer(Revidovuz& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Ready();
        const QString folder = m_dir.filePath(QStringLiteral("photos"));
        QDir().mkpath(folder);
        QStringList names;
        for (int k = 0; k < kPhotos; ++k) {
            names << QStringLiteral("photo%1.png").arg(k + 10);
            ASSERT_TRUE(cv::imwrite((folder + QLatin1Char('/') + names.last()).toStdString(), MarkedPhoto(k)));
        }
        RevidovuzClass& ui = *window.Ui();
        CommonActions* actions = window.GetCommonActions();
        ASSERT_TRUE(actions && actions->PhotoImport() && actions->PhotoImport()->View());
        ASSERT_NO_FATAL_FAILURE(screentest::ImportPhotosToTheCrop(*actions, folder, names));
        ASSERT_NO_FATAL_FAILURE(screentest::ContinueFromTheCropToThePlayer(ui));
        ASSERT_TRUE(GetModeScreen<VexaShowView>(kPlayerComponent));
    }

    // The box as the operator sees it, saved under the name.
    void ShootBox(const QString& text, const QString& name)
    {
        VexaMessageBox box(QString(), text);
        box.show();
        QApplication::processEvents();
        EXPECT_TRUE(box.grab().toImage().save(m_shots + QLatin1Char('/') + name));
    }

    // Every box shown from now on is saved as "<prefix>-<n>.png" (n from 1)
    // as the operator sees it, before the script answers it.
    void ShootEveryBox(const std::shared_ptr<ScriptedBoxes>& boxes, const QString& prefix, QWidget& window)
    {
        auto count = std::make_shared<int>(0);
        auto shoot = std::make_shared<std::function<void()>>();
        const std::weak_ptr<std::function<void()>> again = shoot;
        const std::weak_ptr<ScriptedBoxes> script = boxes;
        const QString folder = m_shots;
        const std::shared_ptr<QStringList> shown = m_boxesShown;
        const QPointer<QWidget> under(&window);
        *shoot = [folder, prefix, count, again, script, shown, under] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ++*count;
                EXPECT_TRUE(box->grab().toImage().save(QStringLiteral("%1/%2-%3.png").arg(folder, prefix).arg(*count)));
                if (under) {
                    EXPECT_TRUE(WindowShotWith(*under, *box)
                                    .save(QStringLiteral("%1/%2-%3-window.png").arg(folder, prefix).arg(*count)));
                }
                if (auto* text = box->findChild<QTextBrowser*>())
                    *shown << text->toPlainText();
            }
            const auto next = again.lock();
            const auto boxesNow = script.lock();
            if (next && boxesNow)
                boxesNow->SetBeforeAnswer(*next);
        };
        m_boxShooters.push_back(shoot);
        boxes->SetBeforeAnswer(*shoot);
    }

    QTemporaryDir m_dir;
    QString m_shots;
    std::vector<std::shared_ptr<std::function<void()>>> m_boxShooters;
    // The text each shot box showed, as the operator reads it.
    std::shared_ptr<QStringList> m_boxesShown = std::make_shared<QStringList>();
    SharedUserInfo m_user;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
    std::shared_ptr<TemporaryStorage> m_storage;
    bool m_rendering = false;
};

TEST_F(UploadRoad, ThePlayersUploadGoesToTheChosenClientTokensAccount)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    // The cloud: uploads, storage, the users endpoint for the token, the
    // model status and the connection check, all on one HTTPS server.
    const QString token = QStringLiteral("shop-token-5e1f");
    velmoratest::ModelUploadPeer peer;
    StartStudio(peer);
    ASSERT_FALSE(HasFatalFailure());
    peer.Server().Script("GET", "/api/users/me", ShopAccount());
    peer.Server().Script("GET", velmoratest::CloudPeer::InfoPath("shop-1", "model-9"),
                         std::vector<velmoratest::CloudPeer::Response>{
                             velmoratest::CloudPeer::ModelStatus("pending"),
                             velmoratest::CloudPeer::ModelStatus("processed")});
    {
        UserTokensManager store;
        store.SetUser(*m_user);
        store.Load();
        ASSERT_TRUE(store.AddToken(QStringLiteral("shop"), token));
        ASSERT_TRUE(store.Save());
    }
    const QString& shots = m_shots;
    {
        Revidovuz window(m_storage);
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        OpenPlayer(window);
        ASSERT_FALSE(HasFatalFailure());
        RevidovuzClass& ui = *window.Ui();

        // The first try: the cloud goes away for the first pack while the
        // preview is stored. The model it created for the try goes, and the
        // operator is told in the studio's language.
        std::atomic<bool> away{true};
        AnswerPartsWhile(peer, away, "PUT /store/1/",
                         [](velmoratest::MultiPartStore::Response& answer) { answer.status = 404; });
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
        ShootBox(failure, QStringLiteral("upload-road-failed-box.png"));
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
}

// The player's upload onto a SKU the account holds, "Yes" to replace it.
// The storage goes away while the new model's files are sent: the waiting
// dialog comes, the operator cancels and is told that the model with the
// SKU stays; the cloud still lists it under its SKU, whole. The next try,
// with the storage back, replaces it: the new model is stored first, then
// the old one goes, then the new one takes the SKU, and one model holds
// it, the new one.
TEST_F(UploadRoad, AModelReplacedByItsSkuGoesOnlyOnceTheNewOneIsStored)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
    const QString sku = QStringLiteral("CHAIR-7");
    velmoratest::ModelUploadPeer peer;
    peer.NumberModels();
    peer.KeepSkus();
    peer.AddModel("old-1", sku.toUtf8());
    StartStudio(peer);
    ASSERT_FALSE(HasFatalFailure());
    {
        Revidovuz window(m_storage);
        auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
        OpenPlayer(window);
        ASSERT_FALSE(HasFatalFailure());
        RevidovuzClass& ui = *window.Ui();

        // The storage is away: every part of every file breaks off.
        std::atomic<bool> away{true};
        AnswerPartsWhile(peer, away, "PUT /store/",
                         [](velmoratest::MultiPartStore::Response& answer) { answer.closeAfterBytes = 0; });
        ShootEveryBox(boxes, QStringLiteral("replace-road-cut-off-box"), window);
        OnShow dialog("UploadDialogView", {[&](QWidget* widget) {
                          auto* view = static_cast<UploadDialogView*>(widget);
                          view->TitleEdit()->setText(QStringLiteral("Oak chair"));
                          view->SkuEdit()->setText(sku);
                          view->TagsEdit()->clear();
                          view->UploadButton()->click();
                      }});
        OnShow waiting("VexaWaitingDialog", {[&](QWidget* widget) {
                           EXPECT_TRUE(widget->grab().toImage().save(m_shots + QStringLiteral("/replace-road-waiting.png")));
                           EXPECT_TRUE(WindowShotWith(window, *widget)
                                           .save(m_shots + QStringLiteral("/replace-road-waiting-window.png")));
                           static_cast<VexaWaitingDialog*>(widget)->Form().btnCancel->click();
                       }});
        // The boxes of the road so far were the import's.
        const size_t start = boxes->Texts().size();
        ui.btnUpload->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes->Texts().size() >= start + 2; }, 300000))
            << "no outcome came; the cloud holds " << peer.Models().size() << " models";
        EXPECT_EQ(dialog.StepsRun(), 1);
        EXPECT_EQ(waiting.StepsRun(), 1) << "the waiting dialog came while the storage was away";
        const std::vector<QString> first = boxes->Texts();
        EXPECT_TRUE(first[start].contains(sku)) << "the replace question: " << first[start].toStdString();
        ASSERT_FALSE(m_boxesShown->isEmpty());
        EXPECT_FALSE(m_boxesShown->front().contains(QStringLiteral("<br>")))
            << "the question shows its lines, not its markup: " << m_boxesShown->front().toStdString();
        const QString told = first[start + 1];
        EXPECT_TRUE(told.contains(TranslatorMessage::Tr(QStringLiteral("#ReplacedModelKept")).arg(sku)))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1Char('#'))) << "every word translated: " << told.toStdString();
        EXPECT_TRUE(WindowShot(window, ReadSurface()).save(m_shots + QStringLiteral("/replace-road-cut-off.png")));
        EXPECT_EQ(peer.ModelsWithSku(sku.toUtf8()), std::vector<QByteArray>{"old-1"})
            << "the old model is still listed under its SKU";
        EXPECT_TRUE(peer.IsModelComplete("old-1"));
        EXPECT_TRUE(peer.RequestsTo("DELETE", "/api/files/old-1").empty());

        // The storage is back; the file bar's upload again, "Yes" again.
        away = false;
        const size_t before = boxes->Texts().size();
        ShootEveryBox(boxes, QStringLiteral("replace-road-done-box"), window);
        OnShow again("UploadDialogView", {[&](QWidget* widget) {
                         auto* view = static_cast<UploadDialogView*>(widget);
                         EXPECT_EQ(view->SkuEdit()->text(), sku) << "the dialog keeps what was typed";
                         EXPECT_TRUE(view->grab().toImage().save(m_shots + QStringLiteral("/replace-road-dialog.png")));
                         view->UploadButton()->click();
                     }});
        ui.btnUpload->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes->Texts().size() >= before + 2; }, 300000)) << "no result came";
        EXPECT_EQ(again.StepsRun(), 1);
        const std::vector<QByteArray> holders = peer.ModelsWithSku(sku.toUtf8());
        ASSERT_EQ(holders.size(), 1u) << "one model holds the SKU";
        EXPECT_NE(holders[0], QByteArray("old-1")) << "the new one";
        EXPECT_TRUE(peer.MultiPart().Complaints().isEmpty()) << peer.MultiPart().Complaints().join('\n').toStdString();
        EXPECT_EQ(peer.Models(), std::vector<QByteArray>{holders[0]}) << "neither the old nor the cut-off model is left";
        const QString shown = boxes->Texts().back();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(holders[0]))) << "the new model's link: " << shown.toStdString();
        EXPECT_TRUE(WindowShot(window, ReadSurface()).save(m_shots + QStringLiteral("/replace-road-done.png")));

        // The new model was whole before the old one went, and took the SKU after.
        int stored = -1;
        int deleted = -1;
        int skuSet = -1;
        const auto& requests = peer.Server().Requests();
        for (int k = 0; k < int(requests.size()); ++k) {
            const LoopbackWebServer::Request& request = requests[size_t(k)];
            if (request.method == "POST" && request.target.startsWith("/multipart/api/files/multipart-complete"))
                stored = k;
            if (request.method == "DELETE" && request.target == "/api/files/old-1")
                deleted = k;
            if (request.method == "PATCH" && request.target == "/api/files/update" && request.body.contains(sku.toUtf8()))
                skuSet = k;
        }
        EXPECT_GE(stored, 0);
        EXPECT_GT(deleted, stored);
        EXPECT_GT(skuSet, deleted);

        QApplication::processEvents();
        window.Clear();
    }
}

} // namespace
