#pragma once
// Turns the remeshing engine's step changes into progress reports, watches a
// long step from a monitor thread of its own and, when asked, shows the time
// left of the "Improving grid" step over the render view. Also the object
// through which a screen cancels a running remeshing.
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "Sources/Utils/Tasks/TaskRunner/TaskRunner.h"

#include <QColor>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class Stopwatch;

namespace VexaRender {
class OverlayPainter;
}

namespace fuhrmann_remeshing_property {

class FuhrmannObserver : public IFuhrmannObserver
{
public:
    // text is UTF-8.
    using ProgressCallback = std::function<void(const char* text, float fraction)>;
    // Called on the GUI thread with an overlay text; one that is empty after
    // trimming hides the overlay text.
    using OverlayTarget = std::function<void(const QString& text, const QColor& colour)>;
    // Seconds on any clock, and a sleep of the given milliseconds: the step
    // timer and the monitor's tick, replaceable so that tests need not wait.
    using Clock = std::function<double()>;
    using Sleeper = std::function<void(int64_t milliseconds)>;

    FuhrmannObserver();
    // Cancels and waits for the monitor (it ends within one tick), then
    // detaches from the manager.
    ~FuhrmannObserver() override;

    void OnEngineEvent(int event) override;
    void SetOverallProgress(float fraction) override { m_overallProgress = fraction; }
    void SetStepProgress(float fraction) override { m_stepProgress = fraction; }
    void OnStepStarted(FuhrmannRemeshingAlgorithmStep step) override;
    // Ends the monitor; no progress is reported afterwards.
    void Stop() override;

    // Asks the manager to cancel: stops its observers, this one included, and
    // sets the engine's cancel flag. Nothing when detached.
    void CancelRemeshing();

    void SetShowTimeLeft(bool show) { m_showTimeLeft = show; }
    bool ShowsTimeLeft() const { return m_showTimeLeft; }

    // The grace period and report interval (2000 ms) and the monitor's tick
    // (500 ms). Set before the engine starts.
    void SetTiming(int64_t reportIntervalMs, int64_t tickMs);
    void SetClock(Clock clock, Sleeper sleeper);
    // Where overlay texts go; by default the render system's overlay painter.
    void SetOverlayTarget(OverlayTarget target);

    // Whole seconds as "1 h 3 min" or " 5 min" (minutes rounded up).
    static QString FormatTimeLeft(int64_t seconds);
    static QString StepLabel(int step);
    // Shows the text in Arial 20 in the colour, or hides the overlay text
    // when nothing is left after trimming; a null painter does nothing.
    static void ApplyOverlayText(VexaRender::OverlayPainter* painter, const QString& text, const QColor& colour);

private:
    void Monitor(int step, vexathread::CancelInfo& cancel);
    void Report(const QByteArray& text, float fraction);
    void ShowOverlayText(const QString& text, const QColor& colour);
    void StartStepTimer();
    double StepElapsedSeconds() const;
    void Sleep(int64_t milliseconds) const;

    QString m_stepLabel;
    std::atomic<float> m_overallProgress{0.0f};
    std::atomic<float> m_stepProgress{0.0f};
    std::unique_ptr<Stopwatch> m_stepTimer;
    double m_stepStart = 0.0;
    int64_t m_reportIntervalMs = 2000;
    int64_t m_tickMs = 500;
    ProgressCallback m_progressCallback;
    std::atomic<bool> m_showTimeLeft{false};
    Clock m_clock;
    Sleeper m_sleeper;
    OverlayTarget m_overlayTarget;
    std::unique_ptr<vexathread::TaskRunner> m_taskRunner;
    // Around every call of the progress callback and its replacement.
    std::mutex m_callbackMutex;
    // Held by OnStepStarted and Stop for their whole work on the runner;
    // taken before the callback mutex.
    std::mutex m_runnerMutex;
};

} // namespace fuhrmann_remeshing_property
