/*
 * Turns the batch screen's outgoing calls into a list of strings a test can compare. Each override
 * goes through one private recorder, which appends the call's text and then runs an optional hook.
 * The two getters also hand back public fields that the test fills in, so one object serves as
 * both the log and the source of answers.
 */
#pragma once

#include "screens/batch/presenter/IBatchViewDelegate.h"

#include <functional>
#include <string>
#include <vector>

namespace batchtest {

// Writes down each call the batch screen makes, with its argument where it
// has one ("RemoveAll(false)"); answers GetImportState with importState.
class RecordingBatchViewDelegate : public IBatchViewDelegate
{
public:
    void AddSelected() override { Record("AddSelected"); }
    void RemoveSelected() override { Record("RemoveSelected"); }
    void OnWindowLoaded() override { Record("OnWindowLoaded"); }
    void AddAll() override { Record("AddAll"); }
    void CheckSku() override { Record("CheckSku"); }
    void RemoveAll(bool quiet) override { Record(quiet ? "RemoveAll(true)" : "RemoveAll(false)"); }
    void OnHDZoomClicked() override { Record("OnHDZoomClicked"); }
    void OnSelectionChanged() override { Record("OnSelectionChanged"); }
    void SetMotion(bool motion) override { Record(motion ? "SetMotion(true)" : "SetMotion(false)"); }
    void SetPrivate(bool isPrivate) override { Record(isPrivate ? "SetPrivate(true)" : "SetPrivate(false)"); }
    void Upload() override { Record("Upload"); }
    void ApplyPreset() override { Record("ApplyPreset"); }
    void StartVideoImport() override { Record("StartVideoImport"); }
    void StartPhotoImport() override { Record("StartPhotoImport"); }
    void CancelProcessing() override { Record("CancelProcessing"); }
    void OnClose() override { Record("OnClose"); }
    void AddVideos() override { Record("AddVideos"); }
    void AddPhotoFolders() override { Record("AddPhotoFolders"); }
    void SetPublic() override { Record("SetPublic"); }
    void OnAfterOpen() override { Record("OnAfterOpen"); }
    void ReturnToSessions() override { Record("ReturnToSessions"); }
    std::shared_ptr<IBrowsingManager> GetBrowsingManager() override
    {
        Record("GetBrowsingManager");
        return browsingManager;
    }
    int GetImportState() override
    {
        // Recording comes before the read, so a hook that sets importState during this very call
        // changes the answer: with importState at 0 and a hook that stores 2, the caller gets 2.
        Record("GetImportState");
        return importState;
    }

    std::vector<std::string> calls;
    int importState = 0;
    std::shared_ptr<IBrowsingManager> browsingManager;
    // Runs inside each recorded call (after it is written down).
    std::function<void(const std::string&)> onCall;

private:
    // The argument is the temporary string built by the override, not the element in calls, so it
    // stays valid when a hook triggers further calls and the vector grows or is cleared.
    void Record(const std::string& call)
    {
        calls.push_back(call);
        // An empty std::function throws when called, so a test without a hook depends on this
        // check.
        if (onCall)
            onCall(call);
    }
};

} // namespace batchtest
