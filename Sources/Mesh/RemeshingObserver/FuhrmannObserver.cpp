/*
 * Reports the progress of a remeshing run by pulling values from the manager rather than being
 * handed them. A step change ends the previous monitor task, reports the overall progress and
 * starts a new monitor, which polls the step progress at intervals until it is cancelled. The
 * manager's answers arrive through the atomic setters, so a request is followed directly by a read
 * of the member. Reports leave through one callback under its own mutex, while overlay texts are
 * queued to the GUI thread. Timing, clock and overlay target are plain members without a lock and
 * have to be set before a monitor runs.
 */
#include "Sources/Mesh/RemeshingObserver/FuhrmannObserver.h"

#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Threads/Stopwatch.h"

#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>

#include <chrono>
#include <thread>

namespace fuhrmann_remeshing_property {

namespace {

const char* const kRemeshing = "Remeshing";
const QColor kEstimateColour(0, 0, 255, 255);
const QColor kHideColour(255, 255, 255, 255);

void ForwardToLogHub(const char* text, float fraction)
{
    LogHub::Progress(fraction, text);
}

void ApplyToRenderSystem(const QString& text, const QColor& colour)
{
    FuhrmannObserver::ApplyOverlayText(RenderSystem::Instance().GetOverlayPainter(), text, colour);
}

} // namespace

FuhrmannObserver::FuhrmannObserver()
    : m_progressCallback(ForwardToLogHub)
    , m_overlayTarget(ApplyToRenderSystem)
    , m_taskRunner(vexathread::TaskRunner::Create())
{
}

FuhrmannObserver::~FuhrmannObserver()
{
    // The flag is raised before the task is destroyed so that the monitor leaves its loop. The
    // stopwatch goes last because a running monitor still uses it.
    m_taskRunner->GetCancelInfo().cancelled = true;
    vexathread::DestroyTask(m_taskRunner);
    m_stepTimer.reset();
}

// The tick is kept at 1 ms or more: with a tick of 0 the grace loop in Monitor would never advance
// its count. An interval of 0 skips the grace period and reports at each tick.
void FuhrmannObserver::SetTiming(int64_t reportIntervalMs, int64_t tickMs)
{
    m_reportIntervalMs = reportIntervalMs;
    m_tickMs = tickMs > 0 ? tickMs : 1;
}

// An empty clock falls back to the stopwatch and an empty sleeper to a real thread sleep, so
// either can be replaced alone.
void FuhrmannObserver::SetClock(Clock clock, Sleeper sleeper)
{
    m_clock = std::move(clock);
    m_sleeper = std::move(sleeper);
}

// An empty target switches overlay texts off, as ShowOverlayText then returns early.
void FuhrmannObserver::SetOverlayTarget(OverlayTarget target)
{
    m_overlayTarget = std::move(target);
}

void FuhrmannObserver::OnEngineEvent(int event)
{
    if (event == 0 && manager)
        manager->HandleObserverRequest(FuhrmannManager::CurrentStep, this);
}

void FuhrmannObserver::OnStepStarted(FuhrmannRemeshingAlgorithmStep step)
{
    // Holding this lock for the whole change of step keeps a concurrent Stop from slipping in
    // between the wait and the new Run.
    std::lock_guard<std::mutex> runnerLock(m_runnerMutex);
    m_taskRunner->GetCancelInfo().cancelled = true;
    vexathread::WaitTask(m_taskRunner.get());

    // The previous monitor is gone: the label and the progress may change.
    if (manager)
        manager->HandleObserverRequest(FuhrmannManager::OverallProgress, this);
    Report(kRemeshing, m_overallProgress);
    // The label is a plain QString that the monitor reads, so it may be written only here, after
    // the old monitor has ended and before the next one starts.
    m_stepLabel = StepLabel(step);
    if (step == Finished)
        return;
    // The cancel info is passed by reference, so the monitor polls the very flag that
    // OnStepStarted, Stop and the destructor raise.
    m_taskRunner->SetTask(&FuhrmannObserver::Monitor, this, static_cast<int>(step),
                          std::ref(m_taskRunner->GetCancelInfo()))
        ->Run();
}

void FuhrmannObserver::Stop()
{
    std::lock_guard<std::mutex> runnerLock(m_runnerMutex);
    m_taskRunner->GetCancelInfo().cancelled = true;
    vexathread::WaitTask(m_taskRunner.get());
    // Taken only after the wait: the monitor may be inside Report and need this mutex to finish,
    // so holding it while waiting would deadlock.
    std::lock_guard<std::mutex> callbackLock(m_callbackMutex);
    // The callback becomes one that does nothing, not an empty function, since Report calls it
    // without a test.
    m_progressCallback = [](const char*, float) {};
}

void FuhrmannObserver::CancelRemeshing()
{
    if (manager)
        manager->HandleObserverRequest(FuhrmannManager::Cancel, this);
}

void FuhrmannObserver::Monitor(int step, vexathread::CancelInfo& cancel)
{
    if (step == Finished)
        return;
    // Started before the grace period, so the elapsed time used for the estimate includes it.
    StartStepTimer();

    // A step that ends within the grace period gets no report of its own.
    for (int64_t slept = 0; slept < m_reportIntervalMs; slept += m_tickMs) {
        if (cancel.cancelled)
            return;
        Sleep(m_tickMs);
    }
    if (manager)
        manager->HandleObserverRequest(FuhrmannManager::StepProgress, this);
    // A step already more than a third done after the grace period gets no reports of its own and
    // no estimate.
    if (m_stepProgress > 0.33f)
        return;

    // Read once per step: switching the estimate on or off midway takes effect with the next step,
    // which keeps the showing and the final hiding paired.
    const bool estimate = m_showTimeLeft && step == ImprovingGrid;
    const QByteArray label = m_stepLabel.toUtf8();
    int64_t counter = 0;
    while (!cancel.cancelled) {
        // The counter returns to 0 once it reaches the interval. With 500 ms ticks and 2000 ms it
        // runs 0, 500, 1000, 1500, so every fourth pass reports.
        if (counter >= m_reportIntervalMs)
            counter = 0;
        if (counter == 0) {
            if (manager)
                manager->HandleObserverRequest(FuhrmannManager::StepProgress, this);
            const float progress = m_stepProgress;
            Report(label, progress);
            if (estimate) {
                // Without progress there is no rate to extrapolate from, and the division below
                // would be by zero.
                if (progress <= 0.0f) {
                    ShowOverlayText(QStringLiteral("Evaluating estimated left time"), kEstimateColour);
                } else {
                    const double elapsed = StepElapsedSeconds();
                    // Assumes the rest runs at the average speed so far: 30 s elapsed at 0.25
                    // gives 30 * 0.75 / 0.25 = 90 s, shown as 2 min.
                    const auto secondsLeft = static_cast<int64_t>(elapsed * (1.0 - progress) / progress);
                    ShowOverlayText(QStringLiteral("Estimated left time: ") + FormatTimeLeft(secondsLeft),
                                    kEstimateColour);
                }
            }
        }
        Sleep(m_tickMs);
        counter += m_tickMs;
    }
    // Only an observer that showed the estimate takes the overlay text away:
    // another one would hide a message it never set.
    if (estimate)
        ShowOverlayText(QString(), kHideColour);
}

void FuhrmannObserver::Report(const QByteArray& text, float fraction)
{
    // The callback runs with the lock held, so once Stop has replaced it no earlier call is still
    // in progress.
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_progressCallback(text.constData(), fraction);
}

void FuhrmannObserver::ShowOverlayText(const QString& text, const QColor& colour)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !m_overlayTarget)
        return;
    // The overlay belongs to the GUI thread, which paints it: the call is
    // queued there and holds nothing of this observer.
    OverlayTarget target = m_overlayTarget;
    vexathread::PostCall(app, [target, text, colour] { target(text, colour); });
}

