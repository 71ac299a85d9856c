// The full colour filter ("ApplyLutSVLut") with upload and download on a
// 24-megapixel BGR photo, beside two cv::LUT passes on the CPU and beside
// OpenCV's T-API (cv::UMat) on the same OpenCL CPU device; the Ratio case
// reports megapixels per second of the filter over each. Also a pooled
// buffer request beside a new cl::Buffer with its 0xFF fill.
#include "bench/support/BenchCheck.h"
#include "Module/Filtering/Device/FilterResources.h"
#include "Module/Filtering/Device/GpuDevices.h"
#include "Module/Filtering/Device/ProgramBuild.h"
#include "Module/Filtering/Filters/Filters.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/core/ocl.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using namespace orbq::filters;

// Measures the OpenCL colour filter on a random photo, from host memory to host memory, against
// pairs of table look-ups made from the filter's own parameter data. Shared builds one Setup on
// first use, and the cases take the program, pool, filter and tables from it or skip when it is
// null. FilterOnDevice carries a photo through upload, filter and download, while LutOf turns the
// tables into OpenCV form for the CPU and T-API paths. Only speed is compared: no case checks one
// path's pixels against another's. The last two cases time getting a buffer of the photo's size,
// from the pool or newly made.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const char* const kParameters = R"({"temperature": 0.2, "tint": -0.1, "saturation": 0.3, "vibrance": 0.2,
    "brightness": 0.05, "contrast": 0.2, "curves": [[0, 0.05], [0.5, 0.6], [1, 0.95]]})";

// Lends a cv::Mat's pixels to the filter image without copying. It keeps a reference, so the
// matrix must outlive it and must already have its pixels allocated before a download writes
// through GetMutableData.
class HostMat : public IHostImage
{
public:
    explicit HostMat(cv::Mat& mat)
        : m_mat(mat)
    {
    }
    FilterImageDesc GetDescription() const override
    {
        return {m_mat.cols, m_mat.rows, int(m_mat.step), m_mat.channels()};
    }
    void* GetMutableData() override { return m_mat.data; }
    const void* GetData() const override { return m_mat.data; }
    // Whole rows including any padding: for the photo, 18,000 bytes a row · 4000 rows =
    // 72,000,000.
    std::uint64_t GetDataSize() const override { return m_mat.step * m_mat.rows; }

private:
    cv::Mat& m_mat;
};

// One filter context's worth: the program, a pool, a token and the colour filter.
struct Setup
{
    // Members are destroyed in reverse order, so the filter lets go of the pool and the program
    // before Setup's own references to them go.
    vexafilter::OpenCLProgramData program;
    std::shared_ptr<GPUBufferPool> pool;
    std::shared_ptr<ContextToken> token = std::make_shared<ContextToken>();
    std::shared_ptr<OpenCLColorFilter> colour;
    std::vector<std::uint8_t> tables;

    // Each step needs the one before it: the defaults come before the filter resource is fetched,
    // the binary before the program, and the program's queue before the pool. False at any point
    // leaves Setup partly filled, and Shared then throws it away.
    bool Make()
    {
        if (!LoadBuiltInDefaults())
            return false;
        const auto build = vexafilter::BuildProgramBinary(vexafilter::GetFilterResource("filters"),
                                                          vexafilter::SystemDeviceSource(), 0, true);
        if (build.status != 0 || !vexafilter::CreateProgramFromBinary(build, program))
            return false;
        pool = std::make_shared<GPUBufferPool>(program.queue);
        colour = std::make_shared<OpenCLColorFilter>(program, token, pool);
        // The look-up cases read these tables, made from the same parameters that the filter is
        // given on the next line.
        tables = colour->MakeParameterData(kParameters);
        // The kernel's name is checked because other parameters could select another kernel, and
        // the figures would then describe different work.
        return colour->SetParameters(kParameters) && colour->KernelName() == "ApplyLutSVLut";
    }
};

Setup* Shared()
{
    // A failed Make is remembered as null too, so later cases skip at once instead of trying the
    // build again.
    static std::unique_ptr<Setup> setup = [] {
        auto made = std::make_unique<Setup>();
        return made->Make() ? std::move(made) : nullptr;
    }();
    return setup.get();
}

cv::Mat Photo()
{
    cv::Mat photo(kHeight, kWidth, CV_8UC3);
    cv::randu(photo, cv::Scalar::all(0), cv::Scalar::all(255));
    return photo;
}

// The first and second tables as OpenCV's per-channel look-up tables.
cv::Mat LutOf(const std::uint8_t* table)
{
    // The data holds three runs of 256 bytes, and the photo's channels are in BGR order, so the
    // runs are taken last to first. Entry 10, for example, becomes (table[522], table[266],
    // table[10]).
    cv::Mat lut(1, 256, CV_8UC3);
    for (int j = 0; j < 256; ++j)
        lut.at<cv::Vec3b>(0, j) = cv::Vec3b(table[512 + j], table[256 + j], table[j]);
    return lut;
}

bool FilterOnDevice(Setup& setup, cv::Mat& photo, cv::Mat& result)
{
    HostMat host(photo);
    HostMat out(result);
    const FilterImageDesc desc = host.GetDescription();
    // The device buffer is requested from the pool on each call, so the request is part of the
    // measured time.
    OpenCLFilterImageImp image(setup.token, desc, setup.pool->Request(host.GetDataSize()));
    if (!image.Upload(&host))
        return false;
    // Apply can give null; the && then skips the download and reports failure.
    const auto filtered = setup.colour->Apply(&image);
    return filtered && filtered->Download(&out);
}

