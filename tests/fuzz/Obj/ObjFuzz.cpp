// The OBJ reader: any file loads or fails cleanly, leaving a consistent mesh.
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        vmesh::SetMeshErrorSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string path = velmorafuzz::WriteInputFile(data, size, "mesh.obj");
    OrbMesh mesh;
    vmesh::LoadObj(mesh, path);
    for (const OrbMesh::Face& face : mesh.Faces())
        for (int32_t corner : face.corner)
            if (corner < 0 || static_cast<size_t>(corner) >= mesh.Vertices().size())
                __builtin_trap();
    return 0;
}
