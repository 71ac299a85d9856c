#pragma once
// The engine's progress within its current step. Observers are only told of
// step changes, so the values in between are stored here; a watcher that must
// see every one of them (a test, a log) sets onStore instead of polling.
#include <atomic>
#include <functional>

namespace fuhrmann_remeshing_property {

class StepProgressValue {
public:
    StepProgressValue() = default;
    explicit StepProgressValue(float value) : m_value(value) {}
    StepProgressValue(const StepProgressValue&) = delete;
    StepProgressValue& operator=(const StepProgressValue&) = delete;

    float load() const { return m_value.load(); }
    operator float() const { return m_value.load(); }

    void store(float value)
    {
        m_value.store(value);
        Told(value);
    }
    float exchange(float value)
    {
        const float previous = m_value.exchange(value);
        Told(value);
        return previous;
    }
    StepProgressValue& operator=(float value)
    {
        store(value);
        return *this;
    }

    // Called with each stored value on the thread that stores it, after the
    // value is visible. The relaxation workers store under the engine's
    // progress mutex, so calls never overlap. Set it before a run starts and
    // leave it alone until the run ends: it is read without a lock.
    std::function<void(float)> onStore;

private:
    void Told(float value) const
    {
        if (onStore)
            onStore(value);
    }

    std::atomic<float> m_value{0.0f};
};

} // namespace fuhrmann_remeshing_property
