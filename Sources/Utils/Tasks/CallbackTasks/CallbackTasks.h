#pragma once

#include <QEvent>
#include <QObject>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One worker thread at a time whose result is handed back to the GUI thread:
// a task runs on the worker, its value goes through a promise into a
// callback, and the callback is called on the thread that made the runner.
namespace vexathread {

// The Qt event type of completion events, registered once per process.
int RegisteredEventType();

namespace details {

class ICallback
{
public:
    virtual ~ICallback() = default;
    // On the runner's thread: takes the value and calls the bound function.
    virtual void Deliver() = 0;
};

class CallbackEvent : public QEvent
{
public:
    explicit CallbackEvent(std::shared_ptr<ICallback> callback);
    std::shared_ptr<ICallback> callback;
};

// Receives completion events on the thread the runner was made on.
class CallbackReceiver : public QObject
{
public:
    bool event(QEvent* event) override;
};

} // namespace details

// A callable run on the worker; it is released once it has run, so what it
// captured does not outlive the work.
template <class R>
class Task
{
public:
    explicit Task(std::function<R()> function) : m_function(std::move(function)) {}

    R Run()
    {
        std::function<R()> function = std::move(m_function);
        m_function = nullptr;
        return function ? function() : R{};
    }

private:
    std::function<R()> m_function;
};

// The receiving side: a promise the worker fills and a function called with
// the value on the GUI thread (released after the call).
template <class R>
class Callback : public details::ICallback
{
public:
    explicit Callback(std::function<void(R)> function) : m_function(std::move(function)), m_future(m_promise.get_future())
    {
    }

    void SetValue(R value) { m_promise.set_value(std::move(value)); }

    void Deliver() override
    {
        std::function<void(R)> function = std::move(m_function);
        m_function = nullptr;
        if (function && m_future.valid())
            function(m_future.get());
    }

private:
    std::function<void(R)> m_function;
    std::promise<R> m_promise;
    std::future<R> m_future;
};

class QtCallbackHandler
{
public:
    // The completion receiver lives on the application's thread.
    static std::unique_ptr<QtCallbackHandler> Create();
    ~QtCallbackHandler();
    QtCallbackHandler(const QtCallbackHandler&) = delete;
    QtCallbackHandler& operator=(const QtCallbackHandler&) = delete;

    // Joins the previous worker, installs the task in place of the previous
    // one, clears the cancel flag and starts a worker that runs the task,
    // stores its value in the callback and posts the callback back.
    template <class R>
    void Start(std::shared_ptr<Task<R>> task, std::shared_ptr<Callback<R>> callback)
    {
        Join();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_currentTask = task;
        m_cancel.exchange(0);
        QObject* receiver = m_receiver.get();
        m_worker = std::thread([task, callback, receiver] {
            callback->SetValue(task->Run());
            PostCallback(receiver, callback);
        });
    }

    // Joins the worker when there is one; not from the worker itself.
    void Join();
    bool IsCancelled() const { return m_cancel.load() != 0; }

private:
    QtCallbackHandler();
    static void PostCallback(QObject* receiver, std::shared_ptr<details::ICallback> callback);

    std::mutex m_mutex;
    std::thread m_worker;
    std::unique_ptr<details::CallbackReceiver> m_receiver;
    std::atomic<int> m_cancel{0};
    std::shared_ptr<void> m_currentTask;
};

// Joins the runner's worker (a null runner does nothing).
void WaitTask(QtCallbackHandler* runner);
// Joins, then frees the runner; completions still queued are discarded.
void DestroyTask(std::unique_ptr<QtCallbackHandler>& runner);

} // namespace vexathread
