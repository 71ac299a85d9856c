// Mesh creation: the volume's triangle soup becomes the raw mesh, which is
// reconstructed, remeshed, cleaned, cut and given a pedestal.
#include "Sources/Mesh/Fusion/HeadTopCap.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/OrbFusionMeshSteps.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Mesh/Poisson/PoissonReconstruction.h"
#include "Sources/Mesh/Remeshing/FuhrmannManager.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>

using vmesh::Float3;

namespace {

// Faces marked deleted still count here until the mesh is compacted, which is why the cutting
// methods below also test LiveFaceCount.
bool IsEmptyMesh(const OrbMesh& mesh) { return mesh.Vertices().empty() || mesh.Faces().empty(); }

// Passes the engine's step changes on; the fusion reports through the log.
class RemeshingObserver : public fuhrmann_remeshing_property::IFuhrmannObserver
{
public:
    // The event is dropped; the remeshing messages come through the log callback that Remesh sets
    // on the parameters.
    void OnEngineEvent(int) override {}
};

} // namespace

void CleanMesh(OrbMesh& mesh, int minComponentFaces)
{
    mesh.Cleanup({});
    mesh.UpdateFaceFaceTopology();
    // With a minimum of 500, a mesh of 400 faces is left whole; every component in it is below the
    // minimum, so the removal would take them all.
    if (static_cast<int64_t>(mesh.Faces().size()) > minComponentFaces)
        mesh.RemoveSmallComponents(minComponentFaces);
    mesh.ComputeVertexNormals();
}

void ResetMeshTags(OrbMesh& mesh) { mesh.ClearTags(); }

bool OrbFusion::IsHeadScan() const { return m_preset && m_preset->ObjectName == QLatin1String("Head"); }

// Returns false just for a missing tracker. An empty volume still gives true with no points, which
// BuildRawMesh checks itself.
bool OrbFusion::ExtractTrianglePoints(std::vector<std::array<float, 4>>& points)
{
    std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
    if (!m_tracker)
        return false;
    m_tracker->ExtractTriangles(points);
    return true;
}

// Builds the raw mesh anew from the volume and then finishes a copy of it. RecreateMesh differs in
// that it reuses a raw mesh it already has.
bool OrbFusion::CreateMesh()
{
    if (!m_preset)
        return false;
    m_mesh.Clear();
    // The mesh operations may still point to the raw mesh, which GenerateRawMesh is about to
    // replace; detaching them first leaves no dangling pointer.
    m_meshOps.SetMesh(nullptr);
    if (!GenerateRawMesh())
        return false;
    return FinishCreatedMesh();
}

bool OrbFusion::RecreateMesh()
{
    if (!m_preset)
        return false;
    m_mesh.Clear();
    m_meshOps.SetMesh(nullptr);
    // With a raw mesh at hand, changed Poisson, remeshing and cut settings take effect, while
    // those used to build the raw mesh, such as occluded-face removal, need CreateMesh.
    if (!m_rawMesh && !GenerateRawMesh())
        return false;
    return FinishCreatedMesh();
}

bool OrbFusion::FinishCreatedMesh()
{
    // Working on a copy keeps the raw mesh unchanged for ApplyPoisson and for a later
    // RecreateMesh.
    m_mesh.CopyFrom(*m_rawMesh);
    if (!FinishMesh()) {
        m_mesh.Clear();
        return false;
    }
    // The cuts at the end of FinishMesh can take away everything, so its success alone does not
    // prove that a mesh is left.
    if (IsEmptyMesh(m_mesh))
        return false;
    LogHub::Log(QStringLiteral("Mesh has been created. %1 vertices %2 faces.")
                    .arg(m_mesh.Vertices().size())
                    .arg(m_mesh.Faces().size()),
                false);
    return true;
}

