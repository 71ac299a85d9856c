#pragma once

// Builds programs on this machine's OpenCL device and reads back their
// binaries, for the prebuilt binary table.
#include "tools/kernelpack/ProgramTables.h"

#include <string>
#include <vector>

namespace kernelpack {

enum class BinaryBuild { Built, NoDevice, Failed };

// The device is picked as the fusion layer picks it with its default
// settings: GPUs only unless there is none, then the first that is not
// Intel, else the first. Builds use an empty option string, as at run time.
BinaryBuild BuildDeviceBinaries(const std::vector<NamedBytes>& sources, std::vector<NamedBytes>& binaries,
                                std::string& deviceName, std::string& error);

} // namespace kernelpack
