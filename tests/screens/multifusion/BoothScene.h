#pragma once

// The booth's rig in the fusion test scene, as the booth's fusion suites
// place it and check what it fused: one yaw, three heights (tilts) at the
// distance a booth's stations stand from the subject.

#include "tests/Sources/Mesh/FileFusion/SceneRecordings.h"
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "tests/Sources/Utils/Languages/LogRecorder.h"

#include "Sources/Mesh/FileFusion/OrbFileFusion.h"

#include <Eigen/Dense>

#include <QStringList>

#include <array>
#include <string>

namespace boothtest {

// The built-in full-body volume is a box 0.9 m to 1.5 m in front of the base
// camera; a station closer than that sees nothing the volume holds.
constexpr double kStandingDistance = 1.2;

inline double StationTilt(const std::string& serial)
{
    return serial == "LOW" ? 5.0 : serial == "MID" ? 25.0 : 45.0;
}

inline simscene::Pose StationPose(const std::string& serial)
{
    return fusionscene::LookingAtCentre(0.0, kStandingDistance, StationTilt(serial));
}

// The log's last lines, for a failed wait's message.
inline std::string LastLog()
{
    const QStringList lines = velmoratest::LogRecorder::Lines();
    std::string out;
    for (int i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
        out += lines[i].toStdString() + " | ";
    return out;
}

// The fused volume's frame in the scene: the calibration's base station
// (every pair is taken from MID) after the base transform the fusion set up
// its volume with.
inline Eigen::Matrix4d VolumeToScene(const OrbFileFusion& fusion)
{
    Eigen::Matrix4d base;
    const std::array<float, 16> b = fusion.GetBaseTransform();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            base(r, c) = b[size_t(4 * c + r)];
    return filefusiontest::ToMatrix(StationPose("MID")) * base.inverse();
}

} // namespace boothtest
