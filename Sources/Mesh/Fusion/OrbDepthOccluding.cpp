#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"

#include "render/geometry/Geometry.h"
#include "render/geometrypool/GeometryPool.h"
#include "render/objects/RenderObjects.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QCoreApplication>
#include <QMatrix4x4>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kOcclusionTolerance = 0.001f;
constexpr int kMaxSide = 1 << 14;
constexpr int kDepthProgram = 9;       // built-in "depthgen": view-space z into every channel
constexpr int kFourFloatPositions = 2; // geometry layout: "position" as 4 floats
// The target's GL formats: float RGB colour, 24-bit depth.
constexpr int kRgb32F = 0x8815, kRgb = 0x1907, kFloat = 0x1406;
constexpr int kDepth24 = 0x81A6, kDepthComponent = 0x1902, kUnsignedInt = 0x1405;
constexpr int kTriangles = 0x0004;
// Boxes narrower than this many pixels are rasterised whole.
constexpr double kSmallTriangleBox = 12.0;

// The affine weights of one triangle over its pixel box: w0 = r0 + a0 x +
// b0 y, w1 likewise, w2 = 1 - w0 - w1.
struct SmallBox
{
    double r0, b0, a0, r1, b1, a1;
    double za, zb, zc, depthStep;
    double epsilon;
};

// Keeps the nearer depth of every covered pixel of the box. Four pixels at
// a time; the same operations in the same order as one at a time, so the
// vector and the scalar tail write the same values. AVX2 where the
// processor has it (no FMA: contraction would change the rounding).
__attribute__((target_clones("avx2", "default"))) void RasteriseSmallBox(const SmallBox& t, int x0, int x1, int y0,
                                                                           int y1, float* depth, int width)
{
    typedef double Double4 __attribute__((vector_size(32)));
    typedef float Float4 __attribute__((vector_size(16)));
    typedef int32_t Int4 __attribute__((vector_size(16)));
    typedef int64_t Long4 __attribute__((vector_size(32)));
    const double lowest = -t.epsilon;
    for (int y = y0; y <= y1; ++y) {
        const double row0 = t.r0 + t.b0 * y;
        const double row1 = t.r1 + t.b1 * y;
        const double rowDepth = row0 * t.za + row1 * t.zb + (1.0 - row0 - row1) * t.zc;
        float* depthRow = depth + static_cast<size_t>(y) * width;
        int x = x0;
        // The last group of a row is masked rather than finished pixel by
        // pixel; only at the image's right edge, where a group would read
        // past the buffer, the scalar loop below takes over.
        const double last = x1;
        for (; x <= x1 && x + 3 < width; x += 4) {
            const Double4 xs = {double(x), double(x + 1), double(x + 2), double(x + 3)};
            const Double4 w0 = row0 + t.a0 * xs;
            const Double4 w1 = row1 + t.a1 * xs;
            const Double4 w2 = 1.0 - w0 - w1;
            const Long4 inside = (w0 >= lowest) & (w1 >= lowest) & (w2 >= lowest) & (xs <= last);
            const Float4 value = __builtin_convertvector(rowDepth + t.depthStep * xs, Float4);
            Float4 stored;
            std::memcpy(&stored, depthRow + x, sizeof(stored));
            const Int4 take = __builtin_convertvector(inside, Int4) & ((stored == 0.0f) | (value < stored));
            const Float4 result = take ? value : stored;
            std::memcpy(depthRow + x, &result, sizeof(result));
        }
        for (; x <= x1; ++x) {
            const double w0 = row0 + t.a0 * x;
            const double w1 = row1 + t.a1 * x;
            const double w2 = 1.0 - w0 - w1;
            const bool inside = (w0 >= lowest) & (w1 >= lowest) & (w2 >= lowest);
            const float value = float(rowDepth + t.depthStep * x);
            const float stored = depthRow[x];
            depthRow[x] = (inside & ((stored == 0.0f) | (value < stored))) ? value : stored;
        }
    }
}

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

OrbDepthOccluding::OrbDepthOccluding(bool asynchronous)
    : OrbTexturingBaseTask(asynchronous)
{
}

OrbDepthOccluding::~OrbDepthOccluding() = default;

