/*
 * Drives the removal runner from start to finish against scripted service answers on a local peer.
 * The fixture starts the peer, points the service at it, empties the reply folder and attaches a
 * recorder; a test then scripts answers, starts a run and waits for its end before looking at
 * results. Covered are full success, a refusal followed by a resume, unusable replies, refused
 * starts and a page released while its run is reporting. The reports come from worker threads, so
 * the recorder is locked and waited on.
 */
#include "screens/arfactory/removebg/RemoveBGHelper.h"
#include "screens/arfactory/removebg/RemoveBGInteractor.h"
#include "screens/arfactory/removebg/RemoveBGOutputMasks.h"

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/arfactory/removebg/RemoveBgPeer.h"
#include "tests/support/HeldTell.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using velmoratest::CloudPeer;
using velmoratest::RemoveBgRoutes;

namespace {

// Records the runner's reports (worker threads) and waits for the end.
class Recorder : public IRemoveBGInteractorDelegate
{
public:
    void OnRemoveBGProgress(double percent) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        progress.push_back(percent);
    }
    void OnFinishRemoveBG(bool ok) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        finished.push_back(ok);
        m_changed.notify_all();
    }
    // The count is a running total over the recorder's life, so a resumed run is awaited with 2.
    // An end reported before the call is not missed, because the predicate is checked first.
    // Returns false if 120 seconds pass.
    bool WaitFinished(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(120), [&] { return finished.size() >= count; });
    }

    std::vector<double> progress;
    std::vector<bool> finished;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Three-channel frames of 16 x 12, the same size as the mask in GoodReply. A count of 0 gives an
// empty array, not null.
std::shared_ptr<vimage::IImageArray> Frames(size_t count)
{
    auto frames = vimage::CreateMemoryImageArray();
    for (size_t i = 0; i < count; ++i)
        frames->Append(vimage::CreateMemoryImage(16, 12, 3));
    return frames;
}

// The entry name is in capitals on purpose of the lookup: the ".png" suffix must match regardless
// of case.
QByteArray GoodReply()
{
    return velmoratest::ZipOf({{"MASK.PNG", velmoratest::MaskPng(16, 12)}});
}

class RemoveBgRunner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.Start());
        // Comes after Start because the constructor asks the peer's server for its URL.
        routes = std::make_unique<RemoveBgRoutes>(peer);
        replies = velmoratest::SuiteDataHome() + QStringLiteral("/replies");
        // Files left by an earlier test would upset the count of masks in the folder.
        QDir(replies).removeRecursively();
        QDir().mkpath(replies);
        UserSettings::Instance()->SetValue(QStringLiteral("RemoveBgPath"), replies);
        interactor.SetDelegate(recorder);
    }
    void TearDown() override { UserSettings::Instance()->SetValue(QStringLiteral("RemoveBgPath"), QString()); }

    // The order of these members matters, as they are destroyed in reverse: the interactor goes
    // first, while its recorder, the routes and the peer still exist, and the routes go before the
    // peer they refer to.
    CloudPeer peer;
    std::unique_ptr<RemoveBgRoutes> routes;
    QString replies;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    RemoveBGInteractor interactor;
};

TEST_F(RemoveBgRunner, AllFramesSucceed)
{
    // One scripted answer serves all three frames, as the request count at the end confirms.
    routes->ScriptRemoval({RemoveBgRoutes::Zip(GoodReply())});
    ASSERT_TRUE(interactor.StartRemoval(QStringLiteral("key"), Frames(3)));
    ASSERT_TRUE(recorder->WaitFinished(1));
    interactor.StartRemoval(QStringLiteral("key"), nullptr); // joins the finished run
    EXPECT_EQ(recorder->finished, std::vector<bool>{true});
    ASSERT_EQ(recorder->progress.size(), 3u);
    EXPECT_EQ(recorder->progress.back(), 100.0);
    // The folder holds the frames' mask images, not the service's archives.
    const QStringList files = QDir(replies).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 3);
    for (const QString& name : files) {
        EXPECT_TRUE(name.endsWith(QStringLiteral(".png"))) << name.toStdString();
        const QImage image(QDir(replies).filePath(name));
        EXPECT_EQ(image.size(), QSize(16, 12)) << name.toStdString();
    }
    const auto requests = routes->RemovalRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].body.contains("\xff\xd8")) << "frames go as JPEG";
}

