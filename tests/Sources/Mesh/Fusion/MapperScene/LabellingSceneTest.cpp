// The view labelling on the rendered scene: shots with their own gains, and
// shots slightly out of register with their poses.
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingRoad.h"

#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Mesh/Fusion/ViewSampling.h"
#include "Sources/Mesh/GraphCut/AlphaExpansion.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdio>
#include <mutex>

using vmesh::Float2;
using vmesh::Float3;

namespace {

using namespace texturingscene;

// One texturing run and what it leaves behind. The entries of shots stand in the order of the
// scene's views, so a face's tag indexes them directly. The mapper is declared after the fusion it
// is built from and is therefore destroyed before it.
struct Textured
{
    fusiontest::SoupFusion fusion;
    std::shared_ptr<Preset> preset = fusiontest::PlainPreset();
    std::unique_ptr<TextureMapper> mapper;
    std::vector<Image> shots;
};

// Renders one shot per view, hands the shots to the fusion with the mesh and runs the mapper. It
// returns void because ASSERT_TRUE can only leave such a function; a failed assertion ends this
// call but not the calling test.
void Texture(Textured& t, const Scene& scene, int mode, bool labelling, bool jitter)
{
    t.preset->TextureMesh = mode;
    t.preset->EnableEnergyOptimization = labelling ? 1 : 0;
    t.preset->EnablePoissonBlending = false;
    t.preset->DataWeight = 2000.0f;
    t.preset->SmoothSteps = 4;
    t.preset->OptimizationSteps = mode == 2 ? 2 : 5;
    t.fusion.SetPreset(t.preset);
    *t.fusion.GetMesh() = scene.mesh;
    // The mesh has just been replaced, so its neighbour table is built here; ForEachTexturedPair
    // and PlainLabelling both read it through FaceFace().
    t.fusion.GetMesh()->UpdateFaceFaceTopology();
    StreamCameraParams camera;
    camera.width = kWidth;
    camera.height = kHeight;
    camera.fx = camera.fy = kFocal;
    camera.cx = (kWidth - 1) / 2.0f;
    camera.cy = (kHeight - 1) / 2.0f;
    for (size_t v = 0; v < scene.views.size(); ++v) {
        // With jitter the picture moves while the pose handed over below stays as it was. The two
        // offsets run through 1 to 3 and -1 to -3: view 4 gets 2 and -2, and a pair first repeats
        // after nine views.
        Image shot = RenderTruth(scene.mesh, scene.views[v], scene.gains[v]);
        if (jitter)
            shot = Jitter(shot, 1 + int(v % 3), -1 - int((v / 3) % 3));
        FusionShot record = FusionShot::Default();
        record.SetSize(kWidth, kHeight);
        record.SetColourCamera(camera);
        record.SetDepthCamera(camera);
        record.SetPose(scene.views[v].pose);
        // The record takes its pixels from the image after any jitter, so the mapper and t.shots
        // see the same picture. The image is moved into t.shots only at the end of the loop, when
        // nothing here needs it any more.
        record.SetData(shot.bgra);
        t.fusion.FirstShots().push_back(std::move(record));
        t.shots.push_back(std::move(shot));
    }
    t.fusion.ClearShots();
    // The black shot goes in before decoding and takes the first place, so captured shot 0 becomes
    // GetShot(1). Tags still count the captured views from 0.
    t.fusion.AddBlackShot();
    ASSERT_TRUE(t.fusion.DecodeCapturedShots());
    t.mapper = std::make_unique<TextureMapper>(t.fusion, t.preset);
    ASSERT_TRUE(t.mapper->Run());
}

// Exact equality without a tolerance: corners match only if both faces store the same coordinates
// for the point.
bool SamePoint(const Float3& a, const Float3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Neighbouring faces (each pair once) that both carry a view.
template <typename Visit>
void ForEachTexturedPair(const OrbMesh& mesh, Visit visit)
{
    for (size_t a = 0; a < mesh.Faces().size(); ++a)
        for (int e = 0; e < 3; ++e) {
            // The table has six entries per face, and the first three name the faces across its
            // edges; a negative entry is a border.
            const int32_t b = mesh.FaceFace()[a * 6 + size_t(e)];
            // A pair is taken only from its higher face, so faces 3 and 7 are visited once, as (7,
            // 3). The tag checks drop pairs in which either face has no view.
            if (b < 0 || size_t(b) >= a || mesh.Faces()[a].tag < 0 || mesh.Faces()[size_t(b)].tag < 0)
                continue;
            visit(int(a), int(b));
        }
}

// The labelling's energy of the current tags, over faces with a view.
int64_t Energy(const Textured& t)
{
    // Tags are passed as labels, which fits mode 1, where a label is a view. In mode 2 a label
    // also carries the shift candidate, so this sum does not apply to such a run.
    const OrbMesh& mesh = *t.fusion.GetMesh();
    int64_t energy = 0;
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        if (mesh.Faces()[f].tag >= 0)
            energy += t.mapper->DataCost(f, mesh.Faces()[f].tag);
    ForEachTexturedPair(mesh, [&](int a, int b) {
        energy += t.mapper->SmoothCost(a, b, mesh.Faces()[size_t(a)].tag, mesh.Faces()[size_t(b)].tag);
    });
    return energy;
}

// An edge counts when its two faces carry different views; edges next to a face without a view are
// left out.
size_t SeamEdges(const OrbMesh& mesh)
{
    size_t seams = 0;
    ForEachTexturedPair(mesh, [&](int a, int b) { seams += mesh.Faces()[size_t(a)].tag != mesh.Faces()[size_t(b)].tag; });
    return seams;
}

// Texture coordinate of the face's corner at a point.
Float2 CornerUV(const OrbMesh& mesh, int face, const Float3& point)
{
    // The corner is found by position because the two faces at a seam can hold the same point with
    // different texture coordinates. A point that is not a corner and a corner without a
    // coordinate both give {-1, -1}.
    for (int k = 0; k < 3; ++k) {
        const OrbMesh::Vertex& r = mesh.Vertices()[size_t(mesh.Faces()[size_t(face)].corner[k])];
        if (SamePoint(mesh.Positions()[size_t(r.position)], point))
            return r.texCoord >= 0 ? mesh.TexCoords()[size_t(r.texCoord)] : Float2{-1, -1};
    }
    return {-1, -1};
}

// Mean colour difference along seam edges, each face read from its own
// shot at its own final texture coordinates.
double MeanSeamJump(const Textured& t)
{
    const OrbMesh& mesh = *t.fusion.GetMesh();
    double sum = 0.0;
    size_t samples = 0;
    ForEachTexturedPair(mesh, [&](int a, int b) {
        const int ta = mesh.Faces()[size_t(a)].tag, tb = mesh.Faces()[size_t(b)].tag;
        if (ta == tb)
            return;
        // Points common to both faces, in the order of face a's corners. Both faces are then
        // looked up with the same two points, so their samples run along the edge in the same
        // direction.
        std::vector<Float3> shared;
        for (int k = 0; k < 3; ++k) {
            const Float3& p = mesh.Positions()[size_t(mesh.Vertices()[size_t(mesh.Faces()[size_t(a)].corner[k])].position)];
            for (int m = 0; m < 3; ++m)
                if (SamePoint(p, mesh.Positions()[size_t(mesh.Vertices()[size_t(mesh.Faces()[size_t(b)].corner[m])].position)]))
                    shared.push_back(p);
        }
        if (shared.size() < 2)
            return;
        const Float2 a0 = CornerUV(mesh, a, shared[0]), a1 = CornerUV(mesh, a, shared[1]);
        const Float2 b0 = CornerUV(mesh, b, shared[0]), b1 = CornerUV(mesh, b, shared[1]);
        // Five samples at s = 0, 0.25, 0.5, 0.75 and 1, both ends included, with the coordinates
        // interpolated linearly within each face.
        for (int j = 0; j <= 4; ++j) {
            const float s = j / 4.0f;
            const auto ca = viewsampling::Bilinear(t.shots[size_t(ta)].bgra.data(), kWidth, kHeight,
                                                   a0.u + (a1.u - a0.u) * s, a0.v + (a1.v - a0.v) * s);
            const auto cb = viewsampling::Bilinear(t.shots[size_t(tb)].bgra.data(), kWidth, kHeight,
                                                   b0.u + (b1.u - b0.u) * s, b0.v + (b1.v - b0.v) * s);
            sum += double(viewsampling::Jump(ca, cb) - 1);
            ++samples;
        }
    });
    // A mesh without seams gives 0 instead of dividing by zero.
    return samples ? sum / double(samples) : 0.0;
}

// Compares the textured mesh with the true scene from views that were not used as shots. The truth
// is rendered without passing a gain, and the pointers only borrow t.shots for the length of this
// call.
double MeanHeldOutPsnr(const Textured& t, const Scene& scene)
{
    std::vector<const Image*> shots;
    for (const Image& image : t.shots)
        shots.push_back(&image);
    double sum = 0.0;
    for (const View& view : scene.heldOut)
        sum += Psnr(RenderTruth(scene.mesh, view), RenderTextured(*t.fusion.GetMesh(), view, shots));
    return sum / double(scene.heldOut.size());
}

// In mode 2 a label is 9 * view + candidate. Candidate 4 is the middle of the nine, the one with
// no shift, so view 2 unshifted is label 22.
constexpr int kCandidates = 9, kUnshifted = 4;

// Guards g_lastEnergy, which the log listener writes and LastLoggedEnergy reads.
std::mutex g_energyLock;
QString g_lastEnergy;

void KeepEnergyLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> hold(g_energyLock);
    // The total, not the smooth part mode 2 logs after it.
    if (text.startsWith("After") && !text.startsWith("After Smooth"))
        g_lastEnergy = text;
}

// The energy the labelling logged last ("After ..." / "After total Energy
// ..."), or -1.
long long LastLoggedEnergy()
{
    // The number is whatever follows the last space: "After total Energy 1234" gives 1234. If no
    // line has been kept, the search gives -1, mid(0) is empty, the conversion fails and the
    // result is -1.
    std::lock_guard<std::mutex> hold(g_energyLock);
    const int space = g_lastEnergy.lastIndexOf(' ');
    bool ok = false;
    const long long energy = g_lastEnergy.mid(space + 1).toLongLong(&ok);
    return ok ? energy : -1;
}

// Plain function for the optimizer's callback; the untyped pointer is the mapper given to
// SetSmoothCost, used here as const again.
int64_t SmoothOf(int a, int b, int la, int lb, void* mapper)
{
    return static_cast<const TextureMapper*>(mapper)->SmoothCost(a, b, la, lb);
}

// The labelling as it ran before its caches and incremental moves: the
// mapper's costs asked afresh (outside a labelling nothing is cached), every
// move cut on a fresh graph and judged by the whole energy summed anew.
// Faces neighbour the faces across their edges, themselves across a border.
std::vector<int> PlainLabelling(const TextureMapper& mapper, const OrbMesh& mesh, int labels,
                                const std::vector<int>& start, int cycles, int64_t& energy)
{
    const int faces = int(mesh.Faces().size());
    auto opt = graphcut::AlphaExpansion::Create(faces, labels);
    std::vector<int> counts(size_t(faces), 3), neighbours(size_t(faces) * 3);
    for (int f = 0; f < faces; ++f)
        for (int e = 0; e < 3; ++e) {
            // Each face always fills three slots; on a border it names itself, which keeps the
            // count of 3 valid for every face.
            const int32_t across = mesh.FaceFace()[size_t(f) * 6 + size_t(e)];
            neighbours[size_t(f) * 3 + size_t(e)] = across >= 0 && across < faces ? across : f;
        }
    EXPECT_TRUE(opt->SetAllNeighbours(counts, neighbours, std::vector<int64_t>(size_t(faces) * 3, 1)));
    opt->SetSmoothCost(&SmoothOf, const_cast<TextureMapper*>(&mapper));
    std::vector<int64_t> costs(size_t(faces) * size_t(labels));
    // Costs lie face by face: with 99 labels, face 2 and label 4 are at 2 * 99 + 4 = 202.
    for (int f = 0; f < faces; ++f)
        for (int l = 0; l < labels; ++l)
            costs[size_t(f) * size_t(labels) + size_t(l)] = mapper.DataCost(size_t(f), l);
    EXPECT_TRUE(opt->SetDataCost(std::move(costs)));
    std::vector<int> current = start;
    for (int f = 0; f < faces; ++f)
        opt->SetLabel(f, current[size_t(f)]);
    energy = opt->TotalEnergy();
    // A negative cycle count means running until a whole cycle brings no gain; otherwise the count
    // is an upper limit.
    for (int cycle = 0; cycles < 0 || cycle < cycles; ++cycle) {
        const int64_t before = energy;
        for (int alpha = 0; alpha < labels; ++alpha) {
            auto flow = graphcut::CreateGcGraphMaxFlow();
            std::vector<int> nodeOfSite;
            opt->BuildExpansionGraph(alpha, *flow, nodeOfSite);
            flow->Solve();
            std::vector<int> moved = current;
            // Faces whose node ends up off the source side take alpha. A negative node number
            // means that the face has no node in this graph, and it keeps its label.
            for (int f = 0; f < faces; ++f)
                if (nodeOfSite[size_t(f)] >= 0 && !flow->OnSourceSide(nodeOfSite[size_t(f)]))
                    moved[size_t(f)] = alpha;
            for (int f = 0; f < faces; ++f)
                opt->SetLabel(f, moved[size_t(f)]);
            const int64_t movedEnergy = opt->TotalEnergy();
            // Only a strictly lower energy is accepted. A move that merely ties is dropped, so the
            // energy falls with each accepted move and the loop cannot swing between equal
            // labellings.
            if (movedEnergy < energy) {
                current = std::move(moved);
                energy = movedEnergy;
            } else {
                // The trial labels were written into the optimizer to measure them, so a rejected
                // move has to be undone; the next expansion graph would otherwise start from them.
                for (int f = 0; f < faces; ++f)
                    opt->SetLabel(f, current[size_t(f)]);
            }
        }
        // Every label was tried without gain, so another cycle would start from the same labels
        // and repeat the same moves.
        if (energy == before)
            break;
    }
    return current;
}

// Condenses the labels, in face order, into one number for the printed line; no expectation uses
// it. Adding 1 maps the -1 of a face without a view to 0, and the unsigned product wraps by design
// of the type.
unsigned long long Fingerprint(const std::vector<int>& labels)
{
    unsigned long long hash = 1469598103934665603ull;
    for (int label : labels)
        hash = (hash ^ static_cast<unsigned long long>(label + 1)) * 1099511628211ull;
    return hash;
}

// Faces without a view keep their tag; the labelling's labels only count
// on the others.
std::vector<int> OnFacesWithAView(const OrbMesh& mesh, std::vector<int> labels)
{
    // Goes by the tags the mesh has at the time of the call, so the labels of faces without a view
    // cannot cause a difference.
    for (size_t f = 0; f < mesh.Faces().size(); ++f)
        if (mesh.Faces()[f].tag < 0)
            labels[f] = -1;
    return labels;
}

} // namespace

