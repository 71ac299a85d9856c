/*
 * Picks one OpenCL device, opens a context and a command queue on it, and keeps a table of built
 * programs and their kernels, found by name. Init lists the devices and SelectAdapter chooses
 * among them. One of the LoadPrograms methods then takes programs from embedded binaries, packed
 * sources or .cl files, passes each through BuildAndStore, and ends in CreateKernelSet. RunKernel
 * looks a kernel up and queues it. Loading needs the context that Init makes, and Release drops
 * kernels, programs, queue and context together.
 */
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Mesh/FusionImp/OPENCL/LaunchProfile.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LibraryLoads/LibraryLoads.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <lzo/lzo1x.h>

#include <QFile>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

const char* const kSource = "Sources/Mesh/FusionImp/OPENCL/CLUtils";
// A macro and not a function, so that __LINE__ gives the place of the failure. It only logs: the
// code after it still has to return, skip or carry on.
#define CL_FAIL() ReportCLError("OpenCL Error!!!", kSource, __LINE__, "")

// Where the build embeds the prebuilt binaries and the packed sources.
const char* const kBinaryTableResource = ":/fusion/kernels/102.bin";
const char* const kPackedTableResource = ":/fusion/kernels/104.bin";

// The kernel names must match the kernel functions in the program, because clCreateKernel looks
// them up by name and one miss fails the whole load.
struct KernelSet
{
    const char* program;
    std::vector<const char*> kernels;
};

// The program names are the keys under which programs are stored. The embedded tables bring their
// own names and the folder loader uses kFileOrder, so all three have to agree. The list is built
// once, on the first call.
const std::vector<KernelSet>& FusionKernels()
{
    static const std::vector<KernelSet> set = {
        {"tsdf_volume", {"initializeVolume", "scaleDepth", "scaleDepth_distortions", "tsdf23", "initializeColorVolume",
                         "integrateVolumeWithColor"}},
        {"bilateral_pyrdown", {"bilateralKernel", "pyrDownKernel", "truncateDepthKernel"}},
        {"maps", {"computeVmapKernel", "computeVmapKernel_distortions", "transformMapsKernel", "computeNmapKernelEigen",
                  "computeNmapRowsKernel", "resizeMapKernel", "resizeMapKernelNormalized"}},
        {"estimate", {"combinedKernel", "combinedKernel_distortions", "transformReductionKernel"}},
        {"imagegen", {"generateImage", "generateImageWithColoringDist", "generateImageWithColoringDistAndLevels"}},
        {"raycast", {"raycastKernel", "raycastKernel_distortions", "raycastWithColorKernel",
                     "raycastWithColorKernel_distortions", "summariseSuperBlocks", "raycastRowsKernel"}},
        {"marchingcubes", {"getOccupiedVoxelsKernel", "generateTriangles", "markSurfaceBlocksKernel",
                           "getOccupiedVoxelsInBlocksKernel", "markListedBlocksKernel"}},
        {"cut", {"cutByCylinder", "cutByCylinder_distortions", "cutByPlane", "cutByPlane_distortions",
                 "cutByCylinderWithoutPlane", "cutByCylinderWithoutPlane_distortions"}},
    };
    return set;
}

// Each entry serves as both the .cl file's base name and the program's name, so a new program
// needs an entry here as well as in FusionKernels.
const char* const kFileOrder[] = {"tsdf_volume", "bilateral_pyrdown", "maps", "estimate",
                                  "imagegen", "raycast", "marchingcubes", "cut"};

// Turns the adapter setting into the vendor id to compare with the device's: 2 gives 0x1002. Any
// value outside 1 to 3 gives 0, which SelectAdapter takes as no preference.
std::uint32_t PreferredVendor(int preferredAdapter)
{
    switch (preferredAdapter) {
    case 1: return 0x10DE;
    case 2: return 0x1002;
    case 3: return 0x8086;
    default: return 0;
    }
}