TEST_F(RemoveBgRunner, SecondRefusedThenResumed)
{
    const QByteArray good = GoodReply();
    // Used in order: the first frame succeeds, the second gets the 402, and the run stops there
    // without sending the third, so two requests are seen. After Resume the last answer serves
    // both remaining frames, making 2 + 2 = 4.
    routes->ScriptRemoval({RemoveBgRoutes::Zip(good),
                           RemoveBgRoutes::Json(402, R"({"errors":[{"title":"Insufficient credits"}]})"),
                           RemoveBgRoutes::Zip(good)});
    ASSERT_TRUE(interactor.StartRemoval(QStringLiteral("key"), Frames(3)));
    ASSERT_TRUE(recorder->WaitFinished(1));
    EXPECT_EQ(recorder->finished, std::vector<bool>{false});
    ASSERT_EQ(recorder->progress.size(), 1u);
    // One frame of three is done: 100 / 3 is about 33.333.
    EXPECT_NEAR(recorder->progress[0], 33.333, 0.01);
    EXPECT_EQ(interactor.CountSucceeded(), 1u);
    EXPECT_EQ(interactor.GetFirstErrorText(), QStringLiteral("Insufficient credits"));
    EXPECT_EQ(routes->RemovalRequests().size(), 2u);

    ASSERT_TRUE(interactor.Resume());
    ASSERT_TRUE(recorder->WaitFinished(2));
    EXPECT_EQ(recorder->finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(recorder->progress.back(), 100.0);
    EXPECT_EQ(routes->RemovalRequests().size(), 4u) << "only the second and third again";
    EXPECT_EQ(interactor.CountSucceeded(), 3u);
    const auto masks = CreateRemoveBGOutputMasksArray(interactor.GetResultData());
    ASSERT_TRUE(masks);
    ASSERT_EQ(masks->Count(), 3u);
    // The third frame, which was sent only after the resume.
    const auto mask = masks->GetImage(2);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Width(), 16);
}

