#pragma once

#include <QString>

#include <memory>

// The OpenCL context of depth fusion: made when a depth-camera mode first
// opens, kept for the rest of the run and released at shut-down.
struct CLFusionContext;
struct CLFusionContextDeleter
{
    void operator()(CLFusionContext* context) const;
};
using CLContextHolder = std::unique_ptr<CLFusionContext, CLFusionContextDeleter>;

namespace CLUtils {

// Folder of the kernel source files beside the program.
inline const char* const kKernelSourceFolder = "Kernels/OPENCL";
// Resource folders of the prebuilt and the compressed kernel binaries.
inline const char* const kKernelBinaryResources = ":/kernels/binaries";
inline const char* const kPackedKernelResources = ":/kernels/packed";
// Devices with less global memory are reported as low on memory for fusion.
constexpr unsigned long long kLowMemoryBytes = 2ull * 1024 * 1024 * 1024;

// The process-wide holder; empty until Create. GUI thread only.
CLContextHolder& Instance();

// Makes a context and a queue on the device the General "PreferredAdapter"
// vendor prefers (any device when that vendor has none). Replaces an
// existing context. False when no device takes a context.
bool Create(CLContextHolder& holder);
// False without a context; for NVIDIA devices the driver must be at least
// the General "NVidiaRequiredMajorVersion"."NVidiaRequiredMinorVersion".
bool IsDriverSupported(const CLContextHolder& holder);
// Build the fusion kernels into the context: from the prebuilt binaries or
// the compressed binaries in the program's resources, or from the source
// files. False without a context or when no kernel is found or one fails.
bool LoadKernelBinaries(CLContextHolder& holder);
bool LoadPackedKernelBinaries(CLContextHolder& holder);
bool LoadKernelSources(CLContextHolder& holder);
// As LoadKernelSources, from the given folder.
bool LoadKernelSourcesFrom(CLContextHolder& holder, const QString& folder);
// Destroys the context when there is one and empties the holder.
void Release(CLContextHolder& holder);
bool IsLowMemory(const CLContextHolder& holder);
// Device, vendor, driver and memory of the context's device; empty without one.
QString DeviceDescription(const CLContextHolder& holder);
// Whether a driver version text reaches major.minor (its first two numbers).
bool DriverVersionReaches(const QString& driverVersion, int major, int minor);
// How many kernel programs are built into the context.
int BuiltProgramCount(const CLContextHolder& holder);

} // namespace CLUtils
