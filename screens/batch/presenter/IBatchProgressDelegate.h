#pragma once

// How the batch's cloud work reports the progress of its current item, one
// fraction 0..1 per call, in the order the batch presenter lays out its
// progress: 3D View and model upload, (unused), post-processing, the model's
// binary, preview and texture uploads, and the 3D View upload's checking.
// Called on the GUI thread only.
class IBatchProgressDelegate
{
public:
    virtual ~IBatchProgressDelegate() = default;
    virtual void OnUploadProgress(float fraction) = 0;
    virtual void OnUnusedProgress(float) {}
    virtual void OnPostProcessProgress(float fraction) = 0;
    virtual void OnBinaryUploadProgress(float) {}
    virtual void OnPreviewUploadProgress(float) {}
    virtual void OnTextureUploadProgress(float) {}
    virtual void OnCheckingProgress(float fraction) = 0;
};
