#pragma once

#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// The fusion engine as the mesh exports and sessions see it for now: the
// fused mesh and the decoded colour shots that texture it (face tag t uses
// shot t + 1; shot 0 is the untextured placeholder). Capture, volume and
// texturing arrive with the depth-fusion engine, which grows this class.
class OrbFusion
{
public:
    OrbFusion() = default;
    OrbFusion(const OrbFusion&) = delete;
    OrbFusion& operator=(const OrbFusion&) = delete;

    // The fused mesh; never null for this form.
    OrbMesh* GetMesh() { return &m_mesh; }
    const OrbMesh* GetMesh() const { return &m_mesh; }

    int GetShotCount() const { return static_cast<int>(m_shots.size()); }
    // Null outside 0 .. count - 1. The pixels live as long as the fusion.
    const vmesh::ShotImage* GetShot(int index) const;
    // Bytes of the shot's pixel buffer (width x height x 4); 0 outside.
    int64_t GetShotByteCount(int index) const;
    // Kind of a decoded colour shot; 0 outside the list.
    int32_t GetShotKind(int index) const;

    // Appends a decoded shot: width x height pixels of B, G, R, A. False
    // (nothing added) when the sizes do not match the bytes.
    bool AddShot(int64_t width, int64_t height, std::vector<uint8_t> pixels);
    void ClearShots();

    static constexpr int32_t kColourShotKind = 1;

private:
    struct StoredShot
    {
        std::vector<uint8_t> pixels;
        vmesh::ShotImage image;
    };

    OrbMesh m_mesh;
    std::deque<StoredShot> m_shots; // a deque keeps pixel addresses stable
};
