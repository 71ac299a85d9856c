#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class MeshRepairHost;
class Plane;

// The six position grids of a pedestal box (row-major, 53 columns) and the
// lattice coordinates they stand on: 53 xs and zs, 7 ys from the floor
// (y = 0) down to the base. Neighbouring grids share their border rows.
struct PedestalGrids
{
    std::vector<float> xs, ys, zs;
    std::vector<int32_t> floor, xMax, base, xMin, zOne, zTwo;
};

// The mesh operations a fusion runs on its current mesh: the bounding-box
// record and printable flag the screens and session files read, the cuts
// that trim a scan to what stands on the turntable, the alignment to the
// turntable frame and the pedestals that close the scan's bottom.
//
// Frames: mesh positions are in the camera frame (metres, y down); cut
// planes are given in the y-up display frame (x, -y, -z). A vertex record
// whose extra (the marker) is 1 survives the plane, volume and floor-plane
// cuts, which reset every marker to -1 afterwards. Operations delete by
// marks and leave compaction to OrbMesh::CleanupAndDecimate.
//
// No lock: one operation at a time, on the caller's thread. Every caller
// sets the mesh right before an operation; the record never looks it up.
class OrbMeshOperations
{
public:
    // An edge filter of SplitByPlane.
    using EdgeFilter = std::function<bool(const OrbMesh::Edge&)>;

    // The owner may be null (a stand-alone record); the cuts that read the
    // scan volume and the preset then use a zero volume and zero values.
    explicit OrbMeshOperations(MeshRepairHost* owner = nullptr) : m_owner(owner) {}
    OrbMeshOperations(const OrbMeshOperations&) = delete;
    OrbMeshOperations& operator=(const OrbMeshOperations&) = delete;

    MeshRepairHost* GetOwner() const { return m_owner; }
    // Not owned.
    void SetMesh(OrbMesh* mesh) { m_mesh = mesh; }
    OrbMesh* GetMesh() const { return m_mesh; }

    // ---- Bounding-box record and printable flag ----
    // Box over the positions that vertex records reference (deleted records
    // too). Leaves the record as it was when there is no mesh, no position
    // or no face.
    void UpdateBoundingBox();
    void SetBoundingBox(const vmesh::Float3& size, const vmesh::Float3& centre);
    bool HasBoundingBox() const { return m_boxValid; }
    const vmesh::Float3& GetBoxSize() const { return m_boxSize; }
    const vmesh::Float3& GetBoxCentre() const { return m_boxCentre; }
    void SetPrintable(bool printable) { m_printable = printable; }
    bool IsPrintable() const { return m_printable; }
    // The mesh changed since the views last drew it; they clear it.
    void SetDirty() { m_dirty = true; }
    void ClearDirty() { m_dirty = false; }
    bool IsDirty() const { return m_dirty; }

    // Adds the offset to every position, referenced or not; normals and
    // flags stay.
    void Translate(const vmesh::Float3& offset);

    // ---- Plane split ----
    // Inserts a position where the plane (display frame) strictly crosses
    // each edge the filter accepts, and splits the faces at those points.
    void SplitByPlane(const vmesh::Float3& point, const vmesh::Float3& normal, const EdgeFilter& filter);
    // splitTable: one entry per face corner (face * 3 + corner), -1 or the
    // position inserted on the edge that starts there. Replaces each live
    // face with split edges by 2, 3 or 4 triangles appended at the end
    // (same tag and winding); positionMap (one entry per position) receives
    // the last vertex record made for each split position.
    void SplitFaces(const std::vector<int32_t>& splitTable, std::vector<int32_t>& positionMap);

    // ---- Cuts ----
    // Keeps what lies on the normal's side of the plane (display frame),
    // then drops components under minComponentFaces faces.
    void CutByPlane(const vmesh::Float3& point, const vmesh::Float3& normal, int minComponentFaces);
    // Cuts at the turntable floor of the scan volume; every face loses its
    // texture tag.
    void CutAtTurntable();
    // Removes what lies below y = 0 (mesh frame), markers or not.
    void CutBelowFloor();
    // Keeps what lies inside the scan-volume cylinder.
    void CutByVolume();
    // Removes flat, upward-facing remnants just above the floor.
    void RemoveFloor();
    // Finds the floor by a seeded RANSAC search, cuts everything within
    // tolerance above it and below it, and stores the floor (mesh frame,
    // normal up) in plane. False only when no mesh is set.
    bool CutByFloorPlane(int iterations, int neighbourCount, float radius, float tolerance, int minComponentFaces,
                         Plane& plane);

