#pragma once

#include <QString>

#include <cstdint>

// What a photo camera tells its observers, on the camera's own threads.
// Every operation does nothing unless overridden. Live view has no events:
// its pictures arrive as colour frames.
class IColorDeviceObservable
{
public:
    virtual ~IColorDeviceObservable() = default;
    // The camera was switched off or disconnected.
    virtual void OnShutdown() {}
    virtual void OnTakePictureFailed() {}
    virtual void OnRecordingFailed() {}
    virtual void OnDownloadStarted() {}
    virtual void OnDownloadProgress(int /*percent*/) {}
    // A picture taken into memory: its JPEG bytes, their size, the image's
    // size and its focal length in millimetres and in pixels.
    virtual void OnPictureTaken(const uint8_t* /*jpeg*/, int /*size*/, int /*width*/, int /*height*/,
                                double /*focalLengthMm*/, double /*focalLengthPx*/)
    {
    }
    // A picture or video downloaded into the temporary folder.
    virtual void OnFileReceived(QString /*path*/) {}
    // No file arrived before the wait ran out.
    virtual void OnFileReceiveFailed() {}
};
