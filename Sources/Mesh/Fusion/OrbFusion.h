#pragma once

#include "Sources/Mesh/Fusion/FusionShot.h"
#include "Sources/Mesh/Fusion/VolumePlacement.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"
#include "Sources/Mesh/MeshOperations/OrbMeshOperations.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Mesh/OrbMesh/Plane.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct TextureDenoiseShot;
class FusionTracker;
struct ObjExportBuffers;
struct WrlExportBuffers;
class TextureAtlas;
class TextureAtlasLayout;
struct TexturedMeshJsonBin;
class OrbFusionWorker;
struct TextureTune;
class MultiFusionCalibration;
struct CutData;
class Preset;
struct TextureFinishingParams;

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

// What a fusion tells its listeners. 3 is never sent.
enum FusionEvent : int
{
    RotationDirectionOk = 0,
    TrackingLost = 1,
    TrackingAcquired = 2,
    ProcessingDone = 4,
    MeshFailed = 5,
    MeshCreated = 6,
    TexturingFailed = 7,
    TexturingDone = 8,
    WrongRotationDirection = 9,
    FullTurnDone = 10,
    ShotLimitReached = 11,
};

// Hears a fusion's events, on whichever thread raises them (mesh and
// texturing events arrive on worker threads): a listener that touches
// widgets posts to the GUI thread and never waits for it.
class IOrbFusionListener
{
public:
    virtual ~IOrbFusionListener() = default;
    virtual void OnFusionEvent(int code) = 0;
};

// The fusion engine as the mesh exports and sessions see it for now: the
// fused mesh and its mesh operations, the processed mesh, the colour shots
// that texture it (face tag t uses decoded shot t + 1; shot 0 is the
// untextured placeholder), the depth tracker (its volume, poses and
// measures), the calibration and the preset.
// Capture and texturing arrive with the depth-fusion engine, which grows
// this class.
class OrbFusion : public MeshRepairHost
{
public:
    enum Kind { kImageSequence = 0, kLive = 1, kFile = 2, kStored = 3, kRemote = 4 };
    static constexpr int kDefaultVertexBudget = 50000;

    OrbFusion();
    ~OrbFusion() override;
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

    // The face the device found in the face shot: x, y, width, height in
    // that shot's colour pixels; texturing keeps to it only when taken.
    void SetFaceShotRect(bool taken, const std::array<int, 4>& rectangle)
    {
        m_faceShotTaken = taken;
        m_faceRect = taken ? rectangle : std::array<int, 4>{0, 0, 0, 0};
    }
    bool IsFaceShotTaken() const { return m_faceShotTaken; }
    std::array<int, 4> GetFaceRect() const { return m_faceRect; }

    // The fused mesh; never null.
    OrbMesh* GetMesh() override { return &m_mesh; }
    const OrbMesh* GetMesh() const override { return &m_mesh; }
    OrbMeshOperations& GetMeshOps() { return m_meshOps; }
    const OrbMeshOperations& GetMeshOps() const { return m_meshOps; }

    // The uncut mesh of the result screens, kept as the backup that every
    // cut starts from (BackupMesh, ReplaceMesh; a stored session reads it).
    // False for a fresh scan before ReplaceMesh, and for sessions of the
    // old file format.
    bool HasMesh() const { return m_backupMesh != nullptr; }

    // The depth tracker; null until a capture or a stored session sets one.
    // It stays bound to the fusion's preset (SetPreset rebinds it).
    FusionTracker* GetTracker() const { return m_tracker.get(); }
    void SetTracker(std::unique_ptr<FusionTracker> tracker);
    MultiFusionCalibration* GetCalibration() const { return m_calibration.get(); }
    void SetCalibration(std::unique_ptr<MultiFusionCalibration> calibration);
    // The selected cut-data entry of the calibration, by serial; empty: none.
    void SelectCutData(const std::string& serial) { m_selectedCut = serial; }
    const CutData* GetSelectedCutData() const;

    const std::shared_ptr<const Preset>& GetPreset() const override { return m_preset; }
    void SetPreset(std::shared_ptr<const Preset> preset);

    // The shot lists: the first (as captured), the decoded and the
    // compressed (JPEG copies of the decoded shots).
    std::vector<FusionShot>& FirstShots() { return m_firstShots; }
    const std::vector<FusionShot>& FirstShots() const { return m_firstShots; }
    std::vector<FusionShot>& CompressedShots() { return m_compressedShots; }
    const std::vector<FusionShot>& CompressedShots() const { return m_compressedShots; }

