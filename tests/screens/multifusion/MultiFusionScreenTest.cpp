#include "tests/screens/multifusion/ScriptedBooth.h"
#include "tests/screens/support/RenderedShots.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"
#include "tests/support/CloudPeer.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "Sources/Utils/Network/NetListeners.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/multifusion/VexaMultiFusionDialog.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SimpleSignIn.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/account/scanagain/AskScanOneMoreTime.h"
#include "screens/naming/NameVXMView.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "widgets/controls/ComboBox.h"
#include "screens/sku/VexaEditSKU.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using multifusiontest::ScriptedBooth;

// The screenshots want the test's X screen (1920 x 1080), not the offscreen
// platform's 800 x 600; set before the test main makes the application.
// Saved scans go below a private home, not the user's folders.
velmoratest::SandboxHome g_home;

const bool g_onXServer = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

constexpr int kMultiFusionViewMode = 6;
constexpr int kMeshResultViewMode = 8;
const QString kFolder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");

std::mutex g_logMutex;
std::vector<std::string> g_log;

void CollectLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text.toStdString());
}

bool Logged(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return std::find(g_log.begin(), g_log.end(), line) != g_log.end();
}

// The studio's window on the simulated R200 with mode 6 open over a
// scripted capture sequence and a recording server connection.
class MultiFusionScreen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ModeHistory::Global().Reset();
        RenderSystem::Instance().Init();
        simrs::SimulatedHardware::Instance().Install(simrs::BuiltInHardware());
        QDir().mkpath(kFolder);
        LogHub::AddLogListener(CollectLog);
    }

    void SetUp() override
    {
        if (!RenderSystem::Instance().Check())
            GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server)";
        window = std::make_unique<Revidovuz>(nullptr);
        window->resize(1400, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Ready();
        // The station's own sensor, the simulated R200, found before the
        // server role starts (a server searches no sensors of its own).
        window->Ui()->pushBtn3dModel->click();
        QApplication::processEvents();
        ASSERT_GE(RecDeviceManager::Instance().GetDeviceCount(), 1) << "the simulated R200 was not found";
        connection = std::make_shared<velmoratest::FakeConnection>(true);
        {
            ConnectionLockGuard guard;
            MultiDeviceConnection::Instance().SetConnection(connection);
        }
        ui = window->Ui();
        boxes = screentest::ScriptedBoxes::Install();
        screen = GetModeScreen<VexaMultiFusionDialog>(kMultiFusionViewMode);
        ASSERT_NE(screen, nullptr);
        booth = std::make_shared<ScriptedBooth>();
        screen->SetBoothFactory([this] { return booth; });
        SwitchViewMode(kMultiFusionViewMode);
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), kMultiFusionViewMode);
        // The start timer opens the devices.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->StartTimer().isActive(); }, 10000));
    }
    void TearDown() override
    {
        if (window)
            SwitchViewMode(Revidovuz::kHomeViewMode);
        QApplication::processEvents();
        window.reset();
        boxes.reset();
        ConnectionLockGuard guard;
        MultiDeviceConnection::Instance().SetConnection(nullptr);
    }

    int View() const { return screen->GetViewKind(); }
    void Status(int status) { screen->UpdateOrbFusionNetworkStatus(status); }
    bool Save(const char* name, bool withSurface, int minimumColours = 4)
    {
        QApplication::processEvents();
        const QString path = kFolder + QStringLiteral("/") + QLatin1String(name);
        const QImage surface = withSurface ? rendershots::WaitForLivePicture(minimumColours) : QImage();
        QImage shot = withSurface ? rendershots::WindowWithSurface(*window, surface)
                                  : window->grab().toImage();
        return shot.save(path);
    }

    std::shared_ptr<velmoratest::FakeConnection> connection;
    std::unique_ptr<Revidovuz> window;
    RevidovuzClass* ui = nullptr;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
    VexaMultiFusionDialog* screen = nullptr;
    std::shared_ptr<ScriptedBooth> booth;
};

