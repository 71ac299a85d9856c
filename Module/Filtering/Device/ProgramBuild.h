#pragma once

#include "Module/Filtering/Device/GpuDevices.h"

#include <cstdint>
#include <string>
#include <vector>

// The "filters" OpenCL program: compiled once at start-up on the first
// device that builds it, then loaded from that binary by every filter context.
namespace vexafilter {

// The kept start-up build. Copies share the device (each holds a reference).
struct BinaryBuildResult
{
    std::int32_t status = 2; // 0 built, 2 failed
    cl::Device device;
    LocalWorkSize localWorkSize{0, 0};
    std::string log;    // the binary creation log
    std::string report; // the device report, with "selectedDevice" on success
    std::vector<unsigned char> binary;
};

// A built program with its device and its own in-order queue.
struct OpenCLProgramData
{
    cl::Program program;
    cl::Device device;
    cl::CommandQueue queue;
    LocalWorkSize localWorkSize{0, 0};
    std::string log; // the program creation log
};

// Compiles the "filters" resource on the ranked devices, keeping the first
// that builds it.
BinaryBuildResult BuildFilterProgramBinary(std::uint32_t preferredVendorId);
// The same for any source text over any device source.
BinaryBuildResult BuildProgramBinary(const std::string& sourceText, const GpuDeviceSource& devices,
                                     std::uint32_t preferredVendorId, bool cpuFallback);

// Loads the kept binary into a fresh context on its device and builds it.
// The output's log is rewritten in every case, its other fields on success.
bool CreateProgramFromBinary(const BinaryBuildResult& result, OpenCLProgramData& output);

// Logs a clBuildProgram result with the program's build logs and statuses;
// true when the build succeeded.
bool CheckProgramBuild(std::int32_t buildError, const cl::Program& program, std::string& log);

} // namespace vexafilter
