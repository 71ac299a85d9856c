#pragma once

// What the upload dialog's form tells its presenter.
class IUploadDialogViewDelegate
{
public:
    virtual ~IUploadDialogViewDelegate() = default;
    virtual void OnAccessChanged() = 0;
    virtual void OnUploadImageClicked() = 0;
    virtual void OnChooseColorClicked() = 0;
    // Only when the HD zoom box became checked.
    virtual void OnHDZoomChecked() = 0;
    virtual void OnRemovePictureClicked() = 0;
    // The view was just fitted to the screen: the preview may have resized.
    virtual void OnViewFitted() = 0;
    virtual void OnZoomToggled() = 0;
    virtual void OnAdvancedClicked() = 0;
    // Upload mode, after the form validated.
    virtual void OnUploadClicked() = 0;
};
