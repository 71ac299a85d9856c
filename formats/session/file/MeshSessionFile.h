#pragma once

#include "formats/session/file/VexaSessionFile.h"
#include "formats/exportoptions/ExportOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MultiFusionCalibration;
class OrbFusion;
class OrbMesh;
class OrbMeshOperations;
class OrbStoredFusion;
class OrbTexturedMesh;
class Preset;
class PresetCache;
struct FusionShot;

// Device names stored with a scan: the depth device and the colour device.
struct DeviceInfo
{
    std::string depthDeviceName;
    std::string colorDeviceName;
};

namespace sessionchunks {
constexpr int kPreset = 1;
constexpr int kFusionHeader = 2;
constexpr int kFusionVolume = 3;
constexpr int kCalibration = 4;
constexpr int kOlderMesh = 5;
constexpr int kFirstShots = 6;
constexpr int kDecodedShots = 7;
constexpr int kCompressedShots = 8;
constexpr int kBox = 11;
constexpr int kFusedMesh = 13;
constexpr int kProcessedMesh = 15;
constexpr int kExportOptions = 10;
constexpr int kExportVertexBudget = 12;
constexpr int kDeviceInfo = 14;
constexpr int kExportLastValue = 16;
constexpr int kVertexBudget = 35;
constexpr int kViewState = 36;
constexpr int kWorkingMesh = 29;
constexpr int kWorkingTextures = 30;
constexpr int kWorkingHasTextures = 31;
constexpr int kImportedMesh = 32;
constexpr int kImportedTextures = 33;
constexpr int kImportedHasTextures = 34;
constexpr int kTextureRecordSize = 40;
} // namespace sessionchunks

// Chunks shared by scan and imported-model sessions.
class MeshSessionFile : public VexaSessionFile
{
public:
    ~MeshSessionFile() override = default;

    // The mesh block at the current position of the chunk being read or
    // written. Every count is bounded by the bytes left and every index is
    // checked before the mesh is changed.
    bool ReadMesh(bool inBuffer, OrbMesh& mesh);
    bool WriteMesh(bool inBuffer, const OrbMesh& mesh);

    // True also when the chunk holds a count of 0 or less.
    bool ReadViewState(std::vector<int32_t>& values);
    bool WriteViewState(const std::vector<int32_t>& values, bool inBuffer);

protected:
    bool ReadInt32(bool inBuffer, int32_t& value);
    bool WriteInt32(bool inBuffer, int32_t value);
    bool ReadUInt64(bool inBuffer, uint64_t& value);
    bool WriteUInt64(bool inBuffer, uint64_t value);
    bool ReadFloat(bool inBuffer, float& value);
    bool WriteFloat(bool inBuffer, float value);
    bool ReadText(bool inBuffer, std::string& text);
    bool WriteText(bool inBuffer, const std::string& text);
};

// Scan sessions: the preset names, the stored fusion, the export options
// and the device names. The preset found through chunk 1 is cached until
// Close.
class ScannedMeshSessionFile : public MeshSessionFile
{
public:
    ~ScannedMeshSessionFile() override;
    bool Close() override;

    // Where ReadPreset looks presets up; the process-wide cache when unset.
    void SetPresetCache(PresetCache* cache) { m_presetCache = cache; }
    const std::shared_ptr<Preset>& GetCachedPreset() const { return m_preset; }

    // Chunk 1: the scan mode, kind and camera model the preset lives under.
    // Null when the chunk is missing, short, or names no preset (a name
    // holding "/" names none).
    std::shared_ptr<Preset> ReadPreset();
    bool WritePreset(const Preset& preset, bool inBuffer);

    // Chunks 2, 3, 4, 13 (or 5), 15 for turntable scans (kind 1), 11, 6 and
    // 8. Null on any missing required chunk or damaged data.
    std::unique_ptr<OrbStoredFusion> ReadStoredFusion();
    bool WriteFusion(OrbFusion& fusion, bool inBuffer);

    // Chunk 10 is required; missing chunks 12 and 16 leave 0.
    bool ReadExportOptions(ExportOptions& options);
    bool WriteExportOptions(const ExportOptions& options, bool inBuffer);
    bool ReadDeviceInfo(DeviceInfo& info);
    bool WriteDeviceInfo(const DeviceInfo& info, bool inBuffer);

    // Chunk-level readers and writers; each finds or frames its own chunk.
    bool ReadFusionHeader(OrbFusion& fusion);
    bool WriteFusionHeader(const OrbFusion& fusion, bool inBuffer);
    // The tracker's ReadState result (0 read, 1 the volume does not fit the
    // graphics device, 2 malformed), or 2 without chunk 3. The fusion gets
    // the tracker only on 0.
    int ReadVolume(OrbFusion& fusion);
    bool WriteVolume(const OrbFusion& fusion, bool inBuffer);
    std::unique_ptr<MultiFusionCalibration> ReadCalibration(std::string& selectedSerial);
    bool WriteCalibration(const MultiFusionCalibration& calibration, const std::string& selectedSerial,
                          bool inBuffer);
    // The older mesh block: one vertex record per vertex, corners whose
    // texture index differs from their vertex's get a vertex of their own.
    bool ReadOlderMesh(OrbMesh& mesh);
    bool ReadShots(int chunk, std::vector<FusionShot>& shots);
    bool WriteShots(int chunk, const std::vector<FusionShot>& shots, bool inBuffer);
    // Chunk 7: the decoded shots (B, G, R, A pixels) of the fusion.
    bool ReadDecodedShots(OrbFusion& fusion);
    bool WriteDecodedShots(const OrbFusion& fusion, bool inBuffer);
    // False when chunk 11 is missing or short; the operations change only
    // on success.
    bool ReadBox(OrbMeshOperations& operations);
    bool WriteBox(const OrbMeshOperations& operations, bool inBuffer);
    bool ReadMeshChunk(int chunk, OrbMesh& mesh);
    bool WriteMeshChunk(int chunk, const OrbMesh& mesh, bool inBuffer);
    bool ReadExportVertexBudget(int32_t& budget);
    bool WriteExportVertexBudget(int32_t budget, bool inBuffer);
    bool ReadExportLastValue(float& value);
    bool WriteExportLastValue(float value, bool inBuffer);
    bool ReadByteChunk(int chunk, uint8_t& value);
    bool WriteByteChunk(int chunk, uint8_t value, bool inBuffer);

private:
    bool ReadShotList(bool inBuffer, std::vector<FusionShot>& shots);
    bool WriteShotList(bool inBuffer, const std::vector<FusionShot>& shots);

    PresetCache* m_presetCache = nullptr;
    std::shared_ptr<Preset> m_preset;
};

class ImportedMeshSessionFile : public MeshSessionFile
{
public:
    // A textured mesh in three chunks: the mesh block, a one-byte flag in the
    // file (1: textures and texture coordinates) and, when the flag is 1, the
    // textures: a count, then per texture a 40-byte record (width, height,
    // flag, zero, data size) and its pixels. A negative progress value is
    // not reported. Null on any short read, bad index or bad texture.
    std::unique_ptr<OrbTexturedMesh> ReadTexturedMesh(int meshChunk, int flagChunk, int textureChunk,
                                                      float startProgress, float meshProgress,
                                                      float endProgress);
    bool WriteTexturedMesh(const OrbTexturedMesh& mesh, bool inBuffer, int meshChunk, int flagChunk,
                           int textureChunk, float startProgress, float meshProgress, float endProgress);

    // 0 when the chunk is absent; the value always lives in the file.
    uint64_t ReadVertexBudget();
    bool WriteVertexBudget(uint64_t budget);
};
