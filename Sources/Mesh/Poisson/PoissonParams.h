#pragma once

namespace vpoisson {

// Settings of one screened Poisson reconstruction run.
struct PoissonParams
{
    bool NoClipTree = false;  // false: prune empty subtrees after building
    bool PolygonMesh = false; // true: polygons, false: triangles
    bool NonManifold = false; // false: polygons may be closed with a barycentre vertex
    int MaxSolveDepth = 0;    // below 1 means Depth
    float SolverAccuracy = 0.001f;
    int FixedIters = -1; // -1: the accuracy decides
    int MinIters = 24;
    int AdaptiveExponent = 1;
    bool UseConfidence = true; // kept for callers; the stream hands out unit normals
    float PointWeight = 4.0f;
    int Depth = 8;
    int MinDepth = 5;
    int SolverDivide = 8;
    int IsoDivide = 8;
    int KernelDepth = -1; // negative: Depth - 2
    float SamplesPerNode = 1.0f;
    float Scale = 1.25f;
    int BoundaryType = 1; // the tree uses only its sign
};

} // namespace vpoisson
