/*
 * Writes the result of an OpenCL build to the log and turns its JSON device report into
 * error-report tags. LogGPUInformation logs the raw texts first, then passes the report to
 * ParseGpuInformation, which reads the selected device and the list of available ones through
 * EntryOf. Missing or mistyped members become neutral values, so an incomplete report still
 * produces tags. An error event follows only for one build status.
 */
#include "Module/Filtering/private/GPULogger.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"

#include <QJsonObject>

#include <nlohmann/json.hpp>

namespace {

// The culprit names this file by its place in the source tree, not by the
// path of the machine that built it.
const char* const kLoggerSource = "Module/Filtering/private/GPULogger";

// An absent member and one that is not a string are treated alike.
QString TextMember(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return QStringLiteral("Unknown");
    return QString::fromStdString(found->get<std::string>());
}

QString MemoryMember(const nlohmann::json& object)
{
    const auto found = object.find("memorySize");
    std::uint64_t bytes = 0;
    if (found != object.end()) {
        // Unsigned is tested first because is_number_integer() also accepts unsigned values. A
        // size of 8589934592 takes this branch, while 1.5e9 is parsed as a float and becomes
        // 1500000000.
        if (found->is_number_unsigned())
            bytes = found->get<std::uint64_t>();
        else if (found->is_number_integer())
            bytes = static_cast<std::uint64_t>(found->get<std::int64_t>());
        else if (found->is_number_float())
            bytes = static_cast<std::uint64_t>(found->get<double>());
    }
    // A missing or non-numeric size is reported as "0", not as "Unknown".
    return QString::number(bytes);
}

GpuDeviceEntry EntryOf(const nlohmann::json& value)
{
    static const nlohmann::json kEmpty = nlohmann::json::object();
    // Both operands are const lvalues, so the reference binds without copying the JSON value.
    // Anything but an object is read as an empty one.
    const nlohmann::json& object = value.is_object() ? value : kEmpty;
    GpuDeviceEntry entry;
    entry.deviceName = TextMember(object, "deviceName");
    entry.driverVersion = TextMember(object, "driverVersion");
    entry.vendorName = TextMember(object, "vendorName");
    entry.memorySize = MemoryMember(object);
    return entry;
}

} // namespace

GpuInformation ParseGpuInformation(const std::string& reportText)
{
    GpuInformation information;
    // The false argument turns parse exceptions off; bad text then gives a discarded value, tested
    // next.
    const nlohmann::json document = nlohmann::json::parse(reportText, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return information;
    const auto selected = document.find("selectedDevice");
    // Without a selected device the texts are "Unknown" and the memory is "0". The early return
    // above differs: it leaves the memory at "Unknown" too.
    information.selected = EntryOf(selected == document.end() ? nlohmann::json::object() : *selected);
    const auto available = document.find("availableGpuDevices");
    if (available != document.end() && available->is_array()) {
        // Elements that are not objects still add an entry, so list positions match those in the
        // report.
        for (const nlohmann::json& device : *available)
            information.available.append(EntryOf(device));
    }
    return information;
}

void GPULogger::LogGPUInformation(const vexafilter::BinaryBuildResult& result)
{
    LogHub::Log(QStringLiteral("OpenCL Build Status: %1").arg(result.status), false);
    LogHub::Log(QStringLiteral("OpenCL System info:"), false);
    LogHub::Log(QString::fromStdString(result.report), false);
    LogHub::Log(QStringLiteral("OpenCL Building log: "), false);
    LogHub::Log(QString::fromStdString(result.log), false);

    const GpuInformation information = ParseGpuInformation(result.report);
    Raven* raven = Raven::Instance();
    for (int i = 0; i < information.available.size(); ++i) {
        const GpuDeviceEntry& gpu = information.available[i];
        // The position in the report numbers the tags, the first device giving names such as
        // GPU0_CL_DEVICE_NAME.
        const QString prefix = QStringLiteral("GPU%1_").arg(i);
        raven->SetTag(prefix + QStringLiteral("CL_DEVICE_VENDOR"), gpu.vendorName);
        raven->SetTag(prefix + QStringLiteral("CL_DEVICE_NAME"), gpu.deviceName);
        raven->SetTag(prefix + QStringLiteral("CL_DRIVER_VERSION"), gpu.driverVersion);
        raven->SetTag(prefix + QStringLiteral("CL_DEVICE_GLOBAL_MEM_SIZE"), gpu.memorySize);
    }
    // These four tags are set even when the report could not be parsed, and then read "Unknown".
    raven->SetTag(QStringLiteral("SELECTED_CL_DEVICE_VENDOR"), information.selected.vendorName);
    raven->SetTag(QStringLiteral("SELECTED_CL_DEVICE_NAME"), information.selected.deviceName);
    raven->SetTag(QStringLiteral("SELECTED_CL_DRIVER_VERSION"), information.selected.driverVersion);
    raven->SetTag(QStringLiteral("SEL_CL_DEVICE_GLOBAL_MEM_SIZE"), information.selected.memorySize);

    // Other statuses end with the log lines and tags; this one also sends the build log as an
    // event.
    if (result.status == 2) {
        Raven::SendEvent(3, Raven::Location(kLoggerSource, "GPULogger::LogGPUInformation", __LINE__),
                         QStringLiteral("OpenCL Build Failed"),
                         QJsonObject{{QStringLiteral("OpenCLBuildLog"), QString::fromStdString(result.log)}},
                         QJsonObject());
    }
}