    // The decoded list. Null outside 0 .. count - 1. The pixels live as long
    // as the fusion.
    int GetShotCount() const override { return static_cast<int>(m_shots.size()); }
    const vmesh::ShotImage* GetShot(int index) const override;
    // Writable pixels of decoded shot `index` (4 bytes a pixel, rows from
    // the top) with its size; null and 0 x 0 outside the list.
    uint8_t* GetShotPixels(int index, int64_t& width, int64_t& height);
    // The decoded shot's record (width, height, its B, G, R, A pixels).
    const FusionShot* GetShotRecord(int index) const;
    // Bytes of the shot's pixel buffer (width x height x 4); 0 outside.
    int64_t GetShotByteCount(int index) const override;
    // Kind of a decoded shot (FusionShot::Kind); 0 outside the list.
    int32_t GetShotKind(int index) const override;
    // Appends a decoded shot: width x height pixels of B, G, R, A. False
    // (nothing added) when the sizes do not match the bytes.
    bool AddShot(int64_t width, int64_t height, std::vector<uint8_t> pixels,
                 int32_t kind = FusionShot::kCameraShot);
    void ClearShots();
    // Synthetic 64 x 64 shots: black (every byte 0) for untextured faces and
    // grey (every byte 180) for the pedestal.
    void AddBlackShot();
    // A page painted by a repair, as a page shot of B, G, R, A pixels.
    bool AddPageShot(const uint8_t* pixels, size_t length, int width, int height) override;
    void AddGreyShot() override;
    // Appends the built-in watermark image (":/Revidovuz/icons/logo2.png") as
    // a logo shot and gives its size. False (nothing added, 0 x 0) when the
    // image cannot be loaded.
    bool GetLogoImageSize(int& width, int& height) override;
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
    // Sharpens and smooths every decoded camera shot in place (the texture
    // denoise filter) when the preset asks for it or there is no preset.
    void DenoiseShots();
    // Whether DenoiseShots filters anything (the preset asks for it or
    // there is none), and the decoded shots it hands the filter.
    bool DenoisesShots() const;
    std::vector<TextureDenoiseShot> DenoisedShots();

    static constexpr int32_t kColourShotKind = FusionShot::kCameraShot;

    // The scan volume's extent in metres and the cylinder the volume cuts
    // keep, as the capture set them up.
    const vmesh::Float3& GetVolumeSize() const override { return m_volumeSize; }
    void SetVolumeSize(const vmesh::Float3& size) { m_volumeSize = size; }
    const ScanCylinder& GetScanCylinder() const override { return m_scanCylinder; }
    void SetScanCylinder(const ScanCylinder& cylinder) { m_scanCylinder = cylinder; }
    // The floor the automatic floor cut found (mesh frame); mesh re-creation
    // resets it to normal (0, 1, 0), offset 0.
    Plane& FloorPlane() override { return m_floorPlane; }
    const Plane& FloorPlane() const override { return m_floorPlane; }
    // Whether the mesh can go to a 3D printer; the pedestal step clears it.
    bool IsPrintable() const { return m_printable; }
    void SetPrintable(bool printable) { m_printable = printable; }

    // ---- Session lifecycle ----
    // False for a null preset (nothing changes). Otherwise binds the preset,
    // takes its initial height, reloads the calibration store from its file,
    // forgets the cut-data entry and clears the shot lists.
    bool Init(std::shared_ptr<const Preset> preset);
    bool Init(std::shared_ptr<const Preset> preset, const QString& calibrationPath);
    // Sessions fill the frame format and build the volume; the base knows
    // no source.
    virtual bool PrepareFrames() { return false; }
    virtual bool CreateVolume() { return false; }
    virtual void Start() {}
    virtual void Stop() {}
    // Drops the raw mesh; sessions reset their tracker and shots on top.
    virtual void Reset(bool clearVolume);
    virtual void MakeShot() {}

    // ---- Listeners ----
    // Once each, in registration order; removal moves the last listener
    // into the freed slot. A removal waits for an event being raised on
    // another thread; a listener may remove itself from its own event.
    void AddListener(IOrbFusionListener* listener);
    void RemoveListener(IOrbFusionListener* listener);
    void NotifyListeners(int code);
    std::vector<IOrbFusionListener*> Listeners() const;

