/*
 * Waiters sleep on one shared condition variable until a mutex-guarded generation counter moves,
 * then re-test their condition and, on the GUI thread, run the scheduler's posted tasks before
 * sleeping again.
 */
#include "Sources/Mesh/TexturingTasks/RenderTaskPump.h"

#include "render/scheduler/SchedulerImp.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace rendertaskpump {
namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}
std::condition_variable& Signal()
{
    static std::condition_variable signal;
    return signal;
}
uint64_t g_generation = 0;

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void Notify()
{
    {
        std::lock_guard<std::mutex> hold(Lock());
        ++g_generation;
    }
    Signal().notify_all();
}

void RunPostedJobsHere()
{
    if (!OnGuiThread())
        return;
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    if (!manager)
        return;
    if (auto* scheduler = dynamic_cast<VexaRender::SchedulerImp*>(manager->GetScheduler()))
        scheduler->RunPostedTasks();
}

void WaitServing(const std::function<bool()>& finished)
{
    const bool serve = OnGuiThread();
    for (;;) {
        uint64_t seen = 0;
        {
            // The counter is read before finished() is tested: if seen is 5 and a Notify makes it
            // 6 before the wait below, the predicate already holds and the wake is not lost.
            std::lock_guard<std::mutex> hold(Lock());
            seen = g_generation;
        }
        // The mutex is free here and while jobs run, so both may call Notify, which locks it;
        // std::mutex is not recursive.
        if (finished())
            return;
        if (serve)
            RunPostedJobsHere();
        std::unique_lock<std::mutex> hold(Lock());
        Signal().wait(hold, [&] { return g_generation != seen; });
    }
}

} // namespace rendertaskpump
