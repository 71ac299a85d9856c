#include "tests/Sources/Utils/Threads/RaceDetectorRoads.h"

#include "Sources/Utils/Tasks/CallbackTasks/CallbackTasks.h"
#include "Sources/Utils/Tasks/ImplementationInMainThread.h"
#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"
#include "Sources/Utils/Threads/QueuedCall.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The studio's own roads: a task's continuation, queued calls and signals,
// what Qt destroys for us, Qt's pool, the C library and lock orders. The
// pass loads a Qt built with the detector, so Qt's own order (its queue, its
// locks, a thread's end) is seen as it is, and nothing of ours guesses at it.
namespace {

using namespace racedetector;

// ---------------------------------------------------------------- task callbacks

// A task's callback on the GUI thread reads what the worker wrote; racy, a
// second worker that nothing joins writes the same field while the callback
// runs. The two meet by relaxed flags, which order nothing for the detector:
// the write lands right before the read however the threads are scheduled.
void CallbackReadsTheWorkersCargo(bool racy)
{
    Cargo cargo;
    std::atomic<bool> delivered{false};
    std::atomic<bool> reading{false};
    std::atomic<bool> rogueWrote{false};
    std::thread rogue;
    if (racy)
        rogue = std::thread([&] {
            while (!reading.load(std::memory_order_relaxed))
                std::this_thread::yield();
            cargo.value = 7;
            rogueWrote.store(true, std::memory_order_relaxed);
        });
    auto runner = vexathread::QtCallbackHandler::Create();
    auto task = std::make_shared<vexathread::Task<int>>([&cargo, racy] {
        cargo.text = "worked";
        if (!racy)
            cargo.value = 5;
        return 1;
    });
    auto callback = std::make_shared<vexathread::Callback<int>>([&](int) {
        if (racy) {
            reading.store(true, std::memory_order_relaxed);
            while (!rogueWrote.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
        const int seen = cargo.value + static_cast<int>(cargo.text.size());
        cargo.value = seen;
        delivered = true;
    });
    runner->Start(task, callback);
    PumpUntil([&] { return delivered.load(); });
    vexathread::DestroyTask(runner);
    if (rogue.joinable())
        rogue.join();
}

TEST_F(RaceDetector, ARaceInATaskCallbackIsReported)
{
    ExpectReported(CallbackReadsTheWorkersCargo);
}

TEST_F(RaceDetector, ATaskCallbackReadingTheWorkersResultRunsClean)
{
    ExpectClean(CallbackReadsTheWorkersCargo);
}

// The same through a runner whose callback is a member of its owner.
class Owner
{
public:
    explicit Owner(bool racy) : m_racy(racy), m_runner(vexathread::TaskRunner::Create()) {}
    ~Owner() { vexathread::DestroyTask(m_runner); }

    void Run()
    {
        auto* task = m_runner->SetTask(&Owner::Work, this);
        task->Run(&Owner::Done, this);
        PumpUntil([this] { return m_done.load(); });
        m_runner->Wait();
        if (m_rogue.joinable())
            m_rogue.join();
    }

private:
    int Work()
    {
        m_cargo.text = "worked";
        m_cargo.value = 3;
        // Racy, a thread the worker leaves behind writes while the callback
        // runs; they meet by relaxed flags, which order nothing for the
        // detector.
        if (m_racy)
            m_rogue = std::thread([this] {
                while (!m_reading.load(std::memory_order_relaxed))
                    std::this_thread::yield();
                m_cargo.value = 9;
                m_rogueWrote.store(true, std::memory_order_relaxed);
            });
        return 4;
    }

    void Done(int result)
    {
        if (m_racy) {
            m_reading.store(true, std::memory_order_relaxed);
            while (!m_rogueWrote.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
        m_cargo.value += result + static_cast<int>(m_cargo.text.size());
        m_done = true;
    }

    bool m_racy;
    Cargo m_cargo;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_rogueWrote{false};
    std::thread m_rogue;
    std::unique_ptr<vexathread::TaskRunner> m_runner;
};

void RunOwner(bool racy)
{
    Owner(racy).Run();
}

TEST_F(RaceDetector, ARaceInARunnersCallbackIsReported)
{
    ExpectReported(RunOwner);
}

TEST_F(RaceDetector, ARunnersCallbackReadingTheWorkersResultRunsClean)
{
    ExpectClean(RunOwner);
}

// ---------------------------------------------------------------- queued calls

// A worker fills the cargo and posts a call that reads it on the GUI thread;
// racy, the worker writes the cargo once more after the post. The GUI
// thread runs its events only once the worker is done (a relaxed flag,
// which orders nothing): a call run while Qt's post still held the call
// would order the worker's later write after the call, as Qt's release of
// the call on the worker follows the call's own.
void QueuedCallReadsTheCargo(bool racy)
{
    auto cargo = std::make_unique<Cargo>();
    std::atomic<bool> read{false};
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        cargo->text = "posted";
        cargo->value = 5;
        vexathread::PostCall(QCoreApplication::instance(), [&] {
            cargo->value += static_cast<int>(cargo->text.size());
            read = true;
        });
        if (racy)
            cargo->value = 11;
        posted.store(true, std::memory_order_relaxed);
    });
    Meeting::SpinUntil(posted);
    PumpUntil([&] { return read.load(); });
    worker.join();
}

TEST_F(RaceDetector, AWriteAfterAQueuedCallIsReported)
{
    ExpectReported(QueuedCallReadsTheCargo);
}

TEST_F(RaceDetector, AQueuedCallReadingWhatWasWrittenBeforeItRunsClean)
{
    ExpectClean(QueuedCallReadsTheCargo);
}

// A worker has a task run on the GUI thread and waits for it; racy, a
// second thread the worker starts changes an argument's target while the
// GUI thread reads it. They meet by relaxed flags: a flag set with a full
// order and a sleep before the read let a meddler that ran late look to the
// detector as if it came after the read, and under load such a race went
// unreported.
void GuiThreadTaskReadsTheWorkersCargo(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    Cargo& cargo = meeting->cargo;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        cargo.text = "asked";
        cargo.value = 1;
        std::thread meddler;
        if (racy)
            meddler = std::thread([&] { meeting->WriteWhileRead(2); });
        vexathread::ImplementationInMainThread runner;
        const int size = runner.Execute(vexathread::MakeTask<int>(
            [&](int extra) {
                meeting->BeforeRead();
                return cargo.value + static_cast<int>(cargo.text.size()) + extra;
            },
            1));
        if (meddler.joinable())
            meddler.join();
        cargo.value = size;
        finished = true;
    });
    PumpUntil([&] { return finished.load(); });
    worker.join();
}

TEST_F(RaceDetector, ARaceWithATaskRunOnTheGuiThreadIsReported)
{
    ExpectReported(GuiThreadTaskReadsTheWorkersCargo);
}

TEST_F(RaceDetector, ATaskRunOnTheGuiThreadForAWorkerRunsClean)
{
    ExpectClean(GuiThreadTaskReadsTheWorkersCargo);
}

// A blocking call into a thread with an event loop of its own, and that
// thread's end: both directions of each are seen.
void BlockingCallAndThreadEnd(bool)
{
    Cargo cargo;
    QThread thread;
    QObject anchor;
    anchor.moveToThread(&thread);
    thread.start();
    cargo.text = "before the call";
    vexathread::CallBlocking(&anchor, [&] {
        cargo.value = static_cast<int>(cargo.text.size());
        cargo.text = "written by the call";
    });
    cargo.value += static_cast<int>(cargo.text.size());
    vexathread::PostCall(&anchor, [&] { cargo.text = "written last on the thread"; });
    vexathread::CallBlocking(&anchor, [&] { anchor.moveToThread(QCoreApplication::instance()->thread()); });
    // Ended from here: a call posted to a thread that ends the thread may
    // find the thread's event dispatcher gone as Qt wakes it after the post.
    thread.quit();
    thread.wait();
    cargo.value += static_cast<int>(cargo.text.size());
}

TEST_F(RaceDetector, ABlockingCallAndTheEndOfAThreadHandOverClean)
{
    ExpectClean(BlockingCallAndThreadEnd);
}

// A bare thread its starter deletes once Qt's wait returned, which orders
// everything the thread did before, Qt's own end of the thread included.
// The thread has ended before the wait, so the wait blocks on nothing: the
// order is only what Qt's code makes, which the detector must see.
void ThreadDeletedAfterItsWait(bool)
{
    for (int i = 0; i < 4; ++i) {
        auto* thread = new QThread;
        thread->start();
        thread->quit();
        while (!thread->isFinished())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        thread->wait();
        delete thread;
    }
}

TEST_F(RaceDetector, AThreadDeletedOnceItsWaitReturnedRunsClean)
{
    ExpectClean(ThreadDeletedAfterItsWait);
}

// ---------------------------------------------------------------- what Qt destroys for us

// Reads the cargo as it goes: in a queued call's captures or a queued
// signal's argument, whose last copy Qt destroys on the application's
// thread once the call or the signal was delivered (the copies the worker
// makes and drops on its own thread read it too, before the racy write).
std::atomic<int> g_seenAtRelease{0};

struct CargoReader
{
    explicit CargoReader(Meeting* at = nullptr) : meeting(at) {}
    CargoReader(const CargoReader&) = default;
    CargoReader& operator=(const CargoReader&) = default;
    ~CargoReader()
    {
        if (!meeting)
            return;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            meeting->BeforeRead();
        g_seenAtRelease.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
    }
    Meeting* meeting;
};

} // namespace

