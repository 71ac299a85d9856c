#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/IZipFileStream.h"

#include <vector>

namespace vstreams {

// The bytes that appear at `offset` .. offset + size - 1 of a stream. A patch
// with a negative offset or no bytes covers nothing.
struct BytePatch
{
    int64_t offset = 0;
    std::vector<char> bytes;
};

// Lays every patch, in list order (later ones win), over `buffer`, whose
// index 0 is stream position `position` and which covers `count` bytes.
void ApplyPatches(const std::vector<BytePatch>& patches, int64_t position, char* buffer, int64_t count);

// Reads through the inner stream and overlays the patches on what it reads;
// every other call, writing included, passes through unchanged.
template <class Interface>
class ReadPatchStreamImplementation : public Interface
{
public:
    ReadPatchStreamImplementation(std::shared_ptr<Interface> inner, std::vector<BytePatch> patches)
        : m_inner(std::move(inner))
        , m_patches(std::move(patches))
    {
    }

    bool Open() override { return m_inner->Open(); }
    bool IsOpen() override { return m_inner->IsOpen(); }
    void Close() override { m_inner->Close(); }
    int64_t Write(const char* data, int64_t count) override { return m_inner->Write(data, count); }
    int64_t Position() override { return m_inner->Position(); }
    int64_t Seek(int64_t position) override { return m_inner->Seek(position); }
    int64_t Size() override { return m_inner->Size(); }

    int64_t Read(char* data, int64_t count) override
    {
        const int64_t position = m_inner->Position();
        const int64_t result = m_inner->Read(data, count);
        if (result < 0 || count <= 0 || position < 0)
            return result;
        // The whole requested range: bytes past `result` carry no meaning.
        ApplyPatches(m_patches, position, data, count);
        return result;
    }

protected:
    std::shared_ptr<Interface> m_inner;
    std::vector<BytePatch> m_patches;
};

class ReadPatchFileStreamImp : public ReadPatchStreamImplementation<IFileStream>
{
public:
    using ReadPatchStreamImplementation<IFileStream>::ReadPatchStreamImplementation;
    std::string Path() override { return m_inner->Path(); }
};

class ReadPatchZipFileStreamImp : public ReadPatchStreamImplementation<vzip::IZipFileStream>
{
public:
    using ReadPatchStreamImplementation<vzip::IZipFileStream>::ReadPatchStreamImplementation;
    std::string Path() override { return m_inner->Path(); }
};

// Overlays the patches on a copy of the caller's bytes before writing them;
// the caller's buffer is never changed. Reading passes through unchanged.
class WritePatchStreamImp : public IStream
{
public:
    WritePatchStreamImp(std::shared_ptr<IStream> inner, std::vector<BytePatch> patches);

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    int64_t Write(const char* data, int64_t count) override;
    int64_t Read(char* data, int64_t count) override;
    int64_t Position() override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

private:
    std::shared_ptr<IStream> m_inner;
    std::vector<BytePatch> m_patches;
};

// Each factory gives an empty pointer for an empty or closed inner stream or
// an empty patch list. Ask for the file variant when the stream has a path,
// so that the path survives the wrapping.
std::shared_ptr<IStream> MakeReadPatchStream(std::shared_ptr<IStream> inner, std::vector<BytePatch> patches);
std::shared_ptr<IFileStream> MakeReadPatchFileStream(std::shared_ptr<IFileStream> inner,
                                                     std::vector<BytePatch> patches);
std::shared_ptr<vzip::IZipFileStream> MakeReadPatchZipFileStream(std::shared_ptr<vzip::IZipFileStream> inner,
                                                                 std::vector<BytePatch> patches);
std::shared_ptr<IStream> MakeWritePatchStream(std::shared_ptr<IStream> inner, std::vector<BytePatch> patches);

// One patch per offset, in order, each of `length` random bytes.
std::vector<BytePatch> MakeRandomPatches(const std::vector<int64_t>& offsets, int64_t length);
void FillRandomBytes(char* begin, char* end);

} // namespace vstreams
