/*
 * Makes synthetic recordings in memory: a depth image and a registered colour, infrared or JPEG
 * image for each board pose, gathered into a timeline per sensor. RegistrationOf holds the one
 * relation between the two images, and both the lens that draws the image part and the lookup from
 * image pixel back to depth pixel are derived from it. AddBoardTimeline drives the rest: it
 * prepares the ray field once, moves each pose into the sensor's own frame and has BoardFrameSet
 * render both parts from that same pose.
 */
#include "tests/support/calibration/RecordingRig.h"

#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecFrameInfo.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace calibrig {

simscene::Intrinsics FovLens(int width, int height, double hfov, double vfov)
{
    simscene::Intrinsics lens;
    lens.width = width;
    lens.height = height;
    // The inverse of HorizontalFov: a width of 640 and a field of 2 atan(320 / 585) give 640 / (2
    // * 320 / 585) = 585 px.
    lens.fx = width / (2.0 * std::tan(hfov / 2.0));
    lens.fy = height / (2.0 * std::tan(vfov / 2.0));
    lens.ppx = width / 2.0;
    lens.ppy = height / 2.0;
    return lens;
}

simscene::Intrinsics DefaultFovDepthLens()
{
    return FovLens(640, 480, 2.0 * std::atan(320.0 / 585.0), 2.0 * std::atan(240.0 / 585.0));
}

double HorizontalFov(const simscene::Intrinsics& lens)
{
    // Uses the size and focal length only, so it describes the lens fully just when the principal
    // point is in the middle, as FovLens puts it.
    return 2.0 * std::atan(lens.width / (2.0 * lens.fx));
}

double VerticalFov(const simscene::Intrinsics& lens)
{
    return 2.0 * std::atan(lens.height / (2.0 * lens.fy));
}

Eigen::Vector3d FovPoint(const simscene::Intrinsics& lens, double column, double row, double z)
{
    // The centre pixel gives x = y = 0, and pixels left of or above it give positive values. With
    // the default lens, column 0 at z = 1000 gives x = 0.5 * 1000 * 2 * 320 / 585, about 547.
    return Eigen::Vector3d((0.5 - column / lens.width) * z * 2.0 * std::tan(HorizontalFov(lens) / 2.0),
                           (0.5 - row / lens.height) * z * 2.0 * std::tan(VerticalFov(lens) / 2.0), z);
}

namespace {

struct Registration
{
    double ratio = 1.0;     // image pixels per depth pixel
    // Image row on which depth row 0 falls; negative when the image is shorter than the scaled
    // depth image.
    double rowOffset = 0.0; // o
    double shiftX = 0.0;    // depth pixels the image is moved by
    double shiftY = 0.0;
};

Registration RegistrationOf(const RecordingSetup& setup)
{
    Registration r;
    // For 1280 x 720 over 640 x 480 the ratio is 2 and the offset (720 - 960) / 2 = -120, so the
    // image covers depth rows 60 to 420 only.
    r.ratio = double(setup.imageSize.width) / setup.depthLens.width;
    r.rowOffset = (setup.imageSize.height - r.ratio * setup.depthLens.height) * 0.5;
    if (setup.image == ImagePart::Infrared16) {
        r.shiftX = 4.0;
        r.shiftY = 1.0;
    }
    return r;
}

} // namespace

simscene::Intrinsics RegisteredImageLens(const RecordingSetup& setup)
{
    const Registration r = RegistrationOf(setup);
    simscene::Intrinsics lens;
    lens.width = setup.imageSize.width;
    lens.height = setup.imageSize.height;
    lens.fx = r.ratio * setup.depthLens.fx;
    lens.fy = r.ratio * setup.depthLens.fy;
    // The shifts are in depth pixels, so they are added before scaling, while the row offset is in
    // image pixels and comes after. The default colour setup gives 2 * 320 = 640 and 2 * 240 - 120
    // = 360, the middle of the image.
    lens.ppx = r.ratio * (setup.depthLens.ppx + r.shiftX);
    lens.ppy = r.ratio * (setup.depthLens.ppy + r.shiftY) + r.rowOffset;
    return lens;
}

