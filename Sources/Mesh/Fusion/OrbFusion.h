#pragma once

#include "Sources/Mesh/Fusion/FusionShot.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/Plane.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class FusionTracker;
class MultiFusionCalibration;
struct CutData;
class Preset;

// The stream layout a fusion captured with, as a scan session stores it.
struct FusionHeader
{
    int32_t colorWidth = 0;
    int32_t colorHeight = 0;
    int32_t colorBytesPerRow = 0;
    int32_t colorBytesPerFrame = 0;
    int32_t depthWidth = 0;
    int32_t depthHeight = 0;
    int32_t depthBytesPerRow = 0;
    int32_t depthBytesPerFrame = 0;
    int32_t colorPixelType = 0;
    int32_t externalColorCamera = 0; // non-zero: a second, colour camera worked with the depth device
    int32_t faceTextureShot = -1;    // index into the first shot list, -1 none
    float initialHeight = 0.0f;
};

// The fusion engine as the mesh exports and sessions see it for now: the
// fused mesh and its mesh operations, the processed mesh, the colour shots
// that texture it (face tag t uses decoded shot t + 1; shot 0 is the
// untextured placeholder), the depth tracker (its volume, poses and
// measures), the calibration and the preset.
// Capture and texturing arrive with the depth-fusion engine, which grows
// this class.
class OrbFusion
{
public:
    enum Kind { kImageSequence = 0, kLive = 1, kFile = 2, kStored = 3, kRemote = 4 };
    static constexpr int kDefaultVertexBudget = 50000;

    OrbFusion();
    virtual ~OrbFusion();
    OrbFusion(const OrbFusion&) = delete;
    OrbFusion& operator=(const OrbFusion&) = delete;

    virtual Kind GetKind() const { return kLive; }
    // Input devices. The live form knows only their kinds (device layer
    // numbers) until capture is wired in.
    virtual bool OpenInput() { return GetDeviceCount() > 0; }
    virtual bool CloseInput() { return GetDeviceCount() > 0; }
    virtual int GetDeviceCount() const { return static_cast<int>(m_deviceKinds.size()); }
    // The device layer's kind number of device `index`; -1 outside.
    virtual int32_t GetDeviceKind(int index) const;
    void SetDeviceKinds(std::vector<int32_t> kinds) { m_deviceKinds = std::move(kinds); }

    FusionHeader& Header() { return m_header; }
    const FusionHeader& Header() const { return m_header; }

    // The fused mesh; never null.
    OrbMesh* GetMesh() { return &m_mesh; }
    const OrbMesh* GetMesh() const { return &m_mesh; }
    OrbMeshOperations& GetMeshOps() { return m_meshOps; }
    const OrbMeshOperations& GetMeshOps() const { return m_meshOps; }

    // The processed (remeshed, textured) mesh of the result screens.
    bool HasMesh() const { return m_processedMesh != nullptr; }
    OrbMesh* GetProcessedMesh() const { return m_processedMesh.get(); }
    void SetProcessedMesh(std::unique_ptr<OrbMesh> mesh) { m_processedMesh = std::move(mesh); }

    // The depth tracker; null until a capture or a stored session sets one.
    // It stays bound to the fusion's preset (SetPreset rebinds it).
    FusionTracker* GetTracker() const { return m_tracker.get(); }
    void SetTracker(std::unique_ptr<FusionTracker> tracker);
    MultiFusionCalibration* GetCalibration() const { return m_calibration.get(); }
    void SetCalibration(std::unique_ptr<MultiFusionCalibration> calibration);
    // The selected cut-data entry of the calibration, by serial; empty: none.
    void SelectCutData(const std::string& serial) { m_selectedCut = serial; }
    const CutData* GetSelectedCutData() const;

    const std::shared_ptr<const Preset>& GetPreset() const { return m_preset; }
    void SetPreset(std::shared_ptr<const Preset> preset);

    // The shot lists: the first (as captured), the decoded and the
    // compressed (JPEG copies of the decoded shots).
    std::vector<FusionShot>& FirstShots() { return m_firstShots; }
    const std::vector<FusionShot>& FirstShots() const { return m_firstShots; }
    std::vector<FusionShot>& CompressedShots() { return m_compressedShots; }
    const std::vector<FusionShot>& CompressedShots() const { return m_compressedShots; }

