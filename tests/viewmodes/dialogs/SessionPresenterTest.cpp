#include "tests/viewmodes/dialogs/TestSession.h"
#include "tests/viewmodes/support/ManagerFixture.h"
#include "viewmodes/dialogs/ModeDialogDelegate.h"
#include "viewmodes/dialogs/ModeDialogInteractor.h"
#include "viewmodes/dialogs/ModeDialogView.h"
#include "viewmodes/dialogs/ModeSessionPresenter.h"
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

class TestView : public ModeDialogView
{
public:
    using ModeDialogView::ModeDialogView;
    QWidget* ViewWidget() override { return &widget; }
    QWidget widget;
};

class TestDelegate : public ModeDialogDelegate
{
public:
    using ModeDialogDelegate::ModeDialogDelegate;
    void OnClose() override {}
};

// The presenter of a session screen whose save question answers what the
// test sets.
class TestSessionPresenter : public ModeSessionPresenter
{
public:
    TestSessionPresenter()
    {
        SetDelegate(std::make_shared<TestDelegate>(this));
        CreateView({});
        CreateInteractor();
    }

    void OnContinue() override {}
    void OnBack() override {}
    void OnClose() override {}
    void CreateView(ModeDialogInfo listeners) override
    {
        auto view = std::make_unique<TestView>(std::move(listeners));
        view->SetDelegate(GetDelegate());
        SetView(std::move(view));
    }
    void CreateInteractor() override { SetInteractor(std::make_unique<ModeDialogInteractor>()); }
    void OpenSession(int, SharedTransmittedContainer) override {}
    void CloseSession() override { SetCurrentSession(nullptr); }
    void SetSession(SharedTransmittedContainer) override {}
    void UseSession(std::shared_ptr<ISessionHandler> session) { SetCurrentSession(std::move(session)); }

    int AskSaveBeforeSwitch() override
    {
        ++questions;
        return useBaseQuestion ? ModeSessionPresenter::AskSaveBeforeSwitch() : answer;
    }

    bool useBaseQuestion = false;
    int answer = 1;
    int questions = 0;
};

// The video shift screen (view mode 14) is a presenter-driven session
// screen; its mode asks the presenter the leave question.
class SessionPresenterTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        presenter = std::make_unique<TestSessionPresenter>();
        session = std::make_shared<TestSession>();
        presenter->UseSession(session);
        presenter->SetSaveInAnotherThreadCallback([this] { ++saves; });
        ModeOf(14)->canSwitchHook = [this](int target) { return presenter ? presenter->CanSwitchTo(target) : true; };
        Visit({15, 14});
    }

    std::unique_ptr<TestSessionPresenter> presenter;
    std::shared_ptr<TestSession> session;
    int saves = 0;
};

TEST_F(SessionPresenterTest, NoSessionOrASavedOneNeverAsks)
{
    presenter->UseSession(nullptr);
    presenter->answer = 2;
    SwitchViewMode(8);
    EXPECT_EQ(History(), (std::vector<int>{15, 14, 8}));

    Visit({14});
    EXPECT_EQ(History(), (std::vector<int>{15, 8, 14}));
    presenter->UseSession(session);
    session->SetSaved(true);
    SwitchViewMode(8);
    EXPECT_EQ(History(), (std::vector<int>{15, 14, 8}));
    EXPECT_EQ(presenter->questions, 0);
}

TEST_F(SessionPresenterTest, BaseAnswerLeavesTheUnsavedSession)
{
    presenter->useBaseQuestion = true;
    SwitchViewMode(8);
    EXPECT_EQ(History(), (std::vector<int>{15, 14, 8}));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(session->CallbacksInstalled(), 0);
}

TEST_F(SessionPresenterTest, SwitchInsideAFreeGroupIsNeverHeld)
{
    presenter->answer = 2;
    SwitchViewMode(12); // video shift and show view share a group
    EXPECT_EQ(History(), (std::vector<int>{15, 14, 12}));
    Visit({14});
    SwitchViewMode(13); // so do video shift and crop view
    EXPECT_EQ(presenter->questions, 0);
    EXPECT_EQ(History(), (std::vector<int>{15, 12, 14, 13}));
}

