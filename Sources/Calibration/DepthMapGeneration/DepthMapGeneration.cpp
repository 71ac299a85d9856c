#include "Sources/Calibration/DepthMapGeneration/DepthMapGeneration.h"

#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"
#include "recorder/RecFrameData.h"

#include <Eigen/Eigenvalues>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void FitPlane(const std::vector<Eigen::Vector3f>& points, float plane[4])
{
    // The sums run in double: a frame holds some 300 000 points of about a
    // thousand units, and float sums that long drift by whole units (a flat
    // wall at 900 came out at 897). The solver still takes the float matrix.
    Eigen::Vector3d centroid = Eigen::Vector3d::Zero();
    for (const Eigen::Vector3f& p : points)
        centroid += p.cast<double>();
    centroid /= double(points.size());
    Eigen::Matrix3d sums = Eigen::Matrix3d::Zero();
    for (const Eigen::Vector3f& p : points) {
        const Eigen::Vector3d q = p.cast<double>() - centroid;
        sums += q * q.transpose();
    }
    const Eigen::Matrix3f covariance = sums.cast<float>();
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3f> solver(covariance);
    Eigen::Vector3f n = solver.eigenvectors().col(0);
    float d = float(centroid.dot(n.cast<double>()));
    if (d < 0.0f) {
        d = -d;
        n = -n;
    }
    plane[0] = n.x();
    plane[1] = n.y();
    plane[2] = n.z();
    plane[3] = d;
}

} // namespace

std::vector<float> PlaneDepths(int width, int height, float hfov, float vfov, const float normal[3], float distance)
{
    std::vector<float> depths(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0.0f);
    const float tx = 2.0f * std::tan(hfov * 0.5f), ty = 2.0f * std::tan(vfov * 0.5f);
    for (int row = 0; row < height; ++row) {
        const float ry = (0.5f - float(row) / float(height)) * ty;
        for (int column = 0; column < width; ++column) {
            const float rx = (0.5f - float(column) / float(width)) * tx;
            // The ray (rx, ry, 1) z meets the plane at z = d / (n . ray).
            const float along = normal[0] * rx + normal[1] * ry + normal[2];
            if (along == 0.0f)
                continue;
            const float z = distance / along;
            if (!(z > 0.0f) || z >= 65536.0f)
                continue;
            depths[size_t(row) * size_t(width) + size_t(column)] = z;
        }
    }
    return depths;
}

std::vector<std::uint16_t> PlaneDepthImage(int width, int height, float hfov, float vfov, const float normal[3],
                                           float distance)
{
    const std::vector<float> depths = PlaneDepths(width, height, hfov, vfov, normal, distance);
    std::vector<std::uint16_t> image(depths.size());
    for (size_t i = 0; i < depths.size(); ++i)
        image[i] = std::uint16_t(depths[i]);
    return image;
}

bool FitViewPlane(const RecFrameData& part, float tolerance, float plane[4])
{
    double h = 0.0, v = 0.0;
    part.info.GetAttribute("DEPTH_HORIZONTAL_FOV", &h);
    part.info.GetAttribute("DEPTH_VERTICAL_FOV", &v);
    const int W = GetResolutionX(part.info), H = GetResolutionY(part.info);
    if (W <= 0 || H <= 0)
        return false;
    std::vector<Eigen::Vector3f> points;
    const size_t pixels = size_t(W) * size_t(H);
    if (part.info.PixelType() == RecFrameInfo::Depth16 && part.bytes.size() >= pixels * 2) {
        const float tx = float(2.0 * std::tan(h / 2.0)), ty = float(2.0 * std::tan(v / 2.0));
        for (int r = 0; r < H; ++r) {
            for (int u = 0; u < W; ++u) {
                std::uint16_t z = 0;
                std::memcpy(&z, &part.bytes[(size_t(r) * size_t(W) + size_t(u)) * 2], 2);
                if (z == 0)
                    continue;
                points.emplace_back((0.5f - float(u) / float(W)) * float(z) * tx,
                                    (0.5f - float(r) / float(H)) * float(z) * ty, float(z));
            }
        }
    } else if (part.info.PixelType() == RecFrameInfo::PointCloud && part.bytes.size() >= pixels * 16) {
        const float minusInfinity = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < pixels; ++i) {
            float p[4];
            std::memcpy(p, &part.bytes[i * 16], 16);
            if (p[0] == minusInfinity || p[1] == minusInfinity || p[2] == minusInfinity || p[2] == 0.0f)
                continue;
            points.emplace_back(p[0] * 1000.0f, p[1] * 1000.0f, p[2] * 1000.0f);
        }
    }
    if (points.size() < 3)
        return false;
    float fitted[4];
    FitPlane(points, fitted);
    if (plane != nullptr)
        std::memcpy(plane, fitted, sizeof fitted);
    return tolerance > 1.0f - fitted[2];
}

void Mat3Inverse(const double m[9], double out[9])
{
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    out[0] = (e * i - f * h) / det;
    out[1] = (c * h - b * i) / det;
    out[2] = (b * f - c * e) / det;
    out[3] = (f * g - d * i) / det;
    out[4] = (a * i - c * g) / det;
    out[5] = (c * d - a * f) / det;
    out[6] = (d * h - e * g) / det;
    out[7] = (b * g - a * h) / det;
    out[8] = (a * e - b * d) / det;
}

PixelQuadraticFit::PixelQuadraticFit(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_sums(size_t(m_width) * size_t(m_height) * 8, 0.0f)
{
}

void PixelQuadraticFit::AddFrame(const float* measured, const float* difference)
{
    const size_t pixels = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < pixels; ++i) {
        const float x = measured[i];
        if (x == 0.0f)
            continue;
        const float y = difference[i], x2 = x * x;
        float* s = &m_sums[i * 8];
        s[0] += 1.0f;
        s[1] += x;
        s[2] += x2;
        s[3] += x2 * x;
        s[4] += x2 * x2;
        s[5] += y;
        s[6] += x * y;
        s[7] += x2 * y;
    }
}

void PixelQuadraticFit::Solve(int minSamples, DepthDistortionMap& map) const
{
    const size_t pixels = size_t(m_width) * size_t(m_height);
    map.width = m_width;
    map.height = m_height;
    map.coefficients.assign(pixels * 3, 0.0f);
    for (size_t i = 0; i < pixels; ++i) {
        const float* s = &m_sums[i * 8];
        if (s[0] < float(minSamples) || s[0] == 0.0f)
            continue;
        // Equal measured values (a still wall) make the equations singular:
        // such a pixel keeps no correction rather than a made-up one.
        const double spread = double(s[2]) * s[0] - double(s[1]) * s[1];
        if (!(spread > 1e-6 * double(s[2]) * s[0]))
            continue;
        const double normal[9] = {s[4], s[3], s[2], s[3], s[2], s[1], s[2], s[1], s[0]};
        double inverse[9];
        Mat3Inverse(normal, inverse);
        float c[3];
        bool finite = true;
        for (int r = 0; r < 3; ++r) {
            c[r] = float(inverse[3 * r]) * s[7] + float(inverse[3 * r + 1]) * s[6] + float(inverse[3 * r + 2]) * s[5];
            finite = finite && std::isfinite(c[r]);
        }
        if (!finite)
            continue;
        std::memcpy(&map.coefficients[i * 3], c, sizeof c);
    }
}
