// The export settings file and a presets document made of arbitrary bytes:
// both readers give a record, never crash; what the settings reader gives
// is written back and read again with the same angles, flags and index
// (paths may change: text that is not valid Unicode is not kept).
#include "Sources/Utils/ExportSettings/DimensionPresetsFile.h"
#include "Sources/Utils/ExportSettings/ExportSettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool SameStored(const ExportPhotoSettings& a, const ExportPhotoSettings& b)
{
    if (a.aspects.size() != b.aspects.size() || a.fitToResize != b.fitToResize || a.multipleAngles != b.multipleAngles
        || a.allFoldersSelected != b.allFoldersSelected || a.dimensionsIndex != b.dimensionsIndex)
        return false;
    for (size_t i = 0; i < a.aspects.size(); ++i) {
        if (a.aspects[i].angle != b.aspects[i].angle)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    const QString path = folder.filePath(QStringLiteral("exportsettings.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ReadDimensionPresets(path);
    const ExportPhotoSettings read = ReadExportSettingsFile(path);
    if (WriteExportSettingsFile(path, read)) {
        const ExportPhotoSettings again = ReadExportSettingsFile(path);
        if (!SameStored(read, again))
            std::abort();
    }
    return 0;
}
