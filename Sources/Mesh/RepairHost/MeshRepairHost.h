#pragma once
// What the mesh repairs (the trimming cuts, the pedestals and the black-face
// filling) need of the scan they work on: its mesh, its decoded shots and
// the pages they add, the scan volume and the preset. The fusion engine is
// the host; the repairs link only this, so they build and test without it.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/Plane.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Preset;
namespace vmesh {
struct ShotImage;
}

class MeshRepairHost
{
public:
    // The cylinder the volume cuts keep (squared height and radius), as the
    // capture set it up.
    struct ScanCylinder
    {
        bool enabled = false;
        float heightSquared = 0.0f;
        float radiusSquared = 0.0f;
    };

    virtual ~MeshRepairHost();

    virtual OrbMesh* GetMesh() = 0;
    virtual const OrbMesh* GetMesh() const = 0;

    // The decoded shots; face tag t uses shot t + 1. Null, 0 bytes and kind
    // 0 outside 0 .. count - 1.
    virtual int GetShotCount() const = 0;
    virtual const vmesh::ShotImage* GetShot(int index) const = 0;
    virtual int64_t GetShotByteCount(int index) const = 0;
    virtual int32_t GetShotKind(int index) const = 0;
    // Appends a page the repair painted: width x height pixels of B, G, R,
    // A, as a page shot. False (nothing added) when the bytes are short.
    virtual bool AddPageShot(const uint8_t* pixels, size_t length, int width, int height) = 0;
    // Appends the 64 x 64 grey pedestal shot.
    virtual void AddGreyShot() = 0;
    // Appends the watermark image as a logo shot and gives its size; false
    // (nothing added, 0 x 0) when it cannot be loaded.
    virtual bool GetLogoImageSize(int& width, int& height) = 0;

    // The scan volume's extent in metres, the cylinder of the cuts and the
    // floor the automatic floor cut found.
    virtual const vmesh::Float3& GetVolumeSize() const = 0;
    virtual const ScanCylinder& GetScanCylinder() const = 0;
    virtual Plane& FloorPlane() = 0;
    virtual const Plane& FloorPlane() const = 0;
    virtual const std::shared_ptr<const Preset>& GetPreset() const = 0;
};
