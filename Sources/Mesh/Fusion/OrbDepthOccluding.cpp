#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kOcclusionTolerance = 0.001f;
constexpr int kMaxSide = 1 << 14;

} // namespace

void DepthOccluding::ProjectToBuffer(const vmesh::Float3* points, int count, uint8_t* flags) const
{
    for (int i = 0; i < count; ++i) {
        const vmesh::Float3& p = points[i];
        if (!(p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f) || m_width <= 0 || m_height <= 0) {
            flags[i] = kOutsideImage;
            continue;
        }
        const int column = static_cast<int>((m_width - 1) * (p.x + 1.0f) / 2.0f + 0.5f);
        const int row = static_cast<int>((m_height - 1) * (p.y + 1.0f) / 2.0f + 0.5f);
        const float stored = DepthAt(std::min(column, m_width - 1), std::min(row, m_height - 1));
        if (stored == 0.0f)
            flags[i] = kNoSurface;
        else if (p.z - stored > kOcclusionTolerance)
            flags[i] = kBehindSurface;
        else
            flags[i] = kVisible;
    }
}

void OrbDepthOccluding::AllocateTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        width = 0;
        height = 0;
    }
    m_width = width;
    m_height = height;
    m_depth.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
}

void OrbDepthOccluding::SetInput(const vmesh::Float3* corners, int triangleCount)
{
    m_input.clear();
    auto inImage = [](const vmesh::Float3& p) { return p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f; };
    for (int t = 0; t < triangleCount; ++t) {
        const vmesh::Float3* triangle = corners + 3 * t;
        if (inImage(triangle[0]) || inImage(triangle[1]) || inImage(triangle[2]))
            m_input.insert(m_input.end(), triangle, triangle + 3);
    }
}

void OrbDepthOccluding::Render()
{
    std::fill(m_depth.begin(), m_depth.end(), 0.0f);
    for (size_t t = 0; t + 2 < m_input.size(); t += 3)
        DrawTriangle(m_input[t], m_input[t + 1], m_input[t + 2]);
}

void OrbDepthOccluding::Release()
{
    m_input.clear();
    m_input.shrink_to_fit();
    m_depth.clear();
    m_depth.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}

// Pixel centres sit at the integer positions of the mapping that
// ProjectToBuffer reads, so a point on a drawn surface finds its own depth.
// Edges are included; depths not above 0 lie behind the camera.
void OrbDepthOccluding::DrawTriangle(const vmesh::Float3& a, const vmesh::Float3& b, const vmesh::Float3& c)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    if (!(a.z > 0.0f && b.z > 0.0f && c.z > 0.0f))
        return;
    for (const vmesh::Float3* p : {&a, &b, &c}) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return;
    }
    const auto toPixel = [this](const vmesh::Float3& p) {
        return vmesh::Float3{(m_width - 1) * (p.x + 1.0f) / 2.0f, (m_height - 1) * (p.y + 1.0f) / 2.0f, p.z};
    };
    const vmesh::Float3 pa = toPixel(a);
    const vmesh::Float3 pb = toPixel(b);
    const vmesh::Float3 pc = toPixel(c);
    const double area = double(pb.x - pa.x) * (pc.y - pa.y) - double(pb.y - pa.y) * (pc.x - pa.x);
    if (!std::isfinite(area) || std::abs(area) < 1e-12)
        return;
    const double minX = std::max(0.0, double(std::floor(std::min({pa.x, pb.x, pc.x}))));
    const double maxX = std::min(double(m_width - 1), double(std::ceil(std::max({pa.x, pb.x, pc.x}))));
    const double minY = std::max(0.0, double(std::floor(std::min({pa.y, pb.y, pc.y}))));
    const double maxY = std::min(double(m_height - 1), double(std::ceil(std::max({pa.y, pb.y, pc.y}))));
    const double epsilon = 1e-9;
    for (int y = int(minY); y <= int(maxY); ++y) {
        for (int x = int(minX); x <= int(maxX); ++x) {
            const double w0 = (double(pb.x - x) * (pc.y - y) - double(pb.y - y) * (pc.x - x)) / area;
            const double w1 = (double(pc.x - x) * (pa.y - y) - double(pc.y - y) * (pa.x - x)) / area;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < -epsilon || w1 < -epsilon || w2 < -epsilon)
                continue;
            const float depth = float(w0 * pa.z + w1 * pb.z + w2 * pc.z);
            float& stored = m_depth[static_cast<size_t>(y) * m_width + x];
            if (stored == 0.0f || depth < stored)
                stored = depth;
        }
    }
}
