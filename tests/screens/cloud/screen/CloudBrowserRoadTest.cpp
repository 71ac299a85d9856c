#include "GUI/ui/RevidovuzClass.h"
#include "Module/Cloud/Common/CloudEndpoints.h"
#include "screens/account/SignInGate.h"
#include "screens/cloud/VexaCloudDialog.h"
#include "screens/cloud/manager/CloudBrowsingManager.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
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
#include <QDir>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Before anything asks for a standard path.
velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

VexaCloudDialog* CloudScreen()
{
    for (int component = 0; component < 64; ++component)
        if (VexaCloudDialog* screen = GetModeScreen<VexaCloudDialog>(component))
            return screen;
    return nullptr;
}

class CloudBrowserRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As start-up does: the tiles' text sizes come from the built-in settings.
        static const bool defaults = LoadBuiltInDefaults();
        ASSERT_TRUE(defaults);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QDir().mkpath(FixedDataPaths::DataRoot());
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        m_peer.Server().Script("GET", "/probe", velmoratest::CloudPeer::Json(200, "ok"));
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
        SignInGate::Instance().SetState(1);
    }
    void TearDown() override
    {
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
    for (int k = 0; k < 8; ++k)
        models[size_t(k)].name = QString::fromLatin1(names[k]);
    m_peer.Models().SetModels(models);
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);

    Revidovuz window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ready();
    const int home = GetCurrentViewModeId();
    window.Ui()->btnCloud->click();
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        VexaCloudDialog* screen = CloudScreen();
        return GetCurrentViewModeId() == 36 && screen && screen->TableView() && screen->TableView()->isVisible() &&
               screen->BrowsingManager()->GetItemsCount() > 0;
    }));
    VexaCloudDialog* screen = CloudScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->BrowsingManager()->GetItemsCount(), 37);
    EXPECT_TRUE(screen->Form().frScanBtns->isVisible());
    EXPECT_TRUE(screen->Form().btnDelete->isEnabled());
    EXPECT_FALSE(screen->Form().btnExport->isVisible());
    // The tiles shown get their previews from the cloud.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        for (int i = 0; i < 8; ++i) {
            const SpItemData item = screen->BrowsingManager()->GetItem(i);
            if (!item || !QFileInfo::exists(item->preview))
                return false;
        }
        return true;
    }));
    // Scrolling to the end pages the rest in.
    screen->TableView()->scrollToBottom();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return screen->BrowsingManager()->GetItem(36) != nullptr; }));
    screen->TableView()->scrollToTop();
    QApplication::processEvents();
    screen->TableView()->viewport()->update();
    QTest::qWait(50);
    const QString shots = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(shots + QStringLiteral("/cloud_browser.png")));
    EXPECT_TRUE(boxes->Texts().empty());

    screen->Form().btnClose->click();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return GetCurrentViewModeId() == home; }));
    EXPECT_EQ(screen->BrowsingManager()->GetItemsCount(), 0) << "leaving empties the list";
    window.Clear();
}

TEST_F(CloudBrowserRoadTest, WithoutModelsTheOperatorIsToldAndReturns)
{
    m_peer.Models().SwitchOn();
    auto boxes = ScriptedBoxes::Install({}, BoxAnswer::First);
    Revidovuz window(nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Ready();
    const int home = GetCurrentViewModeId();
    window.Ui()->btnCloud->click();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !boxes->Texts().empty(); }));
    EXPECT_EQ(boxes->Texts().front(), TranslatorMessage::Tr(QStringLiteral("#NoCloudModels")));
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return GetCurrentViewModeId() == home; }));
    window.Clear();
}

} // namespace
