#include "tests/support/QtPrinters.h"

#include "widgets/waiting/VexaWaitingDialog.h"
#include "widgets/waiting/WaitingDialogPresenter.h"
#include "widgets/waiting/WaitingDialogService.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

namespace {

void Pump()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

void RunOnWorker(const std::function<void()>& work)
{
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
}

WaitingDialogPresenter* Presenter()
{
    return WaitingDialogPresenter::Instance();
}

// Leaves the service with no dialog shown.
class WaitingService : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(Presenter(), nullptr); }
    void TearDown() override
    {
        HideWaitingDialog();
        Pump();
    }
};

// Records cancels in one shared list, in the order they arrive.
class RecordingObserver : public IWaitingConnectionInteractorObserver
{
public:
    RecordingObserver(QStringList& log, QString name, std::function<void()> action = {})
        : m_log(log), m_name(std::move(name)), m_action(std::move(action))
    {
    }
    void OnCanceled() override
    {
        m_log << m_name;
        if (m_action)
            m_action();
    }

private:
    QStringList& m_log;
    QString m_name;
    std::function<void()> m_action;
};

void ClickCancel()
{
    ASSERT_NE(Presenter()->Dialog(), nullptr);
    Presenter()->Dialog()->Form().btnCancel->click();
    Pump();
}

TEST_F(WaitingService, PresenterLivesOnTheGuiThread)
{
    EXPECT_EQ(Presenter()->thread(), QApplication::instance()->thread());
    EXPECT_EQ(Presenter(), WaitingDialogService::Instance().Presenter());
}

TEST_F(WaitingService, TwoShowsMakeOneDialogAndHideBeforeShowDoesNothing)
{
    HideWaitingDialog();
    Pump();
    EXPECT_FALSE(Presenter()->IsShown());
    ShowWaitingDialog();
    // Queued even on the GUI thread.
    EXPECT_FALSE(Presenter()->IsShown());
    Pump();
    QPointer<VexaWaitingDialog> first = Presenter()->Dialog();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    ShowWaitingDialog();
    Pump();
    EXPECT_EQ(Presenter()->Dialog(), first.data());
    HideWaitingDialog();
    Pump();
    EXPECT_FALSE(first->isVisible());
    // Every show makes a new dialog.
    ShowWaitingDialog();
    Pump();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(Presenter()->Dialog()->isVisible());
}

TEST_F(WaitingService, HideThenShowFromAWorkerEndsVisible)
{
    RunOnWorker([] {
        ShowWaitingDialog();
        HideWaitingDialog();
        ShowWaitingDialog();
    });
    Pump();
    EXPECT_TRUE(Presenter()->IsShown());
    EXPECT_TRUE(Presenter()->Dialog()->isVisible());
}

TEST_F(WaitingService, EscapeAndCloseDoNothing)
{
    QStringList log;
    auto observer = std::make_shared<RecordingObserver>(log, QStringLiteral("cloud"));
    AddWaitingDialogObserver(observer);
    ShowWaitingDialog();
    Pump();
    VexaWaitingDialog* dialog = Presenter()->Dialog();
    EXPECT_FALSE(dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Presenter()->IsShown());
    EXPECT_TRUE(log.isEmpty());
    RemoveWaitingDialogObserver(observer);
}

// Cancel hides the dialog and tells every live observer once, in
// registration order; an expired one is skipped.
TEST_F(WaitingService, CancelTellsLiveObserversInOrder)
{
    QStringList log;
    auto first = std::make_shared<RecordingObserver>(log, QStringLiteral("upload"));
    auto gone = std::make_shared<RecordingObserver>(log, QStringLiteral("gone"));
    auto second = std::make_shared<RecordingObserver>(log, QStringLiteral("browser"));
    auto third = std::make_shared<RecordingObserver>(log, QStringLiteral("account"));
    AddWaitingDialogObserver(first);
    AddWaitingDialogObserver(gone);
    AddWaitingDialogObserver(second);
    AddWaitingDialogObserver(third);
    gone.reset();
    ShowWaitingDialog();
    Pump();
    QPointer<VexaWaitingDialog> dialog = Presenter()->Dialog();
    // Two clicks before the queued cancel arrives: still one cancel.
    dialog->Form().btnCancel->click();
    ClickCancel();
    EXPECT_EQ(log, (QStringList{QStringLiteral("upload"), QStringLiteral("browser"), QStringLiteral("account")}));
    EXPECT_FALSE(Presenter()->IsShown());
    EXPECT_FALSE(dialog->isVisible());
    for (const auto& observer : {first, second, third})
        RemoveWaitingDialogObserver(observer);
}

