#include "Sources/Calibration/DepthMaps/RecDepthMap.h"

#include "Sources/Calibration/DepthMaps/DdmFile.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

bool RecDepthMap::Load(const std::string& fileName)
{
    LogHub::Log(QStringLiteral("RecDepthMap: Load from file %1").arg(QString::fromStdString(fileName)), false);
    return ddm::CheckFile(fileName) == ddm::FileCheck::Opened;
}
