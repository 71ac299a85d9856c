// LoadObj on all cores. The file is cut at line ends into chunks; a first
// parallel pass counts the statements of each chunk, so that the mesh's
// arrays get their final sizes once and a second parallel pass parses every
// chunk straight into its own ranges of them. Each chunk is read with its
// own positioned read into its worker's buffer, so memory stays the mesh
// plus one chunk per worker whatever the file's size.
#include "Sources/Mesh/MeshFiles/ObjReader.h"

#include "Sources/Mesh/MeshFiles/MeshFileIo.h"
#include "Sources/Mesh/MeshFiles/ObjStatements.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vmesh {

namespace {

class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of a regular file; false for anything else.
    bool RegularSize(size_t& size) const
    {
        struct stat info;
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        size = static_cast<size_t>(info.st_size);
        return true;
    }

    // Exactly count bytes from offset; false on an error or an early end.
    bool ReadAt(size_t offset, char* out, size_t count) const { return vmesh::ReadFileAt(m_fd, offset, out, count); }

private:
    int m_fd = -1;
};

struct Counts
{
    size_t positions = 0;
    size_t texCoords = 0;
    size_t normals = 0;
    size_t faces = 0;
};

enum class Stop
{
    None,
    ReadFailed,
    BadFace,
    MissingVertexData,
    LineTooLong,
};

struct Chunk
{
    size_t begin = 0; // a line start
    size_t end = 0;   // the next chunk's begin or the file's end
    // Start of the first line refused as too long, or end.
    size_t longLine = 0;
    // Statements before longLine; then the same for all chunks before.
    Counts counts;
    Counts base;
    Stop stop = Stop::None;
    // Statements read when the chunk stopped.
    Counts read;
};

constexpr size_t kNoLineFeed = std::numeric_limits<size_t>::max();

// Position of the first line feed at or after from, or kNoLineFeed.
bool FindLineFeed(const ReadOnlyFile& file, size_t size, size_t from, size_t& found)
{
    constexpr size_t kWindow = 64 << 10;
    char window[kWindow];
    for (size_t at = from; at < size; at += kWindow) {
        const size_t count = std::min(kWindow, size - at);
        if (!file.ReadAt(at, window, count))
            return false;
        if (const void* hit = std::memchr(window, '\n', count)) {
            found = at + static_cast<size_t>(static_cast<const char*>(hit) - window);
            return true;
        }
    }
    found = kNoLineFeed;
    return true;
}

// Chunks of about chunkBytes, each beginning at the first line start at or
// after its nominal offset.
bool CutChunks(const ReadOnlyFile& file, size_t size, size_t chunkBytes, std::vector<Chunk>& chunks)
{
    const size_t count = std::max<size_t>(1, (size + chunkBytes - 1) / chunkBytes);
    std::vector<size_t> begins(count + 1, size);
    begins[0] = 0;
    size_t lineFeed = 0;
    bool known = false; // lineFeed holds the first line feed at or after some nominal - 1
    for (size_t k = 1; k < count; ++k) {
        const size_t nominal = k * chunkBytes;
        if (!known || (lineFeed != kNoLineFeed && lineFeed < nominal - 1)) {
            if (!FindLineFeed(file, size, nominal - 1, lineFeed))
                return false;
            known = true;
        }
        begins[k] = lineFeed == kNoLineFeed ? size : lineFeed + 1;
    }
    chunks.assign(count, Chunk());
    for (size_t k = 0; k < count; ++k) {
        chunks[k].begin = begins[k];
        chunks[k].end = begins[k + 1];
        chunks[k].longLine = begins[k + 1];
    }
    return true;
}

// Calls line(start, lineEnd) for the lines of buffer (whose first byte is
// at fileOffset) until it returns false.
template <typename LineFunction>
void ForEachLine(const std::string& buffer, size_t fileOffset, LineFunction line)
{
    const char* cursor = buffer.data();
    const char* const end = buffer.data() + buffer.size();
    while (cursor < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
        if (lineEnd == nullptr)
            lineEnd = end;
        if (!line(cursor, lineEnd, fileOffset + static_cast<size_t>(cursor - buffer.data()),
                  fileOffset + static_cast<size_t>(lineEnd - buffer.data())))
            return;
        cursor = lineEnd < end ? lineEnd + 1 : end;
    }
}

