#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Facts about the machine that go into the cloud upload's error reports.

// {"totalPhysicalMemory", "freePhysicalMemory" (available bytes),
//  "usedPhysicalMemory" (load percent x total / 100), "unit": "byte"},
// or null when the memory figures cannot be read.
nlohmann::json SystemMemoryInfo();

// The same object built from the text of /proc/meminfo (MemTotal and
// MemAvailable); null when either is missing or the total is 0.
nlohmann::json SystemMemoryInfoFromMeminfo(const std::string& meminfoText);

namespace SystemInfo {

// The distribution's version, for example "12" on Debian 12.
std::string OsVersion();
// The kernel family: "linux" here.
std::string OsName();

} // namespace SystemInfo
