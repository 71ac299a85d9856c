#include "tests/viewmodes/dialogs/TestSession.h"

namespace viewmodetest {

bool TestSession::IsSessionSaved() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_saved;
}

void TestSession::SetAfterSaveCallback(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_afterSave = std::move(callback);
    ++m_installed;
}

void TestSession::FinishSave(bool success)
{
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!success)
            return;
        m_saved = true;
        callback.swap(m_afterSave);
    }
    if (callback)
        callback();
}

void TestSession::SetSaved(bool saved)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_saved = saved;
}

bool TestSession::HasAfterSaveCallback() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<bool>(m_afterSave);
}

int TestSession::CallbacksInstalled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installed;
}

} // namespace viewmodetest
