/*
 * Reads and writes a session whose chunks lie either directly in the file or in a buffer that is
 * zipped into one file chunk. After Open, chunk lookups try the file table first and unzip the
 * buffer when the type is not there. After Create, chunks are bracketed by BeginChunk and EndChunk
 * on either device, and Close appends the zipped buffer and commits. m_openedForReading tells
 * Close which of the two it is ending, and both Open and Create start by closing what came before.
 */
#include "formats/session/file/VexaSessionFile.h"

#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <utility>

using namespace sessionfile;

namespace {

void LogLine(const char* text)
{
    LogHub::LogCString(text, false);
}

constexpr const char* kInvalidPath = "OrbSessionCantOpenVXMInvalidPath";
constexpr const char* kInvalidFile = "OrbSessionCantOpenVXMInvalidFile";
constexpr const char* kCantRead = "OrbSessionCantReadVXM";
constexpr const char* kCantWrite = "OrbSessionCantWriteVXM";

std::shared_ptr<QByteArray> ZipSession(const QByteArray& bytes, const QString& entryName)
{
    return ZipBuffer::ZipSingleFile({bytes, entryName});
}

} // namespace

VexaSessionFile::VexaSessionFile()
    : m_compressor(ZipSession)
{
}

VexaSessionFile::~VexaSessionFile()
{
    // A created file still open is saved here, so an unwanted one needs Discard first.
    VexaSessionFile::Close();
}

void VexaSessionFile::SetProgressCallback(std::function<void(float)> callback)
{
    m_progress = std::move(callback);
}

void VexaSessionFile::ReportProgress(float fraction) const
{
    if (m_progress)
        m_progress(fraction);
}

void VexaSessionFile::SetCompressor(Compressor compressor)
{
    m_compressor = compressor ? std::move(compressor) : Compressor(ZipSession);
}

bool VexaSessionFile::Open(const QString& path, bool decompress)
{
    Close();
    // Set before anything can fail, because Close casts an open m_file to QSaveFile when this is
    // false.
    m_openedForReading = true;
    m_buffer = std::make_unique<QBuffer>();
    m_file = std::make_unique<QFile>(path);
    m_path = path;
    if (!m_file->open(QIODevice::ReadOnly)) {
        LogLine(kInvalidPath);
        return false;
    }
    if (!m_header.Decode(m_file->read(kHeaderSize)) || !m_header.HasMagic()
        || m_header.kind >= kFirstRefusedKind) {
        LogLine(kInvalidFile);
        return false;
    }
    // The old layout has no chunk table: a preview chunk follows the header and the rest of the
    // file is the compressed session. If the preview bytes start at 40 and number 200 in a
    // 1000-byte file, the session chunk gets offset 240 and length 760.
    if (m_header.version == kOldLayoutVersion) {
        ChunkHeader preview;
        if (!preview.Decode(m_file->read(kChunkHeaderSize)) || preview.type != kPreviewChunk
            || preview.offset < 1 || preview.length > m_file->size() - m_file->pos()) {
            LogLine(kInvalidFile);
            return false;
        }
        m_fileTable.Set(preview);
        if (preview.length > 0)
            m_file->seek(m_file->pos() + preview.length);
        const int64_t position = m_file->pos();
        m_fileTable.Set({kCompressedSessionChunk, position, m_file->size() - position});
    } else if (m_header.version > kWrittenVersion) {
        return false;
    } else {
        const TableResult result = ReadChunkTable(m_file.get(), m_fileTable);
        if (result == TableResult::Invalid)
            LogLine(kInvalidFile);
        if (result != TableResult::Ok)
            return false;
    }
    return decompress ? ReadCompressedSession() : true;
}

