#pragma once

#include "render/timer/PerfTimer.h"

#include <QBasicTimer>
#include <QEvent>
#include <QObject>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>

class Logger;
class QOffscreenSurface;
class QOpenGLTexture;
class QSurface;

namespace VexaRender {

class IFramebuffer;
class IRenderManager;
struct TaskUserData;

// Produces every frame of the renderer: posted tasks, then the surface's
// framebuffer bound and cleared to white, the draw and paint tasks, and
// glFinish. Frames follow Qt update-request events or the frame timer,
// by update mode, so all rendering runs on the GUI thread, where the
// surface lives.
class RenderSurface : public QObject
{
    Q_OBJECT

public:
    static constexpr int MinimumSide = 32;

    // The manager is not owned and outlives the surface; so does the logger
    // ("Invalid framebuffer" goes there; null writes nowhere). Creates the
    // offscreen surface with the format of the manager's context.
    RenderSurface(IRenderManager* manager, Logger* logger);
    ~RenderSurface() override;

    // Started: requests render from now on. Restarts the frame clock.
    void Start();
    // Requests and ticks render nothing until Start.
    void Stop();
    bool IsStarted() const { return m_started; }
    // One frame. Continuous mode keeps at most one request in flight;
    // the other modes post one event per call. Any thread.
    void RequestUpdate();
    void SetUpdateMode(int mode);
    int GetUpdateMode() const { return m_updateMode; }
    // Restarts the timer at once while in timer mode.
    void SetUpdateInterval(int milliseconds);
    int GetUpdateInterval() const { return m_interval; }
    bool IsTimerActive() const { return m_timer.isActive(); }

    // Each side at least MinimumSide; the targets are re-created by a task
    // at the next frame.
    void Resize(const QSize& size);
    QSize GetTargetSize() const { return m_targetSize; }

    // Null when the offscreen surface could not be made.
    QSurface* GetSurface() const;
    // Empty until the first frame after a Resize created it.
    std::shared_ptr<IFramebuffer> GetFramebuffer() const { return m_framebuffer; }
    std::shared_ptr<QOpenGLTexture> GetColorTexture() const { return m_colorTexture; }
    // The time step handed to the last frame's draw tasks, in seconds.
    float GetLastTimeStep() const { return m_lastTimeStep; }
    // Replaces the frame clock (stopped) with one on the given clock.
    void UseClock(std::shared_ptr<vutil::ITimer> clock) { m_clock = std::make_unique<PerfTimer>(std::move(clock)); }

    void Render();
    // Called after every rendered frame (the render widget repaints).
    void SetFrameCallback(std::function<void()> callback) { m_frameCallback = std::move(callback); }
    // The event type RequestUpdate posts (QEvent::UpdateRequest is served
    // too).
    static QEvent::Type FrameRequestEvent();

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void FinishFrame(bool render);
    void CreateTargets();
    bool MakeCurrentForced();

    IRenderManager* m_manager;
    Logger* m_logger;
    std::unique_ptr<QOffscreenSurface> m_surface;
    // Read by RequestUpdate on any thread.
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_updatePending{false};
    std::atomic<int> m_updateMode{0};
    std::unique_ptr<PerfTimer> m_clock = std::make_unique<PerfTimer>();
    float m_previousFrameTime = 0.0f;
    float m_lastTimeStep = 0.0f;
    QBasicTimer m_timer;
    int m_interval = 33;
    QSize m_targetSize{128, 128};
    std::shared_ptr<IFramebuffer> m_framebuffer;
    std::shared_ptr<QOpenGLTexture> m_colorTexture;
    std::shared_ptr<QOpenGLTexture> m_depthTexture;
    std::shared_ptr<TaskUserData> m_userData;
    std::function<void()> m_frameCallback;
};

} // namespace VexaRender
