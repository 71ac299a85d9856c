/*
 * Exercises the blocking Run of the waiter: it shows the dialog, calls the start callback and
 * returns once Finish has been called, be it from that callback, a worker thread or the stop
 * callback. The lambdas capture locals by reference, which works because the locals outlive Run.
 */
#include "tests/support/QtPrinters.h"

#include "widgets/waiting/WaiterForExport.h"
#include "widgets/waiting/WaitingForExportDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(WaiterForExport, FinishInTheStartCallbackEndsRunOnceShown)
{
    WaiterForExport waiter;
    bool visibleAtStart = false;
    waiter.Run(
        [&] {
            visibleAtStart = waiter.Dialog()->isVisible();
            waiter.Finish();
        },
        [] {});
    EXPECT_TRUE(visibleAtStart);
    EXPECT_FALSE(waiter.Dialog()->isVisible());
}

// The export runs on a worker that finishes from its own thread; the dialog
// is hidden on the GUI thread.
TEST(WaiterForExport, FinishFromAWorkerReachesTheGuiThread)
{
    WaiterForExport waiter;
    std::unique_ptr<QThread> exporter;
    std::atomic<bool> exported{false};
    waiter.Run(
        [&] {
            exporter.reset(QThread::create([&] {
                // The delay gives Run time to be waiting already when Finish arrives from the
                // other thread.
                QThread::msleep(20);
                exported = true;
                waiter.Finish();
            }));
            exporter->start();
        },
        [] {});
    // Finish is called before the thread function returns, so the thread may still be running
    // here, and a QThread must not be destroyed while it runs.
    exporter->wait();
    EXPECT_TRUE(exported);
    EXPECT_FALSE(waiter.Dialog()->isVisible());
}

TEST(WaiterForExport, CancelRunsTheStopCallback)
{
    WaiterForExport waiter;
    int stops = 0;
    waiter.Run([&] { waiter.Dialog()->Form().btnCancel->click(); },
               [&] {
                   ++stops;
                   waiter.Finish();
               });
    EXPECT_EQ(stops, 1);
    // Both callbacks were dropped by Finish.
    waiter.OnDialogShown();
    waiter.OnDialogCanceled();
    EXPECT_EQ(stops, 1);
}

} // namespace
