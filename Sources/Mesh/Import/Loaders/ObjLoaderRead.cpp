// How the one-pass OBJ reading takes the file's bytes: chunk by chunk
// into a buffer per worker, for the chunks parsed on all cores, or through
// a window of about a chunk that stays in the cache, for one thread. Both
// take only files whose lines Qt's text mode would leave as they are; the
// others are read line by line.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Reads length bytes at the file offset; false at an error or a short file.
bool ReadAt(int handle, char* to, size_t length, size_t offset)
{
    return vmesh::ReadFileAt(handle, offset, to, length);
}

// Qt's text mode drops a carriage return or keeps it depending on where its
// read buffer ends, unless the return ends a line; a NUL byte is left to the
// same path. False when the bytes at the file offset hold either; the byte
// after a last return is read from the file.
bool IsPlainText(int handle, const char* from, size_t length, size_t offset, size_t fileSize)
{
    if (std::memchr(from, '\0', length) != nullptr)
        return false;
    for (const char* at = from; at < from + length; ++at) {
        at = static_cast<const char*>(std::memchr(at, '\r', static_cast<size_t>(from + length - at)));
        if (at == nullptr)
            break;
        char next = 0;
        const size_t nextOffset = offset + static_cast<size_t>(at + 1 - from);
        if (at + 1 < from + length)
            next = at[1];
        else if (nextOffset < fileSize && !ReadAt(handle, &next, 1, nextOffset))
            return false;
        if (next != '\n')
            return false;
    }
    return true;
}

int FileHandle(QIODevice& device)
{
    if (device.isSequential() || device.size() < 0 || device.pos() != 0)
        return -1;
    auto* file = qobject_cast<QFileDevice*>(&device);
    return file != nullptr ? file->handle() : -1;
}

} // namespace

bool ObjLoader::WantsChunks(size_t size) const
{
    const size_t chunkBytes = chunkOptions.chunkBytes == 0 ? 1 : chunkOptions.chunkBytes;
    const bool meshEmpty = mesh->Positions().empty() && mesh->Normals().empty() && mesh->TexCoords().empty() &&
                           mesh->Vertices().empty() && mesh->Faces().empty();
    // On one thread the cut gains nothing and the join costs a copy.
    return size / 2 >= chunkBytes && meshEmpty && vmesh::WorkerCount(chunkOptions.threads, 2) >= 2;
}

bool ObjLoader::ParseFileInChunks(QIODevice& device)
{
    const int handle = FileHandle(device);
    if (handle < 0)
        return false;
    const auto size = static_cast<size_t>(device.size());
    const size_t chunkBytes = chunkOptions.chunkBytes == 0 ? 1 : chunkOptions.chunkBytes;

    // Each cut just after the first line feed at or past its nominal place.
    ChunkRanges ranges;
    std::vector<char> probe(size_t(64) << 10);
    for (size_t start = 0; start < size;) {
        size_t cut = size - start > chunkBytes ? start + chunkBytes : size;
        for (size_t at = cut; at < size; at += probe.size()) {
            const size_t length = std::min(probe.size(), size - at);
            if (!ReadAt(handle, probe.data(), length, at))
                return false;
            if (const void* lineFeed = std::memchr(probe.data(), '\n', length)) {
                cut = at + static_cast<size_t>(static_cast<const char*>(lineFeed) - probe.data()) + 1;
                break;
            }
            cut = size;
        }
        ranges.emplace_back(start, cut);
        start = cut;
    }

    const unsigned workers = vmesh::WorkerCount(chunkOptions.threads, ranges.size());
    std::vector<std::vector<char>> buffers(workers);
    const ChunkReader read = [&](unsigned worker, size_t k) -> const char* {
        std::vector<char>& buffer = buffers[worker];
        const size_t length = ranges[k].second - ranges[k].first;
        buffer.resize(std::max<size_t>(length, 1));
        return ReadAt(handle, buffer.data(), length, ranges[k].first) ? buffer.data() : nullptr;
    };
    std::vector<char> chunkPlain(ranges.size(), 0);
    vmesh::RunTasks(ranges.size(), workers, [&](unsigned worker, size_t k) {
        const char* bytes = read(worker, k);
        const size_t length = ranges[k].second - ranges[k].first;
        chunkPlain[k] = bytes != nullptr && IsPlainText(handle, bytes, length, ranges[k].first, size) &&
                        std::memchr(bytes, '\\', length) == nullptr;
    });
    const bool plain = std::all_of(chunkPlain.begin(), chunkPlain.end(), [](char ok) { return ok != 0; });
    if (!plain || !ParseChunked(ranges, size, read)) {
        device.seek(0);
        return false;
    }
    return true;
}