bool OrbFusion::GenerateRawMesh()
{
    m_rawMesh = std::make_unique<OrbMesh>();
    if (!BuildRawMesh()) {
        // A failed build leaves no raw mesh behind, so RecreateMesh tries to generate it again
        // instead of finishing a broken one.
        m_rawMesh.reset();
        return false;
    }
    if (!m_preset)
        return true; // the raw mesh as built; the corrections follow the preset
    const bool head = IsHeadScan();
    std::unique_ptr<OrbMesh> capSource;
    // Copied before the occluded faces go, since the head cap is built from the mesh as it was
    // before that removal.
    if (head)
        capSource = std::make_unique<OrbMesh>(*m_rawMesh);
    if (m_preset->EnableOccludingForSurface) {
        LogHub::Log(QStringLiteral("Removing occluded faces"), false);
        RemoveOccludedFaces();
    }
    if (head) {
        auto cap = std::make_unique<HeadTopCap>();
        cap->Build(*capSource, *m_rawMesh);
    }
    const CutData* cut = GetSelectedCutData();
    if (m_preset->UseAutoPlaneCleaner && m_preset->UseVolumeCylinder && cut && cut->UseCutCylinder) {
        LogHub::Log(QStringLiteral("AutoCleaner!"), false);
        // The operations work on the raw mesh from here until FinishMesh points them to the fused
        // mesh.
        m_meshOps.SetMesh(m_rawMesh.get());
        m_meshOps.CutByVolume();
        m_meshOps.RemoveFloor();
    }
    return true;
}

bool OrbFusion::BuildRawMesh()
{
    if (!m_rawMesh)
        m_rawMesh = std::make_unique<OrbMesh>();
    LogHub::ProgressPercent(0, "Generating mesh");
    std::vector<std::array<float, 4>> points;
    if (!ExtractTrianglePoints(points))
        return false;
    LogHub::ProgressPercent(25, "Generating mesh");
    const size_t n = points.size();
    // Three points make a triangle. With 7 points there are 2 triangles, and the seventh point
    // gets a position but no face.
    const size_t triangles = n / 3;
    if (n == 0 || triangles == 0) {
        LogHub::Log(QStringLiteral("ERROR. No points generated"), true);
        return false;
    }
    OrbMesh& raw = *m_rawMesh;
    raw.Clear();
    if (!raw.ReservePositions(n)) {
        LogHub::Log(QStringLiteral("ERROR. No points generated"), true);
        return false;
    }
    raw.ReserveNormals(n);
    for (const std::array<float, 4>& p : points) {
        raw.AddPosition(Float3{p[0], p[1], p[2]});
        // A placeholder that keeps normal i beside position i; CleanMesh computes the real values
        // once the faces exist.
        raw.AddNormal(Float3{});
        const int32_t index = static_cast<int32_t>(raw.Positions().size() - 1);
        raw.AddVertexRecord(index, index, -1, -1);
    }
    // The soup's winding is the reverse of the mesh's.
    for (size_t i = 0; i < triangles; ++i) {
        // Triangle 2 has base 6, so its face gets the corners 8, 7, 6.
        const int32_t base = static_cast<int32_t>(3 * i);
        raw.AddFace(base + 2, base + 1, base, -1);
    }
    CleanMesh(raw, m_preset ? m_preset->SmallConnectedComponentSizeBeforePoisson : 0);
    if (IsEmptyMesh(raw)) {
        LogHub::Log(QStringLiteral("No points or triangles after cleaning."), true);
        return false;
    }
    return true;
}

