/*
 * Runs a CloudBrowsingManager against the fixture's loopback peer and checks the slots, callbacks,
 * requests and log lines that come out of it. Two callbacks feed the waits: item updates, each
 * tagged with whether another thread reported it, and ends of searches. A typical test calls
 * Reload to size the slots, then either asks for a slot and waits for its page, or starts a search
 * and waits for its end. Request counts come from the targets the peer recorded, and thread order
 * comes from log hub listeners. Where a running thread could still change a total, the test calls
 * Clear before reading it.
 */
#include "screens/cloud/manager/CloudBrowsingManager.h"
#include "screens/cloud/manager/CloudBrowsingManagerImpl.h"
#include "screens/cloud/manager/ItemSlotTable.h"
#include "screens/cloud/manager/PreviewLoader.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/screens/cloud/manager/CloudManagerFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <thread>
#include <vector>

namespace cloudbrowsertest {
namespace {

using velmoratest::WaitUntil;

// A manager whose callbacks are counted: the item updates with the thread
// that reported them, the search ends.
class CloudBrowsingManagerTest : public CloudManagerFixture
{
protected:
    void SetUp() override
    {
        CloudManagerFixture::SetUp();
        // May run on the paging thread while the test reads the list, hence the lock. The flag is
        // true when the reporting thread is not the one that built the fixture.
        m_manager.SetUpdateItemCallback([this](int index) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_updates.push_back({index, std::this_thread::get_id() != m_gui});
        });
        m_manager.SetSearchFinishedCallback([this] { ++m_searches; });
    }
    void TearDown() override
    {
        // Must come before the members go: m_mutex and m_updates are declared after m_manager and
        // so are destroyed before it, and a callback from a running thread would touch them.
        m_manager.Clear();
        CloudManagerFixture::TearDown();
    }

    // Indices the paging thread reported, in order.
    std::vector<int> PagedUpdates()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> paged;
        // Updates reported on the test's own thread are skipped, so the result holds only what a
        // worker thread delivered, in order of arrival.
        for (const auto& update : m_updates)
            if (update.second)
                paged.push_back(update.first);
        return paged;
    }
    // Starts a search and blocks until its end is reported. Use it only with a text that does
    // start one: after "Model 1", the text "MODEL 1" would start none and the wait would run out.
    void Search(const QString& text)
    {
        // Read before the call, so that a search which ends at once still shows as an increase.
        const int before = m_searches;
        m_manager.UpdateItems(text);
        ASSERT_TRUE(WaitUntil([&] { return m_searches > before; }));
    }
    // Works out the expected hit count from the peer's own records. A model that matches by both
    // name and alias counts once, and the owner plays no part.
    int Matches(const QString& text)
    {
        int count = 0;
        for (const auto& model : m_peer.Models().Models())
            if (model.name.contains(text, Qt::CaseInsensitive) || model.alias.contains(text, Qt::CaseInsensitive))
                ++count;
        return count;
    }
    // The request targets the peer saw, so a test can prove that a page was asked for, or that
    // none was.
    QStringList Lists() { return m_peer.Models().Targets(QStringLiteral("list")); }
    QStringList Counts() { return m_peer.Models().Targets(QStringLiteral("count")); }

    // Set while the fixture is built, which happens on the thread that runs the test.
    const std::thread::id m_gui = std::this_thread::get_id();
    CloudBrowsingManager m_manager;
    std::mutex m_mutex;
    std::vector<std::pair<int, bool>> m_updates;
    std::atomic<int> m_searches{0};
};

