#pragma once

// Stream files of the fusion test scene as the simulated depth camera sees
// it from given poses, written the way a recording camera writes them, and
// the calibration file that places the cameras against each other.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"

#include <QString>

#include <Eigen/Geometry>

#include <array>
#include <set>
#include <vector>

namespace filefusiontest {

constexpr int kWidth = 320;
constexpr int64_t kFrameStamp = 333333; // 100 ns units: 30 frames a second

// Frames listed in `blank` carry no depth at all (a camera covered for a
// moment: tracking is lost there).
inline bool WriteRecording(const QString& path, const QString& serial, const std::vector<simscene::Pose>& poses,
                           const std::set<int>& blank = {}, int width = kWidth, int colorWidth = 0, int colorHeight = 0)
{
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const int height = lens.height;
    vxv::Header header;
    header.model = simrs::kModelR200;
    header.serial = serial;
    header.colorWidth = header.depthWidth = width;
    header.colorHeight = header.depthHeight = height;
    if (colorWidth > 0) {
        header.colorWidth = colorWidth;
        header.colorHeight = colorHeight;
    }
    for (vxv::StreamCalibration* c : {&header.color, &header.depth}) {
        c->fx = float(lens.fx);
        c->fy = float(lens.fy);
        c->cx = float(lens.ppx);
        c->cy = float(lens.ppy);
    }
    vxv::Writer writer;
    QString error;
    if (!writer.Open(path, header, error))
        return false;
    const simscene::Scene scene = fusionscene::Scene();
    for (size_t i = 0; i < poses.size(); ++i) {
        vxv::Frame frame;
        frame.stamp = int64_t(i) * kFrameStamp;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                frame.pose[size_t(3 * r + c)] = poses[i].rotation(r, c);
            frame.pose[size_t(9 + r)] = poses[i].position[r];
        }
        frame.depth = blank.count(int(i)) ? std::vector<uint16_t>(size_t(width * height), 0)
                                          : fusionscene::Depth(scene, poses[i], width, 0.0, int64_t(i));
        frame.bgra = QByteArray(header.colorWidth * header.colorHeight * 4, char(i));
        if (!writer.Append(frame, error))
            return false;
    }
    return writer.Close();
}

// `frames` poses of a camera on the turntable orbit from `startDeg`, `stepDeg`
// apart (the subject turns, the camera stands: the same to the camera).
inline std::vector<simscene::Pose> Arc(double startDeg, int frames, double stepDeg = fusionscene::kOrbitStepDeg)
{
    std::vector<simscene::Pose> poses;
    for (int i = 0; i < frames; ++i)
        poses.push_back(fusionscene::LookingAtCentre(startDeg + i * stepDeg, 0.7));
    return poses;
}

inline Eigen::Matrix4d ToMatrix(const simscene::Pose& pose)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = pose.rotation;
    m.topRightCorner<3, 1>() = pose.position;
    return m;
}

// The pair transform of a target camera: its points in the base camera's
// frame, column by column.
inline std::array<float, 16> PairTransform(const simscene::Pose& base, const simscene::Pose& target)
{
    const Eigen::Matrix4d t = ToMatrix(base).inverse() * ToMatrix(target);
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[size_t(4 * c + r)] = float(t(r, c));
    return out;
}

inline CalibrationPair Pair(const std::string& base, const std::string& target, const std::array<float, 16>& t)
{
    CalibrationPair pair;
    pair.BaseDeviceSerial = base;
    pair.TargetDeviceSerial = target;
    pair.Transform = t;
    return pair;
}

inline CutData BaseCut(const std::string& serial, bool useAsBase)
{
    CutData cut;
    cut.Serial = serial;
    cut.UseAsVolumeBase = useAsBase ? 1 : 0;
    return cut;
}

} // namespace filefusiontest