void OrbDepthOccluding::AllocateTarget(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        width = 0;
        height = 0;
    }
    m_width = width;
    m_height = height;
    m_depth.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    const QCoreApplication* app = QCoreApplication::instance();
    const bool reachable = m_onRenderThread || (app && QThread::currentThread() == app->thread());
    const bool wanted = width > 0 && reachable && HasRenderSystem();
    m_gpu = wanted && CreateTarget(width, height, kRgb32F, kRgb, kFloat, kDepth24, kDepthComponent, kUnsignedInt);
    if (wanted && !m_gpu && !m_warnedIncomplete) {
        m_warnedIncomplete = true;
        LogHub::Log(QStringLiteral("Depth render target of %1 x %2 is not complete; drawing on the CPU")
                        .arg(width)
                        .arg(height),
                    false);
    }
}

void OrbDepthOccluding::WidenRange(float& minimum, float& maximum)
{
    if (std::fabs(maximum - minimum) < kOcclusionTolerance) {
        minimum = std::max(minimum - kOcclusionTolerance, 0.001f);
        maximum = std::max(maximum + kOcclusionTolerance, 0.002f);
    }
}

void OrbDepthOccluding::SetInput(const vmesh::Float3* corners, int triangleCount)
{
    m_input.clear();
    m_rangeMin = 3.4028235e38f;
    m_rangeMax = -1.0f;
    auto inImage = [](const vmesh::Float3& p) { return p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f; };
    for (int t = 0; t < triangleCount; ++t) {
        const vmesh::Float3* triangle = corners + 3 * t;
        for (int c = 0; c < 3; ++c) {
            m_rangeMin = std::min(m_rangeMin, triangle[c].z);
            m_rangeMax = std::max(m_rangeMax, triangle[c].z);
        }
        if (inImage(triangle[0]) || inImage(triangle[1]) || inImage(triangle[2]))
            m_input.insert(m_input.end(), triangle, triangle + 3);
    }
    if (m_gpu)
        Execute([this](VexaRender::IRenderManager* manager) { BuildScene(manager); });
}

void OrbDepthOccluding::BuildScene(VexaRender::IRenderManager* manager)
{
    if (m_input.empty() || !manager->MakeCurrent()) {
        m_scene.reset();
        SignalDone(true);
        return;
    }
    std::vector<float> vertices;
    vertices.reserve(m_input.size() * 4);
    for (const vmesh::Float3& p : m_input)
        vertices.insert(vertices.end(), {p.x, p.y, p.z, 1.0f});
    std::shared_ptr<VexaRender::IScene> scene = manager->GetScenesPool()->CreateScene();
    std::shared_ptr<VexaRender::IRenderObject> object = manager->GetRenderObjectsPool()->CreateObject();
    std::shared_ptr<VexaRender::IGeometry> geometry = manager->GetGeometryPool()->NewGeometry();
    if (!scene || !object || !geometry) {
        m_scene.reset();
        SignalDone(true);
        return;
    }
    scene->AddObject(object);
    VexaRender::IRenderPart* part = object->AddPart();
    part->SetShader(manager->GetShadersPool()->GetBuiltInProgram(kDepthProgram));
    geometry->Build(kFourFloatPositions, static_cast<int>(m_input.size()), vertices.data(), 0, 0, nullptr);
    part->SetGeometry(geometry);
    part->SetPrimitive(kTriangles);
    part->GetRenderState().cullingEnabled = 0;
    float minimum = m_rangeMin, maximum = m_rangeMax;
    WidenRange(minimum, maximum);
    // The nearest and farthest surfaces would land exactly on the clip
    // planes (and the farthest on the cleared depth), where they are cut
    // away; a margin keeps them inside.
    minimum -= kOcclusionTolerance;
    maximum += kOcclusionTolerance;
    QMatrix4x4 projection; // identity; z from the depth range onto the clip range
    projection(2, 2) = 2.0f / (maximum - minimum);
    projection(2, 3) = (-minimum - maximum) / (maximum - minimum);
    scene->SetProj(projection);
    scene->SetView(QMatrix4x4());
    scene->SetClearEnabled(true);
    scene->SetClearColorEnabled(true);
    scene->SetClearDepthEnabled(true);
    scene->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_scene = scene;
    SignalDone(true);
}

