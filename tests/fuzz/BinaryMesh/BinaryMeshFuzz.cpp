// Binary mesh parsing of arbitrary bytes: refused or read, never a crash,
// and a read mesh interleaves and writes back.
#include "render/binarymesh/BinaryMesh.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    VexaRender::BinaryMesh mesh;
    if (mesh.Parse(input)) {
        (void)mesh.InterleavedVertices();
        VexaRender::BinaryMesh again;
        (void)again.Parse(mesh.Serialize());
    }
    return 0;
}
