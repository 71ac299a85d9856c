// MTL libraries of arbitrary bytes behind a fixed textured OBJ: map
// options, material names and texture look-ups never crash.
#include "Sources/Mesh/Import/Loaders/MapFileName.h"
#include "Sources/Mesh/Import/Loaders/ObjLoader.h"
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "tests/fuzz/MeshImportSupport/FuzzFiles.h"

#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string obj = fuzzfiles::Write("model.obj", "mtllib lib.mtl\n"
                                                                 "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                                                 "vt 0 0\nvt 1 0\nvt 0 1\n"
                                                                 "usemtl a\nf 1/1 2/2 3/3\n"
                                                                 "usemtl b b\nf 1/1 2/2 3/3\n"
                                                                 "f 1 2 3\n");
    // A tiny valid PNG (1 x 1) the library may name as "t.png".
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
        0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
        0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    static const std::string texture = fuzzfiles::Write("t.png", png, sizeof png);
    (void)texture;

    fuzzfiles::Write("lib.mtl", data, size);
    OrbTexturedMesh mesh;
    LoadObjFile(QFileInfo(QString::fromStdString(obj)), &mesh);
    for (const OrbMesh::Face& face : mesh.Faces()) {
        // A tag t uses texture t + 1.
        if (face.tag < -1 || (face.tag >= 0 && static_cast<size_t>(face.tag) + 1 >= mesh.TextureCount()))
            std::abort();
    }

    // The map-statement reader on the input as one line.
    const std::string line(reinterpret_cast<const char*>(data), size);
    bool error = false;
    const std::string name = ReadMapFileName(line, 6, error);
    if (name.size() > line.size() || (error && !name.empty()))
        std::abort();
    return 0;
}
