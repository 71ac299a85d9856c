// A filter profile document as the user's profile file holds it: loaded,
// every profile applied with every item, saved back and listed.
#include "imageprocessing/VexaImgProc/engine/FilterProfileStore.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    const QString path = folder.filePath(QStringLiteral("profile.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    VexaImgProc::ImgProcLib engine;
    engine.GetMaskPainter().InitMask(8, 6);
    VexaImgProc::FilterProfileStore& store = engine.Caches().ProfileStore();
    store.SetFilePath(path);
    for (const QString& name : store.GetProfileNames()) {
        store.GetProfileMask(name);
        store.ApplyProfile(name, false, 0x7FFFF);
        store.SaveProfile(name + QStringLiteral(" copy"), 0x3FFFF);
    }
    store.ToJsonBytes();
    return 0;
}