// Turns the copied raw mesh into the final one: Poisson first, remeshing only after a successful
// Poisson step, then cleaning, and at most one kind of cut. On false, FinishCreatedMesh clears the
// mesh.
bool OrbFusion::FinishMesh()
{
    if (!m_preset)
        return false;
    const int minComponent = m_preset->SmallConnectedComponentSize;
    if (m_preset->PoissonAutoApply != 0) {
        if (!ApplyPoisson()) {
            LogHub::Log(QStringLiteral("Poissoning mesh failed"), true);
            return false;
        }
        if (m_preset->EnableRemeshing) {
            // The derived budget is kept in the preset, so the next creation
            // uses the same one.
            Preset& preset = const_cast<Preset&>(*m_preset);
            // A budget of 0 stands for "derive it", here from the size of the mesh that Poisson
            // has just produced.
            if (preset.RemeshingVertexBudget == 0)
                preset.RemeshingVertexBudget = DefaultVertexBudget();
            if (preset.RemeshingVertexBudget < 10) {
                LogHub::Log(QStringLiteral("Too low vertex budget, remeshing canceled"), false);
            } else {
                Remesh();
                LogHub::Log(QStringLiteral("After remeshing: %1 vertices %2 faces.")
                                .arg(m_mesh.Vertices().size())
                                .arg(m_mesh.Faces().size()),
                            false);
            }
        }
    }
    // Run again even after Poisson's own cleaning, because remeshing may have replaced the mesh
    // since, and Poisson may have been skipped altogether.
    CleanMesh(m_mesh, minComponent);
    if (IsEmptyMesh(m_mesh)) {
        LogHub::Log(QStringLiteral("No points generated. Mesh creation failed"), true);
        return false;
    }
    m_meshOps.SetMesh(&m_mesh);
    const CutData* cut = GetSelectedCutData();
    // The first match wins: the cut cylinder comes before the floor plane, and the floor plane
    // before the turntable. If the cylinder is enabled but the selected cut data is missing or
    // does not use it, the next choices still apply.
    if (m_preset->UseVolumeCylinder && cut && cut->UseCutCylinder) {
        m_meshOps.CutByVolume();
    } else if (m_preset->AutoDetectAndCutPlane) {
        m_floorPlane = Plane(Float3{0.0f, 1.0f, 0.0f}, Float3{});
        m_meshOps.CutByFloorPlane(500, 10000, 0.25f, 0.01f, minComponent, m_floorPlane);
    } else if (m_preset->AutoCutByBottomVolume) {
        m_meshOps.CutAtTurntable();
    }
    m_mesh.UpdateTopology();
    return true;
}

// Solves a new surface from the raw mesh's positions and normals, then copies it into a mesh with
// one position and one normal per vertex record. The fused mesh is replaced only once the result
// has been cleaned and found not empty.
bool OrbFusion::ApplyPoisson()
{
    if (!m_preset)
        return false;
    // The fused mesh is still an unchanged copy of the raw mesh, whose
    // normal i belongs to position i.
    const OrbMesh& source = m_rawMesh ? *m_rawMesh : m_mesh;
    std::vector<vpoisson::OrientedPoint> points;
    points.reserve(source.Positions().size());
    for (size_t i = 0; i < source.Positions().size(); ++i) {
        const Float3 normal = i < source.Normals().size() ? source.Normals()[i] : Float3{};
        points.push_back({source.Positions()[i], normal});
    }
    LogHub::ProgressPercent(50, "Generating mesh");
    OrbMesh solved;
    vpoisson::ReconstructPoissonMesh(points, solved, m_preset->PoissonOctreeDepth, m_preset->PoissonSolverDivide,
                                     static_cast<float>(m_preset->PoissonSamplesPerNode));
    auto rebuilt = std::make_unique<OrbMesh>();
    rebuilt->ReservePositions(solved.Vertices().size());
    for (const OrbMesh::Vertex& v : solved.Vertices()) {
        if (v.position < 0 || static_cast<size_t>(v.position) >= solved.Positions().size())
            continue;
        const Float3 normal = v.normal >= 0 && static_cast<size_t>(v.normal) < solved.Normals().size()
                                  ? vmesh::NormalizedOrZero(solved.Normals()[static_cast<size_t>(v.normal)])
                                  : Float3{};
        rebuilt->AddPosition(solved.Positions()[static_cast<size_t>(v.position)]);
        rebuilt->AddNormal(normal);
        const int32_t index = static_cast<int32_t>(rebuilt->Positions().size() - 1);
        rebuilt->AddVertexRecord(index, index, -1, -1);
    }
    const int32_t vertexCount = static_cast<int32_t>(rebuilt->Vertices().size());
    for (size_t f = 0; f < solved.Faces().size(); ++f) {
        const OrbMesh::Face& face = solved.Faces()[f];
        // Deleted faces and faces with a corner beyond the copied vertices are left out.
        if (solved.IsFaceDeleted(f) || face.corner[0] >= vertexCount || face.corner[1] >= vertexCount
            || face.corner[2] >= vertexCount)
            continue;
        rebuilt->AddFace(face.corner[0], face.corner[1], face.corner[2], -1);
    }
    CleanMesh(*rebuilt, m_preset->SmallConnectedComponentSize);
    if (IsEmptyMesh(*rebuilt)) {
        LogHub::Log(QStringLiteral("No points generated"), true);
        return false;
    }
    m_mesh = std::move(*rebuilt);
    // The tags of the solved surface are cleared, so no face or vertex record carries one into the
    // later steps.
    ResetMeshTags(m_mesh);
    return true;
}

