#include "Sources/Utils/Tasks/CallbackTasks/CallbackTasks.h"
#include "Sources/Utils/Tasks/ImplementationInMainThread.h"
#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "tests/support/SeenParallelLoops.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaType>
#include <QObject>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>
#include <pthread.h>
#include <opencv2/core.hpp>
#include <opencv2/core/parallel/parallel_backend.hpp>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The ThreadSanitizer pass is only worth its time if it sees races in the
// studio's own code: in the GUI-side continuation of a task, in a queued
// call, in what a worker hands over, in a destructor Qt runs for us, on a
// thread of Qt's pool. Each case runs a road once with a race in it, which
// must be reported, and once without, which must run clean: with the pass's
// suppressions, a report fails the child process. The pass loads a Qt built
// with the detector, so Qt's own order (its queue, its locks, a thread's end)
// is seen as it is, and nothing of ours guesses at it.
#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

namespace {

#if defined(VELMORA_THREAD_SANITIZER)
constexpr bool kThreadSanitizerBuild = true;
#else
constexpr bool kThreadSanitizerBuild = false;
#endif

constexpr int kReported = 66;
const char* const kRaceReport = "WARNING: ThreadSanitizer: data race";

// What a worker hands to the GUI thread; plain fields, no lock. The races
// are on the number: the string's writes happen inside the standard
// library, which is not instrumented.
struct Cargo
{
    int value = 0;
    std::string text;
};

// Runs the GUI thread's events until done holds (or a generous limit).
template <class Done>
void PumpUntil(Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class RaceDetector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!kThreadSanitizerBuild)
            GTEST_SKIP() << "not a ThreadSanitizer build";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child stops at its first report with a status of its own; the
        // pass's own options (its suppressions among them) are kept.
        const char* options = std::getenv("TSAN_OPTIONS");
        std::string child = options ? options : "";
        child += std::string(child.empty() ? "" : ":") + "halt_on_error=1:exitcode=" + std::to_string(kReported);
        setenv("TSAN_OPTIONS", child.c_str(), 1);
    }
};

