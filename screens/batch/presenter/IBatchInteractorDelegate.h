#pragma once

#include "Sources/Utils/RegService/UserInfo.h"

#include <QString>

// What the batch's cloud door reports back: the outcome and the progress of
// a model upload. Called on the GUI thread.
class IBatchInteractorDelegate
{
public:
    virtual ~IBatchInteractorDelegate() = default;
    virtual void OnUploadFinished(SharedUserInfo info, QString id) = 0;
    virtual void OnUploadError(QString error) = 0;
    virtual void OnUploadProgress(float progress) = 0;
    virtual void OnUploadCanceled() = 0;
    virtual void OnExportProgress(float progress) = 0;
    virtual void OnPostProcessProgress(float progress) = 0;
    virtual void OnBinaryUploadProgress(float progress) = 0;
    virtual void OnPreviewUploadProgress(float progress) = 0;
    virtual void OnTextureUploadProgress(float progress) = 0;
};
