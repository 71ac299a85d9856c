// The chunked form of the one-pass OBJ reading: the file is cut at line
// ends, every chunk is read by a loader of its own on all cores, and the
// chunks are joined in file order. A chunk cannot know three things of the
// lines before it: the counts (added at the join), the material in use
// (usemtl and mtllib lines are replayed at the join) and a face continued
// from an earlier line (a file with any backslash is not cut).
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/Loaders/PrefaultPages.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <atomic>

#include <cstring>
#include <limits>
#include <memory>

namespace {

// The flags a chunk's lines can set (the rest belong to the join or to the
// material pass).
bool ImportResultFlags::*const kLineFlags[] = {
    &ImportResultFlags::invalidIndices,     &ImportResultFlags::unknownGeometryData,
    &ImportResultFlags::freeFormIgnored,    &ImportResultFlags::renderAttributesIgnored,
    &ImportResultFlags::pointsIgnored,      &ImportResultFlags::linesIgnored,
    &ImportResultFlags::groupsIgnored,      &ImportResultFlags::objectsIgnored,
    &ImportResultFlags::smoothGroupsIgnored, &ImportResultFlags::mappingIgnored,
    &ImportResultFlags::shortVertices,      &ImportResultFlags::shortNormals,
    &ImportResultFlags::shortTexCoords,     &ImportResultFlags::shortFaces,
    &ImportResultFlags::tilingTextures,
};

template <typename T>
void CopyInto(T* to, const std::vector<T>& from)
{
    if (!from.empty())
        std::memcpy(to, from.data(), from.size() * sizeof(T));
}

// Room in the chunk's arrays for the statements its lines begin with (a
// face counted as one triangle), so that they do not grow by doubling: on
// all cores at once, every move costs fresh pages and a copy.
void ReserveForLines(const char* data, size_t length, OrbMesh& mesh)
{
    size_t positions = 0, normals = 0, texCoords = 0, faces = 0;
    const char* const end = data + length;
    for (const char* at = data; at < end;) {
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        if (end - at >= 2) {
            if (at[0] == 'v') {
                positions += at[1] == ' ' || at[1] == '\t';
                normals += at[1] == 'n';
                texCoords += at[1] == 't';
            } else if (at[0] == 'f') {
                faces += at[1] == ' ' || at[1] == '\t';
            }
        }
        const void* lineFeed = std::memchr(at, '\n', static_cast<size_t>(end - at));
        at = lineFeed == nullptr ? end : static_cast<const char*>(lineFeed) + 1;
    }
    mesh.ReserveArrays(positions, normals, texCoords, 3 * faces, faces);
}

} // namespace

bool ObjLoader::ParseChunked(const ChunkRanges& ranges, size_t size, const ChunkReader& read)
{
    std::vector<std::unique_ptr<OrbTexturedMesh>> meshes(ranges.size());
    std::vector<std::unique_ptr<ObjLoader>> loaders(ranges.size());
    // Chunks report nothing themselves; the caller's own thread (worker 0)
    // reports the bytes all chunks have parsed so far, so listeners hear
    // from the thread that started the import and the fraction only rises.
    std::atomic<size_t> parsedBytes{0};
    // Written by worker 0 only, read once every task has ended.
    size_t reportedBytes = 0;
    std::atomic<bool> readFailed{false};
    vmesh::RunTasks(ranges.size(), vmesh::WorkerCount(chunkOptions.threads, ranges.size()),
                    [&](unsigned worker, size_t k) {
                        const char* const data = read(worker, k);
                        if (data == nullptr) {
                            readFailed = true; // the file changed since it was checked
                            return;
                        }
                        meshes[k] = std::make_unique<OrbTexturedMesh>();
                        loaders[k] = std::make_unique<ObjLoader>(meshes[k].get());
                        ObjLoader& chunk = *loaders[k];
                        chunk.chunkPart = true;
                        chunk.currentMaterial = "default";
                        const size_t length = ranges[k].second - ranges[k].first;
                        ReserveForLines(data, length, *meshes[k]);
                        chunk.ParseText(data, length);
                        const size_t parsed = parsedBytes.fetch_add(length) + length;
                        if (worker == 0) {
                            reportedBytes = parsed;
                            LogHub::Progress(static_cast<float>(parsed) / static_cast<float>(size), "Import");
                        }
                    });
    // On a busy machine the other workers may take every chunk before the
    // caller's own thread gets one: the end is reported all the same.
    const size_t parsedInAll = parsedBytes.load();
    if (reportedBytes < parsedInAll)
        LogHub::Progress(static_cast<float>(parsedInAll) / static_cast<float>(size), "Import");
    if (readFailed)
        return false;

    // Every negative index must reach no further back than the file start,
    // or the line-by-line reading would have dropped the face there.
    constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
    int64_t positions = 0;
    int64_t texCoords = 0;
    int64_t normals = 0;
    int64_t vertices = 0;
    for (const auto& chunk : loaders) {
        for (const RelativeIndex& relative : chunk->relativeIndices) {
            const int64_t before = relative.component == &FileVertex::position ? positions
                                   : relative.component == &FileVertex::texCoord ? texCoords
                                                                                 : normals;
            if (before + chunk->mesh->Vertices()[relative.vertex].*relative.component < 1)
                return false;
        }
        positions += static_cast<int64_t>(chunk->positionCount);
        texCoords += static_cast<int64_t>(chunk->texCoordCount);
        normals += static_cast<int64_t>(chunk->normalCount);
        vertices += static_cast<int64_t>(chunk->FileVertexCount());
        if (positions > kMaxCount || texCoords > kMaxCount || normals > kMaxCount || vertices > kMaxCount)
            return false;
    }
    std::vector<ObjLoader*> chunks;
    for (const auto& chunk : loaders)
        chunks.push_back(chunk.get());
    return JoinChunks(chunks);
}

