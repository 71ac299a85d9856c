#pragma once

#include <functional>
#include <mutex>

// The process-wide filter-profile store's upload state. Profiles changed
// while offline carry a pending-upload mark until they reach the cloud. The
// cloud upload itself is installed by the account layer (SetUploader); with
// none installed an upload cannot succeed and the mark stays.
class ProfileManager
{
public:
    using Uploader = std::function<bool()>;

    static ProfileManager& Instance();

    // True when nothing waits for upload.
    bool ProfilesUploaded() const;
    void MarkPendingUpload();
    // Runs the installed uploader synchronously; on success clears the mark.
    // False when nothing is installed or the upload failed.
    bool UploadProfiles();
    void SetUploader(Uploader uploader);

    // Loads the default profile into the engine's colour settings (neutral
    // settings until stored profiles join this store) and, unless quiet,
    // tells the listener that the default profile was loaded.
    void ApplyDefaultProfile(bool quiet);
    void SetDefaultProfileListener(std::function<void()> listener);

private:
    ProfileManager() = default;

    mutable std::mutex m_mutex;
    bool m_pending = false;
    Uploader m_uploader;
    std::function<void()> m_defaultProfileListener;
};
