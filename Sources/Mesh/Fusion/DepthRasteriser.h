#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstddef>

// The pixels a drawing may have written: columns x0..x1, rows y0..y1;
// empty when x0 > x1.
struct DepthImageRect
{
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
};

// Where the pixel centres of a depth image lie.
enum class DepthPixelCentres {
    // At the integer positions (width - 1)(x + 1)/2, (height - 1)(y + 1)/2
    // of the point test's own mapping: a point on a drawn surface finds its
    // own depth.
    kPointTest,
    // Where a GL viewport of the image's size puts them, so that the image
    // is the one the GPU render draws: column i covers x from 2i/width - 1
    // to 2(i + 1)/width - 1 and is drawn where its middle is covered,
    // likewise rows on y.
    kGlViewport,
};

// Draws triangles given in image coordinates (x, y in [-1, 1], depth) into
// a depth image of width x height that keeps the nearest depth per pixel
// (0: no surface yet). Three corners per triangle. Pixels are drawn where
// their centres are covered, edges included; triangles with a corner at
// depth 0 or behind, degenerate or non-finite ones are left out. Returns
// the rectangle of pixels it may have written.
DepthImageRect RasteriseDepthTriangles(const vmesh::Float3* corners, size_t triangleCount, float* depth, int width,
                                       int height, DepthPixelCentres centres);
