#pragma once

#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BinaryStreams/StdioFile.h"

// A file writer that gathers writes in a 64 KiB buffer and writes it in one
// call; a write that would not fit writes the pending bytes first, and one of
// 64 KiB or more goes straight to the file, as does every write in direct
// mode (after the pending bytes, so the order is kept). A failed write of
// pending bytes is reported by the call that caused it; the bytes are
// dropped in any case. It cannot read.
class BiWriteFileStream : public BiStream
{
public:
    static constexpr int32_t kBufferSize = 65536;

    BiWriteFileStream();
    // Flushes and closes; a failure here cannot be reported, so callers that
    // care call Close.
    ~BiWriteFileStream() override;
    BiWriteFileStream(const BiWriteFileStream&) = delete;
    BiWriteFileStream& operator=(const BiWriteFileStream&) = delete;

    // Closes a file still open (as Close does), then creates or truncates
    // the file.
    bool Open(const BiString& path);
    // May change at any time; survives Open and Close.
    void SetDirect(bool direct) { m_direct = direct; }
    bool IsDirect() const { return m_direct; }
    // Writes the pending bytes and hands them to the system.
    bool Flush();
    int32_t PendingBytes() const { return m_buffer.Length(); }

    // Flush, then close: false when either fails.
    bool Close() override;
    // Seeks flush first, then move the file; false when either fails.
    bool Seek32(int32_t offset, int32_t origin) override;
    bool SeekTo32(int32_t offset) override;
    bool SeekFromEnd32(int32_t offset) override;
    bool SeekFromCurrent32(int32_t offset) override;
    bool Seek64(int64_t offset, int32_t origin) override;
    bool SeekTo64(int64_t offset) override;
    bool SeekFromEnd64(int64_t offset) override;
    bool SeekFromCurrent64(int64_t offset) override;
    int32_t Tell32() const override { return m_file.Tell32(); }
    int64_t Tell64() const override { return m_file.Tell64(); }
    int32_t Size32() const override { return m_file.Size32(); }
    int64_t Size64() const override { return m_file.Size64(); }
    StdioFile& GetFile() override { return m_file; }

    // False when the file is not open or a write fails.
    bool WriteBytes(const void* bytes, int32_t count) override;
    // Always false: a writer cannot read.
    bool ReadBytes(void* bytes, int32_t count) override;
    int64_t RemainingBytes64() const override { return 0; }

private:
    bool WritePending();

    BiBuffer<unsigned char> m_buffer;
    StdioFile m_file;
    bool m_direct = false;
};
