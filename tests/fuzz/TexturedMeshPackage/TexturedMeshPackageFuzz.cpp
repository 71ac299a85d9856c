// The textured-mesh package of whatever an OBJ of arbitrary bytes imports
// as: packed or refused, never a crash; a package made is complete (its
// chunk reads as a binary mesh of the stated size, its document as JSON,
// one JPEG per atlas name).
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "render/binarymesh/BinaryMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Atlas building grows with the faces: keep meshes small.
    if (size > 4096)
        return 0;
    const std::string path = fuzzfiles::Write("input.obj", data, size);
    OrbTexturedMesh mesh;
    LoadObjFile(QFileInfo(QString::fromStdString(path)), &mesh);
    if (mesh.LiveFaceCount() == 0)
        return 0;
    const std::unique_ptr<TexturedMeshJsonBin> package = ExportTexturedMesh(
        mesh, QString::fromStdString(path), false, 256, false, nullptr, 80, (data[0] & 1) != 0, {});
    if (!package)
        return 0;
    VexaRender::BinaryMesh read;
    if (package->binSize != package->binData.size() || !read.Parse(package->binData))
        std::abort();
    if (!QJsonDocument::fromJson(package->jsonData).isObject())
        std::abort();
    if (package->textureNames.size() != package->textureData.size())
        std::abort();
    return 0;
}