TEST(ItemSlotTable, KeepsFilledSlotsAndFindsIdsIgnoringCase)
{
    // Three slots, 0 to 2, so 3 is the first index past the end and is refused just like -1.
    ItemSlotTable table(3);
    auto first = std::make_shared<CloudItemData>();
    first->path = QStringLiteral("AbC");
    auto second = std::make_shared<CloudItemData>();
    second->path = QStringLiteral("x");
    EXPECT_TRUE(table.SetIfEmpty(1, first));
    EXPECT_FALSE(table.SetIfEmpty(1, second)) << "a filled slot is never overwritten";
    EXPECT_FALSE(table.SetIfEmpty(3, second));
    EXPECT_FALSE(table.SetIfEmpty(-1, second));
    EXPECT_EQ(table.Get(1), first);
    EXPECT_EQ(table.Get(0), nullptr);
    EXPECT_EQ(table.Get(7), nullptr);
    // Stored as "AbC" and found as "abc".
    EXPECT_EQ(table.FindById(QStringLiteral("abc")), 1);
    // An empty id finds nothing, even though slots 0 and 2 hold no item.
    EXPECT_EQ(table.FindById(QString()), -1);
    // Taking out the empty slot 0 moves the item from slot 1 to slot 0 and the size from 3 to 2.
    table.RemoveAt(0);
    EXPECT_EQ(table.Size(), 2);
    EXPECT_EQ(table.Get(0), first);
    table.RemoveAt(9);
    EXPECT_EQ(table.Size(), 2);
    // A negative size empties the table, the same as zero.
    table.Resize(-4);
    EXPECT_EQ(table.Size(), 0);
}

TEST_F(CloudBrowsingManagerTest, BeforeReloadAndAfterClearItAnswersAsAnEmptyList)
{
    EXPECT_EQ(m_manager.GetItemsCount(), 0);
    EXPECT_EQ(m_manager.GetItem(0), nullptr);
    EXPECT_EQ(m_manager.FindItemIndex(QStringLiteral("m1")), -1);
    // The count is there when Reload returns: the next line reads it without a wait.
    m_manager.Reload();
    EXPECT_EQ(m_manager.GetItemsCount(), 137) << "the count includes the other owner's records";
    EXPECT_EQ(Counts().size(), 1);
    EXPECT_TRUE(Lists().isEmpty()) << "no page before one is asked for";
    m_manager.Clear();
    EXPECT_EQ(m_manager.GetItemsCount(), 0);
    EXPECT_EQ(m_manager.GetItem(3), nullptr);
    EXPECT_TRUE(TakeLines().contains(QStringLiteral("CloudBrowsingManager has been cleared")));
}

TEST_F(CloudBrowsingManagerTest, SearchTextsCaseOnlyChangesDoNothingEmptyTextsAlwaysSearch)
{
    m_manager.Reload();
    Search(QStringLiteral("Model 1"));
    EXPECT_EQ(m_manager.GetItemsCount(), Matches(QStringLiteral("Model 1")));
    // Taken after the first search, so the two empty searches below must add exactly two count
    // requests.
    const int counts = Counts().size();
    // No wait is possible for something that must not happen. The total of 3 further down, one
    // search plus two empty ones, also covers a search that would have started here.
    m_manager.UpdateItems(QStringLiteral("MODEL 1"));
    EXPECT_EQ(m_searches, 1) << "a case-only change keeps the shown search";
    Search(QString());
    Search(QString());
    EXPECT_EQ(m_searches, 3);
    EXPECT_EQ(Counts().size(), counts + 2);
    EXPECT_EQ(m_manager.GetItemsCount(), 137);
    // The first page came with the search: no page request for slot 0.
    const int lists = Lists().size();
    const SpItemData first = m_manager.GetItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, QStringLiteral("Model 0"));
    EXPECT_EQ(Lists().size(), lists);
}

