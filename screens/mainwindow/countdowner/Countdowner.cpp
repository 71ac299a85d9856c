/*
 * Counts down by stopwatch: Start arms the repeating QTimer and restarts the stopwatch, and each
 * timeout runs UpdateTimer, which subtracts the elapsed time from the duration. Reaching zero sets
 * m_crossed, which holds the time left at zero and keeps the signal from repeating until Start,
 * Reset or SetDuration clears it.
 */
#include "screens/mainwindow/countdowner/Countdowner.h"

#include <algorithm>

Countdowner::Countdowner(int durationMs, int intervalMs, bool ticksAfterZero, std::shared_ptr<vutil::ITimer> clock)
    : m_elapsed(std::move(clock))
    , m_interval(std::max(0, intervalMs))
    , m_duration(durationMs)
    , m_remaining(durationMs)
    , m_ticksAfterZero(ticksAfterZero)
{
    connect(&m_timer, &QTimer::timeout, this, &Countdowner::UpdateTimer);
}

Countdowner::~Countdowner()
{
    m_timer.stop();
    m_elapsed.Stop();
}

void Countdowner::Start()
{
    m_crossed = false;
    m_timer.start(m_interval);
    m_elapsed.Restart();
}

void Countdowner::Stop()
{
    m_timer.stop();
    m_elapsed.Stop();
}

void Countdowner::Reset()
{
    m_remaining = m_duration;
    m_crossed = false;
}

// The stopwatch is not restarted here: 400 ms into a running countdown, SetDuration(1000) leaves
// about 600 at the next tick.
void Countdowner::SetDuration(int durationMs)
{
    m_crossed = false;
    m_duration = durationMs;
    m_remaining = durationMs;
}

void Countdowner::AddListener(const std::shared_ptr<ICountdownListener>& listener)
{
    if (!listener)
        return;
    const bool present = std::any_of(m_listeners.begin(), m_listeners.end(),
                                     [&listener](const auto& entry) { return entry.lock() == listener; });
    if (!present)
        m_listeners.push_back(listener);
}

void Countdowner::RemoveListener(const std::shared_ptr<ICountdownListener>& listener)
{
    // A listener that has gone also locks to null, so a null argument would match its entry and
    // erase it.
    if (!listener)
        return;
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [&listener](const auto& entry) { return entry.lock() == listener; });
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void Countdowner::UpdateTimer()
{
    if (!m_crossed) {
        // With 1000 ms and ticks at 300, 600, 900 and 1200, this gives 700, 400, 100 and -200; the
        // last is clamped to 0 below.
        m_remaining = m_duration - m_elapsed.ElapsedMilliseconds();
        if (m_remaining <= 0.0) {
            // Set before the signal, so that a directly called slot which restarts the countdown
            // is not overruled afterwards.
            m_crossed = true;
            m_remaining = 0.0;
            emit SignalZeroCross();
        }
    }
    // The crossing tick already counts as a tick after zero.
    if (m_crossed && !m_ticksAfterZero)
        return;
    // A copy: a listener may add or remove listeners while it is called.
    const std::vector<std::weak_ptr<ICountdownListener>> listeners = m_listeners;
    const double remaining = m_remaining;
    for (const auto& entry : listeners)
        if (const std::shared_ptr<ICountdownListener> listener = entry.lock())
            listener->OnTick(remaining);
}
