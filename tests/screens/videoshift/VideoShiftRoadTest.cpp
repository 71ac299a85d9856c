#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/account/SignInGate.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/videoshift/VideoShiftPresenter.h"
#include "screens/videoshift/VideoShiftView.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace {

velmoratest::SandboxHome g_home;

using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// The number under which GetModeScreen finds the presenter. It is not the mode number, which is 14
// for the same screen.
constexpr int kVideoShiftComponent = 24;

// The whole window as the program builds it, on the video shift screen
// with an unsaved session of generated frames, come from the video screen.
class VideoShiftRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModeHistory::Global().Reset();
        Settings::General().DeveloperMode = false;
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(nullptr);
        UserSettings::Instance()->SetValue(QStringLiteral("FirstLaunch"), false);
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        // The folder is captured by value, so the callback stays valid after SetUp returns.
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        m_window = std::make_unique<Revidovuz>(m_storage);
        m_window->Ready();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The frames after the window, whose start resets the engine.
        auto engine = VexaImgProc::GetImgProcLib();
        engine->Caches().SetCacheFolder(QString::fromStdString(m_cacheDir.Path()));
        ASSERT_TRUE(engine->Reset());
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(120, 160, CV_8UC3, cv::Scalar(60 * k, 90, 200))));
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>();
        m_session->CreateSession();
        // Left unsaved so that closing the window has something to ask about.
        m_session->SetSessionSaved(false);

        // Replaces whatever history the window's start left behind. Mode 10 as the last entry is
        // what makes Continue lead to 13.
        ModeHistory::Global().Reset({0, 10});
        OpenViewModeWithSession(14, MakeTransmittedSessionContainer(m_session));
        QApplication::processEvents();
        m_presenter = GetModeScreen<VideoShiftPresenter>(kVideoShiftComponent);
        ASSERT_TRUE(m_presenter);
    }
    void TearDown() override
    {
        // Pending events are handled while the window still exists; the history is reset last,
        // after the window has gone.
        QApplication::processEvents();
        m_window->Clear();
        m_window.reset();
        ModeHistory::Global().Reset();
    }

    velmoratest::TempDir m_cacheDir;
    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
    std::unique_ptr<Revidovuz> m_window;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    // Not owned by the fixture, which only looks it up after the mode has been opened.
    VideoShiftPresenter* m_presenter = nullptr;
};

TEST_F(VideoShiftRoad, TheScreenShowsInItsPageAndContinueOpensTheCropScreen)
{
    EXPECT_EQ(GetCurrentViewModeId(), 14);
    EXPECT_EQ(m_presenter->GetSession(), m_session);
    VideoShiftView* view = m_presenter->GetShiftView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(m_window->isAncestorOf(view));
    EXPECT_FALSE(view->GetShiftWidget()->BackgroundItem()->pixmap().isNull());
    QToolButton* next = m_window->Ui()->btnContinueVideoShift;
    ASSERT_TRUE(next);
    // The button sits in the window's own form and not in the view, and click() does nothing on a
    // disabled button, so the test waits until it is both visible and enabled.
    ASSERT_TRUE(QTest::qWaitFor([next] { return next->isVisible() && next->isEnabled(); }, 10000));
    next->click();
    QApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), 13);
    EXPECT_FALSE(m_presenter->GetSession()) << "leaving closes the screen's session";
}

TEST_F(VideoShiftRoad, ClosingTheWindowAsksToSaveAndNoLetsItClose)
{
    // The answers are used in order: First confirms leaving the program, Second declines to save
    // the session. The list of texts below checks the same order.
    auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::Second});
    m_window->close();
    // The window may go only after close() has returned, so its disappearance is awaited instead
    // of relying on the return value.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_window->isVisible(); }, 10000));
    const std::vector<QString> asked{TranslatorMessage::Tr(QStringLiteral("#DoYouReallyWantToExit?")),
                                     TranslatorMessage::Tr(QStringLiteral("#OrbSave3DViewBeforeExitQuestion"))};
    EXPECT_EQ(boxes->Texts(), asked);
    // Still false because saving was declined; choosing to save is what marks the engine
    // fulfilled.
    EXPECT_FALSE(VexaImgProc::GetImgProcLib()->IsFullfilled());
}

} // namespace
