#pragma once
// The texturing scene: an icosphere of 0.15 m radius resting on a box, both
// coloured by a procedural texture (a soft checker plus a gradient), seen
// by 24 turntable views and two held-out views with exact poses. A CPU
// rasteriser renders the true colours; the same rasteriser renders a
// textured mesh from its shots. Used by the texturing tests and benchmarks.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace texturingscene {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr float kFocal = 1100.0f;

struct View
{
    // Mesh to camera, column-major; the camera looks along +z, image rows
    // go along +y.
    std::array<float, 16> pose;
};

struct Image
{
    int width = kWidth;
    int height = kHeight;
    std::vector<uint8_t> bgra;      // rows from the top
    std::vector<uint8_t> covered;   // 1 where the mesh was drawn
};

struct Options
{
    int subdivisions = 5;        // 20 * 4^5 = 20480 sphere faces
    // Each turntable shot's colours scaled by its own gain (ShotGain).
    bool perViewGains = false;
    // Gains run 1 +- this amplitude.
    float gainAmplitude = 0.08f;
};

struct Scene
{
    OrbMesh mesh;                // faces wound outwards
    std::vector<View> views;     // turntable
    std::vector<View> heldOut;   // not given to texturing
    std::vector<float> gains;    // per turntable view; 1 without gains
};

Scene Build(const Options& options = {});
View LookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ);
// The true colour (B, G, R) of a surface point.
std::array<uint8_t, 3> TrueColour(const vmesh::Float3& point);
// The true colours as the view sees them; with gain != 1 scaled by it.
Image RenderTruth(const OrbMesh& mesh, const View& view, float gain = 1.0f);
// The mesh coloured from its texture coordinates and face tags: tag t
// samples shots[t] (bilinear), tag -1 draws black.
Image RenderTextured(const OrbMesh& mesh, const View& view, const std::vector<const Image*>& shots);
// Over the pixels the truth covers.
double Psnr(const Image& truth, const Image& rendered);
bool SavePng(const Image& image, const char* path);

} // namespace texturingscene