bool VexaSessionFile::ReadCompressedSession()
{
    if (!m_buffer)
        return false;
    // A file without a compressed chunk counts as success; m_decompressed then stays false and the
    // buffer table empty.
    if (m_decompressed || !SeekChunk(kCompressedSessionChunk))
        return true;
    const ChunkHeader* entry = m_fileTable.Entry(kCompressedSessionChunk);
    // A chunk cut short by the end of the file is still tried with the bytes that are there. The
    // cap below is tested before read allocates.
    const int64_t length = std::min(entry->length, BytesLeft(false));
    if (length > kMaxCompressedSessionBytes) {
        LogLine(kCantRead);
        return false;
    }
    const QByteArray zipped = m_file->read(length);
    if (zipped.size() != length)
        LogLine(kCantRead);
    std::shared_ptr<QByteArray> session = ZipBuffer::UnzipSingleFile(zipped, QString());
    if (!session) {
        LogHub::Log(QStringLiteral("OrbSession: Version of File: %1 | Decompress failed").arg(m_header.version),
                    false);
        return false;
    }
    // QBuffer ignores setData while it is open.
    if (m_buffer->isOpen())
        m_buffer->close();
    m_buffer->setData(*session);
    if (!m_buffer->open(QIODevice::ReadOnly) || !m_buffer->seek(0))
        return false;
    // A local table keeps m_bufferTable unchanged on failure, and with m_decompressed still false
    // the next lookup tries again.
    ChunkTable table;
    const TableResult result = ReadChunkTable(m_buffer.get(), table);
    if (result == TableResult::Invalid)
        LogLine(kInvalidFile);
    if (result != TableResult::Ok)
        return false;
    m_bufferTable = table;
    m_decompressed = true;
    return true;
}

// A type in both tables is taken from the file. The first miss there can unzip the session, which
// moves the file position, so ask about another type before seeking the file, not between the seek
// and the read.
bool VexaSessionFile::IsChunkInSessionBuffer(int type)
{
    // These two belong to the file. The compressed chunk must stop here: in a file that lacks it,
    // ReadCompressedSession would otherwise reach itself again through SeekChunk without end.
    if (type == kCompressedSessionChunk || type == kSkuChunk)
        return false;
    if (m_fileTable.IsPresent(type))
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
    const bool inBuffer = IsChunkInSessionBuffer(type);
    return (inBuffer ? m_bufferTable : m_fileTable).Entry(type);
}

bool VexaSessionFile::SeekChunk(int type)
{
    const bool inBuffer = IsChunkInSessionBuffer(type);
    QIODevice* device = GetDevice(inBuffer);
    if (!device || !device->isOpen())
        return false;
    const ChunkTable& table = inBuffer ? m_bufferTable : m_fileTable;
    if (!table.IsPresent(type))
        return false;
    return device->seek(table.Entry(type)->offset);
}

int64_t VexaSessionFile::BytesLeft(bool inBuffer) const
{
    QIODevice* device = GetDevice(inBuffer);
    if (!device || !device->isOpen())
        return 0;
    // A seek past the end gives a negative difference: size 100 and position 120 yield 0, so
    // ReadBytes refuses the read.
    return std::max<int64_t>(0, device->size() - device->pos());
}

bool VexaSessionFile::ReadBytes(bool inBuffer, void* destination, int64_t count)
{
    QIODevice* device = GetDevice(inBuffer);
    if (!device || count < 0 || (count > 0 && !destination) || count > BytesLeft(inBuffer)
        || device->read(static_cast<char*>(destination), count) != count) {
        LogLine(kCantRead);
        return false;
    }
    return true;
}

bool VexaSessionFile::WriteBytes(bool inBuffer, const void* source, int64_t count)
{
    QIODevice* device = GetDevice(inBuffer);
    if (!device || count < 0 || (count > 0 && !source)
        || device->write(static_cast<const char*>(source), count) != count) {
        LogLine(kCantWrite);
        return false;
    }
    return true;
}

bool VexaSessionFile::WriteRaw(QIODevice* device, const QByteArray& bytes)
{
    if (!device || device->write(bytes) != bytes.size()) {
        LogLine(kCantWrite);
        return false;
    }
    return true;
}

