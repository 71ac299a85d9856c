/*
 * Keeps posted, draw and paint tasks in three lists, each with its own mutex, and runs them on the
 * thread that calls RunPostedTasks and RunFrame. Both hold m_frameMutex, so they never overlap.
 * Posted tasks run after their list is unlocked, draw and paint tasks while theirs are locked: a
 * running task can therefore post another, and removing a draw or paint task waits for the frame
 * in progress.
 */
#include "render/scheduler/SchedulerImp.h"

#include "render/core/IRenderManager.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace VexaRender {

namespace {

template <typename List>
void EraseHandle(List& list, TaskHandle handle)
{
    // A handle is the address of the record, which stays the same when the list moves its unique
    // pointers around.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [handle](const auto& record) { return record.get() == handle; });
    if (found != list.end())
        list.erase(found);
}

} // namespace

SchedulerImp::SchedulerImp(IRenderManager* manager)
    : m_manager(manager)
{
}

SchedulerImp::~SchedulerImp()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_posted.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_drawMutex);
        m_drawTasks.clear();
    }
    std::lock_guard<std::mutex> lock(m_paintMutex);
    m_paintTasks.clear();
}

TaskHandle SchedulerImp::AddDrawTask(DrawTask task, std::weak_ptr<TaskUserData> data)
{
    if (!task)
        return nullptr;
    auto record = std::make_unique<DrawRecord>(DrawRecord{std::move(task), std::move(data)});
    // Read before the move below, which leaves record null.
    const TaskHandle handle = record.get();
    std::lock_guard<std::mutex> lock(m_drawMutex);
    m_drawTasks.push_back(std::move(record));
    return handle;
}

void SchedulerImp::RemoveDrawTask(TaskHandle handle)
{
    std::lock_guard<std::mutex> lock(m_drawMutex);
    EraseHandle(m_drawTasks, handle);
}

void SchedulerImp::PostTask(PostedTask task, std::weak_ptr<TaskUserData> data)
{
    // Calling an empty function would throw in the middle of a frame.
    if (!task)
        return;
    auto record = std::make_unique<PostedRecord>(PostedRecord{std::move(task), std::move(data)});
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_posted.push_back(std::move(record));
}

TaskHandle SchedulerImp::AddPaintTask(PaintTask task, std::weak_ptr<TaskUserData> data)
{
    if (!task)
        return nullptr;
    auto record = std::make_unique<PaintRecord>(PaintRecord{std::move(task), std::move(data)});
    const TaskHandle handle = record.get();
    std::lock_guard<std::mutex> lock(m_paintMutex);
    m_paintTasks.push_back(std::move(record));
    return handle;
}

void SchedulerImp::RemovePaintTask(TaskHandle handle)
{
    std::lock_guard<std::mutex> lock(m_paintMutex);
    EraseHandle(m_paintTasks, handle);
}

void SchedulerImp::RunPostedTasks()
{
    std::unique_lock<std::mutex> frame(m_frameMutex, std::defer_lock);
    std::unique_lock<std::mutex> queue(m_queueMutex, std::defer_lock);
    // Takes both mutexes without risk of deadlock, whatever order other threads lock them in.
    std::lock(frame, queue);
    // If the context cannot be made current, the queue is left as it is and its tasks wait for a
    // later call.
    if (m_posted.empty() || !m_manager || !m_manager->MakeCurrent())
        return;
    // Tasks posted from here on, also by the tasks below, wait for the
    // next frame.
    std::deque<std::unique_ptr<PostedRecord>> running;
    running.swap(m_posted);
    // A task that calls PostTask would otherwise lock a mutex its own thread already holds.
    queue.unlock();
    while (!running.empty()) {
        // Taking the record out first means that each task and its captures are destroyed before
        // the next one runs.
        std::unique_ptr<PostedRecord> record = std::move(running.front());
        running.pop_front();
        record->function(m_manager, record->data);
    }
}

void SchedulerImp::RunFrame(float timeStep)
{
    std::unique_lock<std::mutex> frame(m_frameMutex, std::defer_lock);
    std::unique_lock<std::mutex> paint(m_paintMutex, std::defer_lock);
    std::unique_lock<std::mutex> draw(m_drawMutex, std::defer_lock);
    // All three stay locked to the end of the frame, and RunPaintTasks relies on that.
    std::lock(frame, paint, draw);
    if (!m_manager || !m_manager->MakeCurrent())
        return;
    for (const auto& record : m_drawTasks)
        record->function(timeStep, m_manager, record->data);
    RunPaintTasks(timeStep);
}

// With the paint-list mutex held by RunFrame.
void SchedulerImp::RunPaintTasks(float timeStep)
{
    QOpenGLContext* context = m_manager->GetContext();
    if (m_paintTasks.empty() || !context || !context->isValid() || !context->functions())
        return;
    // A draw task may leave culling on, which could drop triangles the painter fills.
    context->functions()->glDisable(GL_CULL_FACE);
    // Without a widget there is nothing to size the painter by.
    IRenderWidget* widget = m_manager->GetRenderWidget();
    // A default QSize counts as empty, so one test covers both a missing widget and one without
    // area.
    const QSize size = widget ? widget->GetPixelSize() : QSize();
    if (size.isEmpty())
        return;
    QOpenGLPaintDevice device(size);
    QPainter painter;
    if (!painter.begin(&device))
        return;
    const QRect rect(QPoint(0, 0), size);
    // The tasks share one painter, so a pen or font set by one carries over to the next unless it
    // is restored.
    for (const auto& record : m_paintTasks)
        record->function(timeStep, rect, m_manager, &painter, record->data);
    painter.end();
}

} // namespace VexaRender
