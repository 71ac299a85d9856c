// Texturing end to end through the fusion's entry, every step on, on the
// rendered scene with per-view gains and shots out of register with their
// poses: blended seams against the same run with no seam band, both against
// the true colours in held-out views.
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingScene.h"

#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Mesh/Fusion/ViewSampling.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/TexturingTasks/RenderSystemFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <algorithm>
#include <mutex>
#include <string>

using vmesh::Float2;
using vmesh::Float3;

namespace {

using namespace texturingscene;

// The shipped presets' seam band.
constexpr int kEdgeRadius = 45;

std::mutex g_eventsLock;
std::vector<std::string> g_progress;
std::vector<std::string> g_log;

void OnProgress(float, const char* text)
{
    std::lock_guard<std::mutex> hold(g_eventsLock);
    g_progress.emplace_back(text);
}
void OnLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> hold(g_eventsLock);
    g_log.push_back(text.toStdString());
}

class TexturingEndToEnd : public texturingtest::RenderSystemTest
{
protected:
    static void SetUpTestSuite()
    {
        texturingtest::RenderSystemTest::SetUpTestSuite();
        static std::once_flag once;
        std::call_once(once, [] {
            LogHub::AddProgressListener(&OnProgress);
            LogHub::AddLogListener(&OnLog);
        });
    }
};

// Shifts an image's content by (dx, dy) pixels; uncovered pixels repeat
// the border.
Image Jitter(const Image& image, int dx, int dy)
{
    Image out = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int sx = std::clamp(x - dx, 0, image.width - 1), sy = std::clamp(y - dy, 0, image.height - 1);
            std::copy_n(&image.bgra[size_t(sy * image.width + sx) * 4], 4, &out.bgra[size_t(y * image.width + x) * 4]);
        }
    return out;
}

struct Outcome
{
    std::vector<std::string> stages; // progress labels, repeats folded
    std::vector<std::string> log;
    OrbMesh mesh;
    std::vector<Image> shots; // shot t + 1 of the fusion at index t
    size_t untextured = 0;
};

Outcome Texture(const Scene& scene, int mode, int edgeRadius, bool filling = true)
{
    fusiontest::SoupFusion fusion;
    auto preset = fusiontest::PlainPreset();
    preset->TextureMesh = mode;
    preset->EnableEnergyOptimization = 1;
    preset->DataWeight = 2000.0f;
    preset->SmoothSteps = 4;
    preset->OptimizationSteps = mode == 2 ? 2 : 5;
    preset->EnablePoissonBlending = true;
    preset->EnableBlackHolesFilling = filling;
    preset->SharpenAndDenoiseTextures = true;
    preset->EdgeRadius = edgeRadius;
    fusion.SetPreset(preset);
    *fusion.GetMesh() = scene.mesh;
    fusion.GetMesh()->UpdateTopology();
    StreamCameraParams camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.fx = camera.fy = kFocal;
    camera.cx = (kWidth - 1) / 2.0f;
    camera.cy = (kHeight - 1) / 2.0f;
    for (size_t v = 0; v < scene.views.size(); ++v) {
        const Image shot = Jitter(RenderTruth(scene.mesh, scene.views[v], scene.gains[v]), 1 + int(v % 3),
                                  -1 - int((v / 3) % 3));
        FusionShot record = FusionShot::Default();
        record.SetSize(kWidth, kHeight);
        record.SetKind(FusionShot::kCameraShot);
        record.SetColourCamera(camera);
        record.SetDepthCamera(camera);
        record.SetPose(scene.views[v].pose);
        record.SetData(shot.bgra);
        fusion.FirstShots().push_back(std::move(record));
    }
    {
        std::lock_guard<std::mutex> hold(g_eventsLock);
        g_progress.clear();
        g_log.clear();
    }
    Outcome out;
    EXPECT_TRUE(fusion.StartTexturing(false, nullptr));
    {
        std::lock_guard<std::mutex> hold(g_eventsLock);
        for (const std::string& label : g_progress)
            if (out.stages.empty() || out.stages.back() != label)
                out.stages.push_back(label);
        out.log = g_log;
    }
    out.mesh = *fusion.GetMesh();
    out.mesh.UpdateTopology();
    for (int s = 1; s < fusion.GetShotCount(); ++s) {
        const vmesh::ShotImage* shot = fusion.GetShot(s);
        Image image;
        image.width = int(shot->width);
        image.height = int(shot->height);
        image.bgra.assign(shot->pixels, shot->pixels + size_t(shot->width * shot->height * 4));
        out.shots.push_back(std::move(image));
    }
    for (size_t f = 0; f < out.mesh.Faces().size(); ++f)
        out.untextured += !out.mesh.IsFaceDeleted(f) && out.mesh.Faces()[f].tag < 0;
    return out;
}

