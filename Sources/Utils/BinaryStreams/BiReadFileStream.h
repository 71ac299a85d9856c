#pragma once

#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BinaryStreams/StdioFile.h"

// A file reader that serves reads smaller than 64 KiB from a read-ahead
// buffer refilled in one file read; larger reads, and every read the buffer
// cannot serve in direct mode, go straight to the file. A read past the end
// fails; bytes it took from the buffer stay consumed. Positions are 64-bit,
// so buffered reading works in files of any size. It cannot write.
class BiReadFileStream : public BiStream
{
public:
    static constexpr int32_t kBufferSize = 65536;

    BiReadFileStream();
    ~BiReadFileStream() override;
    BiReadFileStream(const BiReadFileStream&) = delete;
    BiReadFileStream& operator=(const BiReadFileStream&) = delete;

    // Forgets any buffered bytes, then opens the file for reading.
    bool Open(const BiString& path);
    // May change at any time; survives Open and Close.
    void SetDirect(bool direct) { m_direct = direct; }
    bool IsDirect() const { return m_direct; }

    bool Close() override;
    // Seeks forget the buffer, then move the file from its own position.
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

    // Always false: a reader cannot write.
    bool WriteBytes(const void* bytes, int32_t count) override;
    bool ReadBytes(void* bytes, int32_t count) override;
    int64_t RemainingBytes64() const override;

private:
    void DiscardBuffer();
    void Refill();

    BiBuffer<unsigned char> m_buffer;
    StdioFile m_file;
    int32_t m_position = 0; // next unread byte in the buffer
    bool m_direct = false;
};
