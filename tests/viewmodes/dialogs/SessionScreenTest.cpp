#include "tests/viewmodes/dialogs/TestSession.h"
#include "tests/viewmodes/support/ManagerFixture.h"
#include "viewmodes/dialogs/IModeSession.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using viewmodetest::Journal;
using viewmodetest::JournalLines;
using viewmodetest::ManagerFixture;
using viewmodetest::TestSession;

struct TestData : ITransmittedContainer
{
};

// A session screen (the mesh result screen stands for it) whose save
// question answers what the test sets.
class TestSessionScreen : public IModeSession
{
public:
    TestSessionScreen() : IModeSession(ModeDialogInfo{}) {}
    QWidget* ViewWidget() override { return &widget; }
    void Close() override {}
    void OpenSession(int, SharedTransmittedContainer) override {}
    void CloseSession() override { session.reset(); }
    std::shared_ptr<ISessionHandler> Session() const override { return session; }
    void SetSession(SharedTransmittedContainer data) override
    {
        std::shared_ptr<ISessionHandler> handler = session;
        if (TakeSessionHandler(data, handler))
            session = std::dynamic_pointer_cast<TestSession>(handler);
    }
    int AskSave() override
    {
        ++questions;
        return answer;
    }

    QWidget widget;
    std::shared_ptr<TestSession> session = std::make_shared<TestSession>();
    int answer = 1;
    int questions = 0;
};

class SessionScreenTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        screen = std::make_unique<TestSessionScreen>();
        ModeOf(8)->canSwitchHook = [this](int target) { return screen ? screen->CanSwitchTo(target) : true; };
        Visit({16, 8});
    }

    std::unique_ptr<TestSessionScreen> screen;
};

TEST_F(SessionScreenTest, SaveAnswerHoldsTheSwitchUntilTheSaveSucceeds)
{
    int saveRequests = 0;
    QObject::connect(screen.get(), &IModeDialog::SignalSaveInAnotherThread, [&saveRequests] { ++saveRequests; });
    std::vector<std::thread::id> switchThreads;
    QObject::connect(screen.get(), &IModeDialog::SignalSwitchMode,
                     [&switchThreads](ViewType) { switchThreads.push_back(std::this_thread::get_id()); });
    screen->answer = 0;

    SwitchViewMode(15);

    EXPECT_EQ(History(), (std::vector<int>{16, 8}));
    EXPECT_EQ(saveRequests, 1);
    EXPECT_EQ(screen->GetPendingTarget(), 15);

    std::thread saver([this] { screen->session->FinishSave(true); });
    saver.join();
    QCoreApplication::processEvents();

    EXPECT_EQ(History(), (std::vector<int>{16, 8, 15}));
    EXPECT_THAT(switchThreads, ElementsAre(std::this_thread::get_id()));
    EXPECT_EQ(screen->GetPendingTarget(), 0);
}

TEST_F(SessionScreenTest, SaveAnswerWithNobodyToSaveIsNotHeldForEver)
{
    screen->answer = 0;
    SwitchViewMode(15);
    EXPECT_EQ(History(), (std::vector<int>{16, 8}));
    EXPECT_EQ(screen->GetPendingTarget(), 0);
    EXPECT_EQ(screen->session->CallbacksInstalled(), 0);
    EXPECT_THAT(JournalLines("log"),
                ElementsAre("log View modes: no save action for the session screen, switch to 15 refused"));
}

TEST_F(SessionScreenTest, CancelAndNoAnswers)
{
    screen->answer = 2;
    SwitchViewMode(15);
    EXPECT_EQ(History(), (std::vector<int>{16, 8}));
    screen->answer = 1;
    SwitchViewMode(15);
    EXPECT_EQ(History(), (std::vector<int>{16, 8, 15}));
    EXPECT_EQ(screen->session->CallbacksInstalled(), 0);
}

TEST_F(SessionScreenTest, SavedSessionOrNoneNeverAsks)
{
    screen->session->SetSaved(true);
    SwitchViewMode(9);
    EXPECT_EQ(History(), (std::vector<int>{16, 8, 9}));
    EXPECT_EQ(screen->questions, 0);
}

// Only a session container hands its handler over: any other container, or
// none, leaves the screen on the session it has.
TEST(SessionScreenSetSession, TakesTheHandlerOnlyOutOfASessionContainer)
{
    TestSessionScreen screen;
    const std::shared_ptr<TestSession> first = screen.session;
    screen.SetSession(std::make_shared<TestData>());
    EXPECT_EQ(screen.session, first);
    screen.SetSession(nullptr);
    EXPECT_EQ(screen.session, first);

    auto second = std::make_shared<TestSession>();
    screen.SetSession(std::make_shared<mode::TransmittedSessionContainer>(second));
    EXPECT_EQ(screen.session, second);
    EXPECT_EQ(screen.Session(), second);

    // A session container that carries no handler empties the screen.
    screen.SetSession(std::make_shared<mode::TransmittedSessionContainer>(nullptr));
    EXPECT_EQ(screen.session, nullptr);
}

// Navigation signals of a screen reach the manager.
class NavigationSignalsTest : public ManagerFixture
{
protected:
    TestSessionScreen screen;
};

TEST_F(NavigationSignalsTest, EachSignalMakesItsRequest)
{
    Visit({16, 8});
    emit screen.SignalSwitchMode(9);
    EXPECT_EQ(History(), (std::vector<int>{16, 8, 9}));

    emit screen.SignalOpenPreviousViewMode();
    EXPECT_EQ(History(), (std::vector<int>{16, 8}));

    // Home of a mesh result reached from 3D Model is 3D Model.
    emit screen.SignalOpenMainWindow();
    EXPECT_EQ(History(), std::vector<int>{16});

    Visit({19});
    emit screen.SignalOpenNextViewMode();
    EXPECT_EQ(History(), (std::vector<int>{16, 2}));

    auto data = std::make_shared<TestData>();
    emit screen.SignalOpenSession(8, data);
    EXPECT_EQ(ModeOf(8)->lastData, data);
    EXPECT_TRUE(ModeOf(8)->openedWithSession);

    Visit({9});
    auto back = std::make_shared<TestData>();
    emit screen.SignalOpenPreviousSession(back);
    EXPECT_EQ(History(), (std::vector<int>{16, 2, 8}));
    EXPECT_EQ(ModeOf(8)->lastData, back);
}

TEST_F(NavigationSignalsTest, SignalEmittedOnAWorkerThreadSwitchesOnTheGuiThread)
{
    Visit({16});
    auto data = std::make_shared<TestData>();
    std::thread worker([this, data] { emit screen.SignalOpenSession(8, data); });
    worker.join();
    EXPECT_EQ(History(), std::vector<int>{16});

    QCoreApplication::processEvents();

    EXPECT_EQ(History(), (std::vector<int>{16, 8}));
    EXPECT_EQ(ModeOf(8)->openThread, std::this_thread::get_id());
    EXPECT_EQ(ModeOf(8)->lastData, data);
}

} // namespace
