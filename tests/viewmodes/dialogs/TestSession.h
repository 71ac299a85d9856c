#pragma once

#include "formats/session/handlers/ISessionHandler.h"

#include <mutex>

namespace viewmodetest {

// A session handler whose save is finished by the test, on any thread, the
// way the session code finishes one: on success the saved flag is set and
// the after-save callback runs once and is cleared.
class TestSession : public ISessionHandler
{
public:
    bool IsSessionSaved() const override;
    void SetAfterSaveCallback(std::function<void()> callback) override;

    void FinishSave(bool success);
    void SetSaved(bool saved);
    bool HasAfterSaveCallback() const;
    int CallbacksInstalled() const;

private:
    mutable std::mutex m_mutex;
    bool m_saved = false;
    std::function<void()> m_afterSave;
    int m_installed = 0;
};

} // namespace viewmodetest
