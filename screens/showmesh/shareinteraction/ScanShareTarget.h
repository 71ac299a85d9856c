#pragma once

#include <QString>

#include <functional>

// What sharing needs of a scan result beyond the data-processing part: the
// session preset's watermark flag, the rebuild with pedestal and watermark,
// the wait for its end and the save of the rebuilt mesh.
class IScanShareTarget
{
public:
    virtual ~IScanShareTarget() = default;

    // False (the flag untouched) without a session preset.
    virtual bool GetSessionWatermark(bool& on) const = 0;
    virtual void SetSessionWatermark(bool on) = 0;
    // Calls `done` once, with the outcome, at the end of the next rebuild
    // cycle; a second call replaces the first. Cleared by
    // CancelRebuildWait, and dropped with the object.
    virtual void WhenRebuilt(std::function<void(bool succeeded)> done) = 0;
    virtual void CancelRebuildWait() = 0;
    virtual void RebuildWithPedestalAndWatermark() = 0;
    virtual bool SaveMeshFile(const QString& path) = 0;
};
