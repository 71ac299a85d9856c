#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"

#include "Module/Filtering/Device/OpenCLDevice.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <vector>

struct CLFusionContext
{
    vexafilter::OpenCLDeviceInfo device;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_ulong globalMemory = 0;
    std::vector<cl_program> programs;

    ~CLFusionContext()
    {
        for (cl_program program : programs)
            clReleaseProgram(program);
        if (queue)
            clReleaseCommandQueue(queue);
        if (context)
            clReleaseContext(context);
    }
};

void CLFusionContextDeleter::operator()(CLFusionContext* context) const
{
    delete context;
}

namespace CLUtils {

namespace {

bool AddProgram(CLFusionContext& fusion, cl_program program, cl_int error)
{
    if (error != CL_SUCCESS || !program) {
        if (program)
            clReleaseProgram(program);
        return false;
    }
    auto device = static_cast<cl_device_id>(fusion.device.device);
    if (clBuildProgram(program, 1, &device, "", nullptr, nullptr) != CL_SUCCESS) {
        clReleaseProgram(program);
        return false;
    }
    fusion.programs.push_back(program);
    return true;
}

bool BuildFromBinaries(CLFusionContext& fusion, const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        return false;
    auto device = static_cast<cl_device_id>(fusion.device.device);
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const size_t size = static_cast<size_t>(bytes.size());
        cl_int status = CL_SUCCESS;
        cl_int error = CL_SUCCESS;
        cl_program program = clCreateProgramWithBinary(fusion.context, 1, &device, &size, &data, &status, &error);
        if (!AddProgram(fusion, program, error == CL_SUCCESS ? status : error))
            return false;
    }
    return true;
}

} // namespace

CLContextHolder& Instance()
{
    static CLContextHolder holder;
    return holder;
}

bool Create(CLContextHolder& holder)
{
    Release(holder);
    const int vendor = Settings::General().PreferredAdapter;
    for (const auto& device : vexafilter::OrderByPreference(vexafilter::ListOpenCLDevices(), vendor)) {
        CLContextHolder fusion(new CLFusionContext);
        fusion->device = device;
        auto id = static_cast<cl_device_id>(device.device);
        cl_int error = CL_SUCCESS;
        fusion->context = clCreateContext(nullptr, 1, &id, nullptr, nullptr, &error);
        if (error != CL_SUCCESS || !fusion->context) {
            fusion->context = nullptr;
            continue;
        }
        fusion->queue = clCreateCommandQueue(fusion->context, id, 0, &error);
        if (error != CL_SUCCESS || !fusion->queue) {
            fusion->queue = nullptr;
            continue;
        }
        clGetDeviceInfo(id, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(fusion->globalMemory), &fusion->globalMemory, nullptr);
        holder = std::move(fusion);
        return true;
    }
    return false;
}

bool DriverVersionReaches(const QString& driverVersion, int major, int minor)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)\\.(\\d+)")).match(driverVersion);
    if (!match.hasMatch())
        return false;
    const int haveMajor = match.captured(1).toInt();
    const int haveMinor = match.captured(2).toInt();
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

bool IsDriverSupported(const CLContextHolder& holder)
{
    if (!holder)
        return false;
    if (holder->device.vendorKind != vexafilter::Nvidia)
        return true;
    const GeneralParams& general = Settings::General();
    return DriverVersionReaches(holder->device.driverVersion, general.NVidiaRequiredMajorVersion,
                                general.NVidiaRequiredMinorVersion);
}

bool LoadKernelBinaries(CLContextHolder& holder)
{
    return holder && BuildFromBinaries(*holder, QString::fromLatin1(kKernelBinaryResources));
}

bool LoadPackedKernelBinaries(CLContextHolder& holder)
{
    return holder && BuildFromBinaries(*holder, QString::fromLatin1(kPackedKernelResources));
}

bool LoadKernelSources(CLContextHolder& holder)
{
    return LoadKernelSourcesFrom(holder, FixedDataPaths::AppDir(QString::fromLatin1(kKernelSourceFolder)));
}

bool LoadKernelSourcesFrom(CLContextHolder& holder, const QString& folder)
{
    if (!holder)
        return false;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.cl")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return false;
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray source = file.readAll();
        const char* text = source.constData();
        const size_t size = static_cast<size_t>(source.size());
        cl_int error = CL_SUCCESS;
        cl_program program = clCreateProgramWithSource(holder->context, 1, &text, &size, &error);
        if (!AddProgram(*holder, program, error))
            return false;
    }
    return true;
}

void Release(CLContextHolder& holder)
{
    holder.reset();
}

bool IsLowMemory(const CLContextHolder& holder)
{
    return holder && holder->globalMemory < kLowMemoryBytes;
}

QString DeviceDescription(const CLContextHolder& holder)
{
    if (!holder)
        return QString();
    const auto& device = holder->device;
    return QStringLiteral("%1 (%2, %3), driver %4, %5 MB")
        .arg(device.name, device.vendor, device.platformName, device.driverVersion)
        .arg(holder->globalMemory / (1024 * 1024));
}

int BuiltProgramCount(const CLContextHolder& holder)
{
    return holder ? static_cast<int>(holder->programs.size()) : 0;
}

} // namespace CLUtils
