#include "Sources/Mesh/Fusion/OrbDepthOccluding.h"
#include "Sources/Utils/Helpers/CpuClones.h"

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
// The target's GL formats: one float channel, 24-bit depth. The program
// writes the same depth into every channel and only the first is read, so
// a one-channel target keeps the same floats while a software GL writes,
// clears and reads a third of the bytes of an RGB one.
constexpr int kR32F = 0x822E, kFloat = 0x1406, kRed = 0x1903;
constexpr int kDepth24 = 0x81A6, kDepthComponent = 0x1902, kUnsignedInt = 0x1405;
constexpr int kTriangles = 0x0004;

// The point test written without branches, so that it runs eight points at
// a time where the processor has AVX2 (with gathers from the image); a point
// outside the image reads no pixel.
VELMORA_CPU_CLONES("avx2", "default") void ClassifyPoints(const vmesh::Float3* points, int count,
                                                                        uint8_t* flags, const float* depth,
                                                                        int width, int height)
{
    for (int i = 0; i < count; ++i) {
        const vmesh::Float3& p = points[i];
        const bool inside = p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f;
        // Outside the image (or not a number) the pixel is computed from a
        // stand-in that keeps the conversion in range.
        const float x = inside ? p.x : -1.0f, y = inside ? p.y : -1.0f;
        const int column = std::min(static_cast<int>((width - 1) * (x + 1.0f) / 2.0f + 0.5f), width - 1);
        const int row = std::min(static_cast<int>((height - 1) * (y + 1.0f) / 2.0f + 0.5f), height - 1);
        const float stored = inside ? depth[row * width + column] : 0.0f;
        const uint8_t onImage = stored == 0.0f                          ? DepthOccluding::kNoSurface
                                : p.z - stored > kOcclusionTolerance ? DepthOccluding::kBehindSurface
                                                                      : DepthOccluding::kVisible;
        flags[i] = inside ? onImage : static_cast<uint8_t>(DepthOccluding::kOutsideImage);
    }
}

} // namespace

void DepthOccluding::ProjectToBuffer(const vmesh::Float3* points, int count, uint8_t* flags) const
{
    if (m_width <= 0 || m_height <= 0) {
        std::fill(flags, flags + std::max(count, 0), kOutsideImage);
        return;
    }
    ClassifyPoints(points, count, flags, m_depth.data(), m_width, m_height);
}

OrbDepthOccluding::OrbDepthOccluding(bool asynchronous)
    : OrbTexturingBaseTask(asynchronous)
{
}

OrbDepthOccluding::~OrbDepthOccluding() = default;

void OrbDepthOccluding::AllocateImage(int width, int height, DepthPixelCentres centres)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        width = 0;
        height = 0;
    }
    m_width = width;
    m_height = height;
    m_depth.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    m_drawn = DepthImageRect{};
    m_gpu = false;
    m_centres = centres;
}

bool OrbDepthOccluding::MayDrawOnGpu() const
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool reachable = m_onRenderThread || (app && QThread::currentThread() == app->thread());
    return reachable && HasRenderSystem();
}

void OrbDepthOccluding::AllocateTarget(int width, int height)
{
    AllocateImage(width, height, DepthPixelCentres::kPointTest);
    width = m_width;
    height = m_height;
    const bool wanted = width > 0 && MayDrawOnGpu();
    m_gpu = wanted && CreateTarget(width, height, kR32F, kRed, kFloat, kDepth24, kDepthComponent, kUnsignedInt);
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
    Input input;
    input.corners.swap(m_input.corners);
    input.vertices.swap(m_input.vertices);
    PrepareInput(corners, triangleCount, m_width, m_height, m_gpu, input);
    SetPrepared(input);
}

void OrbDepthOccluding::PrepareInput(const vmesh::Float3* corners, int triangleCount, int width, int height,
                                     bool forGpu, Input& into)
{
    into.corners.clear();
    into.vertices.clear();
    // Room for every triangle at once: most of a shot's triangles are drawn,
    // and growing the copy step by step moves it several times.
    into.corners.reserve(3 * static_cast<size_t>(std::max(triangleCount, 0)));
    into.rangeMin = 3.4028235e38f;
    into.rangeMax = -1.0f;
    auto inImage = [](const vmesh::Float3& p) { return p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f; };
    for (int t = 0; t < triangleCount; ++t) {
        const vmesh::Float3* triangle = corners + 3 * t;
        for (int c = 0; c < 3; ++c) {
            into.rangeMin = std::min(into.rangeMin, triangle[c].z);
            into.rangeMax = std::max(into.rangeMax, triangle[c].z);
        }
        if (inImage(triangle[0]) || inImage(triangle[1]) || inImage(triangle[2]))
            into.corners.insert(into.corners.end(), triangle, triangle + 3);
    }
    into.region = InputRegion(into.corners, width, height);
    if (!forGpu)
        return;
    FillVertices(into);
}

void OrbDepthOccluding::FillVertices(Input& input)
{
    input.vertices.resize(input.corners.size() * 4);
    float* vertex = input.vertices.data();
    for (const vmesh::Float3& p : input.corners) {
        vertex[0] = p.x;
        vertex[1] = p.y;
        vertex[2] = p.z;
        vertex[3] = 1.0f;
        vertex += 4;
    }
}