TEST_F(SessionPresenterTest, SaveHoldsTheSwitchUntilTheSaveEndsAndSwitchesOnTheGuiThread)
{
    presenter->answer = 0;

    SwitchViewMode(8);

    EXPECT_EQ(History(), (std::vector<int>{15, 14}));
    EXPECT_THAT(ProgressLines(), IsEmpty());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(presenter->GetPendingTarget(), 8);
    EXPECT_TRUE(session->HasAfterSaveCallback());

    // The session code finishes the save on its worker thread.
    std::thread saver([this] { session->FinishSave(true); });
    saver.join();
    EXPECT_EQ(History(), (std::vector<int>{15, 14}));

    QCoreApplication::processEvents();

    EXPECT_EQ(History(), (std::vector<int>{15, 14, 8}));
    EXPECT_EQ(ModeOf(8)->openThread, std::this_thread::get_id());
    EXPECT_EQ(presenter->GetPendingTarget(), 0);
    // The session is saved now: the switch itself was not asked again.
    EXPECT_EQ(presenter->questions, 1);
}

TEST_F(SessionPresenterTest, FailedSaveLeavesTheModeCurrent)
{
    presenter->answer = 0;
    SwitchViewMode(8);
    std::thread saver([this] { session->FinishSave(false); });
    saver.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(History(), (std::vector<int>{15, 14}));
}

TEST_F(SessionPresenterTest, SecondSaveAnswerReplacesTheTarget)
{
    presenter->answer = 0;
    SwitchViewMode(8);
    SwitchViewMode(16);
    EXPECT_EQ(presenter->GetPendingTarget(), 16);
    EXPECT_EQ(saves, 2);

    session->FinishSave(true);
    QCoreApplication::processEvents();

    EXPECT_EQ(History(), (std::vector<int>{15, 14, 16}));
    EXPECT_THAT(JournalLines("mode 12 Open"), IsEmpty());
}

TEST_F(SessionPresenterTest, SaveAnswerWithoutASaveActionIsNotHeldForEver)
{
    presenter->SetSaveInAnotherThreadCallback(nullptr);
    presenter->answer = 0;

    SwitchViewMode(8);

    // The user stays, nothing waits for a save ...
    EXPECT_EQ(History(), (std::vector<int>{15, 14}));
    EXPECT_EQ(presenter->GetPendingTarget(), 0);
    EXPECT_EQ(session->CallbacksInstalled(), 0);
    EXPECT_THAT(JournalLines("log"),
                ElementsAre("log View modes: no save action for the session screen, switch to 8 refused"));
    // ... so a later save (from the screen's own save button) switches
    // nowhere.
    session->FinishSave(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(History(), (std::vector<int>{15, 14}));

    // Once the session is saved, the switch goes ahead.
    SwitchViewMode(8);
    EXPECT_EQ(History(), (std::vector<int>{15, 14, 8}));
}

TEST_F(SessionPresenterTest, StayAnswerHoldsWithoutSaving)
{
    presenter->answer = 0;
    SwitchViewMode(8);
    presenter->answer = 2;
    SwitchViewMode(16);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(presenter->GetPendingTarget(), 8);
    EXPECT_EQ(History(), (std::vector<int>{15, 14}));
}

TEST_F(SessionPresenterTest, SaveEndingAfterThePresenterIsGoneSwitchesNothing)
{
    presenter->answer = 0;
    SwitchViewMode(8);
    presenter.reset();

    std::thread saver([this] { session->FinishSave(true); });
    saver.join();
    QCoreApplication::processEvents();

    EXPECT_EQ(History(), (std::vector<int>{15, 14}));
}

TEST_F(SessionPresenterTest, PresenterForwardsToItsView)
{
    auto* view = static_cast<TestView*>(presenter->GetView());
    EXPECT_EQ(presenter->ViewWidget(), &view->widget);
    presenter->BeforeOpen();
    EXPECT_TRUE(view->IsOpened());
    presenter->BeforeClose();
    EXPECT_FALSE(view->IsOpened());
    presenter->SetWindowFlags(Qt::FramelessWindowHint);
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(presenter->GetInteractor(), nullptr);
}

} // namespace
