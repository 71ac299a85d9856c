// The depth map's file: read whole into a scratch map, then taken over.
#include "Sources/Calibration/DepthMaps/RecDepthMap.h"

#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cstdint>

namespace {

// Far above any depth sensor's side; a side past it is no map of ours, and
// the searches walk every column even of a map without rows.
constexpr std::int32_t kMaxSide = 16384;

bool Fits(const BiStream& stream, std::int64_t count, std::int64_t bytesEach)
{
    return count >= 0 && count * bytesEach <= stream.RemainingBytes64();
}

} // namespace

bool RecDepthMap::Load(const std::string& path)
{
    BiReadFileStream file;
    if (!file.Open(BiString(path.c_str())))
        return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!file.ReadInt32(width) || !file.ReadInt32(height))
        return false;
    LogHub::Log(QStringLiteral("RecDepthMap: Load from file %1").arg(QString::fromStdString(path)), false);
    // Every count is held against the bytes left (a cell takes at least its
    // key count), so a foreign file, a "DDMF" map among them, allocates
    // nothing it cannot fill.
    const std::int64_t pixels = std::int64_t(width) * height;
    std::int32_t cellCount = 0;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || pixels > INT32_MAX || !Fits(file, pixels, 4) || !file.ReadInt32(cellCount)
        || !Fits(file, std::int64_t(cellCount) + pixels, 4))
        return false;

    RecDepthMap read(m_info);
    read.Init(width, height);
    if (cellCount > 0 && !read.m_cells.Reserve(cellCount))
        return false;
    for (std::int32_t i = 0; i < cellCount; ++i) {
        KeyCurve* cell = new KeyCurve();
        if (read.m_cells.Push(cell) < 0) {
            delete cell;
            return false;
        }
        if (!cell->Read(file))
            return false;
    }
    if (!Fits(file, pixels, 4))
        return false;
    for (std::int32_t i = 0; i < read.m_cellIndex.Count(); ++i) {
        std::int32_t index = 0;
        if (!file.ReadInt32(index) || index < -1 || index >= cellCount)
            return false;
        read.m_cellIndex[i] = index;
    }
    file.Close();
    Swap(read);
    return true;
}

bool RecDepthMap::Save(const RecDepthMap& map, const std::string& path)
{
    LogHub::Log(QStringLiteral("RecDepthMap: Save to file %1").arg(QString::fromStdString(path)), false);
    BiWriteFileStream file;
    if (!file.Open(BiString(path.c_str()))) {
        LogErrorWithArg(QStringLiteral("Couldn't create %s file"), path.c_str());
        return false;
    }
    if (!file.WriteInt32(map.m_width) || !file.WriteInt32(map.m_height) || !file.WriteInt32(map.m_cells.Count()))
        return false;
    for (const KeyCurve* cell : map.m_cells)
        if (!cell->Write(file))
            return false;
    const std::int64_t pixels = std::int64_t(map.m_width) * map.m_height;
    for (std::int64_t i = 0; i < pixels; ++i)
        if (!file.WriteInt32(i < map.m_cellIndex.Count() ? map.m_cellIndex[static_cast<std::int32_t>(i)] : -1))
            return false;
    return file.Close();
}