TEST_F(MultiFusionScreen, ModeSixOpensTheLiveViewOfEveryDeviceWithThePresetsTimes)
{
    EXPECT_EQ(screen->ViewWidget(), screen->Form().fusionWidget);
    EXPECT_EQ(screen->objectName(), QStringLiteral("MultiScan"));
    EXPECT_EQ(View(), 1);
    EXPECT_TRUE(screen->IsRenderWidgetEmbedded());
    EXPECT_TRUE(screen->HasNetworkListener());
    EXPECT_EQ(connection->NetworkListeners().size(), 1u);
    EXPECT_EQ(booth->reattached, 1);
    ASSERT_NE(screen->GetPreset(), nullptr);
    EXPECT_EQ(ui->spinRecordTimeMF->value(), screen->GetPreset()->FusionTime / 1000);
    EXPECT_FLOAT_EQ(float(ui->spinHeightMF->value()), screen->GetPreset()->InitialHeight);
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), MultiSensorViewKind);
    EXPECT_TRUE(ui->btnStartMF->isEnabled());
    EXPECT_FALSE(screen->CountdownDisplay()->isVisible());
    EXPECT_FALSE(screen->Form().frameIcon->isVisible());
}

TEST_F(MultiFusionScreen, StartFollowsTheCountdownAndARefusal)
{
    ui->spinCountDownMF->setValue(0);
    ui->spinRecordTimeMF->setValue(7);
    ui->btnStartMF->click();
    ASSERT_EQ(booth->starts.size(), 1u);
    EXPECT_EQ(std::get<1>(booth->starts[0]), 0);
    EXPECT_EQ(std::get<2>(booth->starts[0]), 7);
    EXPECT_EQ(View(), 2);
    EXPECT_EQ(screen->CountdownDisplay()->intValue(), 7) << "the timer starts at the recording time";
    EXPECT_TRUE(screen->CountdownDisplay()->isVisible());
    EXPECT_FALSE(ui->btnStartMF->isEnabled());
    screen->UpdateTimer(4);
    EXPECT_EQ(screen->CountdownDisplay()->intValue(), 4);
    EXPECT_TRUE(screen->Form().scanHint->text().isEmpty());

    // Back while recording stops and returns to the live view.
    ui->btnBackFromMF->click();
    EXPECT_EQ(booth->stops, 1);
    EXPECT_EQ(View(), 1);
    EXPECT_TRUE(ui->btnStartMF->isEnabled());

    // A countdown shows its seconds in the hint and keeps Start off.
    ui->spinCountDownMF->setValue(3);
    ui->btnStartMF->click();
    EXPECT_EQ(View(), 1);
    EXPECT_EQ(screen->Form().scanHint->text(), QStringLiteral("3"));
    EXPECT_FALSE(ui->btnStartMF->isEnabled());
    screen->UpdateTimer(2);
    EXPECT_EQ(screen->Form().scanHint->text(), QStringLiteral("2"));
    // The countdown runs in the live view, where Back leaves the screen.
    ui->btnBackFromMF->click();
    QApplication::processEvents();
    EXPECT_NE(GetCurrentViewModeId(), kMultiFusionViewMode);
    booth = std::make_shared<ScriptedBooth>();
    SwitchViewMode(kMultiFusionViewMode);
    QApplication::processEvents();
    ASSERT_EQ(GetCurrentViewModeId(), kMultiFusionViewMode);

    // A refused start leaves the live view with Start enabled.
    booth->startAnswer = false;
    ui->spinCountDownMF->setValue(0);
    ASSERT_EQ(View(), 1);
    ASSERT_TRUE(ui->btnStartMF->isEnabled());
    ui->btnStartMF->click();
    EXPECT_EQ(booth->starts.size(), 1u);
    EXPECT_EQ(View(), 1);
    EXPECT_TRUE(ui->btnStartMF->isEnabled());
    EXPECT_FALSE(screen->CountdownDisplay()->isVisible());
}

