/*
 * Carries progress calls, from whichever thread makes them, to a receiver's slots. Bind replaces
 * the installed bar with a new one wired to the receiver; the setters emit their signals under the
 * lock, which keeps signals in the order of the state changes, and do nothing once Unbind has run.
 * The lock is recursive because a receiver living in the calling thread runs during the emit and
 * may read the bar back.
 */
#include "screens/mainwindow/statusbar/MainStatusBar.h"

#include <algorithm>

// The old bar is unbound first, so a worker that still holds it can go on calling it without
// effect. A null receiver leaves no bar installed.
std::shared_ptr<MainStatusBar> MainStatusBar::Bind(QObject* receiver)
{
    Release();
    if (!receiver)
        return nullptr;
    auto statusBar = std::make_shared<MainStatusBar>(receiver);
    SetStatusBarProgress(statusBar);
    return statusBar;
}

void MainStatusBar::Release()
{
    // A progress object of another class is not unbound, only replaced by null.
    if (const std::shared_ptr<MainStatusBar> installed = Installed())
        installed->Unbind();
    SetStatusBarProgress(nullptr);
}

std::shared_ptr<MainStatusBar> MainStatusBar::Installed()
{
    return std::dynamic_pointer_cast<MainStatusBar>(GetStatusBarProgress());
}

MainStatusBar::MainStatusBar(QObject* receiver)
    : m_receiver(receiver)
{
    if (!receiver) {
        m_bound = false;
        return;
    }
    // Connected by name: the receiver must declare slots with these exact signatures, and a
    // mismatch shows only as a run-time warning. Calls made outside the receiver's thread are
    // queued to it.
    connect(this, SIGNAL(SignalSetRange(int, int)), receiver, SLOT(OnStatusBarSetRange(int, int)));
    connect(this, SIGNAL(SignalSetValue(int)), receiver, SLOT(OnStatusBarSetValue(int)));
    connect(this, SIGNAL(SignalSetVisible(bool)), receiver, SLOT(OnStatusBarSetVisible(bool)));
    connect(this, SIGNAL(SignalSetLabel(QString)), receiver, SLOT(OnStatusBarSetLabel(QString)));
}

// The last holder may be a worker: the object has no children, timers or
// events of its own, and Qt drops its connections under its own locks.
MainStatusBar::~MainStatusBar() = default;

void MainStatusBar::SetRange(int minimum, int maximum)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bound)
        return;
    m_minimum = minimum;
    // A reversed range collapses to its minimum, 5 to 2 becoming 5 to 5, so SetValue can rely on
    // minimum <= maximum.
    m_maximum = std::max(minimum, maximum);
    m_value = m_minimum;
    emit SignalSetRange(m_minimum, m_maximum);
}

void MainStatusBar::SetValue(int value)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bound)
        return;
    m_value = std::min(std::max(value, m_minimum), m_maximum);
    emit SignalSetValue(m_value);
}

void MainStatusBar::SetVisible(bool visible)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bound)
        return;
    m_visible = visible;
    emit SignalSetVisible(m_visible);
}

void MainStatusBar::SetLabel(const QString& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bound)
        return;
    emit SignalSetLabel(QString(text));
}

bool MainStatusBar::IsVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_visible;
}

int MainStatusBar::Minimum() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_minimum;
}

int MainStatusBar::Maximum() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_maximum;
}

int MainStatusBar::Value() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_value;
}

// Waits for a setter running in another thread; afterwards no new signal is emitted, though calls
// already queued still arrive.
void MainStatusBar::Unbind()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_bound = false;
}

bool MainStatusBar::IsBound() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_bound;
}