    // ---- Mesh creation (OrbFusionMesh.cpp) ----
    // The volume's triangle soup becomes the raw mesh (occluded faces
    // removed, a head top capped, the table cleaned as the preset asks);
    // its copy, the fused mesh (GetMesh), is Poisson-reconstructed,
    // remeshed, cleaned and cut. False when no mesh comes out; the fused
    // mesh is then empty and the raw mesh stays for RecreateMesh.
    bool CreateMesh();
    // The same, reusing the raw mesh when there is one.
    bool RecreateMesh();
    bool GenerateRawMesh();
    bool BuildRawMesh();
    bool FinishMesh();
    bool ApplyPoisson();
    void Remesh();
    int DefaultVertexBudget() const;
    void ApplyPedestal();
    // Backs the mesh up, cuts it at height (metres, > 0) and adds the
    // pedestal. A cut that leaves nothing restores the backup and sets
    // cutKept false; for height <= 0 cutKept is not written.
    void ReplaceMesh(float height, bool* cutKept = nullptr);
    // Cuts the backup again at another height; false (mesh unchanged) for a
    // negative height or a cut that leaves nothing.
    bool RecutMesh(float height);
    void BackupMesh();
    bool RestoreMesh();
    void SnapshotMesh();
    void CutAtHeight(float height);
    // Null before the first mesh creation.
    OrbMesh* GetRawMesh() const { return m_rawMesh.get(); }
    OrbMesh* GetBackupMesh() const { return m_backupMesh.get(); }
    void SetBackupMesh(std::unique_ptr<OrbMesh> mesh) { m_backupMesh = std::move(mesh); }
    OrbMesh* GetSnapshotMesh() const { return m_snapshotMesh.get(); }
    // A copy of the fused mesh kept aside (SaveRawSnapshot makes it), so
    // that re-texturing can start again from the untextured mesh. Null
    // until one is kept.
    OrbMesh* GetKeptBaseMesh() const { return m_keptBaseMesh.get(); }
    // The finishing steps the scan screens run on fusion events (defined in
    // Mesh_Fusion_Finishing). On "mesh created", in developer mode only:
    // saves the untextured mesh as "meshScan_<stamp>.obj" in the Scans
    // folder and keeps a copy of it.
    void SaveRawSnapshot();
    // On "texturing done": fills the black faces, refreshes the operations'
    // box when the preset shows measurements, rebuilds the mesh at the
    // params' scale, tells the user when the printability check is on and
    // the mesh fails it, marks the operations changed, and in developer
    // mode saves the textured mesh as "meshScanTex_<stamp>.obj".
    void FinishTexturedMesh(const TextureFinishingParams& params);
    // True when the preset's scan target is a head (the top gets a cap).
    bool IsHeadScan() const;
    // The volume's zero surface, three points (x, y, z, unused) a triangle;
    // the tracker's unless a session supplies its own. False without one.
    virtual bool ExtractTrianglePoints(std::vector<std::array<float, 4>>& points);

    // ---- Occluded faces (OrbFusionOcclusion.cpp) ----
    // Deletes the raw-mesh faces that no captured shot sees whole, unhidden
    // and from the front, then cleans the raw mesh.
    void RemoveOccludedFaces();
    // One bit set per captured shot: positions hidden or outside its image.
    std::vector<std::vector<bool>> ComputeOcclusionVisibility();
    // One bit set per captured shot: positions inside its image; with the
    // positions in each shot's camera space.
    std::vector<std::vector<bool>> ComputeFrustumVisibility(std::vector<std::vector<vmesh::Float3>>& cameraPositions);
    // Captured shot's pose and its colour-to-depth transform (inverted for
    // an external colour camera, else with the translation in metres).
    void GetShotTransforms(int shot, std::array<float, 16>& pose, std::array<float, 16>& stream) const;
    // The raw mesh's face corners in the shot's image (x, y in [-1, 1] and
    // depth), 9 floats a face.
    void ProjectFaceCorners(const std::array<float, 16>& pose, const std::array<float, 16>& stream, int shot,
                            std::vector<float>& out) const;
    // The same, first removing the depth camera's lens distortion.
    void ProjectFaceCornersWithDistortion(const std::array<float, 16>& pose, const std::array<float, 16>& stream,
                                          int shot, std::vector<float>& out) const;
    // The same over another mesh (the texture mapper's).
    std::vector<std::vector<bool>> ComputeOcclusionVisibility(const OrbMesh& mesh);
    std::vector<std::vector<bool>> ComputeFrustumVisibility(const OrbMesh& mesh,
                                                            std::vector<std::vector<vmesh::Float3>>& cameraPositions);
    void ProjectFaceCorners(const OrbMesh& mesh, const std::array<float, 16>& pose, const std::array<float, 16>& stream,
                            int shot, std::vector<float>& out) const;
    void ProjectFaceCornersWithDistortion(const OrbMesh& mesh, const std::array<float, 16>& pose,
                                          const std::array<float, 16>& stream, int shot,
                                          std::vector<float>& out) const;
    // Whether device 0 of a live session has a distorting depth lens.
    virtual bool HasDepthDistortion() const { return false; }
    // What device `index` answers to "use the device's own mapper for
    // projections" (non-zero: yes). Only a session that holds its devices
    // can ask them; the others answer 0.
    virtual int DeviceUsesMapperProjection(int index) const
    {
        (void)index;
        return 0;
    }

