#include "Sources/Calibration/DepthMaps/DdmFile.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QString>

namespace ddm {

namespace {

void LogRefused(const std::string& identifier)
{
    LogHub::Log(QStringLiteral("Depth map name refused for device %1").arg(QString::fromStdString(identifier)), false);
}

} // namespace

bool MapFilePath(const std::string& folder, const std::string& identifier, std::string& path)
{
    if (vpath::ContainedPath(folder, identifier + ".ddm", path))
        return true;
    LogRefused(identifier);
    return false;
}

bool WorkingFolderFileName(const std::string& identifier, std::string& path)
{
    std::string joined;
    if (!vpath::ContainedPath(".", identifier + ".ddm", joined)) {
        path.clear();
        LogRefused(identifier);
        return false;
    }
    path = identifier + ".ddm";
    return true;
}

} // namespace ddm
