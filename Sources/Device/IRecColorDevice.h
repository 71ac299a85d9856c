#pragma once

#include "Sources/Device/IRecDeviceImpl.h"

#include <memory>

class IColorDeviceObservable;
class IColorDeviceProperties;

namespace vstreams {
class ITempFolder;
}

// The photo-camera operations of a colour device (the Canon camera). Screens
// reach them after a run-time type test on the selected colour device.
class IRecColorDevice : public IRecDeviceImpl
{
public:
    virtual bool TakePicture() = 0;
    virtual void OpenSession() = 0;
    virtual void CloseSession() = 0;
    virtual bool IsSessionOpened() = 0;
    // The session is open and the camera shoots movies.
    virtual bool IsMovieMode() = 0;
    // Live view with pictures saved to the computer.
    virtual bool StartLiveView() = 0;
    // Live view with pictures kept on the camera.
    virtual bool StartLiveViewToCamera() = 0;
    virtual void StopLiveView() = 0;
    virtual void PauseLiveView(bool paused) = 0;
    virtual bool StartVideoRecording() = 0;
    virtual void StopVideoRecording() = 0;
    virtual bool IsVideoRecording() = 0;
    virtual void AddObserver(std::shared_ptr<IColorDeviceObservable> observer) = 0;
    virtual void RemoveObserver(std::shared_ptr<IColorDeviceObservable> observer) = 0;
    // Owned by the device.
    virtual IColorDeviceProperties* GetProperties() = 0;
    virtual bool RequestLiveViewImage() = 0;
    // The folder into which the camera's pictures and videos are downloaded.
    virtual void SetTempFolder(std::shared_ptr<vstreams::ITempFolder> folder) = 0;
};
