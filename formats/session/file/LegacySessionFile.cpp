/*
 * Reads legacy session files whose chunks lie either in the file itself or in a zipped session
 * embedded in it. Open checks the header and fills the file's chunk table; the zipped part is
 * unpacked into a memory buffer only when a chunk is missing from that table. Callers position
 * with SeekChunk, then read from the device that IsChunkInSessionBuffer names, since each device
 * keeps its own position. The two free functions look only at the file header, through a file
 * object of their own.
 */
#include "formats/session/file/LegacySessionFile.h"

#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>

using namespace sessionfile;

namespace vexaformat::legacy {

namespace {

bool ReadHeader(const QString& path, SessionFileHeader& header)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && header.Decode(file.read(kHeaderSize));
}

} // namespace

bool HasLegacyHeader(const QString& path)
{
    SessionFileHeader header;
    return ReadHeader(path, header) && header.HasMagic() && header.kind < kFirstRefusedKind
           && header.version <= kWrittenVersion;
}

bool ReadLegacyKindIsPhoto(const QString& path, bool& isPhoto)
{
    isPhoto = false;
    SessionFileHeader header;
    if (!ReadHeader(path, header))
        return false;
    isPhoto = header.kind == 4;
    return true;
}

VexaSessionFile::VexaSessionFile() = default;

VexaSessionFile::~VexaSessionFile()
{
    Close();
}

// Open relies on this reset: a leftover m_decompressed would keep the new file's session from
// being unpacked.
void VexaSessionFile::Close()
{
    m_file.reset();
    m_buffer.reset();
    m_header = SessionFileHeader{};
    m_fileTable.Clear();
    m_bufferTable.Clear();
    m_decompressed = false;
    m_hasChunkTable = false;
}

bool VexaSessionFile::Open(const QString& path)
{
    Close();
    m_buffer = std::make_unique<QBuffer>();
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    if (!m_header.Decode(m_file->read(kHeaderSize)) || !m_header.HasMagic()
        || m_header.kind >= kFirstRefusedKind)
        return false;
    // This layout holds one preview header with its data, and all that follows is the zipped
    // session, whose table entry is made up here. A 1000-byte preview in a 5036-byte file puts the
    // session at 12 + 24 + 1000 = 1036 with length 4000.
    if (m_header.version == kOldLayoutVersion) {
        ChunkHeader preview;
        if (!preview.Decode(m_file->read(kChunkHeaderSize)) || preview.type != kPreviewChunk
            || preview.offset < 1 || preview.length > m_file->size() - m_file->pos())
            return false;
        m_fileTable.Set(preview);
        if (preview.length > 0)
            m_file->seek(m_file->pos() + preview.length);
        const int64_t position = m_file->pos();
        m_fileTable.Set({kCompressedSessionChunk, position, m_file->size() - position});
        return true;
    }
    if (m_header.version > kWrittenVersion)
        return false;
    if (ReadChunkTable(m_file.get(), m_fileTable) != TableResult::Ok)
        return false;
    m_hasChunkTable = true;
    return true;
}

bool VexaSessionFile::ReadCompressedSession()
{
    if (!m_buffer)
        return false;
    // Having no session chunk counts as success: the buffer table stays empty, so lookups there
    // find nothing.
    if (m_decompressed || !SeekChunk(kCompressedSessionChunk))
        return true;
    const int64_t length = std::min(m_fileTable.Entry(kCompressedSessionChunk)->length, BytesLeft(false));
    if (length > kMaxCompressedSessionBytes)
        return false;
    const QByteArray zipped = m_file->read(length);
    std::shared_ptr<QByteArray> session = ZipBuffer::UnzipSingleFile(zipped, QString());
    if (!session || session->isEmpty())
        return false;
    m_buffer->setData(*session);
    if (!m_buffer->open(QIODevice::ReadOnly))
        return false;
    // Parsing goes into a local table so that a failed parse leaves m_bufferTable empty; closing
    // the buffer lets a later call set its data again.
    ChunkTable table;
    if (ReadChunkTable(m_buffer.get(), table) != TableResult::Ok) {
        m_buffer->close();
        return false;
    }
    m_bufferTable = table;
    m_decompressed = true;
    return true;
}

bool VexaSessionFile::IsChunkInSessionBuffer(int type)
{
    // These two types are looked up in the file alone. For the compressed session this also ends a
    // recursion, as ReadCompressedSession calls SeekChunk, which comes back here. For other types
    // the file's copy wins over the buffer's.
    if (type == kCompressedSessionChunk || type == kSkuChunk || m_fileTable.IsPresent(type))
        return false;
    if (!m_decompressed && !ReadCompressedSession())
        return false;
    return m_bufferTable.IsPresent(type);
}

QIODevice* VexaSessionFile::GetDevice(bool inBuffer) const
{
    if (!m_file || !m_buffer)
        return nullptr;
    return inBuffer ? static_cast<QIODevice*>(m_buffer.get()) : static_cast<QIODevice*>(m_file.get());
}

const ChunkHeader* VexaSessionFile::GetChunkHeader(int type)
{
    // For a type in 0..45 this gives an entry even when the chunk is absent, so a non-null pointer
    // does not prove presence; other types give null.
    return (IsChunkInSessionBuffer(type) ? m_bufferTable : m_fileTable).Entry(type);
}

bool VexaSessionFile::SeekChunk(int type)
{
    const bool inBuffer = IsChunkInSessionBuffer(type);
    QIODevice* device = GetDevice(inBuffer);
    const ChunkTable& table = inBuffer ? m_bufferTable : m_fileTable;
    if (!device || !device->isOpen() || !table.IsPresent(type))
        return false;
    return device->seek(table.Entry(type)->offset);
}

int64_t VexaSessionFile::BytesLeft(bool inBuffer) const
{
    QIODevice* device = GetDevice(inBuffer);
    if (!device || !device->isOpen())
        return 0;
    return std::max<int64_t>(0, device->size() - device->pos());
}

bool VexaSessionFile::ReadBytes(bool inBuffer, void* destination, int64_t count)
{
    QIODevice* device = GetDevice(inBuffer);
    return device && count >= 0 && (count == 0 || destination) && count <= BytesLeft(inBuffer)
           && device->read(static_cast<char*>(destination), count) == count;
}

bool VexaSessionFile::ReadPreview(QImage& image)
{
    if (!SeekChunk(kPreviewChunk))
        return false;
    // Asking for the device again does not move it: after a successful SeekChunk the chunk is
    // either in the file's table or in a buffer already unpacked.
    QDataStream stream(GetDevice(IsChunkInSessionBuffer(kPreviewChunk)));
    stream >> image;
    return true;
}

bool VexaSessionFile::ReadSku(std::string& sku)
{
    if (!SeekChunk(kSkuChunk))
        return false;
    char countBytes[4];
    if (!ReadBytes(false, countBytes, 4))
        return false;
    const int32_t count = DecodeInt32(countBytes);
    // The count includes the closing null, so "AB1" is stored as 4 and its four bytes. It is
    // checked before the array is allocated.
    if (count <= 2 || count > kMaxStringBytes || count > BytesLeft(false))
        return false;
    QByteArray bytes(count, '\0');
    if (!ReadBytes(false, bytes.data(), count) || bytes.at(count - 1) != '\0')
        return false;
    sku.assign(bytes.constData(), static_cast<size_t>(count - 1));
    return true;
}

} // namespace vexaformat::legacy