// Remeshes the fused mesh to the preset's vertex budget. Depending on how the engine ends, the
// result is taken, taken but marked as not printable, or dropped so that the mesh stays as it was.
void OrbFusion::Remesh()
{
    using namespace fuhrmann_remeshing_property;
    if (!m_preset)
        return;
    const int budget = m_preset->RemeshingVertexBudget;
    if (budget == 0)
        return;
    const std::unique_ptr<FuhrmannParameters> parameters = MakeFuhrmannParameters();
    parameters->relaxOnInputSurface = m_preset->RemeshingEnableShapeRestoration;
    *parameters->log = [](const QString& message) {
        // A null message is skipped, while an empty but non-null one is still logged.
        if (!message.isNull())
            LogHub::Log(message, false);
    };
    FuhrmannManager manager(*parameters);
    RemeshingObserver observer;
    manager.AddObserver(&observer);
    FuhrmannRemeshing& engine = manager.Engine();
    engine.SetInputMesh(m_mesh);
    if (!engine.Prepare()) {
        LogHub::Log(QStringLiteral("Remeshing failed"), true);
        return;
    }
    auto takeResult = [&] {
        engine.ExtractResult(&m_mesh);
        m_mesh.UpdateTopology();
        // Drops components below one percent of the new face count: with 25,000 faces the minimum
        // is 250. Under 100 faces the division gives 0.
        m_mesh.RemoveSmallComponents(static_cast<int>(m_mesh.Faces().size() / 100));
    };
    if (engine.Run(budget)) {
        takeResult();
        return;
    }
    switch (engine.GetState()) {
    // The engine still has a usable surface here, as it does for IntersectionsRemain, so the
    // result is kept at the price of the printable flag. The other states leave the mesh
    // untouched.
    case NonManifoldMesh:
        LogHub::Log(QStringLiteral("Remeshing failed"), true);
        m_printable = false;
        takeResult();
        break;
    case InvalidVertexBudget:
        LogHub::Log(QStringLiteral("Invalid vertex budget for remeshing"), true);
        break;
    case RemeshingFailed:
        LogHub::Log(QStringLiteral("Remeshing failed"), true);
        break;
    case IntersectionsRemain:
        m_printable = false;
        takeResult();
        break;
    default:
        LogHub::Log(QStringLiteral("Unknown remeshing error"), true);
        break;
    }
}

// Rounds the position count down to a multiple of the step, then holds it between the minimum and
// maximum: 12,345 with step 1000 gives 12,000, and a minimum of 15,000 lifts that to 15,000. If
// the two limits conflict, the maximum wins.
int OrbFusion::DefaultVertexBudget() const
{
    int p = static_cast<int>(m_mesh.Positions().size());
    if (!m_preset)
        return p;
    // A step of 0 turns rounding off and must not reach the modulo.
    if (m_preset->RemeshingVertexBudgetStep != 0)
        p -= p % m_preset->RemeshingVertexBudgetStep;
    return std::min(m_preset->RemeshingMaxVertexBudget, std::max(m_preset->RemeshingMinVertexBudget, p));
}

