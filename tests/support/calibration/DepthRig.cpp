/*
 * Puts a depth camera beside the colour camera and renders what both see of a board or of coloured
 * spheres. Scenes are built in the colour camera's frame, so the colour view needs no pose, while
 * the depth view takes its pose from the DepthTruth. WriteBoardRecording joins the two: for each
 * pose the textured photograph gives the colour image and a plain plane at the same place gives
 * the depth. The true lenses and placement go into the file's header, so a reader can be checked
 * against them.
 */
#include "tests/support/calibration/DepthRig.h"

#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <Eigen/Geometry>

#include <cmath>

namespace calibrig {

simscene::Intrinsics DepthTruth::DefaultDepthLens()
{
    simscene::Intrinsics lens;
    lens.width = 640;
    lens.height = 480;
    lens.fx = 585.0;
    lens.fy = 583.0;
    lens.ppx = 318.5;
    lens.ppy = 243.2;
    return lens;
}

simscene::Extrinsic DepthTruth::DefaultExtrinsic()
{
    simscene::Extrinsic e;
    // The axis is normalised because AngleAxisd expects a unit vector; the turn is about 2
    // degrees, mostly about y. The translation below is in metres.
    e.rotation = (Eigen::AngleAxisd(0.035, Eigen::Vector3d(0.2, 1.0, 0.1).normalized())).toRotationMatrix();
    e.translation = Eigen::Vector3d(0.025, -0.002, 0.004);
    return e;
}

// The depth camera's origin lands at toColor.translation in the colour frame, which is also the
// scene's frame, so the transform serves as the pose without being inverted.
simscene::Pose DepthTruth::DepthPose() const
{
    simscene::Pose pose;
    pose.rotation = toColor.rotation;
    pose.position = toColor.translation;
    return pose;
}

simscene::Intrinsics ColorLens(const CameraTruth& camera)
{
    simscene::Intrinsics lens;
    lens.width = camera.size.width;
    lens.height = camera.size.height;
    lens.fx = camera.K(0, 0);
    lens.fy = camera.K(1, 1);
    lens.ppx = camera.K(0, 2);
    lens.ppy = camera.K(1, 2);
    lens.model = simscene::Distortion::BrownConrady;
    // Copied index by index, because CameraTruth and the lens both keep the order k1, k2, p1, p2,
    // k3.
    for (int i = 0; i < 5; ++i)
        lens.coeffs[size_t(i)] = camera.D[i];
    return lens;
}

simscene::Scene BoardScene(const BoardTexture& board, const Pose& pose)
{
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    // The pose places the board's corner, but the plane is given by its middle. For the first pose
    // of PoseTable this gives (0, 0, 0.5) and, with no tilt, the normal (0, 0, -1).
    const cv::Vec3d centre = R * cv::Vec3d(board.Width() / 2, board.Height() / 2, 0) + pose.tvec;
    const cv::Vec3d normal = R * cv::Vec3d(0, 0, -1); // the printed side faces the camera
    simscene::Primitive plane;
    plane.type = simscene::Primitive::Type::Plane;
    plane.center = Eigen::Vector3d(centre[0], centre[1], centre[2]);
    plane.normal = Eigen::Vector3d(normal[0], normal[1], normal[2]);
    // Covers the squares without the white margin: 0.12775 x 0.09125 m for the 7 x 5 board.
    plane.halfSize = Eigen::Vector2d(board.Width() / 2, board.Height() / 2);
    plane.texture.colorA = plane.texture.colorB = Eigen::Vector3d(0.9, 0.9, 0.9);
    simscene::Scene scene;
    scene.primitives.push_back(plane);
    return scene;
}

// One sphere in each quarter of the view, with its own colour and its own distance from 0.55 to
// 0.70 m, so that a mix-up between them shows. Positions are in the colour camera's frame.
std::vector<ColoredSphere> FourSpheres()
{
    return {
        {Eigen::Vector3d(-0.12, -0.07, 0.55), 0.04, Eigen::Vector3d(1, 0, 0)},
        {Eigen::Vector3d(0.11, -0.06, 0.60), 0.04, Eigen::Vector3d(0, 1, 0)},
        {Eigen::Vector3d(-0.10, 0.08, 0.65), 0.04, Eigen::Vector3d(0, 0, 1)},
        {Eigen::Vector3d(0.12, 0.07, 0.70), 0.04, Eigen::Vector3d(1, 1, 0)},
    };
}

simscene::Scene SphereScene(const std::vector<ColoredSphere>& spheres)
{
    simscene::Scene scene;
    for (const ColoredSphere& s : spheres) {
        simscene::Primitive sphere;
        sphere.type = simscene::Primitive::Type::Sphere;
        sphere.center = s.center;
        sphere.radius = s.radius;
        // Giving both texture colours the same value makes the sphere one even colour.
        sphere.texture.colorA = sphere.texture.colorB = s.color;
        scene.primitives.push_back(sphere);
    }
    return scene;
}

std::vector<uint16_t> RenderDepth(const DepthTruth& truth, const simscene::Scene& scene,
                                  const simscene::RenderOptions& options)
{
    simscene::View view;
    view.scene = &scene;
    view.pose = truth.DepthPose();
    view.lens = truth.lens;
    std::vector<uint16_t> depth = simscene::RenderDepth(view, options);
    // Bends the depth by a share that grows away from the lens centre. With the default lens and
    // quadratic 0.1, pixel (611, 243) has dx = 0.5 and dy near 0, so 1000 becomes 1000 * (1 + 0.1
    // * 0.25) = 1025.
    if (truth.quadratic != 0.0) {
        for (int y = 0; y < truth.lens.height; ++y) {
            for (int x = 0; x < truth.lens.width; ++x) {
                uint16_t& z = depth[size_t(y) * size_t(truth.lens.width) + size_t(x)];
                if (z == 0)
                    continue;
                const double dx = (x - truth.lens.ppx) / truth.lens.fx;
                const double dy = (y - truth.lens.ppy) / truth.lens.fx;
                const double moved = std::round(z * (1.0 + truth.quadratic * (dx * dx + dy * dy)));
                // The limits come before the cast, since converting a double outside the range of
                // uint16_t is undefined.
                z = static_cast<uint16_t>(moved < 0 ? 0 : (moved > 65535 ? 65535 : moved));
            }
        }
    }
    return depth;
}

std::vector<uint8_t> RenderColor(const CameraTruth& camera, const simscene::Scene& scene,
                                 const simscene::RenderOptions& options)
{
    simscene::View view;
    view.scene = &scene;
    // The view's pose is left at its default, unlike in RenderDepth.
    view.lens = ColorLens(camera);
    return simscene::RenderColor(view, options);
}

namespace {

vxv::StreamCalibration FileCalibration(const simscene::Intrinsics& lens, const simscene::Extrinsic* placement)
{
    vxv::StreamCalibration c;
    c.fx = float(lens.fx);
    c.fy = float(lens.fy);
    c.cx = float(lens.ppx);
    c.cy = float(lens.ppy);
    // The lens keeps k1, k2, p1, p2, k3; the file k1, k2, k3, p1, p2.
    c.distortion = {float(lens.coeffs[0]), float(lens.coeffs[1]), float(lens.coeffs[4]), float(lens.coeffs[2]),
                    float(lens.coeffs[3])};
    // Only a stream with a placement gets one; with null the translation and rotation keep their
    // initial values. Metres become thousandths, so 0.025 is stored as 25, and the rotation is
    // written row by row.
    if (placement) {
        for (int i = 0; i < 3; ++i) {
            c.translation[size_t(i)] = float(placement->translation[i] * 1000.0);
            for (int j = 0; j < 3; ++j)
                c.rotation[size_t(3 * i + j)] = float(placement->rotation(i, j));
        }
    }
    return c;
}

} // namespace

bool WriteBoardRecording(const QString& path, const CameraTruth& camera, const DepthTruth& truth,
                         const BoardTexture& board, const std::vector<Pose>& poses, QString& error)
{
    return WriteBoardRecording(path, QStringLiteral("RIG-0001"), camera, truth, board, poses, error);
}

bool WriteBoardRecording(const QString& path, const QString& serial, const CameraTruth& camera,
                         const DepthTruth& truth, const BoardTexture& board, const std::vector<Pose>& poses,
                         QString& error)
{
    vxv::Header header;
    header.model = 0;
    header.serial = serial;
    header.colorWidth = camera.size.width;
    header.colorHeight = camera.size.height;
    header.depthWidth = truth.lens.width;
    header.depthHeight = truth.lens.height;
    // The placement goes with the colour stream and the depth stream has none, so swapping these
    // arguments would change what the file says about the cameras.
    header.color = FileCalibration(ColorLens(camera), &truth.toColor);
    header.depth = FileCalibration(truth.lens, nullptr);
    vxv::Writer writer;
    if (!writer.Open(path, header, error))
        return false;
    // Built once before the loop because the camera does not change between frames.
    const RayField rays = MakeRayField(camera);
    for (size_t n = 0; n < poses.size(); ++n) {
        RenderOptions options;
        // A seed for each frame gives the frames different noise, yet writing the recording again
        // draws the same seeds.
        options.seed = 300 + n;
        const cv::Mat grey = Render(camera, rays, board, poses[n], options);
        cv::Mat bgra;
        cv::cvtColor(grey, bgra, cv::COLOR_GRAY2BGRA);
        vxv::Frame frame;
        frame.stamp = int64_t(n) * 333333;
        // QByteArray copies the pixels here, so the frame does not depend on bgra's memory. At
        // 1280 x 853 that is 4,367,360 bytes.
        frame.bgra = QByteArray(reinterpret_cast<const char*>(bgra.data), int(bgra.total() * bgra.elemSize()));
        frame.depth = RenderDepth(truth, BoardScene(board, poses[n]));
        if (!writer.Append(frame, error))
            return false;
    }
    // Close takes no error argument, so the message is set here; skipping this check would report
    // success for a recording whose end failed to be written.
    if (!writer.Close()) {
        error = QStringLiteral("could not write the index");
        return false;
    }
    return true;
}

} // namespace calibrig