// Bounded little-endian reader over a table; any overrun sets failed.
struct TableReader
{
    // Held by reference: the array must outlive the reader and every pointer it hands out.
    const QByteArray& bytes;
    qsizetype pos = 0;
    // Once set it stays set, and later reads return 0 or null without moving. Callers can
    // therefore read several fields in a row and test once.
    bool failed = false;

    template <typename T>
    T Read()
    {
        T value = 0;
        // Compares against what is left and does not add to pos, so a large size cannot overflow
        // the sum. pos never passes the end.
        if (failed || bytes.size() - pos < static_cast<qsizetype>(sizeof(T))) {
            failed = true;
            return 0;
        }
        // Builds the value byte by byte, so the host's byte order does not matter: 34 12 00 00 in
        // hex reads as 0x1234. The cast through unsigned char keeps bytes of 0x80 and above from
        // sign-extending.
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<unsigned char>(bytes[static_cast<int>(pos + static_cast<qsizetype>(i))])) << (8 * i);
        pos += sizeof(T);
        return value;
    }
    // Returns a pointer into the table, not a copy. The size is compared as unsigned 64-bit before
    // it is cast, so a huge size from the table is refused and cannot turn negative.
    const char* Take(std::uint64_t size)
    {
        if (failed || static_cast<std::uint64_t>(bytes.size() - pos) < size) {
            failed = true;
            return nullptr;
        }
        const char* data = bytes.constData() + pos;
        pos += static_cast<qsizetype>(size);
        return data;
    }
    // A NUL-terminated text of the given length (NUL counted).
    const char* TakeText(std::uint64_t size)
    {
        // A length of 0 is refused because it leaves no room for the NUL: the name cut is stored
        // with length 4. The check on the last byte lets callers use the result as a C string.
        const char* text = size == 0 ? nullptr : Take(size);
        if (!text || text[size - 1] != '\0') {
            failed = true;
            return nullptr;
        }
        return text;
    }
};

// Asks for the size first, then for the text. OpenCL counts the NUL in that size, so the result is
// built from c_str() to leave it out. A failed query gives an empty string.
QString DeviceString(cl_device_id device, cl_device_info what)
{
    size_t size = 0;
    if (clGetDeviceInfo(device, what, 0, nullptr, &size) != CL_SUCCESS) {
        CL_FAIL();
        return QString();
    }
    std::string text(size, '\0');
    if (clGetDeviceInfo(device, what, size, &text[0], nullptr) != CL_SUCCESS) {
        CL_FAIL();
        return QString();
    }
    return QString::fromUtf8(text.c_str());
}

// Lists every device of each platform that answers, CPUs included, and leaves the choice to
// SelectAdapter. A failed device query is logged and its value stays 0, so a device whose type
// cannot be read counts as no GPU, and one without an allocation limit counts as low on memory.
std::vector<AdapterInfo> EnumerateAdapters()
{
    std::vector<AdapterInfo> adapters;
    cl_uint platformCount = 0;
    if (clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
        return adapters;
    std::vector<cl_platform_id> platforms(platformCount);
    if (clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS) {
        CL_FAIL();
        return adapters;
    }
    for (cl_platform_id platform : platforms) {
        size_t size = 0;
        std::string platformName;
        // A failure here costs only the platform's name, and its devices are still listed.
        if (clGetPlatformInfo(platform, CL_PLATFORM_NAME, 0, nullptr, &size) == CL_SUCCESS) {
            platformName.assign(size, '\0');
            if (clGetPlatformInfo(platform, CL_PLATFORM_NAME, size, &platformName[0], nullptr) != CL_SUCCESS)
                CL_FAIL();
        } else {
            CL_FAIL();
        }
        cl_uint deviceCount = 0;
        // OpenCL reports a platform without devices as an error, so such a platform is logged and
        // skipped while the others go on.
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 0, nullptr, &deviceCount) != CL_SUCCESS) {
            CL_FAIL();
            continue;
        }
        std::vector<cl_device_id> devices(deviceCount);
        if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, deviceCount, devices.data(), nullptr) != CL_SUCCESS) {
            CL_FAIL();
            continue;
        }
        for (cl_device_id device : devices) {
            AdapterInfo info;
            info.platform = platform;
            info.device = device;
            cl_uint vendorId = 0;
            cl_device_type type = 0;
            cl_ulong maxAlloc = 0;
            if (clGetDeviceInfo(device, CL_DEVICE_VENDOR_ID, sizeof vendorId, &vendorId, nullptr) != CL_SUCCESS)
                CL_FAIL();
            if (clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr) != CL_SUCCESS)
                CL_FAIL();
            if (clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof maxAlloc, &maxAlloc, nullptr) != CL_SUCCESS)
                CL_FAIL();
            info.vendorId = vendorId;
            // The device type is a bit field, so the GPU bit is tested by mask and not by
            // equality.
            info.isGpu = (type & CL_DEVICE_TYPE_GPU) != 0;
            info.maxMemAllocSize = maxAlloc;
            // The limit is for a single allocation, not the device's total memory.
            info.lowMemory = maxAlloc < kCLLowMemoryBytes;
            info.platformName = QString::fromUtf8(platformName.c_str());
            info.deviceName = DeviceString(device, CL_DEVICE_NAME);
            info.vendor = DeviceString(device, CL_DEVICE_VENDOR);
            ParseDriverVersion(DeviceString(device, CL_DRIVER_VERSION).toStdString(), info.driverMajor,
                               info.driverMinor);
            adapters.push_back(info);
        }
    }
    return adapters;
}

} // namespace

