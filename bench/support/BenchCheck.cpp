/*
 * Carries a failed check from a benchmark row to the program's exit status: a failure sets one
 * flag for the whole process, nothing clears it, and the status is read after the rows have run.
 */
#include "bench/support/BenchCheck.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace benchcheck {

namespace {

// Rows may run on threads of their own (->Threads()).
std::atomic<bool> g_failed{false};

} // namespace

void FailCheck(benchmark::State& state, const std::string& why)
{
    g_failed = true;
    state.SkipWithError(why.c_str());
}

int ExitStatus()
{
    return g_failed ? 1 : 0;
}

int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ExitStatus();
}

} // namespace benchcheck
