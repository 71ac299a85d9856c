// meshgen <folder>: writes sphere.bin and arrow3D.bin of the renderer's
// built-in meshes into the folder.
#include "render/geometrypool/BuiltInMeshes.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// The write is tried only after a successful open, and a short write counts as a failure too.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "meshgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshgen <output folder>\n");
        return 2;
    }
    // The folder must already exist; it is not created here.
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "meshgen: no folder %s\n", argv[1]);
        return 1;
    }
    // The sphere comes first, and if it fails the arrow is not tried. If only the arrow fails, the
    // new sphere.bin stays behind despite exit code 1.
    const bool ok = Write(dir.filePath(QStringLiteral("sphere.bin")), VexaRender::MakeSphereMesh().Serialize())
        && Write(dir.filePath(QStringLiteral("arrow3D.bin")), VexaRender::MakeArrowMesh().Serialize());
    return ok ? 0 : 1;
}
