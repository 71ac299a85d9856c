// texgen <folder>: writes the renderer's seven built-in textures as 24-bit
// BMP files into the folder.
#include "render/texturepool/BuiltInTextureImages.h"

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    // Exit code 2 stands for wrong usage, 1 for a missing folder or a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "texgen: no folder %s\n", argv[1]);
        return 1;
    }
    // The first failed write ends the run, so images with lower indexes are already in the folder
    // by then.
    for (int index = 0; index < VexaRender::BuiltInTextureCount; ++index) {
        const QString path = dir.filePath(VexaRender::BuiltInTextureFileName(index));
        // The format is given outright and does not depend on the file name's ending.
        if (!VexaRender::MakeBuiltInTextureImage(index).save(path, "BMP")) {
            std::fprintf(stderr, "texgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