TEST_F(RemoveBgRunner, UnusableRepliesFailTheirFrame)
{
    struct Case
    {
        const char* name;
        CloudPeer::Response reply;
        QString text;
    };
    // Each reply fails at a different stage: nothing to unpack, an archive without a PNG entry, an
    // archive cut to its first 40 bytes, and a PNG entry that does not decode.
    const std::vector<Case> cases = {
        {"empty body", RemoveBgRoutes::Zip(QByteArray()), QStringLiteral("the service's reply holds no mask")},
        {"only a jpg", RemoveBgRoutes::Zip(velmoratest::ZipOf({{"mask.jpg", "jpeg"}})),
         QStringLiteral("the service's reply holds no mask")},
        {"cut archive", RemoveBgRoutes::Zip(GoodReply().left(40)),
         QStringLiteral("the service's reply is not a ZIP archive")},
        {"not a png", RemoveBgRoutes::Zip(velmoratest::ZipOf({{"a.png", "garbage"}})),
         QStringLiteral("the service's mask is not a readable PNG image")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder and runner of its own for each case, so the waits, counts and error text
        // belong to that case alone.
        auto record = std::make_shared<Recorder>();
        RemoveBGInteractor runner;
        runner.SetDelegate(record);
        routes->ScriptRemoval({c.reply});
        ASSERT_TRUE(runner.StartRemoval(QStringLiteral("key"), Frames(1)));
        ASSERT_TRUE(record->WaitFinished(1));
        EXPECT_EQ(record->finished, std::vector<bool>{false});
        EXPECT_EQ(runner.GetFirstErrorText(), c.text);
        EXPECT_EQ(runner.CountSucceeded(), 0u);
    }
}

TEST_F(RemoveBgRunner, RefusedStarts)
{
    // An empty key, an empty frame array and a resume with no run are turned down by the return
    // value alone: no report, no request and no error text follow.
    EXPECT_FALSE(interactor.StartRemoval(QString(), Frames(2)));
    EXPECT_FALSE(interactor.StartRemoval(QStringLiteral("key"), vimage::CreateMemoryImageArray()));
    EXPECT_FALSE(interactor.Resume());
    EXPECT_TRUE(recorder->finished.empty());
    EXPECT_TRUE(recorder->progress.empty());
    EXPECT_TRUE(routes->RemovalRequests().empty());
    EXPECT_EQ(interactor.GetFirstErrorText(), QString());

    // A finished run, then the page goes: the next start is refused and
    // the finished run's results are gone with the runner it replaced.
    routes->ScriptRemoval({RemoveBgRoutes::Zip(GoodReply())});
    RemoveBGInteractor orphan;
    // Lets the test see when the last owner is gone without being one itself.
    std::weak_ptr<Recorder> gone;
    {
        auto page = std::make_shared<Recorder>();
        gone = page;
        orphan.SetDelegate(page);
        ASSERT_TRUE(orphan.StartRemoval(QStringLiteral("key"), Frames(1)));
        ASSERT_TRUE(page->WaitFinished(1));
    }
    // The run's last hold on the page is let go on this (the GUI) thread.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return gone.expired(); }));
    // The key and frames are valid, so the expired delegate is what makes this start fail.
    EXPECT_FALSE(orphan.StartRemoval(QStringLiteral("key"), Frames(2)));
    EXPECT_EQ(orphan.CountSucceeded(), 0u);
    EXPECT_TRUE(orphan.GetResultData().empty());
    EXPECT_FALSE(orphan.Resume());
    // No results give a null array, not an empty one.
    EXPECT_FALSE(CreateRemoveBGOutputMasksArray({}));
}

// A page that owns its interactor, as the background-removal pages do, and
// whose last outside hold goes while the run tells it its end.
class OwningPage : public IRemoveBGInteractorDelegate
{
public:
    OwningPage() : interactor(std::make_unique<RemoveBGInteractor>()) {}
    ~OwningPage() override { destroyedOnThread = std::this_thread::get_id(); }
    void OnRemoveBGProgress(double) override {}
    void OnFinishRemoveBG(bool) override { hold.HoldTheTeller(); }

    std::unique_ptr<RemoveBGInteractor> interactor;
    velmoratest::HeldTell hold;
    // Static, so that it can still be read after the page is destroyed.
    static std::thread::id destroyedOnThread;
};
std::thread::id OwningPage::destroyedOnThread;

// The user closes the page as its run ends: the page, and with it the
// interactor and the run's workers, go on the GUI thread once the worker
// has told the end, not on the worker (which would join itself).
TEST_F(RemoveBgRunner, APageClosedWhileTheRunTellsItsEndGoesOnTheGuiThread)
{
    routes->ScriptRemoval({RemoveBgRoutes::Zip(GoodReply())});
    auto page = std::make_shared<OwningPage>();
    page->interactor->SetDelegate(page);
    // A default id matches no running thread, so any other value later means that the destructor
    // has run.
    OwningPage::destroyedOnThread = std::thread::id();
    ASSERT_TRUE(page->interactor->StartRemoval(QStringLiteral("key"), Frames(1)));
    // The hold is a member of the page, so it is reached through a plain pointer that adds no
    // owner. Do not use it after the release below.
    OwningPage* seen = page.get();
    ASSERT_TRUE(seen->hold.ReleaseWhileHeld(page));
    EXPECT_TRUE(velmoratest::WaitUntil([] { return OwningPage::destroyedOnThread != std::thread::id(); }));
    // The test body runs on the GUI thread, so its own id is the expected one.
    EXPECT_EQ(OwningPage::destroyedOnThread, std::this_thread::get_id());
}

TEST(RemoveBgMasks, EntryChoice)
{
    // The first match in list order wins, whatever its case or folder, and the name comes back
    // unchanged.
    EXPECT_EQ(FindEntryWithSuffix({"a.jpg", "dir/MASK.PNG", "b.png"}, ".png"), "dir/MASK.PNG");
    // The suffix must end the name; no match gives an empty string.
    EXPECT_EQ(FindEntryWithSuffix({"a.png.jpg"}, ".png"), "");
    QString failure;
    // Success leaves the failure text empty; the failing call below gives a null result and fills
    // it.
    EXPECT_TRUE(DecodeReplyMask(velmoratest::ZipOf({{"MASK.PNG", velmoratest::MaskPng(4, 3)}}), failure));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_FALSE(DecodeReplyMask("not a zip", failure));
    EXPECT_FALSE(failure.isEmpty());
}

} // namespace
