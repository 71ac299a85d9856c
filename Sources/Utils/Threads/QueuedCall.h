#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <memory>
#include <type_traits>
#include <utility>

// Calls through Qt's queue from one thread to another. Qt orders them: what
// the caller wrote before a call is seen by the call, and (for a blocking
// call) what the call wrote is seen by the caller once it returns.
namespace vexathread {

// Calls function on context's thread from its event loop (a queued call),
// even when the caller is on that thread already; returns false when Qt
// refuses the call.
template <class F>
bool PostCall(QObject* context, F function)
{
    return QMetaObject::invokeMethod(context, std::move(function), Qt::QueuedConnection);
}

namespace internal {

// Keeps a hold until the process ends, for one that could not be let go
// on the application's thread: held where the leak checker sees it kept,
// never destroyed, so no owner is torn down by the exit's own clean-up.
void KeepUntilExit(std::shared_ptr<void> held);

// The hold a posted release carries: let go by the call on the
// application's thread; where Qt destroys the call unrun (a post refused,
// or dropped as the application goes), on that thread it is let go there,
// on any other it is kept until the process ends.
template <class T>
class ApplicationThreadRelease
{
public:
    explicit ApplicationThreadRelease(std::shared_ptr<T> held) : m_held(std::move(held)) {}
    ApplicationThreadRelease(ApplicationThreadRelease&& other) noexcept = default;
    ApplicationThreadRelease& operator=(ApplicationThreadRelease&&) = delete;
    ApplicationThreadRelease(const ApplicationThreadRelease&) = delete;
    ApplicationThreadRelease& operator=(const ApplicationThreadRelease&) = delete;
    ~ApplicationThreadRelease()
    {
        if (!m_held)
            return;
        const QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread())
            KeepUntilExit(std::move(m_held));
    }
    void operator()() { m_held.reset(); }

private:
    std::shared_ptr<T> m_held;
};

} // namespace internal

// Lets go of held on the application's (GUI) thread when called from
// another. For an owner told something from a worker it owns: were the
// GUI to let go of it meanwhile, the worker's hold would be the last one,
// and the worker would destroy its owner and, with it, itself (a thread
// joining itself). The call posted lets go of the hold itself, since Qt
// may destroy a queued call on the posting thread when that thread drops
// its own count last. On the application's thread it is let go at once.
// Where there is no application thread to hand it to (no application, or
// one already going, or a post Qt refuses or drops), the hold is never let
// go on the calling thread, for the same reason: it is kept until the
// process ends, and the owner with it.
template <class T>
void ReleaseOnApplicationThread(std::shared_ptr<T> held)
{
    if (!held)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        internal::KeepUntilExit(std::move(held));
        return;
    }
    if (QThread::currentThread() == application->thread())
        return;
    PostCall(application, internal::ApplicationThreadRelease<T>(std::move(held)));
}

namespace internal {

// What a blocking call's caller waits on, shared with the queued call so
// that it lives until both are done with it.
struct BlockingCallDone
{
    QSemaphore done;
};

// Held by the queued call: lets the caller go once the call is destroyed,
// after it ran or when Qt dropped it unrun with its thread's queue.
class BlockingCallRelease
{
public:
    explicit BlockingCallRelease(std::shared_ptr<BlockingCallDone> done) : m_done(std::move(done)) {}
    BlockingCallRelease(const BlockingCallRelease&) = delete;
    BlockingCallRelease& operator=(const BlockingCallRelease&) = delete;
    ~BlockingCallRelease()
    {
        if (m_done)
            m_done->done.release();
    }

private:
    std::shared_ptr<BlockingCallDone> m_done;
};

// The queued call: work is destroyed before the release, so nothing of
// the call outlives the caller's wait.
template <class W>
struct BlockingCall
{
    std::shared_ptr<BlockingCallRelease> release;
    W work;
    void operator()() { work(); }
};

} // namespace internal

// Calls work on context's thread and returns once it has run (or once Qt
// dropped it unrun because that thread's queue went away). The caller must
// not be on context's thread (it would wait for itself: refused with
// false), and that thread's event loop must run.
//
// Not Qt's blocking connection: it waits on a semaphore on the caller's
// stack, which Qt 5's release still touches after it has woken the caller,
// by then gone on and reusing that stack. Here the semaphore is shared
// with the call and freed by whichever lets go last.
template <class F>
bool CallBlocking(QObject* context, F&& work)
{
    if (!context || context->thread() == QThread::currentThread())
        return false;
    auto done = std::make_shared<internal::BlockingCallDone>();
    internal::BlockingCall<std::decay_t<F>> call{std::make_shared<internal::BlockingCallRelease>(done),
                                                 std::forward<F>(work)};
    if (!QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection))
        return false;
    done->done.acquire();
    return true;
}

// A copy of a Qt list that shares no data with the original, for a list
// handed to another thread while this one goes on changing the original.
// Copies of a Qt list share its data, and a write to one decides whether to
// copy the data first by a count it reads without ordering (Qt's implicit
// sharing, inline in our own code): the other thread's reads of the shared
// data, released before the count fell, would race with that write.
template <class List>
List UnsharedCopy(const List& list)
{
    List copy;
    copy.reserve(list.size());
    for (const auto& item : list)
        copy.append(item);
    return copy;
}

// The same for text and bytes that one thread takes from an object another
// thread destroys. A null original gives a null copy.
inline QString UnsharedCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

inline QByteArray UnsharedCopy(const QByteArray& bytes)
{
    return bytes.isNull() ? QByteArray() : QByteArray(bytes.constData(), bytes.size());
}

} // namespace vexathread
