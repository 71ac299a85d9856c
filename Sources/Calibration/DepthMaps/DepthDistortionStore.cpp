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

bool DepthDistortionStore::HasMap(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_grids.count(identifier) != 0;
}

bool DepthDistortionStore::HasEntry(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.count(identifier) != 0;
}

float DepthDistortionStore::CorrectDepth(const std::string& identifier, int column, int row, float value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_grids.find(identifier);
    if (found == m_grids.end())
        return value;
    const Grid& grid = found->second;
    if (column < 0 || row < 0 || column >= grid.width || row >= grid.height)
        return value;
    const float* k = &grid.abc[(static_cast<std::size_t>(row) * grid.width + column) * 3];
    return value - (k[0] * value * value + k[1] * value + k[2]);
}

bool DepthDistortionStore::SetCoefficients(const std::string& identifier, int width, int height, std::vector<float> abc)
{
    if (width <= 0 || height <= 0 || abc.size() != static_cast<std::size_t>(width) * height * 3)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_grids[identifier] = Grid{width, height, std::move(abc)};
    return true;
}

void DepthDistortionStore::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_grids.clear();
}
