/*
 * Forwards each call to one PlatformLock; the two Lock variants differ only in the re-check period
 * they pass.
 */
#include "Sources/Utils/Threads/CriticalLock.h"

#include "Sources/Utils/Threads/PlatformLock.h"

namespace {

constexpr std::chrono::milliseconds kHandOverCheck(10);
constexpr std::chrono::milliseconds kSlowHandOverCheck(1000);

} // namespace

CriticalLock::CriticalLock() : m_state(std::make_unique<PlatformLock>()) {}

// Defaulted here because unique_ptr needs the complete PlatformLock type to delete it.
CriticalLock::~CriticalLock() = default;

void CriticalLock::Lock()
{
    m_state->Lock(kHandOverCheck);
}

void CriticalLock::LockSlow()
{
    m_state->Lock(kSlowHandOverCheck);
}

bool CriticalLock::TryLock()
{
    return m_state->TryLock();
}

void CriticalLock::Unlock()
{
    m_state->Unlock();
}
