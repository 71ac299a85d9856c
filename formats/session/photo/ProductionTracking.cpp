/*
 * Keeps one process-wide set of callbacks behind a mutex and forwards a report to the matching
 * callback when one is set.
 */
#include "formats/session/photo/ProductionTracking.h"

#include <mutex>

namespace orbsession::tracking {

namespace {

std::mutex& HooksMutex()
{
    static std::mutex mutex;
    return mutex;
}

Hooks& Installed()
{
    static Hooks hooks;
    return hooks;
}

// Returns a copy, so the lock is released before a hook runs. A hook can therefore call Install or
// another report function without deadlocking.
Hooks Current()
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    return Installed();
}

} // namespace

void Install(Hooks hooks)
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    Installed() = std::move(hooks);
}

void OnImportVideo(const QString& path)
{
    if (const auto hook = Current().onImportVideo)
        hook(path);
}

void OnSaveTo(const QString& path)
{
    if (const auto hook = Current().onSaveTo)
        hook(path);
}

void OnFinish()
{
    if (const auto hook = Current().onFinish)
        hook();
}

QString CurrentSku()
{
    const auto hook = Current().currentSku;
    return hook ? hook() : QString();
}

} // namespace orbsession::tracking
