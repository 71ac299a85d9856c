#include "Sources/Utils/Helpers/ScopeExitAction.h"

#include <utility>

namespace vutil {

ScopeExitAction::~ScopeExitAction()
{
    if (m_action)
        m_action();
}

// A moved-from std::function is unspecified, so the source is cleared
// explicitly: otherwise the action could run twice.
ScopeExitAction::ScopeExitAction(ScopeExitAction&& other) noexcept : m_action(std::move(other.m_action))
{
    other.m_action = nullptr;
}

} // namespace vutil