bool UseOpenCLCpu()
{
    // The T-API picks its device when first used; this names PoCL's CPU.
    static const bool ready = [] {
        // This has to run before anything else in the process uses OpenCV's OpenCL, since a device
        // already picked is not changed by the variable. The final 1 overwrites a value set from
        // outside.
        setenv("OPENCV_OPENCL_DEVICE", ":CPU:", 1);
        cv::ocl::setUseOpenCL(true);
        return cv::ocl::haveOpenCL() && cv::ocl::useOpenCL();
    }();
    return ready;
}

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ColorFilterOnDevice(benchmark::State& state)
{
    Setup* setup = Shared();
    if (!setup) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    cv::Mat photo = Photo();
    // Allocated up front because HostMat hands out the raw data pointer, which would be null for
    // an empty matrix.
    cv::Mat result(photo.size(), photo.type());
    for (auto _ : state)
        if (!FilterOnDevice(*setup, photo, result))
            benchcheck::FailCheck(state, "filter failed");
    state.SetItemsProcessed(state.iterations() * int64_t(photo.total()));
}

void BM_TwoLutsOnCpu(benchmark::State& state)
{
    Setup* setup = Shared();
    if (!setup) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const cv::Mat photo = Photo();
    const cv::Mat first = LutOf(setup->tables.data());
    // The second set starts after three tables of 256 bytes, at 768, so the data must hold at
    // least 1536 bytes.
    const cv::Mat second = LutOf(setup->tables.data() + 768);
    cv::Mat middle;
    cv::Mat result;
    for (auto _ : state) {
        cv::LUT(photo, first, middle);
        cv::LUT(middle, second, result);
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(photo.total()));
}

void BM_TwoLutsTApi(benchmark::State& state)
{
    Setup* setup = Shared();
    if (!setup || !UseOpenCLCpu()) {
        state.SkipWithError("no OpenCL device for the T-API");
        return;
    }
    const cv::Mat photo = Photo();
    const cv::Mat first = LutOf(setup->tables.data());
    const cv::Mat second = LutOf(setup->tables.data() + 768);
    cv::Mat result;
    for (auto _ : state) {
        // The UMat is made inside the loop so that handing the photo to the device is timed, as
        // the filter's upload is.
        cv::UMat source = photo.getUMat(cv::ACCESS_READ);
        cv::UMat middle;
        cv::UMat out;
        cv::LUT(source, first, middle);
        cv::LUT(middle, second, out);
        // Copying to a cv::Mat waits for the queued look-ups and brings the pixels back; without
        // it the loop could time little more than the enqueueing.
        out.copyTo(result);
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(photo.total()));
}

void BM_ColorFilterRatios(benchmark::State& state)
{
    Setup* setup = Shared();
    if (!setup) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    // Without the T-API the case still runs, and only its second counter is left out.
    const bool tapi = UseOpenCLCpu();
    cv::Mat photo = Photo();
    cv::Mat result(photo.size(), photo.type());
    const cv::Mat first = LutOf(setup->tables.data());
    const cv::Mat second = LutOf(setup->tables.data() + 768);
    double device = 0.0, cpu = 0.0, tapiSeconds = 0.0;
    for (auto _ : state) {
        device += Seconds([&] { FilterOnDevice(*setup, photo, result); });
        cpu += Seconds([&] {
            cv::Mat middle;
            cv::LUT(photo, first, middle);
            cv::LUT(middle, second, result);
        });
        if (tapi)
            tapiSeconds += Seconds([&] {
                cv::UMat middle;
                cv::UMat out;
                cv::LUT(photo.getUMat(cv::ACCESS_READ), first, middle);
                cv::LUT(middle, second, out);
                out.copyTo(result);
            });
    }
    // Megapixels per second of the filter over each other path: above 1
    // means the filter is faster.
    state.counters["filter_over_cpu_luts"] = device > 0 ? cpu / device : 0.0;
    if (tapi)
        state.counters["filter_over_tapi_luts"] = device > 0 ? tapiSeconds / device : 0.0;
}

void BM_PooledBuffer(benchmark::State& state)
{
    Setup* setup = Shared();
    if (!setup) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const std::uint64_t size = std::uint64_t(kWidth) * kHeight * 3;
    // One request and release before the loop keeps a first allocation of 72,000,000 bytes out of
    // the timing.
    setup->pool->Request(size).reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(setup->pool->Request(size));
}

void BM_NewBufferWithFill(benchmark::State& state)
{
    Setup* setup = Shared();
    if (!setup) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const std::uint64_t size = std::uint64_t(kWidth) * kHeight * 3;
    // The context comes from the queue because a buffer can only be mapped through a queue of its
    // own context.
    const cl::Context context = setup->program.queue.getInfo<CL_QUEUE_CONTEXT>();
    for (auto _ : state) {
        cl::Buffer buffer(context, CL_MEM_READ_WRITE, size);
        // The blocking map makes the pointer valid on return, so memset can write at once.
        void* mapped = setup->program.queue.enqueueMapBuffer(buffer, CL_TRUE, CL_MAP_WRITE, 0, size);
        std::memset(mapped, 0xFF, size);
        cl::Event unmapped;
        setup->program.queue.enqueueUnmapMemObject(buffer, mapped, nullptr, &unmapped);
        // Unmapping is only queued, so the wait puts its cost inside the iteration and finishes it
        // before the buffer is released.
        unmapped.wait();
    }
}

} // namespace

BENCHMARK(BM_ColorFilterOnDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoLutsOnCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoLutsTApi)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count bounds the run, as each iteration goes through up to three full pipelines.
BENCHMARK(BM_ColorFilterRatios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PooledBuffer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NewBufferWithFill)->Unit(benchmark::kMillisecond)->UseRealTime();
