#pragma once

#include <Eigen/Core>

#include <array>
#include <vector>

class IRecDevice;

// What a sensor's colour camera needs to pose a board: the lens (K and the
// five distortion terms k1, k2, p1, p2, k3) and E, the transform from the
// depth camera into the colour camera, in metres.
struct SensorCamera
{
    float fx = 0, fy = 0, cx = 0, cy = 0;
    std::array<float, 5> distortion{};
    Eigen::Matrix4f depthToColor = Eigen::Matrix4f::Identity();
};

SensorCamera ReadSensorCamera(IRecDevice& device);

// The board model: (column s, row s, 0) row by row, metres.
std::vector<std::array<float, 3>> BoardModel(int width, int height, float cell);

// P = [R | t] mapping board points into the colour camera (iterative PnP).
// False when OpenCV cannot solve it.
bool PoseBoard(const SensorCamera& camera, const std::vector<std::array<float, 3>>& model,
               const std::vector<std::array<float, 2>>& corners, Eigen::Matrix4f& pose);

// Root-mean-square pixel distance between the posed model, projected with
// the lens, and the detected corners.
float ReprojectionError(const SensorCamera& camera, const Eigen::Matrix4f& pose,
                        const std::vector<std::array<float, 3>>& model,
                        const std::vector<std::array<float, 2>>& corners);

// [R^T | -R^T t] of a rigid transform.
Eigen::Matrix4f RigidInverse(const Eigen::Matrix4f& m);
// Column by column, as the calibration store keeps its pairs.
std::array<float, 16> ColumnMajor(const Eigen::Matrix4f& m);
Eigen::Matrix4f Translation(float x, float y, float z);
