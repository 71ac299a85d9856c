#pragma once

#include "Sources/Mesh/Fusion/DepthRasteriser.h"
#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/TexturingTasks/OrbTexturingBaseTask.h"

#include <cstdint>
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
    explicit OrbDepthOccluding(bool asynchronous = false);
    ~OrbDepthOccluding() override;

    // Sizes the target and its depth image (cleared); non-positive or
    // oversized sizes give an empty target.
    void AllocateTarget(int width, int height);
    // Three corners per triangle, copied. A triangle whose corners all lie
    // outside the image ([-1, 1] on x and y) is not drawn, even when it
    // crosses it. The depth range of every triangle, drawn or not, sets the
    // projection.
    void SetInput(const vmesh::Float3* corners, int triangleCount);
    // Draws the input into the depth image; without input the image stays
    // as it was.
    void Render();
    // Frees the target, the input and the image.
    void Release();
    void OnPixels(const std::vector<unsigned char>& pixels) override;
    int ReadBackFormat() const override;
    int ReadBackType() const override;

    bool UsesGpu() const { return m_gpu; }
    float RangeMin() const { return m_rangeMin; }
    float RangeMax() const { return m_rangeMax; }
    // The projection's depth range after widening a range thinner than
    // 0.001: (min, max) as the projection uses them.
    static void WidenRange(float& minimum, float& maximum);

private:
    void BuildScene(VexaRender::IRenderManager* manager);
    // Zeroes what the last CPU drawing or GPU read-back wrote.
    void ClearDrawn();
    // The pixels the input can draw on (empty without input).
    DepthImageRect InputRegion() const;

    bool m_gpu = false;
    bool m_warnedIncomplete = false;
    std::vector<vmesh::Float3> m_input;
    float m_rangeMin = 3.4028235e38f;
    float m_rangeMax = -1.0f;
    DepthImageRect m_drawn; // written since the image was last all zero
    DepthImageRect m_inputRegion;
};
