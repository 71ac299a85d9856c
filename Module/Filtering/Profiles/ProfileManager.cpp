#include "Module/Filtering/Profiles/ProfileManager.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

ProfileManager& ProfileManager::Instance()
{
    static ProfileManager manager;
    return manager;
}

bool ProfileManager::ProfilesUploaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_pending;
}

void ProfileManager::MarkPendingUpload()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = true;
}

void ProfileManager::SetUploader(Uploader uploader)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploader = std::move(uploader);
}

bool ProfileManager::UploadProfiles()
{
    Uploader uploader;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        uploader = m_uploader;
    }
    // Called without the lock: the upload is slow and may ask for the state.
    if (!uploader || !uploader()) {
        LogHub::LogCString("ProfileManager | profiles upload failed", false);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = false;
    return true;
}

void ProfileManager::ApplyDefaultProfile(bool quiet)
{
    auto& settings = VexaImgProc::GetImgProcLib()->GetColorSettings();
    settings.Reset();
    settings.SaveState();
    if (quiet)
        return;
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        listener = m_defaultProfileListener;
    }
    if (listener)
        listener();
}

void ProfileManager::SetDefaultProfileListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultProfileListener = std::move(listener);
}
