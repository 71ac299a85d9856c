/*
 * Calls the show and hide functions from plain threads and checks that the presenter acts on them
 * only when the GUI thread processes events.
 */
#include "widgets/waiting/WaitingDialogPresenter.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <thread>

TEST(WaitingDialogPresenter, AWorkerShowsAndHidesTheDialogOnTheGuiThread)
{
    WaitingDialogPresenter* presenter = WaitingDialogPresenter::Instance();
    std::thread worker([] { ShowWaitingDialog(QStringLiteral("#WaitingForConnection")); });
    // After the join the request is already queued, so the next check sees it pending.
    worker.join();
    EXPECT_FALSE(presenter->IsDialogShown()) << "nothing happens off the GUI thread";
    QApplication::processEvents();
    ASSERT_TRUE(presenter->IsDialogShown());
    EXPECT_EQ(presenter->Dialog()->thread(), QApplication::instance()->thread());

    std::thread hider([] { HideWaitingDialog(); });
    hider.join();
    QApplication::processEvents();
    EXPECT_FALSE(presenter->IsDialogShown());
}
