#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"

#include "Sources/Calibration/DepthMaps/DdmFile.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/LogHub/LogErrorWithArg.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t kHeaderBytes = 12;

std::int32_t LittleEndianInt32(const unsigned char* bytes)
{
    const std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
                               | std::uint32_t(bytes[3]) << 24;
    std::int32_t value;
    std::memcpy(&value, &bits, 4);
    return value;
}

float LittleEndianFloat(const unsigned char* bytes)
{
    const std::int32_t bits = LittleEndianInt32(bytes);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The coefficients of a file whose signature has been read: the size must be
// sane and the file exactly as long as the size says.
bool ReadCoefficients(BiReadFileStream& file, std::int32_t& width, std::int32_t& height, std::vector<float>& out)
{
    unsigned char size[8];
    if (!file.ReadBytes(size, 8))
        return false;
    width = LittleEndianInt32(size);
    height = LittleEndianInt32(size + 4);
    if (width < 1 || height < 1 || width > DepthDistortionStore::kMaxSide || height > DepthDistortionStore::kMaxSide)
        return false;
    const std::int64_t values = std::int64_t(width) * height * 3;
    if (file.Size64() != kHeaderBytes + values * 4 || file.RemainingBytes64() != values * 4)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(values) * 4);
    if (!file.ReadBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())))
        return false;
    std::vector<float> coefficients(static_cast<std::size_t>(values));
    for (std::size_t i = 0; i < coefficients.size(); ++i)
        coefficients[i] = LittleEndianFloat(&bytes[i * 4]);
    out.swap(coefficients);
    return true;
}

} // namespace

bool DepthDistortionStore::LoadDdm(const RecDeviceInfo& info, const std::string& folder)
{
    const std::string& identifier = info.Identifier();
    std::string path;
    if (!ddm::MapFilePath(folder, identifier, path))
        return false;
    const QString shown = QString::fromStdString(path);
    BiReadFileStream file;
    if (!file.Open(BiString(path.c_str()))) {
        LogHub::Log(QStringLiteral("Can't load ddm file %1").arg(shown), false);
        return false;
    }
    char signature[4] = {};
    if (!file.ReadBytes(signature, 4) || std::memcmp(signature, "DDMF", 4) != 0) {
        LogErrorWithArg(QStringLiteral("Invalid file signature %s"), path.c_str());
        file.Close();
        return false;
    }
    // Read whole before anything changes: a short file must not leave a map
    // without the coefficients its size promises.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<float> coefficients;
    const bool read = ReadCoefficients(file, width, height, coefficients);
    file.Close();
    if (!read) {
        LogErrorWithArg(QStringLiteral("Invalid ddm file %s"), path.c_str());
        return false;
    }
    DepthDistortionMap* map = FindOrMakeMap(identifier);
    if (!map)
        return false;
    map->width = width;
    map->height = height;
    map->coefficients.swap(coefficients);
    LogHub::Log(QStringLiteral("DDM loaded from %1").arg(shown), false);
    return true;
}

const DepthDistortionStore::Entry* DepthDistortionStore::Find(const std::string& identifier) const
{
    bool found = false;
    const std::int32_t at = m_maps.FindIndex(bihash::KeyOf(identifier), found);
    return found ? &m_maps.SortedAt(at) : nullptr;
}

const DepthDistortionMap* DepthDistortionStore::FindMap(const std::string& identifier) const
{
    return m_maps.Find(identifier);
}

bool DepthDistortionStore::HasMap(const std::string& identifier) const
{
    return FindMap(identifier) != nullptr;
}

float DepthDistortionStore::Correct(const DepthDistortionMap& map, int column, int row, float d)
{
    if (column < 0 || row < 0 || column >= map.width || row >= map.height)
        return d;
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(map.width) + column) * 3;
    if (at + 3 > map.coefficients.size())
        return d;
    const float* c = &map.coefficients[at];
    return d - ((d * c[0]) * d + d * c[1] + c[2]);
}

void DepthDistortionStore::CorrectFrame(const DepthDistortionMap& map, const float* in, int width, int height,
                                        float* out)
{
    if (width <= 0 || height <= 0)
        return;
    // The pixels the map covers with coefficients; every other one keeps its
    // depth, as Correct leaves it.
    const std::size_t stored = map.coefficients.size() / 3;
    const int mapWidth = std::max(map.width, 0);
    for (int row = 0; row < height; ++row) {
        const float* d = in + static_cast<std::size_t>(row) * width;
        float* o = out + static_cast<std::size_t>(row) * width;
        int covered = 0;
        if (row < map.height && mapWidth > 0) {
            const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(mapWidth);
            if (rowStart < stored)
                covered = static_cast<int>(std::min<std::size_t>({std::size_t(width), std::size_t(mapWidth),
                                                                  stored - rowStart}));
        }
        if (covered > 0) {
            const float* c = &map.coefficients[static_cast<std::size_t>(row) * mapWidth * 3];
            for (int column = 0; column < covered; ++column, c += 3) {
                const float v = d[column];
                o[column] = v - ((v * c[0]) * v + v * c[1] + c[2]);
            }
        }
        for (int column = covered; column < width; ++column)
            o[column] = d[column];
    }
}

float DepthDistortionStore::Correct(const std::string& identifier, int column, int row, float d) const
{
    const DepthDistortionMap* map = FindMap(identifier);
    return map ? Correct(*map, column, row, d) : d;
}

DepthDistortionMap* DepthDistortionStore::FindOrMakeMap(const std::string& identifier)
{
    if (DepthDistortionMap* map = m_maps.Find(identifier)) {
        map->width = 0;
        map->height = 0;
        std::vector<float>().swap(map->coefficients);
        return map;
    }
    // An entry of the key without a map takes the new one; otherwise a new
    // entry is made.
    if (!m_maps.Insert(identifier, std::make_unique<DepthDistortionMap>()))
        return nullptr;
    return m_maps.Find(identifier);
}

void DepthDistortionStore::Clear()
{
    m_maps.Clear();
}
