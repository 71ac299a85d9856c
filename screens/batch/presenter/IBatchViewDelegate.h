#pragma once

#include <memory>

class IBrowsingManager;

// What the batch screen asks of its presenter: one operation per control
// or screen event. The screen holds its delegate weakly and drops a call
// once the presenter is gone. GUI thread.
class IBatchViewDelegate
{
public:
    virtual ~IBatchViewDelegate() = default;

    virtual void AddSelected() = 0;
    virtual void RemoveSelected() = 0;
    virtual void OnWindowLoaded() = 0;
    virtual void AddAll() = 0;
    virtual void CheckSku() = 0;
    // quiet: an empty list gives no message.
    virtual void RemoveAll(bool quiet) = 0;
    virtual void OnHDZoomClicked() = 0;
    virtual void OnSelectionChanged() = 0;
    virtual void SetMotion(bool motion) = 0;
    virtual void SetPrivate(bool isPrivate) = 0;
    virtual void Upload() = 0;
    virtual void ApplyPreset() = 0;
    virtual void StartVideoImport() = 0;
    virtual void StartPhotoImport() = 0;
    virtual void CancelProcessing() = 0;
    virtual void OnClose() = 0;
    virtual void AddVideos() = 0;
    virtual void AddPhotoFolders() = 0;
    virtual void SetPublic() = 0;
    virtual void OnAfterOpen() = 0;
    virtual void ReturnToSessions() = 0;
    virtual std::shared_ptr<IBrowsingManager> GetBrowsingManager() = 0;
    // 0 nothing chosen, 1 files or folders chosen, 2 an import run started.
    virtual int GetImportState() = 0;
};