    // ---- Saving and export ----
    // Defined in Sources/Mesh/Fusion/Saving (library Mesh_Fusion_Saving),
    // which callers link. Files hold millimetres; the mesh is in metres
    // again whenever a call returns. Suffixes compare case-sensitively.
    //
    // "obj" / "wrl": textured over an atlas of the decoded shots when there
    // is more than one, else an untextured "<base>.obj"; flip turns y and z
    // over. "stl": binary STL with the axes (-x, -z, -y).
    bool SaveModel(const QString& path, int textureSize, bool atlasMode, bool flip);
    // OBJ (y and z turned over) with, on request, one "_NNN.jpg" per
    // material that draws from a decoded shot, NNN as the MTL numbers it.
    bool SaveMesh(const QString& path, bool withShots);
    // In-memory models in millimetres (owned by the caller): the texts,
    // the page JPEGs and their file names beside path. Null on a bad name,
    // with at most one decoded shot, or when the atlas cannot be made.
    std::unique_ptr<ObjExportBuffers> BuildObjModel(const QString& path, int textureSize, bool atlasMode);
    std::unique_ptr<WrlExportBuffers> BuildWrlModel(const QString& path, int textureSize, bool atlasMode);
    // Combines the atlas, shrinking its textures and trying again while
    // the charts lack space. atlasMode false: as many pages as needed;
    // true: one page. Null when no shot pixel is used, or when shrinking
    // no longer changes any texture.
    std::unique_ptr<TextureAtlasLayout> CombineAtlas(TextureAtlas& atlas, bool atlasMode, int atlasSize);
    std::unique_ptr<TexturedMeshJsonBin> ExportTexturedMesh(const QString& name, bool compress, int atlasSize,
                                                            bool atlasMode);
    // The export's document, binary chunk and textures beside path; false
    // at the first file that cannot be written (earlier ones stay).
    bool SaveJsonBin(const QString& path, bool compress, int atlasSize, bool atlasMode);
    void ScaleMeshToMillimetres();
    void ScaleMeshToMetres();

    // ---- Mesh and texturing workers ----
    bool Texture(bool worker, std::shared_ptr<TextureTune> tune);
    // async: the worker flag is set, the previous mesh worker is waited
    // for, a new one starts and the call answers true at once; the result
    // arrives as event 6 or 5. Otherwise the result, with the event.
    // Mesh runs and texturing runs work on the same mesh: the async runs
    // take turns on it in the order they were asked for, each waiting on its
    // own thread (a caller may be inside a listener call that the running
    // run needs to finish).
    bool CreateMeshAsync(bool async);
    bool RecreateMeshAsync(bool async);
    void CreateMeshAndNotify();
    void RecreateMeshAndNotify();
    bool StartTexturing(bool async, std::shared_ptr<TextureTune> tune);
    void TextureAndNotify(std::shared_ptr<TextureTune> tune);
    void StopMeshThread();
    void StopTexturingThread();
    bool IsWorker() const { return m_worker; }
    bool GetTexturingOption() const { return m_header.externalColorCamera != 0; }
    void SetTexturingOption(bool external) { m_header.externalColorCamera = external ? 1 : 0; }

