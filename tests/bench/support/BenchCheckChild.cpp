// A benchmark program with the common main, whose rows end each way a
// benchmark's row can: its check passes, its peer is missing here (only
// skipped), its check fails, or one of its threads' checks fails.
#include "bench/support/BenchCheck.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Passes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_Passes)->Iterations(1);

void BM_PeerMissing(benchmark::State& state)
{
    state.SkipWithError("no peer on this machine");
}
BENCHMARK(BM_PeerMissing);

void BM_FailsItsCheck(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    benchcheck::FailCheck(state, "the result is unlike its reference");
}
BENCHMARK(BM_FailsItsCheck)->Iterations(1);

void BM_FailsOnOneThread(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    if (state.thread_index() == 1)
        benchcheck::FailCheck(state, "the second thread's result is unlike its reference");
}
BENCHMARK(BM_FailsOnOneThread)->Iterations(1)->Threads(2);

} // namespace
