#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"

#include "Sources/Calibration/DepthMaps/DdmFile.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

int DepthDistortionStore::LoadDdm(const RecDeviceInfo& info, const std::string& folder)
{
    std::string path;
    if (!ddm::MapFilePath(folder, info.Identifier(), path))
        return 0;
    const QString shown = QString::fromStdString(path);
    switch (ddm::CheckFile(path)) {
    case ddm::FileCheck::CannotOpen:
        LogHub::Log(QStringLiteral("Can't load ddm file %1").arg(shown), false);
        return 0;
    case ddm::FileCheck::BadSignature:
        LogHub::Log(QStringLiteral("Invalid file signature %1").arg(shown), false);
        return 0;
    case ddm::FileCheck::Opened:
        break;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries[info.Identifier()] = Entry{info, path};
    }
    LogHub::Log(QStringLiteral("DDM loaded from %1").arg(shown), false);
    return 1;
}

bool DepthDistortionStore::HasMap(const std::string&) const
{
    return false;
}

bool DepthDistortionStore::HasEntry(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.count(identifier) != 0;
}

float DepthDistortionStore::CorrectDepth(const std::string&, int, int, float value) const
{
    return value;
}

void DepthDistortionStore::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}