void CountChunk(const std::string& buffer, Chunk& chunk)
{
    ForEachLine(buffer, chunk.begin, [&chunk](const char* at, const char* lineEnd, size_t start, size_t stop) {
        if (IsObjLineTooLong(start, stop)) {
            chunk.longLine = start;
            return false;
        }
        switch (ReadObjStatement(at, lineEnd)) {
        case ObjStatement::Position:
            ++chunk.counts.positions;
            break;
        case ObjStatement::TexCoord:
            ++chunk.counts.texCoords;
            break;
        case ObjStatement::Normal:
            ++chunk.counts.normals;
            break;
        case ObjStatement::Face:
            ++chunk.counts.faces;
            break;
        case ObjStatement::Other:
            break;
        }
        return true;
    });
}

// Parses the chunk into its ranges of the arrays; stops at the first line
// the one-thread reader would refuse.
void ParseChunk(const std::string& buffer, Chunk& chunk, const OrbMesh::ArrayStorage& arrays)
{
    Counts& n = chunk.read;
    const Counts& base = chunk.base;
    const Counts& most = chunk.counts;
    ForEachLine(buffer, chunk.begin, [&](const char* at, const char* lineEnd, size_t start, size_t) {
        if (start >= chunk.longLine) {
            chunk.stop = Stop::LineTooLong;
            return false;
        }
        float xyz[3];
        switch (ReadObjStatement(at, lineEnd)) {
        case ObjStatement::Position:
            if (n.positions == most.positions)
                break; // the file changed since it was counted
            ReadObjNumbers(at, lineEnd, xyz, 3);
            arrays.positions[base.positions + n.positions++] = Float3{xyz[0], xyz[1], xyz[2]};
            return true;
        case ObjStatement::TexCoord:
            if (n.texCoords == most.texCoords)
                break;
            ReadObjNumbers(at, lineEnd, xyz, 3);
            arrays.texCoords[base.texCoords + n.texCoords++] = Float2{xyz[0], xyz[1]};
            return true;
        case ObjStatement::Normal:
            if (n.normals == most.normals)
                break;
            ReadObjNumbers(at, lineEnd, xyz, 3);
            arrays.normals[base.normals + n.normals++] = Float3{xyz[0], xyz[1], xyz[2]};
            return true;
        case ObjStatement::Face: {
            if (n.faces == most.faces)
                break;
            ObjFaceCorners face;
            if (!ReadObjFace(at, lineEnd, face)) {
                chunk.stop = Stop::BadFace;
                return false;
            }
            const size_t index = base.faces + n.faces;
            if (!ResolveObjFace(face, base.positions + n.positions, base.texCoords + n.texCoords,
                                base.normals + n.normals, arrays.vertices + 3 * index)) {
                chunk.stop = Stop::MissingVertexData;
                return false;
            }
            const auto first = static_cast<int32_t>(3 * index);
            arrays.faces[index] = OrbMesh::Face{{first, first + 1, first + 2}, -1};
            ++n.faces;
            return true;
        }
        case ObjStatement::Other:
            return true;
        }
        chunk.stop = Stop::ReadFailed;
        return false;
    });
}

bool ReadChunk(const ReadOnlyFile& file, Chunk& chunk, std::string& buffer)
{
    buffer.resize(chunk.end - chunk.begin);
    if (file.ReadAt(chunk.begin, &buffer[0], buffer.size()))
        return true;
    chunk.stop = Stop::ReadFailed;
    return false;
}

void ReportStop(Stop stop, const std::string& path)
{
    switch (stop) {
    case Stop::BadFace:
        LogMeshError("Error. Couldn't load face with more than 3 vertices.");
        break;
    case Stop::MissingVertexData:
        LogMeshErrorWithArg("Error. Face refers to a vertex that is not defined in %s", path);
        break;
    case Stop::LineTooLong:
        LogMeshErrorWithArg("Error. A line is too long in %s", path);
        break;
    case Stop::ReadFailed:
    case Stop::None:
        LogMeshErrorWithArg("Error. Couldn't load from %s", path);
        break;
    }
}

// The first of the first count chunks that stopped, or count.
size_t FirstStopped(const std::vector<Chunk>& chunks, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        if (chunks[k].stop != Stop::None)
            return k;
    }
    return count;
}

} // namespace

