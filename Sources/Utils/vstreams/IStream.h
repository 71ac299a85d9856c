#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vstreams {

// One byte stream over a file, a buffer, a byte vector, a window of another
// stream or a ZIP entry. The open mode is fixed when the stream is made;
// every int64 result is -1 when the stream is closed or the call failed, and
// a Read of 0 is the end of the data. Nothing throws.
class IStream
{
public:
    virtual ~IStream() = default;

    virtual bool Open() = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    virtual int64_t Write(const char* data, int64_t count) = 0;
    virtual int64_t Read(char* data, int64_t count) = 0;
    virtual int64_t Position() = 0;
    // Absolute position from the start; returns the position reached or -1.
    virtual int64_t Seek(int64_t position) = 0;
    virtual int64_t Size() = 0;
};

// A stream that has a path (for ZIP entry streams, the entry name).
class IFileStream : public IStream
{
public:
    virtual std::string Path() = 0;
};

// An object that stores itself in a stream and restores itself from one.
class IStreamable
{
public:
    virtual ~IStreamable() = default;
    virtual bool WriteTo(std::shared_ptr<IStream> stream) = 0;
    virtual bool ReadFrom(std::shared_ptr<IStream> stream) = 0;
};

} // namespace vstreams
