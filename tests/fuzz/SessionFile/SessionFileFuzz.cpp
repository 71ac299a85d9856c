/*
 * Stores the input once on disk, then lets each reader open that same path in a scope of its own,
 * so no reader inherits a position or state from the one before. A refused open skips only its own
 * scope; the later ones still run. Results of the single reads are ignored and nothing is
 * compared, so a run fails only by crashing, hanging or tripping a sanitizer.
 */
#include "formats/session/file/LegacySessionFile.h"
#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/file/OrbStoredFusion.h"
#include "formats/session/scan/ScanSession.h"

#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each input is a session file: both readers open it and decompress it; the
// full reader reads every chunk as strings, the meshes, the small scan
// chunks, the preview and the SKU; the scan reader builds the stored fusion
// and each scan chunk alone, and the scan session loads the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The built-in presets, so that preset names in the input find one.
    static const bool defaults = LoadBuiltInDefaults();
    (void)defaults;
    const QString path = QString::fromStdString(fuzzfiles::Write("session.vxm", data, size));
    {
        ScannedMeshSessionFile file;
        if (file.Open(path, true)) {
            for (int type = 0; type < sessionfile::kChunkTypeCount; ++type) {
                if (!file.SeekChunk(type))
                    continue;
                // Asked only after the seek succeeded; the answer tells the read call where this
                // chunk's data lies.
                const bool inBuffer = file.IsChunkInSessionBuffer(type);
                BiString text;
                // Four strings at most, fewer when a read fails, which bounds the work per chunk.
                for (int i = 0; i < 4 && file.ReadString(inBuffer, text); ++i) {
                }
            }
            // A fresh mesh for each type, so a failed read can't leave its remains to the next.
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
            file.ReadStoredFusion();
            // One fusion collects the header, volume, decoded shots and box in turn. Since no
            // result is checked, the later reads also meet a fusion whose header failed to load.
            OrbFusion fusion;
            file.ReadFusionHeader(fusion);
            file.ReadVolume(fusion);
            std::string selected;
            file.ReadCalibration(selected);
            OrbMesh older;
            file.ReadOlderMesh(older);
            // Shared by the three reads, so the second and third may be handed a list that already
            // holds shots.
            std::vector<FusionShot> shots;
            for (int type : {6, 7, 8})
                file.ReadShots(type, shots);
            file.ReadDecodedShots(fusion);
            file.ReadBox(fusion.GetMeshOps());
            int32_t budget = 0;
            file.ReadExportVertexBudget(budget);
            float last = 0;
            file.ReadExportLastValue(last);
            uint8_t byte = 0;
            file.ReadByteChunk(31, byte);
        }
    }
    {
        ScannedMeshSessionFile file;
        // Declared after the file, so it is destroyed first and the pointer given to LoadSession
        // stays valid for the session's whole life.
        orbsession::OrbScanSession session;
        if (file.Open(path, true))
            session.LoadSession(&file);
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
                // The buffer's size goes along as the limit: a chunk of 1000 bytes is asked for
                // 64.
                char bytes[64];
                file.ReadBytes(file.IsChunkInSessionBuffer(type), bytes, sizeof bytes);
            }
            std::string sku;
            file.ReadSku(sku);
        }
    }
    // These two take the path rather than an open reader, so they run even when every open above
    // was refused.
    bool photo = false;
    vexaformat::legacy::ReadLegacyKindIsPhoto(path, photo);
    vexaformat::legacy::HasLegacyHeader(path);
    return 0;
}