void ObjLoader::ReserveProjectedFaces(size_t windowEnd, size_t fileSize)
{
    if (FileFaceCount() == 0 || windowEnd >= fileSize)
        return;
    // Faces mostly run from the first to the file's end: the windows after
    // the one where they began tell how many the rest holds. The counts at
    // that window's end are the base, so that its vertex lines do not thin
    // the estimate. A file that mixes them gets room it fills later or a
    // little too much; a projection that falls short leaves the doubling to
    // grow the rest.
    if (projectionBase.offset == kNoFaceYet) {
        projectionBase = {windowEnd, FileVertexCount(), FileFaceCount()};
        return;
    }
    const double share = static_cast<double>(fileSize - projectionBase.offset) /
                         static_cast<double>(std::max<size_t>(windowEnd - projectionBase.offset, 1));
    // Only a projection beyond the room moves an array, and then to a little
    // more than it, so that the windows' small changes of it move nothing.
    // Room counts from the mesh's first element; count and base from the
    // loader's first, which sits at before.
    const auto room = [share](size_t count, size_t base, size_t before, size_t capacity) {
        if (count <= base)
            return capacity;
        const size_t wanted =
            before + base + static_cast<size_t>(static_cast<double>(count - base) * share * 1.05);
        return wanted > capacity ? wanted + wanted / 16 : capacity;
    };
    const size_t vertexRoom =
        room(FileVertexCount(), projectionBase.vertices, vertexBase, mesh->Vertices().capacity());
    const size_t faceRoom = room(FileFaceCount(), projectionBase.faces, faceBase, mesh->Faces().capacity());
    if (vertexRoom > mesh->Vertices().capacity() || faceRoom > mesh->Faces().capacity())
        mesh->ReserveArrays(mesh->Positions().size(), mesh->Normals().size(), mesh->TexCoords().size(), vertexRoom,
                            faceRoom);
}

bool ObjLoader::ParseWindowed(QIODevice& device)
{
    const int handle = FileHandle(device);
    if (handle < 0)
        return false;
    const auto size = static_cast<size_t>(device.size());
    constexpr size_t kMaxWindow = size_t(1) << 20;
    const size_t windowBytes = std::clamp<size_t>(chunkOptions.chunkBytes, 1, kMaxWindow);
    std::vector<char> window(std::min(windowBytes, size));

    // The whole file is checked first, so that a file for the line-by-line
    // form has not been parsed in part.
    for (size_t offset = 0; offset < size; offset += window.size()) {
        const size_t length = std::min(window.size(), size - offset);
        if (!ReadAt(handle, window.data(), length, offset) ||
            !IsPlainText(handle, window.data(), length, offset, size)) {
            device.seek(0);
            return false;
        }
    }

    // Complete lines are parsed as they come; the start of the last one
    // moves to the front of the window and the window grows while a line
    // outgrows it.
    uint16_t lineCounter = 0;
    size_t filled = 0;
    size_t windowOffset = 0;
    size_t readOffset = 0;
    for (;;) {
        const size_t want = std::min(windowBytes, size - readOffset);
        if (window.size() < filled + want)
            window.resize(filled + want);
        if (!ReadAt(handle, window.data() + filled, want, readOffset))
            break; // the file changed since it was checked
        filled += want;
        readOffset += want;
        const bool atEnd = readOffset == size;
        size_t complete = filled;
        if (!atEnd) {
            const void* lastFeed = ::memrchr(window.data(), '\n', filled);
            if (lastFeed == nullptr)
                continue;
            complete = static_cast<size_t>(static_cast<const char*>(lastFeed) - window.data()) + 1;
        }
        ParseTextLines(window.data(), complete, windowOffset, size, lineCounter);
        if (atEnd)
            break;
        ReserveProjectedFaces(windowOffset + complete, size);
        std::memmove(window.data(), window.data() + complete, filled - complete);
        filled -= complete;
        windowOffset += complete;
    }
    return true;
}
