#pragma once

#include <cerrno>
#include <memory>
#include <system_error>
#include <future>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

// One member-function call with stored arguments, followed by handing its
// result to a member function of another object, packed as one heap object
// that a plain std::thread runs. The session manager runs its open, convert,
// save and save-as work through these.
namespace asyncrun {

class ITask
{
public:
    virtual ~ITask() = default;
    virtual void Run() = 0;
};

class ICallBack
{
public:
    virtual ~ICallBack() = default;
    // Kept for the interface's shape; nothing calls it.
    virtual void Notify() {}
};

template <typename R>
class ITaskImpl : public ITask
{
public:
    virtual R TakeResult() = 0;
};

template <typename R>
class ICallBackImpl : public ICallBack
{
public:
    virtual void Invoke(R result) = 0;
};

// Calls (object->*method)(args...) once; the arguments are copies held until
// the task object dies, so shared pointers among them keep their objects
// alive for the whole run.
template <typename R, typename Method, typename Object, typename... Args>
class TaskImpl : public ITaskImpl<R>
{
public:
    TaskImpl(Method method, Object object, Args... args)
        : m_call(std::make_shared<std::tuple<Method, Object, Args...>>(method, std::move(object), std::move(args)...))
    {
    }

    void Run() override
    {
        if (m_ran)
            return;
        m_ran = true;
        m_result = Call(std::index_sequence_for<Args...>{});
    }

    R TakeResult() override { return std::move(m_result); }

private:
    template <std::size_t... I>
    R Call(std::index_sequence<I...>)
    {
        auto& call = *m_call;
        return ((*std::get<1>(call)).*std::get<0>(call))(std::move(std::get<I + 2>(call))...);
    }

    std::shared_ptr<std::tuple<Method, Object, Args...>> m_call;
    R m_result{};
    bool m_ran = false;
};

template <typename R, typename Method, typename Object>
class CallBackImpl : public ICallBackImpl<R>
{
public:
    CallBackImpl(Method method, Object object)
        : m_call(std::make_shared<std::tuple<Method, Object>>(method, std::move(object)))
    {
    }

    void Invoke(R result) override
    {
        auto& call = *m_call;
        ((*std::get<1>(call)).*std::get<0>(call))(std::move(result));
    }

private:
    std::shared_ptr<std::tuple<Method, Object>> m_call;
};

template <typename R>
struct TaskUnion
{
    std::shared_ptr<ITaskImpl<R>> task;
    std::shared_ptr<ICallBackImpl<R>> callback;
};

// Binds (method, object, args...) as the task of a new union.
template <typename R, typename Method, typename Object, typename... Args>
std::shared_ptr<ITaskImpl<R>> MakeTask(Method method, Object object, Args... args)
{
    return std::make_shared<TaskImpl<R, Method, Object, std::decay_t<Args>...>>(method, std::move(object),
                                                                              std::move(args)...);
}

template <typename R, typename Method, typename Object>
std::shared_ptr<ICallBackImpl<R>> MakeCallBack(Method method, Object object)
{
    return std::make_shared<CallBackImpl<R, Method, Object>>(method, std::move(object));
}

// A union whose task is (taskMethod, taskObject, args...) and whose
// completion is (doneMethod, doneObject).
template <typename R, typename TaskMethod, typename TaskObject, typename DoneMethod, typename DoneObject,
          typename... Args>
std::shared_ptr<TaskUnion<R>> MakeTaskUnion(TaskMethod taskMethod, TaskObject taskObject, DoneMethod doneMethod,
                                            DoneObject doneObject, Args... args)
{
    auto taskUnion = std::make_shared<TaskUnion<R>>();
    taskUnion->task = MakeTask<R>(taskMethod, std::move(taskObject), std::move(args)...);
    taskUnion->callback = MakeCallBack<R>(doneMethod, std::move(doneObject));
    return taskUnion;
}

// The body of the worker thread: runs the task, then hands its result to
// the completion, both on this thread.
template <typename R>
void RunUnionBody(std::shared_ptr<TaskUnion<R>> taskUnion)
{
    if (!taskUnion)
        return;
    std::shared_ptr<ITaskImpl<R>> task = taskUnion->task;
    if (!task)
        return;
    task->Run();
    if (taskUnion->callback)
        taskUnion->callback->Invoke(task->TakeResult());
}

// Runs the union on the thread slot. A slot still holding a thread is joined
// first, so the caller waits for the previous task and its completion. A
// request from the slot's own running thread cannot wait for itself: it is
// refused with the resource-deadlock code and the slot is left as it is.
// A failed join or thread start gives its own error code. Returns the empty
// code on success; throws nothing.
template <typename R>
std::error_code RunTaskUnion(std::thread& slot, std::shared_ptr<TaskUnion<R>> taskUnion)
{
    try {
        if (slot.joinable()) {
            if (slot.get_id() == std::this_thread::get_id())
                return std::make_error_code(std::errc::resource_deadlock_would_occur);
            slot.join();
        }
        // The task starts only once the slot holds its thread, so a request
        // made from inside the task sees its own thread in the slot.
        std::promise<void> placed;
        std::shared_future<void> gate = placed.get_future().share();
        slot = std::thread([gate, taskUnion = std::move(taskUnion)]() mutable {
            gate.wait();
            RunUnionBody<R>(std::move(taskUnion));
        });
        placed.set_value();
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

} // namespace asyncrun
