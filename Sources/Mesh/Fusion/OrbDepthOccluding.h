#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstdint>
#include <vector>

// One texturing render task: a target of a given size that the task draws
// its input into and reads back. This form draws on the CPU in the caller's
// thread; the GPU tasks of the texturing engine keep the same calls.
class OrbTexturingBaseTask
{
public:
    virtual ~OrbTexturingBaseTask() = default;
    // Sizes the target and its read-back buffer (cleared); non-positive
    // sizes give an empty target.
    virtual void AllocateTarget(int width, int height) = 0;
    // Draws the input into the target and reads it back.
    virtual void Render() = 0;
    // Frees the target and the input.
    virtual void Release() = 0;
};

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
    // column (width - 1)(x + 1)/2 and row (height - 1)(y + 1)/2, rounded.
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
// depth into a depth image that keeps the nearest positive depth per pixel.
class OrbDepthOccluding : public OrbTexturingBaseTask, public DepthOccluding
{
public:
    void AllocateTarget(int width, int height) override;
    // Three corners per triangle; the task keeps its own copy of those with
    // at least one corner inside the image ([-1, 1] on x and y): a triangle
    // whose corners all lie outside is not drawn, even when it crosses it.
    void SetInput(const vmesh::Float3* corners, int triangleCount);
    void Render() override;
    void Release() override;

private:
    void DrawTriangle(const vmesh::Float3& a, const vmesh::Float3& b, const vmesh::Float3& c);

    std::vector<vmesh::Float3> m_input;
};
