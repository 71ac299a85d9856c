/*
 * Walks the whole road from the main window's Cloud button to the browser and back, with the
 * loopback peer as the cloud. Each test opens a main window, clicks as a user would and polls the
 * current view mode, the screen's items or the message boxes until the program gets there. Boxes
 * are answered by a script, and SignInScript fills in the sign-in dialog whenever one is shown.
 * The window is cleared at the end of each test, and the fixture then resets the user, the sign-in
 * state and the mode history, which outlive a single test.
 */
#include "GUI/ui/RevidovuzClass.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SignInView.h"
#include "widgets/controls/ComboBox.h"
#include "screens/account/accountscreen/VexaAccount.h"
#include "screens/cloud/VexaCloudDialog.h"
#include "screens/cloud/manager/CloudBrowsingManager.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/WaitUntil.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;

// Tries components 0 to 63 and returns the first cloud screen found, or null while there is none.
// The waits call it anew on each poll, because the screen appears only some time after the click.
VexaCloudDialog* CloudScreen()
{
    for (int component = 0; component < 64; ++component)
        if (VexaCloudDialog* screen = GetModeScreen<VexaCloudDialog>(component))
            return screen;
    return nullptr;
}

// The top-level widgets on screen now.
QSet<QWidget*> VisibleWindows()
{
    QSet<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows.insert(widget);
    return windows;
}

// Each time the sign-in dialog has filled itself in, the step runs on it.
// The log's last lines, for a failure to show what the program did.
std::mutex g_logMutex;
// Guarded by g_logMutex, as lines can be logged from more than one thread.
QStringList g_logLines;

void KeepLogLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.append(text);
    // Keeps the newest 60 lines: the 61st pushes out the oldest.
    if (g_logLines.size() > 60)
        g_logLines.removeFirst();
}

std::string LastLogLines()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_logLines.join(QStringLiteral(" | ")).toStdString();
}

// Watches the whole application for a sign-in window being shown and runs the step on it once it
// has loaded. It has to outlive the clicks that may open the dialog, as the filter is removed on
// destruction.
class SignInScript : public QObject
{
public:
    explicit SignInScript(std::function<void(SignInView*)> step) : m_step(std::move(step))
    {
        // A filter on the application object sees the events of all objects in the GUI thread, so
        // the dialog need not exist yet.
        qApp->installEventFilter(this);
    }
    ~SignInScript() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* view = event->type() == QEvent::Show ? qobject_cast<SignInView*>(watched) : nullptr;
        // A sign-in view embedded in another widget is passed over; only one that is a window of
        // its own counts as shown.
        if (!view || !view->isWindow())
            return false;
        ++shown;
        // Held by a shared pointer because the lambda is made before connect returns the handle it
        // needs. Disconnecting on the first call limits the step to one run per showing. The
        // queued delivery runs it from the event loop, after the code that emitted the signal has
        // returned.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(view, &SignInView::windowLoaded, view, [this, view, connection] {
            QObject::disconnect(*connection);
            m_step(view);
        }, Qt::QueuedConnection);
        // Passes the event on, so the dialog still handles its own showing.
        return false;
    }

private:
    std::function<void(SignInView*)> m_step;
};

class CloudBrowserRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As start-up does: the tiles' text sizes come from the built-in settings.
        static const bool defaults = LoadBuiltInDefaults();
        // The static is loaded once per process, and later tests check the stored result again.
        ASSERT_TRUE(defaults);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QDir().mkpath(FixedDataPaths::DataRoot());
        // The history is global, so modes visited by an earlier test would otherwise still be in
        // it.
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", velmoratest::CloudPeer::Json(200, "ok"));
        // Changes only the probe address and keeps the other endpoints as they were installed just
        // above.
        CloudEndpoints endpoints = CloudEndpoints::Current();
        endpoints.probeSite = m_peer.Server().Url(QStringLiteral("/probe"));
        CloudEndpoints::Install(endpoints);
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("user-7");
        user->username = QStringLiteral("operator");
        user->alias = QStringLiteral("operator-a");
        user->jwt = QStringLiteral("token-1");
        user->tokenType = QStringLiteral("JWT");
        RegService::Instance().SetCurrentUser(user);
        // The user and the gate's state are set separately, and the tests that start signed in
        // need both.
        SignInGate::Instance().SetState(1);
    }
    void TearDown() override
    {
        // Lets events still queued run while the user is set and the peer is alive.
        QApplication::processEvents();
        RegService::Instance().SetCurrentUser(nullptr);
        SignInGate::Instance().SetState(0);
        ModeHistory::Global().Reset();
    }

    velmoratest::CloudPeer m_peer;
};