Q_DECLARE_METATYPE(CargoReader)

namespace {

// A worker hands a call to the GUI thread whose captures read the cargo
// when Qt destroys them after the call; racy, the worker writes the cargo
// after the post.
void QueuedCallsCapturesReadTheCargo(bool racy)
{
    // Nothing to meet at: the GUI thread runs the call once the worker
    // wrote (see QueuedCallReadsTheCargo), and Qt then releases the
    // captures there, with the call.
    auto meeting = std::make_unique<Meeting>(false);
    std::atomic<bool> called{false};
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        if (!racy)
            meeting->cargo.value = 4;
        vexathread::PostCall(QCoreApplication::instance(),
                             [reader = CargoReader(meeting.get()), &called] { called = true; });
        if (racy)
            meeting->cargo.value = 8;
        posted.store(true, std::memory_order_relaxed);
    });
    Meeting::SpinUntil(posted);
    PumpUntil([&] { return called.load(); });
    // The call's captures go with Qt's event, once the call has run.
    QCoreApplication::processEvents();
    worker.join();
}

TEST_F(RaceDetector, AWriteRacingWithTheCapturesQtDestroysAfterACallIsReported)
{
    ExpectReported(QueuedCallsCapturesReadTheCargo);
}

TEST_F(RaceDetector, CapturesQtDestroysAfterACallRunClean)
{
    ExpectClean(QueuedCallsCapturesReadTheCargo);
}

