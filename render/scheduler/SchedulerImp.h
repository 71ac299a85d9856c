#pragma once

#include "render/scheduler/IScheduler.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace VexaRender {

class SchedulerImp : public IScheduler
{
public:
    // The manager is not owned and must outlive the scheduler. It makes its
    // context current before destroying the scheduler, so tasks that free GL
    // objects in their destructors find it current.
    explicit SchedulerImp(IRenderManager* manager);
    // Queued posted tasks are destroyed unrun, then draw and paint tasks.
    ~SchedulerImp() override;
    SchedulerImp(const SchedulerImp&) = delete;
    SchedulerImp& operator=(const SchedulerImp&) = delete;

    TaskHandle AddDrawTask(DrawTask task, std::weak_ptr<TaskUserData> data) override;
    void RemoveDrawTask(TaskHandle handle) override;
    void PostTask(PostedTask task, std::weak_ptr<TaskUserData> data) override;
    TaskHandle AddPaintTask(PaintTask task, std::weak_ptr<TaskUserData> data) override;
    void RemovePaintTask(TaskHandle handle) override;

    // Render thread, once per frame, in this order. Both skip their pass
    // when the manager cannot make its context current; posted tasks then
    // wait for the next frame. Tasks posted while the posted pass runs go
    // to the next frame.
    void RunPostedTasks();
    void RunFrame(float timeStep);

private:
    template <typename Fn>
    struct TaskRecord
    {
        Fn function;
        std::weak_ptr<TaskUserData> data;
    };
    using DrawRecord = TaskRecord<DrawTask>;
    using PaintRecord = TaskRecord<PaintTask>;
    using PostedRecord = TaskRecord<PostedTask>;

    void RunPaintTasks(float timeStep);

    IRenderManager* m_manager;
    std::deque<std::unique_ptr<PostedRecord>> m_posted;
    std::vector<std::unique_ptr<DrawRecord>> m_drawTasks;
    std::vector<std::unique_ptr<PaintRecord>> m_paintTasks;
    std::mutex m_frameMutex;
    std::mutex m_queueMutex;
    std::mutex m_drawMutex;
    std::mutex m_paintMutex;
};

} // namespace VexaRender