TEST_F(CloudBrowsingManagerTest, TypingFastKeepsOneSearchThreadAndSearchesTheLastText)
{
    m_manager.Reload();
    // One search thread at a time: a start on another thread while one has
    // not finished is an overlap.
    static std::mutex mutex;
    // A default-constructed id stands for no running search. The state is static because the
    // listener captures nothing and is not taken off when the test ends.
    static std::thread::id active;
    static std::atomic<int> overlaps{0};
    static std::atomic<bool> watching{true};
    LogHub::AddLogListener([](const QString& text, bool) {
        if (!watching)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        // A second start on the same thread is a restart, not an overlap. Only a start on a
        // different thread, before the finished line cleared the id, is counted.
        if (text.startsWith(QLatin1String("DoSearch | start"))) {
            if (active != std::thread::id() && active != std::this_thread::get_id())
                ++overlaps;
            active = std::this_thread::get_id();
        } else if (text.startsWith(QLatin1String("DoSearch | Finished"))) {
            active = std::thread::id();
        }
    });
    QString last;
    // Runs through "Model 1" to "Model 40" five times. Neighbouring texts always differ, so no
    // call is dropped as a repeat, and the last one is 199 % 40 + 1, "Model 40".
    for (int k = 0; k < 200; ++k) {
        last = QStringLiteral("Model %1").arg(k % 40 + 1);
        m_manager.UpdateItems(last);
    }
    // The callback alone is not enough, since it could belong to an earlier text; the finished
    // line must name the last one.
    ASSERT_TRUE(WaitUntil([&] {
        const QStringList lines = PeekLines();
        return m_searches > 0 && lines.filter(QStringLiteral("DoSearch | Finished | search string = ") + last).size() > 0;
    }));
    m_manager.Clear(); // joins the search thread
    // Switched off only after the join, so no line of the search thread goes unwatched, while
    // searches of later tests are ignored.
    watching = false;
    EXPECT_EQ(overlaps, 0);
    const QStringList starts = TakeLines().filter(QStringLiteral("DoSearch | start | search string = "));
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts.last(), QStringLiteral("DoSearch | start | search string = ") + last);
}

TEST_F(CloudBrowsingManagerTest, NoMatchLeavesNoSlotsAndCallsBackOnce)
{
    m_manager.Reload();
    Search(QStringLiteral("no such model"));
    EXPECT_EQ(m_manager.GetItemsCount(), 0);
    // Once Clear has joined the threads no late callback can follow, so the count of 1 is final.
    m_manager.Clear();
    EXPECT_EQ(m_searches, 1);
}

TEST_F(CloudBrowsingManagerTest, ASlotLoadsItsPageOnceAndThePageAnswersLaterSlots)
{
    m_manager.Reload();
    // The first ask finds an empty slot: it returns null and queues the page that starts at the
    // slot itself, not at a multiple of 20. Here that is slots 45 to 64.
    EXPECT_EQ(m_manager.GetItem(45), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return PagedUpdates().size() >= 20; }));
    std::vector<int> expected;
    for (int i = 45; i < 65; ++i)
        expected.push_back(i);
    EXPECT_EQ(PagedUpdates(), expected);
    ASSERT_EQ(Lists().size(), 1);
    EXPECT_TRUE(Lists().front().contains(QStringLiteral("limit=20&offset=45&"))) << Lists().front().toStdString();
    const SpItemData fifty = m_manager.GetItem(50);
    ASSERT_NE(fifty, nullptr);
    EXPECT_EQ(fifty->name, QStringLiteral("Model 50"));
    // The peer's id is "m50", so this lookup relies on case being ignored.
    EXPECT_EQ(m_manager.FindItemIndex(QStringLiteral("M50")), 50);
    EXPECT_EQ(Lists().size(), 1);

    // Another owner's records are left out and shift the rest of their page.
    EXPECT_EQ(m_manager.GetItem(125), nullptr);
    // The page from 125 brings records 125 to 136. Without 130 and 131, records 125 to 129 keep
    // their slots and 132 to 136 land in 130 to 134, so slot 134 is the last one filled.
    ASSERT_TRUE(WaitUntil([&] { return m_manager.GetItem(134) != nullptr; }));
    EXPECT_EQ(m_manager.GetItem(130)->name, QStringLiteral("Model 132"));
}

TEST_F(CloudBrowsingManagerTest, PagesStillLoadAfterASearchClearedThePaging)
{
    m_manager.Reload();
    Search(QString());
    Search(QStringLiteral("Model"));
    // Lies outside the page that came with the search, so it has to go through the paging thread
    // again.
    EXPECT_EQ(m_manager.GetItem(60), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return m_manager.GetItem(60) != nullptr; }));
    EXPECT_EQ(m_manager.GetItem(60)->name, QStringLiteral("Model 60"));
}