// Q_INIT_RESOURCE names a function at global scope; a static library drops
// the resource's own initialiser unless something refers to it.
static void InitKernelTables()
{
    Q_INIT_RESOURCE(fusion_kernels);
}

// Both loaders that read embedded tables call this before they open the resource path, and
// call_once makes the later calls do nothing.
static void RegisterKernelTables()
{
    static std::once_flag registered;
    std::call_once(registered, InitKernelTables);
}

void ReportCLError(const char* message, const char* sourceFile, int line, const char* extra)
{
    LogHub::Log(QString::asprintf("%s %s %d %s", message, sourceFile, line, extra), false);
}

void ParseDriverVersion(const std::string& text, int& major, int& minor)
{
    const size_t dot = text.find('.');
    major = std::atoi(text.substr(0, dot).c_str());
    minor = dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
}

// Returns an index into the list it was given, or -1. GPUs come first; other devices count only
// when there is no GPU and allowCpu is set. With vendors 0x8086, 0x10DE, 0x10DE, setting 1 gives
// index 2, the last match, while setting 0 gives index 1, the first that is not 0x8086.
int SelectAdapter(const std::vector<AdapterInfo>& adapters, int preferredAdapter, bool allowCpu)
{
    std::vector<int> candidates;
    for (size_t i = 0; i < adapters.size(); ++i)
        if (adapters[i].isGpu)
            candidates.push_back(static_cast<int>(i));
    if (candidates.empty() && allowCpu)
        for (size_t i = 0; i < adapters.size(); ++i)
            candidates.push_back(static_cast<int>(i));
    if (candidates.empty())
        return -1;
    const std::uint32_t preferred = PreferredVendor(preferredAdapter);
    int chosen = -1;
    for (int i : candidates)
        if (preferred != 0 && adapters[i].vendorId == preferred)
            chosen = i; // the last match wins
    if (chosen >= 0)
        return chosen;
    // Without a preferred match, 0x8086 devices are passed over as long as another candidate
    // exists. If they are all there is, the first one is taken.
    for (int i : candidates)
        if (adapters[i].vendorId != 0x8086)
            return i;
    return candidates.front();
}

// The program keeps ownership. The pointer holds until a kernel of the same name is added again or
// the program is replaced or released.
CLKernel* CLProgram::GetKernel(const std::string& name) const
{
    const auto found = kernels.find(name);
    return found == kernels.end() ? nullptr : found->second.get();
}

