#pragma once

// Hand-offs between threads that ThreadSanitizer cannot see on its own.
//
// Qt is not built with ThreadSanitizer: its posted-event queue, the queued
// and blocking-queued calls made through it, QMutex, QSemaphore and the end
// of a QThread synchronise through Qt's own atomics and futexes. Data one
// thread writes and hands to another through them looks to the detector as
// if both threads touched it at once. The poster marks the hand-off with
// HandOffPosted(key) after its last write, the receiver with
// HandOffReceived(key) before its first read; the key is any address both
// know (the event, the task, the object the call goes to). Everything the
// poster did before then happens before what the receiver does after, and a
// race of either with a third thread is still reported.
//
// Outside a ThreadSanitizer build both are empty.

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

#if defined(VELMORA_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
// The runtime's own switch for a thread's memory accesses (its header
// declares no prototype).
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

#include <utility>

namespace vexathread {

// On the posting thread, after its last write to what it hands over.
inline void HandOffPosted(const void* key)
{
#if defined(VELMORA_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(key));
#else
    (void)key;
#endif
}

// On the receiving thread, before its first read of what it was handed.
inline void HandOffReceived(const void* key)
{
#if defined(VELMORA_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(key));
#else
    (void)key;
#endif
}

// From Begin to End the detector records none of this thread's memory
// accesses; its locks and hand-offs still count. Only for spans in which an
// outside library makes and frees memory of its own across threads (see
// QtOwnBookkeeping).
inline void IgnoreOwnAccessesBegin()
{
#if defined(VELMORA_THREAD_SANITIZER)
    __tsan_ignore_thread_begin();
#endif
}

inline void IgnoreOwnAccessesEnd()
{
#if defined(VELMORA_THREAD_SANITIZER)
    __tsan_ignore_thread_end();
#endif
}

// A callable for a queued call through Qt (QMetaObject::invokeMethod or
// QTimer::singleShot with a context on another thread). Qt moves the
// callable into a call object of its own on the posting thread and calls it
// on the receiving one; a mark at the callable's end posts the hand-off once
// the callable and Qt's bookkeeping before it are in place, at the address
// the call is then made at, and the call receives it there before it runs.
// A call Qt drops unrun receives it when it is destroyed.
template <class F>
class HandedOff
{
public:
    explicit HandedOff(F function) : m_function(std::move(function)) {}
    ~HandedOff() { HandOffReceived(&m_mark); }
    HandedOff(const HandedOff&) = default;
    HandedOff(HandedOff&&) = default;
    HandedOff& operator=(const HandedOff&) = default;
    HandedOff& operator=(HandedOff&&) = default;

    template <class... Args>
    auto operator()(Args&&... args) -> decltype(std::declval<F&>()(std::forward<Args>(args)...))
    {
        HandOffReceived(&m_mark);
        return m_function(std::forward<Args>(args)...);
    }

private:
    // Posts at its own address whenever it is made, copied or moved: as the
    // last member it is placed after the callable.
    struct Mark
    {
        Mark() { HandOffPosted(this); }
        Mark(const Mark&) { HandOffPosted(this); }
        Mark& operator=(const Mark&)
        {
            HandOffPosted(this);
            return *this;
        }
    };

    F m_function;
    Mark m_mark;
};

} // namespace vexathread