TEST_F(CloudBrowsingManagerTest, ASlotAskedTwiceIsQueuedOnce)
{
    m_manager.Reload();
    // Keeps the first request unanswered for 300 ms, so the second ask finds the slot still empty
    // with its page under way.
    m_peer.Models().SetLatency(300);
    EXPECT_EQ(m_manager.GetItem(70), nullptr);
    EXPECT_EQ(m_manager.GetItem(70), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return PagedUpdates().size() >= 20; }));
    m_manager.Clear(); // joins the paging thread
    EXPECT_EQ(Lists().size(), 1) << Lists().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CloudBrowsingManagerTest, ItemsCarryTheModelsFlagsAndTime)
{
    m_manager.Reload();
    Search(QString());
    struct Case
    {
        int index;
        bool isPrivate, unlisted, ar, simple;
        QString colour;
    };
    // The four rows cover both flags off, each one alone and both together, so a swapped or merged
    // flag shows up. All four slots came with the search and need no wait.
    const Case cases[] = {
        {0, false, false, true, true, QString()},
        {1, true, false, false, true, QStringLiteral("#1A2B3C")},
        {2, false, true, false, true, QString()},
        {10, true, true, true, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A null slot casts to null as well and stops at the assertion below.
        auto item = std::dynamic_pointer_cast<CloudItemData>(m_manager.GetItem(c.index));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->modelId, QStringLiteral("m%1").arg(c.index));
        EXPECT_EQ(item->path, item->modelId);
        EXPECT_EQ(item->sku, QStringLiteral("SKU-%1").arg(c.index));
        EXPECT_EQ(item->isPrivate, c.isPrivate);
        EXPECT_EQ(item->isUnlisted, c.unlisted);
        EXPECT_EQ(item->hasAR, c.ar);
        EXPECT_EQ(item->isSimpleUpload, c.simple);
        EXPECT_EQ(item->backgroundColor, c.colour);
        EXPECT_EQ(item->version, QStringLiteral("4"));
        // Each index is 60000 ms older than the one before: slot 10 gives 1.7e12 - 600000 =
        // 1699999400000.
        EXPECT_EQ(item->time.toMSecsSinceEpoch(), qint64(1.7e12 - c.index * 60000.0));
    }
}

TEST_F(CloudBrowsingManagerTest, RemovingASlotShiftsTheRestAndDropsPendingWork)
{
    m_manager.Reload();
    Search(QString());
    const SpItemData fourth = m_manager.GetItem(4);
    ASSERT_NE(fourth, nullptr);
    // Long enough for the page of slot 90 to be still unanswered when the removal comes.
    m_peer.Models().SetLatency(2000);
    EXPECT_EQ(m_manager.GetItem(90), nullptr);
    // The request has to reach the peer first, or the removal would have no page in flight to
    // drop.
    ASSERT_TRUE(WaitUntil([&] { return Lists().size() == 1; }));
    // Empties the kept lines, so the "PreviewTasks cleared" line found below comes from the
    // removal.
    TakeLines();
    m_manager.RemoveItem(3);
    EXPECT_EQ(m_manager.GetItemsCount(), 136);
    EXPECT_EQ(m_manager.GetItem(3), fourth);
    EXPECT_TRUE(PagedUpdates().empty()) << "the page asked for was dropped";
    EXPECT_EQ(m_manager.Impl()->Previews()->TaskCount(), 0u);
    EXPECT_TRUE(PeekLines().contains(QStringLiteral("PreviewTasks cleared ")));
    // With 136 slots left, 136 is one past the end. It and -1 change nothing.
    m_manager.RemoveItem(136);
    m_manager.RemoveItem(-1);
    EXPECT_EQ(m_manager.GetItemsCount(), 136);
}

TEST_F(CloudBrowsingManagerTest, APresentPreviewIsNotDownloaded)
{
    const QString present = DataPaths::ScreenShots(QStringLiteral("present.jpeg"));
    QDir().mkpath(DataPaths::ScreenShots());
    {
        QFile file(present);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(velmoratest::ModelsPeer::PreviewJpeg());
    }
    // The file and its cache entry must exist before the items are built by the search, as the
    // item takes its preview path from the cache.
    CloudModelCache::Instance().SetPreview(QStringLiteral("m0"), present);
    m_manager.Reload();
    Search(QString());
    ASSERT_NE(m_manager.GetItem(0), nullptr);
    EXPECT_EQ(m_manager.GetItem(0)->preview, present);
    ASSERT_NE(m_manager.GetItem(1), nullptr);
    // Slot 1 has none: its download shows the loader at work.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(m_manager.GetItem(1)->preview); }));
    // The slash in the suffix keeps "m10.jpeg" from being taken for "m0.jpeg".
    for (const QString& target : m_peer.Models().Targets(QStringLiteral("preview")))
        EXPECT_FALSE(target.endsWith(QLatin1String("/m0.jpeg"))) << target.toStdString();
    // The cache is shared by the whole process, so an entry left here would reach the tests that
    // follow.
    CloudModelCache::Instance().Remove(QStringLiteral("m0"));
}

