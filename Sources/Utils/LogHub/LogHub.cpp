#include "Sources/Utils/LogHub/LogHub.h"

#include "Sources/Utils/LogHub/ListenerChain.h"

#include <QString>

#include <atomic>

namespace {

using loghub_detail::ListenerChain;

ListenerChain<LogHub::LogListener>& LogListeners()
{
    static ListenerChain<LogHub::LogListener> listeners;
    return listeners;
}

ListenerChain<LogHub::ProgressListener>& ProgressListeners()
{
    static ListenerChain<LogHub::ProgressListener> listeners;
    return listeners;
}

std::atomic<bool>& Enabled()
{
    static std::atomic<bool> enabled{true};
    return enabled;
}

} // namespace

namespace LogHub {

void Log(const QString& text, bool error)
{
    if (!Enabled().load(std::memory_order_relaxed))
        return;
    LogListeners().CallAll<const QString&, bool>(text, error);
}

void LogCString(const char* text, bool error)
{
    if (!Enabled().load(std::memory_order_relaxed))
        return;
    Log(text ? QString::fromUtf8(text) : QString(), error);
}

void Progress(float fraction, const char* text)
{
    ProgressListeners().CallAll(fraction, text);
}

bool ProgressPercent(int percent, const char* text)
{
    float fraction = static_cast<float>(percent) / 100.0f;
    if (fraction < 0.0f)
        fraction = 0.0f;
    else if (fraction > 1.0f)
        fraction = 1.0f;
    Progress(fraction, text);
    return true;
}

void AddLogListener(LogListener listener)
{
    if (listener)
        LogListeners().Append(listener);
}

void AddProgressListener(ProgressListener listener)
{
    if (listener)
        ProgressListeners().Append(listener);
}

void Disable()
{
    Enabled().store(false, std::memory_order_relaxed);
}

void Enable()
{
    Enabled().store(true, std::memory_order_relaxed);
}

} // namespace LogHub
