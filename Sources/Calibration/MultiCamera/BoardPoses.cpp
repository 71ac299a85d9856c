/*
 * Turns detected board corners into a board pose in a sensor's colour camera. ReadSensorCamera
 * collects the lens and the depth-to-colour transform, BoardModel lays out the ideal corners,
 * PoseBoard solves for the pose and ReprojectionError measures how well it fits. Corners and model
 * points are matched by index throughout, so both must run in the same order. The small matrix
 * helpers let callers chain and store the poses.
 */
#include "Sources/Calibration/MultiCamera/BoardPoses.h"

#include "Sources/Device/CoordinateMapping/Mapper/RecCoordinateMapper.h"
#include "Sources/Device/IRecDevice.h"

#include <opencv2/calib3d.hpp>

#include <cmath>

SensorCamera ReadSensorCamera(IRecDevice& device)
{
    SensorCamera camera;
    device.GetIntrinsic('.', &camera.fx);
    device.GetIntrinsic('/', &camera.fy);
    device.GetIntrinsic('0', &camera.cx);
    device.GetIntrinsic('1', &camera.cy);
    StreamCameraParams colour, depth;
    RecCoordinateMapper(&device, false).GetCalibration(colour, depth);
    // The record keeps k1, k2, k3, p1, p2; OpenCV wants k1, k2, p1, p2, k3.
    camera.distortion = {colour.k1, colour.k2, colour.p1, colour.p2, colour.k3};
    // The recorded pose is column by column with its translation in elements 12 to 14, hence 4 * c
    // + r for row r, column c.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            camera.depthToColor(r, c) = colour.pose[4 * c + r];
    // The record's translation is in millimetres.
    for (int r = 0; r < 3; ++r)
        camera.depthToColor(r, 3) = 0.001f * colour.pose[12 + r];
    return camera;
}

std::vector<std::array<float, 3>> BoardModel(int width, int height, float cell)
{
    std::vector<std::array<float, 3>> model;
    // Corner (row, column) lands at index row * width + column: with width 3 and a cell of 0.056,
    // index 4 is (0.056, 0.056, 0).
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            model.push_back({float(column) * cell, float(row) * cell, 0.0f});
    return model;
}

bool PoseBoard(const SensorCamera& camera, const std::vector<std::array<float, 3>>& model,
               const std::vector<std::array<float, 2>>& corners, Eigen::Matrix4f& pose)
{
    // Every model point needs a corner and the solver needs at least four pairs; corners beyond
    // the model are ignored.
    if (corners.size() < model.size() || model.size() < 4)
        return false;
    std::vector<cv::Point3f> objects;
    std::vector<cv::Point2f> images;
    for (size_t i = 0; i < model.size(); ++i) {
        objects.emplace_back(model[i][0], model[i][1], model[i][2]);
        images.emplace_back(corners[i][0], corners[i][1]);
    }
    const cv::Matx33f K(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
    // This Mat wraps the camera's own array without copying it. The const_cast only satisfies the
    // constructor, as solvePnP takes the coefficients as input.
    const cv::Mat D(5, 1, CV_32F, const_cast<float*>(camera.distortion.data()));
    cv::Mat rvec, tvec;
    try {
        if (!cv::solvePnP(objects, images, cv::Mat(K), D, rvec, tvec, false, cv::SOLVEPNP_ITERATIVE))
            return false;
        cv::Mat R;
        cv::Rodrigues(rvec, R);
        pose = Eigen::Matrix4f::Identity();
        for (int r = 0; r < 3; ++r) {
            // solvePnP and Rodrigues deliver doubles here, so the elements must be read as double
            // before narrowing to float.
            for (int c = 0; c < 3; ++c)
                pose(r, c) = float(R.at<double>(r, c));
            pose(r, 3) = float(tvec.at<double>(r));
        }
    } catch (const cv::Exception&) {
        return false;
    }
    // The pose has already been written at this point, so callers must not use it when the answer
    // is false.
    return pose.allFinite();
}

float ReprojectionError(const SensorCamera& camera, const Eigen::Matrix4f& pose,
                        const std::vector<std::array<float, 3>>& model,
                        const std::vector<std::array<float, 2>>& corners)
{
    // The terms are unpacked in OpenCV's order, with k3 last. Corners must be at least as many as
    // model points, because no check is made here.
    const float k1 = camera.distortion[0], k2 = camera.distortion[1], p1 = camera.distortion[2],
                p2 = camera.distortion[3], k3 = camera.distortion[4];
    float sum = 0.0f;
    for (size_t i = 0; i < model.size(); ++i) {
        const Eigen::Vector4f p = pose * Eigen::Vector4f(model[i][0], model[i][1], model[i][2], 1.0f);
        // Dividing by depth gives normalised image coordinates; distortion applies to these,
        // before focal length and centre turn them into pixels.
        const float x = p.x() / p.z(), y = p.y() / p.z();
        const float r2 = x * x + y * y;
        const float radial = 1.0f + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
        const float u = camera.fx * (x * radial + 2.0f * p1 * x * y + p2 * (r2 + 2.0f * x * x)) + camera.cx;
        const float v = camera.fy * (y * radial + p1 * (r2 + 2.0f * y * y) + 2.0f * p2 * x * y) + camera.cy;
        const float du = u - corners[i][0], dv = v - corners[i][1];
        sum += du * du + dv * dv;
    }
    // Misses of (3, 4) and (0, 0) pixels sum to 25, and the square root of 25 / 2 is about 3.54.
    return model.empty() ? 0.0f : std::sqrt(sum / float(model.size()));
}

// Valid only when the upper 3x3 is a pure rotation, whose transpose is its inverse; scale or shear
// would give a wrong result. The bottom row comes from the identity.
Eigen::Matrix4f RigidInverse(const Eigen::Matrix4f& m)
{
    Eigen::Matrix4f inverse = Eigen::Matrix4f::Identity();
    const Eigen::Matrix3f rt = m.topLeftCorner<3, 3>().transpose();
    inverse.topLeftCorner<3, 3>() = rt;
    inverse.topRightCorner<3, 1>() = -rt * m.topRightCorner<3, 1>();
    return inverse;
}

std::array<float, 16> ColumnMajor(const Eigen::Matrix4f& m)
{
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[size_t(4 * c + r)] = m(r, c);
    return out;
}

Eigen::Matrix4f Translation(float x, float y, float z)
{
    Eigen::Matrix4f m = Eigen::Matrix4f::Identity();
    m(0, 3) = x, m(1, 3) = y, m(2, 3) = z;
    return m;
}