// The labelling reads its weights and shared edges from a cache, fills its
// costs on all cores and takes each move's energy from the terms it built:
// on the rendered scene, in both modes, it must end where the plain
// expansion over the uncached costs ends, with the same energy.
TEST(LabellingScene, CachedIncrementalLabellingEndsWhereThePlainExpansionEnds)
{
    // A static initializer runs once per process, so repeating the test does not add the listener
    // again.
    static const bool listening = [] {
        LogHub::AddLogListener(&KeepEnergyLine);
        return true;
    }();
    (void)listening;
    Options options;
    options.subdivisions = 4;
    options.perViewGains = true;
    const Scene scene = Build(options);
    {
        SCOPED_TRACE("single resolution");
        Textured t;
        Texture(t, scene, 1, true, true);
        // From the best views again, as the run labels them.
        t.mapper->InitializeTags();
        const OrbMesh& mesh = *t.fusion.GetMesh();
        const int views = int(t.mapper->VertexProjections().size());
        int64_t plainEnergy = 0;
        // The plain expansion starts with every face at label 0 and runs before LabelViews, which
        // rewrites the tags that OnFacesWithAView looks at.
        const std::vector<int> plain = OnFacesWithAView(
            mesh, PlainLabelling(*t.mapper, mesh, views, std::vector<int>(mesh.Faces().size(), 0),
                                 t.mapper->Weights().cycles, plainEnergy));
        t.mapper->LabelViews();
        std::vector<int> tags;
        for (const OrbMesh::Face& face : mesh.Faces())
            tags.push_back(face.tag);
        std::printf("mode 1: %d labels, energy %lld, labels %016llx\n", views,
                    static_cast<long long>(plainEnergy), Fingerprint(plain));
        EXPECT_EQ(LastLoggedEnergy(), plainEnergy);
        EXPECT_EQ(tags, plain);
    }
    {
        SCOPED_TRACE("multi-resolution");
        Options small = options;
        // Mode 2 has nine labels per view, so each cycle makes nine times as many moves as mode 1
        // would for these views; the mesh is one subdivision coarser.
        small.subdivisions = 3;
        const Scene coarse = Build(small);
        Textured t;
        Texture(t, coarse, 2, true, true);
        // The last stage again, from the tags the run left.
        const OrbMesh& mesh = *t.fusion.GetMesh();
        const int views = int(t.mapper->VertexProjections().size());
        // A face tagged with view 2 starts at label 22, that view without shift. Faces without a
        // usable tag start at 0.
        std::vector<int> start(mesh.Faces().size(), 0);
        for (size_t f = 0; f < mesh.Faces().size(); ++f)
            if (mesh.Faces()[f].tag >= 0 && mesh.Faces()[f].tag < views)
                start[f] = kCandidates * mesh.Faces()[f].tag + kUnshifted;
        int64_t plainEnergy = 0;
        const std::vector<int> plain = OnFacesWithAView(
            mesh, PlainLabelling(*t.mapper, mesh, kCandidates * views, start, t.mapper->Weights().cycles, plainEnergy));
        t.mapper->LabelStage(0);
        // The stage's labels are compared, not the tags: labels 22 and 23 both belong to view 2,
        // and the tag would hide the different shift.
        const std::vector<int32_t>& stage = t.mapper->StageLabels()[0];
        const std::vector<int> staged = OnFacesWithAView(mesh, std::vector<int>(stage.begin(), stage.end()));
        std::printf("mode 2: %d labels, energy %lld, labels %016llx\n", kCandidates * views,
                    static_cast<long long>(plainEnergy), Fingerprint(plain));
        EXPECT_EQ(LastLoggedEnergy(), plainEnergy);
        EXPECT_EQ(staged, plain);
    }
}