// Runs the road in a child process: racy, it must end with a report; without
// the race, clean.
void ExpectReported(void (*road)(bool racy))
{
    EXPECT_EXIT(
        {
            road(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(kReported), kRaceReport);
}

// The same where the report must name the racy access's own frame: a road
// through an outside library whose own hand-offs the detector cannot see.
void ExpectReportedAt(void (*road)(bool racy), const std::string& frame)
{
    EXPECT_EXIT(
        {
            road(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(kReported), std::string(kRaceReport) + ".*" + frame);
}

void ExpectClean(void (*road)(bool racy))
{
    EXPECT_EXIT(
        {
            road(false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Where a racy road's two threads meet: the writer writes once the reader
// is about to read, the reader reads once the writer wrote. They meet by
// relaxed flags, which order nothing for the detector, so the write lands
// right before the read however the threads are scheduled. On the heap:
// the detector leaves out accesses to a stack variable of the reading
// thread that it judges to stay on that thread.
struct Meeting
{
    explicit Meeting(bool isRacy) : racy(isRacy) {}
    // On the reading side, right before the read.
    void BeforeRead()
    {
        if (!racy)
            return;
        reading.store(true, std::memory_order_relaxed);
        SpinUntil(wrote);
    }
    // On the writing side: the racy write.
    void WriteWhileRead(int value)
    {
        SpinUntil(reading);
        cargo.value = value;
        wrote.store(true, std::memory_order_relaxed);
    }
    static void SpinUntil(const std::atomic<bool>& flag)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!flag.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }

    const bool racy;
    Cargo cargo;
    std::atomic<bool> reading{false};
    std::atomic<bool> wrote{false};
};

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

// ---------------------------------------------------------------- outside libraries' callbacks

// The pass drops the C library calls libavcodec and libavutil make
// themselves (called_from_lib): our code that libavcodec calls back, such as
// a decoder's get_format, must still be seen whole. A few frames of MPEG-2,
// made here, are decoded on libavcodec's frame threads; the decoder asks the
// callback for its pixel format, and the callback reads the cargo. Racy, a
// thread that nothing orders writes it while the callback reads.
std::vector<AVPacket*> EncodedFrames()
{
    std::vector<AVPacket*> packets;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    if (!context || !frame)
        return packets;
    context->width = 64;
    context->height = 64;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, 25};
    context->gop_size = 1;
    context->max_b_frames = 0;
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    if (avcodec_open2(context, encoder, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0) {
        auto drain = [&] {
            AVPacket* packet = av_packet_alloc();
            while (packet && avcodec_receive_packet(context, packet) >= 0) {
                packets.push_back(packet);
                packet = av_packet_alloc();
            }
            av_packet_free(&packet);
        };
        for (int i = 0; i < 6; ++i) {
            av_frame_make_writable(frame);
            for (int plane = 0; plane < 3; ++plane)
                for (int y = 0; y < (plane ? 32 : 64); ++y)
                    for (int x = 0; x < (plane ? 32 : 64); ++x)
                        frame->data[plane][y * frame->linesize[plane] + x] = static_cast<uint8_t>(x * 3 + y + i * 7);
            frame->pts = i;
            avcodec_send_frame(context, frame);
            drain();
        }
        avcodec_send_frame(context, nullptr);
        drain();
    }
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return packets;
}

AVPixelFormat FormatReadingTheCargo(AVCodecContext* context, const AVPixelFormat* offered)
{
    auto* meeting = static_cast<Meeting*>(context->opaque);
    meeting->BeforeRead();
    g_seenAtRelease.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
    return avcodec_default_get_format(context, offered);
}

void DecodersFormatCallbackReadsTheCargo(bool racy)
{
    std::vector<AVPacket*> packets = EncodedFrames();
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 13;
    std::thread rogue;
    if (racy)
        rogue = std::thread([&] { meeting->WriteWhileRead(14); });
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    AVFrame* frame = av_frame_alloc();
    context->thread_count = 4;
    context->thread_type = FF_THREAD_FRAME;
    context->opaque = meeting.get();
    context->get_format = &FormatReadingTheCargo;
    int decoded = 0;
    if (avcodec_open2(context, decoder, nullptr) >= 0) {
        for (AVPacket* packet : packets) {
            avcodec_send_packet(context, packet);
            while (avcodec_receive_frame(context, frame) >= 0)
                ++decoded;
        }
        avcodec_send_packet(context, nullptr);
        while (avcodec_receive_frame(context, frame) >= 0)
            ++decoded;
    }
    av_frame_free(&frame);
    avcodec_free_context(&context);
    for (AVPacket*& packet : packets)
        av_packet_free(&packet);
    if (rogue.joinable())
        rogue.join();
    // A road that decoded nothing proves nothing: it fails either way.
    if (decoded == 0)
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInADecodersFormatCallbackIsReported)
{
    ExpectReportedAt(DecodersFormatCallbackReadsTheCargo, "FormatReadingTheCargo");
}

TEST_F(RaceDetector, ADecodersFormatCallbackReadingWhatWasWrittenBeforeRunsClean)
{
    ExpectClean(DecodersFormatCallbackReadsTheCargo);
}

// The pass drops the C library calls oneTBB makes itself (called_from_lib):
// a body of OpenCV's parallel loop that TBB runs on its workers is our code
// and must still be seen. A caller thread runs the loop; the one stripe a
// TBB worker takes first reads the cargo, and racy, the main thread writes
// it meanwhile. The report must name the body: TBB hands the loop's end
// back to the caller through atomics the detector does not see, so what a
// worker's stripe touched is reported again at the caller after the loop
// (this road has no clean twin for that reason, and the pass's suites run
// OpenCV's loops on threads the detector sees instead, below).
bool OnASeenLoopThread()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, velmoratest::kSeenLoopThreadName) == 0;
}

void ParallelBodyReadsTheCargo(bool racy)
{
    // The pass's test mains run OpenCV's loops on threads of their own (see
    // below); this road is about OpenCV's own back end, which the program
    // runs on.
    cv::parallel::setParallelForBackend(std::shared_ptr<cv::parallel::ParallelForAPI>());
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 30;
    std::atomic<bool> taken{false};
    std::atomic<bool> onAWorker{false};
    std::thread caller([&] {
        const std::thread::id callerId = std::this_thread::get_id();
        cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& stripes) {
            for (int i = stripes.start; i < stripes.end; ++i) {
                if (std::this_thread::get_id() != callerId && !OnASeenLoopThread() && !taken.exchange(true)) {
                    onAWorker.store(true, std::memory_order_relaxed);
                    meeting->BeforeRead();
                    g_seenAtRelease.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }, 64);
    });
    if (racy)
        meeting->WriteWhileRead(31);
    caller.join();
    // A loop that no worker took part in proves nothing: it fails either way.
    if (!onAWorker.load())
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInAParallelLoopsBodyOnATbbWorkerIsReported)
{
    ExpectReportedAt(ParallelBodyReadsTheCargo, "ParallelBodyReadsTheCargo");
}

// The pass's test mains run OpenCV's loops on a pool of plain threads whose
// locks the detector sees (tests/support/SeenParallelLoops.h), so a suite
// whose loops run bodies of ours can join it: a race of a body with another
// thread is reported, and what the bodies wrote reaches the caller after
// the loop clean. Racy, the main thread writes the cargo while the first
// stripe a worker takes reads it; clean, every stripe writes its own slot
// of what the caller then sums.
void ParallelBodyOnASeenWorkerReadsTheCargo(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 40;
    std::vector<int> stripes(64, 0);
    std::atomic<bool> taken{false};
    std::atomic<bool> onAWorker{false};
    std::thread caller([&] {
        cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i) {
                if (OnASeenLoopThread() && !taken.exchange(true)) {
                    onAWorker.store(true, std::memory_order_relaxed);
                    meeting->BeforeRead();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                stripes[i] = meeting->cargo.value + i;
            }
        }, 64);
        int sum = 0;
        for (int value : stripes)
            sum += value;
        g_seenAtRelease.fetch_add(sum, std::memory_order_relaxed);
    });
    if (racy)
        meeting->WriteWhileRead(41);
    caller.join();
    if (!onAWorker.load())
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInAParallelLoopsBodyOnASeenWorkerIsReported)
{
    ExpectReportedAt(ParallelBodyOnASeenWorkerReadsTheCargo, "ParallelBodyOnASeenWorkerReadsTheCargo");
}

TEST_F(RaceDetector, AParallelLoopsBodiesOnSeenWorkersHandTheirStripesBackClean)
{
    ExpectClean(ParallelBodyOnASeenWorkerReadsTheCargo);
}

// Mesa's software driver calls the debug callback of a context with
// synchronous debug output inside its own frames, on the thread that made
// the GL call: the renderer's logger (render/core/Logger.cpp) takes that
// road through Qt to Logger::MessageLogged. The pass drops only the C
// library calls the driver makes itself (called_from_lib, with the driver
// kept loaded by the test mains), so a racy read in such a callback must be
// reported. A context of the driver with no surface at all (Mesa's
// surfaceless platform) needs no X server; the road checks that the driver
// is the one the program loads on a display.
struct GlDebugRoad
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    PFNGLDEBUGMESSAGEINSERTPROC insert = nullptr;
};

void GLAPIENTRY DebugMessageReadingTheCargo(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void* data)
{
    auto* meeting = static_cast<Meeting*>(const_cast<void*>(data));
    meeting->BeforeRead();
    g_seenAtRelease.fetch_add(meeting->cargo.value, std::memory_order_relaxed);
}

bool SoftwareGlDriverIsLoaded()
{
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[1024];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps))
        found = std::strstr(line, "/swrast_dri.so") != nullptr;
    std::fclose(maps);
    return found;
}

