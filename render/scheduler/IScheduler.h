#pragma once

#include <functional>
#include <memory>

class QPainter;
class QRect;

namespace VexaRender {

class IRenderManager;

// Points at the object that registered a task. The owner keeps it in a
// shared_ptr; when the owner goes, the tasks' weak pointers expire and a
// task still running finds nothing to work on.
struct TaskUserData
{
    void* owner = nullptr;
};

using DrawTask = std::function<void(float, IRenderManager*, std::weak_ptr<TaskUserData>)>;
using PaintTask
    = std::function<void(float, const QRect&, IRenderManager*, QPainter*, std::weak_ptr<TaskUserData>)>;
using PostedTask = std::function<void(IRenderManager*, std::weak_ptr<TaskUserData>)>;

// Identifies a registered draw or paint task, for its removal only.
using TaskHandle = const void*;

// Hands GL work to the render thread. Every operation may be called from
// any thread. Posted tasks run once, in posting order, at the start of the
// next rendered frame; draw tasks run every frame in registration order,
// then paint tasks with a QPainter on the same framebuffer. A draw or paint
// task may post tasks but must not add or remove draw or paint tasks.
class IScheduler
{
public:
    virtual ~IScheduler() = default;
    // Null (and nothing registered) for an empty function.
    virtual TaskHandle AddDrawTask(DrawTask task, std::weak_ptr<TaskUserData> data) = 0;
    // Once it returns, the task is not running and never runs again; an
    // unknown handle changes nothing.
    virtual void RemoveDrawTask(TaskHandle handle) = 0;
    // Does not ask for a frame: in on-demand mode the caller also calls the
    // render manager's RequestUpdate. An empty function is dropped.
    virtual void PostTask(PostedTask task, std::weak_ptr<TaskUserData> data) = 0;
    virtual TaskHandle AddPaintTask(PaintTask task, std::weak_ptr<TaskUserData> data) = 0;
    virtual void RemovePaintTask(TaskHandle handle) = 0;
};

} // namespace VexaRender
