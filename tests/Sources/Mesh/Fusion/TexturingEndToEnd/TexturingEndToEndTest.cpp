// Texturing end to end through the fusion's entry, every step on, on the
// rendered scene with per-view gains and shots out of register with their
// poses: blended seams against the same run with no seam band, both against
// the true colours in held-out views.
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingRoad.h"

#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/Sources/Mesh/TexturingTasks/RenderSystemFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <mutex>
#include <string>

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

struct Outcome
{
    std::vector<std::string> stages; // progress labels, repeats folded
    std::vector<std::string> log;
    TexturedResult result;
    size_t untextured = 0;
};

Outcome Texture(const Scene& scene, const std::vector<Image>& shots, int mode, int edgeRadius, bool filling = true)
{
    fusiontest::SoupFusion fusion;
    auto preset = EveryStepPreset(mode, edgeRadius);
    preset->EnableBlackHolesFilling = filling;
    fusion.SetPreset(preset);
    LoadFusion(fusion, scene, shots);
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
    out.result = TakeResult(fusion);
    const OrbMesh& mesh = out.result.mesh;
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        out.untextured += !mesh.IsFaceDeleted(f) && mesh.Faces()[f].tag < 0;
    return out;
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

// The scene with per-view gains and its shots out of register, made once
// per program.
struct Road
{
    Scene scene;
    std::vector<Image> shots;
};
const Road& TheRoad()
{
    static const Road road = [] {
        Options options;
        options.subdivisions = 4;
        options.perViewGains = true;
        Road r{Build(options), {}};
        r.shots = JitteredShots(r.scene);
        return r;
    }();
    return road;
}

// The pedestal's top under the sphere and its underside are seen by no
// view: without filling they stay untextured and no page is added.
TEST_F(TexturingEndToEnd, WithoutFillingFacesNoViewSeesStayUntextured)
{
    const Outcome unfilled = Texture(TheRoad().scene, TheRoad().shots, 1, kEdgeRadius, false);
    EXPECT_GT(unfilled.untextured, 0u);
    EXPECT_EQ(unfilled.result.images.size(), TheRoad().scene.views.size());
    EXPECT_FALSE(Logged(unfilled, "Starting filling..."));
}

// Every step on, in one mode: the same run with no seam band (EdgeRadius 0,
// denoising and filling as before) is the baseline. The modes are separate
// tests so that the sanitizer pass runs them side by side.
class TexturingEndToEndMode : public TexturingEndToEnd, public ::testing::WithParamInterface<int>
{
};

TEST_P(TexturingEndToEndMode, BlendingHalvesTheSeamJumpsWithoutLosingTheTruth)
{
    const Scene& scene = TheRoad().scene;
    const int mode = GetParam();
    const Outcome plain = Texture(scene, TheRoad().shots, mode, 0);
    const Outcome blended = Texture(scene, TheRoad().shots, mode, kEdgeRadius);
    const std::string name = "mode" + std::to_string(mode);

    EXPECT_EQ(blended.stages, ExpectedStages(mode));
    EXPECT_TRUE(Logged(blended, "Starting filling..."));
    EXPECT_TRUE(Logged(blended, "Filling complete."));
    EXPECT_EQ(blended.untextured, 0u) << "faces no view sees end textured";
    EXPECT_GT(blended.result.images.size(), scene.views.size()) << "filling added its pages";

    const double plainJump = MeanSeamJump(plain.result), blendedJump = MeanSeamJump(blended.result);
    QDir().mkpath(QStringLiteral("texturing_end_to_end"));
    const std::string stem = "texturing_end_to_end/" + name;
    const double plainPsnr = MeanHeldOutPsnr(plain.result, scene, stem + "_plain");
    const double blendedPsnr = MeanHeldOutPsnr(blended.result, scene, stem + "_blended");
    for (const char* kept : {"_blended_held_out_0_truth.png", "_blended_held_out_0_textured.png"})
        EXPECT_TRUE(QFile::exists(QString::fromStdString(stem + kept))) << kept;
    std::printf("%s: seam jump %.2f -> %.2f, held-out PSNR %.2f -> %.2f dB\n", name.c_str(), plainJump, blendedJump,
                plainPsnr, blendedPsnr);
    EXPECT_GT(plainJump, 0.0);
    EXPECT_LE(blendedJump, 0.5 * plainJump);
    EXPECT_GE(blendedPsnr, plainPsnr);
}

INSTANTIATE_TEST_SUITE_P(Modes, TexturingEndToEndMode, ::testing::Values(1, 2));

} // namespace