// Creates the new kernel before dropping an old one of the same name, so a failure leaves the old
// one in place. The argument count is stored because RunKernel uses it to know how many arguments
// to set.
bool CLProgram::AddKernel(const std::string& name)
{
    cl_int error = CL_SUCCESS;
    cl_kernel kernel = clCreateKernel(program, name.c_str(), &error);
    if (error != CL_SUCCESS || !kernel) {
        ReportCLError("OpenCL Error!!!", kSource, __LINE__, "");
        return false;
    }
    auto record = std::make_unique<CLKernel>();
    record->kernel = kernel;
    if (clGetKernelInfo(kernel, CL_KERNEL_NUM_ARGS, sizeof record->argCount, &record->argCount, nullptr) != CL_SUCCESS)
        ReportCLError("OpenCL Error!!!", kSource, __LINE__, "");
    const auto old = kernels.find(name);
    // The old OpenCL handle is released here, before its record is overwritten and the handle is
    // lost. LoadProgramsFromFolder comes this way, since it creates its kernels twice.
    if (old != kernels.end())
        clReleaseKernel(old->second->kernel);
    kernels[name] = std::move(record);
    return true;
}

// Returns a reference to the pointer so that callers can set and clear it, as InitCLUtils and
// ReleaseCLUtils do with the one they are given. It starts as null.
CLUtils*& CLUtils::Handle()
{
    static CLUtils* handle = nullptr; // function statics are made thread-safely
    return handle;
}

// Made on the first call and kept until the process ends. Release empties the object but does not
// destroy it.
CLUtils& CLUtils::Instance()
{
    static CLUtils instance;
    return instance;
}

// Without a platform it returns before InitFromAdapters, so an earlier list and selection stay as
// they were.
bool CLUtils::Init()
{
    cl_uint platformCount = 0;
    if (clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
        return false;
    return InitFromAdapters(EnumerateAdapters());
}

// Takes the device list as an argument, so the choice can run on a list that was not read from
// OpenCL. The index from SelectAdapter refers to this full list and not to adapters_, which holds
// only the GPUs.
bool CLUtils::InitFromAdapters(std::vector<AdapterInfo> all)
{
    adapters_.clear();
    selected_ = AdapterInfo();
    const GeneralParams& general = Settings::General();
    const int index = SelectAdapter(all, general.PreferredAdapter, general.AllowCpuOpenCL);
    // The list keeps the GPUs; a CPU chosen for want of one is listed alone.
    for (const AdapterInfo& info : all)
        if (info.isGpu)
            adapters_.push_back(info);
    // Reached only when there is no GPU and other devices are not allowed or not present, so
    // adapters_ is empty here.
    if (index < 0)
        return false;
    selected_ = all[static_cast<size_t>(index)];
    if (!selected_.isGpu) {
        adapters_.push_back(selected_);
        LogHub::Log(QStringLiteral("No OpenCL GPU found; depth fusion runs on the CPU device %1")
                        .arg(selected_.deviceName),
                    false);
    }
    if (!selected_.device)
        return true; // an injected list: nothing to create
    cl_int error = CL_SUCCESS;
    cl_device_id device = selected_.device;
    context_ = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !context_) {
        CL_FAIL();
        context_ = nullptr;
    }
    // Properties of 0 give an in-order queue: kernels run in the order they are queued, which is
    // why RunKernel passes no events.
    queue_ = context_ ? clCreateCommandQueue(context_, device, 0, &error) : nullptr;
    if (!queue_) {
        CL_FAIL();
        return false;
    }
    device_ = device;
    return true;
}

bool CLUtils::CheckDriverVersion() const
{
    if (selected_.vendorId != 0x10DE)
        return true;
    const GeneralParams& general = Settings::General();
    if (selected_.driverMajor < general.NVidiaRequiredMajorVersion)
        return false;
    return !(selected_.driverMajor == general.NVidiaRequiredMajorVersion &&
             selected_.driverMinor < general.NVidiaRequiredMinorVersion);
}

