#pragma once

#include <QString>

#include <functional>
#include <mutex>

// The process-wide log of the multi-device protocol's detail. Lines of
// levels 0 and 1 go to the sink; level 2 (per-field chatter) is dropped.
// The sink made with the log discards its text, so protocol detail stays
// invisible unless a developer or a test installs another. Safe from any
// thread.
class NetLog
{
public:
    using Sink = std::function<void(const QString&)>;

    static NetLog& Instance();

    // A null sink restores the discarding one.
    void SetSink(Sink sink);
    // A null text does nothing.
    void Log(int level, const char* text);
    // printf-style, at most 4092 characters.
    static void Printf(int level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

private:
    NetLog() = default;

    std::mutex m_mutex;
    Sink m_sink;
};
