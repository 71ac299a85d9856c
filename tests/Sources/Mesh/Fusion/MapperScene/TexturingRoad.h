#pragma once
// The texturing scene taken the whole road through the fusion's entry: the
// shots out of register with their poses, a fusion given them, and the
// measures of a textured result (held-out PSNR, colour jump across seams)
// that serve our result and any other tool's alike. Used by the end-to-end
// texturing test and the texturing benchmark.
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingScene.h"

#include <memory>
#include <string>
#include <vector>

class OrbFusion;
class Preset;

namespace texturingscene {

// Shifts an image's content by (dx, dy) pixels; uncovered pixels repeat
// the border.
Image Jitter(const Image& image, int dx, int dy);
// The turntable shots with their gains, each shifted by one to three
// pixels across and down.
std::vector<Image> JitteredShots(const Scene& scene);

// A preset with every texturing step on: labelling, denoising, filling and
// seam blending with the given band radius.
std::shared_ptr<Preset> EveryStepPreset(int mode, int edgeRadius);
// Gives the fusion the scene's mesh (with topology) and the shots as its
// captured camera shots at the scene's poses.
void LoadFusion(OrbFusion& fusion, const Scene& scene, const std::vector<Image>& shots);

// A textured mesh and its images: tag t samples images[t].
struct TexturedResult
{
    OrbMesh mesh;
    std::vector<Image> images;
};
// The fusion's mesh and its decoded shots after the placeholder.
TexturedResult TakeResult(OrbFusion& fusion);

// Mean colour jump across seams: edges whose faces read different images,
// or one image at different coordinates. Each side is sampled just inside
// its own face, near the shared edge, so no sample sits on the seam line.
double MeanSeamJump(const TexturedResult& result);
// Mean PSNR of the held-out views against the truth; with a path stem,
// each view's truth and render are kept as PNGs "<stem>_held_out_<n>_*".
double MeanHeldOutPsnr(const TexturedResult& result, const Scene& scene, const std::string& stem = std::string());

} // namespace texturingscene
