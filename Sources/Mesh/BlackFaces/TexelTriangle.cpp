#include "Sources/Mesh/BlackFaces/TexelTriangle.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vblack {

namespace {

int ClampInt(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

void AppendRow(std::vector<TexelPoint>& texels, int y, int xa, int xb)
{
    for (int x = std::min(xa, xb); x <= std::max(xa, xb); ++x)
        texels.push_back(TexelPoint{x, y});
}

// The single-precision solve gives weights of texels on an edge or a corner
// off by a few units in the last place; without this margin the closed
// filter would drop edge texels and the open one keep them.
constexpr float kWeightMargin = 1e-5f;

bool PassesClosed(float a, float b)
{
    const float lo = -kWeightMargin, hi = 1.0f + kWeightMargin;
    return a >= lo && a <= hi && b >= lo && b <= hi && a + b <= hi;
}

bool PassesOpen(float a, float b)
{
    const float lo = kWeightMargin, hi = 1.0f - kWeightMargin;
    return a > lo && a < hi && b > lo && b < hi && a + b < hi;
}

// The weights of one triangle's texels: the factorisation of its corner
// system is made once, and each texel's solve is the one a fresh
// factorisation would give, to the bit. Factorising per texel was most of
// the texture filling's texel copies.
class BarycentricSolver
{
public:
    explicit BarycentricSolver(const std::array<TexelPoint, 3>& corners)
        : m_x2(float(corners[2].x)), m_y2(float(corners[2].y))
    {
        const float x0 = float(corners[0].x), y0 = float(corners[0].y);
        const float x1 = float(corners[1].x), y1 = float(corners[1].y);
        Eigen::Matrix2f m;
        m << y0 - m_y2, y1 - m_y2, x0 - m_x2, x1 - m_x2;
        m_qr.compute(m);
    }

    std::pair<float, float> Weights(const TexelPoint& texel) const
    {
        const Eigen::Vector2f rhs(float(texel.y) - m_y2, float(texel.x) - m_x2);
        const Eigen::Vector2f w = m_qr.solve(rhs);
        return {w[0], w[1]};
    }

private:
    float m_x2, m_y2;
    Eigen::ColPivHouseholderQR<Eigen::Matrix2f> m_qr;
};

} // namespace

std::pair<float, float> TexelTriangle::Barycentric(size_t i) const
{
    return Barycentric(texels[i]);
}

std::pair<float, float> TexelTriangle::Barycentric(const TexelPoint& texel) const
{
    return BarycentricSolver(corners).Weights(texel);
}

void TexelTriangle::KeepClosed()
{
    const BarycentricSolver solver(corners);
    std::vector<TexelPoint> kept;
    kept.reserve(texels.size());
    for (const TexelPoint& t : texels) {
        const auto w = solver.Weights(t);
        if (PassesClosed(w.first, w.second)) // NaN fails every comparison
            kept.push_back(t);
    }
    texels.swap(kept);
}

void TexelTriangle::KeepOpen()
{
    const BarycentricSolver solver(corners);
    std::vector<TexelPoint> kept;
    kept.reserve(texels.size());
    for (const TexelPoint& t : texels) {
        const auto w = solver.Weights(t);
        if (PassesOpen(w.first, w.second))
            kept.push_back(t);
    }
    texels.swap(kept);
}

void TexelTriangle::Rasterize(bool open)
{
    std::array<TexelPoint, 3> c = corners;
    std::sort(c.begin(), c.end(), [](const TexelPoint& p, const TexelPoint& q) {
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    const TexelPoint& A = c[0];
    const TexelPoint& B = c[1];
    const TexelPoint& C = c[2];
    if (A.y == C.y) {
        AppendRow(texels, A.y, A.x, C.x);
        return;
    }
    const float fax = A.x + 0.5f, fay = A.y + 0.5f;
    const float fbx = B.x + 0.5f, fby = B.y + 0.5f;
    const float fcx = C.x + 0.5f, fcy = C.y + 0.5f;
    const float xm = (fby - fay) * (fcx - fax) / (fcy - fay) + fax;
    for (int y = A.y; y < B.y; ++y) {
        const float t = float(y - A.y) / float(B.y - A.y);
        const float u = (xm - fax) * t + fax;
        const float w = (fbx - fax) * t + fax;
        AppendRow(texels, y, int(u), int(w));
    }
    if (B.y == C.y) {
        AppendRow(texels, C.y, B.x, C.x);
    } else {
        for (int y = B.y; y <= C.y; ++y) {
            const float t = float(y - C.y) / float(B.y - C.y);
            const float u = (xm - fcx) * t + fcx;
            const float w = (fbx - fcx) * t + fcx;
            AppendRow(texels, y, int(u), int(w));
        }
    }
    if (open)
        KeepOpen();
    else
        KeepClosed();
}

void ClampCorners(TexelTriangle& triangle)
{
    if (triangle.image == nullptr)
        return;
    const int columns = std::max(triangle.image->cols, 1);
    const int rows = std::max(triangle.image->rows, 1);
    for (TexelPoint& p : triangle.corners) {
        p.x = ClampInt(p.x, 0, columns - 1);
        p.y = ClampInt(p.y, 0, rows - 1);
    }
}

void TransferTexels(TexelTriangle source, TexelTriangle destination)
{
    cv::Mat* from = source.image;
    cv::Mat* to = destination.image;
    if (from == nullptr || to == nullptr || from->empty() || to->empty() || from->depth() != CV_8U ||
        to->depth() != CV_8U || from->channels() != to->channels())
        return;
    ClampCorners(source);
    ClampCorners(destination);
    destination.texels.clear();
    destination.Rasterize(false);
    const size_t channels = static_cast<size_t>(to->channels());
    const auto& s = source.corners;
    const auto& d = destination.corners;
    const BarycentricSolver solver(d);
    for (const TexelPoint& texel : destination.texels) {
        const auto w = solver.Weights(texel);
        // Weights within the margin are pinned to the triangle, so that a
        // texel on an edge reads a texel on the source's edge.
        const float a = std::min(std::max(w.first, 0.0f), 1.0f);
        const float b = std::min(std::max(w.second, 0.0f), 1.0f - a);
        const float c = 1.0f - a - b;
        if (!PassesClosed(w.first, w.second))
            continue;
        const int sx = int(a * (s[0].x + 0.5f) + b * (s[1].x + 0.5f) + c * (s[2].x + 0.5f));
        const int sy = int(a * (s[0].y + 0.5f) + b * (s[1].y + 0.5f) + c * (s[2].y + 0.5f));
        const int dx = int(a * (d[0].x + 0.5f) + b * (d[1].x + 0.5f) + c * (d[2].x + 0.5f));
        const int dy = int(a * (d[0].y + 0.5f) + b * (d[1].y + 0.5f) + c * (d[2].y + 0.5f));
        // Rounding can land half a texel beyond a corner on the image's edge.
        const uint8_t* src = from->ptr<uint8_t>(ClampInt(sy, 0, from->rows - 1)) +
                             static_cast<size_t>(ClampInt(sx, 0, from->cols - 1)) * channels;
        uint8_t* dst = to->ptr<uint8_t>(ClampInt(dy, 0, to->rows - 1)) +
                       static_cast<size_t>(ClampInt(dx, 0, to->cols - 1)) * channels;
        std::memcpy(dst, src, channels);
    }
}

} // namespace vblack