TEST_F(MultiFusionScreen, TheStatusesDriveTheViewsAndEveryViewIsShown)
{
    ASSERT_GE(RecDeviceManager::Instance().GetDeviceCount(), 1) << "the simulated R200 was not found";
    QWidget* render = RenderSystem::Instance().GetRenderWidget();
    ASSERT_TRUE(render->isVisible());
    EXPECT_GT(render->width(), 400);
    // The live view waits for the streamed pictures, not only the titles.
    ASSERT_TRUE(Save("view1-live.png", true, 24));

    Status(2);
    EXPECT_EQ(View(), 2);
    ASSERT_TRUE(Save("view2-timer.png", false));

    // Collecting: the label counts the clip being received.
    booth->received = 1;
    booth->expected = 3;
    Status(6);
    EXPECT_EQ(View(), 3);
    EXPECT_EQ(screen->StatusLabel()->text(), QStringLiteral("Downloading data 2/3"));
    EXPECT_TRUE(screen->StatusLabel()->isVisible());
    ASSERT_TRUE(Save("view3-downloading.png", false));
    booth->received = 3;
    Status(6);
    EXPECT_EQ(View(), 3) << "all received: the plate goes, the view stays";

    for (int other : {0, 1, 3, 4, 5, 7, 9, 11}) {
        Status(other);
        EXPECT_EQ(View(), 3) << other;
    }
    EXPECT_EQ(booth->meshes, 0);

    Status(8);
    EXPECT_EQ(View(), 4);
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), FusionKind);
    EXPECT_TRUE(screen->Form().frameIcon->isVisible());
    ASSERT_TRUE(Save("view4-fusion.png", true));

    Status(10);
    EXPECT_EQ(booth->meshes, 1);

    // Without texturing the mesh view stays and nothing is handed over.
    screen->GetPreset()->TextureMesh = 0;
    ASSERT_TRUE(booth->GiveSphere(0.2f));
    QSignalSpy handed(screen, &IModeDialog::SignalOpenSession);
    emit booth->SignalMeshCreated();
    QApplication::processEvents();
    EXPECT_EQ(View(), 5);
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), MeshKind);
    EXPECT_EQ(screen->CountdownDisplay()->intValue(), 0);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(GetCurrentViewModeId(), kMultiFusionViewMode);
    // A lit sphere has many shades: wait for it to be drawn.
    ASSERT_TRUE(Save("view5-mesh.png", true, 12));
}

TEST_F(MultiFusionScreen, TexturingDoneHandsTheScanToTheMeshResult)
{
    screen->GetPreset()->TextureMesh = 0;
    ASSERT_TRUE(booth->GiveSphere(0.2f));
    Status(2);
    Status(8);
    emit booth->SignalMeshCreated();
    QApplication::processEvents();
    ASSERT_EQ(View(), 5);
    QSignalSpy handed(screen, &IModeDialog::SignalOpenSession);
    emit booth->SignalThreadWorkDone();
    QApplication::processEvents();
    EXPECT_EQ(booth->deletes, 1) << "the clips go once the scan is handed over";
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.at(0).at(0).toInt(), kMeshResultViewMode);
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(
        handed.at(0).at(1).value<SharedTransmittedContainer>());
    ASSERT_NE(container, nullptr);
    auto handler = std::dynamic_pointer_cast<orbsession::ScanSessionHandler>(container->Handler());
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->GetSession(), nullptr);
    const orbsession::ScanData& data = handler->GetSession()->GetScanData();
    EXPECT_EQ(data.fusion, booth->fusion);
    EXPECT_NE(data.scene, nullptr);
    ASSERT_NE(data.parameters, nullptr);
    EXPECT_EQ(data.parameters->GetPreset()->ObjectName, QStringLiteral("FullBody"));
    // Saved later on a worker thread, where the mesh view cannot be drawn.
    EXPECT_FALSE(handler->GetSession()->preview.isNull()) << "the scan carries its picture";

    // The result screen takes the scan over and shows its mesh.
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == kMeshResultViewMode; }, 60000));
    ASSERT_TRUE(Save("view6-result.png", true, 12));

    // Leaving the unsaved scan asks whether to save it (a modal question:
    // with nobody to answer it the window's test stood still there); "No"
    // lets the studio go home.
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second});
    SwitchViewMode(Revidovuz::kHomeViewMode);
    QApplication::processEvents();
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_EQ(boxes->Texts().front(), QStringLiteral("#OrbSaveQuestion"));
    EXPECT_EQ(GetCurrentViewModeId(), Revidovuz::kHomeViewMode);
}