// Signals from a worker to a receiver on the GUI thread, queued.
class Emitter : public QObject
{
    Q_OBJECT
signals:
    void SignalCarried(const CargoReader& reader);
    void SignalFirst();
    void SignalSecond();
};

// A queued signal's argument, copied by Qt on the emitting thread and
// released by it on the receiving one after the slot; racy, the worker
// writes what the argument reads at its release after the emit.
void QueuedSignalsArgumentReadsTheCargo(bool racy)
{
    qRegisterMetaType<CargoReader>();
    auto meeting = std::make_unique<Meeting>(racy);
    Emitter emitter;
    std::atomic<bool> received{false};
    QObject::connect(&emitter, &Emitter::SignalCarried, QCoreApplication::instance(),
                     [&](const CargoReader& reader) { received = reader.meeting != nullptr; }, Qt::QueuedConnection);
    std::thread worker([&] {
        if (!racy)
            meeting->cargo.value = 6;
        emit emitter.SignalCarried(CargoReader(meeting.get()));
        if (racy)
            meeting->WriteWhileRead(12);
    });
    PumpUntil([&] { return received.load(); });
    QCoreApplication::processEvents();
    worker.join();
}

TEST_F(RaceDetector, AWriteRacingWithAQueuedSignalsArgumentReleasedByTheReceiverIsReported)
{
    ExpectReported(QueuedSignalsArgumentReadsTheCargo);
}

TEST_F(RaceDetector, AQueuedSignalsArgumentReleasedByTheReceiverRunsClean)
{
    ExpectClean(QueuedSignalsArgumentReadsTheCargo);
}

