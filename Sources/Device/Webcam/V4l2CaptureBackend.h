#pragma once

#include "Sources/Device/Webcam/CaptureBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cv {
class VideoCapture;
}

// The capture layer over OpenCV's V4L2 capture. Cameras are the video
// capture nodes listed under the sysfs class folder ("/sys/class/video4linux"
// unless given): "videoN" folders whose "index" is 0 (a camera's metadata
// nodes are left out), in the order of N. Index i opens "/dev/videoN" of the
// i-th camera. OpenCV hands out top-down rows; they are reported as such.
class V4l2CaptureBackend : public CaptureBackend
{
public:
    explicit V4l2CaptureBackend(std::string sysfsRoot = "/sys/class/video4linux");
    ~V4l2CaptureBackend() override;

    std::vector<CaptureDeviceDescription> ListDevices() override;
    void SetIdealFrameRate(int index, int framesPerSecond) override;
    bool SetupDevice(int index, int width, int height, int connection) override;
    bool SetCameraControl(int index, int property, long value, long flags, bool useDefault) override;
    int Width(int index) const override;
    int Height(int index) const override;
    bool IsFrameNew(int index) override;
    bool Retrieve(int index, cv::Mat& bgr, RowOrder& order) override;
    void StopDevice(int index) override;

    // The device path of one sysfs node folder ("<root>/videoN"): the USB
    // vendor and product, the USB serial (or, without one, the USB port
    // path), and the node name. Nodes outside USB give vendor and product
    // 0000 and the name of the folder their "device" link points to.
    static std::string DevicePathOfNode(const std::string& nodeFolder);

private:
    struct Camera
    {
        std::unique_ptr<cv::VideoCapture> capture;
        int width = 0;
        int height = 0;
        int idealRate = 0;
    };

    // The "/dev/videoN" number of a camera index; -1 when unknown.
    int NodeNumber(int index);
    Camera& CameraAt(int index);

    std::string m_sysfsRoot;
    std::vector<int> m_nodes;
    bool m_listed = false;
    std::map<int, Camera> m_cameras;
};
