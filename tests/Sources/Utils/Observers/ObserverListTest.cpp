#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "Sources/Utils/Observers/ThreadUnsafeObserver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

class IProgress
{
public:
    virtual ~IProgress() = default;
    virtual void OnProgress(int percent) = 0;
};

// Appends "<name>:<percent>" to a shared journal so tests can check who was
// called, how often and in which order.
class Recorder : public IProgress
{
public:
    Recorder(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal)
    {
    }
    void OnProgress(int percent) override { m_journal->push_back(m_name + ":" + std::to_string(percent)); }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

// Counts the blocks that allocate_shared holds; a block is returned only
// when the last weak reference to it is gone, which shows whether a list
// still keeps an expired entry.
struct BlockCount
{
    static inline int live = 0;
};

template <class U>
struct CountingAllocator
{
    using value_type = U;
    CountingAllocator() = default;
    template <class V>
    CountingAllocator(const CountingAllocator<V>&)
    {
    }
    U* allocate(std::size_t n)
    {
        ++BlockCount::live;
        return std::allocator<U>().allocate(n);
    }
    void deallocate(U* p, std::size_t n)
    {
        --BlockCount::live;
        std::allocator<U>().deallocate(p, n);
    }
    template <class V>
    bool operator==(const CountingAllocator<V>&) const { return true; }
    template <class V>
    bool operator!=(const CountingAllocator<V>&) const { return false; }
};

template <class List>
class ObserverListTest : public ::testing::Test
{
protected:
    std::shared_ptr<Recorder> Make(const std::string& name)
    {
        return std::make_shared<Recorder>(name, &journal);
    }
    void Notify(int percent) { list.Notify(&IProgress::OnProgress, percent); }

    List list;
    std::vector<std::string> journal;
};

using ListTypes = ::testing::Types<vutil::ThreadUnsafeObserver<IProgress>, vutil::ThreadSafeObserver<IProgress>>;
struct ListNames
{
    template <class List>
    static std::string GetName(int)
    {
        return std::is_same_v<List, vutil::ThreadSafeObserver<IProgress>> ? "Safe" : "Unsafe";
    }
};
TYPED_TEST_SUITE(ObserverListTest, ListTypes, ListNames);

TYPED_TEST(ObserverListTest, NotifiesLiveObserversInInsertionOrder)
{
    auto a = this->Make("a");
    auto b = this->Make("b");
    this->list.Add(b);
    this->list.Add(a);
    this->Notify(40);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"b:40", "a:40"}));
}

TYPED_TEST(ObserverListTest, EmptyListAndExpiredPointersDoNothing)
{
    this->list.Clear();
    this->Notify(1);
    std::weak_ptr<Recorder> expired = this->Make("gone");
    this->list.Add(expired);
    this->list.Remove(expired);
    this->Notify(2);
    EXPECT_TRUE(this->journal.empty());
}

TYPED_TEST(ObserverListTest, DestroyedObserverIsNotCalled)
{
    auto a = this->Make("a");
    auto b = this->Make("b");
    this->list.Add(a);
    this->list.Add(b);
    a.reset();
    this->Notify(7);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"b:7"}));
}

TYPED_TEST(ObserverListTest, DuplicateEntriesAreRemovedOneAtATime)
{
    auto a = this->Make("a");
    auto never = this->Make("never");
    this->list.Add(a);
    this->list.Add(a);
    this->list.Remove(never);
    this->Notify(1);
    this->list.Remove(a);
    this->Notify(2);
    this->list.Remove(a);
    this->Notify(3);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
}

TYPED_TEST(ObserverListTest, ClearDropsEveryEntry)
{
    auto a = this->Make("a");
    this->list.Add(a);
    this->list.Clear();
    this->Notify(5);
    EXPECT_TRUE(this->journal.empty());
}