// A worker emits First, whose slot reads the cargo, and then Second; racy,
// it writes the cargo between the two while First's slot reads it (they
// meet by relaxed flags, which order nothing for the detector). The second
// emit orders nothing before the first one's slot.
void SecondEmitAfterTheWrite(bool racy)
{
    Cargo cargo;
    Emitter emitter;
    std::atomic<bool> reading{false};
    std::atomic<bool> wrote{false};
    std::atomic<int> slotsRun{0};
    QObject* gui = QCoreApplication::instance();
    QObject::connect(&emitter, &Emitter::SignalFirst, gui, [&] {
        if (racy) {
            reading.store(true, std::memory_order_relaxed);
            while (!wrote.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
        cargo.text = std::to_string(cargo.value);
        ++slotsRun;
    }, Qt::QueuedConnection);
    QObject::connect(&emitter, &Emitter::SignalSecond, gui, [&] { ++slotsRun; }, Qt::QueuedConnection);
    std::thread worker([&] {
        if (!racy)
            cargo.value = 2;
        emit emitter.SignalFirst();
        if (racy) {
            while (!reading.load(std::memory_order_relaxed))
                std::this_thread::yield();
            cargo.value = 3;
            wrote.store(true, std::memory_order_relaxed);
        }
        emit emitter.SignalSecond();
    });
    PumpUntil([&] { return slotsRun.load() == 2; });
    worker.join();
}

TEST_F(RaceDetector, AWriteBetweenTwoEmitsThatTheFirstSlotReadsIsReported)
{
    ExpectReported(SecondEmitAfterTheWrite);
}

TEST_F(RaceDetector, TwoEmitsAfterTheWriteRunClean)
{
    ExpectClean(SecondEmitAfterTheWrite);
}

// ---------------------------------------------------------------- Qt's pool

// A task on Qt's global pool (QtConcurrent) reads the cargo; racy, the
// caller writes it while the task runs, before the task's future is done.
void PoolTaskWritesTheCargo(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    if (!racy)
        meeting->cargo.value = 20;
    QFuture<void> done = QtConcurrent::run([&] {
        meeting->BeforeRead();
        meeting->cargo.text = std::to_string(meeting->cargo.value);
    });
    if (racy)
        meeting->WriteWhileRead(21);
    done.waitForFinished();
}

TEST_F(RaceDetector, AWriteWhileAPoolTaskReadsIsReported)
{
    ExpectReported(PoolTaskWritesTheCargo);
}

TEST_F(RaceDetector, APoolTaskReadingWhatWasWrittenBeforeItRunsClean)
{
    ExpectClean(PoolTaskWritesTheCargo);
}

// ---------------------------------------------------------------- the C library and lock orders

// The pass drops races inside glibc's time-zone set-up (tzset_internal),
// which two threads formatting a log line's local time at once meet under
// glibc's own lock. Only frames inside it are matched: a race in the code
// that formats the times, around the same calls, is still reported. Racy,
// the worker writes the cargo once both threads formatted their time while
// the main thread reads it.
void FormatLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[64];
    if (localtime_r(&now, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
}

void LocalTimesFormattedOnTwoThreads(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 60;
    std::atomic<bool> go{false};
    std::thread worker([&] {
        Meeting::SpinUntil(go);
        FormatLocalTime();
        if (racy)
            meeting->WriteWhileRead(61);
    });
    go.store(true, std::memory_order_relaxed);
    FormatLocalTime();
    meeting->BeforeRead();
    g_seenAtRelease.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
    worker.join();
}

TEST_F(RaceDetector, ARaceBesideLocalTimesFormattedOnTwoThreadsIsReported)
{
    ExpectReportedAt(LocalTimesFormattedOnTwoThreads, "LocalTimesFormattedOnTwoThreads");
}

TEST_F(RaceDetector, LocalTimesFormattedOnTwoThreadsRunClean)
{
    ExpectClean(LocalTimesFormattedOnTwoThreads);
}

// The pass's lock-order entries name outside libraries' own functions
// (GDAL's mutex calls, LLVM's module): two locks of ours taken in either
// order on two threads are still reported, though the threads never meet;
// taken in one order, they run clean.
void TwoLocksTakenByTwoThreads(bool inverted)
{
    auto first = std::make_unique<std::mutex>();
    auto second = std::make_unique<std::mutex>();
    std::thread([&] {
        std::lock_guard<std::mutex> outer(*first);
        std::lock_guard<std::mutex> inner(*second);
    }).join();
    std::thread([&] {
        std::lock_guard<std::mutex> outer(inverted ? *second : *first);
        std::lock_guard<std::mutex> inner(inverted ? *first : *second);
    }).join();
}

TEST_F(RaceDetector, TwoLocksOfOursTakenInEitherOrderAreReported)
{
    EXPECT_EXIT(
        {
            TwoLocksTakenByTwoThreads(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(kReported), "WARNING: ThreadSanitizer: lock-order-inversion");
}

TEST_F(RaceDetector, TwoLocksOfOursTakenInOneOrderRunClean)
{
    ExpectClean(TwoLocksTakenByTwoThreads);
}

} // namespace

#include "RaceDetectorTest.moc"
