#pragma once

#include "Module/Filtering/Device/ProgramBuild.h"

#include <QList>
#include <QString>

// What the start-up GPU check writes about the GPUs: log lines, the
// error-report tags and, when no GPU built the filters, one error event.

// One GPU as the tags name it.
struct GpuDeviceEntry
{
    QString deviceName = QStringLiteral("Unknown");
    QString driverVersion = QStringLiteral("Unknown");
    QString memorySize = QStringLiteral("Unknown");
    QString vendorName = QStringLiteral("Unknown");
};

struct GpuInformation
{
    QList<GpuDeviceEntry> available;
    GpuDeviceEntry selected;
};

// The GPUs of a device report text; the neutral value when it is not a JSON
// object (the report is empty when GPUs existed but none built the program).
GpuInformation ParseGpuInformation(const std::string& reportText);

class GPULogger
{
public:
    static void LogGPUInformation(const vexafilter::BinaryBuildResult& result);
};