CameraTruth RegisteredImageCamera(const RecordingSetup& setup)
{
    const simscene::Intrinsics lens = RegisteredImageLens(setup);
    CameraTruth camera;
    camera.size = setup.imageSize;
    camera.K = cv::Matx33d(lens.fx, 0.0, lens.ppx, 0.0, lens.fy, lens.ppy, 0.0, 0.0, 1.0);
    camera.D = cv::Vec<double, 5>(0, 0, 0, 0, 0);
    return camera;
}

cv::Point DepthPixelOfImagePixel(const RecordingSetup& setup, cv::Point2f imagePixel)
{
    const Registration r = RegistrationOf(setup);
    const float s = float(setup.depthLens.width) / float(setup.imageSize.width);
    const float o = float(r.rowOffset);
    // Each product is truncated before the whole-pixel shift comes off. In the default setup image
    // pixel (641, 361) gives 320.5 and (361 + 120) / 2 = 240.5, so depth pixel (320, 240).
    return cv::Point(int(s * imagePixel.x) - int(r.shiftX), int((imagePixel.y - o) * s) - int(r.shiftY));
}

namespace {

// Packs the pixels without gaps: a matrix with padding between its rows is copied row by row, so
// the padding never reaches the frame.
std::vector<uint8_t> Bytes(const cv::Mat& m)
{
    std::vector<uint8_t> out(m.total() * m.elemSize());
    if (m.isContinuous()) {
        std::memcpy(out.data(), m.data, out.size());
    } else {
        const size_t row = size_t(m.cols) * m.elemSize();
        for (int y = 0; y < m.rows; ++y)
            std::memcpy(out.data() + size_t(y) * row, m.ptr(y), row);
    }
    return out;
}

} // namespace

RecFrameSet BoardFrameSet(const RecordingSetup& setup, const RayField& rays, const BoardTexture& board,
                          const Pose& pose, uint64_t seed)
{
    RecFrameSet set;

    DepthTruth truth;
    truth.lens = setup.depthLens;
    // The pose is already in this sensor's frame, so the default offset between depth and colour
    // camera must not be applied as well.
    truth.toColor = simscene::Extrinsic();
    truth.quadratic = setup.depthQuadratic;
    const std::vector<uint16_t> depth = RenderDepth(truth, BoardScene(board, pose));
    RecFrameInfo depthInfo;
    depthInfo.Init(setup.serial, setup.depthLens.width, setup.depthLens.height, RecFrameInfo::Depth16,
                   RecFrameInfo::DepthStream);
    depthInfo.SetIntAttribute("MIN_DEPTH", 0);
    depthInfo.SetIntAttribute("MAX_DEPTH", setup.maxDepth);
    depthInfo.SetAttribute("DEPTH_HORIZONTAL_FOV", HorizontalFov(setup.depthLens));
    depthInfo.SetAttribute("DEPTH_VERTICAL_FOV", VerticalFov(setup.depthLens));
    depthInfo.SetAttribute("PROP_FOCAL_LENGTH_PX", setup.depthLens.fx);
    // The size is in bytes, two for each 16-bit sample.
    set.depth.Assign(depth.data(), int(depth.size() * 2), depthInfo);

    // Works on a copy, so the seed of one frame does not leak into the shared setup.
    RenderOptions options = setup.render;
    options.seed = seed;
    const cv::Mat grey = Render(RegisteredImageCamera(setup), rays, board, pose, options);
    RecFrameInfo imageInfo;
    switch (setup.image) {
    case ImagePart::Color: {
        cv::Mat bgr;
        cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
        imageInfo.Init(setup.serial, grey.cols, grey.rows, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        const std::vector<uint8_t> bytes = Bytes(bgr);
        set.color.Assign(bytes.data(), int(bytes.size()), imageInfo);
        break;
    }
    case ImagePart::Infrared16: {
        cv::Mat ir;
        // With a scale of 0.25 a grey value of 200 is stored as 800; multiplying by "IR_SCALE"
        // gives the grey value back.
        grey.convertTo(ir, CV_16U, 1.0 / setup.irScale);
        // Infrared shares the 16-bit format with depth, so the stream type is what tells the two
        // apart. The samples still go into the colour slot of the set.
        imageInfo.Init(setup.serial, grey.cols, grey.rows, RecFrameInfo::Depth16, RecFrameInfo::InfraredStream);
        if (setup.writeIrScale)
            imageInfo.SetAttribute("IR_SCALE", setup.irScale);
        const std::vector<uint8_t> bytes = Bytes(ir);
        set.color.Assign(bytes.data(), int(bytes.size()), imageInfo);
        break;
    }
    case ImagePart::Jpeg: {
        cv::Mat bgr;
        cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
        std::vector<uint8_t> jpeg;
        cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_QUALITY, setup.jpegQuality});
        imageInfo.Init(setup.serial, grey.cols, grey.rows, RecFrameInfo::Encoded, RecFrameInfo::ColorStream);
        imageInfo.SetAttribute("PROP_FOCAL_LENGTH_PX", RegisteredImageLens(setup).fx);
        // The byte count is that of the compressed data and cannot be worked out from the width
        // and height in the info.
        set.color.Assign(jpeg.data(), int(jpeg.size()), imageInfo);
        break;
    }
    }
    return set;
}