bool LoadObjWith(OrbMesh& mesh, const std::string& path, const ObjReadOptions& options)
{
    mesh.Clear();
    const ReadOnlyFile file(path);
    size_t size = 0;
    if (!file.RegularSize(size)) {
        LogMeshErrorWithArg("Error. Couldn't load from %s", path);
        return false;
    }
    // Bounded in number, so that the chunk records stay small beside the mesh.
    constexpr size_t kMostChunks = size_t(1) << 16;
    const size_t chunkBytes = std::max({size_t(1), options.chunkBytes, (size + kMostChunks - 1) / kMostChunks});
    std::vector<Chunk> chunks;
    if (!CutChunks(file, size, chunkBytes, chunks)) {
        LogMeshErrorWithArg("Error. Couldn't load from %s", path);
        return false;
    }
    // A chunk this much larger than asked holds a line the bound refuses;
    // the one-thread reader reaches that refusal without gathering the line.
    for (const Chunk& chunk : chunks) {
        if (chunk.end - chunk.begin > chunkBytes + 2 * kObjMaxLineBytes)
            return LoadObjSerial(mesh, path);
    }

    const unsigned workers = WorkerCount(options.threads, chunks.size());
    std::vector<std::string> buffers(workers);
    RunTasks(chunks.size(), workers, [&](unsigned worker, size_t k) {
        if (ReadChunk(file, chunks[k], buffers[worker]))
            CountChunk(buffers[worker], chunks[k]);
    });
    // Nothing after a refused line or a failed read is read.
    const size_t counted = FirstStopped(chunks, chunks.size());
    size_t parsedChunks = counted;
    for (size_t k = 0; k < counted; ++k) {
        if (chunks[k].longLine < chunks[k].end) {
            parsedChunks = k + 1;
            break;
        }
    }
    Counts total;
    for (size_t k = 0; k < parsedChunks; ++k) {
        Chunk& chunk = chunks[k];
        chunk.base = total;
        total.positions += chunk.counts.positions;
        total.texCoords += chunk.counts.texCoords;
        total.normals += chunk.counts.normals;
        total.faces += chunk.counts.faces;
    }
    // Vertex-record indices are int32.
    OrbMesh::ArrayStorage arrays;
    if (total.faces > size_t(std::numeric_limits<int32_t>::max()) / 3 ||
        !mesh.ResizeArrays(total.positions, total.normals, total.texCoords, 3 * total.faces, total.faces, &arrays)) {
        mesh.Clear();
        LogMeshErrorWithArg("Error. Couldn't load from %s", path);
        return false;
    }

    std::atomic<size_t> firstStop{parsedChunks};
    RunTasks(parsedChunks, WorkerCount(options.threads, parsedChunks), [&](unsigned worker, size_t k) {
        if (k > firstStop.load())
            return; // an earlier chunk already ends the reading
        Chunk& chunk = chunks[k];
        if (ReadChunk(file, chunk, buffers[worker]))
            ParseChunk(buffers[worker], chunk, arrays);
        if (chunk.stop != Stop::None) {
            size_t seen = firstStop.load();
            while (k < seen && !firstStop.compare_exchange_weak(seen, k)) {
            }
        }
    });

    const size_t stopped = FirstStopped(chunks, parsedChunks);
    if (stopped == parsedChunks && counted == chunks.size())
        return true;
    // What was read before the refused line stays, as in the one-thread form.
    Stop stop = Stop::ReadFailed;
    Counts kept = total;
    if (stopped < parsedChunks) {
        const Chunk& chunk = chunks[stopped];
        stop = chunk.stop;
        kept.positions = chunk.base.positions + chunk.read.positions;
        kept.texCoords = chunk.base.texCoords + chunk.read.texCoords;
        kept.normals = chunk.base.normals + chunk.read.normals;
        kept.faces = chunk.base.faces + chunk.read.faces;
    }
    mesh.ResizeArrays(kept.positions, kept.normals, kept.texCoords, 3 * kept.faces, kept.faces, nullptr);
    ReportStop(stop, path);
    return false;
}

bool LoadObj(OrbMesh& mesh, const std::string& path)
{
    return LoadObjWith(mesh, path, ObjReadOptions());
}

} // namespace vmesh
