// An OBJ or MTL file from arbitrary bytes: a library path or texture list
// that stays in the model's folder, or nothing; never a crash.
#include "Module/Cloud/Common/ModelArchive/ModelMaterials.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}),
                               true);
    (void)quiet;
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const QString& name : {QStringLiteral("m.obj"), QStringLiteral("m.mtl")}) {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
        file.close();
        const QString library = ReadObjMaterialLibrary(path);
        if (!library.isEmpty() && !library.startsWith(dir.path() + QLatin1Char('/')))
            std::abort();
        for (const QString& texture : ReadMtlTextures(path)) {
            if (!texture.startsWith(dir.path() + QLatin1Char('/')))
                std::abort();
        }
    }
    return 0;
}