std::vector<Pose> RecordingPoses(const RecordingSetup& setup, const BoardTexture& board, int count)
{
    return PoseTable(board, count, RegisteredImageCamera(setup));
}

Pose PoseInSecondSensor(const Pose& pose, const simscene::Extrinsic& firstToSecond)
{
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    cv::Matx33d E;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            E(i, j) = firstToSecond.rotation(i, j);
    const cv::Vec3d e(firstToSecond.translation.x(), firstToSecond.translation.y(), firstToSecond.translation.z());
    Pose out;
    // Follows from E (R p + t) + e = (E R) p + (E t + e): the rotations multiply with the sensor
    // change on the left, and the old translation is rotated before e is added.
    cv::Rodrigues(E * R, out.rvec);
    out.tvec = E * pose.tvec + e;
    return out;
}

int AddBoardTimeline(RecVideo& video, const RecordingSetup& setup, const BoardTexture& board,
                     const std::vector<Pose>& poses, const simscene::Extrinsic& firstToThis)
{
    video.mDeviceInfos.emplace_back(setup.serial, RecDeviceInfo::DeviceType::Intel);
    video.mTimeLines.emplace_back();
    // The reference is taken after the append and stays good because no further timeline is added
    // in this function.
    RecTimeline& timeline = video.mTimeLines.back();
    const RayField rays = MakeRayField(RegisteredImageCamera(setup), setup.render.supersample);
    for (size_t n = 0; n < poses.size(); ++n) {
        // Seeds step by 17 from the setup's own, so frames differ in seed yet a rerun repeats
        // them; frame times run 0, 33, 66 and so on.
        const RecFrameSet set = BoardFrameSet(setup, rays, board, PoseInSecondSensor(poses[n], firstToThis),
                                              setup.render.seed + 17 * n);
        timeline.AddCopy(set, int32_t(n * 33));
    }
    timeline.mFramesCount = int32_t(poses.size());
    return int(video.mTimeLines.size()) - 1;
}

// Stays in the camera's frame; to compare with a FovPoint result, negate x and y through
// FovPointFromCamera first.
Eigen::Vector3d BoardPointInCamera(const Pose& pose, const cv::Point3f& boardPoint)
{
    cv::Matx33d R;
    cv::Rodrigues(pose.rvec, R);
    const cv::Vec3d p = R * cv::Vec3d(boardPoint.x, boardPoint.y, boardPoint.z) + pose.tvec;
    return Eigen::Vector3d(p[0], p[1], p[2]);
}

} // namespace calibrig