void OrbDepthOccluding::Render()
{
    if (m_gpu) {
        RenderAndRead();
        return;
    }
    if (m_input.empty())
        return;
    std::fill(m_depth.begin(), m_depth.end(), 0.0f);
    for (size_t t = 0; t + 2 < m_input.size(); t += 3)
        DrawTriangle(m_input[t], m_input[t + 1], m_input[t + 2]);
}

void OrbDepthOccluding::OnPixels(const std::vector<unsigned char>& pixels)
{
    const size_t count = m_depth.size();
    if (pixels.size() < count * 3 * sizeof(float))
        return;
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&m_depth[i], pixels.data() + i * 3 * sizeof(float), sizeof(float));
}

void OrbDepthOccluding::Release()
{
    if (m_gpu)
        ReleaseTarget();
    m_gpu = false;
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
    // The barycentric weights are affine in the pixel position: w = r + a x
    // + b y. Each row's covered span is solved from them first, so only the
    // pixels at and inside the triangle are visited; the per-pixel test
    // below still decides coverage.
    const double inverseArea = 1.0 / area;
    const double a0 = double(pb.y - pc.y) * inverseArea, b0 = double(pc.x - pb.x) * inverseArea;
    const double r0 = (double(pb.x) * pc.y - double(pb.y) * pc.x) * inverseArea;
    const double a1 = double(pc.y - pa.y) * inverseArea, b1 = double(pa.x - pc.x) * inverseArea;
    const double r1 = (double(pc.x) * pa.y - double(pc.y) * pa.x) * inverseArea;
    const double za = pa.z, zb = pb.z, zc = pc.z;
    const double a2 = -a0 - a1;
    const double depthStep = a0 * za + a1 * zb + a2 * zc;
    // Most triangles of a scan cover a few pixels: their whole box is
    // tested without branches, which costs less than finding each row's run.
    if (maxX - minX < kSmallTriangleBox) {
        const SmallBox box{r0, b0, a0, r1, b1, a1, za, zb, zc, depthStep, epsilon};
        RasteriseSmallBox(box, int(minX), int(maxX), int(minY), int(maxY), m_depth.data(), m_width);
        return;
    }
    // w(x) = row + a x >= -epsilon bounds x from one side per edge; the
    // bound is only a start for the search below, so a reciprocal will do.
    const double slopes[3] = {a0, a1, a2};
    double inverse[3];
    for (int e = 0; e < 3; ++e)
        inverse[e] = slopes[e] != 0.0 ? 1.0 / slopes[e] : 0.0;
    for (int y = int(minY); y <= int(maxY); ++y) {
        const double row0 = r0 + b0 * y;
        const double row1 = r1 + b1 * y;
        const double row2 = 1.0 - row0 - row1;
        const double bases[3] = {row0, row1, row2};
        double lo = minX, hi = maxX;
        bool empty = false;
        for (int e = 0; e < 3; ++e) {
            // One pixel of slack on each side covers the rounding.
            const double bound = (-epsilon - bases[e]) * inverse[e];
            if (slopes[e] > 0.0)
                lo = std::max(lo, std::floor(bound) - 1.0);
            else if (slopes[e] < 0.0)
                hi = std::min(hi, std::ceil(bound) + 1.0);
            else if (bases[e] < -epsilon - 1e-12)
                empty = true;
        }
        if (empty || !(lo <= hi))
            continue;
        const auto covered = [&](int x) {
            const double w0 = row0 + a0 * x;
            const double w1 = row1 + a1 * x;
            const double w2 = 1.0 - w0 - w1;
            return !(w0 < -epsilon || w1 < -epsilon || w2 < -epsilon);
        };
        // Coverage along a row is one run: found from both ends, then the
        // run is written without further tests.
        int first = int(lo), last = int(hi);
        while (first <= last && !covered(first))
            ++first;
        while (last >= first && !covered(last))
            --last;
        if (first > last)
            continue;
        // Depth is affine along the row too.
        const double rowDepth = row0 * za + row1 * zb + row2 * zc;
        float* depthRow = &m_depth[static_cast<size_t>(y) * m_width];
        for (int x = first; x <= last; ++x) {
            const float depth = float(rowDepth + depthStep * x);
            const float stored = depthRow[x];
            depthRow[x] = (stored == 0.0f || depth < stored) ? depth : stored;
        }
    }
}
