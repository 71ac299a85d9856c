// The component mesh's OBJ reader on arbitrary bytes: the same bytes serve
// as the OBJ file and as the material library "lib.mtl" it may name. Every
// read mesh then goes through the operations that follow its indices.
#include "Sources/Mesh/RecMesh2/RecMesh2.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

// One scratch folder per process, removed at exit.
struct ScratchFolder
{
    ScratchFolder()
        : path(QDir::tempPath() + QString("/recmesh2-fuzz-%1").arg(::getpid()))
    {
        QDir().mkpath(path);
    }
    ~ScratchFolder() { QDir(path).removeRecursively(); }
    QString path;
};

const QString& Folder()
{
    static const ScratchFolder folder;
    return folder.path;
}

bool WriteBytes(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}

void Exercise(RecMesh2& mesh)
{
    for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
        for (int c = 0; c < 3; ++c) {
            mesh.CornerPosition(f, c);
            mesh.CornerNormal(f, c);
            mesh.CornerTexCoord(f, c);
        }
    }
    mesh.UpdateTopology();
    for (int32_t p = 0; p < mesh.PointCount() && p < 64; ++p)
        mesh.ComputePointNormal(p);
    mesh.Smooth();
    mesh.SavePly("/dev/null", false);
    mesh.RemoveSmallComponents(2);
    mesh.BoundingBoxCenter();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString obj = Folder() + "/m.obj";
    if (!WriteBytes(obj, data, size) || !WriteBytes(Folder() + "/lib.mtl", data, size))
        return 0;
    RecMesh2 mesh;
    if (mesh.LoadObj(obj))
        Exercise(mesh);
    if (mesh.LoadObjWithMaterials(obj))
        Exercise(mesh);
    return 0;
}
