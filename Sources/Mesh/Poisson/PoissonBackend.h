#pragma once

#include "Sources/Mesh/Poisson/PoissonData.h"

#include <memory>

namespace vpoisson {

// The screened Poisson solver, driven step by step. Every step may throw
// (std::bad_alloc above all); the reconstruction entry catches.
class PoissonBackend
{
public:
    virtual ~PoissonBackend() = default;

    // Process-wide node allocator in blocks of blockSize nodes.
    virtual void SetAllocator(int blockSize) = 0;
    virtual void SetBSplineData(int depth, int boundaryType) = 0;
    // Builds the octree from the stream; returns the number of points used.
    virtual int SetTree(PointStream<float>& stream, int maxDepth, int minDepth, int kernelDepth,
                        float samplesPerNode, float scale, bool useConfidence, float pointWeight,
                        int adaptiveExponent) = 0;
    virtual void ClipTree() = 0;
    virtual void Finalize(int isoDivide) = 0;
    virtual void SetLaplacianConstraints() = 0;
    virtual void Solve(int solverDivide, bool showResidual, int minIters, double accuracy, int maxSolveDepth,
                       int fixedIters) = 0;
    virtual float GetIsoValue() = 0;
    // Vertices come out in the coordinates of the input points.
    virtual void ExtractIsoSurface(float isoValue, int isoDivide, CoredMeshData<PVertex<float>>& mesh,
                                   bool fullDepthIso, bool nonLinearFit, bool addBarycenter, bool polygonMesh) = 0;
    // Frees the tree and the B-spline tables.
    virtual void Release() = 0;
};

// The solver of the packaged surface-reconstruction library on the given
// number of threads (0: one per hardware thread). The reconstruction entry
// runs it on one: the library sums its constraints and solver residuals per
// thread, so every other count gives a (slightly) different surface, and a
// scan must rebuild to the same mesh.
std::unique_ptr<PoissonBackend> CreateLibraryPoissonBackend(int threads = 1);

} // namespace vpoisson
