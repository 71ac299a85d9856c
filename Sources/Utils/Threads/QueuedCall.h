#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>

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

// Calls work on context's thread and returns once it has run. The caller
// must not be on context's thread (Qt would wait for itself), and that
// thread's event loop must run.
template <class F>
bool CallBlocking(QObject* context, F&& work)
{
    return QMetaObject::invokeMethod(context, std::forward<F>(work), Qt::BlockingQueuedConnection);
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
