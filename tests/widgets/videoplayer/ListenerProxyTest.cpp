/*
 * Checks that QtVideoListenerProxy turns the callbacks of the loading and player listener
 * interfaces into Qt signals with their arguments intact. One test calls it directly and reads the
 * signals from spies. The other calls it from a worker thread, collects the signals through queued
 * connections, and has to run the event loop of the test thread before anything arrives.
 */
#include "widgets/videoplayer/QtVideoListenerProxy.h"

#include "video/engine/PlaneVideoFrame.h"
#include "video/engine/VideoFragment.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace vexawidgets;

namespace {

TEST(QtVideoListenerProxy, LoadingCompleteReportsSuccessOnlyForStatusZero)
{
    auto proxy = CreateQtVideoListenerProxy();
    QSignalSpy complete(proxy.get(), &QtVideoListenerProxy::SignalLoadingComplete);
    QSignalSpy progress(proxy.get(), &QtVideoListenerProxy::SignalReportProgress);
    // The calls go through the listener interface, as they would from code that knows nothing of
    // Qt.
    vvideo::LoadingListener& listener = *proxy;
    listener.LoadingComplete(0);
    listener.LoadingComplete(3);
    // A negative status counts as a failure just like the positive 3, so the test is for zero and
    // not for a sign.
    listener.LoadingComplete(-1);
    listener.ReportProgress(0.25);
    // Stops here on a wrong count, since the at() calls below need three entries.
    ASSERT_EQ(complete.size(), 3);
    EXPECT_TRUE(complete.at(0).at(0).toBool());
    EXPECT_FALSE(complete.at(1).at(0).toBool());
    EXPECT_FALSE(complete.at(2).at(0).toBool());
    ASSERT_EQ(progress.size(), 1);
    EXPECT_DOUBLE_EQ(progress.at(0).at(0).toDouble(), 0.25);
}

// Every player callback made on a worker thread reaches a GUI-thread
// receiver through queued connections, frames and fragments included.
TEST(QtVideoListenerProxy, WorkerCallbacksArriveQueuedOnTheGuiThread)
{
    auto proxy = CreateQtVideoListenerProxy();
    // Lives in the test thread, and a queued connection runs its slot in the thread of the
    // receiver.
    QObject receiver;
    std::vector<std::string> received;
    vvideo::SharedVideoFrame playFrame;
    vvideo::SharedVideoFrame seekFrame;
    vvideo::SharedVideoFragment fragment;
    // Called by every slot. If a slot ran directly on the worker, the thread comparison would
    // fail.
    const auto onGui = [&](const char* name) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        received.push_back(name);
    };
    // A queued connection stores copies of the arguments in an event, so the frame and fragment
    // pointers must be types that Qt's meta-type system knows.
    QObject::connect(proxy.get(), &QtVideoListenerProxy::SignalFrameChangedDuringPlay, &receiver,
                     [&](vvideo::SharedVideoFrame f) { onGui("play"); playFrame = f; }, Qt::QueuedConnection);
    QObject::connect(proxy.get(), &QtVideoListenerProxy::SignalFrameChangedDuringSeek, &receiver,
                     [&](vvideo::SharedVideoFrame f) { onGui("seek"); seekFrame = f; }, Qt::QueuedConnection);
    QObject::connect(proxy.get(), &QtVideoListenerProxy::SignalStartedOver, &receiver,
                     [&] { onGui("over"); }, Qt::QueuedConnection);
    QObject::connect(proxy.get(), &QtVideoListenerProxy::SignalPlaybackHasFinished, &receiver,
                     [&] { onGui("finished"); }, Qt::QueuedConnection);
    QObject::connect(proxy.get(), &QtVideoListenerProxy::SignalSwitchedToAnotherVideo, &receiver,
                     [&](vvideo::SharedVideoFragment f) { onGui("switched"); fragment = f; }, Qt::QueuedConnection);

    // Two separate objects of the same shape. The shared pointers are compared by address below,
    // so a mix-up of the play and seek frames would show.
    auto frameA = std::make_shared<vvideo::PlaneVideoFrame>(4, 4, 1);
    auto frameB = std::make_shared<vvideo::PlaneVideoFrame>(4, 4, 1);
    auto sent = std::make_shared<vvideo::VideoFragment>(nullptr, 2, nullptr, 10, 20);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        vvideo::PlayerListener& listener = *proxy;
        listener.FrameChangedDuringPlay(frameA);
        listener.FrameChangedDuringSeek(frameB);
        listener.StartedOver();
        listener.PlaybackHasFinished();
        listener.SwitchedToAnotherVideo(sent);
    }));
    worker->start();
    // Waiting blocks this thread without running its event loop, so the five signals are still
    // queued afterwards.
    ASSERT_TRUE(worker->wait(10000));
    // Runs the event loop until all five have arrived or ten seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 5; }, 10000));
    // Events posted by one thread to one receiver keep their order, so the names must match the
    // order of the calls.
    EXPECT_EQ(received, (std::vector<std::string>{"play", "seek", "over", "finished", "switched"}));
    EXPECT_EQ(playFrame, frameA);
    EXPECT_EQ(seekFrame, frameB);
    EXPECT_EQ(fragment, sent);
    EXPECT_EQ(fragment->endFrame, 20);
}

} // namespace
