#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cv {
class Mat;
}

// One camera as the capture layer lists it.
struct CaptureDeviceDescription
{
    std::string name;
    // "usb#vid_XXXX&pid_YYYY#<serial or port>#<node>": the camera's serial
    // is its third '#' field with every '&' left out.
    std::string devicePath;
};

// The webcam capture layer: per camera index (below kMaxDevices) set-up at
// a size, focus control, a new-frame test and the pixels of the last new
// image. One instance may drive several cameras; every call of one instance
// comes from one thread at a time (the caller serialises).
class CaptureBackend
{
public:
    static constexpr int kMaxDevices = 20;
    static constexpr int kFocusProperty = 6;
    static constexpr long kManualControl = 2;

    enum class RowOrder
    {
        TopDown,
        BottomUp,
    };

    virtual ~CaptureBackend() = default;

    // At most kMaxDevices entries, in index order.
    virtual std::vector<CaptureDeviceDescription> ListDevices() = 0;
    // A request only: the camera may deliver another rate.
    virtual void SetIdealFrameRate(int index, int framesPerSecond) = 0;
    // Opens the camera at the nearest size it supports; false when it could
    // not be opened (Width and Height then report 0).
    virtual bool SetupDevice(int index, int width, int height, int connection) = 0;
    virtual bool SetCameraControl(int index, int property, long value, long flags, bool useDefault) = 0;
    virtual int Width(int index) const = 0;
    virtual int Height(int index) const = 0;
    // True once per new camera image.
    virtual bool IsFrameNew(int index) = 0;
    // The image the last IsFrameNew announced: 8-bit B, G, R pixels in the
    // row order the camera delivers them.
    virtual bool Retrieve(int index, cv::Mat& bgr, RowOrder& order) = 0;
    virtual void StopDevice(int index) = 0;

    int FrameSize(int index) const { return Width(index) * Height(index) * 3; }

    // Fills buffer (bufferBytes long) with Width x Height pixels: with swap
    // R, G, B (else B, G, R), rows as a bottom-up camera delivers them
    // turned top to bottom by flip, each row reversed by mirror. False, the
    // buffer untouched, when no image could be taken or its size is not the
    // set-up size the buffer holds.
    bool GetPixels(int index, std::uint8_t* buffer, int bufferBytes, bool swap, bool flip, bool mirror);
};

using CaptureBackendMaker = std::function<std::unique_ptr<CaptureBackend>()>;
