#pragma once

#include "formats/session/file/ChunkTable.h"

#include <QString>

#include <memory>
#include <string>

class QBuffer;
class QFile;
class QImage;
class QIODevice;

namespace vexaformat::legacy {

// True when 12 bytes were read, the magic is "OVXM", kind < 6 and version <= 5.
bool HasLegacyHeader(const QString& path);
// True when 12 bytes were read; isPhoto is then set for kind 4. The magic is
// not checked: callers test HasLegacyHeader first.
bool ReadLegacyKindIsPhoto(const QString& path, bool& isPhoto);

// A quiet, read-only reader of session files for the photo-session
// converter: the same checks as the full reader, without log lines.
class VexaSessionFile
{
public:
    VexaSessionFile();
    virtual ~VexaSessionFile();
    VexaSessionFile(const VexaSessionFile&) = delete;
    VexaSessionFile& operator=(const VexaSessionFile&) = delete;

    bool Open(const QString& path);
    void Close();
    int GetKind() const { return m_header.kind; }
    // Clear for the version-4 layout, which has no chunk table.
    bool HasChunkTable() const { return m_hasChunkTable; }
    bool IsChunkInSessionBuffer(int type);
    QIODevice* GetDevice(bool inBuffer) const;
    const sessionfile::ChunkHeader* GetChunkHeader(int type);
    bool SeekChunk(int type);
    int64_t BytesLeft(bool inBuffer) const;
    bool ReadBytes(bool inBuffer, void* destination, int64_t count);
    bool ReadPreview(QImage& image);
    // Refuses a SKU of fewer than two characters' worth of count (count <= 2).
    bool ReadSku(std::string& sku);

private:
    bool ReadCompressedSession();

    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QBuffer> m_buffer;
    sessionfile::SessionFileHeader m_header;
    sessionfile::ChunkTable m_fileTable;
    sessionfile::ChunkTable m_bufferTable;
    bool m_decompressed = false;
    bool m_hasChunkTable = false;
};

} // namespace vexaformat::legacy