TEST_F(CloudBrowserRoadTest, TheCloudButtonShowsTheModelsAsBadgedTilesAndCloseGoesBack)
{
    auto models = velmoratest::ModelsPeer::MakeModels(37, QStringLiteral("user-7"));
    const char* const names[] = {"Chair", "Vase", "Sneaker", "Lamp", "Teapot", "Helmet", "Watch", "Bottle"};
    // Only the first eight models get these names; the other 29 keep the ones MakeModels gave
    // them.
    for (int k = 0; k < 8; ++k)
        models[size_t(k)].name = QString::fromLatin1(names[k]);
    m_peer.Models().SetModels(models);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);

    Revidovuz window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ready();
    // The mode that closing the browser has to lead back to.
    const int home = GetCurrentViewModeId();
    // Taken with the main window already shown, so any window the browser opens by itself would
    // appear as a difference.
    const QSet<QWidget*> windowsBefore = VisibleWindows();
    window.Ui()->btnCloud->click();
    // The mode can change before the screen is built or the count has arrived, so all the
    // conditions have to hold in the same poll.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        VexaCloudDialog* screen = CloudScreen();
        return GetCurrentViewModeId() == 36 && screen && screen->TableView() && screen->TableView()->isVisible() &&
               screen->BrowsingManager()->GetItemsCount() > 0;
    }));
    VexaCloudDialog* screen = CloudScreen();
    ASSERT_TRUE(screen);
    // The count is known before the rest of the models have been paged in.
    EXPECT_EQ(screen->BrowsingManager()->GetItemsCount(), 37);
    EXPECT_TRUE(screen->Form().frScanBtns->isVisible());
    EXPECT_TRUE(screen->Form().btnDelete->isEnabled());
    EXPECT_FALSE(screen->Form().btnExport->isVisible());
    // The tiles shown get their previews from the cloud.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        // An item alone is not enough: its preview file must also be on disk, or the screenshot
        // below could show empty tiles.
        for (int i = 0; i < 8; ++i) {
            const SpItemData item = screen->BrowsingManager()->GetItem(i);
            if (!item || !QFileInfo::exists(item->preview))
                return false;
        }
        return true;
    }));
    // Scrolling to the end pages the rest in.
    screen->TableView()->scrollToBottom();
    // 36 is the last of the 37 slots. Each poll also asks for the slot, as GetItem does for one
    // that is still empty.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return screen->BrowsingManager()->GetItem(36) != nullptr; }));
    screen->TableView()->scrollToTop();
    QApplication::processEvents();
    // The repaint is only scheduled here; the short wait lets it take place before the window is
    // grabbed.
    screen->TableView()->viewport()->update();
    QTest::qWait(50);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(shots + QStringLiteral("/cloud_browser.png")));
    EXPECT_TRUE(boxes->Texts().empty());
    // The browser lives in the main window's page, never in a window of its own.
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(VisibleWindows(), windowsBefore);

    screen->Form().btnClose->click();
    // The list is checked only once the old mode is back, since leaving the browser is what
    // empties it.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return GetCurrentViewModeId() == home; }));
    EXPECT_EQ(screen->BrowsingManager()->GetItemsCount(), 0) << "leaving empties the list";
    // Gives a window that is closing the chance to go before the windows are compared again.
    QApplication::processEvents();
    EXPECT_EQ(VisibleWindows(), windowsBefore) << "no window of the browser stays";
    EXPECT_TRUE(window.grab().save(shots + QStringLiteral("/cloud_browser_closed.png")));
    window.Clear();
}

