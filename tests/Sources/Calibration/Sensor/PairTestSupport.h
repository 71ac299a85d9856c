#pragma once

// Pieces shared by the suites that solve one device against another: the
// cloud's axes and units, the rig's colour lens in the configuration, and
// comparisons of rotations and pair transforms.

#include "tests/Sources/Calibration/Sensor/SensorTestSupport.h"

#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "recorder/RecVideo.h"

#include <opencv2/core.hpp>

#include <Eigen/Geometry>

#include <cmath>
#include <string>

namespace pairtest {

using namespace calibrig;

constexpr double kDegree = M_PI / 180.0;
// Metres per point-cloud unit: the cloud holds depth over "MAX_DEPTH" (mm).
inline double CloudUnit(const RecordingSetup& setup) { return setup.maxDepth / 1000.0; }
// The cloud's axes: x and y of the camera frame negated.
inline Eigen::Matrix3d Flip() { return Eigen::Vector3d(-1, -1, 1).asDiagonal(); }

// The rig's colour lens at 1280 x 720: its focal lengths and distortion,
// principal point in the middle.
inline CameraTruth ColourCamera()
{
    CameraTruth camera;
    camera.size = cv::Size(1280, 720);
    camera.K = cv::Matx33d(1105.0, 0.0, 640.0, 0.0, 1098.0, 360.0, 0.0, 0.0, 1.0);
    return camera;
}

inline void StoreIntrinsics(const std::string& serial, const CameraTruth& camera, bool withK3 = true)
{
    const char* s = serial.c_str();
    SetDeviceConfigDouble(s, "fx", camera.K(0, 0));
    SetDeviceConfigDouble(s, "fy", camera.K(1, 1));
    SetDeviceConfigDouble(s, "cx", camera.K(0, 2));
    SetDeviceConfigDouble(s, "cy", camera.K(1, 2));
    const char* keys[5] = {"k1", "k2", "p1", "p2", "k3"};
    for (int i = 0; i < (withK3 ? 5 : 4); ++i)
        SetDeviceConfigDouble(s, keys[i], camera.D[i]);
}

inline RecTimeline& AddTimeline(RecVideo& video, const std::string& serial)
{
    video.mDeviceInfos.emplace_back(serial, RecDeviceInfo::DeviceType::Intel);
    video.mTimeLines.emplace_back();
    return video.mTimeLines.back();
}

inline Eigen::Matrix3d ToEigen(const cv::Mat& R)
{
    Eigen::Matrix3d out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = R.at<double>(r, c);
    return out;
}

inline double AngleBetween(const Eigen::Matrix3d& a, const Eigen::Matrix3d& b)
{
    return Eigen::AngleAxisd(a.transpose() * b).angle();
}

inline void SplitPair(const PairMatrix& m, Eigen::Matrix3d& R, Eigen::Vector3d& t)
{
    for (int r = 0; r < 3; ++r) {
        t[r] = m[size_t(4 * r + 3)];
        for (int c = 0; c < 3; ++c)
            R(r, c) = m[size_t(4 * r + c)];
    }
}

} // namespace pairtest