void FuhrmannObserver::StartStepTimer()
{
    if (m_clock) {
        m_stepStart = m_clock();
        return;
    }
    // Created on first use and restarted for later steps; monitors never overlap, so it needs no
    // lock.
    if (!m_stepTimer)
        m_stepTimer = std::make_unique<Stopwatch>();
    m_stepTimer->Start();
}

double FuhrmannObserver::StepElapsedSeconds() const
{
    if (m_clock)
        return m_clock() - m_stepStart;
    return m_stepTimer ? m_stepTimer->ElapsedSeconds() : 0.0;
}

void FuhrmannObserver::Sleep(int64_t milliseconds) const
{
    if (m_sleeper)
        m_sleeper(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QString FuhrmannObserver::FormatTimeLeft(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Rounds up before splitting into hours: 3601 s become 61 minutes, hence "1 h 1 min", and 3600
    // s give "1 h 0 min".
    const int64_t minutes = seconds / 60 + (seconds % 60 != 0 ? 1 : 0);
    const int64_t hours = minutes / 60;
    const int64_t rest = minutes % 60;
    QString text;
    if (hours > 0)
        text = QString::asprintf("%lld ", static_cast<long long>(hours)) + QStringLiteral("h");
    return text + QString::asprintf(" %lld ", static_cast<long long>(rest)) + QStringLiteral("min");
}

QString FuhrmannObserver::StepLabel(int step)
{
    switch (step) {
    case Preprocessing: return QStringLiteral("Preprocessing mesh");
    case Cleaning: return QStringLiteral("Cleaning mesh");
    case Building: return QStringLiteral("Building mesh");
    case ImprovingGrid: return QStringLiteral("Improving grid");
    case Postprocessing: return QStringLiteral("Postprocessing mesh");
    default: return QString();
    }
}

void FuhrmannObserver::ApplyOverlayText(VexaRender::OverlayPainter* painter, const QString& text,
                                        const QColor& colour)
{
    if (!painter)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        painter->HideText();
        return;
    }
    VexaRender::OverlayLabel label;
    label.text = trimmed;
    label.font = QFont(QStringLiteral("Arial"), 20);
    label.colour = colour;
    painter->SetText(label, false);
}

} // namespace fuhrmann_remeshing_property
