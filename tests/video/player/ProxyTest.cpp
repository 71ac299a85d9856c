#include "PlayerFixtures.h"

#include "video/engine/IVideo.h"
#include "video/engine/VideoFragment.h"
#include "video/player/MultipleVideoPlayer.h"
#include "video/player/VideoPlayer.h"
#include "widgets/videoplayer/QtVideoListenerProxy.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace playertest;

namespace {

// On the real clock, a playing timeline's notifications reach an object of
// the GUI thread as queued signals; dropping the playing player then
// returns (it joins its threads) and nothing arrives afterwards.
TEST(PlayerThroughProxy, NotificationsArriveQueuedAndAPlayingPlayerIsDestroyed)
{
    const vvideo::SharedVideo first = LoadGenerated(25, 100, 64, 48);
    const vvideo::SharedVideo second = LoadGenerated(50, 50, 80, 64);
    vvideo::SharedMultipleVideoPlayer player = vvideo::CreateMultipleVideoPlayer(
        {vvideo::MakeVideoFragment(first, 0, nullptr, 90, -1), vvideo::MakeVideoFragment(second, 0, nullptr, 0, -1)});
    ASSERT_TRUE(player);
    auto proxy = vexawidgets::CreateQtVideoListenerProxy();
    player->AddListener(proxy);

    QObject receiver;
    int played = 0;
    int sought = 0;
    int switched = 0;
    bool offThread = false;
    const auto check = [&] { offThread |= QThread::currentThread() != receiver.thread(); };
    QObject::connect(proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalFrameChangedDuringPlay, &receiver,
                     [&](vvideo::SharedVideoFrame) { check(); ++played; });
    QObject::connect(proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalFrameChangedDuringSeek, &receiver,
                     [&](vvideo::SharedVideoFrame) { check(); ++sought; });
    QObject::connect(proxy.get(), &vexawidgets::QtVideoListenerProxy::SignalSwitchedToAnotherVideo, &receiver,
                     [&](vvideo::SharedVideoFragment) { check(); ++switched; });

    player->Play();
    // Ten frames of the first fragment, then on into the second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return switched >= 1 && played >= 12; }, 20000));
    EXPECT_GE(sought, 1);
    EXPECT_FALSE(offThread);
    EXPECT_TRUE(player->IsPlaying());

    player.reset();
    QCoreApplication::processEvents();
    const int afterDestruction = played;
    QCoreApplication::processEvents();
    EXPECT_EQ(played, afterDestruction);
}

} // namespace