TEST_F(CloudBrowsingManagerTest, ARefusedProbeEndsTheSearchWithNoSlots)
{
    m_manager.Reload();
    // Changed only after Reload, so the 137 slots exist and the search has to bring them down to
    // 0. It must still report its end, or Search would time out.
    UseProbe(velmoratest::RefusingUrl());
    Search(QString());
    EXPECT_EQ(m_manager.GetItemsCount(), 0);
}

TEST_F(CloudBrowsingManagerTest, AnImplausibleCountSizesNothing)
{
    // One above the limit gives no slots at all rather than a shortened list; the limit itself is
    // still accepted.
    m_peer.Models().SetReportedCount(CloudBrowsingManagerImpl::kDefaultMaxModelsCount + 1);
    m_manager.Reload();
    EXPECT_EQ(m_manager.GetItemsCount(), 0);
    m_peer.Models().SetReportedCount(CloudBrowsingManagerImpl::kDefaultMaxModelsCount);
    m_manager.Reload();
    EXPECT_EQ(m_manager.GetItemsCount(), CloudBrowsingManagerImpl::kDefaultMaxModelsCount);
    m_manager.Clear();
}

TEST_F(CloudBrowsingManagerTest, ARestartAskedForWhileTheSearchRunsIsStillSearched)
{
    m_manager.Reload();
    // The search thread is held after its count until the next text is in.
    static std::mutex mutex;
    static std::condition_variable changed;
    static bool reached = false;
    static bool asked = false;
    static std::atomic<bool> holding{true};
    LogHub::AddLogListener([](const QString& text, bool) {
        if (!holding || !text.startsWith(QLatin1String("DoSearch | Items count")))
            return;
        // Cleared before the wait, so only the first search is held and the restarted one runs
        // through.
        holding = false;
        std::unique_lock<std::mutex> lock(mutex);
        reached = true;
        changed.notify_all();
        // Waiting releases the mutex, which lets the test set asked. The time limit keeps a failed
        // test from blocking the search thread for good.
        changed.wait_for(lock, std::chrono::seconds(30), [] { return asked; });
    });
    m_manager.UpdateItems(QStringLiteral("Model 1"));
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also covers a search thread that got there before this wait began.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [] { return reached; }));
    }
    // Arrives while the first search stands between its count and its end, the moment in which a
    // restart could get lost.
    m_manager.UpdateItems(QStringLiteral("Model 2"));
    {
        std::lock_guard<std::mutex> lock(mutex);
        asked = true;
        changed.notify_all();
    }
    ASSERT_TRUE(WaitUntil([&] { return m_searches > 0; }));
    m_manager.Clear();
    // Two texts but one callback: the overtaken search for "Model 1" does not report an end of its
    // own.
    EXPECT_EQ(m_searches, 1);
    const QStringList starts = TakeLines().filter(QStringLiteral("DoSearch | start | search string = "));
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts.last(), QStringLiteral("DoSearch | start | search string = Model 2"));
}

TEST_F(CloudBrowsingManagerTest, LeavingWhileThePeerFailsReturns)
{
    m_manager.Reload();
    // Set after Reload, so the first count succeeds and only the search meets the failures.
    m_peer.Models().SetFailure(503);
    m_manager.UpdateItems(QStringLiteral("Model 3"));
    // Reload made the first count request; a second one shows that the search has reached the
    // failing peer.
    ASSERT_TRUE(WaitUntil([&] { return Counts().size() >= 2; }));
    m_manager.Clear(); // stops the search service before the join
    EXPECT_EQ(m_manager.GetItemsCount(), 0);
}

} // namespace
} // namespace cloudbrowsertest
