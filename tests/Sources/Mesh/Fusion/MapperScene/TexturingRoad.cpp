/*
 * Makes the inputs for an end-to-end texturing run and scores what comes out of it. Rendered views
 * are shifted a few pixels against their exact poses, then copied with the mesh and camera into a
 * fusion. The textured mesh and shots are later copied back out as a TexturedResult, which both
 * measures read without changing it. Images are tied to faces by index alone: a face's tag is a
 * position in the image list, so that list must keep its order from loading to scoring.
 */
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingRoad.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/ViewSampling.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <algorithm>

using vmesh::Float2;
using vmesh::Float3;

namespace texturingscene {

namespace {

// Samples a fifth of a pixel or so inside a face of this scene's size.
constexpr float kInside = 0.05f;

} // namespace

// Each output pixel fetches its own source, so the shift leaves no holes. With dx = 1, output x =
// 5 reads x = 4, while x = 0 would read -1, which the clamp turns into 0.
Image Jitter(const Image& image, int dx, int dy)
{
    // The copy brings the size and the coverage mask along; only the colours are rewritten below.
    Image out = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int sx = std::clamp(x - dx, 0, image.width - 1), sy = std::clamp(y - dy, 0, image.height - 1);
            std::copy_n(&image.bgra[size_t(sy * image.width + sx) * 4], 4, &out.bgra[size_t(y * image.width + x) * 4]);
        }
    return out;
}

std::vector<Image> JitteredShots(const Scene& scene)
{
    std::vector<Image> shots;
    // The shifts cycle through nine pairs, so consecutive views disagree about where the surface
    // is. View 5 gets dx = 1 + 2 = 3 and dy = -1 - 1 = -2, that is, right and up.
    for (size_t v = 0; v < scene.views.size(); ++v)
        shots.push_back(Jitter(RenderTruth(scene.mesh, scene.views[v], scene.gains[v]), 1 + int(v % 3),
                               -1 - int((v / 3) % 3)));
    return shots;
}

// Returns a new object on each call, so a caller may alter its preset without affecting another
// run.
std::shared_ptr<Preset> EveryStepPreset(int mode, int edgeRadius)
{
    auto preset = std::make_shared<Preset>();
    preset->TextureMesh = mode;
    preset->EnableEnergyOptimization = 1;
    preset->DataWeight = 2000.0f;
    preset->SmoothSteps = 4;
    preset->OptimizationSteps = mode == 2 ? 2 : 5;
    preset->EnablePoissonBlending = true;
    preset->EnableBlackHolesFilling = true;
    preset->SharpenAndDenoiseTextures = true;
    preset->EdgeRadius = edgeRadius;
    return preset;
}

void LoadFusion(OrbFusion& fusion, const Scene& scene, const std::vector<Image>& shots)
{
    *fusion.GetMesh() = scene.mesh;
    // The assignment above replaces the whole mesh, so the topology has to be built after it.
    fusion.GetMesh()->UpdateTopology();
    StreamCameraParams camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.fx = camera.fy = kFocal;
    // Pixel centres sit at whole coordinates, so the middle of 1280 columns is 639.5. This must
    // equal the rasteriser's kCx and kCy, or the shots would be off their poses by more than the
    // intended jitter.
    camera.cx = (kWidth - 1) / 2.0f;
    camera.cy = (kHeight - 1) / 2.0f;
    // The shorter list sets the count, so no pose is stored without its image.
    for (size_t v = 0; v < scene.views.size() && v < shots.size(); ++v) {
        FusionShot record = FusionShot::Default();
        record.SetSize(kWidth, kHeight);
        record.SetKind(FusionShot::kCameraShot);
        record.SetColourCamera(camera);
        record.SetDepthCamera(camera);
        record.SetPose(scene.views[v].pose);
        record.SetData(shots[v].bgra);
        fusion.FirstShots().push_back(std::move(record));
    }
}

TexturedResult TakeResult(OrbFusion& fusion)
{
    TexturedResult out;
    out.mesh = *fusion.GetMesh();
    // Shot 0 is skipped, so shot s lands in images[s - 1], where tag s - 1 looks for it.
    for (int s = 1; s < fusion.GetShotCount(); ++s) {
        const vmesh::ShotImage* shot = fusion.GetShot(s);
        Image image;
        image.width = int(shot->width);
        image.height = int(shot->height);
        // The pixels are copied, four bytes each, so the result can outlive the fusion. The
        // coverage mask stays empty.
        image.bgra.assign(shot->pixels, shot->pixels + size_t(shot->width * shot->height * 4));
        out.images.push_back(std::move(image));
    }
    return out;
}

