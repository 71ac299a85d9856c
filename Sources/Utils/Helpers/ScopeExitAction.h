#pragma once

#include <functional>

namespace vutil {

// Runs an action when the scope that holds it ends, on every way out. Not
// copyable or assignable, so the action runs once; a moved-from holder runs
// nothing. An action that throws ends the process, as any destructor would.
class ScopeExitAction
{
public:
    ScopeExitAction() = default;
    explicit ScopeExitAction(std::function<void()> action) : m_action(std::move(action)) {}
    ~ScopeExitAction();

    ScopeExitAction(const ScopeExitAction&) = delete;
    ScopeExitAction& operator=(const ScopeExitAction&) = delete;
    ScopeExitAction(ScopeExitAction&& other) noexcept;
    ScopeExitAction& operator=(ScopeExitAction&&) = delete;

    // Replaces the action; the old one does not run.
    void Set(std::function<void()> action) { m_action = std::move(action); }
    // The action will not run.
    void Dismiss() { m_action = nullptr; }

private:
    std::function<void()> m_action;
};

} // namespace vutil
