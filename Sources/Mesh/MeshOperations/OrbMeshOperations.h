#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdint>
#include <functional>
#include <vector>

class OrbFusion;
class Plane;

// The mesh operations a fusion runs on its current mesh: the bounding-box
// record and printable flag the screens and session files read, and the
// cuts that trim a scan to what stands on the turntable.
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
    explicit OrbMeshOperations(OrbFusion* owner = nullptr) : m_owner(owner) {}
    OrbMeshOperations(const OrbMeshOperations&) = delete;
    OrbMeshOperations& operator=(const OrbMeshOperations&) = delete;

    OrbFusion* GetOwner() const { return m_owner; }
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

    // ---- Pedestals ----
    // A slab under the mesh's live faces (a margin wider on x and z) whose
    // faces carry the given texture tag; nothing for a mesh without a live
    // face. The caller supplies the slab's texture shot.
    void AddFakePedestal(bool watermark, int32_t tag);
    // The pedestal built by constrained triangulation of the mesh's rim:
    // 0 built, 1 the mesh is holed, 2 failed. The rim triangulation is not
    // part of this library yet, so every request answers 2 (mesh unchanged).
    int AddPedestal(bool mode3, bool watermark);

private:
    // Deletes every live face with a corner the predicate rejects (and the
    // corner's vertex record), sparing vertex records with marker 1 when
    // honourMarkers is set.
    void DeleteOutside(const std::function<bool(const vmesh::Float3&)>& keepDisplayPoint, bool honourMarkers);
    vmesh::Float3 VolumeFloorPoint() const;
    float CutTableDelta() const;
    int SmallComponentSize() const;

    OrbFusion* m_owner = nullptr;
    OrbMesh* m_mesh = nullptr;
    bool m_boxValid = false;
    vmesh::Float3 m_boxSize;
    vmesh::Float3 m_boxCentre;
    bool m_printable = false;
};