// A booth scan whose save fails after the user has named it (this scripted
// fusion has no volume to store): the error is shown, the scan stays on the
// result screen and the name leaves no file behind, empty or half written.
TEST_F(MultiFusionScreen, AFailedSaveOfTheHandedOverScanLeavesNoFile)
{
    screen->GetPreset()->TextureMesh = 0;
    ASSERT_TRUE(booth->GiveSphere(0.2f));
    // A processed mesh, so the save gets as far as writing the file.
    booth->fusion->SetBackupMesh(std::make_unique<OrbMesh>(*booth->fusion->GetMesh()));
    Status(2);
    Status(8);
    emit booth->SignalMeshCreated();
    QApplication::processEvents();
    emit booth->SignalThreadWorkDone();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == kMeshResultViewMode; }, 60000));

    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::First});
    screentest::DialogScript name("NameVXMView", {[](QWidget* widget) {
                                      auto* view = static_cast<NameVXMView*>(widget);
                                      view->SetName(QStringLiteral("booth-unsaved"));
                                      view->SaveButton()->click();
                                  }});
    screentest::DialogScript sku("VexaEditSKU",
                                 {[](QWidget* widget) { static_cast<VexaEditSKU*>(widget)->SkipButton()->click(); }});
    SwitchViewMode(Revidovuz::kHomeViewMode);
    const auto shown = [&](const QString& text) {
        const std::vector<QString> texts = boxes->Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("#OrbSessionSaveError")); }, 120000));
    EXPECT_EQ(name.StepsRun(), 1);
    EXPECT_TRUE(Logged("SaveSession | Can't write fusion"));
    QApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), kMeshResultViewMode) << "the scan is still there to save again";
    QDirIterator files(g_home.Home(), {QStringLiteral("booth-unsaved*")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();

    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second});
    SwitchViewMode(Revidovuz::kHomeViewMode);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == Revidovuz::kHomeViewMode; }, 60000));
}

TEST_F(MultiFusionScreen, BackInTheLiveViewAndAProcessingErrorThereLeaveTheScreen)
{
    screen->ProcessError();
    QApplication::processEvents();
    EXPECT_TRUE(Logged("ERROR. Processing error"));
    EXPECT_NE(GetCurrentViewModeId(), kMultiFusionViewMode);

    SwitchViewMode(kMultiFusionViewMode);
    QApplication::processEvents();
    ASSERT_EQ(GetCurrentViewModeId(), kMultiFusionViewMode);
    ui->btnBackFromMF->click();
    QApplication::processEvents();
    EXPECT_NE(GetCurrentViewModeId(), kMultiFusionViewMode);
}

TEST_F(MultiFusionScreen, LeavingWhileCollectingRestartsTheNetworkAndALostStationStopsTheRecording)
{
    QSignalSpy restart(screen, &VexaMultiFusionDialog::SignalRestartNetwork);
    booth->received = 0;
    // The road to collecting passes the recording, whose plate keeps Back.
    Status(2);
    Status(6);
    ASSERT_EQ(View(), 3);
    booth->status = 6;
    EXPECT_TRUE(ui->btnBackFromMF->isEnabled()) << "the plate leaves Back usable";
    EXPECT_FALSE(ui->btnStartMF->isEnabled());
    ui->btnBackFromMF->click();
    EXPECT_EQ(restart.size(), 1);
    EXPECT_EQ(View(), 1);
    EXPECT_EQ(connection->NetworkListeners().size(), 1u) << "a fresh listener replaces the old";

    // A lost station while recording, heard on the connection's thread.
    booth->status = 3;
    Status(2);
    ASSERT_EQ(View(), 2);
    const int stops = booth->stops;
    std::vector<std::shared_ptr<INetworkListener>> listeners = connection->NetworkListeners();
    ASSERT_EQ(listeners.size(), 1u);
    std::thread lost([&] { listeners[0]->OnDisconnected(std::vector<std::string>{"MID"}); });
    lost.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return View() == 1; }, 10000));
    EXPECT_EQ(booth->stops, stops + 1);

    // In the live view a lost station changes nothing.
    std::thread again([&] { listeners[0]->OnDisconnected(std::vector<std::string>{"LOW"}); });
    again.join();
    QTest::qWait(50);
    EXPECT_EQ(booth->stops, stops + 1);
}