// Releases kernels before their program, and the queue before the context. A failed release of a
// kernel or program is logged and the rest goes on. The null pointers at the end let a second call
// find nothing to do and make the AddProgram methods refuse until the next Init. The adapter list
// and the selection stay.
void CLUtils::Release()
{
    for (auto& entry : programs_) {
        CLProgram& program = *entry.second;
        for (auto& kernel : program.kernels)
            if (clReleaseKernel(kernel.second->kernel) != CL_SUCCESS)
                CL_FAIL();
        program.kernels.clear();
        if (clReleaseProgram(program.program) != CL_SUCCESS)
            CL_FAIL();
    }
    programs_.clear();
    if (queue_)
        clReleaseCommandQueue(queue_);
    if (context_)
        clReleaseContext(context_);
    queue_ = nullptr;
    context_ = nullptr;
}

// Takes over the program handle: a failed build releases it here and a successful one stores it,
// so callers must not release it after this call. The path serves only the log message.
bool CLUtils::BuildAndStore(cl_program program, const std::string& name, const QString& path)
{
    // Without a callback the call returns when the build is done, so the result can be tested
    // directly.
    const cl_int built = clBuildProgram(program, 1, &device_, "", nullptr, nullptr);
    // A build loads the device's compiler, whose own crash handlers go over
    // the process's: what the program installed for that follows at once.
    libraryloads::Loaded();
    if (built != CL_SUCCESS) {
        size_t size = 0;
        std::string log;
        // If the log cannot be fetched it stays empty, and the failure is still reported.
        if (clGetProgramBuildInfo(program, device_, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) == CL_SUCCESS) {
            log.assign(size, '\0');
            clGetProgramBuildInfo(program, device_, CL_PROGRAM_BUILD_LOG, size, &log[0], nullptr);
        }
        const QString text = path.isEmpty()
                                 ? QStringLiteral("Building kernel failed: \r\n%1").arg(QString::fromUtf8(log.c_str()))
                                 : QStringLiteral("Building kernel %1 failed: \r\n%2").arg(path, QString::fromUtf8(log.c_str()));
        LogHub::Log(text, false);
        clReleaseProgram(program);
        return false;
    }
    auto record = std::make_unique<CLProgram>();
    record->program = program;
    // An older program of this name goes only after the new one has built, so a failed rebuild
    // keeps the old. Its kernels go with it, and pointers from GetProgram or GetKernel for that
    // name are no longer valid.
    const auto old = programs_.find(name);
    if (old != programs_.end()) {
        for (auto& kernel : old->second->kernels)
            clReleaseKernel(kernel.second->kernel);
        clReleaseProgram(old->second->program);
    }
    programs_[name] = std::move(record);
    return true;
}

// No lengths are passed, so OpenCL reads the text up to its NUL. The packed table meets this
// through TakeText.
bool CLUtils::AddProgramFromSource(const char* text, const std::string& name)
{
    if (!context_ || !text)
        return false;
    cl_int error = CL_SUCCESS;
    cl_program program = clCreateProgramWithSource(context_, 1, &text, nullptr, &error);
    if (error != CL_SUCCESS || !program) {
        CL_FAIL();
        return false;
    }
    return BuildAndStore(program, name, QString());
}

