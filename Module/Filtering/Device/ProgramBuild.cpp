/*
 * Compiles OpenCL source on ranked devices until one yields a binary, and later turns that binary
 * back into a runnable program. BuildProgramBinary produces the result that
 * CreateProgramFromBinary takes, so it has to run first. Both judge their builds through
 * CheckProgramBuild, which appends to the same log they return, so a failure can be followed from
 * the text.
 */
#include "Module/Filtering/Device/ProgramBuild.h"

#include "Module/Filtering/Device/FilterResources.h"
#include "Sources/Utils/LibraryLoads/LibraryLoads.h"

namespace vexafilter {

namespace {

const char* const kBinaryLogHead = "OpenCL binary creation log:\n\n";
const char* const kProgramLogHead = "OpenCL program creation log:\n\n";

// A null program gives an empty list like a failed query does, so callers need no check of their
// own.
std::vector<cl_device_id> ProgramDevices(cl_program program)
{
    cl_uint count = 0;
    if (!program || clGetProgramInfo(program, CL_PROGRAM_NUM_DEVICES, sizeof(count), &count, nullptr) != CL_SUCCESS ||
        count == 0)
        return {};
    std::vector<cl_device_id> devices(count);
    if (clGetProgramInfo(program, CL_PROGRAM_DEVICES, count * sizeof(cl_device_id), devices.data(), nullptr) !=
        CL_SUCCESS)
        return {};
    return devices;
}

// The size counts the terminating NUL, so a size of 6 gives 5 characters. The zero check also
// guarantees pop_back a character to remove.
std::string BuildLogOf(cl_program program, cl_device_id device)
{
    size_t size = 0;
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) != CL_SUCCESS || size == 0)
        return std::string();
    std::string text(size, '\0');
    if (clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, text.data(), nullptr) != CL_SUCCESS)
        return std::string();
    text.pop_back(); // the terminating NUL
    return text;
}

// The first binary of a built program; empty when none came back.
std::vector<unsigned char> FirstBinary(cl_program program)
{
    const std::vector<cl_device_id> devices = ProgramDevices(program);
    if (devices.empty())
        return {};
    std::vector<size_t> sizes(devices.size(), 0);
    // OpenCL reports one size per device, in the order of the program's device list. A size of 0
    // means no binary is available for that device.
    if (clGetProgramInfo(program, CL_PROGRAM_BINARY_SIZES, sizes.size() * sizeof(size_t), sizes.data(), nullptr) !=
            CL_SUCCESS ||
        sizes[0] == 0)
        return {};
    std::vector<std::vector<unsigned char>> binaries(devices.size());
    std::vector<unsigned char*> pointers(devices.size(), nullptr);
    // The binaries query writes into buffers the caller has allocated, one pointer per device. A
    // null pointer tells OpenCL to skip that device.
    for (size_t i = 0; i < devices.size(); ++i) {
        binaries[i].resize(sizes[i]);
        pointers[i] = sizes[i] ? binaries[i].data() : nullptr;
    }
    if (clGetProgramInfo(program, CL_PROGRAM_BINARIES, pointers.size() * sizeof(unsigned char*), pointers.data(),
                         nullptr) != CL_SUCCESS)
        return {};
    // The move is spelled out because an element of a local vector is not moved implicitly on
    // return; without it the binary would be copied.
    return std::move(binaries[0]);
}

} // namespace

// Success needs both a good build result and a good status from the first device that answers. A
// null program passed with CL_INVALID_PROGRAM logs "Build result: -44", finds no devices, logs the
// empty statuses and returns false.
bool CheckProgramBuild(std::int32_t buildError, const cl::Program& program, std::string& log)
{
    log += "Build result: " + std::to_string(buildError) + "\n";
    const std::vector<cl_device_id> devices = ProgramDevices(program());
    // Logged before the outcome is judged, so compiler warnings of a successful build are kept
    // too.
    for (cl_device_id device : devices)
        log += "Build log: \n" + BuildLogOf(program(), device) + "\n";
    std::vector<cl_build_status> statuses;
    for (cl_device_id device : devices) {
        cl_build_status status = CL_BUILD_NONE;
        // A device whose status query fails is left out, so it cannot pass for one that reported a
        // status.
        if (clGetProgramBuildInfo(program(), device, CL_PROGRAM_BUILD_STATUS, sizeof(status), &status, nullptr) ==
            CL_SUCCESS)
            statuses.push_back(status);
    }
    if (statuses.empty()) {
        log += "Error. Empty build statuses\n";
        return false;
    }
    log += "Build status: " + std::to_string(statuses.front()) + "\n";
    if (statuses.front() != CL_BUILD_SUCCESS || buildError != CL_SUCCESS) {
        log += "Error. Bad build result\n";
        return false;
    }
    return true;
}

