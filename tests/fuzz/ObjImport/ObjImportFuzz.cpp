// OBJ import of arbitrary bytes: flags and a consistent mesh, never a crash.
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzfiles::Write("input.obj", data, size);
    OrbTexturedMesh mesh;
    const ImportResultFlags flags = LoadObjFile(QFileInfo(QString::fromStdString(path)), &mesh);
    // Every live face must point at records and positions that exist.
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        for (int32_t corner : mesh.Faces()[f].corner) {
            if (corner < 0 || static_cast<size_t>(corner) >= mesh.Vertices().size() ||
                mesh.IsVertexDeleted(static_cast<size_t>(corner)))
                std::abort();
            const OrbMesh::Vertex& v = mesh.Vertices()[static_cast<size_t>(corner)];
            if (v.position < 0 || static_cast<size_t>(v.position) >= mesh.Positions().size())
                std::abort();
        }
    }
    if (!flags.meshEmpty && mesh.LiveFaceCount() == 0)
        std::abort();
    return 0;
}
