#pragma once

#include "Sources/Utils/Threads/HandOff.h"

#include <QByteArray>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <utility>

// Calls through Qt's queue from one thread to another, made so that the race
// detector sees what they hand over (see HandOff.h).
namespace vexathread {

// While it lives, the detector records none of this thread's own memory
// accesses (its locks and hand-offs still count): for the span in which Qt
// makes memory of its own that another thread uses or frees after a
// synchronisation inside Qt, which the detector cannot see: the bookkeeping
// of a queued call (the event, its copy of the callable, the posted-event
// list), the sections Qt's smooth image scaling hands to its own pool. What
// a call carries is handed over by HandedOff.
class QtOwnBookkeeping
{
public:
    QtOwnBookkeeping() { IgnoreOwnAccessesBegin(); }
    ~QtOwnBookkeeping() { IgnoreOwnAccessesEnd(); }
    QtOwnBookkeeping(const QtOwnBookkeeping&) = delete;
    QtOwnBookkeeping& operator=(const QtOwnBookkeeping&) = delete;
};

// The type of an event delivered on this thread, for an event filter or an
// event handler that sees events Qt may have made on another thread (a
// queued call's, a deferred delete's): Qt stamps the type where it makes the
// event and hands the event over under its own lock, so the read is kept
// from the detector. An event's content, where one of ours carries any, is
// handed over by its poster (HandOffPosted at the event).
inline QEvent::Type DeliveredEventType(const QEvent* event)
{
    IgnoreOwnAccessesBegin();
    const QEvent::Type type = event->type();
    IgnoreOwnAccessesEnd();
    return type;
}

// A copy of a Qt list that shares no data with the original, for a list
// handed to another thread while this one goes on changing the original.
// Copies of a Qt list share its data, and a write to one decides whether to
// copy the data first by a count it reads without ordering: the other
// thread's reads of the shared data would race with that write.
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
// thread destroys: Qt releases the shared data inside its own code there,
// out of the detector's sight. A null original gives a null copy.
inline QString UnsharedCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

inline QByteArray UnsharedCopy(const QByteArray& bytes)
{
    return bytes.isNull() ? QByteArray() : QByteArray(bytes.constData(), bytes.size());
}

// Emits a signal (emitSignal does) from another thread than its receivers':
// what this thread wrote before is handed over at the sender, which a
// receiving slot takes with HandOffReceived(sender()) before it reads what
// the worker made. Qt's event and its copies of the arguments are made out
// of the detector's sight, and so would be a slot run directly: only for
// signals every receiver of which lives on another thread or is connected
// queued. Qt copies the arguments once more into a slot's parameters before
// the slot runs, so they are plain values or taken by const reference; a
// signal carrying shared ownership (a shared pointer) goes through PostCall
// to the sender's own thread instead.
template <class Emit>
void EmitQueued(const QObject* sender, Emit&& emitSignal)
{
    HandOffPosted(sender);
    const QtOwnBookkeeping bookkeeping;
    emitSignal();
}

// Emits a signal (emitSignal does) that may come from any thread: on the
// sender's own thread as it is, from any other as EmitQueued does, for a
// signal no receiver of which is connected with Qt::DirectConnection.
template <class Emit>
void EmitAcross(const QObject* sender, Emit&& emitSignal)
{
    if (QThread::currentThread() == sender->thread())
        emitSignal();
    else
        EmitQueued(sender, std::forward<Emit>(emitSignal));
}

// Calls function on context's thread from its event loop (a queued call);
// returns false when Qt refuses the call.
template <class F>
bool PostCall(QObject* context, F function)
{
    const QtOwnBookkeeping bookkeeping;
    return QMetaObject::invokeMethod(context, HandedOff<F>(std::move(function)), Qt::QueuedConnection);
}

// Calls work on context's thread and returns once it has run: what the
// caller wrote before is visible to work, what work wrote is visible to the
// caller afterwards. The caller must not be on context's thread, and that
// thread's event loop must run.
template <class F>
bool CallBlocking(QObject* context, F&& work)
{
    char returned = 0;
    auto call = [&work, &returned] {
        work();
        HandOffPosted(&returned);
    };
    bool called = false;
    {
        const QtOwnBookkeeping bookkeeping;
        called = QMetaObject::invokeMethod(context, HandedOff<decltype(call)>(std::move(call)),
                                           Qt::BlockingQueuedConnection);
    }
    HandOffReceived(&returned);
    return called;
}

// Before thread.start(): the end of the thread's run (its finished signal,
// emitted on the thread) is posted as a hand-off, which ThreadJoined takes.
inline void PostThreadEnd(QThread& thread)
{
    QThread* ending = &thread;
    QObject::connect(ending, &QThread::finished, [ending] { HandOffPosted(ending); });
}

// After thread.wait() returned true: everything the thread did before it
// finished happens before what the caller does next.
inline void ThreadJoined(QThread& thread)
{
    HandOffReceived(&thread);
}

} // namespace vexathread