    // The decoded list. Null outside 0 .. count - 1. The pixels live as long
    // as the fusion.
    int GetShotCount() const { return static_cast<int>(m_shots.size()); }
    const vmesh::ShotImage* GetShot(int index) const;
    // The decoded shot's record (width, height, its B, G, R, A pixels).
    const FusionShot* GetShotRecord(int index) const;
    // Bytes of the shot's pixel buffer (width x height x 4); 0 outside.
    int64_t GetShotByteCount(int index) const;
    // Kind of a decoded shot (FusionShot::Kind); 0 outside the list.
    int32_t GetShotKind(int index) const;
    // Appends a decoded shot: width x height pixels of B, G, R, A. False
    // (nothing added) when the sizes do not match the bytes.
    bool AddShot(int64_t width, int64_t height, std::vector<uint8_t> pixels,
                 int32_t kind = FusionShot::kCameraShot);
    void ClearShots();
    // Synthetic 64 x 64 shots: black (every byte 0) for untextured faces and
    // grey (every byte 180) for the pedestal.
    void AddBlackShot();
    void AddGreyShot();
    // Appends the built-in watermark image (":/Revidovuz/icons/logo2.png") as
    // a logo shot and gives its size. False (nothing added, 0 x 0) when the
    // image cannot be loaded.
    bool GetLogoImageSize(int& width, int& height);
    static const char* const kLogoImagePath;

    // 0 becomes the default budget; any other value is rounded down to a
    // multiple of the preset's step (when not 0) and clamped to its range.
    void ClampVertexBudget(int& budget) const;
    // The larger of (highest processed-mesh face tag + 2) and (first shot
    // count + 1); 0 without a processed mesh.
    void UpdateTextureCount();
    int GetTextureCount() const { return m_textureCount; }
    // JPEG-compresses (quality 100) every first-list shot that is not yet
    // compressed, and rebuilds the compressed list from the decoded list:
    // camera shots as JPEG, synthetic shots as their own pixels (a logo keeps
    // its alpha). False when a shot's data does not form an image.
    bool ComputeShotColors();
    // Rebuilds the decoded list from the compressed list when it has shots,
    // keeping each shot's kind. False (decoded list empty) when one does not
    // decode.
    bool ReloadShotImages();

    static constexpr int32_t kColourShotKind = FusionShot::kCameraShot;

    // The scan volume's extent in metres and the cylinder the volume cuts
    // keep (squared height and radius), as the capture set them up.
    struct ScanCylinder
    {
        bool enabled = false;
        float heightSquared = 0.0f;
        float radiusSquared = 0.0f;
    };
    const vmesh::Float3& GetVolumeSize() const { return m_volumeSize; }
    void SetVolumeSize(const vmesh::Float3& size) { m_volumeSize = size; }
    const ScanCylinder& GetScanCylinder() const { return m_scanCylinder; }
    void SetScanCylinder(const ScanCylinder& cylinder) { m_scanCylinder = cylinder; }
    // The floor the automatic floor cut found (mesh frame); mesh re-creation
    // resets it to normal (0, 1, 0), offset 0.
    Plane& FloorPlane() { return m_floorPlane; }
    const Plane& FloorPlane() const { return m_floorPlane; }
    // Whether the mesh can go to a 3D printer; the pedestal step clears it.
    bool IsPrintable() const { return m_printable; }
    void SetPrintable(bool printable) { m_printable = printable; }


private:
    struct StoredShot
    {
        FusionShot record;
        vmesh::ShotImage image;
    };

    FusionHeader m_header;
    OrbMesh m_mesh;
    OrbMeshOperations m_meshOps;
    std::unique_ptr<OrbMesh> m_processedMesh;
    std::unique_ptr<MultiFusionCalibration> m_calibration;
    std::string m_selectedCut;
    std::shared_ptr<const Preset> m_preset;
    // After the preset: the tracker holds the preset's address and goes first.
    std::unique_ptr<FusionTracker> m_tracker;
    std::vector<FusionShot> m_firstShots;
    std::vector<FusionShot> m_compressedShots;
    std::deque<StoredShot> m_shots; // a deque keeps pixel addresses stable
    std::vector<int32_t> m_deviceKinds;
    int m_textureCount = 0;
    vmesh::Float3 m_volumeSize;
    ScanCylinder m_scanCylinder;
    Plane m_floorPlane{vmesh::Float3{0.0f, 1.0f, 0.0f}, vmesh::Float3{}};
    bool m_printable = true;
};
