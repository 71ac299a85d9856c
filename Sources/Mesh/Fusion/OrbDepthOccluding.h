#pragma once

#include "Sources/Mesh/Fusion/DepthRasteriser.h"
#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/TexturingTasks/OrbTexturingBaseTask.h"

#include <cstdint>
#include <functional>
#include <vector>

// The depth image of a depth-occlusion render and the per-point test
// against it.
class DepthOccluding
{
public:
    enum PointFlag : uint8_t {
        kVisible = 0,
        kBehindSurface = 1,
        kOutsideImage = 2,
        kNoSurface = 4,
    };

    // Points are (x, y in [-1, 1], depth). Each gets a PointFlag: outside
    // [-1, 1] on x or y, no surface at its pixel (stored depth 0), farther
    // than the stored depth by more than 0.001, or visible. The pixel is
    // column (width - 1)(x + 1)/2 and row (height - 1)(y + 1)/2, rounded;
    // row 0 is y = -1.
    void ProjectToBuffer(const vmesh::Float3* points, int count, uint8_t* flags) const;
    void Classify(const vmesh::Float3* points, int count, uint8_t* flags) const { ProjectToBuffer(points, count, flags); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Stored depth of a pixel; 0 where no surface was drawn.
    float DepthAt(int column, int row) const { return m_depth[static_cast<size_t>(row) * m_width + column]; }

protected:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_depth;
};

// Draws triangles given in image coordinates (x, y in [-1, 1]) with their
// depth into a depth image that keeps the nearest surface per pixel, and
// classifies points against it.
//
// The drawing runs on the GPU (a float colour target written by the
// built-in depth program) when the render system is up and the task may
// reach it: made asynchronous (its jobs go to the render thread), or used
// on the GUI thread. Elsewhere, and without a render system (tools,
// tests without a display), the same image is rasterised on the CPU.
class OrbDepthOccluding : public OrbTexturingBaseTask, public DepthOccluding
{
public:
    // What SetInput makes of its triangles before any GL call: the drawn
    // triangles' corners, the depth range, the pixels they reach and, for
    // the GPU, the vertex array the render uploads. A pure function of the
    // triangles and the image size, so any thread can make it ahead.
    struct Input
    {
        std::vector<vmesh::Float3> corners;
        std::vector<float> vertices; // x, y, z, 1 per corner; empty for the CPU drawing
        float rangeMin = 3.4028235e38f;
        float rangeMax = -1.0f;
        DepthImageRect region;
    };

    explicit OrbDepthOccluding(bool asynchronous = false);
    ~OrbDepthOccluding() override;

    // Sizes the target and its depth image (cleared); non-positive or
    // oversized sizes give an empty target.
    void AllocateTarget(int width, int height);
    // The same with no GL target: the task draws on the CPU, on any thread,
    // whatever the render system, with its pixel centres where asked
    // (kGlViewport: the image the GPU render draws).
    void AllocateImage(int width, int height, DepthPixelCentres centres);
    // Three corners per triangle, copied. A triangle whose corners all lie
    // outside the image ([-1, 1] on x and y) is not drawn, even when it
    // crosses it. The depth range of every triangle, drawn or not, sets the
    // projection.
    void SetInput(const vmesh::Float3* corners, int triangleCount);
    // SetInput's work on the triangles, for a target of that size drawn on
    // the GPU or not; `into` is overwritten (its room reused).
    static void PrepareInput(const vmesh::Float3* corners, int triangleCount, int width, int height, bool forGpu,
                             Input& into);
    // SetInput with the work done: the same as SetInput(corners, count)
    // when `input` was prepared from them for this target (Width, Height,
    // UsesGpu). The input's room is swapped with the last one's.
    void SetPrepared(Input& input);
    // Draws the input into the depth image; without input the image stays
    // as it was.
    void Render();
    // Frees the target, the input and the image.
    void Release();
    // Runs before a render's pixels replace the image (on the thread that
    // renders), so that a test of points against the last image that runs
    // elsewhere can end first. Empty: nothing runs.
    void SetBeforeNewImage(std::function<void()> beforeNewImage) { m_beforeNewImage = std::move(beforeNewImage); }
    void OnPixels(const std::vector<unsigned char>& pixels) override;
    int ReadBackFormat() const override;
    int ReadBackType() const override;

    bool UsesGpu() const { return m_gpu; }
    // Whether AllocateTarget may give the task a GL target: the render
    // system is up and this thread may reach it.
    bool MayDrawOnGpu() const;
    float RangeMin() const { return m_input.rangeMin; }
    float RangeMax() const { return m_input.rangeMax; }
    // The projection's depth range after widening a range thinner than
    // 0.001: (min, max) as the projection uses them.
    static void WidenRange(float& minimum, float& maximum);

private:
    void BuildScene(VexaRender::IRenderManager* manager);
    // Zeroes what the last CPU drawing or GPU read-back wrote.
    void ClearDrawn();
    static void FillVertices(Input& input);
    // The pixels the corners can draw on (empty without corners).
    static DepthImageRect InputRegion(const std::vector<vmesh::Float3>& corners, int width, int height);

    bool m_gpu = false;
    // The CPU drawing's pixel centres: the point test's, unless it stands
    // in for the GPU render.
    DepthPixelCentres m_centres = DepthPixelCentres::kPointTest;
    bool m_warnedIncomplete = false;
    Input m_input;
    DepthImageRect m_drawn; // written since the image was last all zero
    std::function<void()> m_beforeNewImage;
};
