#include "Sources/Utils/vstreams/PatchStreams.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace vstreams {

void ApplyPatches(const std::vector<BytePatch>& patches, int64_t position, char* buffer, int64_t count)
{
    if (!buffer || count <= 0)
        return;
    for (const BytePatch& patch : patches) {
        const int64_t length = static_cast<int64_t>(patch.bytes.size());
        if (patch.offset < 0 || length == 0)
            continue;
        const int64_t start = std::max(position, patch.offset);
        const int64_t end = std::min(position + count, patch.offset + length);
        if (end > start)
            std::memcpy(buffer + (start - position), patch.bytes.data() + (start - patch.offset),
                        static_cast<size_t>(end - start));
    }
}

WritePatchStreamImp::WritePatchStreamImp(std::shared_ptr<IStream> inner, std::vector<BytePatch> patches)
    : m_inner(std::move(inner))
    , m_patches(std::move(patches))
{
}

bool WritePatchStreamImp::Open() { return m_inner->Open(); }
bool WritePatchStreamImp::IsOpen() { return m_inner->IsOpen(); }
void WritePatchStreamImp::Close() { m_inner->Close(); }
int64_t WritePatchStreamImp::Read(char* data, int64_t count) { return m_inner->Read(data, count); }
int64_t WritePatchStreamImp::Position() { return m_inner->Position(); }
int64_t WritePatchStreamImp::Seek(int64_t position) { return m_inner->Seek(position); }
int64_t WritePatchStreamImp::Size() { return m_inner->Size(); }

int64_t WritePatchStreamImp::Write(const char* data, int64_t count)
{
    if (count <= 0 || !data)
        return m_inner->Write(data, count);
    std::vector<char> copy(data, data + count);
    const int64_t position = m_inner->Position();
    if (position >= 0)
        ApplyPatches(m_patches, position, copy.data(), count);
    return m_inner->Write(copy.data(), count);
}

namespace {
template <class Interface>
bool Usable(const std::shared_ptr<Interface>& inner, const std::vector<BytePatch>& patches)
{
    return inner && inner->IsOpen() && !patches.empty();
}
} // namespace

std::shared_ptr<IStream> MakeReadPatchStream(std::shared_ptr<IStream> inner, std::vector<BytePatch> patches)
{
    if (!Usable(inner, patches))
        return {};
    return std::make_shared<ReadPatchStreamImplementation<IStream>>(std::move(inner), std::move(patches));
}

std::shared_ptr<IFileStream> MakeReadPatchFileStream(std::shared_ptr<IFileStream> inner,
                                                     std::vector<BytePatch> patches)
{
    if (!Usable(inner, patches))
        return {};
    return std::make_shared<ReadPatchFileStreamImp>(std::move(inner), std::move(patches));
}

std::shared_ptr<vzip::IZipFileStream> MakeReadPatchZipFileStream(std::shared_ptr<vzip::IZipFileStream> inner,
                                                                 std::vector<BytePatch> patches)
{
    if (!Usable(inner, patches))
        return {};
    return std::make_shared<ReadPatchZipFileStreamImp>(std::move(inner), std::move(patches));
}

std::shared_ptr<IStream> MakeWritePatchStream(std::shared_ptr<IStream> inner, std::vector<BytePatch> patches)
{
    if (!Usable(inner, patches))
        return {};
    return std::make_shared<WritePatchStreamImp>(std::move(inner), std::move(patches));
}

std::vector<BytePatch> MakeRandomPatches(const std::vector<int64_t>& offsets, int64_t length)
{
    std::vector<BytePatch> patches;
    patches.reserve(offsets.size());
    for (int64_t offset : offsets) {
        BytePatch patch;
        patch.offset = offset;
        patch.bytes.resize(static_cast<size_t>(std::max<int64_t>(length, 0)));
        FillRandomBytes(patch.bytes.data(), patch.bytes.data() + patch.bytes.size());
        patches.push_back(std::move(patch));
    }
    return patches;
}

void FillRandomBytes(char* begin, char* end)
{
    if (!begin || begin >= end)
        return;
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> byte(0, 255);
    for (char* p = begin; p != end; ++p)
        *p = static_cast<char>(byte(generator));
}

} // namespace vstreams
