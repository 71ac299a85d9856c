#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RecFrameData;
struct DepthDistortionMap;

// Pieces of the depth-distortion map generators.

// The ideal 16-bit depth image of the plane n . p = d, its rays cast by the
// depth-to-point conversion the recorder uses (x from 0.5 - column / width
// with the horizontal field of view, y from 0.5 - row / height with the
// vertical one), so a tilted plane meets the points it was fitted to.
// Depths are truncated; rays that miss the plane or leave 16 bits give 0.
std::vector<std::uint16_t> PlaneDepthImage(int width, int height, float hfov, float vfov, const float normal[3],
                                           float distance);

// The same rays' depths unquantised (0 where PlaneDepthImage gives 0). The
// plane generator measures its differences against these: against whole
// units every difference would carry the truncation, on average half a unit
// that the map would then take for sensor error and subtract from every
// corrected depth.
std::vector<float> PlaneDepths(int width, int height, float hfov, float vfov, const float normal[3], float distance);

// Least-squares plane of a depth part (16-bit depth, or a point cloud of
// four floats per pixel in metres, taken in millimetres); plane = (nx, ny,
// nz, d) as fitted. True when the plane faces the camera to within the
// tolerance: tolerance > 1 - |nz| with the normal turned to d >= 0.
bool FitViewPlane(const RecFrameData& part, float tolerance, float plane[4] = nullptr);

// Adjugate over determinant; no check of a zero determinant.
void Mat3Inverse(const double in[9], double out[9]);

// Per-pixel sums of the quadratic fit y ~ c0 x^2 + c1 x + c2, in single
// precision as the map's coefficients are.
class PixelQuadraticFit
{
public:
    PixelQuadraticFit(int width, int height);
    // Adds every pixel whose measured value is not 0: a zero difference is
    // a pixel that met its true depth, a sample the fit must keep.
    void AddFrame(const float* measured, const float* difference);
    // Pixels with at least minSamples pairs get the least-squares
    // coefficients; the others, and pixels whose equations are singular
    // (a wall that never moved), keep (0, 0, 0).
    void Solve(int minSamples, DepthDistortionMap& map) const;

private:
    int m_width;
    int m_height;
    // Per pixel: count, sum x, x^2, x^3, x^4, y, xy, x^2 y.
    std::vector<float> m_sums;
};