bool CLUtils::AddProgramFromFile(const QString& path, const std::string& name)
{
    QFile file(path);
    if (!context_ || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll(); // QByteArray keeps a NUL past its end
    cl_int error = CL_SUCCESS;
    const char* source = text.constData();
    cl_program program = clCreateProgramWithSource(context_, 1, &source, nullptr, &error);
    if (error != CL_SUCCESS || !program) {
        CL_FAIL();
        return false;
    }
    return BuildAndStore(program, name, path);
}

// A binary fits only the kind of device it was made for, so a refusal here is an ordinary outcome.
// The error covers the call and status covers this one binary, and both must succeed. A program
// made from a binary still has to be built before kernels can be created.
bool CLUtils::AddProgramFromBinary(const unsigned char* binary, size_t size, const std::string& name)
{
    if (!context_ || !binary || size == 0)
        return false;
    cl_int status = CL_SUCCESS;
    cl_int error = CL_SUCCESS;
    cl_program program = clCreateProgramWithBinary(context_, 1, &device_, &size, &binary, &status, &error);
    if (error != CL_SUCCESS || status != CL_SUCCESS || !program) {
        CL_FAIL();
        if (program)
            clReleaseProgram(program);
        return false;
    }
    return BuildAndStore(program, name, QString());
}

CLProgram* CLUtils::GetProgram(const std::string& name) const
{
    const auto found = programs_.find(name);
    return found == programs_.end() ? nullptr : found->second.get();
}

// Needs every listed program to be stored already and stops at the first one missing or the first
// kernel that fails. Kernels made up to then stay in their programs.
bool CLUtils::CreateKernelSet()
{
    for (const KernelSet& set : FusionKernels()) {
        CLProgram* program = GetProgram(set.program);
        if (!program)
            return false;
        for (const char* kernel : set.kernels)
            if (!program->AddKernel(kernel))
                return false;
    }
    return true;
}

bool CLUtils::LoadProgramsFromBinaries()
{
    RegisterKernelTables();
    QFile file(QString::fromLatin1(kBinaryTableResource));
    // A resource that does not open becomes an empty table, which fails at the count, so no
    // separate check is needed.
    return LoadProgramsFromBinaryTable(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// The table is a 32-bit count, then for each program a 32-bit name length, the name with its NUL,
// a 64-bit size and the binary. Programs added before a bad entry stay stored even though the
// result is false.
bool CLUtils::LoadProgramsFromBinaryTable(const QByteArray& table)
{
    TableReader reader{table};
    const std::uint32_t count = reader.Read<std::uint32_t>();
    if (reader.failed || count == 0)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = reader.TakeText(reader.Read<std::uint32_t>());
        const std::uint64_t size = reader.Read<std::uint64_t>();
        const char* binary = reader.Take(size);
        // The reader is tested first, so a null name or binary never reaches the call, where the
        // name becomes a std::string.
        if (reader.failed || !AddProgramFromBinary(reinterpret_cast<const unsigned char*>(binary), size, name))
            return false;
    }
    return CreateKernelSet();
}

bool CLUtils::LoadProgramsFromPackedSources()
{
    RegisterKernelTables();
    QFile file(QString::fromLatin1(kPackedTableResource));
    return LoadProgramsFromPackedTable(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// The packed table starts with the plain size and the packed size, 32 bits each, followed by the
// LZO stream. Unpacked, it holds a 32-bit count and then a name and a source text per program,
// each with a 32-bit length that counts its NUL.
bool CLUtils::LoadProgramsFromPackedTable(const QByteArray& packed)
{
    TableReader header{packed};
    const std::uint32_t plainSize = header.Read<std::uint32_t>();
    const std::uint32_t packedSize = header.Read<std::uint32_t>();
    const char* stream = header.Take(packedSize);
    // The real table is about 100 KB; a wild header must not drive the allocation.
    const std::uint32_t kMaxPlainSize = 64u << 20;
    // The sizes are checked before the array is made, with the limit at 64 * 1024 * 1024 bytes.
    // lzo_init comes last in the chain, so it runs only for a header that passed.
    if (header.failed || plainSize == 0 || plainSize > kMaxPlainSize || lzo_init() != LZO_E_OK)
        return false;
    QByteArray plain(static_cast<qsizetype>(plainSize), '\0');
    // Goes in as the room available and comes back as the number of bytes written.
    lzo_uint decoded = plainSize;
    // The safe decoder never writes past the declared size.
    const int result = lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(stream), packedSize,
                                             reinterpret_cast<unsigned char*>(plain.data()), &decoded, nullptr);
    // A stream that unpacks cleanly but to fewer bytes than declared is refused as well, since the
    // rest of the array would be zero filler.
    if (result != LZO_E_OK || decoded != plainSize)
        return false;
    TableReader reader{plain};
    const std::uint32_t count = reader.Read<std::uint32_t>();
    if (reader.failed || count == 0)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* name = reader.TakeText(reader.Read<std::uint32_t>());
        const char* text = reader.TakeText(reader.Read<std::uint32_t>());
        if (reader.failed || !AddProgramFromSource(text, name))
            return false;
    }
    return CreateKernelSet();
}

bool CLUtils::LoadProgramsFromFiles()
{
    return LoadProgramsFromFolder(FixedDataPaths::Resources());
}

// Reads files such as Kernels/OPENCL/maps.cl below the given folder, in kFileOrder, and stops at
// the first that fails to open or build. Each program's kernels are created right after its build,
// so a bad kernel name stops the load before the next file. The closing CreateKernelSet creates
// them all again, replacing the first ones, and checks that no program of the set is missing.
bool CLUtils::LoadProgramsFromFolder(const QString& resourcesFolder)
{
    for (const char* name : kFileOrder) {
        const QString path = resourcesFolder + QStringLiteral("/Kernels/OPENCL/%1.cl").arg(QLatin1String(name));
        if (!AddProgramFromFile(path, name))
            return false;
        for (const KernelSet& set : FusionKernels())
            if (std::strcmp(set.program, name) == 0)
                for (const char* kernel : set.kernels)
                    if (!GetProgram(name)->AddKernel(kernel))
                        return false;
    }
    return CreateKernelSet();
}

// Queues the kernel and does not wait: true means queued, not finished. argValues and argSizes
// must each have at least as many entries as the kernel has arguments, in the kernel's order. A
// null localSize leaves the group size to OpenCL.
bool CLUtils::RunKernel(const std::string& programName, const std::string& kernelName, cl_uint workDim,
                        const size_t* globalSize, const size_t* localSize, const void* const* argValues,
                        const size_t* argSizes)
{
    CLProgram* program = GetProgram(programName);
    CLKernel* kernel = program ? program->GetKernel(kernelName) : nullptr;
    if (!kernel)
        return false;
    const launchprofile::Scope timed(kernelName.c_str());
    // OpenCL copies each value here, so the caller's variables may go once this returns. The
    // values sit on the shared kernel object, so calls for the same kernel must not overlap.
    for (cl_uint i = 0; i < kernel->argCount; ++i)
        clSetKernelArg(kernel->kernel, i, argSizes[i], argValues[i]);
    if (clEnqueueNDRangeKernel(queue_, kernel->kernel, workDim, nullptr, globalSize, localSize, 0, nullptr,
                               nullptr) != CL_SUCCESS) {
        CL_FAIL();
        return false;
    }
    return true;
}

// Lists the adapters kept by InitFromAdapters and then the selected one. Before any selection the
// last part shows a default AdapterInfo.
QString CLUtils::GetAdaptersInfo() const
{
    QString text = QStringLiteral("Adapters Count: %1\r\n").arg(adapters_.size());
    for (size_t i = 0; i < adapters_.size(); ++i) {
        const AdapterInfo& a = adapters_[i];
        // Each arg call fills the lowest markers left: the index takes %1, the three names %2 to
        // %4 and the size %5, so the calls must stay in this order.
        text += QStringLiteral("[%1]\r\nPlatform: %2\r\nVendor: %3\r\nDevice: %4\r\nMaxMemAllocSize: %5\r\n")
                    .arg(i)
                    .arg(a.platformName, a.vendor, a.deviceName)
                    .arg(a.maxMemAllocSize);
        text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("Selected Adapter\r\nPlatform: %1\r\nVendor: %2\r\nDevice: %3\r\nMaxMemAllocSize: %4\r\n")
                .arg(selected_.platformName, selected_.vendor, selected_.deviceName)
                .arg(selected_.maxMemAllocSize);
    text += QStringLiteral("\r\n");
    return text;
}

// The handle is set even when Init fails, so the caller can still pass it to ReleaseCLUtils
// afterwards.
bool InitCLUtils(CLUtils*& handle)
{
    handle = &CLUtils::Instance();
    return handle->Init();
}

// A null handle gives false, the same answer as a driver that is too old.
bool CheckCLDriver(CLUtils* handle)
{
    return handle && handle->CheckDriverVersion();
}

// Clears the caller's pointer, so a second call with it does nothing. Other copies of the pointer
// still refer to the instance, which by then has no context or programs.
void ReleaseCLUtils(CLUtils*& handle)
{
    if (!handle)
        return;
    handle->Release();
    handle = nullptr;
}
