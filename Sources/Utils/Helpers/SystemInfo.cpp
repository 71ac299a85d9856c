#include "Sources/Utils/Helpers/SystemInfo.h"

#include <QString>
#include <QSysInfo>

#include <sys/sysinfo.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

nlohmann::json MemoryObject(uint64_t totalBytes, uint64_t availableBytes)
{
    if (totalBytes == 0)
        return nullptr;
    if (availableBytes > totalBytes)
        availableBytes = totalBytes;
    // An integer percent first, as the report has always carried it.
    const uint64_t loadPercent = (totalBytes - availableBytes) * 100 / totalBytes;
    nlohmann::json info = nlohmann::json::object();
    info["totalPhysicalMemory"] = totalBytes;
    info["freePhysicalMemory"] = availableBytes;
    // percent x total / 100, split so that the product cannot overflow.
    info["usedPhysicalMemory"] = loadPercent * (totalBytes / 100) + loadPercent * (totalBytes % 100) / 100;
    info["unit"] = "byte";
    return info;
}

// One "Name:   value kB" line; false when the value is missing or too big.
bool ParseKilobytes(std::istringstream& rest, uint64_t& bytes)
{
    uint64_t value = 0;
    if (!(rest >> value))
        return false;
    std::string unit;
    rest >> unit;
    const uint64_t scale = unit == "kB" ? 1024 : 1;
    if (value > std::numeric_limits<uint64_t>::max() / scale)
        return false;
    bytes = value * scale;
    return true;
}

} // namespace

nlohmann::json SystemMemoryInfoFromMeminfo(const std::string& meminfoText)
{
    std::istringstream lines(meminfoText);
    std::string line;
    bool haveTotal = false;
    bool haveAvailable = false;
    uint64_t total = 0;
    uint64_t available = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "MemTotal:")
            haveTotal = ParseKilobytes(fields, total);
        else if (name == "MemAvailable:")
            haveAvailable = ParseKilobytes(fields, available);
    }
    if (!haveTotal || !haveAvailable)
        return nullptr;
    return MemoryObject(total, available);
}

nlohmann::json SystemMemoryInfo()
{
    // MemAvailable counts reclaimable caches, as the free figure should;
    // sysinfo's freeram does not, so it is only the fallback.
    std::ifstream file("/proc/meminfo");
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        nlohmann::json info = SystemMemoryInfoFromMeminfo(text.str());
        if (!info.is_null())
            return info;
    }
    struct sysinfo facts = {};
    if (sysinfo(&facts) != 0)
        return nullptr;
    const uint64_t unit = facts.mem_unit == 0 ? 1 : facts.mem_unit;
    return MemoryObject(static_cast<uint64_t>(facts.totalram) * unit,
                        (static_cast<uint64_t>(facts.freeram) + facts.bufferram) * unit);
}

namespace SystemInfo {

std::string OsVersion()
{
    return QSysInfo::productVersion().toStdString();
}

std::string OsName()
{
    return QSysInfo::kernelType().toStdString();
}

} // namespace SystemInfo
