#pragma once

#include <string>

namespace benchmark {
class State;
} // namespace benchmark

namespace benchcheck {

// A check of the benchmark's output has failed: a result unlike its
// reference or its peer's, a held figure missed, or no result at all from
// the work timed. Marks the row as SkipWithError does and makes the
// program's exit status non-zero, so a script that runs the benchmark sees
// it. A peer, device or data set missing on this machine is not a failed
// check: that row is only skipped.
void FailCheck(benchmark::State& state, const std::string& why);

// 1 once any check of this program has failed, else 0: what main returns.
int ExitStatus();

// Google Benchmark's main with that exit status: runs the benchmarks the
// arguments select and returns what main returns (1 as well for an
// argument it does not know). For a main that must first make what its
// benchmarks need, an application object say.
int RunBenchmarks(int& argc, char** argv);

} // namespace benchcheck