bool OpenGlDebugRoad(GlDebugRoad& road, Meeting* meeting)
{
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay)
        return false;
    road.display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (road.display == EGL_NO_DISPLAY || !eglInitialize(road.display, &major, &minor) ||
        !eglBindAPI(EGL_OPENGL_API))
        return false;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE, EGL_NONE};
    road.context = eglCreateContext(road.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (road.context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(road.display, EGL_NO_SURFACE, EGL_NO_SURFACE, road.context))
        return false;
    auto enable = reinterpret_cast<void(GLAPIENTRY*)(GLenum)>(eglGetProcAddress("glEnable"));
    auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(eglGetProcAddress("glDebugMessageCallback"));
    road.insert = reinterpret_cast<PFNGLDEBUGMESSAGEINSERTPROC>(eglGetProcAddress("glDebugMessageInsert"));
    if (!enable || !callback || !road.insert)
        return false;
    enable(GL_DEBUG_OUTPUT);
    enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    callback(&DebugMessageReadingTheCargo, meeting);
    return SoftwareGlDriverIsLoaded();
}

void GlDebugCallbackReadsTheCargo(bool racy)
{
    auto meeting = std::make_unique<Meeting>(racy);
    meeting->cargo.value = 50;
    GlDebugRoad road;
    // A road that never reached the driver's callback proves nothing: it
    // fails either way.
    if (!OpenGlDebugRoad(road, meeting.get()))
        std::exit(3);
    std::thread rogue;
    if (racy)
        rogue = std::thread([&] { meeting->WriteWhileRead(51); });
    const int before = g_seenAtRelease.load();
    road.insert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 1, GL_DEBUG_SEVERITY_NOTIFICATION, -1,
                "a frame was drawn");
    if (rogue.joinable())
        rogue.join();
    const bool called = g_seenAtRelease.load() != before;
    eglMakeCurrent(road.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(road.display, road.context);
    eglTerminate(road.display);
    if (!called)
        std::exit(3);
}

TEST_F(RaceDetector, ARaceInAGlDebugCallbackCalledFromTheSoftwareDriverIsReported)
{
    ExpectReportedAt(GlDebugCallbackReadsTheCargo, "DebugMessageReadingTheCargo");
}

TEST_F(RaceDetector, AGlDebugCallbackCalledFromTheSoftwareDriverRunsClean)
{
    ExpectClean(GlDebugCallbackReadsTheCargo);
}

} // namespace

#include "RaceDetectorTest.moc"
