/*
 * Turns depth pixels into 3D points and finds the pixel of another camera that sees each point.
 * DepthFramePoints makes the points, OffsetThenRotate or ApplyPose moves them into the other
 * camera's frame, and ColourFromImage projects them and reads the image. DistortNormalised serves
 * both the first and the last step.
 */
#include "screens/developer/DepthPointColouring.h"

cv::Point2f DistortNormalised(float x, float y, const LensDistortion& lens)
{
    // With k1 = 0.1 and the rest zero, (0.5, 0) has r2 = 0.25 and radial 1.025, and moves to
    // (0.5125, 0). All-zero coefficients leave the point where it was.
    const float r2 = x * x + y * y;
    const float radial = 1.0f + lens.k1 * r2 + lens.k2 * r2 * r2 + lens.k3 * r2 * r2 * r2;
    return {x * radial + 2.0f * lens.p1 * x * y + lens.p2 * (r2 + 2.0f * x * x),
            y * radial + lens.p1 * (r2 + 2.0f * y * y) + 2.0f * lens.p2 * x * y};
}

void DepthFramePoints(const std::uint16_t* depth, int width, int height, const PinholeLens& lens,
                      const LensDistortion& distortion, std::vector<ObjPoint>& corrected,
                      std::vector<ObjPoint>& plain)
{
    corrected.clear();
    plain.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint16_t d = depth[size_t(y) * size_t(width) + size_t(x)];
            // Skipped for both lists at once, so equal indices stay the same pixel.
            if (d == 0)
                continue;
            const float z = float(d) / 1000.0f;
            // The lens model works at depth 1, so the scaling by z has to follow it.
            const cv::Point2f n = DistortNormalised((float(x) + 0.5f - lens.cx) / lens.fx,
                                                    (float(y) + 0.5f - lens.cy) / lens.fy, distortion);
            corrected.push_back({n.x * z, n.y * z, z});
            plain.push_back({(float(x) - lens.cx) * z / lens.fx, (float(y) - lens.cy) * z / lens.fy, z});
        }
}

ObjPoint OffsetThenRotate(const ObjPoint& p, const float rotation[9], const float translation[3])
{
    const float q[3] = {p[0] - translation[0], p[1] - translation[1], p[2] - translation[2]};
    ObjPoint out{};
    for (int r = 0; r < 3; ++r)
        out[r] = rotation[3 * r] * q[0] + rotation[3 * r + 1] * q[1] + rotation[3 * r + 2] * q[2];
    return out;
}

ObjPoint ApplyPose(const ObjPoint& p, const float pose[16])
{
    ObjPoint out{};
    for (int r = 0; r < 3; ++r)
        out[r] = pose[r] * p[0] + pose[4 + r] * p[1] + pose[8 + r] * p[2] + pose[12 + r];
    return out;
}

std::vector<PointColour> ColourFromImage(const std::vector<ObjPoint>& points, const PinholeLens& lens,
                                         const LensDistortion* distortion, const cv::Mat& bgr)
{
    // Sized up front: a point skipped below keeps its default entry, and colours[i] still belongs
    // to points[i].
    std::vector<PointColour> colours(points.size());
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return colours;
    for (size_t i = 0; i < points.size(); ++i) {
        const ObjPoint& p = points[i];
        // Also skips a NaN depth, and keeps the division below from meeting zero.
        if (!(p[2] > 0.0f))
            continue;
        cv::Point2f n(p[0] / p[2], p[1] / p[2]);
        if (distortion)
            n = DistortNormalised(n.x, n.y, *distortion);
        const float u = n.x * lens.fx + lens.cx;
        const float v = n.y * lens.fy + lens.cy;
        // Written as "not inside" so that a NaN falls outside as well.
        if (!(u >= 0.0f && u < float(bgr.cols - 1) && v >= 0.0f && v < float(bgr.rows - 1)))
            continue;
        // Fractions are cut off, so u = 10.9 reads column 10; at() takes the row first.
        const cv::Vec3b& pixel = bgr.at<cv::Vec3b>(int(v), int(u));
        colours[i] = {true, pixel[2], pixel[1], pixel[0]};
    }
    return colours;
}
