#pragma once

// The fusion's OpenCL layer as the fusion benchmarks start it.
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <cstdlib>
#include <string>

namespace fusionbench {

// The thread count every side of a comparison runs on:
// VELMORA_BENCH_THREADS, 8 unless set.
inline int Threads()
{
    const char* value = std::getenv("VELMORA_BENCH_THREADS");
    const int n = value ? std::atoi(value) : 8;
    return n > 0 ? n : 8;
}

// The built-in settings and the fusion programs on this machine's device.
// PoCL reads its thread count when the platform starts, so it is set first
// (unless the environment already names one): benchmarks sharing a program
// then all run on the same count, whichever starts the layer.
inline bool FusionLayerReady()
{
    static const bool ready = [] {
        setenv("POCL_MAX_PTHREAD_COUNT", std::to_string(Threads()).c_str(), 0);
        if (!LoadBuiltInDefaults() || !InitCLUtils(CLUtils::Handle()))
            return false;
        CLUtils& cl = CLUtils::Instance();
        return cl.LoadProgramsFromBinaries() || cl.LoadProgramsFromPackedSources();
    }();
    return ready;
}

} // namespace fusionbench