bool ObjLoader::JoinChunks(std::vector<ObjLoader*>& chunks)
{
    struct Offsets
    {
        size_t positions = 0, normals = 0, texCoords = 0, vertices = 0, faces = 0;
    };
    std::vector<Offsets> offsets(chunks.size());
    Offsets total;
    for (size_t k = 0; k < chunks.size(); ++k) {
        offsets[k] = total;
        total.positions += chunks[k]->positionCount;
        total.normals += chunks[k]->normalCount;
        total.texCoords += chunks[k]->texCoordCount;
        total.vertices += chunks[k]->FileVertexCount();
        total.faces += chunks[k]->FileFaceCount();
    }

    OrbMesh::ArrayStorage storage;
    // The arrays get their sizes (every element written on this thread)
    // while the other workers fault their room in from its far end: else
    // this one thread would take every page fault of the whole mesh.
    if (!mesh->ReserveArrays(total.positions, total.normals, total.texCoords, total.vertices, total.faces))
        return false;
    const auto room = [](const auto& array, size_t size) {
        return stlimport::PageRange{array.data(), size * sizeof(array[0])};
    };
    const bool sized = stlimport::RunWhileFaulting(
        {room(mesh->Positions(), total.positions), room(mesh->Normals(), total.normals),
         room(mesh->TexCoords(), total.texCoords), room(mesh->Vertices(), total.vertices),
         room(mesh->Faces(), total.faces)},
        [&] {
            return mesh->ResizeArrays(total.positions, total.normals, total.texCoords, total.vertices, total.faces,
                                      &storage);
        },
        chunkOptions.threads);
    if (!sized)
        return false;
    vmesh::RunTasks(chunks.size(), vmesh::WorkerCount(chunkOptions.threads, chunks.size()),
                    [&](unsigned, size_t k) {
                        ObjLoader& chunk = *chunks[k];
                        const Offsets& at = offsets[k];
                        CopyInto(storage.positions + at.positions, chunk.mesh->Positions());
                        CopyInto(storage.normals + at.normals, chunk.mesh->Normals());
                        CopyInto(storage.texCoords + at.texCoords, chunk.mesh->TexCoords());
                        FileVertex* const vertices = storage.vertices + at.vertices;
                        CopyInto(vertices, chunk.mesh->Vertices());
                        for (const RelativeIndex& relative : chunk.relativeIndices) {
                            const size_t before = relative.component == &FileVertex::position ? at.positions
                                                  : relative.component == &FileVertex::texCoord ? at.texCoords
                                                                                                : at.normals;
                            vertices[relative.vertex].*relative.component += static_cast<int32_t>(before);
                        }
                        const auto firstVertex = static_cast<int32_t>(at.vertices);
                        OrbMesh::Face* const faces = storage.faces + at.faces;
                        const std::vector<OrbMesh::Face>& chunkFaces = chunk.mesh->Faces();
                        for (size_t f = 0; f < chunkFaces.size(); ++f) {
                            for (int c = 0; c < 3; ++c)
                                faces[f].corner[c] = chunkFaces[f].corner[c] + firstVertex;
                        }
                        chunk.mesh->Clear();
                    });

    size_t faceBase = 0;
    for (size_t k = 0; k < chunks.size(); ++k) {
        ObjLoader& chunk = *chunks[k];
        const Offsets& at = offsets[k];
        for (int64_t index : chunk.badPositions)
            badPositions.push_back(index + static_cast<int64_t>(at.positions));
        for (int64_t index : chunk.badNormals)
            badNormals.push_back(index + static_cast<int64_t>(at.normals));
        for (int64_t index : chunk.badTexCoords)
            badTexCoords.push_back(index + static_cast<int64_t>(at.texCoords));
        for (bool ImportResultFlags::*flag : kLineFlags)
            result.*flag = result.*flag || chunk.result.*flag;

        size_t assigned = 0;
        for (const DeferredStatement& statement : chunk.deferred) {
            AssignFacesToMaterial(faceBase + assigned, faceBase + statement.faceCount);
            assigned = statement.faceCount;
            if (statement.useMtl)
                ParseUseMtl(statement.line);
            else
                ParseMtlLib(statement.line);
        }
        const size_t chunkFaces = (k + 1 < chunks.size() ? offsets[k + 1].faces : total.faces) - at.faces;
        AssignFacesToMaterial(faceBase + assigned, faceBase + chunkFaces);
        faceBase += chunkFaces;
    }
    positionCount = total.positions;
    normalCount = total.normals;
    texCoordCount = total.texCoords;
    return true;
}

void ObjLoader::AssignFacesToMaterial(size_t first, size_t end)
{
    if (first >= end)
        return;
    if (currentFaces == nullptr)
        currentFaces = &materialFaces[currentMaterial];
    if (!currentFaces->empty() && currentFaces->back().end == first)
        currentFaces->back().end = end;
    else
        currentFaces->push_back({first, end});
}
