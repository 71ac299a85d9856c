#pragma once

// The shots of a Canon calibration built from the synthetic rig: a Canon
// camera of 1280 x 853 (the rig's distorted lens) and the R200 of the rig's
// board desk (an undistorted colour lens) see the same board. The Canon
// stands at a known place beside the sensor; the sensor's combined frames
// come from the simulated camera through the device layer, with the colour
// image re-rendered by the rig so that it shows the printed board.

#include "tests/support/calibration/CalibrationRig.h"
#include "tests/support/calibration/DeviceRig.h"

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CanonCalibration;
class RecCanonDevice;

namespace canonrig {

// A copy of one combined frame that can be handed on as a ComplexFrame.
struct SensorShot
{
    int colorWidth = 0, colorHeight = 0, depthWidth = 0, depthHeight = 0;
    std::vector<uint8_t> colour; // R, G, B
    std::vector<uint16_t> depth; // mm
    std::vector<float> colorToDepth, depthToColor;
    ComplexFrame Frame() const;
};

struct Rig
{
    calibrig::CameraTruth canon;        // 1280 x 853, the rig's lens
    calibrig::DeviceRigSetup setup;     // colour lens without distortion
    // Depth-camera points into the Canon camera: p_canon = R p + t (metres).
    cv::Matx33d canonFromDepthR;
    cv::Vec3d canonFromDepthT;
    std::vector<calibrig::Pose> depthPoses; // board to depth camera

    calibrig::Pose CanonPose(size_t view) const;
    // The sensor's colour camera at a stream size, and the board's pose in it.
    calibrig::CameraTruth ColourCamera(int width, int height) const;
    calibrig::Pose ColourPose(size_t view) const;
    // The truth of the stored transform: Canon camera to depth camera.
    cv::Matx33d DepthFromCanonR() const { return canonFromDepthR.t(); }
    cv::Vec3d DepthFromCanonT() const { return -(canonFromDepthR.t() * canonFromDepthT); }
};

// `views` poses of the board before both cameras.
Rig MakeRig(size_t views);

// The Canon photograph of the board at a view, as R, G, B bytes.
std::vector<uint8_t> CanonPicture(const Rig& rig, const calibrig::BoardTexture& board, size_t view);
// The Canon photograph at a board-to-Canon pose of its own.
std::vector<uint8_t> CanonPictureAt(const Rig& rig, const calibrig::BoardTexture& board, const calibrig::Pose& pose,
                                    uint64_t seed);
// The sensor colour image of the board at a view at the stream size.
std::vector<uint8_t> ColourPicture(const Rig& rig, const calibrig::BoardTexture& board, size_t view, int width,
                                   int height);
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb, int width, int height, int quality = 95);

// The simulated R200 of the board desk, opened through the device layer.
class Sensor
{
public:
    Sensor();
    ~Sensor();
    // Installs the desk with the board at the view's pose, opens the camera
    // and copies its first frame with both pixel maps; the colour image is
    // then replaced by the rig's photograph of `board`.
    bool Shoot(const Rig& rig, const calibrig::BoardTexture& board, size_t view, SensorShot& shot);
    IRecDevice* Device() const { return m_device.get(); }

private:
    void Close();
    std::unique_ptr<devicecreator::IntelManager> m_manager;
    std::shared_ptr<IRecDevice> m_device;
};

// A Canon camera device without a camera behind it: its serial and the
// pixel type of its colour frame (JPEG or 3-byte pixels).
std::shared_ptr<RecCanonDevice> MakeCanonDevice(const std::string& serial, bool jpeg, int width, int height);

// The object's Canon picture for a view, as the camera would deliver it.
void DeliverPicture(CanonCalibration& store, RecCanonDevice& canon, const std::vector<uint8_t>& rgb, int width,
                    int height, bool jpeg);

// The worst distance between two point lists of equal length.
double WorstDistance(const std::vector<cv::Point3f>& a, const std::vector<cv::Point3f>& b);

// The board corners at a view in the depth camera (metres).
std::vector<cv::Point3f> TrueDepthCorners(const Rig& rig, const calibrig::BoardTexture& board, size_t view);

} // namespace canonrig
