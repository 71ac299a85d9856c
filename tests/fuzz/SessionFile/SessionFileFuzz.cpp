#include "formats/session/file/LegacySessionFile.h"
#include "formats/session/file/VexaSessionFile.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include "Sources/Utils/BiVector/BiString.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

// Each input is a session file: both readers open it, decompress it and read
// every chunk as a string list, the preview and the SKU.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QString::fromStdString(fuzzfiles::Write("session.vxm", data, size));
    {
        VexaSessionFile file;
        if (file.Open(path, true)) {
            for (int type = 0; type < sessionfile::kChunkTypeCount; ++type) {
                if (!file.SeekChunk(type))
                    continue;
                const bool inBuffer = file.IsChunkInSessionBuffer(type);
                BiString text;
                for (int i = 0; i < 4 && file.ReadString(inBuffer, text); ++i) {
                }
            }
            QImage preview;
            file.ReadPreview(preview);
            std::string sku;
            file.ReadSku(sku);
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