double MeanSeamJump(const TexturedResult& result)
{
    // Building topology changes the mesh and the result is const, hence the copy.
    OrbMesh mesh = result.mesh;
    mesh.UpdateTopology();
    auto record = [&](size_t f, int k) -> const OrbMesh::Vertex& {
        return mesh.Vertices()[size_t(mesh.Faces()[f].corner[k])];
    };
    // A missing coordinate becomes (-1, -1), so two corners without one compare equal.
    auto uvOf = [&](const OrbMesh::Vertex& v) {
        return v.texCoord >= 0 && size_t(v.texCoord) < mesh.TexCoords().size() ? mesh.TexCoords()[size_t(v.texCoord)]
                                                                               : Float2{-1, -1};
    };
    double sum = 0.0;
    size_t samples = 0;
    for (size_t a = 0; a < mesh.Faces().size(); ++a)
        for (int e = 0; e < 3; ++e) {
            const int32_t b = mesh.FaceFace()[a * 6 + size_t(e)];
            // Neighbours see each other from both sides; taking the pair only when b < a counts
            // their edge once.
            if (b < 0 || size_t(b) >= a || mesh.IsFaceDeleted(a) || mesh.IsFaceDeleted(size_t(b)))
                continue;
            const int ta = mesh.Faces()[a].tag, tb = mesh.Faces()[size_t(b)].tag;
            if (ta < 0 || tb < 0 || size_t(ta) >= result.images.size() || size_t(tb) >= result.images.size())
                continue;
            // The two shared corners in both faces, then each face's third.
            Float2 uvA[3], uvB[3];
            int shared = 0, thirdA = -1;
            bool usedB[3] = {false, false, false};
            for (int k = 0; k < 3; ++k) {
                const Float3& p = mesh.Positions()[size_t(record(a, k).position)];
                int match = -1;
                for (int m = 0; m < 3 && match < 0; ++m) {
                    const Float3& q = mesh.Positions()[size_t(record(size_t(b), m).position)];
                    // Corners are matched by exact coordinates rather than by index, so faces
                    // still pair up where one point is stored as two positions.
                    if (p.x == q.x && p.y == q.y && p.z == q.z)
                        match = m;
                }
                if (match < 0 || shared == 2) {
                    thirdA = k;
                    continue;
                }
                uvA[shared] = uvOf(record(a, k));
                uvB[shared] = uvOf(record(size_t(b), match));
                usedB[match] = true;
                ++shared;
            }
            if (shared < 2 || thirdA < 0)
                continue;
            if (ta == tb && uvA[0].u == uvB[0].u && uvA[0].v == uvB[0].v && uvA[1].u == uvB[1].u
                && uvA[1].v == uvB[1].v)
                continue; // no seam
            for (int m = 0; m < 3; ++m)
                if (!usedB[m])
                    uvB[2] = uvOf(record(size_t(b), m));
            uvA[2] = uvOf(record(a, thirdA));
            const Image& ia = result.images[size_t(ta)];
            const Image& ib = result.images[size_t(tb)];
            for (float s : {0.25f, 0.5f, 0.75f}) {
                auto inside = [s](const Float2* uv) {
                    // Takes the point at s along the edge, then moves it 5% towards the third
                    // corner. For the edge (0, 0) to (1, 0), third corner (0, 1) and s = 0.5, the
                    // sample is (0.475, 0.05).
                    const Float2 edge{uv[0].u + (uv[1].u - uv[0].u) * s, uv[0].v + (uv[1].v - uv[0].v) * s};
                    return Float2{edge.u + kInside * (uv[2].u - edge.u), edge.v + kInside * (uv[2].v - edge.v)};
                };
                const Float2 pa = inside(uvA), pb = inside(uvB);
                const auto ca = viewsampling::Bilinear(ia.bgra.data(), ia.width, ia.height, pa.u, pa.v);
                const auto cb = viewsampling::Bilinear(ib.bgra.data(), ib.width, ib.height, pb.u, pb.v);
                // A pair for which Jump returns 1 adds nothing to the sum but still counts as a
                // sample.
                sum += double(viewsampling::Jump(ca, cb) - 1);
                ++samples;
            }
        }
    return samples ? sum / double(samples) : 0.0;
}

// Needs at least one held-out view, because the sum is divided by their number.
double MeanHeldOutPsnr(const TexturedResult& result, const Scene& scene, const std::string& stem)
{
    // The pointers keep the image order, so tags still index them, and they stay valid only as
    // long as result does.
    std::vector<const Image*> images;
    for (const Image& image : result.images)
        images.push_back(&image);
    double sum = 0.0;
    for (size_t h = 0; h < scene.heldOut.size(); ++h) {
        // The truth is rendered with gain 1, so exposure differences left in the textures lower
        // the score.
        const Image truth = RenderTruth(scene.mesh, scene.heldOut[h]);
        const Image rendered = RenderTextured(result.mesh, scene.heldOut[h], images);
        sum += Psnr(truth, rendered);
        if (!stem.empty()) {
            const std::string path = stem + "_held_out_" + std::to_string(h);
            SavePng(truth, (path + "_truth.png").c_str());
            SavePng(rendered, (path + "_textured.png").c_str());
        }
    }
    return sum / double(scene.heldOut.size());
}

} // namespace texturingscene
