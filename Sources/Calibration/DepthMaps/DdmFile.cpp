#include "Sources/Calibration/DepthMaps/DdmFile.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QString>

#include <cstring>
#include <fstream>

namespace ddm {

FileCheck CheckFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return FileCheck::CannotOpen;
    char signature[4] = {};
    if (!file.read(signature, sizeof(signature)) || std::memcmp(signature, "DDMF", 4) != 0)
        return FileCheck::BadSignature;
    return FileCheck::Opened;
}

bool MapFilePath(const std::string& folder, const std::string& identifier, std::string& path)
{
    if (vpath::ContainedPath(folder, identifier + ".ddm", path))
        return true;
    LogHub::Log(QStringLiteral("Depth map name refused for device %1").arg(QString::fromStdString(identifier)), false);
    return false;
}

} // namespace ddm