// Tries the devices in ranked order and stops at the first that both builds and returns a binary.
// The result keeps its initial status of 2 until then, and the log collects the attempts on the
// way.
BinaryBuildResult BuildProgramBinary(const std::string& sourceText, const GpuDeviceSource& source,
                                     std::uint32_t preferredVendorId, bool cpuFallback)
{
    BinaryBuildResult result;
    result.log = kBinaryLogHead;
    const std::vector<cl_device_id> devices = EnumerateGpuDeviceIds(source, preferredVendorId, cpuFallback);
    nlohmann::json report = BuildDeviceReport(source, cpuFallback);
    if (devices.empty()) {
        result.log += "Error. No devices\n";
        // The report is still written without devices, just with no "selectedDevice" entry.
        result.report = WriteIndentedJson(report);
        return result;
    }
    for (cl_device_id device : devices) {
        // Failures of these two calls surface as a failed build below.
        cl::Context context(source.CreateContext(device), false);
        const char* text = sourceText.c_str();
        const size_t length = sourceText.size();
        cl_int error = CL_SUCCESS;
        // The false here and on the context means the wrapper takes over the reference from the
        // create call without adding one. A null context gives a null program.
        cl::Program program(context() ? clCreateProgramWithSource(context(), 1, &text, &length, &error) : nullptr,
                            false);

        const nlohmann::json info = DeviceInfoJson(source, device);
        result.log += "Building kernel using device: \n" + WriteIndentedJson(info) + "\n";
        // Without a program, an error code stands in for the build result, so this case takes the
        // same logging and failure path as a real build error.
        const cl_int built = program() ? clBuildProgram(program(), 1, &device, nullptr, nullptr, nullptr)
                                       : static_cast<cl_int>(CL_INVALID_PROGRAM);
        // A build loads the device's compiler, whose own crash handlers go
        // over the process's: what the program installed for that follows.
        libraryloads::Loaded();
        if (!CheckProgramBuild(built, program, result.log))
            continue;
        std::vector<unsigned char> binary = FirstBinary(program());
        // A build that succeeds but returns no binary is no use to CreateProgramFromBinary, so the
        // next device gets its turn.
        if (binary.empty()) {
            result.log += "Error. Empty binaries\n";
            continue;
        }
        result.status = 0;
        // Here true adds a reference: the id came from the enumeration as a bare handle, and the
        // wrapper will release one when destroyed.
        result.device = cl::Device(device, true);
        result.binary = std::move(binary);
        result.localWorkSize = ComputeLocalWorkSize(source, device);
        report["selectedDevice"] = info;
        result.report = WriteIndentedJson(report);
        break;
    }
    return result;
}

BinaryBuildResult BuildFilterProgramBinary(std::uint32_t preferredVendorId)
{
    return BuildProgramBinary(GetFilterResource("filters"), SystemDeviceSource(), preferredVendorId,
                              CpuFallbackAllowed());
}

// Each call makes its own context, queue and program, so callers share nothing but the device. The
// log is replaced first and then grows; the other output fields stay untouched unless everything
// works.
bool CreateProgramFromBinary(const BinaryBuildResult& result, OpenCLProgramData& output)
{
    output.log = kProgramLogHead;
    if (result.status == 2) {
        output.log += "Invalid input status\n";
        return false;
    }
    cl_device_id device = result.device();
    cl_int error = CL_SUCCESS;
    // The local wrapper drops its reference on return; the queue and program hold the context
    // themselves, so it lives as long as they do.
    cl::Context context(device ? clCreateContext(nullptr, 1, &device, nullptr, nullptr, &error) : nullptr, false);
    cl::CommandQueue queue;
    if (context())
        queue = cl::CommandQueue(clCreateCommandQueue(context(), device, 0, &error), false);
    // Without a queue the program could never run a kernel: fail here, before
    // a caller is handed a context that cannot work.
    if (!queue())
        return false;

    const unsigned char* binary = result.binary.data();
    const size_t size = result.binary.size();
    cl_int binaryStatus = CL_SUCCESS;
    error = CL_SUCCESS;
    // One device, hence one length and one binary pointer. The binary status tells whether this
    // device accepted the bytes, the error whether the call itself worked; both must be good.
    cl::Program program(clCreateProgramWithBinary(context(), 1, &device, &size, &binary, &binaryStatus, &error),
                        false);
    output.log += "Program creation result: " + std::to_string(error) + "\n";
    output.log += "Binary load status: " + std::to_string(binaryStatus) + "\n";
    if (binaryStatus != CL_SUCCESS || error != CL_SUCCESS) {
        output.log += "Error. Bad load result\n";
        return false;
    }
    // A program loaded from a binary still has to be built before kernels can be made from it.
    // Zero devices and a null list mean all devices of the program, here the single one.
    const cl_int built = clBuildProgram(program(), 0, nullptr, nullptr, nullptr, nullptr);
    libraryloads::Loaded();
    if (!CheckProgramBuild(built, program, output.log))
        return false;
    // Copying the wrappers adds references, so these handles outlive the locals. The work-group
    // shape is taken over from the start-up build, not computed again.
    output.program = program;
    output.device = result.device;
    output.queue = queue;
    output.localWorkSize = result.localWorkSize;
    return true;
}

} // namespace vexafilter
