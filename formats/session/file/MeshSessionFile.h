#pragma once

#include "formats/session/file/VexaSessionFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OrbMesh;
class OrbTexturedMesh;

// Device names stored with a scan: the depth device and the colour device.
struct DeviceInfo
{
    std::string depthDeviceName;
    std::string colorDeviceName;
};

// What the export dialog last used for a scan.
struct ExportOptions
{
    int32_t format = 0;
    int32_t detail = 0;
    int32_t textureSize = 0;
    int32_t textureQuality = 0;
    bool pedestal = false;
    bool fitInTextureSize = false;
    int32_t vertexBudget = 0;
    float lastValue = 0.0f;
};

namespace sessionchunks {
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

// Scan sessions; the scan session kind keeps the fusion preset it found
// through the preset-name chunk here while the file is open.
class ScannedMeshSessionFile : public MeshSessionFile
{
public:
    ~ScannedMeshSessionFile() override;
    bool Close() override;
    void SetPreset(const void* preset) { m_preset = preset; }
    const void* GetPreset() const { return m_preset; }

    // Chunk 10 is required; missing chunks 12 and 16 leave 0.
    bool ReadExportOptions(ExportOptions& options);
    bool WriteExportOptions(const ExportOptions& options, bool inBuffer);
    bool ReadDeviceInfo(DeviceInfo& info);
    bool WriteDeviceInfo(const DeviceInfo& info, bool inBuffer);

private:
    const void* m_preset = nullptr;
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