TEST_F(MultiFusionScreen, ALanguageChangeSetsTheFormTextsAgain)
{
    screen->setWindowTitle(QStringLiteral("x"));
    screen->Form().labelIcon->setText(QStringLiteral("y"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(screen, &change);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Ombrantix"));
    EXPECT_EQ(screen->Form().labelIcon->text(), QStringLiteral("ICON"));
}

TEST_F(MultiFusionScreen, AFailedInitLeavesTheScreenWithoutViewsOrListener)
{
    SwitchViewMode(Revidovuz::kHomeViewMode);
    QApplication::processEvents();
    booth = std::make_shared<ScriptedBooth>();
    booth->initAnswer = false;
    SwitchViewMode(kMultiFusionViewMode);
    QApplication::processEvents();
    EXPECT_TRUE(Logged("Can't initialize multi fusion network"));
    EXPECT_EQ(View(), 0);
    EXPECT_FALSE(screen->HasNetworkListener());
}

// A booth run with automatic registration: each visitor signs in at Start,
// and the scan is saved and uploaded under that visitor's account; the
// cloud's users and files API is the loopback peer.
class BoothVisitors : public MultiFusionScreen
{
protected:
    void SetUp() override
    {
        MultiFusionScreen::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static const bool openCl = smalltracker::InitFusionLayer();
        if (!openCl)
            GTEST_SKIP() << "no OpenCL device for the saved scan's tracker";
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(peer.Start());
        peer.Install();
        AddVisitor(QStringLiteral("ann@x.org"), QStringLiteral("Ann-pass-5151"), QStringLiteral("Ann"), QStringLiteral("Ash"));
        AddVisitor(QStringLiteral("bea@x.org"), QStringLiteral("Bea-pass-6262"), QStringLiteral("Bea"), QStringLiteral("Birch"));
        QDir(DataPaths::Scans()).removeRecursively();
        screen->GetPreset()->TextureMesh = 0;
        ui->spinCountDownMF->setValue(0);
        // The operator who set the booth up is still signed in when the run
        // starts, as after a start-up sign-in.
        auto operatorUser = std::make_shared<UserInfo>();
        operatorUser->username = QStringLiteral("operator@x.org");
        operatorUser->firstName = QStringLiteral("Op");
        operatorUser->jwt = QStringLiteral("operator-token");
        RegService::Instance().SetCurrentUser(operatorUser);
        SignInGate::Instance().SetState(1);
        SetPendingLogout(true);
        Settings::General().AutoRegistration = true;
    }
    void TearDown() override
    {
        Settings::General().AutoRegistration = false;
        DoLogout(true);
        RegService::Instance().SetCurrentUser(nullptr);
        MultiFusionScreen::TearDown();
    }

    void AddVisitor(const QString& login, const QString& password, const QString& first, const QString& last)
    {
        velmoratest::UsersPeer::Account account;
        account.username = login;
        account.password = password;
        account.attributes = QJsonObject{{QStringLiteral("firstName"), first}, {QStringLiteral("lastName"), last}};
        peer.Users().AddAccount(account);
    }

    // Start, with the sign-in dialog answered by the step.
    int ClickStart(const screentest::DialogScript::Step& step)
    {
        screentest::DialogScript signIn("SimpleSignIn", {step});
        ui->btnStartMF->click();
        QApplication::processEvents();
        return signIn.StepsRun();
    }
    // shot: the screen with the filled-in dialog over the booth is saved
    // under this name.
    static screentest::DialogScript::Step SignsIn(const QString& login, const QString& password,
                                                  const char* shot = nullptr)
    {
        return [login, password, shot](QWidget* widget) {
            auto* dialog = static_cast<SimpleSignIn*>(widget);
            dialog->LoginBox()->setEditText(login);
            dialog->PasswordField()->setText(password);
            if (shot) {
                QApplication::processEvents();
                QGuiApplication::primaryScreen()->grabWindow(0).save(kFolder + QStringLiteral("/") + QLatin1String(shot));
            }
            dialog->SignInButton()->click();
        };
    }

    // The capture runs to its result, which the booth's result screen saves
    // and uploads as it opens.
    void ScanToTheResult()
    {
        ASSERT_TRUE(booth->GiveSphere(0.2f));
        Status(2);
        booth->received = booth->expected; // every station's clip is in
        Status(6);
        emit booth->SignalMeshCreated();
        QApplication::processEvents();
        // A volume to store, given after the mesh view so that no live
        // fusion picture is drawn from it.
        booth->fusion->SetTracker(smalltracker::MakeSmallTracker());
        booth->fusion->SetBackupMesh(std::make_unique<OrbMesh>(*booth->fusion->GetMesh()));
        emit booth->SignalThreadWorkDone();
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == kMeshResultViewMode; }, 60000));
        QApplication::processEvents();
    }

    // The booth's screen again, as after the visitor left the result.
    void BackToTheBooth()
    {
        SwitchViewMode(kMultiFusionViewMode);
        QApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), kMultiFusionViewMode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->StartTimer().isActive(); }, 10000));
    }

    // The tokens the model uploads were sent with, in order.
    QStringList UploadTokens() const
    {
        QStringList tokens;
        for (const velmoratest::CloudPeer::Request& request : peer.RequestsTo("POST", "/api/files"))
            if (request.target == "/api/files")
                tokens.append(QString::fromUtf8(request.headers.value("authorization")).section(QLatin1Char(' '), 1));
        return tokens;
    }
    static QStringList SavedScans() { return QDir(DataPaths::Scans()).entryList({QStringLiteral("*.vxm")}, QDir::Files); }
    static QString Token()
    {
        const SharedUserInfo user = RegService::Instance().GetCurrentUser();
        return user ? user->jwt : QString();
    }

    velmoratest::CloudPeer peer;
};

