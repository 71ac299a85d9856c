#pragma once

#include <memory>
#include <tuple>
#include <utility>

namespace vexathread {

namespace details {

// One unit of work handed to another thread. Run is called exactly once.
class ITask
{
public:
    virtual ~ITask() = default;
    virtual void Run() = 0;
};

} // namespace details

// A task with a result, read by the caller after Run has finished.
template <class T>
class ITaskWithGet : public details::ITask
{
public:
    virtual T Get() = 0;
};

// Calls the callable with the stored arguments; the result starts
// default-constructed (false, a null image) until Run has stored it.
template <class T, class Callable, class... Args>
class TaskImpl : public ITaskWithGet<T>
{
public:
    explicit TaskImpl(Callable callable, Args... args)
        : m_callable(std::move(callable))
        , m_arguments(std::move(args)...)
    {
    }

    void Run() override { m_result = std::apply(m_callable, m_arguments); }
    T Get() override { return m_result; }

private:
    Callable m_callable;
    std::tuple<Args...> m_arguments;
    T m_result{};
};

template <class T, class Callable, class... Args>
std::shared_ptr<ITaskWithGet<T>> MakeTask(Callable callable, Args... args)
{
    return std::make_shared<TaskImpl<T, Callable, Args...>>(std::move(callable), std::move(args)...);
}

} // namespace vexathread