TEST_F(CloudBrowserRoadTest, WithoutModelsTheOperatorIsToldAndReturns)
{
    // Switches the model routes on without setting any models, so the count succeeds with nothing
    // to show.
    m_peer.Models().SwitchOn();
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    Revidovuz window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ready();
    const int home = GetCurrentViewModeId();
    window.Ui()->btnCloud->click();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !boxes->Texts().empty(); }));
    // Compared with the translation of the key, so the check holds in whichever language is set.
    EXPECT_EQ(boxes->Texts().front(), TranslatorMessage::Tr(QStringLiteral("#NoCloudModels")));
    // The test clicks nothing after the message: once the scripted answer is given, the program
    // has to return by itself.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return GetCurrentViewModeId() == home; }));
    window.Clear();
}

TEST_F(CloudBrowserRoadTest, ARefusedTokenSignsOutAndEachAccountActionLeadsToTheSignIn)
{
    // Ann is signed in at the peer with a token it issued.
    velmoratest::UsersPeer::Account ann;
    ann.username = QStringLiteral("ann@x.org");
    ann.password = QStringLiteral("Secret-42!");
    ann.alias = QStringLiteral("ann-a");
    const QString annId = m_peer.Users().AddAccount(ann);
    // Not const, because it later takes the second token, which the plans route must then refuse
    // too.
    QString refused = m_peer.Users().IssueToken(ann.username);
    auto user = std::make_shared<UserInfo>();
    user->id = annId;
    user->username = ann.username;
    user->alias = ann.alias;
    user->jwt = refused;
    user->tokenType = QStringLiteral("JWT");
    RegService::Instance().SetCurrentUser(user);
    SignInGate::Instance().SetState(1);
    m_peer.Models().SetModels(velmoratest::ModelsPeer::MakeModels(5, annId));
    // The plans answer only a token the peer still takes.
    m_peer.Route("GET", "/api/payments/plans", [&](const velmoratest::CloudPeer::Request& request) {
        // The variable is captured by reference, so this compares with whatever token it holds
        // when the request arrives. Once it takes the second token further down, that one is
        // refused here as well.
        if (request.headers.value("authorization") == "JWT " + refused.toUtf8())
            return velmoratest::CloudPeer::ApiError(401, "authorization required", 401);
        return velmoratest::CloudPeer::Json(
            200, R"({"data":[{"id":"a","attributes":{"alias":"a","title":"A","subs":[{"name":"month","definition":{"amount":{"value":"0"}}}]}}],"meta":{"pages":1}})");
    });
    // Now the cloud refuses that token, with its own words.
    m_peer.Users().ExpireToken(refused);
    // A copy, unlike the plans route: the listing goes on refusing only the first token and still
    // answers the one from the new sign-in.
    const QByteArray refusedListing = "JWT " + refused.toUtf8();
    m_peer.Route("GET", "/api/files", [this, refusedListing](const velmoratest::CloudPeer::Request& request) {
        if (request.headers.value("authorization") == refusedListing)
            return velmoratest::CloudPeer::ApiError(401, "authorization required", 401);
        return m_peer.Models().Handle(request);
    });

    // The static registers the listener once per process, so a repeated run of this test does not
    // record each line twice.
    static const bool logged = [] {
        LogHub::AddLogListener(&KeepLogLine);
        return true;
    }();
    (void)logged;
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);
    int step = 0;
    // Signs in with the account the peer knows, each time the dialog appears. The step number goes
    // into the file name, so the second sign-in does not overwrite the picture of the first.
    SignInScript signIn([&](SignInView* view) {
        view->LoginBox()->setEditText(ann.username);
        view->PasswordEdit()->setText(ann.password);
        EXPECT_TRUE(view->grab().save(shots + QStringLiteral("/refused_sign_in_%1.png").arg(++step)));
        view->SignInButton()->click();
    });
    Revidovuz window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ready();
    const int home = GetCurrentViewModeId();

    // Open Cloud: the refused count says so (not "no models"), the user is
    // signed out and signs in again, and the browser lists the models.
    const QString refusalSentence = TranslatorMessage::Tr(QStringLiteral("#ServerErrorTokenInvalid"));
    window.Ui()->btnCloud->click();
    // Covers the refusal, the sign-out, the sign-in and the listing in one wait, as the script and
    // the boxes need no further action from the test.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        VexaCloudDialog* screen = CloudScreen();
        return GetCurrentViewModeId() == 36 && screen && screen->TableView() && screen->TableView()->isVisible() &&
               screen->BrowsingManager()->GetItemsCount() > 0;
    })) << boxes->Texts().size() << "; log: " << LastLogLines();
    // One refusal must lead to exactly one dialog, not to one for each request that failed.
    EXPECT_EQ(signIn.shown, 1);
    ASSERT_GE(boxes->Texts().size(), 2u);
    // The studio's own sentence, not the server's "authorization required"
    // (in the language of that moment: the sign-in that follows applies the
    // program's own).
    EXPECT_EQ(boxes->Texts()[0], refusalSentence);
    // All five models belong to Ann's id, so the new session shows every one.
    EXPECT_EQ(CloudScreen()->BrowsingManager()->GetItemsCount(), 5);
    ASSERT_TRUE(RegService::Instance().GetCurrentUser());
    // The peer has issued a fresh token, and the refused one must not have been kept.
    EXPECT_NE(RegService::Instance().GetCurrentUser()->jwt, refused);
    EXPECT_NE(SignInGate::Instance().State(), 0);
    EXPECT_TRUE(window.grab().save(shots + QStringLiteral("/refused_then_listed.png")));
    CloudScreen()->Form().btnClose->click();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return GetCurrentViewModeId() == home; }));

    // Account: the new token is refused too; the plans' refusal leads to
    // the sign-in, and then the account screen opens.
    refused = RegService::Instance().GetCurrentUser()->jwt;
    // The new token is now expired at the peer and refused by the plans route, while the program
    // still holds it as valid.
    m_peer.Users().ExpireToken(refused);
    int accountShown = 0;
    // Closes the account screen as soon as it shows; the counter is the proof that it was reached.
    DialogScript account("VexaAccount", {[&](QWidget* dialog) {
                             ++accountShown;
                             static_cast<VexaAccount*>(dialog)->CloseButton()->click();
                         }});
    // Marks where the texts of this second part begin, so boxes from the Cloud part are not
    // checked again.
    const size_t boxesBefore = boxes->Texts().size();
    // The world edition's Account button runs this handler (the regional
    // one offers the sign-out instead).
    if (IsRegionalEdition())
        window.GetCommonActions()->OnClickAccount();
    else
        window.Ui()->btnAccount->click();
    // The text after the assertion is put together only if the wait fails.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return accountShown == 1; })) << [&] {
        std::string seen = "sign-ins " + std::to_string(signIn.shown) + ", plans asked " +
                           std::to_string(m_peer.RequestsTo("GET", "/api/payments/plans").size()) + ";";
        for (const QString& text : boxes->Texts())
            seen += " [" + text.toStdString() + "]";
        return seen + "; log: " + LastLogLines();
    }();
    // One sign-in from the Cloud part and one from here.
    EXPECT_EQ(signIn.shown, 2);
    // A refused token must lead to the sign-in and not be reported as missing plans.
    for (size_t k = boxesBefore; k < boxes->Texts().size(); ++k)
        EXPECT_NE(boxes->Texts()[k], QStringLiteral("#PlansNotAvailable"));
    // After the second sign-in the gate has to be out of its signed-out state 0 again.
    EXPECT_NE(SignInGate::Instance().State(), 0);
    window.Clear();
}

} // namespace
