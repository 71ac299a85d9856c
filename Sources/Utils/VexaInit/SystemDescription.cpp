#include "Sources/Utils/VexaInit/SystemDescription.h"

#include <sys/sysinfo.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>

namespace SystemDescription {

QString FormatCpuName(const QString& vendor, const QString& brand, bool hasBrandLeaves)
{
    if (!hasBrandLeaves)
        return QStringLiteral("%1").arg(vendor);
    QString trimmed = brand;
    while (!trimmed.isEmpty() && trimmed.back().isSpace())
        trimmed.chop(1);
    return QStringLiteral("%1 (%2)").arg(trimmed, vendor);
}

QString CpuName()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return QString();
    char vendor[13] = {};
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    const unsigned int highest = __get_cpuid_max(0x80000000u, nullptr);
    const bool hasBrand = highest >= 0x80000004u;
    char brand[49] = {};
    if (hasBrand) {
        for (unsigned int leaf = 0; leaf < 3; ++leaf) {
            unsigned int regs[4] = {};
            __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            std::memcpy(brand + leaf * 16, regs, 16);
        }
    }
    return FormatCpuName(QString::fromLatin1(vendor), QString::fromLatin1(brand), hasBrand);
#else
    return QString();
#endif
}

double TotalPhysicalMemory()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0.0;
    return static_cast<double>(info.totalram) * static_cast<double>(info.mem_unit);
}

QString FormatRamText(double totalBytes)
{
    if (!(totalBytes > 0.0))
        return QStringLiteral("Unknown RAM");
    return QStringLiteral("%1 MB").arg(QString::number(totalBytes / 1024 / 1024, 'g', 6));
}

} // namespace SystemDescription