void OrbDepthOccluding::SetPrepared(Input& input)
{
    std::swap(m_input, input);
    if (m_gpu && m_input.vertices.size() != m_input.corners.size() * 4)
        FillVertices(m_input);
    if (m_gpu)
        Execute([this](VexaRender::IRenderManager* manager) { BuildScene(manager); });
}

DepthImageRect OrbDepthOccluding::InputRegion(const std::vector<vmesh::Float3>& corners, int width, int height)
{
    // The pixels whose centres the drawn triangles can cover: their
    // corners' bounds in window coordinates, a pixel of slack each side.
    DepthImageRect region;
    if (corners.empty() || width <= 0 || height <= 0)
        return region;
    float low[2] = {3.4e38f, 3.4e38f}, high[2] = {-3.4e38f, -3.4e38f};
    for (const vmesh::Float3& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return DepthImageRect{0, 0, width - 1, height - 1};
        low[0] = std::min(low[0], p.x);
        high[0] = std::max(high[0], p.x);
        low[1] = std::min(low[1], p.y);
        high[1] = std::max(high[1], p.y);
    }
    const auto pixel = [](float ndc, int size) { return (double(ndc) + 1.0) * 0.5 * size; };
    const auto clampTo = [](double value, int size) {
        return static_cast<int>(std::min<double>(size - 1, std::max(0.0, value)));
    };
    region.x0 = clampTo(std::floor(pixel(low[0], width)) - 1, width);
    region.x1 = clampTo(std::ceil(pixel(high[0], width)) + 1, width);
    region.y0 = clampTo(std::floor(pixel(low[1], height)) - 1, height);
    region.y1 = clampTo(std::ceil(pixel(high[1], height)) + 1, height);
    return region;
}

void OrbDepthOccluding::BuildScene(VexaRender::IRenderManager* manager)
{
    if (m_input.corners.empty() || m_input.vertices.size() != m_input.corners.size() * 4 || !manager->MakeCurrent()) {
        m_scene.reset();
        SignalDone(true);
        return;
    }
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
    geometry->Build(kFourFloatPositions, static_cast<int>(m_input.corners.size()), m_input.vertices.data(), 0, 0, nullptr);
    part->SetGeometry(geometry);
    part->SetPrimitive(kTriangles);
    part->GetRenderState().cullingEnabled = 0;
    float minimum = m_input.rangeMin, maximum = m_input.rangeMax;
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
        // Only the triangles' region is cleared, drawn and read: the rest of
        // the image is the clear colour's 0 (a software GL's cost grows with
        // the pixels it touches, and a shot's surfaces cover a part of it).
        const DepthImageRect& reach = m_input.region;
        if (reach.Empty()) {
            ReadWholeFrames();
        } else {
            ReadRegion region;
            region.left = reach.x0;
            region.right = reach.x1 + 1;
            region.bottom = reach.y0;
            region.top = reach.y1 + 1;
            ReadOnlyRegion(region);
        }
        RenderAndRead();
        return;
    }
    if (m_input.corners.empty())
        return;
    if (m_beforeNewImage)
        m_beforeNewImage();
    ClearDrawn();
    m_drawn = RasteriseDepthTriangles(m_input.corners.data(), m_input.corners.size() / 3, m_depth.data(), m_width,
                                      m_height, m_centres);
}

void OrbDepthOccluding::ClearDrawn()
{
    // Only what the last drawing may have written is cleared: a shot's
    // surfaces cover a part of the image, and clearing all of it costs a
    // good share of a shot.
    if (m_drawn.Empty())
        return;
    if (m_drawn.x0 == 0 && m_drawn.x1 == m_width - 1) {
        std::fill(m_depth.begin() + static_cast<std::ptrdiff_t>(m_drawn.y0) * m_width,
                  m_depth.begin() + static_cast<std::ptrdiff_t>(m_drawn.y1 + 1) * m_width, 0.0f);
    } else {
        for (int y = m_drawn.y0; y <= m_drawn.y1; ++y) {
            const auto row = m_depth.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
            std::fill(row + m_drawn.x0, row + m_drawn.x1 + 1, 0.0f);
        }
    }
    m_drawn = DepthImageRect{};
}

void OrbDepthOccluding::OnPixels(const std::vector<unsigned char>& pixels)
{
    // The first float of every pixel, read back alone (ReadBackFormat).
    const size_t count = m_depth.size();
    if (pixels.size() < count * sizeof(float))
        return;
    const DepthImageRect read =
        m_input.region.Empty() ? DepthImageRect{0, 0, m_width - 1, m_height - 1} : m_input.region;
    if (m_beforeNewImage)
        m_beforeNewImage();
    ClearDrawn();
    const size_t columns = static_cast<size_t>(read.x1 - read.x0 + 1);
    for (int y = read.y0; y <= read.y1; ++y) {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(read.x0);
        std::memcpy(&m_depth[first], pixels.data() + first * sizeof(float), columns * sizeof(float));
    }
    m_drawn = read;
}

int OrbDepthOccluding::ReadBackFormat() const { return kRed; }
int OrbDepthOccluding::ReadBackType() const { return kFloat; }

void OrbDepthOccluding::Release()
{
    if (m_gpu)
        ReleaseTarget();
    m_gpu = false;
    m_input = Input();
    m_depth.clear();
    m_depth.shrink_to_fit();
    m_drawn = DepthImageRect{};
    m_width = 0;
    m_height = 0;
}
