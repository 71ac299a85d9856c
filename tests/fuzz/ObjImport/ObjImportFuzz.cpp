// OBJ import of arbitrary bytes: flags and a consistent mesh, never a crash.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include <QFileInfo>

#include <cstdlib>
#include <cstring>

// Imports the input as an OBJ file, checks that the resulting mesh is consistent, then imports the
// same file again to compare loaders. The line-by-line loader gives the reference, and the chunked
// loader must match it under two option sets in flags, report, warnings and mesh arrays. A
// mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzfiles::Write("input.obj", data, size);
    OrbTexturedMesh mesh;
    const ImportResultFlags flags = LoadObjFile(QFileInfo(QString::fromStdString(path)), &mesh);
    // Every live face must point at records and positions that exist.
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        // Deleted faces stay in Faces() and keep their index, so they are skipped here and their
        // corners are not checked.
        if (mesh.IsFaceDeleted(f))
            continue;
        for (int32_t corner : mesh.Faces()[f].corner) {
            // The order matters: a negative corner is caught before the cast, and the range is
            // checked before the corner is used as an index. With 5 vertex records, corner 4
            // passes and corner 5 aborts.
            if (corner < 0 || static_cast<size_t>(corner) >= mesh.Vertices().size() ||
                mesh.IsVertexDeleted(static_cast<size_t>(corner)))
                std::abort();
            // Indexing has two levels: a corner selects a vertex record, and the record selects a
            // position, so both need their own range check.
            const OrbMesh::Vertex& v = mesh.Vertices()[static_cast<size_t>(corner)];
            if (v.position < 0 || static_cast<size_t>(v.position) >= mesh.Positions().size())
                std::abort();
        }
    }
    // This holds in one direction only: a mesh without live faces must be flagged empty, but a
    // flagged mesh is not checked for leftover faces.
    if (!flags.meshEmpty && mesh.LiveFaceCount() == 0)
        std::abort();

    // The chunked one-pass reading (a chunk per line or so, three threads)
    // and the one-thread reading through a window of a few bytes must give
    // what Qt's readLine gives, bit for bit.
    const QFileInfo file(QString::fromStdString(path));
    OrbTexturedMesh byLines;
    const ImportResultFlags expected = LoadObjFileByLines(file, &byLines);
    for (const ObjLoader::ChunkOptions& options : {ObjLoader::ChunkOptions{3, 7}, ObjLoader::ChunkOptions{1, 7}}) {
        OrbTexturedMesh chunked;
        const ImportResultFlags actual = LoadObjFileWith(file, &chunked, options);
        // Compares raw bytes, so even a difference in the sign of a zero or in the bits of a NaN
        // counts.
        const auto same = [](const auto& a, const auto& b) {
            return a.size() == b.size() &&
                   (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
        };
        using F = ImportResultFlags;
        // Going through member pointers compares the flags one at a time. A flag added to
        // ImportResultFlags is compared here only once it is put in this list.
        for (bool F::*flag :
             {&F::fileOpened, &F::openFailed, &F::texturesFound, &F::materialsDefined, &F::mtlLibraryMissing,
              &F::materialOptionsIgnored, &F::meshReadFailed, &F::mtlReadFailed, &F::invalidIndices,
              &F::unsupportedTextureFormat, &F::unknownGeometryData, &F::unknownMaterialData, &F::freeFormIgnored,
              &F::renderAttributesIgnored, &F::pointsIgnored, &F::linesIgnored, &F::groupsIgnored,
              &F::objectsIgnored, &F::smoothGroupsIgnored, &F::materialNameMissing, &F::mappingIgnored,
              &F::shortVertices, &F::shortNormals,
              &F::shortTexCoords, &F::shortFaces, &F::tilingTextures, &F::materialsMissing, &F::mtlErrors,
              &F::meshEmpty}) {
            if (actual.*flag != expected.*flag)
                std::abort();
        }
        // The live face count is compared as well, so the loaders must also agree on how many
        // faces were deleted.
        if (actual.Report() != expected.Report() || actual.warnings != expected.warnings ||
            !same(chunked.Positions(), byLines.Positions()) || !same(chunked.Normals(), byLines.Normals()) ||
            !same(chunked.TexCoords(), byLines.TexCoords()) || !same(chunked.Vertices(), byLines.Vertices()) ||
            !same(chunked.Faces(), byLines.Faces()) || chunked.LiveFaceCount() != byLines.LiveFaceCount())
            std::abort();
    }
    return 0;
}
