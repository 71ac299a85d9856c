/*
 * Checks when a screen's request to save before exit leads to the window accepting its closing.
 * PlaceholderScreen emits the request, SessionActions handles it directly, and a fake strategy
 * handed out by FakeStrategyManager stands in for the real save. PlaceholderWindow records whether
 * and when the acceptance arrives, so each test sets the session and the strategy's answer first,
 * lets the screen ask, and then reads the window's and the manager's counters.
 */
#include "screens/mainwindow/actions/SessionActions.h"

#include "formats/session/handlers/SessionHandlerImpl.h"
#include "screens/sessionmanager/VexaSessionManager.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/support/ManagerFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using viewmodetest::ManagerFixture;

// Stands for the main window: counts its accepted closings.
class PlaceholderWindow : public QObject
{
    Q_OBJECT
public:
    int accepted = 0;
    // Set while the screen's handler runs: a closing must not come inside it.
    bool insideHandler = false;
    // Stays true once set, so a single closing inside the handler is still visible after later
    // ones arrive outside it.
    bool acceptedInsideHandler = false;
public slots:
    void AcceptClosing()
    {
        ++accepted;
        acceptedInsideHandler = acceptedInsideHandler || insideHandler;
    }
};

// Stands for a mode screen that saves before the window closes.
class PlaceholderScreen : public QObject
{
    Q_OBJECT
signals:
    void SignalSaveBeforeExit();
};

namespace {

// Gives the handler a session to hold. Its save does no work, because FakeStrategy writes the file
// itself without calling it.
class PlainSession : public orbsession::ICurrentSession
{
public:
    int LoadSession(IVexaSessionFile*) override { return 0; }
    bool SaveSession(IVexaSessionFile*) override { return true; }
};

// Writes the session's file and answers as told.
class FakeStrategy : public ISession
{
public:
    // The counter is a reference into the manager, since every request for a strategy builds a new
    // one and the count has to outlive it. The manager must therefore live longer than its
    // strategies.
    FakeStrategy(SaveSessionResult answer, std::atomic<int>& saves) : m_answer(answer), m_saves(saves) {}
    OpenSessionInfo Open(std::shared_ptr<IVexaLockFile>, std::shared_ptr<TemporaryStorage>) override { return {}; }
    SaveSessionResult Save(std::shared_ptr<ISessionHandler> handler, std::shared_ptr<IVexaLockFile>) override
    {
        // Counted before the outcome is known, so a save that answers SaveFailed still shows up as
        // one attempt.
        ++m_saves;
        // The file is written whatever the answer, so its presence proves that Save ran, not that
        // it succeeded.
        QFile file(handler->GetSessionPath());
        if (file.open(QIODevice::WriteOnly))
            file.write("saved");
        return m_answer;
    }
    SaveSessionResult SaveAs(std::shared_ptr<ISessionHandler>, std::shared_ptr<IVexaLockFile>) override
    {
        ++m_saves;
        return m_answer;
    }
    IVexaSessionFile* CreateSessionFile() override { return nullptr; }
    std::shared_ptr<ISessionHandler> CreateSessionHandler(std::shared_ptr<vstreams::ITempFolder>) override
    {
        return nullptr;
    }
    QString DefaultFolderImpl() override { return folder; }
    QString folder;

private:
    SaveSessionResult m_answer;
    std::atomic<int>& m_saves;
};

class FakeStrategyManager : public VexaSessionManager
{
public:
    using VexaSessionManager::VexaSessionManager;
    SaveSessionResult answer = SaveOk;
    QString folder;
    std::atomic<int> saves{0};

protected:
    // Serves the same fake for every view type. The answer and folder are copied at this moment,
    // so a test must set them before the screen asks.
    std::unique_ptr<ISession> StrategyByViewType(ViewType) override
    {
        auto strategy = std::make_unique<FakeStrategy>(answer, saves);
        strategy->folder = folder;
        return strategy;
    }
};

class SessionActionsTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath(QStringLiteral("storage"));
        m_storage = std::make_shared<TemporaryStorage>([root] { return root; });
        ASSERT_TRUE(m_storage->Create());
        auto manager = std::make_unique<FakeStrategyManager>(m_storage);
        m_manager = manager.get();
        m_manager->folder = m_dir.path();
        // Ownership of the manager moves to the actions here; m_manager stays behind as a plain
        // observer and is valid only while they keep it.
        m_actions = std::make_unique<SessionActions>(&m_window, m_storage, std::move(manager));
        // As the common actions connect every screen: directly.
        QObject::connect(&m_screen, &PlaceholderScreen::SignalSaveBeforeExit, m_actions.get(),
                         &SessionActions::OnSaveBeforeExit, Qt::DirectConnection);
        Visit({0, 34});
    }
    void TearDown() override
    {
        // The actions, and the manager they own, go before the base fixture is taken down.
        m_actions.reset();
        ManagerFixture::TearDown();
    }

    // Puts a session on mode 34, the last one SetUp visits. An empty path stands for a session
    // that has no file yet, which makes a save ask for a name.
    void Hold(const QString& path)
    {
        auto handler = std::make_shared<orbsession::SessionHandlerImpl>();
        handler->AttachSession(std::make_shared<PlainSession>());
        handler->SetSessionPath(path);
        ModeOf(34)->session = handler;
    }

    // The screen asks, then the events run: the closing arrives queued.
    void ScreenAsksAndEventsRun()
    {
        // The connection is direct, so the whole handler runs within the emit. An acceptance
        // called straight from it would find the flag set, while a queued one arrives in
        // processEvents, after the flag is cleared.
        m_window.insideHandler = true;
        emit m_screen.SignalSaveBeforeExit();
        m_window.insideHandler = false;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<TemporaryStorage> m_storage;
    PlaceholderWindow m_window;
    PlaceholderScreen m_screen;
    FakeStrategyManager* m_manager = nullptr;
    std::unique_ptr<SessionActions> m_actions;
};

