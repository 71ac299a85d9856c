// The main of the benchmarks that need no main of their own: Google
// Benchmark's, except that a failed check of a row's output ends the
// program with a non-zero status (benchmark_main always returns 0).
#include "bench/support/BenchCheck.h"

int main(int argc, char** argv)
{
    return benchcheck::RunBenchmarks(argc, argv);
}
