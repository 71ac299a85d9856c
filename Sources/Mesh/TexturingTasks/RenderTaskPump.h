#pragma once

#include <functional>

// Render tasks are GL jobs that worker threads post to the render scheduler
// and wait for; only the GUI thread runs them. When the GUI thread itself
// waits for such a worker it must keep running the posted jobs, or both
// wait for ever. These helpers do that.
namespace rendertaskpump {

// Wakes GUI-thread waiters: call after posting a job and when a waited-for
// piece of work ends.
void Notify();

// Runs the render scheduler's posted jobs now when called on the GUI thread
// with a render system up; otherwise does nothing. Also used to give a job
// posted while rendering is stopped its pass.
void RunPostedJobsHere();

// Waits until finished() is true. On the GUI thread it runs posted jobs
// while it waits; elsewhere it only waits. finished must become true only
// together with a Notify.
void WaitServing(const std::function<bool()>& finished);

} // namespace rendertaskpump
