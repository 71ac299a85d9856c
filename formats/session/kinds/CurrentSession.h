#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class IVexaSessionFile;

namespace orbsession {

// Load results.
constexpr int kSessionLoaded = 0;
constexpr int kSessionLoadedInPart = 1;
constexpr int kSessionLoadFailed = 2;

// The in-memory form of one saved piece of work. The handler and the session
// manager own the saved flag, path and SKU; the kinds only keep them.
class ICurrentSession
{
public:
    virtual ~ICurrentSession() = default;
    virtual int LoadSession(IVexaSessionFile* file) = 0;
    virtual bool SaveSession(IVexaSessionFile* file) = 0;
    virtual void Reset();
    virtual bool CanSave() const { return true; }
    // Runs on the GUI thread just before a save is handed to the worker:
    // takes what only the GUI thread can take, such as a picture of the
    // mesh view for the stored preview.
    virtual void CaptureBeforeSave() {}

    // Saves run on a worker thread while the GUI asks whether the session is
    // saved: the flag is set last, once the path and the file are in place,
    // and a reader that sees it set sees them too.
    std::atomic<bool> saved{false};
    QString path;
    QString sku;
    // The mesh view's camera state as 4-byte words; kept across Reset.
    std::vector<int32_t> viewState;
};

} // namespace orbsession