TYPED_TEST(ObserverListTest, ExpiredEntriesArePrunedOnNotifyAndAdd)
{
    ASSERT_EQ(BlockCount::live, 0);
    std::shared_ptr<Recorder> a =
        std::allocate_shared<Recorder>(CountingAllocator<Recorder>(), "a", &this->journal);
    this->list.Add(a);
    a.reset();
    EXPECT_EQ(BlockCount::live, 1) << "the list's weak entry holds the block";
    this->Notify(1);
    EXPECT_EQ(BlockCount::live, 0) << "notifying dropped the expired entry";

    std::shared_ptr<Recorder> b =
        std::allocate_shared<Recorder>(CountingAllocator<Recorder>(), "b", &this->journal);
    this->list.Add(b);
    b.reset();
    auto c = this->Make("c");
    this->list.Add(c);
    EXPECT_EQ(BlockCount::live, 0) << "adding dropped the expired entry";
    this->Notify(2);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"c:2"}));
}

// Removes itself (and optionally a neighbour) from the list while notified.
template <class List>
class SelfRemover : public IProgress, public std::enable_shared_from_this<SelfRemover<List>>
{
public:
    explicit SelfRemover(List* list) : m_list(list) {}
    void OnProgress(int) override
    {
        ++calls;
        m_list->Remove(this->weak_from_this());
        if (auto other = neighbour.lock())
            m_list->Remove(other);
    }
    int calls = 0;
    std::weak_ptr<IProgress> neighbour;

private:
    List* m_list;
};

TYPED_TEST(ObserverListTest, ObserverMayRemoveItselfAndOthersWhileNotified)
{
    auto remover = std::make_shared<SelfRemover<TypeParam>>(&this->list);
    auto a = this->Make("a");
    remover->neighbour = a;
    this->list.Add(remover);
    this->list.Add(a);

    // The observers present when the notification began are all called, so
    // a removed neighbour still hears this round but not the next.
    this->Notify(1);
    this->Notify(2);
    EXPECT_EQ(remover->calls, 1);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"a:1"}));
}

TYPED_TEST(ObserverListTest, ObserverMayAddWhileNotified)
{
    struct Adder : IProgress
    {
        TypeParam* list = nullptr;
        std::shared_ptr<IProgress> late;
        void OnProgress(int) override { list->Add(late); }
    };
    auto adder = std::make_shared<Adder>();
    adder->list = &this->list;
    adder->late = this->Make("late");
    this->list.Add(adder);
    this->Notify(1);
    EXPECT_TRUE(this->journal.empty()) << "an entry added during the round waits for the next";
    this->list.Remove(adder);
    this->Notify(2);
    EXPECT_EQ(this->journal, (std::vector<std::string>{"late:2"}));
}

// Many threads register, unregister and drop observers while others notify;
// every call must land on a live object (the sanitizer pass checks that).
TEST(ThreadSafeObserverTest, ConcurrentChangesAndNotifications)
{
    struct Counter : IProgress
    {
        std::atomic<int> calls{0};
        void OnProgress(int) override { calls.fetch_add(1, std::memory_order_relaxed); }
    };
    vutil::ThreadSafeObserver<IProgress> list;
    auto steady = std::make_shared<Counter>();
    list.Add(steady);

    constexpr int kRounds = 2000;
    std::atomic<bool> stop{false};
    std::vector<std::thread> changers;
    for (int t = 0; t < 3; ++t) {
        changers.emplace_back([&list, &stop] {
            while (!stop.load()) {
                auto mine = std::make_shared<Counter>();
                list.Add(mine);
                list.Add(mine);
                list.Remove(mine);
                mine.reset(); // one entry left behind, now expired
            }
        });
    }
    std::thread notifier([&list] {
        for (int i = 0; i < kRounds; ++i)
            list.Notify(&IProgress::OnProgress, i);
    });
    for (int i = 0; i < kRounds; ++i)
        list.Notify(&IProgress::OnProgress, i);
    notifier.join();
    stop.store(true);
    for (auto& t : changers)
        t.join();
    EXPECT_EQ(steady->calls.load(), 2 * kRounds);
}

} // namespace
