#pragma once

#include "viewmodes/host/ISessionHandler.h"

#include <functional>
#include <mutex>

namespace orbsession {

// The handler of a photo-based 3D View session, as far as the screens that
// hand it on need it: its saved flag, its after-save callback and the
// session's crop state (0 no crop ratio, 1 a stored one, 2 set by the photo
// import or the video screen). Any thread may call.
class Photo3DSessionHandler : public ISessionHandler
{
public:
    bool IsSessionSaved() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_saved;
    }

    void SetAfterSaveCallback(std::function<void()> callback) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_afterSave = std::move(callback);
    }

    // A successful save: sets the saved flag and runs the after-save
    // callback once.
    void MarkSaved()
    {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_saved = true;
            callback.swap(m_afterSave);
        }
        if (callback)
            callback();
    }

    void SetCropState(int state)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cropState = state;
    }

    int GetCropState() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cropState;
    }

private:
    mutable std::mutex m_mutex;
    bool m_saved = false;
    int m_cropState = 0;
    std::function<void()> m_afterSave;
};

} // namespace orbsession