TEST_F(BoothVisitors, EachVisitorsScanIsSavedAndUploadedUnderTheirOwnAccount)
{
    // A visitor who closes the sign-in records nothing; the operator is
    // signed out all the same.
    EXPECT_EQ(ClickStart([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); }), 1);
    EXPECT_TRUE(booth->starts.empty());
    EXPECT_EQ(View(), 1);
    EXPECT_TRUE(ui->btnStartMF->isEnabled());
    EXPECT_EQ(SignInGate::Instance().State(), 0) << "the operator is no longer signed in";

    // The first visitor.
    ASSERT_EQ(ClickStart(SignsIn(QStringLiteral("ann@x.org"), QStringLiteral("Ann-pass-5151"))), 1);
    ASSERT_EQ(booth->starts.size(), 1u);
    const QString annToken = Token();
    ASSERT_FALSE(annToken.isEmpty());
    ScanToTheResult();
    ASSERT_EQ(UploadTokens(), QStringList{annToken});
    QStringList saved = SavedScans();
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString();
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("AnnAsh_"))) << saved[0].toStdString();

    // "No" to another scan, and home (not saving it by hand as well).
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::Second}, screentest::BoxAnswer::Second);
    ASSERT_TRUE(ui->btnBackSM->isVisible());
    ui->btnBackSM->click();
    QApplication::processEvents();
    ASSERT_FALSE(boxes->Texts().empty());
    EXPECT_EQ(boxes->Texts().front(), QStringLiteral("#WantScanOneMoreTime"));
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() != kMeshResultViewMode; }, 10000));
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Second);

    // The second visitor: the first is signed out before anything is
    // recorded.
    BackToTheBooth();
    ASSERT_TRUE(ui->btnStartMF->isEnabled());
    EXPECT_TRUE(IsSignOutBeforeNextScan());
    ASSERT_EQ(ClickStart(SignsIn(QStringLiteral("bea@x.org"), QStringLiteral("Bea-pass-6262"), "booth-visitor-sign-in.png")), 1);
    ASSERT_EQ(booth->starts.size(), 2u);
    const QString beaToken = Token();
    ASSERT_FALSE(beaToken.isEmpty());
    EXPECT_NE(beaToken, annToken);
    ScanToTheResult();
    EXPECT_EQ(UploadTokens(), (QStringList{annToken, beaToken})) << "nothing more went to the first account";
    saved = SavedScans();
    ASSERT_EQ(saved.size(), 2) << saved.join(' ').toStdString();
    EXPECT_EQ(saved.filter(QStringLiteral("AnnAsh_")).size(), 1);
    EXPECT_EQ(saved.filter(QStringLiteral("BeaBirch_")).size(), 1);

    // Leaving the result without the question's "No" keeps the visitor.
    boxes.reset();
    boxes = screentest::ScriptedBoxes::Install({screentest::BoxAnswer::First}, screentest::BoxAnswer::Second);
    ui->btnBackSM->click();
    QApplication::processEvents();
    EXPECT_FALSE(IsSignOutBeforeNextScan());
}

} // namespace