bool SamePoint(const Float3& a, const Float3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Mean colour difference across seams between views: along each edge
// whose faces come from different views, each face read from its own image
// just inside itself (kInside of the way towards its third corner, under a
// pixel at this scene's face sizes), so neither sample sits on the seam
// line that blending paints in the neighbour's colours.
constexpr float kInside = 0.05f;

double MeanSeamJump(const Outcome& o)
{
    const OrbMesh& mesh = o.mesh;
    auto corner = [&](size_t face, int k) -> const OrbMesh::Vertex& {
        return mesh.Vertices()[size_t(mesh.Faces()[face].corner[k])];
    };
    auto uvOf = [&](const OrbMesh::Vertex& r) {
        return r.texCoord >= 0 && size_t(r.texCoord) < mesh.TexCoords().size() ? mesh.TexCoords()[size_t(r.texCoord)]
                                                                               : Float2{-1, -1};
    };
    double sum = 0.0;
    size_t samples = 0;
    for (size_t a = 0; a < mesh.Faces().size(); ++a)
        for (int e = 0; e < 3; ++e) {
            const int32_t b = mesh.FaceFace()[a * 6 + size_t(e)];
            if (b < 0 || size_t(b) >= a || mesh.IsFaceDeleted(a) || mesh.IsFaceDeleted(size_t(b)))
                continue;
            const int ta = mesh.Faces()[a].tag, tb = mesh.Faces()[size_t(b)].tag;
            // Camera views only: the pages filling adds have no seam partner
            // in the scene's images worth measuring.
            if (ta < 0 || tb < 0 || ta == tb || ta >= 24 || tb >= 24)
                continue;
            // Per face: the uv of the two shared corners, then the third.
            Float2 uvA[3], uvB[3];
            int shared = 0, thirdA = 3, thirdB = 3;
            bool usedB[3] = {false, false, false};
            for (int k = 0; k < 3; ++k) {
                const Float3& p = mesh.Positions()[size_t(corner(a, k).position)];
                int match = -1;
                for (int m = 0; m < 3 && match < 0; ++m)
                    if (SamePoint(p, mesh.Positions()[size_t(corner(size_t(b), m).position)]))
                        match = m;
                if (match < 0 || shared == 2) {
                    thirdA = k;
                    continue;
                }
                uvA[shared] = uvOf(corner(a, k));
                uvB[shared] = uvOf(corner(size_t(b), match));
                usedB[match] = true;
                ++shared;
            }
            if (shared < 2 || thirdA == 3)
                continue;
            for (int m = 0; m < 3; ++m)
                if (!usedB[m])
                    thirdB = m;
            uvA[2] = uvOf(corner(a, thirdA));
            uvB[2] = uvOf(corner(size_t(b), thirdB));
            const Image& ia = o.shots[size_t(ta)];
            const Image& ib = o.shots[size_t(tb)];
            for (float s : {0.25f, 0.5f, 0.75f}) {
                auto inside = [s](const Float2* uv) {
                    const Float2 onEdge{uv[0].u + (uv[1].u - uv[0].u) * s, uv[0].v + (uv[1].v - uv[0].v) * s};
                    return Float2{onEdge.u + kInside * (uv[2].u - onEdge.u), onEdge.v + kInside * (uv[2].v - onEdge.v)};
                };
                const Float2 pa = inside(uvA), pb = inside(uvB);
                const auto ca = viewsampling::Bilinear(ia.bgra.data(), ia.width, ia.height, pa.u, pa.v);
                const auto cb = viewsampling::Bilinear(ib.bgra.data(), ib.width, ib.height, pb.u, pb.v);
                sum += double(viewsampling::Jump(ca, cb) - 1);
                ++samples;
            }
        }
    return samples ? sum / double(samples) : 0.0;
}

double MeanHeldOutPsnr(const Outcome& o, const Scene& scene, const std::string& stem)
{
    std::vector<const Image*> shots;
    for (const Image& image : o.shots)
        shots.push_back(&image);
    double sum = 0.0;
    QDir().mkpath(QStringLiteral("texturing_end_to_end"));
    for (size_t h = 0; h < scene.heldOut.size(); ++h) {
        const Image truth = RenderTruth(scene.mesh, scene.heldOut[h]);
        const Image rendered = RenderTextured(o.mesh, scene.heldOut[h], shots);
        sum += Psnr(truth, rendered);
        const std::string path = "texturing_end_to_end/" + stem + "_held_out_" + std::to_string(h);
        EXPECT_TRUE(SavePng(truth, (path + "_truth.png").c_str()));
        EXPECT_TRUE(SavePng(rendered, (path + "_textured.png").c_str()));
    }
    return sum / double(scene.heldOut.size());
}

std::vector<std::string> ExpectedStages(int mode)
{
    std::vector<std::string> stages = {"Start texturing"};
    if (mode == 1) {
        stages.insert(stages.end(), {"Projecting points", "Depth occluding", "Tags initialization", "Texture mapping"});
    } else {
        stages.insert(stages.end(), {"Projecting points", "Depth occluding", "Tags initialization", "Texture mapping",
                                     "Projecting points", "Texture mapping", "Projecting points", "Texture mapping"});
    }
    stages.insert(stages.end(), {"UV post-processing", "Applying denoising filters", "Fixing textures",
                                 "Blending seams", "Blending"});
    return stages;
}

bool Logged(const Outcome& o, const std::string& line)
{
    return std::find(o.log.begin(), o.log.end(), line) != o.log.end();
}

TEST_F(TexturingEndToEnd, BlendingHalvesTheSeamJumpsWithoutLosingTheTruth)
{
    Options options;
    options.subdivisions = 4;
    options.perViewGains = true;
    const Scene scene = Build(options);
    // The pedestal's top under the sphere and its underside are seen by no
    // view; filling gives them texture.
    const Outcome unfilled = Texture(scene, 1, kEdgeRadius, false);
    EXPECT_GT(unfilled.untextured, 0u);
    EXPECT_EQ(unfilled.shots.size(), scene.views.size());
    for (int mode : {1, 2}) {
        const Outcome plain = Texture(scene, mode, 0);
        const Outcome blended = Texture(scene, mode, kEdgeRadius);
        const std::string name = "mode" + std::to_string(mode);

        EXPECT_EQ(blended.stages, ExpectedStages(mode)) << name;
        EXPECT_TRUE(Logged(blended, "Starting filling...")) << name;
        EXPECT_TRUE(Logged(blended, "Filling complete.")) << name;
        EXPECT_EQ(blended.untextured, 0u) << name << ": faces no view sees end textured";
        EXPECT_GT(blended.shots.size(), scene.views.size()) << name << ": filling added its pages";

        const double plainJump = MeanSeamJump(plain), blendedJump = MeanSeamJump(blended);
        const double plainPsnr = MeanHeldOutPsnr(plain, scene, name + "_plain");
        const double blendedPsnr = MeanHeldOutPsnr(blended, scene, name + "_blended");
        std::printf("%s: seam jump %.2f -> %.2f, held-out PSNR %.2f -> %.2f dB\n", name.c_str(), plainJump,
                    blendedJump, plainPsnr, blendedPsnr);
        EXPECT_GT(plainJump, 0.0) << name;
        EXPECT_LE(blendedJump, 0.5 * plainJump) << name;
        EXPECT_GE(blendedPsnr, plainPsnr) << name;
    }
}

} // namespace