// A network service's observer stops its service and takes itself out of
// the list from inside its call; another adds a new observer.
TEST_F(WaitingService, ObserverMayRemoveItselfWhileTold)
{
    QStringList log;
    std::shared_ptr<RecordingObserver> self;
    std::shared_ptr<RecordingObserver> added;
    self = std::make_shared<RecordingObserver>(log, QStringLiteral("self"),
                                               [&] { RemoveWaitingDialogObserver(self); });
    auto adder = std::make_shared<RecordingObserver>(log, QStringLiteral("adder"), [&] {
        added = std::make_shared<RecordingObserver>(log, QStringLiteral("added"));
        AddWaitingDialogObserver(added);
    });
    AddWaitingDialogObserver(self);
    AddWaitingDialogObserver(adder);
    ShowWaitingDialog();
    Pump();
    ClickCancel();
    EXPECT_EQ(log, (QStringList{QStringLiteral("self"), QStringLiteral("adder")}));
    ShowWaitingDialog();
    Pump();
    ClickCancel();
    EXPECT_EQ(log, (QStringList{QStringLiteral("self"), QStringLiteral("adder"), QStringLiteral("adder"),
                                QStringLiteral("added")}));
    RemoveWaitingDialogObserver(adder);
    RemoveWaitingDialogObserver(added);
}

TEST_F(WaitingService, RemoveTakesOutEveryEntryOfTheObserver)
{
    QStringList log;
    auto twice = std::make_shared<RecordingObserver>(log, QStringLiteral("twice"));
    auto other = std::make_shared<RecordingObserver>(log, QStringLiteral("other"));
    AddWaitingDialogObserver(twice);
    AddWaitingDialogObserver(other);
    AddWaitingDialogObserver(twice);
    RemoveWaitingDialogObserver(twice);
    ShowWaitingDialog();
    Pump();
    ClickCancel();
    EXPECT_EQ(log, QStringList{QStringLiteral("other")});
    RemoveWaitingDialogObserver(other);
}

// The connection came back (hide) before the user's cancel was handled:
// the late cancel stops nothing.
TEST_F(WaitingService, CancelAfterHideStopsNothing)
{
    QStringList log;
    auto observer = std::make_shared<RecordingObserver>(log, QStringLiteral("cloud"));
    AddWaitingDialogObserver(observer);
    ShowWaitingDialog();
    Pump();
    Presenter()->Dialog()->Form().btnCancel->click();
    Presenter()->OnHideDialogInGuiThread();
    Pump();
    EXPECT_TRUE(log.isEmpty());
    // A cancel queued by a dialog that a new show has replaced is dropped too.
    ShowWaitingDialog();
    Pump();
    Presenter()->Dialog()->Form().btnCancel->click();
    Presenter()->OnHideDialogInGuiThread();
    Presenter()->OnShowDialogInGuiThread();
    Pump();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(Presenter()->IsShown());
    RemoveWaitingDialogObserver(observer);
}

// A worker asks for the dialog just as the operator cancels it (its ask is
// handled after the cancel): the ask belonged to a wait the cancel ends,
// and does not bring the dialog back; a wait that asks after the cancel
// does.
TEST_F(WaitingService, AShowAskedAsTheOperatorCancelsDoesNotBringTheDialogBack)
{
    QStringList log;
    auto observer = std::make_shared<RecordingObserver>(log, QStringLiteral("cloud"));
    AddWaitingDialogObserver(observer);
    ShowWaitingDialog();
    Pump();
    ASSERT_TRUE(Presenter()->IsShown());
    // The ask is on its way (queued, as from any thread) when the cancel is
    // handled.
    ShowWaitingDialog();
    Presenter()->OnDialogCanceled();
    Pump();
    EXPECT_EQ(log, QStringList({QStringLiteral("cloud")}));
    EXPECT_FALSE(Presenter()->IsShown());
    RunOnWorker([] { ShowWaitingDialog(); });
    Pump();
    EXPECT_TRUE(Presenter()->IsShown());
    RemoveWaitingDialogObserver(observer);
}

} // namespace
