#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace vexathread {

// The event type of callback events, registered once per process.
int RegisteredEventType();

// Carries a callback posted from a worker thread.
class QtCallbackEvent : public QEvent
{
public:
    explicit QtCallbackEvent(std::function<void()> callback);
    void Run() const;

private:
    std::function<void()> m_callback;
};

// Runs posted callback events on the thread it lives on (made in the GUI
// thread). Events still queued when it is destroyed are dropped by Qt.
class QtCallbackHandler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Posts the callback to this handler's thread; any thread.
    void Post(std::function<void()> callback);

protected:
    bool event(QEvent* event) override;
};

} // namespace vexathread
