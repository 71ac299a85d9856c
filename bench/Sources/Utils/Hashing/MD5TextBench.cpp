// The MD5 texts of 1 GiB already in memory, raced against the openssl
// command on the same bytes. The yardstick runs first; the others report
// their speed as a multiple of it (x_openssl, above 1 = faster than openssl).
// openssl reads the bytes through a pipe, which costs it a copy that the
// in-memory functions do not pay; the ratio is therefore slightly generous.
#include "bench/support/BenchCheck.h"
#include "Sources/Utils/Hashing/MD5Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBytes = std::size_t(1) << 30;

const std::vector<char>& Data()
{
    static const std::vector<char> data = [] {
        std::vector<char> bytes(kBytes);
        std::uint32_t x = 152;
        for (char& c : bytes) {
            x = x * 1664525u + 1013904223u;
            c = static_cast<char>(x >> 24);
        }
        return bytes;
    }();
    return data;
}

double& OpensslSeconds()
{
    static double seconds = 0.0;
    return seconds;
}

void SetRates(benchmark::State& state, double seconds)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
    const double perIteration = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    if (perIteration > 0.0 && OpensslSeconds() > 0.0)
        state.counters["x_openssl"] = OpensslSeconds() / perIteration;
}

void BM_OpensslDgstMd5(benchmark::State& state)
{
    const std::vector<char>& data = Data();
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::FILE* child = ::popen("openssl dgst -md5 -binary > /dev/null", "w");
        if (!child) {
            state.SkipWithError("openssl cannot be started");
            return;
        }
        const std::size_t written = std::fwrite(data.data(), 1, data.size(), child);
        const int status = ::pclose(child);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (written != data.size() || status != 0) {
            benchcheck::FailCheck(state, "openssl failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
    OpensslSeconds() = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
}

template <std::string (*Text)(const void*, std::uint64_t)>
void BM_MD5Text(benchmark::State& state)
{
    const std::vector<char>& data = Data();
    double seconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::string text = Text(data.data(), data.size());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(text);
    }
    SetRates(state, seconds);
}

} // namespace

BENCHMARK(BM_OpensslDgstMd5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_TEMPLATE(BM_MD5Text, vhash::MD5ToHex)->Name("BM_MD5ToHex")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_TEMPLATE(BM_MD5Text, vhash::MD5ToBase64)->Name("BM_MD5ToBase64")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