// Reads a 32-bit byte count that includes the terminator, then the bytes. A count below 1 yields
// an empty text; a failure leaves text untouched.
bool VexaSessionFile::ReadString(bool inBuffer, BiString& text)
{
    char countBytes[4];
    if (!ReadBytes(inBuffer, countBytes, 4))
        return false;
    const int32_t count = DecodeInt32(countBytes);
    if (count < 1) {
        text = "";
        return true;
    }
    if (count > kMaxStringBytes || count > BytesLeft(inBuffer)) {
        LogLine(kCantRead);
        return false;
    }
    QByteArray bytes(count, '\0');
    if (!ReadBytes(inBuffer, bytes.data(), count))
        return false;
    // The terminator must be there, since constData is taken as a C string below.
    if (bytes.at(count - 1) != '\0')
        return false;
    text = bytes.constData();
    return true;
}

bool VexaSessionFile::WriteString(bool inBuffer, const BiString& text)
{
    // The stored length counts the terminator; an empty text is one zero byte.
    QByteArray bytes = text.IsEmpty() ? QByteArray(1, '\0')
                                      : QByteArray(text.CStr(), text.CharCount()) + '\0';
    QIODevice* device = GetDevice(inBuffer);
    // A CharCount of 3 stores the count 4 and then four bytes.
    return WriteRaw(device, EncodeInt32(bytes.size())) && WriteRaw(device, bytes);
}

// Writes a provisional header whose length EndChunk fills in, as the payload size is not known
// yet. The caller keeps header and headerPosition unchanged until then.
bool VexaSessionFile::BeginChunk(bool inBuffer, ChunkHeader& header, int type, int64_t& headerPosition)
{
    QIODevice* device = GetDevice(inBuffer);
    if (!device) {
        LogLine(kCantWrite);
        return false;
    }
    header.type = type;
    headerPosition = device->pos();
    if (!WriteRaw(device, header.Encode()))
        return false;
    header.offset = device->pos();
    header.length = 0;
    return true;
}

bool VexaSessionFile::EndChunk(bool inBuffer, ChunkHeader& header, int64_t headerPosition)
{
    QIODevice* device = GetDevice(inBuffer);
    if (!device) {
        LogLine(kCantWrite);
        return false;
    }
    const int64_t end = device->pos();
    // With the payload starting at 120 and the device now at 170, the length is 50. The device
    // must therefore stand at the payload's end when this is called.
    header.length = end - header.offset;
    if (!device->seek(headerPosition) || !WriteRaw(device, header.Encode()))
        return false;
    // Back to the end, or the next chunk would overwrite this payload.
    return device->seek(end);
}

bool VexaSessionFile::Create(const QString& path, int kind)
{
    Close();
    m_buffer = std::make_unique<QBuffer>();
    auto file = std::make_unique<QSaveFile>(path);
    // Always through a temporary file: a failed save must not touch the old one.
    file->setDirectWriteFallback(false);
    m_file = std::move(file);
    m_path = path;
    // On failure m_file stays set but closed, which is how Close knows to return false.
    if (!m_file->open(QIODevice::WriteOnly))
        return false;
    m_header = SessionFileHeader{};
    m_header.version = kWrittenVersion;
    m_header.kind = kind;
    if (!WriteRaw(m_file.get(), m_header.Encode()))
        return false;
    // The buffer gets no file header: its first chunk starts at position 0, where
    // ReadCompressedSession begins reading the table.
    return m_buffer->open(QIODevice::WriteOnly);
}

bool VexaSessionFile::WriteCompressedSession()
{
    if (!m_file || !m_buffer)
        return false;
    ChunkHeader header;
    int64_t headerPosition = 0;
    if (!BeginChunk(false, header, kCompressedSessionChunk, headerPosition))
        return false;
    if (m_buffer->isOpen()) {
        LogHub::Progress(0.97f, "#CompressSession");
        // Readers ignore the entry name; the local folder stays private.
        std::shared_ptr<QByteArray> zipped = m_compressor(m_buffer->data(), QFileInfo(m_path).fileName());
        if (!zipped || zipped->isEmpty())
            return false;
        if (!WriteRaw(m_file.get(), *zipped))
            return false;
    }
    return EndChunk(false, header, headerPosition);
}

