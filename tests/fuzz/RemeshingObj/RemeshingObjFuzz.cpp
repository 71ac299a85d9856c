// The remeshing OBJ reader: any file loads or fails with an empty mesh, and
// a loaded mesh names only existing vertices; cleaning and the topology
// build then run on it without fault.
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "remesh.obj");
    fuhrmann_remeshing_property::RemeshingInputMesh mesh;
    if (!mesh.LoadObj(QString::fromStdString(path))) {
        if (!mesh.Vertices.empty() || !mesh.Faces.empty())
            __builtin_trap();
        return 0;
    }
    for (const auto& face : mesh.Faces)
        for (int v : face.vertex)
            if (v < 0 || static_cast<size_t>(v) >= mesh.Vertices.size())
                __builtin_trap();
    mesh.Clean(nullptr);
    mesh.BuildTopology(true);
    return 0;
}