    // ---- Tracker pass-throughs (defaults without a tracker) ----
    std::array<float, 16> GetCurrentPose() const;
    int GetDepthWidth() const { return m_header.depthWidth; }
    int GetDepthHeight() const { return m_header.depthHeight; }
    bool RenderView(uint8_t* image, const std::array<float, 16>& pose, bool colour);
    bool GetViewImage(uint8_t* image, bool colour);
    bool HasColorVolume() const;
    // Lower-case hex SHA-256 of the downloaded volume; empty without a
    // tracker or volume.
    QByteArray GetVolumeDigest() const;
    // A new[] copy of the digest (null when empty); its length.
    int GetVolumeDigestBytes(char** out) const;
    void SetInitialHeight(float height) { m_header.initialHeight = height; }
    // Guards the tracker against rendering, frame processing and replacement.
    std::recursive_mutex& FusionLock() const { return m_fusionLock; }

    // ---- Volume placement ----
    // The preset's voxels per side, lowered to fit one device allocation.
    int GetMaxVoxelsPerSide() const;
    // The device allocation limit; the OpenCL layer's unless replaced.
    void SetMaxMemAllocSource(std::function<uint64_t()> source) { m_maxAllocSource = std::move(source); }
    // A new tracker for the device: on its calibrated cylinder (with its
    // cut when asked) or in the preset's box. True.
    bool CreateTracker(const std::string& serial);
    // Both false only when the tracker refuses the volume (or no preset).
    bool PlaceVolumeBox(const std::array<float, 3>& min, const std::array<float, 3>& max);
    bool PlaceVolumeOnCylinder();

    // ---- Colour shots (formats: see FusionShotPixels.h) ----
    // Appends a captured shot built on the template: JPEG bytes are kept
    // compressed, other formats are decoded. False (nothing added) when the
    // bytes do not make the template's image.
    bool AddShot(const uint8_t* bytes, size_t length, int format, FusionShot shot);
    // Decodes and appends to the decoded list.
    bool DecodeShotImage(const uint8_t* bytes, size_t length, int format, FusionShot shot);
    // Appends every captured shot, decoded, to the decoded list.
    bool DecodeCapturedShots();
    // Before a session is saved: captured shots compressed in place, the
    // stored list rebuilt from the decoded one (camera shots as JPEG, the
    // others raw).
    bool PrepareStoredShots();
    // The pedestal's shots (from the mark on), raw, after a stored list.
    void AppendStoredShotsAfterMark();
    // The captured shots as folder/00000.bmp, 00001.bmp, ...
    bool SaveShotImages(const QString& folder) const;
    // Replaces the captured shots' pixels from the folder's files in name
    // order; false, nothing changed, on a count or size mismatch or an
    // unreadable file.
    bool LoadShotImages(const QString& folder);
    void RemoveLastCapturedShot();
    // Drops stored and decoded shots from the mark on (mark 0: nothing).
    void TrimShotsToMark();
    // After a restore: 0 without a mesh, else the larger of (highest face
    // label + 2) and (captured count + 1).
    void UpdateShotMark();
    int64_t GetShotMark() const { return m_shotMark; }
    void SetShotMark(int64_t mark) { m_shotMark = mark; }


private:
    bool FinishCreatedMesh();
    void AppendDecoded(FusionShot shot);
    bool ApplyLayout(const volumeplacement::Layout& layout);
    void StartWorker(std::unique_ptr<OrbFusionWorker>& slot, std::function<void()> run);
    void WaitForTurn(uint64_t turn);
    void EndTurn();
    struct StoredShot
    {
        FusionShot record;
        vmesh::ShotImage image;
    };

    FusionHeader m_header;
    bool m_faceShotTaken = false;
    std::array<int, 4> m_faceRect{0, 0, 0, 0};
    OrbMesh m_mesh;
    OrbMeshOperations m_meshOps;
    std::unique_ptr<OrbMesh> m_rawMesh;
    std::unique_ptr<OrbMesh> m_backupMesh;
    std::unique_ptr<OrbMesh> m_snapshotMesh;
    std::unique_ptr<OrbMesh> m_keptBaseMesh;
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

    int64_t m_shotMark = 0;
    std::mutex m_shotsLock;
    mutable std::recursive_mutex m_listenersLock;
    std::vector<IOrbFusionListener*> m_listeners;
    mutable std::recursive_mutex m_fusionLock;
    bool m_worker = false;
    std::function<uint64_t()> m_maxAllocSource;
    // The turn handed to the next async run, and the turn now working;
    // declared before the workers, which use them until they end.
    std::mutex m_turnLock;
    std::condition_variable m_turnChanged;
    uint64_t m_nextTurn = 0;
    uint64_t m_workingTurn = 0;
    std::unique_ptr<OrbFusionWorker> m_meshThread;
    std::unique_ptr<OrbFusionWorker> m_texturingThread;
};
