#pragma once

#include "formats/session/file/ChunkTable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class BiString;
class QBuffer;
class QFileDevice;
class QImage;
class QIODevice;

class IVexaSessionFile
{
public:
    virtual ~IVexaSessionFile() = default;
    virtual bool Open(const QString& path, bool decompress) = 0;
    virtual bool Create(const QString& path, int kind) = 0;
    virtual bool Close() = 0;
    virtual bool Remove() = 0;
    virtual int GetKind() const = 0;
    virtual bool WritePreview(const QImage& image, bool inBuffer) = 0;
    virtual bool ReadPreview(QImage& image) = 0;
    virtual bool WriteSku(const std::string& sku) = 0;
    virtual bool ReadSku(std::string& sku) = 0;
    virtual QString GetFileName() const { return {}; }
};

// Reads and writes a session file. A created file is written to a temporary
// file beside the path; Close stores the session buffer as the compressed
// chunk and only then puts the file in place, so a failed save never
// replaces an existing session.
class VexaSessionFile : public IVexaSessionFile
{
public:
    // Zips the session buffer into one entry; empty pointer on failure.
    using Compressor = std::function<std::shared_ptr<QByteArray>(const QByteArray& bytes,
                                                                 const QString& entryName)>;

    VexaSessionFile();
    ~VexaSessionFile() override;
    VexaSessionFile(const VexaSessionFile&) = delete;
    VexaSessionFile& operator=(const VexaSessionFile&) = delete;

    bool Open(const QString& path, bool decompress) override;
    bool Create(const QString& path, int kind) override;
    // For a created file: true only when the compressed session was written
    // and the file replaced the path.
    bool Close() override;
    bool Remove() override;
    // For a created file: closes without saving, so the temporary file goes
    // and whatever was at the path stays. For a file open for reading: Close.
    void Discard();
    int GetKind() const override;
    bool WritePreview(const QImage& image, bool inBuffer) override;
    bool ReadPreview(QImage& image) override;
    bool WriteSku(const std::string& sku) override;
    bool ReadSku(std::string& sku) override;
    QString GetFileName() const override;

    void SetProgressCallback(std::function<void(float)> callback);
    // Called beside the log hub by chunk readers and writers.
    void ReportProgress(float fraction) const;
    // Test seam: replaces the ZIP step of Close.
    void SetCompressor(Compressor compressor);

    bool IsChunkInSessionBuffer(int type);
    QIODevice* GetDevice(bool inBuffer) const;
    const sessionfile::ChunkHeader* GetChunkHeader(int type);
    bool SeekChunk(int type);
    // Bytes left on the device from its position; 0 without a device.
    int64_t BytesLeft(bool inBuffer) const;

    bool ReadBytes(bool inBuffer, void* destination, int64_t count);
    bool WriteBytes(bool inBuffer, const void* source, int64_t count);
    bool ReadString(bool inBuffer, BiString& text);
    bool WriteString(bool inBuffer, const BiString& text);
    bool BeginChunk(bool inBuffer, sessionfile::ChunkHeader& header, int type, int64_t& headerPosition);
    bool EndChunk(bool inBuffer, sessionfile::ChunkHeader& header, int64_t headerPosition);

    const sessionfile::SessionFileHeader& Header() const { return m_header; }

private:
    bool ReadCompressedSession();
    bool WriteCompressedSession();
    bool WriteRaw(QIODevice* device, const QByteArray& bytes);

    std::function<void(float)> m_progress;
    Compressor m_compressor;
    std::unique_ptr<QFileDevice> m_file;
    std::unique_ptr<QBuffer> m_buffer;
    QString m_path;
    sessionfile::SessionFileHeader m_header;
    sessionfile::ChunkTable m_fileTable;
    sessionfile::ChunkTable m_bufferTable;
    bool m_decompressed = false;
    bool m_openedForReading = false;
};