// Adds the base chosen by the preset and clears m_printable unless a real pedestal succeeds; it
// does not set the flag back to true. Modes 2 and 3 try the real pedestal, and mode 3 falls back
// to the fake one if that fails with result 2, but not for a holed mesh, result 1.
void OrbFusion::ApplyPedestal()
{
    m_meshOps.SetMesh(&m_mesh);
    const int mode = m_preset ? m_preset->AddPedestal : 0;
    const bool watermark = m_preset && m_preset->AddWatermark;
    auto addFake = [&] { m_meshOps.AddFakePedestal(watermark); };
    switch (mode) {
    case 0:
        m_printable = false;
        break;
    case 1:
        addFake();
        m_printable = false;
        break;
    case 2:
    case 3: {
        const int result = m_meshOps.AddPedestal(mode == 3, watermark);
        if (result == 0)
            break;
        m_printable = false;
        if (result == 2) {
            LogHub::Log(QStringLiteral("Failed to add pedestal"), true);
            if (mode == 3)
                addFake();
        } else if (result == 1) {
            LogHub::Log(QStringLiteral("Mesh is holed"), true);
        }
        break;
    }
    default:
        break;
    }
}

// Stores the mesh together with the current shot count, so that RestoreMesh can also drop the
// shots added later.
void OrbFusion::BackupMesh()
{
    m_backupMesh = std::make_unique<OrbMesh>(m_mesh);
    m_shotMark = GetShotCount();
}

// Copies rather than moves, so the same backup can be restored many times.
bool OrbFusion::RestoreMesh()
{
    if (!m_backupMesh)
        return false;
    m_mesh.CopyFrom(*m_backupMesh);
    TrimShotsToMark();
    return true;
}

void OrbFusion::SnapshotMesh()
{
    if (!m_snapshotMesh)
        m_snapshotMesh = std::make_unique<OrbMesh>();
    m_snapshotMesh->CopyFrom(m_mesh);
}

void OrbFusion::CutAtHeight(float height)
{
    // Set before the height test, so the operations point to the fused mesh even when nothing is
    // cut.
    m_meshOps.SetMesh(&m_mesh);
    // Written as a negation so that NaN is turned away along with zero and negative heights.
    if (!(height > 0.0f))
        return;
    m_meshOps.Translate(Float3{0.0f, height, 0.0f});
    m_meshOps.CutByPlane(Float3{}, Float3{0.0f, 1.0f, 0.0f}, 0);
}

// Backs the mesh up before cutting and before the pedestal, so RecutMesh can start again from the
// plain, uncut mesh. A cut that leaves no live face is undone and the pedestal goes on the uncut
// mesh. cutKept is written only for a positive height, so the caller must give it a starting
// value.
void OrbFusion::ReplaceMesh(float height, bool* cutKept)
{
    BackupMesh();
    if (height > 0.0f) {
        CutAtHeight(height);
        const bool empty = IsEmptyMesh(m_mesh) || m_mesh.LiveFaceCount() == 0;
        if (empty)
            RestoreMesh();
        if (cutKept)
            *cutKept = !empty;
    }
    ApplyPedestal();
}

bool OrbFusion::RecutMesh(float height)
{
    if (height < -0.0f)
        return false;
    // The restore below overwrites the mesh, so this copy is what brings the old shape back if the
    // new cut leaves nothing.
    const OrbMesh kept(m_mesh);
    if (!RestoreMesh())
        return false;
    CutAtHeight(height);
    if (IsEmptyMesh(m_mesh) || m_mesh.LiveFaceCount() == 0) {
        m_mesh.CopyFrom(kept);
        return false;
    }
    ApplyPedestal();
    // RestoreMesh has trimmed the shots added after the backup; they are put back from the store
    // once the new mesh stands.
    AppendStoredShotsAfterMark();
    return true;
}
