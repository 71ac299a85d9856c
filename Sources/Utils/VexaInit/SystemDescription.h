#pragma once

#include <QString>

// The machine facts start-up logs and tags error events with.
namespace SystemDescription {

// "<brand> (<vendor>)" from the processor's brand text, or the vendor text
// alone when the processor has no brand leaves; trailing blanks of the
// brand are cut.
QString FormatCpuName(const QString& vendor, const QString& brand, bool hasBrandLeaves);
// The running processor's description (CPUID); empty where CPUID is not
// available.
QString CpuName();

// Total physical memory in bytes; 0 when it cannot be read.
double TotalPhysicalMemory();
// "<MB> MB" with the megabytes in the general format of six significant
// digits (16 GiB gives "16384 MB"); "Unknown RAM" for 0 or less.
QString FormatRamText(double totalBytes);

} // namespace SystemDescription
