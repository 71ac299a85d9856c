#pragma once

// The stand-in rigs of the multi-device calibrations, as ".vxv" recordings
// of 60 frames each: a pair rig (a 6 x 4 board of 0.04 m cells seen by a
// base and a target sensor), a full-body rig (three 0.056 m boards 0.7 m
// apart along the boards' rows, one per sensor) and a sensor that sees no
// board. The truths are the transforms from a target's depth camera into
// the base's (the middle's).

#include "tests/support/calibration/DepthRig.h"

#include <Eigen/Core>
#include <QString>

#include <array>

namespace multicamrig {

constexpr int kFrames = 60;
constexpr float kPairCell = 0.04f;
constexpr float kBodyCell = 0.056f;

calibrig::CameraTruth RigCamera();
calibrig::DepthTruth RigDepth();

Eigen::Matrix4d PoseMatrix(const calibrig::Pose& pose);
calibrig::Pose MatrixPose(const Eigen::Matrix4d& m);
Eigen::Matrix4d DepthToColor(const calibrig::DepthTruth& truth);
Eigen::Matrix4d FromColumnMajor(const std::array<float, 16>& m);

struct PairRig
{
    QString base, target;
    // Target depth camera to base depth camera.
    Eigen::Matrix4d truth;
    // The base's board poses, frame by frame, and the target's.
    std::vector<calibrig::Pose> basePoses, targetPoses;
};
// Frames before firstBoard show no board.
bool WritePairRig(const QString& folder, PairRig& rig, int firstBoard = 0);

struct FullBodyRig
{
    QString low, middle, high;
    Eigen::Matrix4d lowTruth, highTruth;
};
// boardInLow false: the low sensor never sees its board. Frames before
// firstBoard show no board to any sensor. lowDepthError: the low sensor's
// depth reads z * (1 + e * r^2) (DepthTruth::quadratic); 0 = exact.
bool WriteFullBodyRig(const QString& folder, FullBodyRig& rig, bool boardInLow = true, int firstBoard = 0,
                      double lowDepthError = 0.0);

// Millimetres and degrees between an estimate and the truth.
double TranslationErrorMm(const Eigen::Matrix4d& estimate, const Eigen::Matrix4d& truth);
double RotationErrorDeg(const Eigen::Matrix4d& estimate, const Eigen::Matrix4d& truth);

} // namespace multicamrig
