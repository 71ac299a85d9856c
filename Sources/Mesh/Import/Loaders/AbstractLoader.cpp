#include "Sources/Mesh/Import/Loaders/AbstractLoader.h"

#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"

#include <QFile>
#include <QFileInfo>

AbstractLoader::AbstractLoader(OrbTexturedMesh* targetMesh) : mesh(targetMesh) {}

AbstractLoader::~AbstractLoader() = default;

ImportResultFlags AbstractLoader::Load(const QFileInfo& file)
{
    // Paths are opened as given (never re-cased): the file system here tells
    // upper and lower case apart.
    QFile device(FileInfo::NormalizeSeparators(file.absoluteFilePath()));
    if (device.exists() && OpenDevice(device)) {
        folder = FileInfo::NormalizeSeparators(file.absolutePath());
        Parse(device);
        device.close();
        Finish();
    } else if (!result.meshReadFailed) {
        // Nothing was read: the import must not pass as an empty success.
        result.fileOpened = false;
    }
    return result;
}

bool AbstractLoader::OpenDevice(QIODevice& device)
{
    if (!device.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.openFailed = true;
        return false;
    }
    return true;
}

void AbstractLoader::Finish() {}