    // ---- Alignment ----
    // Moves the mesh into the turntable frame: floor at y = 0, footprint
    // mean at x = z = 0, optionally the footprint's main axis along x; with
    // the owner's automatic floor cut, aligns to the floor plane instead.
    void AlignMesh();
    // Expresses the mesh in a frame on the plane (mesh frame, normal up):
    // the plane becomes y = 0 and the x and z extents are centred.
    void AlignToPlane(const Plane& plane);

    // ---- Pedestals ----
    static constexpr int kPedestalColumns = 53;
    // 0.001 x the smallest box extent, at least 0.0001: grid margin, band
    // height and rim inset.
    float GetPedestalStep();
    // Box under the mesh from the floor to its height; returns sqrt(fz).
    float GetPedestalBounds(vmesh::Float3& lower, vmesh::Float3& upper) const;
    // n values: one step and a margin below min, n - 5 steps over
    // [min, max], one step and a margin above.
    static std::vector<float> MakeAxisSteps(float min, float max, int n, float margin);
    // Appends the box's positions (each once) and fills the six grids.
    void BuildPedestalGrids(float v, PedestalGrids& grids);
    // Two faces per grid cell with their own vertex records; the face
    // normal is row step x column step.
    void AddGridFaces(const std::vector<int32_t>& grid, int columns, int32_t texCoord, int32_t tag);
    // The logo shot on the sides of the box (lower, upper); needs an owner.
    void ApplyWatermark(const vmesh::Float3& lower, const vmesh::Float3& upper);
    // A closed box under the floor, not joined to the scan, with the grey
    // pedestal shot of the owner (untextured without one).
    void AddFakePedestal(bool addWatermark);

    // A border edge of the mesh: face and the corner its edge starts at.
    struct BorderEdge
    {
        int32_t face = -1;
        int32_t corner = -1;
    };
    // A triangulation point on a loop edge, with that edge.
    struct BorderPoint
    {
        int32_t position = -1;
        int32_t face = -1;
        int32_t corner = -1;
    };
    // Closes the openings in the floor plane: caps (fallbackToFake false)
    // or the box pedestal around the footprint. 0 added, 1 added but the
    // mesh is holed (or the fake pedestal was used), 2 failed (no pedestal
    // part left).
    int AddPedestal(bool fallbackToFake, bool addWatermark);
    // Border loops lying on the floor (all y >= -1.19e-7) as position
    // indices in walking order, with their edges; holed when some border
    // loop reaches above the floor or does not close.
    void FindBottomLoops(std::vector<std::vector<int32_t>>& loops, std::vector<std::vector<BorderEdge>>* edges,
                         bool& holed);
    // Keeps only grid points (index >= firstNew) of the list, dropping a
    // grid point that lies at a loop vertex's x and z.
    void DropDuplicateGridPoints(std::vector<int32_t>& indices, int32_t firstNew) const;
    // Replaces each border face with points on its border edge by a fan.
    void UpdateBorderFaces(const std::vector<BorderPoint>& points);
    // Splits the flat faces next to the rim at distance v from it.
    void InsetRim(const std::vector<std::vector<int32_t>>& rims, std::vector<int32_t>& vertexOfPosition, float v);
    // Developer self test: the OBJ at 1000 floor heights, mode 3, stops at
    // the first result that is not 0.
    void RunPedestalTest(const QString& objPath);

private:
    // The grey pedestal shot's tag (-1 without an owner).
    int32_t PedestalShotTag();
    // Face pairs that do not point back at each other, or (unless holed)
    // a border edge at the floor.
    bool HasBadPedestalSeams(bool holed) const;
    // Deletes every live face with a corner the predicate rejects (and the
    // corner's vertex record), sparing vertex records with marker 1 when
    // honourMarkers is set. The predicate is called from several threads.
    void DeleteOutside(const std::function<bool(const vmesh::Float3&)>& keepDisplayPoint, bool honourMarkers);
    // One face's row of a split table.
    struct FaceSplit
    {
        size_t face = 0;
        int32_t split[3] = {-1, -1, -1};
    };
    // SplitFaces on the rows of the faces that split, in face order; a null
    // positionMap is not written.
    void SplitListedFaces(const std::vector<FaceSplit>& splits, std::vector<int32_t>* positionMap);
    vmesh::Float3 VolumeFloorPoint() const;
    float CutTableDelta() const;
    int SmallComponentSize() const;

    MeshRepairHost* m_owner = nullptr;
    OrbMesh* m_mesh = nullptr;
    bool m_boxValid = false;
    vmesh::Float3 m_boxSize;
    vmesh::Float3 m_boxCentre;
    bool m_printable = false;
    bool m_dirty = false;
};