bool VexaSessionFile::Close()
{
    bool result = true;
    if (m_file && m_file->isOpen()) {
        if (m_openedForReading) {
            m_file->close();
        } else {
            // Only Create leaves an open m_file with m_openedForReading false, so this is a
            // QSaveFile.
            auto* saveFile = static_cast<QSaveFile*>(m_file.get());
            if (!WriteCompressedSession())
                saveFile->cancelWriting();
            result = SafeCommit(*saveFile); // a cancelled one only drops its temporary
            if (!result)
                LogLine(kCantWrite);
        }
    } else if (m_file && !m_openedForReading) {
        result = false; // created, but the file never opened
    }
    m_file.reset();
    if (m_buffer && m_buffer->isOpen())
        m_buffer->close();
    m_buffer.reset();
    // Path, tables and flags are reset together, since old offsets would point into the wrong
    // bytes of the next file. The progress callback and compressor are kept.
    m_path.clear();
    m_decompressed = false;
    m_openedForReading = false;
    m_header = SessionFileHeader{};
    m_fileTable.Clear();
    m_bufferTable.Clear();
    return result;
}

void VexaSessionFile::Discard()
{
    if (m_file && m_file->isOpen() && !m_openedForReading) {
        auto* saveFile = static_cast<QSaveFile*>(m_file.get());
        saveFile->cancelWriting();
        // The commit after cancelWriting also closes the device, so Close below does not write the
        // compressed chunk.
        saveFile->commit(); // drops the temporary file
    }
    Close();
}

bool VexaSessionFile::Remove()
{
    // Copied first because Close clears m_path; closing comes before the removal, as Windows does
    // not delete a file held open this way.
    const QString name = GetFileName();
    Close();
    return !name.isEmpty() && QFile::remove(name);
}

int VexaSessionFile::GetKind() const
{
    return m_header.kind;
}

QString VexaSessionFile::GetFileName() const
{
    return m_file ? m_path : QString();
}

bool VexaSessionFile::WritePreview(const QImage& image, bool inBuffer)
{
    ChunkHeader header;
    int64_t headerPosition = 0;
    if (!BeginChunk(inBuffer, header, kPreviewChunk, headerPosition))
        return false;
    QDataStream stream(GetDevice(inBuffer));
    stream << image;
    if (stream.status() != QDataStream::Ok) {
        LogLine(kCantWrite);
        return false;
    }
    return EndChunk(inBuffer, header, headerPosition);
}

bool VexaSessionFile::ReadPreview(QImage& image)
{
    if (!SeekChunk(kPreviewChunk))
        return false;
    QDataStream stream(GetDevice(IsChunkInSessionBuffer(kPreviewChunk)));
    stream >> image;
    return true; // damaged image data still counts, as stored files rely on
}

// The SKU goes directly into the file, so it can be read without unzipping the session. The text
// A1 is stored as count 3, then two characters and a zero.
bool VexaSessionFile::WriteSku(const std::string& sku)
{
    ChunkHeader header;
    int64_t headerPosition = 0;
    if (!BeginChunk(false, header, kSkuChunk, headerPosition))
        return false;
    const std::string text(sku.c_str()); // up to the first zero character
    QByteArray bytes(text.data(), static_cast<int>(text.size()));
    bytes.append('\0');
    if (!WriteRaw(m_file.get(), EncodeInt32(bytes.size())) || !WriteRaw(m_file.get(), bytes))
        return false;
    return EndChunk(false, header, headerPosition);
}

// Unlike in ReadString, an empty text fails: an empty SKU is stored as count 1 and a zero byte,
// and reading it returns false with sku unchanged.
bool VexaSessionFile::ReadSku(std::string& sku)
{
    if (!SeekChunk(kSkuChunk))
        return false;
    char countBytes[4];
    if (!ReadBytes(false, countBytes, 4))
        return false;
    const int32_t count = DecodeInt32(countBytes);
    if (count <= 0)
        return false;
    if (count > kMaxStringBytes || count > BytesLeft(false)) {
        LogLine(kCantRead);
        return false;
    }
    QByteArray bytes(count, '\0');
    if (!ReadBytes(false, bytes.data(), count) || bytes.at(count - 1) != '\0')
        return false;
    const std::string text(bytes.constData());
    if (text.empty())
        return false;
    sku = text;
    return true;
}