TEST_F(SessionActionsTest, AWrittenSessionLetsTheWindowCloseAfterTheHandler)
{
    auto boxes = ScriptedBoxes::Install();
    const QString path = m_dir.filePath(QStringLiteral("Shoe.vxm"));
    Hold(path);
    ScreenAsksAndEventsRun();
    EXPECT_EQ(m_manager->saves.load(), 1);
    EXPECT_EQ(m_window.accepted, 1);
    EXPECT_FALSE(m_window.acceptedInsideHandler);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("saved"));
}

TEST_F(SessionActionsTest, AFailedOrImpossibleSaveKeepsTheWindowOpen)
{
    auto boxes = ScriptedBoxes::Install();
    // No session on the current screen.
    ScreenAsksAndEventsRun();
    EXPECT_EQ(m_window.accepted, 0);
    // The strategy fails.
    m_manager->answer = SaveFailed;
    Hold(m_dir.filePath(QStringLiteral("Shoe.vxm")));
    ScreenAsksAndEventsRun();
    // One save over both requests: the first, made without a session, never reached the strategy,
    // and the second reached it and failed.
    EXPECT_EQ(m_manager->saves.load(), 1);
    EXPECT_EQ(m_window.accepted, 0);
}

TEST_F(SessionActionsTest, ACancelledSaveAsKeepsTheWindowOpen)
{
    auto boxes = ScriptedBoxes::Install();
    Hold(QString());
    // Must be in place before the screen asks, because the name dialog appears while the request
    // is being handled.
    DialogScript names("NameVXMView", {[](QWidget* dialog) { dialog->close(); }});
    ScreenAsksAndEventsRun();
    // Shows that the dialog really opened; without this, zero saves could also mean that the
    // request was ignored.
    EXPECT_EQ(names.StepsRun(), 1);
    EXPECT_EQ(m_manager->saves.load(), 0);
    EXPECT_EQ(m_window.accepted, 0);
}

TEST_F(SessionActionsTest, AfterTheReleaseClosingIsAcceptedWithoutSaving)
{
    Hold(m_dir.filePath(QStringLiteral("Shoe.vxm")));
    // Cleared first, because the release may leave this pointer dangling.
    m_manager = nullptr;
    m_actions->ReleaseSessionManager();
    EXPECT_EQ(m_actions->SessionManager(), nullptr);
    // Both calls come with no manager left and must simply do nothing, although a session with a
    // path is still held.
    m_actions->OnClickSaveScanInAnotherThread();
    m_actions->OnClickSaveAsScanInAnotherThread();
    ScreenAsksAndEventsRun();
    EXPECT_EQ(m_window.accepted, 1);
    // The held session has a valid path, so a save that slipped through would have left this file.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Shoe.vxm"))));
}

} // namespace

#include "SessionActionsTest.moc"
