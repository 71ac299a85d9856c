#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

namespace vstreams {

// A stream over a caller's byte vector, which must outlive the stream.
// Seeking past the end stops at the end; writing extends the vector. A write
// of 0 bytes is refused (-1).
class VectorStreamImp : public IStream
{
public:
    explicit VectorStreamImp(std::vector<char>* vector);

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    std::vector<char>* m_vector;
    int64_t m_position = -1;
    bool m_open = false;
};

namespace vstd {

// A vector stream over a vector of its own.
class StdMemoryStreamImp : public IStream
{
public:
    StdMemoryStreamImp();

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    // Declared first so that the inner stream goes before its vector.
    std::vector<char> m_bytes;
    std::shared_ptr<VectorStreamImp> m_inner;
};

} // namespace vstd

// A window of `length` bytes from `offset` of a parent stream. Each transfer
// first puts the parent at the window's position, so several windows may
// share one parent on one thread. Closing the window leaves the parent open.
class SubStreamImp : public IStream
{
public:
    SubStreamImp(std::shared_ptr<IStream> parent, int64_t offset, int64_t length);

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    // Moves the parent to offset + position; the window position on success.
    int64_t SeekParent(int64_t position);
    bool PlaceParent();

    std::shared_ptr<IStream> m_parent;
    int64_t m_offset;
    int64_t m_length;
    int64_t m_position = -1;
    bool m_open = false;
};

std::shared_ptr<IStream> MakeVectorStream(std::vector<char>* vector);
std::shared_ptr<IStream> OpenStdMemoryStream();
// Empty when the parent is empty, offset < 0, length <= 0, or the window
// does not fit in the parent.
std::shared_ptr<IStream> MakeSubStream(std::shared_ptr<IStream> parent, int64_t offset, int64_t length);

} // namespace vstreams
