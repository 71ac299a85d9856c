#pragma once

// What the photo export view tells its presenter.
class IExportPhotoViewDelegate
{
public:
    virtual ~IExportPhotoViewDelegate() = default;
    virtual void OnOk() = 0;
};
