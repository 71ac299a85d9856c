// STL import of arbitrary bytes: a mesh of whole facets or a refusal.
#include "Sources/Mesh/Import/Loaders/StlLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzfiles::Write("input.stl", data, size);
    OrbTexturedMesh mesh;
    const ImportResultFlags flags = LoadStlFile(QFileInfo(QString::fromStdString(path)), &mesh);
    if (flags.meshReadFailed && !mesh.Positions().empty())
        std::abort();
    // One normal and three positions per face: two facets give 6, 2 and 2. This holds after a
    // refusal too, where no positions means no normals and no faces may remain either.
    if (mesh.Positions().size() != 3 * mesh.Normals().size() || mesh.Faces().size() != mesh.Normals().size())
        std::abort();
    return 0;
}
