#include "formats/session/file/LegacySessionFile.h"
#include "formats/session/file/MeshSessionFile.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include "Sources/Utils/BiVector/BiString.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each input is a session file: both readers open it and decompress it; the
// full reader reads every chunk as strings, the meshes, the small scan
// chunks, the preview and the SKU.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QString::fromStdString(fuzzfiles::Write("session.vxm", data, size));
    {
        ScannedMeshSessionFile file;
        if (file.Open(path, true)) {
            for (int type = 0; type < sessionfile::kChunkTypeCount; ++type) {
                if (!file.SeekChunk(type))
                    continue;
                const bool inBuffer = file.IsChunkInSessionBuffer(type);
                BiString text;
                for (int i = 0; i < 4 && file.ReadString(inBuffer, text); ++i) {
                }
            }
            for (int type : {13, 15, 29, 32}) {
                OrbMesh mesh;
                if (file.SeekChunk(type))
                    file.ReadMesh(file.IsChunkInSessionBuffer(type), mesh);
            }
            ExportOptions options;
            file.ReadExportOptions(options);
            DeviceInfo info;
            file.ReadDeviceInfo(info);
            std::vector<int32_t> view;
            file.ReadViewState(view);
            QImage preview;
            file.ReadPreview(preview);
            std::string sku;
            file.ReadSku(sku);
        }
    }
    {
        ImportedMeshSessionFile file;
        if (file.Open(path, false)) {
            file.ReadTexturedMesh(32, 34, 33, -1.0f, -1.0f, -1.0f);
            file.ReadTexturedMesh(29, 31, 30, -1.0f, -1.0f, -1.0f);
            file.ReadVertexBudget();
        }
    }
    {
        vexaformat::legacy::VexaSessionFile file;
        if (file.Open(path)) {
            for (int type = 0; type < sessionfile::kChunkTypeCount; ++type) {
                if (!file.SeekChunk(type))
                    continue;
                char bytes[64];
                file.ReadBytes(file.IsChunkInSessionBuffer(type), bytes, sizeof bytes);
            }
            std::string sku;
            file.ReadSku(sku);
        }
    }
    bool photo = false;
    vexaformat::legacy::ReadLegacyKindIsPhoto(path, photo);
    vexaformat::legacy::HasLegacyHeader(path);
    return 0;
}