TEST(LabellingScene, SingleResolutionLabellingJoinsViewsOfDifferentGains)
{
    Options options;
    options.subdivisions = 4;
    options.perViewGains = true;
    options.gainAmplitude = 0.2f;
    const Scene scene = Build(options);

    Textured bestView, labelled;
    Texture(bestView, scene, 1, false, false);
    Texture(labelled, scene, 1, true, false);
    // The best-view tags measured by the labelled run's costs.
    const OrbMesh& best = *bestView.fusion.GetMesh();
    OrbMesh& relabelled = *labelled.fusion.GetMesh();
    std::vector<int32_t> labelledTags;
    for (size_t f = 0; f < relabelled.Faces().size(); ++f)
        labelledTags.push_back(relabelled.Faces()[f].tag);
    // Taken while the mesh still carries its own tags. The best-view tags are then put in and
    // measured with the same mapper, so both energies come from the same costs; face indices agree
    // because both meshes are copies of one scene.
    const int64_t labelledEnergy = Energy(labelled);
    for (size_t f = 0; f < relabelled.Faces().size(); ++f)
        relabelled.SetFaceTag(f, best.Faces()[f].tag);
    const int64_t bestViewEnergy = Energy(labelled);
    // The run's own tags must be back before the seams and the PSNR are measured, or the best-view
    // tags would be combined with the labelled run's texture coordinates.
    for (size_t f = 0; f < relabelled.Faces().size(); ++f)
        relabelled.SetFaceTag(f, labelledTags[f]);

    const size_t bestSeams = SeamEdges(best), labelledSeams = SeamEdges(relabelled);
    const double bestPsnr = MeanHeldOutPsnr(bestView, scene), labelledPsnr = MeanHeldOutPsnr(labelled, scene);
    std::printf("energy %lld -> %lld, seam edges %zu -> %zu, held-out PSNR %.2f -> %.2f dB\n",
                static_cast<long long>(bestViewEnergy), static_cast<long long>(labelledEnergy), bestSeams,
                labelledSeams, bestPsnr, labelledPsnr);
    EXPECT_LT(labelledEnergy, bestViewEnergy);
    EXPECT_LT(labelledSeams, bestSeams);
    EXPECT_GE(labelledPsnr, bestPsnr);
}

TEST(LabellingScene, ShiftedCandidatesNarrowTheSeamsOfMisregisteredShots)
{
    Options options;
    options.subdivisions = 4;
    options.perViewGains = true;
    const Scene scene = Build(options);

    // Both runs get the same scene and the same jitter, so they differ only in the mode and its
    // number of optimization steps.
    Textured single, staged;
    Texture(single, scene, 1, true, true);
    Texture(staged, scene, 2, true, true);
    // The jump is read at each run's final texture coordinates, so a shift chosen in mode 2 shows
    // up in it.
    const double singleJump = MeanSeamJump(single), stagedJump = MeanSeamJump(staged);
    std::printf("mean seam jump: single resolution %.2f, three stages %.2f\n", singleJump, stagedJump);
    EXPECT_LT(stagedJump, singleJump);
}
