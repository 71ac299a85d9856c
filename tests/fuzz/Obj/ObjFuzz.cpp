// The OBJ reader: any file loads or fails cleanly, leaving a consistent
// mesh, and the chunked reader (cut into tiny chunks here) reads it exactly
// as the one-thread reader does.
#include "Sources/Mesh/MeshFiles/ObjReader.h"
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <cstring>
#include <vector>

namespace {

// Loads one OBJ file with the default, the one-thread and the chunked loader and traps when they
// disagree. Face corners of the default mesh must index existing vertices. The one-thread and
// chunked meshes are compared array by array, the default one by its faces.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    // Comparing bytes lets equal NaN patterns match and tells 0.0 from -0.0. The empty test keeps
    // a possibly null data() away from memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initializer runs once, so the silent error sink is installed before the first
    // load and stays.
    static const bool quiet = [] {
        vmesh::SetMeshErrorSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string path = velmorafuzz::WriteInputFile(data, size, "mesh.obj");
    OrbMesh mesh;
    const bool read = vmesh::LoadObj(mesh, path);
    for (const OrbMesh::Face& face : mesh.Faces())
        for (int32_t corner : face.corner)
            if (corner < 0 || static_cast<size_t>(corner) >= mesh.Vertices().size())
                __builtin_trap();

    OrbMesh serial;
    OrbMesh chunked;
    const bool serialRead = vmesh::LoadObjSerial(serial, path);
    const bool chunkedRead = vmesh::LoadObjWith(chunked, path, {3, 7});
    // All three must succeed or fail together, and the arrays are compared after a failed read
    // too, so partial results also have to match.
    const bool same = read == serialRead && chunkedRead == serialRead &&
                      SameBits(serial.Positions(), chunked.Positions()) &&
                      SameBits(serial.Normals(), chunked.Normals()) &&
                      SameBits(serial.TexCoords(), chunked.TexCoords()) &&
                      SameBits(serial.Vertices(), chunked.Vertices()) && SameBits(serial.Faces(), chunked.Faces()) &&
                      SameBits(serial.Faces(), mesh.Faces());
    if (!same)
        __builtin_trap();
    return 0;
}
